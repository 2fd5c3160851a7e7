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

private:
    sqlite3 *m_db = nullptr;
};

} // namespace Referencia
