// Opening the shop's file at start-up runs the whole upgrade script; on a large shop it
// must stay well under the 300 ms budget.
#include "support/large_shop.h"

#include "database/database_helper.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen;  // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
