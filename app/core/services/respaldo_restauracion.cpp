// The restore: the package is read and checked, a copy of the live file is filled from it
// in one transaction and checked again, and only then swapped in for the live file.

#include "services/backup_manager_service.h"
#include "services/respaldo_sqlite.h"
#include "database/database_helper.h"
#include "database/esquema.h"
#include "services/key_value_store.h"
#include "utils/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <sqlite3.h>

#include <unordered_map>

using namespace Qt::Literals::StringLiterals;
using RespaldoSqlite::Conexion;

namespace {

qint64 g_limiteManifest = 1 << 20;
qint64 g_limiteSnapshot = qint64(768) << 20;

const QString kManifest = u"manifest.json"_s;
const QString kSnapshot = u"database_snapshot.json"_s;
const QString kApp = u"Ravelto Taller & Tienda"_s;
const QString kTriggerLibro = u"trg_actualizar_stock_movimiento"_s;

RespaldoError noEsPaquete()
{
    return RespaldoError(u"El archivo seleccionado no es un respaldo válido de Ravelto."_s);
}

// One entry by its exact name, read through a cap whatever its header claims; null when absent.
std::optional<QByteArray> leerEntrada(QuaZip &zip, const QString &nombre, qint64 limite)
{
    if (!zip.setCurrentFile(nombre, QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFile entrada(&zip);
    if (!entrada.open(QIODevice::ReadOnly))
        throw RespaldoError(u"El respaldo está dañado: no se pudo abrir \"%1\"."_s.arg(nombre));
    QByteArray datos;
    char buf[65536];
    for (;;) {
        const qint64 n = entrada.read(buf, sizeof buf);
        if (n < 0)
            throw RespaldoError(u"El respaldo está dañado: no se pudo leer \"%1\"."_s.arg(nombre));
        if (n == 0)
            break;
        if (datos.size() + n > limite)
            throw RespaldoError(u"El respaldo es demasiado grande para restaurarse (\"%1\")."_s.arg(nombre));
        datos.append(buf, n);
    }
    // close() keeps a bad checksum to itself: the entry's own error tells it.
    const int errorLectura = entrada.getZipError();
    entrada.close();
    if (errorLectura != UNZ_OK || entrada.getZipError() != UNZ_OK)
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no pasó su verificación."_s.arg(nombre));
    return datos;
}

QJsonObject objetoJson(const QByteArray &datos, const QString &nombre)
{
    if (!RespaldoSqlite::utf8Valido(datos.constData(), datos.size()))
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no es texto UTF-8 válido."_s.arg(nombre));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no es un objeto JSON válido."_s.arg(nombre));
    return doc.object();
}

struct Paquete {
    std::optional<QJsonObject> manifest;
    QJsonObject snapshot;
};

Paquete leerPaquete(const QString &archivo, bool conSnapshot)
{
    QuaZip zip(archivo);
    if (!zip.open(QuaZip::mdUnzip))
        throw noEsPaquete();
    Paquete paquete;
    if (const auto manifest = leerEntrada(zip, kManifest, g_limiteManifest))
        paquete.manifest = objetoJson(*manifest, kManifest);
    if (!zip.setCurrentFile(kSnapshot, QuaZip::csSensitive))
        throw RespaldoError(u"El archivo de respaldo es inválido o no contiene \"database_snapshot.json\"."_s);
    if (conSnapshot)
        paquete.snapshot = objetoJson(*leerEntrada(zip, kSnapshot, g_limiteSnapshot), kSnapshot);
    zip.close();

    if (paquete.manifest) {
        const QJsonObject &m = *paquete.manifest;
        if (m.contains(u"app"_s) && m.value(u"app"_s).toString() != kApp)
            throw RespaldoError(u"Este respaldo no es de Ravelto Taller & Tienda y no se puede restaurar."_s);
        if (m.value(u"esquema_version"_s).toInteger(0) > Esquema::kSchemaVersion)
            throw RespaldoError(u"Este respaldo viene de una versión más nueva del programa; "
                                "actualiza Ravelto antes de restaurarlo."_s);
    }
    return paquete;
}

// Columns of each table of the copy, by name.
QHash<QString, QSet<QString>> columnasDe(sqlite3 *db)
{
    QHash<QString, QSet<QString>> columnas;
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table'";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw RespaldoError(u"No se pudo leer el esquema de la base de datos."_s);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        columnas[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))].insert(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
    }
    sqlite3_finalize(stmt);
    return columnas;
}

QString unaFila(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString valor;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        valor = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return valor;
}

class Sentencias {
public:
    explicit Sentencias(sqlite3 *db) : m_db(db) {}
    ~Sentencias()
    {
        for (auto &[clave, stmt] : m_stmts)
            sqlite3_finalize(stmt);
    }
    sqlite3_stmt *para(const QString &tabla, const QStringList &columnas)
    {
        const QString clave = tabla + u'\x1f' + columnas.join(u'\x1f');
        auto it = m_stmts.find(clave);
        if (it != m_stmts.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        QStringList nombres;
        for (const QString &c : columnas)
            nombres << RespaldoSqlite::identificador(c);
        const QString sql = u"INSERT OR REPLACE INTO "_s + RespaldoSqlite::identificador(tabla) + u" ("_s +
                            nombres.join(u", "_s) + u") VALUES ("_s +
                            QStringList(columnas.size(), u"?"_s).join(u", "_s) + u')';
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return nullptr;
        if (m_stmts.size() > 256) { // a package of rows with ever-new column sets
            for (auto &[c, s] : m_stmts)
                sqlite3_finalize(s);
            m_stmts.clear();
        }
        m_stmts.emplace(clave, stmt);
        return stmt;
    }

private:
    sqlite3 *m_db;
    std::unordered_map<QString, sqlite3_stmt *> m_stmts;
};

// Binds one row's values; false for a value no column can hold (an array, an object).
bool enlazar(sqlite3_stmt *stmt, const QJsonObject &fila, QList<QByteArray> &textos)
{
    int i = 1;
    for (auto it = fila.begin(); it != fila.end(); ++it, ++i) {
        const QJsonValue v = it.value();
        switch (v.type()) {
        case QJsonValue::Null:
            sqlite3_bind_null(stmt, i);
            break;
        case QJsonValue::Bool:
            sqlite3_bind_int(stmt, i, v.toBool() ? 1 : 0);
            break;
        case QJsonValue::Double: {
            const QVariant n = v.toVariant();
            if (n.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(stmt, i, n.toLongLong());
            else
                sqlite3_bind_double(stmt, i, v.toDouble());
            break;
        }
        case QJsonValue::String:
            textos << v.toString().toUtf8();
            sqlite3_bind_text(stmt, i, textos.last().constData(), int(textos.last().size()), SQLITE_STATIC);
            break;
        default:
            return false;
        }
    }
    return true;
}

void ejecutarConMensaje(Conexion &db, const QString &sql)
{
    if (sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        qWarning().noquote() << "Restauración:" << sql.left(120) << db.error();
        throw RespaldoError(u"No se pudo preparar la copia para restaurar."_s);
    }
}

QString rutaCopia(const QString &rutaBase)
{
    const QFileInfo base(rutaBase);
    return base.dir().filePath(base.completeBaseName() + u".restaurando.db"_s);
}

void quitarArchivoBase(const QString &ruta)
{
    for (const QString &sufijo : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(ruta + sufijo);
}

} // namespace

void BackupManagerService::setLimitesEntrada(qint64 manifest, qint64 snapshot)
{
    g_limiteManifest = manifest;
    g_limiteSnapshot = snapshot;
}

ContenidoPaquete BackupManagerService::leerContenido(const QString &archivoPaquete)
{
    const Paquete paquete = leerPaquete(archivoPaquete, false);
    ContenidoPaquete contenido;
    if (paquete.manifest) {
        contenido.tieneManifest = true;
        contenido.manifest = paquete.manifest->toVariantMap();
        const QString id = paquete.manifest->value(u"cloud_backup_id"_s).toString();
        contenido.deOtraInstalacion = !id.isEmpty() && id != getCloudBackupId();
    }
    return contenido;
}

RestauracionPreparada BackupManagerService::prepararRestauracion(const QString &rutaBase,
                                                                 const QString &archivoPaquete,
                                                                 const Progreso &progreso)
{
    const Paquete paquete = leerPaquete(archivoPaquete, true);
    if (progreso)
        progreso(20);

    RestauracionPreparada preparada;
    preparada.copia = rutaCopia(rutaBase);
    quitarArchivoBase(preparada.copia);
    RespaldoSqlite::ArchivoTemporal guarda(preparada.copia);
    RespaldoSqlite::copiarConsistente(rutaBase, preparada.copia);
    if (progreso)
        progreso(30);

    QVariantMap conteoPorTabla;
    qint64 total = 0;
    {
        Conexion db(preparada.copia, false);
        // One file, no log beside it, so the swap moves a single file.
        db.ejecutar("PRAGMA journal_mode = DELETE");
        db.ejecutar("PRAGMA foreign_keys = OFF");
        const QHash<QString, QSet<QString>> columnas = columnasDe(db.get());

        QStringList tablasPaquete;
        for (auto it = paquete.snapshot.begin(); it != paquete.snapshot.end(); ++it) {
            if (!it.value().isArray() && !it.value().isNull())
                throw RespaldoError(u"El respaldo está dañado: la tabla \"%1\" no es una lista de filas."_s.arg(it.key()));
            if (tablaIncluida(it.key()))
                tablasPaquete << it.key();
        }
        // QJsonObject keeps its members sorted; the restore goes by the database's own order,
        // which puts products before their ledger as the package does.
        QStringList orden;
        {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr);
            QStringList deLaBase;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                deLaBase << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            for (const QString &t : std::as_const(deLaBase)) {
                if (tablasPaquete.contains(t))
                    orden << t;
                else if (tablaIncluida(t))
                    preparada.tablasFaltantes << t;
            }
            for (const QString &t : std::as_const(tablasPaquete))
                if (!orden.contains(t))
                    orden << t; // tables this database lacks: their rows are counted as skipped
        }
        if (!orden.isEmpty() && std::none_of(orden.begin(), orden.end(), [&](const QString &t) { return columnas.contains(t); }))
            throw RespaldoError(u"Este respaldo no corresponde a la base de datos de Ravelto y no se puede restaurar."_s);

        db.ejecutar("BEGIN IMMEDIATE");
        try {
            // The ledger's trigger would add every re-inserted movement to its product's
            // stock once more: it is off for the fill and made again before the commit.
            const QString trigger = unaFila(db.get(), "SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                                                      "AND name = 'trg_actualizar_stock_movimiento'");
            if (!trigger.isEmpty())
                ejecutarConMensaje(db, u"DROP TRIGGER "_s + kTriggerLibro);
            for (const QString &tabla : std::as_const(orden))
                if (columnas.contains(tabla))
                    ejecutarConMensaje(db, u"DELETE FROM "_s + RespaldoSqlite::identificador(tabla));

            Sentencias sentencias(db.get());
            qsizetype hechas = 0;
            for (const QString &tabla : std::as_const(orden)) {
                const QJsonArray filas = paquete.snapshot.value(tabla).toArray();
                const auto cols = columnas.constFind(tabla);
                int insertadas = 0;
                int omitidas = 0;
                for (const QJsonValue &valor : filas) {
                    if (!valor.isObject())
                        continue;
                    const QJsonObject fila = valor.toObject();
                    const QStringList nombres = fila.keys();
                    bool valida = cols != columnas.constEnd() && !nombres.isEmpty();
                    for (qsizetype i = 0; valida && i < nombres.size(); ++i)
                        valida = cols->contains(nombres[i]);
                    sqlite3_stmt *stmt = valida ? sentencias.para(tabla, nombres) : nullptr;
                    QList<QByteArray> textos;
                    if (!stmt || !enlazar(stmt, fila, textos) || sqlite3_step(stmt) != SQLITE_DONE) {
                        if (stmt)
                            qDebug().noquote() << "Aviso al insertar en tabla" << tabla + u':' << db.error();
                        ++omitidas;
                        continue;
                    }
                    ++insertadas;
                }
                conteoPorTabla.insert(tabla, insertadas);
                total += insertadas;
                if (omitidas > 0)
                    preparada.omitidasPorTabla.insert(tabla, omitidas);
                if (progreso)
                    progreso(int(30 + 60 * ++hechas / qMax<qsizetype>(1, orden.size())));
            }
            if (!trigger.isEmpty())
                ejecutarConMensaje(db, trigger);
            db.ejecutar("COMMIT");
        } catch (...) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }

        if (unaFila(db.get(), "PRAGMA integrity_check") != u"ok"_s)
            throw RespaldoError(u"La base restaurada no pasó la revisión de integridad; no se cambió nada."_s);
        if (unaFila(db.get(), "PRAGMA user_version").toInt() != Esquema::kSchemaVersion)
            throw RespaldoError(u"La base restaurada no tiene la versión esperada; no se cambió nada."_s);
    }

    Row resultado = paquete.manifest ? paquete.manifest->toVariantMap() : Row{};
    resultado.insert(u"total_registros_restaurados"_s, total);
    resultado.insert(u"conteo_por_tabla"_s, conteoPorTabla);
    preparada.resultado = resultado;
    guarda.soltar();
    if (progreso)
        progreso(100);
    return preparada;
}

void BackupManagerService::descartarRestauracion(const RestauracionPreparada &preparada)
{
    if (!preparada.copia.isEmpty())
        quitarArchivoBase(preparada.copia);
}

Row BackupManagerService::aplicarRestauracion(const RestauracionPreparada &preparada)
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    const QString vivo = helper.databasePath();
    const QString apartado = QFileInfo(vivo).dir().filePath(
        u"ravelto_local.antes_de_restaurar_"_s + Clock::now().toString(u"yyyyMMdd_HHmmss"_s) + u".db"_s);
    if (!QFile::exists(preparada.copia))
        throw RespaldoError(u"La copia preparada para restaurar ya no está."_s);

