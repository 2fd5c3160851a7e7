// Typed reads through SQLite's C API on the connection Qt's driver opened. Only when the
// driver is built on the very SQLite library this program links: a statement of one
// SQLite copy must never meet a connection of another.

#include "database/database.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The driver's SQLite is ours when the driver's library resolves SQLite's entry point to
// the same function this program calls. A driver with a copy of its own (as Qt ships it
// on Windows) resolves none or another, and every read stays on the driver.
bool directoMismaBiblioteca(const QSqlDriver *driver)
{
#if defined(Q_OS_UNIX)
    Dl_info info{};
    if (!dladdr(static_cast<const void *>(driver->metaObject()), &info) || !info.dli_fname)
        return false;
    void *biblioteca = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!biblioteca)
        return false;
    void *suya = dlsym(biblioteca, "sqlite3_prepare_v2");
    dlclose(biblioteca);
    return suya && suya == reinterpret_cast<void *>(&sqlite3_prepare_v2);
#else
    Q_UNUSED(driver);
    return false;
#endif
}

DbError directoError(sqlite3 *db, const QString &sql)
{
    QString texto = QString::fromUtf8(sqlite3_errmsg(db));
    if (texto.isEmpty())
        texto = u"Error de base de datos en: %1"_s.arg(sql.left(120));
    return DbError(texto, sqlite3_extended_errcode(db));
}

// The UTF-8 of a statement's bound texts, kept until its step ends: SQLite then reads
// them where they are instead of copying each one.
using TextosEnlazados = QVarLengthArray<QByteArray, 16>;

// Values bind as the driver binds them: NULL, integers, reals, blobs, and text for the rest.
void directoEnlazar(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params, const QString &sql,
                    TextosEnlazados &textos)
{
    const int esperados = sqlite3_bind_parameter_count(stmt);
    if (esperados != params.size())
        throw DbError(u"Parameter count mismatch: %1 values for %2 placeholders"_s.arg(params.size()).arg(esperados));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            // An invalid value is NULL; a null QString (a valid variant) binds as the empty text below.
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, i + 1, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // As UTF-8, the file's own encoding: SQLite then stores the text as it comes.
                textos.append(v.toString().toUtf8());
                const QByteArray &texto = textos.back();
                rc = sqlite3_bind_text(stmt, i + 1, texto.constData(), int(texto.size()), SQLITE_STATIC);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw directoError(db, sql);
    }
}

sqlite3_stmt *directoPreparar(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &stmt, nullptr) != SQLITE_OK) {
        const DbError error = directoError(db, sql);
        sqlite3_finalize(stmt);
        throw error;
    }
    return stmt;
}

// Binds and walks every row; throws on a failed step. The statement is the caller's; it
// leaves here reset and unbound, however it ends, as its texts go with this call.
void directoRecorrer(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params, const QString &sql,
                     const std::function<void(const Fila &)> &porFila)
{
    TextosEnlazados textos;
    struct Desenlazar {
        sqlite3_stmt *stmt;
        ~Desenlazar()
        {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } desenlazar{stmt};
    directoEnlazar(db, stmt, params, sql, textos);
    const Fila fila(stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        porFila(fila);
    if (rc != SQLITE_DONE)
        throw directoError(db, sql);
}

void directoEjecutar(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw directoError(db, QString::fromUtf8(sql));
}

QString directoTexto(sqlite3_stmt *stmt, int i)
{
    const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return texto ? QString::fromUtf8(texto, sqlite3_column_bytes(stmt, i)) : QString();
}

} // namespace

QVariant Fila::valor(int i) const
{
    if (m_query)
        return m_query->value(i);
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>()); // as the driver gives NULL
    default:
        return QVariant(directoTexto(m_stmt, i));
    }
}

bool Fila::nulo(int i) const
{
    return m_query ? m_query->isNull(i) : sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

QString Fila::texto(int i) const
{
    if (!m_query && sqlite3_column_type(m_stmt, i) == SQLITE_TEXT)
        return directoTexto(m_stmt, i);
    return RowValor::texto(valor(i));
}

qsizetype Fila::anexarUtf8(int i, std::string &destino) const
{
    if (!m_query && sqlite3_column_type(m_stmt, i) == SQLITE_TEXT) {
        const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        const int bytes = sqlite3_column_bytes(m_stmt, i);
        if (texto)
            destino.append(texto, size_t(bytes));
        return texto ? bytes : 0;
    }
    if (nulo(i))
        return 0;
    const QByteArray utf8 = texto(i).toUtf8();
    destino.append(utf8.constData(), size_t(utf8.size()));
    return utf8.size();
}

double Fila::real(int i) const
{
    if (!m_query) {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_FLOAT: {
            const double numero = sqlite3_column_double(m_stmt, i);
            return std::isfinite(numero) ? numero : 0.0;
        }
        case SQLITE_INTEGER:
            return double(sqlite3_column_int64(m_stmt, i));
        case SQLITE_NULL:
            return 0.0;
        default:
            break;
        }
    }
    return RowValor::real(valor(i));
}

