#include "database/database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

#ifndef RAVELTO_DEFAULT_LEADER_PIN
#error "RAVELTO_DEFAULT_LEADER_PIN is set by the build"
#endif

namespace {
DbError sqlError(const QSqlError &error, const QString &sql)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (text.isEmpty())
        text = QStringLiteral("Error de base de datos en: %1").arg(sql.left(120));
    // Qt's driver turns on SQLite's extended result codes and hands them over as text.
    return DbError(text, error.nativeErrorCode().toInt());
}

QVariant bindable(const QVariant &value)
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QString));  // NULL
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    // A null QString is the empty text here; only an invalid QVariant means NULL.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(u""_s);
    return value;
}

// Statements that change the schema or undo to an unknown point: they are never kept,
// and the statements kept before them are dropped.
bool cambiaEsquema(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 8);
    for (const auto verb : {u"CREATE", u"ALTER", u"DROP", u"ROLLBACK", u"VACUUM", u"ATTACH", u"DETACH",
                            u"REINDEX"}) {
        if (head.startsWith(QStringView(verb), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString verbOf(OnConflict onConflict)
{
    return onConflict == OnConflict::Ignore    ? QStringLiteral("INSERT OR IGNORE INTO ")
           : onConflict == OnConflict::Replace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                               : QStringLiteral("INSERT INTO ");
}
} // namespace

// A statement lent out of the cache for one execution. It goes back only when its use
// ended cleanly (`listo`) and the cache was not emptied meanwhile; a statement whose
// exec or step failed is finalised, never reused.
class Database::Uso {
public:
    Uso(Database &db, QString sql, Guardada guardada)
        : m_db(db)
        , m_sql(std::move(sql))
        , m_guardada(std::move(guardada))
        , m_generacion(db.m_generacion)
    {
    }
    Uso(Uso &&) = default;
    Uso(const Uso &) = delete;
    Uso &operator=(const Uso &) = delete;
    Uso &operator=(Uso &&) = delete;
    ~Uso()
    {
        if (!m_guardada.query)
            return;
        m_guardada.query->finish();
        if (m_listo)
            m_db.devolver(m_sql, std::move(m_guardada), m_generacion);
    }

    QSqlQuery &q() { return *m_guardada.query; }
    void listo() { m_listo = true; }

    // Binds every value by position. Qt keeps the values of the last exec, so a statement
    // given fewer values than its placeholders would run with the stale rest: refused.
    void enlazar(const QVariantList &params)
    {
        if (m_guardada.parametros >= 0 && params.size() != m_guardada.parametros)
            throw DbError(QStringLiteral("Parameter count mismatch: %1 values for %2 placeholders")
                              .arg(params.size())
                              .arg(m_guardada.parametros));
        for (int i = 0; i < params.size(); ++i)
            m_guardada.query->bindValue(i, bindable(params.at(i)));
    }
    // After a good exec the statement's count of placeholders is known.
    void ejecutado(qsizetype valores) { m_guardada.parametros = int(valores); }

private:
    Database &m_db;
    QString m_sql;
    Guardada m_guardada;
    quint64 m_generacion;
    bool m_listo = false;
};

Database::Database(const QString &connectionName)
    : m_name(connectionName)
    , m_db(QSqlDatabase::database(connectionName, false))
{
    static std::atomic<quint64> series{0};
    m_serie = ++series;
}

Database::MarcaDatos Database::marcaDatos()
{
    MarcaDatos marca;
    marca.conexion = m_serie;
    marca.generacion = m_generacion; // a rollback undoes rows without a change to count
    leer(u"SELECT total_changes(), (SELECT data_version FROM pragma_data_version())"_s, {}, [&marca](const Fila &f) {
        marca.cambios = f.entero(0);
        marca.version = f.entero(1);
    });
    if (marca.cambios < 0)
        throw DbError(u"Lectura incompleta de la marca de datos"_s);
    return marca;
}

Database::~Database()
{
    // The statements go before the connection they were prepared on.
    olvidarSentencias();
    m_db = QSqlDatabase();
}

void Database::forgetSchema()
{
    m_columns.clear();
    olvidarSentencias();
}

void Database::olvidarSentencias()
{
    m_sentencias.clear();
    for (auto &[clave, lectura] : m_lecturas)
        sqlite3_finalize(lectura.stmt);
    m_lecturas.clear();
    ++m_generacion;
}

Database::ClaveSentencia::ClaveSentencia(const QString &texto) : sql(texto)
{
    // Texts of one statement family differ at their ends (the columns, the number of rows or
    // of values in a list) and in their length: those are hashed, equal hashes compare whole.
    constexpr qsizetype kExtremo = 48;
    const QStringView v(sql);
    hash = v.size() <= 2 * kExtremo ? qHash(v)
                                    : qHash(v.first(kExtremo)) ^ (qHash(v.last(kExtremo)) * 31u) ^ size_t(v.size());
}

Database::Guardada Database::tomar(const QString &sql, bool guardable)
{
    if (guardable) {
        auto it = m_sentencias.find(ClaveSentencia(sql));
        if (it != m_sentencias.end()) {
            Guardada guardada = std::move(it->second);
            m_sentencias.erase(it);
            return guardada;
        }
    }
    Guardada guardada;
    guardada.query = std::make_unique<QSqlQuery>(m_db);
    guardada.query->setForwardOnly(true);
    if (!guardada.query->prepare(sql))
        throw sqlError(guardada.query->lastError(), sql);
    return guardada;
}

void Database::devolver(const QString &sql, Guardada guardada, quint64 generacion)
{
    if (generacion != m_generacion)
        return;  // the cache was emptied
    ClaveSentencia clave(sql);
    if (m_sentencias.count(clave) > 0)
        return;  // it holds a twin prepared by a nested use
    if (m_sentencias.size() >= kMaxSentencias) {
        auto oldest = m_sentencias.begin();
        for (auto it = m_sentencias.begin(); it != m_sentencias.end(); ++it) {
            if (it->second.ultimoUso < oldest->second.ultimoUso)
                oldest = it;
        }
        m_sentencias.erase(oldest);
    }
    guardada.ultimoUso = ++m_usos;
    m_sentencias.emplace(std::move(clave), std::move(guardada));
}

QString Database::defaultLeaderPin()
{
    return QStringLiteral(RAVELTO_DEFAULT_LEADER_PIN);
}

void Database::checkIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("Nombre no válido: %1").arg(name));
}

