#pragma once

// What the benchmarks that compare the data store with SQLite itself share: the clock, the
// large shop opened once, and a plain SQLite connection opened as the program opens its file.

#include "support/large_shop.h"

#include "database/database_helper.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace Referencia {

using Reloj = std::chrono::steady_clock;

inline double segundosDesde(Reloj::time_point inicio)
{
    return std::chrono::duration<double>(Reloj::now() - inicio).count();
}

// The large shop, opened (and an older file upgraded) before any timing.
inline DatabaseHelper &abrirTienda()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    DatabaseHelper::instance().database();
    return DatabaseHelper::instance();
}

// A plain SQLite connection, as the program opens its file (WAL, every commit flushed).
class Sqlite {
public:
    explicit Sqlite(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        sqlite3_busy_timeout(m_db, 5000);
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = FULL");
    }
    ~Sqlite() { sqlite3_close_v2(m_db); }
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "sqlite3_exec";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return stmt;
    }
    void step(sqlite3_stmt *stmt)
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
    }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// The reference the write benchmarks divide by: one single-row transaction flushed by
// SQLite on the same file (a row of a payment table no order owns, removed at the end).
class TransaccionDeUnaFila {
public:
    explicit TransaccionDeUnaFila(Sqlite &sqlite)
        : m_sqlite(sqlite),
          m_fila(sqlite.prepare("INSERT INTO orden_servicio_abonos (orden_id, folio_abono, monto, metodo_pago, fecha) "
                                "VALUES (-1, ?, 10.5, 'Efectivo', '2025-03-09T10:30:00.000')"))
    {
    }
    ~TransaccionDeUnaFila()
    {
        sqlite3_finalize(m_fila);
        m_sqlite.exec("DELETE FROM orden_servicio_abonos WHERE orden_id = -1");
    }
    TransaccionDeUnaFila(const TransaccionDeUnaFila &) = delete;
    TransaccionDeUnaFila &operator=(const TransaccionDeUnaFila &) = delete;

    // Seconds one more committed row takes.
    double medir()
    {
        const std::string folio = "REF-BENCH-" + std::to_string(m_n++);
        const auto inicio = Reloj::now();
        m_sqlite.exec("BEGIN IMMEDIATE");
        sqlite3_bind_text(m_fila, 1, folio.c_str(), int(folio.size()), SQLITE_TRANSIENT);
        m_sqlite.step(m_fila);
        m_sqlite.exec("COMMIT");
        return segundosDesde(inicio);
    }

private:
    Sqlite &m_sqlite;
    sqlite3_stmt *m_fila = nullptr;
    qint64 m_n = 0;
};

} // namespace Referencia
