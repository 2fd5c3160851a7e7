#pragma once

#include "database/db_error.h"
#include "database/row.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <type_traits>

class QSqlQuery;

// Optional parts of a table query. `where` and `orderBy` are SQL written in the code;
// every value goes into `whereArgs`.
struct QueryArgs {
    QStringList columns;
    QString where;
    QVariantList whereArgs;
    QString orderBy;
    int limit = -1;
};

enum class OnConflict { Fail, Ignore, Replace };

// The open database: a small typed layer over one QSqlDatabase connection. Every value
// is bound, rows come back as maps (NULL columns absent), failures throw DbError.
// Map keys that are not columns of the table are dropped before SQL is built.
class Database {
public:
    explicit Database(const QString &connectionName);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void execute(const QString &sql, const QVariantList &params = {});
    Rows rawQuery(const QString &sql, const QVariantList &params = {});
    Rows query(const QString &table, const QueryArgs &args = {});
    qint64 insert(const QString &table, const Row &values, OnConflict onConflict = OnConflict::Fail);
    qint64 rawInsert(const QString &sql, const QVariantList &params = {});
    int update(const QString &table, const Row &values, const QString &where = {},
               const QVariantList &whereArgs = {});
    int rawUpdate(const QString &sql, const QVariantList &params = {});
    int remove(const QString &table, const QString &where = {}, const QVariantList &whereArgs = {});

    // A single value of the first row's first column, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Runs `action` with this database as the transaction object: commits when it
    // returns, rolls back whole when it throws (and rethrows). Nested calls become
    // savepoints. `immediate` takes the write lock at the start.
    template <typename Action>
    auto transaction(Action &&action, bool immediate = true) -> std::invoke_result_t<Action, Database &>;

    bool inTransaction() const { return m_depth > 0; }

    // The columns of a table, in order (empty when the table does not exist).
    QStringList columnsOf(const QString &table);
    bool tableExists(const QString &table);
    void forgetSchema() { m_columns.clear(); }

    QSqlDatabase &connection() { return m_db; }
    QString connectionName() const { return m_name; }

    // Tests: the next statement whose SQL contains `fragment` fails as if SQLite had refused it.
    void injectFailure(const QString &fragment) { m_failNext = fragment; }

    // The default leader PIN of this installation.
    static QString defaultLeaderPin();

private:
    void begin(bool immediate);
    void commit();
    void rollback();
    QSqlQuery run(const QString &sql, const QVariantList &params);
    Row filtered(const QString &table, const Row &values);
    static void checkIdentifier(const QString &name);

    QString m_name;
    QSqlDatabase m_db;
    int m_depth = 0;
    QHash<QString, QStringList> m_columns;
    QString m_failNext;
};

template <typename Action>
auto Database::transaction(Action &&action, bool immediate) -> std::invoke_result_t<Action, Database &>
{
    begin(immediate);
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Action, Database &>>) {
            action(*this);
            commit();
        } else {
            auto result = action(*this);
            commit();
            return result;
        }
    } catch (...) {
        rollback();
        throw;
    }
}