void Database::fallaInyectada(const QString &sql)
{
    if (!m_failNext.isEmpty() && sql.contains(m_failNext)) {
        m_failNext.clear();
        throw DbError(QStringLiteral("disk I/O error"), 10);  // SQLITE_IOERR
    }
}

Database::Uso Database::run(const QString &sql, const QVariantList &params)
{
    fallaInyectada(sql);
    const bool esquema = cambiaEsquema(sql);
    if (esquema)
        olvidarSentencias();  // none of them may outlive the old schema, nor hold a table open
    Uso uso(*this, sql, tomar(sql, !esquema));
    QSqlQuery &query = uso.q();
    uso.enlazar(params);
    const bool ok = query.exec();
    if (esquema) {
        // Whatever was read of the old schema is forgotten, done or not.
        m_columns.clear();
        olvidarSentencias();
    }
    if (!ok)
        throw sqlError(query.lastError(), sql);
    uso.ejecutado(params.size());
    return uso;
}

void Database::execute(const QString &sql, const QVariantList &params)
{
    run(sql, params).listo();
}

Rows Database::rawQuery(const QString &sql, const QVariantList &params)
{
    Uso uso = run(sql, params);
    QSqlQuery &query = uso.q();
    Rows rows;
    QStringList names;
    while (query.next()) {
        if (names.isEmpty()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                names << record.fieldName(i);
        }
        Row row;
        for (int i = 0; i < names.size(); ++i) {
            if (!query.isNull(i))
                row.insert(names.at(i), query.value(i));
        }
        rows.append(row);
    }
    if (query.lastError().isValid())
        throw sqlError(query.lastError(), sql);  // a failed step: the statement is not kept
    uso.listo();
    return rows;
}

Rows Database::leerFilas(const QString &sql, const QVariantList &params)
{
    Rows rows;
    QStringList names;
    leer(sql, params, [&](const Fila &fila) {
        if (names.isEmpty())
            names = fila.columnas();
        Row row;
        for (int i = 0; i < names.size(); ++i) {
            if (!fila.nulo(i))
                row.insert(names.at(i), fila.valor(i));
        }
        rows.append(std::move(row));
    });
    return rows;
}

