#pragma once

#include "database/db_error.h"
#include "database/row.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <QSqlQuery>

#include <exception>
#include <functional>
#include <string>
#include <memory>
#include <type_traits>
#include <unordered_map>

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

struct sqlite3;
struct sqlite3_stmt;

// One row of a typed read, read by column index in the order of the SELECT. Valid only
// inside the callback that receives it. NULL reads as the empty text or zero; `nulo` tells.
// Values convert as the row maps' readers convert them, whichever way the row was read.
class Fila {
public:
    explicit Fila(const QSqlQuery &query) : m_query(&query) {}
    explicit Fila(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    QString texto(int i) const;
    // Appends the column's text as UTF-8 to `destino` (nothing for NULL) and returns the
    // bytes added: a read that keeps its texts in one buffer makes no QString per value.
    qsizetype anexarUtf8(int i, std::string &destino) const;
    double real(int i) const;
    qint64 entero(int i) const;
    bool logico(int i) const { return RowValor::logico(valor(i)); }
    bool nulo(int i) const;
    QVariant valor(int i) const;
    QStringList columnas() const;

private:
    const QSqlQuery *m_query = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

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
    // The rows rawQuery gives, read through leer: thousands of rows cost a third as much.
    Rows leerFilas(const QString &sql, const QVariantList &params = {});
    Rows query(const QString &table, const QueryArgs &args = {});
    qint64 insert(const QString &table, const Row &values, OnConflict onConflict = OnConflict::Fail);
    qint64 rawInsert(const QString &sql, const QVariantList &params = {});
    int update(const QString &table, const Row &values, const QString &where = {}, const QVariantList &whereArgs = {});
    int rawUpdate(const QString &sql, const QVariantList &params = {});
    int remove(const QString &table, const QString &where = {}, const QVariantList &whereArgs = {});

    // A single value of the first row's first column, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Walks the rows once, handing each to `porFila` (no map per row): for the hot reads.
    // A failed step throws, as every read does; an exception of `porFila` passes through.
    void leer(const QString &sql, const QVariantList &params, const std::function<void(const Fila &)> &porFila);

    // A read-only connection of its own, handed to one part of leerEnParalelo.
    class Lector {
    public:
        // As Database::leer, on this connection.
        void leer(const QString &sql, const QVariantList &params, const std::function<void(const Fila &)> &porFila);

    private:
        friend class Database;
        Lector(sqlite3 *db, const QString &fallo, char *fallado) : m_db(db), m_fallo(fallo), m_fallado(fallado) {}
        sqlite3 *m_db;
        QString m_fallo; // an injected failure (tests), raised once
        char *m_fallado; // set when it was raised
    };
    // Runs porParte(0) … porParte(partes - 1) at once, each on a worker thread with a
    // read-only connection of its own, all seeing the committed state this connection sees
    // (its write lock is held meanwhile, so nothing commits in between). False, with
    // nothing run, where that cannot be: inside a transaction, an in-memory database,
    // reads through the driver, or the write lock taken elsewhere. The first exception of
    // any part is rethrown once every part has ended.
    bool leerEnParalelo(int partes, const std::function<void(int parte, Lector &lector)> &porParte);

    // A whole-table read split into ranges of `tabla`'s ids (its rowid), one part per
    // thread as leerEnParalelo runs them: `select` is "SELECT … FROM tabla" and each part
    // adds its own range, each part's rows in id order. The first and last ranges are open,
    // so every row is read whatever its id. `porFila(parte, fila)` runs for each row and
    // `alTerminar(parte)` after a part's last one, both on that part's thread. False, with
    // nothing read, when the ids span fewer than `minimoIds` or the parts cannot run at
    // once (one thread, or leerEnParalelo refuses): the caller then reads on this connection.
    static constexpr int kMaxPartes = 8; // parts of a read by ranges, at most
    bool leerTablaPorTramos(const QString &tabla, const QString &select, qint64 minimoIds,
                            const std::function<void(int parte, const Fila &fila)> &porFila,
                            const std::function<void(int parte)> &alTerminar, int *partesUsadas = nullptr);

    // Inserts every row (values in the order of `columns`) through one prepared statement
    // inside one transaction (a savepoint when one is open): all rows or none. Unknown
    // columns and rows of the wrong width are refused before anything is written.
    // Returns the rows inserted.
    int insertarMuchos(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                       OnConflict onConflict = OnConflict::Fail);

    // Inserts `filas` through statements of up to kFilasPorSentencia rows each:
    // `insercion` is the statement up to VALUES ("INSERT INTO t (a, b, c) VALUES "),
    // `tupla` one row's values ("(?, ?, 0)"), and each row holds one value per "?". A
    // sale's ten lines cost one step, not ten. Outside a transaction, one of its own holds
    // every row; inside one, a failure leaves the caller's transaction to roll back, as any
    // write does. A row of the wrong width is refused before anything is written.
    static constexpr int kFilasPorSentencia = 16;
    void insertarFilas(const QString &insercion, const QString &tupla, const QList<QVariantList> &filas);

    // Runs `action` with this database as the transaction object: commits when it
    // returns, rolls back whole when it throws (and rethrows). Nested calls become
    // savepoints. `immediate` takes the write lock at the start.
    template <typename Action>
    auto transaction(Action &&action, bool immediate = true) -> std::invoke_result_t<Action, Database &>;

    bool inTransaction() const { return m_depth > 0; }

    // Changes whenever a row of the file may have changed: a row this connection wrote
    // (triggers included), a rollback, a change of the schema, or a commit of another
    // connection. A cache read at one mark holds while the mark stays equal. A failed
    // read throws.
    struct MarcaDatos {
        quint64 conexion = 0; // this Database, never reused by another
        quint64 generacion = 0;
        qint64 cambios = -1;
        qint64 version = -1;
        bool operator==(const MarcaDatos &) const = default;
    };
    MarcaDatos marcaDatos();

    // The columns of a table, in order (empty when the table does not exist).
    QStringList columnsOf(const QString &table);
    bool tableExists(const QString &table);
    // Forgets the cached columns and prepared statements (after a change of the schema).
    void forgetSchema();

    // Prepared statements kept for reuse, at most kMaxSentencias (tests).
    int sentenciasGuardadas() const { return int(m_sentencias.size()); }
    int lecturasGuardadas() const { return int(m_lecturas.size()); }
    static constexpr int kMaxSentencias = 96;

    // Whether typed reads step rows through SQLite's C API (the driver runs on the program's
    // own SQLite) rather than through the driver's values; both read the same.
    bool lecturasDirectas() { return directo() != nullptr; }
    // Tests: keeps typed reads on the driver (false), as on a platform whose driver has its
    // own SQLite, so both ways are tested where both exist.
    void permitirLecturasDirectas(bool permitir)
    {
        olvidarSentencias();
        m_directoPermitido = permitir;
    }

    QSqlDatabase &connection() { return m_db; }
    QString connectionName() const { return m_name; }

    // Tests: the next statement whose SQL contains `fragment` fails as if SQLite had refused it.
    void injectFailure(const QString &fragment) { m_failNext = fragment; }

    // Before SQLite's first use in the process: no global count of its memory, whose lock
    // every allocation of every connection would otherwise take (parallel reads stall on
    // it). Later calls, and a driver with an SQLite of its own, are left as they are.
    static void prepararMotor();

    // The default leader PIN of this installation.
    static QString defaultLeaderPin();

private:
    class Uso;
    struct Guardada {
        std::unique_ptr<QSqlQuery> query;
        int parametros = -1; // placeholders, known after its first good exec
        quint64 ultimoUso = 0;
    };

    void begin(bool immediate);
    // BEGIN, COMMIT, SAVEPOINT and RELEASE.
    void ejecutarControl(const QString &sql);
    void commit();
    void rollback();
    // Prepares `sql` (or takes it from the cache), binds `params` and executes it.
    Uso run(const QString &sql, const QVariantList &params);
    void fallaInyectada(const QString &sql);
    Guardada tomar(const QString &sql, bool guardable);
    void devolver(const QString &sql, Guardada guardada, quint64 generacion);
    void olvidarSentencias();
    // The driver's own SQLite connection, when the driver runs on the same SQLite library
    // as this program (checked once); typed reads then step rows through SQLite's C API
    // instead of the driver's per-value copies. Null: every read goes through the driver.
    sqlite3 *directo();
    void leerDirecto(sqlite3 *db, const QString &sql, const QVariantList &params,
                     const std::function<void(const Fila &)> &porFila);
    // A kept statement of that connection (prepared when none is kept), and its return.
    sqlite3_stmt *tomarDirecta(sqlite3 *db, const QString &sql);
    void devolverDirecta(const QString &sql, sqlite3_stmt *stmt, quint64 generacion);
    // The rows of insertarMuchos, each bound and stepped on that connection.
    int insertarMuchosDirecto(sqlite3 *db, const QString &sql, const QList<QVariantList> &rows);
    // Runs a write that leaves the schema alone on that connection, stepped to its end, and
    // answers the connection (for its id or count); null, with nothing run, where the write
    // goes through the driver (a schema change does: it empties every cache).
    sqlite3 *escribirDirecto(const QString &sql, const QVariantList &params);
    static qint64 directoUltimoId(sqlite3 *db);
    static int directoCambios(sqlite3 *db);
    Row filtered(const QString &table, const Row &values);
    static void checkIdentifier(const QString &name);

    QString m_name;
    quint64 m_serie = 0;
    QSqlDatabase m_db;
    int m_depth = 0;
    QHash<QString, QStringList> m_columns;
    QString m_failNext;
    // A cache key: the SQL text with its hash worked out once. The table rehashes its
    // neighbours' keys on every look-up, and a sale's texts are long.
    struct ClaveSentencia {
        explicit ClaveSentencia(const QString &texto);
        QString sql;
        size_t hash = 0;
        bool operator==(const ClaveSentencia &otra) const { return hash == otra.hash && sql == otra.sql; }
    };
    struct HashSentencia {
        size_t operator()(const ClaveSentencia &clave) const noexcept { return clave.hash; }
    };
    // Prepared statements by SQL text; a statement in use is out of the cache, so a
    // nested use of the same text prepares its own.
    std::unordered_map<ClaveSentencia, Guardada, HashSentencia> m_sentencias;
    quint64 m_usos = 0;
    quint64 m_generacion = 0; // bumped when the cache is emptied: older statements are not kept
    bool m_directoProbado = false;
    bool m_directoPermitido = true;
    sqlite3 *m_directo = nullptr;
    // The typed reads' own statements on that connection, by SQL text, emptied with the rest.
    struct Lectura {
        sqlite3_stmt *stmt = nullptr;
        quint64 ultimoUso = 0;
    };
    // The least recently used goes when it is full, so the statements in use stay prepared.
    std::unordered_map<ClaveSentencia, Lectura, HashSentencia> m_lecturas;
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
