// One global search (orders, quotes, customers, products) on the large shop: under 30 ms.
// It finds every hit and reads the rows of the first page of each kind.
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

// One page of further rows, as the list reads it when scrolled to hits not read yet
// (orders and customers of "ft150"); a page must cost far less than a frame.
static void BM_PaginaSiguiente(benchmark::State &state)
{
    LargeShop::prepare(QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop"));
    const ResultadosBusqueda r = BuscadorGlobal::buscar(QStringLiteral("ft150"));
    const HitsBusqueda &hits = state.range(0) == 0 ? r.ordenes : r.clientes;
    qsizetype desde = BuscadorGlobal::kFilasPorPagina;
    for (auto _ : state) {
        state.PauseTiming();
        HitsBusqueda copia = hits;
        if (desde + BuscadorGlobal::kFilasPorPagina > copia.size())
            desde = BuscadorGlobal::kFilasPorPagina;
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuscadorGlobal::leerFilas(copia, desde, BuscadorGlobal::kFilasPorPagina));
        desde += BuscadorGlobal::kFilasPorPagina;
    }
    state.SetLabel(state.range(0) == 0 ? "ordenes" : "clientes");
}
BENCHMARK(BM_PaginaSiguiente)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The first search after a write: a write to a column the keys read rebuilds the keys of
// the kinds that read that table; any other write (a sale's stock, a note) rebuilds none.
static void BM_BusquedaTrasEscritura(benchmark::State &state)
{
    LargeShop::prepare(QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop"));
    Database &db = DatabaseHelper::instance().database();
    static const QList<std::pair<const char *, QString>> escrituras{
        {"notas de un cliente", QStringLiteral("UPDATE clientes SET notas = ifnull(notas, '') WHERE id = 1")},
        {"existencias de un producto", QStringLiteral("UPDATE productos SET stock = stock WHERE id = 1")},
        {"nombre de un cliente", QStringLiteral("UPDATE clientes SET nombre = nombre WHERE id = 1")},
        {"descripcion de un producto", QStringLiteral("UPDATE productos SET descripcion = descripcion WHERE id = 1")},
    };
    const auto &[etiqueta, escritura] = escrituras.at(state.range(0));
    BuscadorGlobal::buscar(QStringLiteral("balata"));
    for (auto _ : state) {
        state.PauseTiming();
        db.execute(escritura);
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuscadorGlobal::buscar(QStringLiteral("balata")).total());
    }
    state.SetLabel(etiqueta);
}
BENCHMARK(BM_BusquedaTrasEscritura)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen;  // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