void Database::leer(const QString &sql, const QVariantList &params, const std::function<void(const Fila &)> &porFila)
{
    if (sqlite3 *db = directo()) {
        fallaInyectada(sql);
        return leerDirecto(db, sql, params, porFila);
    }
    Uso uso = run(sql, params);
    QSqlQuery &query = uso.q();
    const Fila fila(query);
    while (query.next())
        porFila(fila);
    if (query.lastError().isValid())
        throw sqlError(query.lastError(), sql);
    uso.listo();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Uso uso = run(sql, params);
    QSqlQuery &query = uso.q();
    QVariant value;
    if (query.next())
        value = query.value(0);
    else if (query.lastError().isValid())
        throw sqlError(query.lastError(), sql);  // a failed step is not "no row"
    uso.listo();
    return value;
}

Rows Database::query(const QString &table, const QueryArgs &args)
{
    checkIdentifier(table);
    QStringList columns;
    for (const QString &column : args.columns) {
        checkIdentifier(column);
        columns << column;
    }
    QString sql = QStringLiteral("SELECT ") + (columns.isEmpty() ? QStringLiteral("*") : columns.join(u", "))
                  + QStringLiteral(" FROM ") + table;
    if (!args.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + args.where;
    if (!args.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + args.orderBy;
    QVariantList params = args.whereArgs;
    if (args.limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        params << args.limit;
    }
    return rawQuery(sql, params);
}

QStringList Database::columnsOf(const QString &table)
{
    checkIdentifier(table);
    const auto cached = m_columns.constFind(table);
    if (cached != m_columns.constEnd())
        return *cached;
    QStringList columns;
    const Rows info = rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    for (const Row &column : info)
        columns << rowText(column, QStringLiteral("name"));
    if (!columns.isEmpty())
        m_columns.insert(table, columns);
    return columns;
}

bool Database::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).isValid();
}

Row Database::filtered(const QString &table, const Row &values)
{
    const QStringList columns = columnsOf(table);
    if (columns.isEmpty())
        throw DbError(QStringLiteral("no such table: %1").arg(table));
    Row kept;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (columns.contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

qint64 Database::insert(const QString &table, const Row &values, OnConflict onConflict)
{
    const Row row = filtered(table, values);
    const QString verb = verbOf(onConflict);
    if (row.isEmpty())
        return rawInsert(verb + table + QStringLiteral(" DEFAULT VALUES"));
    QStringList marks;
    QVariantList params;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        marks << QStringLiteral("?");
        params << it.value();
    }
    return rawInsert(verb + table + QStringLiteral(" (") + row.keys().join(u", ") + QStringLiteral(") VALUES (")
                         + marks.join(u", ") + QLatin1Char(')'),
                     params);
}

sqlite3 *Database::escribirDirecto(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = directo();
    if (!db || cambiaEsquema(sql))
        return nullptr;
    fallaInyectada(sql);
    leerDirecto(db, sql, params, [](const Fila &) {});
    return db;
}

qint64 Database::rawInsert(const QString &sql, const QVariantList &params)
{
    // The hot writes (a sale's lines and ledger rows) skip the driver's per-value copies,
    // as the typed reads do; the statement is stepped to its end the same way.
    if (sqlite3 *db = escribirDirecto(sql, params))
        return directoUltimoId(db);
    Uso uso = run(sql, params);
    const QVariant id = uso.q().lastInsertId();
    uso.listo();
    return id.isValid() ? id.toLongLong() : 0;
}

int Database::update(const QString &table, const Row &values, const QString &where, const QVariantList &whereArgs)
{
    const Row row = filtered(table, values);
    if (row.isEmpty())
        return 0;
    QStringList sets;
    QVariantList params;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        params << it.value();
    }
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(u", ");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return rawUpdate(sql, params + whereArgs);
}

int Database::rawUpdate(const QString &sql, const QVariantList &params)
{
    if (sqlite3 *db = escribirDirecto(sql, params))
        return directoCambios(db);
    Uso uso = run(sql, params);
    const int changed = uso.q().numRowsAffected();
    uso.listo();
    return changed;
}

