// Opening the shop's file at start-up runs the whole upgrade script; on a large shop it
// must stay well under the 300 ms budget.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

// Measures how long DatabaseHelper takes to open a shop file, both for a current one and for one
// that needs upgrading. Both benchmarks depend on closeForTests(): the next database() call then
// has to open the file again. The first reopens the same large shop, while the second puts a fresh
// copy of an older-looking template in place before each timed open. That template is derived from
// the large shop and kept on disk between runs. The second benchmark also points the application's
// paths at its own folder, so the large shop itself is not altered.
static void BM_OpenAndUpgradeLargeShop(benchmark::State &state)
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    auto &helper = DatabaseHelper::instance();
    for (auto _ : state) {
        helper.closeForTests();
        Database &db = helper.database();
        benchmark::DoNotOptimize(&db);
    }
    state.counters["productos"] =
        double(helper.database().scalar(QStringLiteral("SELECT COUNT(*) FROM productos")).toLongLong());
    helper.closeForTests();
}
BENCHMARK(BM_OpenAndUpgradeLargeShop)->Unit(benchmark::kMillisecond)->Iterations(20);

namespace {
// Stops the whole program on an SQL error, since a template built only in part would give times
// that mean nothing.
void exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::abort();
    }
}

void copyDatabase(const QString &from, const QString &to)
{
    // The write-ahead log and its index belong with the main file and are replaced together. Each
    // target is removed first because QFile::copy() does not overwrite, and because a leftover log
    // must not be paired with a new main file. Source files that do not exist are skipped, as a
    // cleanly closed database may have no log.
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
        QFile::remove(to + suffix);
        if (QFile::exists(from + suffix) && !QFile::copy(from + suffix, to + suffix)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from + suffix));
            std::abort();
        }
    }
}

// The large shop as an older release left it: none of the script's indexes, and the
// products and the stock ledger without the columns later steps add. Built once.
QString olderTemplate(const QString &largePath)
{
    const QString path = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/older_shop_template.db");
    // The marker is created last, so a build that was interrupted leaves none and the next run
    // starts again from a new copy.
    const QString marker = path + u".complete"_s;
    if (QFile::exists(marker))
        return path;
    copyDatabase(largePath, path);
    {
        // The inner block ends the lives of the connection and its query before removeDatabase(),
        // which Qt requires to be called with neither still in use.
        QSqlDatabase raw = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"older"_s);
        raw.setDatabaseName(path);
        if (!raw.open())
            std::abort();
        QSqlQuery query(raw);
        // The name filter leaves out SQLite's automatic indexes, which cannot be dropped.
        exec(query, u"SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx%'"_s);
        QStringList indexes;
        while (query.next())
            indexes << query.value(0).toString();
        // The names are collected and the SELECT is finished before anything is dropped, because
        // SQLite refuses to drop an index while a statement is still reading.
        query.finish();
        for (const QString &index : std::as_const(indexes))
            exec(query, u"DROP INDEX "_s + index);
        // Columns go after the indexes: SQLite does not drop a column that an index uses.
        for (const QString &column : {u"preciodeventa"_s, u"codigo_barras"_s, u"marca"_s, u"tipo"_s, u"stock_maximo"_s,
                                      u"almacen"_s, u"etiqueta"_s, u"proveedor_datos_id"_s})
            exec(query, u"ALTER TABLE productos DROP COLUMN "_s + column);
        for (const QString &column : {u"folio_referencia"_s, u"cantidad"_s})
            exec(query, u"ALTER TABLE inventario_movimientos DROP COLUMN "_s + column);
        // Moves the logged changes into the main file and empties the log, so the template is
        // complete in its main file.
        exec(query, u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        query.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(u"older"_s);
    QFile(marker).open(QIODevice::WriteOnly);
    return path;
}
} // namespace

// An older large shop opened once (the script adds the columns and builds the indexes),
// then opened again: that second open must cost what a current file's does.
static void BM_UpgradeOlderLargeShop(benchmark::State &state)
{
    const QString largeRoot = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(largeRoot);
    const QString largePath = LargeShop::prepare(largeRoot);
    const QString templatePath = olderTemplate(largePath);

    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/older_shop");
    QDir().mkpath(root);
    AppPaths::overrideRoot(root);
    // The key-value store is reopened after the root changes, so that it stops using the previous
    // folder.
    KeyValueStore::instance().reopen();
    auto &helper = DatabaseHelper::instance();
    helper.closeForTests();
    QDir().mkpath(AppPaths::documentsDir());
    double nextMs = 0;
    for (auto _ : state) {
        // The file must be closed before it is replaced; the previous iteration, or the count
        // after the loop, may have left it open.
        helper.closeForTests();
        copyDatabase(templatePath, helper.databasePath());
        QElapsedTimer timer;
        // Starts after the copy, so only the open with its upgrade is reported. SetIterationTime()
        // takes seconds: 250,000,000 ns becomes 0.25.
        timer.start();
        benchmark::DoNotOptimize(&helper.database());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        helper.closeForTests();
        timer.restart();
        // The same file, now upgraded, is opened a second time; this goes only into the
        // siguiente_ms average.
        benchmark::DoNotOptimize(&helper.database());
        nextMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["siguiente_ms"] = nextMs / double(state.iterations());
    state.counters["movimientos"] =
        double(helper.database().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toLongLong());
    helper.closeForTests();
}
BENCHMARK(BM_UpgradeOlderLargeShop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
