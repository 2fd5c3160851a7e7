// The image base of the default data provider and the move of inline photos into files.

#include "database/database_helper.h"

#include "services/key_value_store.h"
#include "utils/producto_image_helper.h"

#include <QFile>
#include <QMutex>
#include <QUrl>

#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {
QMutex g_baseMutex;
QString g_imageBase;

void setImageBase(const QString &base)
{
    QMutexLocker lock(&g_baseMutex);
    g_imageBase = base;
}
} // namespace

QString DatabaseHelper::imageBase()
{
    QMutexLocker lock(&g_baseMutex);
    return g_imageBase;
}

QString DatabaseHelper::construirUrlImagen(const QString &reference)
{
    const QString text = reference.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith("http://"_L1, Qt::CaseInsensitive) || text.startsWith("https://"_L1, Qt::CaseInsensitive))
        return text;
    if (text.startsWith(QString::fromLatin1(ProductoImageHelper::kLocalPrefix)) ||
        text.startsWith("file://"_L1, Qt::CaseInsensitive) || text.startsWith("data:image/"_L1, Qt::CaseInsensitive))
        return {};
    QString base = imageBase();
    if (base.isEmpty()) {
        // A stored reference comes from imported catalogues: one that names another scheme
        // ("FILE:", "qrc:", "ftp:") would make the image loaders read what it points at.
        return QUrl(text).scheme().isEmpty() ? text : QString();
    }
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + (text.startsWith(QLatin1Char('/')) ? text.mid(1) : text);
}

void DatabaseHelper::_actualizarCacheUrlImagenes(Database &db)
{
    try {
        const Rows rows = db.rawQuery(u"SELECT url_imagenes FROM proveedores_datos WHERE activo = 1 "
                                      "ORDER BY es_default DESC, id ASC LIMIT 1"_s);
        auto &store = KeyValueStore::instance();
        if (rows.isEmpty()) {
            setImageBase(QString());
            store.remove(u"url_imagenes_default"_s);
            return;
        }
        const QString base = rowText(rows.constFirst(), u"url_imagenes"_s).trimmed();
        setImageBase(base);
        store.setString(u"url_imagenes_default"_s, base);
    } catch (const DbError &) {
    } catch (const KeyValueError &) {
        // Only a copy for the next start; the base in memory is already right.
    }
}

namespace {
std::function<void(const QString &)> g_pasoFoto;

void paso(const QString &nombre)
{
    if (g_pasoFoto)
        g_pasoFoto(nombre);
}

bool referenciaNombrada(Database &db, const QString &referencia)
{
    return db.scalar(u"SELECT EXISTS (SELECT 1 FROM producto_fotos WHERE url = ?) "
                     "OR EXISTS (SELECT 1 FROM productos WHERE foto_url = ?)"_s,
                     {referencia, referencia})
        .toBool();
}

// Moves the inline photos of one column into files; `owner` names the product column.
// Each file waits under a pending name until its row names it, then takes its name.
void moverFotos(Database &db, const QString &table, const QString &column, const QString &owner)
{
    const Rows rows = db.rawQuery(
        u"SELECT id, %1, %2 FROM %3 WHERE %2 LIKE 'data:image%' OR length(%2) > 500"_s.arg(owner, column, table));
    for (const Row &row : rows) {
        const auto bytes = ProductoImageHelper::decodeBase64(rowText(row, column));
        if (!bytes)
            continue;
        const auto imagen = ProductoImageHelper::guardarImagenPendiente(*bytes, u"jpg"_s, rowInt(row, owner));
        paso(u"archivo"_s);
        try {
            db.execute(u"UPDATE %1 SET %2 = ? WHERE id = ?"_s.arg(table, column),
                       {imagen.referencia, row.value(u"id"_s)});
        } catch (...) {
            QFile::remove(imagen.ruta);
            throw;
        }
        paso(u"fila"_s);
        ProductoImageHelper::confirmarImagen(imagen);
    }
}
} // namespace

void DatabaseHelper::setPasoMigracionFotos(std::function<void(const QString &paso)> alPaso)
{
    g_pasoFoto = std::move(alPaso);
}

void DatabaseHelper::_migrarFotosBase64AArchivos(Database &db)
{
    // The first failure stops both passes; what moved stays moved and the rest is
    // taken up at the next open, after the files an earlier run left waiting.
    try {
        ProductoImageHelper::recogerPendientes(
            [&db](const QString &referencia) { return referenciaNombrada(db, referencia); });
        moverFotos(db, u"producto_fotos"_s, u"url"_s, u"producto_id"_s);
        moverFotos(db, u"productos"_s, u"foto_url"_s, u"id"_s);
    } catch (const DbError &) {
    } catch (const std::runtime_error &) {
    }
}