int Database::remove(const QString &table, const QString &where, const QVariantList &whereArgs)
{
    checkIdentifier(table);
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return rawUpdate(sql, whereArgs);
}

int Database::insertarMuchos(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                             OnConflict onConflict)
{
    const QStringList known = columnsOf(table);
    if (known.isEmpty())
        throw DbError(QStringLiteral("no such table: %1").arg(table));
    if (columns.isEmpty())
        throw DbError(QStringLiteral("Sin columnas para insertar en %1").arg(table));
    for (const QString &column : columns) {
        if (!known.contains(column))
            throw DbError(QStringLiteral("table %1 has no column named %2").arg(table, column));
    }
    for (const QVariantList &row : rows) {
        if (row.size() != columns.size())
            throw DbError(QStringLiteral("Fila de %1 valores para %2 columnas de %3")
                              .arg(row.size())
                              .arg(columns.size())
                              .arg(table));
    }
    if (rows.isEmpty())
        return 0;
    const QString sql = verbOf(onConflict) + table + QStringLiteral(" (") + columns.join(u", ")
                        + QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(u", ")
                        + QLatin1Char(')');
    const auto escribir = [&](Database &) {
        fallaInyectada(sql);
        // Bound and stepped through SQLite's C API where the driver runs on it: the driver's
        // per-value copies cost more than SQLite's own insert.
        if (sqlite3 *db = directo())
            return insertarMuchosDirecto(db, sql, rows);
        Uso uso(*this, sql, tomar(sql, true));
        QSqlQuery &query = uso.q();
        for (const QVariantList &row : rows) {
            uso.enlazar(row);
            if (!query.exec())
                throw sqlError(query.lastError(), sql);
            uso.ejecutado(row.size());
        }
        uso.listo();
        return int(rows.size());
    };
    return transaction(escribir);
}

void Database::insertarFilas(const QString &insercion, const QString &tupla, const QList<QVariantList> &filas)
{
    const qsizetype ancho = tupla.count(u'?');
    for (const QVariantList &fila : filas) {
        if (fila.size() != ancho)
            throw DbError(QStringLiteral("Fila de %1 valores para %2 columnas").arg(fila.size()).arg(ancho));
    }
    if (filas.isEmpty())
        return;
    if (!inTransaction()) {
        transaction([&](Database &) { insertarFilas(insercion, tupla, filas); });
        return;
    }
    // Up to 16 rows a statement, so a cart of up to 16 lines is one step; fewer for wide
    // rows, within the 999 values a statement takes on any SQLite build.
    const qsizetype porSentencia = std::clamp<qsizetype>(999 / qMax<qsizetype>(ancho, 1), 1, kFilasPorSentencia);
    for (qsizetype hechas = 0; hechas < filas.size();) {
        const qsizetype n = std::min(porSentencia, filas.size() - hechas);
        QString sql = insercion;
        QVariantList params;
        params.reserve(n * ancho);
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += tupla;
            params += filas.at(hechas + i);
        }
        rawInsert(sql, params);
        hechas += n;
    }
}

void Database::begin(bool immediate)
{
    if (m_depth == 0)
        ejecutarControl(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        ejecutarControl(QStringLiteral("SAVEPOINT sp_%1").arg(m_depth));
    ++m_depth;
}

void Database::ejecutarControl(const QString &sql)
{
    // Every write opens and ends a transaction: its statements are kept prepared, as reads are.
    if (!escribirDirecto(sql, {}))
        execute(sql);
}

void Database::commit()
{
    const int level = m_depth - 1;
    if (level == 0)
        ejecutarControl(QStringLiteral("COMMIT"));
    else
        ejecutarControl(QStringLiteral("RELEASE sp_%1").arg(level));
    m_depth = level;
}

void Database::rollback()
{
    const int level = m_depth - 1;
    m_depth = level;
    // Rolling back must not throw over the error that caused it.
    QSqlQuery query(m_db);
    if (level == 0) {
        query.exec(QStringLiteral("ROLLBACK"));
    } else {
        query.exec(QStringLiteral("ROLLBACK TO sp_%1").arg(level));
        query.exec(QStringLiteral("RELEASE sp_%1").arg(level));
    }
    m_columns.clear();
    olvidarSentencias();  // a rollback may undo a change of the schema
}
