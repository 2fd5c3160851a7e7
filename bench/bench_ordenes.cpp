// The order list reloads with its counts on every keystroke of its search box, and the
// order form saves a whole order with its lines in one go; both must stay instant on a
// large shop.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "database/ordenes/buscador_ordenes.h"
#include "database/ordenes/ordenes_db.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPagina = 50;

DatabaseHelper &abrirTienda()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    // The open (and an upgrade of an older file) before any timing.
    DatabaseHelper::instance().database();
    return DatabaseHelper::instance();
}

// One reload of the order list: one page of rows and the counts of its chips.
void recargarLista(benchmark::State &state, const QString &filtro, const QString &texto)
{
    auto &helper = abrirTienda();
    qint64 filas = 0;
    for (auto _ : state) {
        const Rows pagina = helper.ordenes().getOrdenesServicio(filtro, texto, kPagina);
        const auto conteo = helper.ordenes().getConteoOrdenesPorEstado();
        filas = pagina.size();
        benchmark::DoNotOptimize(conteo);
    }
    state.counters["filas"] = double(filas);
    helper.closeForTests();
}

} // namespace

static void BM_ListaOrdenesActivas(benchmark::State &state)
{
    recargarLista(state, u"activas"_s, {});
}
BENCHMARK(BM_ListaOrdenesActivas)->Unit(benchmark::kMillisecond);

static void BM_ListaOrdenesTodas(benchmark::State &state)
{
    recargarLista(state, {}, {});
}
BENCHMARK(BM_ListaOrdenesTodas)->Unit(benchmark::kMillisecond);

static void BM_ListaOrdenesBuscaCliente(benchmark::State &state)
{
    recargarLista(state, u"activas"_s, u"cliente 12"_s);
}
BENCHMARK(BM_ListaOrdenesBuscaCliente)->Unit(benchmark::kMillisecond);

// No order matches: the search reads every order.
static void BM_ListaOrdenesBuscaSinCoincidencias(benchmark::State &state)
{
    recargarLista(state, {}, u"zzzz"_s);
}
BENCHMARK(BM_ListaOrdenesBuscaSinCoincidencias)->Unit(benchmark::kMillisecond);

// Typed "%" and "_" are matched literally, through the same indexed search.
static void BM_ListaOrdenesBuscaComodines(benchmark::State &state)
{
    recargarLista(state, {}, u"a_1%"_s);
}
BENCHMARK(BM_ListaOrdenesBuscaComodines)->Unit(benchmark::kMillisecond);

// The reads of one keystroke as the list's search box makes them, a letter at a time
// and back: the first page of the "En Taller" chip and the counts.
static void BM_ListaOrdenesTecleo(benchmark::State &state)
{
    auto &helper = abrirTienda();
    const QStringList tecleo{u"c"_s, u"cl"_s, u"cli"_s, u"clie"_s, u"cli"_s, u"cl"_s, u"c"_s, QString()};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper.ordenes().getOrdenesServicio(u"activas"_s, tecleo.at(i++ % tecleo.size()), 30));
        benchmark::DoNotOptimize(helper.ordenes().getConteoOrdenesPorEstado());
    }
    helper.closeForTests();
}
BENCHMARK(BM_ListaOrdenesTecleo)->Unit(benchmark::kMillisecond);

// The search keys the list reads once (and again after a change of the data).
static void BM_BuscadorOrdenesLectura(benchmark::State &state)
{
    auto &helper = abrirTienda();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuscadorOrdenes::leer(helper.database()).total());
    helper.closeForTests();
}
BENCHMARK(BM_BuscadorOrdenesLectura)->Unit(benchmark::kMillisecond);

// The chip counts alone, which the dashboard also reads.
static void BM_ConteoOrdenesPorEstado(benchmark::State &state)
{
    auto &helper = abrirTienda();
    for (auto _ : state)
        benchmark::DoNotOptimize(helper.ordenes().getConteoOrdenesPorEstado());
    helper.closeForTests();
}
BENCHMARK(BM_ConteoOrdenesPorEstado)->Unit(benchmark::kMillisecond);

static void BM_GuardarOrden20Lineas(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &db = helper.database();
    const qint64 ultimaOrden = db.scalar(u"SELECT MAX(id) FROM ordenes_servicio"_s).toLongLong();
    const qint64 ultimoMovimiento = db.scalar(u"SELECT MAX(id) FROM inventario_movimientos"_s).toLongLong();
    const LargeShop::OrdenDePrueba prueba = LargeShop::ordenDePrueba(20, 2'311);
    const Rows &lineas = prueba.lineas;
    const Row &orden = prueba.orden;
    for (auto _ : state) {
        // The form takes its folio when it opens, not when it saves.
        state.PauseTiming();
        Row conFolio = orden;
        conFolio.insert(u"folio"_s, helper.ordenes().getNextOrdenServicioFolio());
        state.ResumeTiming();
        benchmark::DoNotOptimize(helper.ordenes().saveOrdenServicio(conFolio, lineas, true));
    }

    // Leave the shared file as it was for the next run.
    LargeShop::deshacerOrdenes(db, ultimaOrden, ultimoMovimiento);
    helper.closeForTests();
}
BENCHMARK(BM_GuardarOrden20Lineas)->Unit(benchmark::kMillisecond);

// The folio the form shows on opening: the highest number in use on a large shop.
static void BM_SiguienteFolioOrden(benchmark::State &state)
{
    auto &helper = abrirTienda();
    for (auto _ : state)
        benchmark::DoNotOptimize(helper.ordenes().getNextOrdenServicioFolio());
    helper.closeForTests();
}
BENCHMARK(BM_SiguienteFolioOrden)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen;  // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
