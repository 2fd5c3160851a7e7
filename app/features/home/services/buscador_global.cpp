#include "features/home/services/buscador_global.h"

#include "database/database_helper.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringMatcher>
#include <QVector>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace BuscadorGlobal {

namespace {
// The search keys of every live record, folded to lower case without accents, kept
// until the database changes. Searching them in memory instead of
// running LIKE over every row keeps a search within a few milliseconds on a large shop.
// The keys of one kind as one text, record after record, so a search is a single pass.
struct Claves {
    QString texto;
    QVector<int> inicio;  // where each record's keys begin in `texto`
    QVector<qint64> ids;
};

struct Indice {
    QString conexion;
    qint64 generacion = -1;
    Claves ordenes;
    Claves cotizaciones;
    Claves clientes;
    Claves productos;  // in description order
};

Indice &buscadorIndice()
{
    static Indice indice;
    return indice;
}

// Lower case without accents, one character for one, so positions in the keys still
// point at their records: "José Núñez" and "jose nunez" find each other.
QString buscadorPlegar(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
            continue;
        }
        c = c.toLower();
        if (c.decompositionTag() == QChar::Canonical) {
            const QString base = c.decomposition();
            if (!base.isEmpty() && base.at(0).unicode() < 0x80)
                c = base.at(0);
        }
    }
    return result;
}

// Fields joined with a separator no typed text holds, so a match never spans two fields
// or two records. Read column by column: tens of thousands of rows, so no row maps here.
Claves buscadorClaves(Database &db, const QString &sql, int campos)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw DbError(query.lastError().text());
    Claves claves;
    while (query.next()) {
        claves.inicio.append(int(claves.texto.size()));
        claves.ids.append(query.value(0).toLongLong());
        for (int i = 1; i <= campos; ++i) {
            claves.texto += query.value(i).toString();
            claves.texto += QChar(0x1F);
        }
    }
    if (query.lastError().isValid())
        throw DbError(query.lastError().text());
    claves.texto = buscadorPlegar(claves.texto);
    return claves;
}

// Any write on the connection (this program's) or on the file (another program's)
// changes one of these two numbers.
qint64 buscadorGeneracion(Database &db)
{
    return db.scalar(u"SELECT total_changes()"_s).toLongLong() * 1'000'003
           + db.scalar(u"PRAGMA data_version"_s).toLongLong();
}

Indice &buscadorIndiceAlDia(Database &db)
{
    Indice &indice = buscadorIndice();
    const qint64 generacion = buscadorGeneracion(db);
    if (indice.conexion == db.connectionName() && indice.generacion == generacion)
        return indice;
    Indice nuevo;
    nuevo.conexion = db.connectionName();
    nuevo.ordenes = buscadorClaves(
        db,
        u"SELECT o.id, o.folio AS k0, c.nombre AS k1, c.telefono AS k2, m.marca_modelo AS k3, m.placas AS k4 "
        "FROM ordenes_servicio o LEFT JOIN clientes c ON c.id = o.cliente_id "
        "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id WHERE o.is_deleted = 0 ORDER BY o.id DESC"_s,
        5);
    nuevo.cotizaciones = buscadorClaves(
        db,
        u"SELECT q.id, q.folio AS k0, c.nombre AS k1, m.marca_modelo AS k2, m.placas AS k3 "
        "FROM cotizaciones q LEFT JOIN clientes c ON c.id = q.cliente_id "
        "LEFT JOIN motocicletas m ON m.id = q.motocicleta_id WHERE q.is_deleted = 0 ORDER BY q.id DESC"_s,
        4);
    nuevo.clientes = buscadorClaves(
        db,
        u"SELECT c.id, c.nombre AS k0, c.telefono AS k1, c.correo AS k2, c.rfc AS k3, "
        "(SELECT group_concat(ifnull(m.placas, '') || char(31) || ifnull(m.marca_modelo, ''), char(31)) "
        " FROM motocicletas m WHERE m.cliente_id = c.id AND COALESCE(m.is_deleted, 0) = 0) AS k4 "
        "FROM clientes c WHERE COALESCE(c.is_deleted, 0) = 0 ORDER BY c.nombre ASC"_s,
        5);
    nuevo.productos = buscadorClaves(
        db,
        u"SELECT id, clave AS k0, descripcion AS k1, compatibilidad AS k2, categoria AS k3 FROM productos "
        "WHERE is_deleted = 0 OR is_deleted IS NULL ORDER BY descripcion ASC"_s,
        4);
    // Building read nothing but it may have been the first statement since a write.
    nuevo.generacion = buscadorGeneracion(db);
    indice = std::move(nuevo);
    return indice;
}

