// One global search (orders, quotes, customers, products) on the large shop: under 30 ms.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "features/home/services/buscador_global.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

static void BM_BusquedaGlobal(benchmark::State &state)
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    DatabaseHelper::instance().database();
    static const QStringList textos{QStringLiteral("ft150"), QStringLiteral("OT-0012"), QStringLiteral("balata"),
                                    QStringLiteral("pérez 42")};
    const QString texto = textos.at(state.range(0));
    for (auto _ : state) {
        const ResultadosBusqueda r = BuscadorGlobal::buscar(texto);
        benchmark::DoNotOptimize(r.total());
    }
    state.SetLabel(texto.toStdString());
}
BENCHMARK(BM_BusquedaGlobal)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first search after a write (a sale, a new order) rebuilds the cached search keys.
static void BM_BusquedaTrasEscritura(benchmark::State &state)
{
    LargeShop::prepare(QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop"));
    Database &db = DatabaseHelper::instance().database();
    for (auto _ : state) {
        state.PauseTiming();
        db.execute(QStringLiteral("UPDATE clientes SET notas = ifnull(notas, '') WHERE id = 1"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuscadorGlobal::buscar(QStringLiteral("balata")).total());
    }
}
BENCHMARK(BM_BusquedaTrasEscritura)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