    helper.closeForTests();
    // The log files go with the file they belong to: a stale log beside the new file would be
    // replayed into it.
    const QStringList sufijos{QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s};
    quitarArchivoBase(apartado);
    QStringList movidos;
    const auto devolver = [&] {
        for (const QString &s : std::as_const(movidos))
            QFile::rename(apartado + s, vivo + s);
    };
    for (const QString &s : sufijos) {
        if (!QFile::exists(vivo + s))
            continue;
        if (!QFile::rename(vivo + s, apartado + s)) {
            devolver();
            helper.database();
            throw RespaldoError(u"No se pudo apartar la base actual; no se cambió nada."_s);
        }
        movidos << s;
    }
    if (!QFile::rename(preparada.copia, vivo)) {
        devolver();
        helper.database();
        throw RespaldoError(u"No se pudo colocar la base restaurada; no se cambió nada."_s);
    }
    try {
        helper.database();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Restauración: la base restaurada no abrió:" << QString::fromUtf8(error.what());
        helper.closeForTests();
        quitarArchivoBase(vivo);
        devolver();
        helper.database();
        throw RespaldoError(u"La base restaurada no se pudo abrir; se conservó la base anterior."_s);
    }

    // The settings row's copies in the key-value store; a failure here changes nothing restored.
    try {
        const Rows filas = helper.database().rawQuery(u"SELECT * FROM configuracion ORDER BY id LIMIT 1"_s);
        if (!filas.isEmpty()) {
            const Row &config = filas.first();
            KeyValueStore &kv = KeyValueStore::instance();
            if (config.contains(u"nombre_negocio"_s))
                kv.setString(u"nombre_negocio"_s, config.value(u"nombre_negocio"_s).toString());
            if (config.contains(u"tipo_negocio"_s))
                kv.setString(u"tipo_negocio"_s, config.value(u"tipo_negocio"_s).toString());
            if (config.contains(u"permitir_ventas_sin_stock"_s))
                kv.setBool(u"permitir_ventas_sin_stock"_s, RowValor::logico(config.value(u"permitir_ventas_sin_stock"_s)));
            kv.setBool(u"is_configured"_s, true);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Restauración: copia de la configuración:" << QString::fromUtf8(error.what());
    }
    return preparada.resultado;
}