QList<qint64> buscadorCoincidencias(const Claves &claves, const QString &patron, int maximo, int *total)
{
    QList<qint64> ids;
    int count = 0;
    const QStringMatcher matcher(patron);
    qsizetype desde = 0;
    for (;;) {
        const qsizetype pos = matcher.indexIn(claves.texto, desde);
        if (pos < 0)
            break;
        // The record that holds the hit; the search goes on after that record.
        const auto it = std::upper_bound(claves.inicio.cbegin(), claves.inicio.cend(), int(pos));
        const qsizetype registro = (it - claves.inicio.cbegin()) - 1;
        ++count;
        if (ids.size() < maximo)
            ids.append(claves.ids.at(registro));
        desde = registro + 1 < claves.inicio.size() ? claves.inicio.at(registro + 1) : claves.texto.size();
    }
    if (total)
        *total = count;
    return ids;
}

// The rows of the ids, in the ids' order.
Rows buscadorFilas(Database &db, const QString &select, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return {};
    QStringList marks;
    QVariantList params;
    for (qint64 id : ids) {
        marks << u"?"_s;
        params << id;
    }
    const Rows rows = db.rawQuery(select.arg(marks.join(u", "_s)), params);
    QHash<qint64, Row> porId;
    for (const Row &row : rows)
        porId.insert(rowInt(row, u"id"_s), row);
    Rows ordered;
    for (qint64 id : ids) {
        if (porId.contains(id))
            ordered.append(porId.value(id));
    }
    return ordered;
}
} // namespace

void olvidarIndice()
{
    buscadorIndice() = Indice{};
}

ResultadosBusqueda buscar(const QString &texto)
{
    ResultadosBusqueda resultados;
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return resultados;
    Database &db = DatabaseHelper::instance().database();
    const Indice &indice = buscadorIndiceAlDia(db);
    const QString patron = buscadorPlegar(limpio);

    // Only the columns the result rows show; never the photo columns.
    resultados.ordenes = buscadorFilas(
        db,
        u"SELECT o.id, o.folio, o.estado, o.total, o.cliente_id, o.motocicleta_id, c.nombre AS cliente_nombre, "
        "c.telefono AS cliente_telefono, m.marca_modelo AS moto_modelo, m.placas AS moto_placas "
        "FROM ordenes_servicio o LEFT JOIN clientes c ON c.id = o.cliente_id "
        "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id WHERE o.id IN (%1)"_s,
        buscadorCoincidencias(indice.ordenes, patron, kMaxFilas, &resultados.totalOrdenes));
    resultados.cotizaciones = buscadorFilas(
        db,
        u"SELECT q.id, q.folio, q.estado, q.total, q.cliente_id, q.motocicleta_id, c.nombre AS cliente_nombre, "
        "m.marca_modelo AS moto_modelo, m.placas AS moto_placas "
        "FROM cotizaciones q LEFT JOIN clientes c ON c.id = q.cliente_id "
        "LEFT JOIN motocicletas m ON m.id = q.motocicleta_id WHERE q.id IN (%1)"_s,
        buscadorCoincidencias(indice.cotizaciones, patron, kMaxFilas, &resultados.totalCotizaciones));
    resultados.clientes = buscadorFilas(
        db,
        u"SELECT c.*, (SELECT COUNT(*) FROM motocicletas m WHERE m.cliente_id = c.id "
        "AND COALESCE(m.is_deleted, 0) = 0) AS total_motos FROM clientes c WHERE c.id IN (%1)"_s,
        buscadorCoincidencias(indice.clientes, patron, kMaxFilas, &resultados.totalClientes));
    resultados.productos = buscadorFilas(db, u"SELECT * FROM productos WHERE id IN (%1)"_s,
                                         buscadorCoincidencias(indice.productos, patron, kMaxProductos, nullptr));
    return resultados;
}

} // namespace BuscadorGlobal