qint64 Fila::entero(int i) const
{
    if (!m_query) {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(m_stmt, i);
        case SQLITE_NULL:
            return 0;
        default:
            break;
        }
    }
    return RowValor::entero(valor(i));
}

QStringList Fila::columnas() const
{
    QStringList names;
    if (m_query) {
        const QSqlRecord record = m_query->record();
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        return names;
    }
    for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
        names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    return names;
}

sqlite3 *Database::directo()
{
    if (!m_directoProbado) {
        m_directoProbado = true;
        const QSqlDriver *driver = m_db.driver();
        const QVariant handle = driver ? driver->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 && directoMismaBiblioteca(driver))
            m_directo = *static_cast<sqlite3 *const *>(handle.constData());
    }
    return m_directoPermitido ? m_directo : nullptr;
}

sqlite3_stmt *Database::tomarDirecta(sqlite3 *db, const QString &sql)
{
    // The statement is out of the cache while in use: a nested use of the same text
    // prepares its own, and one that outlived an emptied cache is finalised, not kept.
    if (auto it = m_lecturas.find(ClaveSentencia(sql)); it != m_lecturas.end()) {
        sqlite3_stmt *stmt = it->second.stmt;
        m_lecturas.erase(it);
        return stmt;
    }
    return directoPreparar(db, sql);
}

void Database::devolverDirecta(const QString &sql, sqlite3_stmt *stmt, quint64 generacion)
{
    ClaveSentencia clave(sql);
    if (generacion != m_generacion || m_lecturas.count(clave) > 0) {
        sqlite3_finalize(stmt);
        return;
    }
    if (m_lecturas.size() >= size_t(kMaxSentencias)) {
        auto masVieja = m_lecturas.begin();
        for (auto it = m_lecturas.begin(); it != m_lecturas.end(); ++it) {
            if (it->second.ultimoUso < masVieja->second.ultimoUso)
                masVieja = it;
        }
        sqlite3_finalize(masVieja->second.stmt);
        m_lecturas.erase(masVieja);
    }
    m_lecturas.emplace(std::move(clave), Lectura{stmt, ++m_usos});
}

void Database::leerDirecto(sqlite3 *db, const QString &sql, const QVariantList &params,
                           const std::function<void(const Fila &)> &porFila)
{
    sqlite3_stmt *stmt = tomarDirecta(db, sql);
    const quint64 generacion = m_generacion;
    try {
        directoRecorrer(db, stmt, params, sql, porFila);
    } catch (...) { // a failed step: the statement is not kept
        sqlite3_finalize(stmt);
        throw;
    }
    devolverDirecta(sql, stmt, generacion);
}

int Database::insertarMuchosDirecto(sqlite3 *db, const QString &sql, const QList<QVariantList> &rows)
{
    sqlite3_stmt *stmt = tomarDirecta(db, sql);
    const quint64 generacion = m_generacion;
    // One buffer of UTF-8 texts for every row: each row's texts are bound where they lie.
    TextosEnlazados textos;
    try {
        for (const QVariantList &row : rows) {
            textos.clear();
            directoEnlazar(db, stmt, row, sql, textos);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                const DbError error = directoError(db, sql); // read before the reset, which would tell it again
                sqlite3_reset(stmt);
                throw error;
            }
            sqlite3_reset(stmt);
        }
    } catch (...) { // the caller's transaction rolls back; the statement is not kept
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_clear_bindings(stmt); // no pointer into the texts outlives them
    devolverDirecta(sql, stmt, generacion);
    return int(rows.size());
}

qint64 Database::directoUltimoId(sqlite3 *db)
{
    return sqlite3_last_insert_rowid(db);
}

int Database::directoCambios(sqlite3 *db)
{
    return sqlite3_changes(db);
}

