#include "database/database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

Row toRow(const QSqlRecord &record)
{
    Row row;
    for (int i = 0; i < record.count(); ++i) {
        if (!record.isNull(i))
            row.insert(record.fieldName(i), record.value(i));
    }
    return row;
}
} // namespace

Database::Database(const QString &connectionName)
    : m_name(connectionName)
    , m_db(QSqlDatabase::database(connectionName, false))
{
}

Database::~Database()
{
    m_db = QSqlDatabase();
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

QSqlQuery Database::run(const QString &sql, const QVariantList &params)
{
    if (!m_failNext.isEmpty() && sql.contains(m_failNext)) {
        m_failNext.clear();
        throw DbError(QStringLiteral("disk I/O error"), 10);  // SQLITE_IOERR
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw sqlError(query.lastError(), sql);
    for (const QVariant &param : params)
        query.addBindValue(bindable(param));
    if (!query.exec())
        throw sqlError(query.lastError(), sql);
    return query;
}

void Database::execute(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = run(sql, params);
    query.finish();
}

Rows Database::rawQuery(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = run(sql, params);
    Rows rows;
    while (query.next())
        rows.append(toRow(query.record()));
    if (query.lastError().isValid())
        throw sqlError(query.lastError(), sql);
    query.finish();
    return rows;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = run(sql, params);
    QVariant value;
    if (query.next())
        value = query.value(0);
    else if (query.lastError().isValid())
        throw sqlError(query.lastError(), sql);  // a failed step is not "no row"
    query.finish();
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
    const QString verb = onConflict == OnConflict::Ignore    ? QStringLiteral("INSERT OR IGNORE INTO ")
                         : onConflict == OnConflict::Replace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                             : QStringLiteral("INSERT INTO ");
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

qint64 Database::rawInsert(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = run(sql, params);
    const QVariant id = query.lastInsertId();
    query.finish();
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
    QSqlQuery query = run(sql, params);
    const int changed = query.numRowsAffected();
    query.finish();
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

void Database::begin(bool immediate)
{
    if (m_depth == 0)
        execute(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        execute(QStringLiteral("SAVEPOINT sp_%1").arg(m_depth));
    ++m_depth;
}

void Database::commit()
{
    const int level = m_depth - 1;
    if (level == 0)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE sp_%1").arg(level));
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
}