void Database::prepararMotor()
{
    static const bool hecho = [] {
        // SQLITE_MISUSE once SQLite is running: then it stays as it is.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(hecho);
}

void Database::Lector::leer(const QString &sql, const QVariantList &params,
                            const std::function<void(const Fila &)> &porFila)
{
    if (!m_fallo.isEmpty() && !*m_fallado && sql.contains(m_fallo)) {
        *m_fallado = 1;
        throw DbError(QStringLiteral("disk I/O error"), 10); // SQLITE_IOERR
    }
    sqlite3_stmt *stmt = directoPreparar(m_db, sql);
    try {
        directoRecorrer(m_db, stmt, params, sql, porFila);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
}

bool Database::leerEnParalelo(int partes, const std::function<void(int, Lector &)> &porParte)
{
    sqlite3 *propia = directo();
    if (!propia || m_depth > 0 || partes < 1)
        return false;
    const char *nombre = sqlite3_db_filename(propia, "main");
    if (!nombre || !*nombre)
        return false; // in memory, or a temporary file only this connection can see
    const QByteArray archivo(nombre);
    try {
        begin(true);
    } catch (const DbError &) {
        return false; // a writer elsewhere: the caller reads on this connection instead
    }

    std::vector<std::exception_ptr> fallos(static_cast<size_t>(partes));
    std::vector<char> fallados(static_cast<size_t>(partes), 0);
    const QString fallo = m_failNext;
    std::exception_ptr sinHilo;
    {
        std::vector<std::thread> hilos;
        hilos.reserve(size_t(partes));
        for (int parte = 0; parte < partes && !sinHilo; ++parte) {
            try {
                hilos.emplace_back([&, parte] {
                    sqlite3 *conexion = nullptr;
                    try {
                        if (sqlite3_open_v2(archivo.constData(), &conexion, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                            nullptr) != SQLITE_OK) {
                            throw conexion ? directoError(conexion, QString::fromUtf8(archivo))
                                           : DbError(u"No se pudo abrir la base de datos para leer"_s);
                        }
                        sqlite3_busy_timeout(conexion, 5000);
                        // A part walks its pages once: a page cache of its own would only hold
                        // memory (megabytes per part) for as long as the read lasts.
                        directoEjecutar(conexion, "PRAGMA cache_size = -128");
                        directoEjecutar(conexion, "BEGIN");
                        Lector lector(conexion, fallo, &fallados[size_t(parte)]);
                        porParte(parte, lector);
                        directoEjecutar(conexion, "COMMIT");
                    } catch (...) {
                        fallos[size_t(parte)] = std::current_exception();
                    }
                    sqlite3_close_v2(conexion); // rolls back a read left open
                });
            } catch (...) {
                // A part that cannot start fails the whole read: no part is left out unseen.
                sinHilo = std::current_exception();
            }
        }
        for (std::thread &hilo : hilos)
            hilo.join();
    }
    rollback(); // nothing was written: only the lock is let go
    if (sinHilo)
        std::rethrow_exception(sinHilo);
    if (std::find(fallados.begin(), fallados.end(), 1) != fallados.end())
        m_failNext.clear();
    for (const std::exception_ptr &f : fallos) {
        if (f)
            std::rethrow_exception(f);
    }
    return true;
}

bool Database::leerTablaPorTramos(const QString &tabla, const QString &select, qint64 minimoIds,
                                  const std::function<void(int, const Fila &)> &porFila,
                                  const std::function<void(int)> &alTerminar, int *partesUsadas)
{
    checkIdentifier(tabla);
    const int partes = int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxPartes));
    qint64 menor = 0;
    qint64 mayor = 0;
    leer(u"SELECT min(id), max(id) FROM "_s + tabla, {}, [&menor, &mayor](const Fila &f) {
        menor = f.entero(0);
        mayor = f.entero(1);
    });
    if (partes < 2 || mayor - menor < minimoIds)
        return false; // a small table is read faster than the threads start
    const qint64 paso = (mayor - menor) / partes + 1;
    const bool leido = leerEnParalelo(partes, [&](int parte, Lector &lector) {
        QStringList condiciones;
        QVariantList limites;
        if (parte > 0) {
            condiciones << u"id > ?"_s;
            limites << menor + paso * parte - 1;
        }
        if (parte < partes - 1) {
            condiciones << u"id <= ?"_s;
            limites << menor + paso * (parte + 1) - 1;
        }
        const QString sql = condiciones.isEmpty() ? select : select + u" WHERE "_s + condiciones.join(u" AND "_s);
        lector.leer(sql, limites, [&porFila, parte](const Fila &f) { porFila(parte, f); });
        alTerminar(parte);
    });
    if (leido && partesUsadas)
        *partesUsadas = partes;
    return leido;
}
