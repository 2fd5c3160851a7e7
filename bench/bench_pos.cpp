// The sale screen on the large shop (50,000 products): loading its catalogue (settings,
// products with their prices and search keys, categories) under 150 ms; one keystroke of
// filtering under 8 ms; a 13-character scan (one filter per character) followed by
// Enter under 30 ms in all.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "features/tienda_pos/services/pos_estado.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {
void preparar()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    DatabaseHelper::instance().database();
}

PosEstado &estadoCargado()
{
    static PosEstado *estado = [] {
        preparar();
        auto *e = new PosEstado;
        e->cargar();
        return e;
    }();
    return *estado;
}

const QStringList kTeclas{u"b"_s, u"ba"_s, u"bal"_s, u"balata"_s, u"balata ft"_s, u"balata ft150"_s, u"zzz"_s};
} // namespace

// A reload with nothing written meanwhile, as after the settings screen closes; the first
// load, as the screen opens, is the counter primera_ms.
static void BM_CargarCatalogo(benchmark::State &state)
{
    preparar();
    PosEstado estado;
    // The first load, as when the screen opens, is shown apart from the reloads.
    const auto inicio = std::chrono::steady_clock::now();
    estado.cargar();
    const double primera = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    for (auto _ : state) {
        estado.cargar();
        benchmark::DoNotOptimize(estado.mostrados().size());
    }
    state.counters["productos"] = double(estadoCargado().catalogo().productos().size());
    state.counters["primera_ms"] = primera;
}
BENCHMARK(BM_CargarCatalogo)->Unit(benchmark::kMillisecond)->Iterations(10);

// The reload after a sale of ten products: only their rows are read again.
static void BM_RecargarTrasVenta(benchmark::State &state)
{
    preparar();
    PosEstado estado;
    estado.cargar();
    Database &db = DatabaseHelper::instance().database();
    const QString vendidos = u"UPDATE productos SET stock = stock WHERE id IN (101, 2202, 4303, 8404, 12505, 16606, "
                             "20707, 30808, 40909, 49010)"_s;
    for (auto _ : state) {
        db.execute(vendidos);
        const auto inicio = std::chrono::steady_clock::now();
        estado.cargar();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
}
BENCHMARK(BM_RecargarTrasVenta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_FiltrarPorTecla(benchmark::State &state)
{
    PosEstado &estado = estadoCargado();
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state) {
        estado.filtrar(texto);
        benchmark::DoNotOptimize(estado.mostrados().size());
    }
    state.SetLabel(texto.toStdString());
    state.counters["mostrados"] = double(estado.mostrados().size());
}
BENCHMARK(BM_FiltrarPorTecla)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

// A scanner types the code one character at a time (each filters) and then Enter.
static void BM_EscaneoYEnter(benchmark::State &state)
{
    PosEstado &estado = estadoCargado();
    const ProductoPos &objetivo = estado.catalogo().productos()[size_t(estado.catalogo().productos().size() / 2)];
    // A 13-digit code, as a scanner reads an EAN-13.
    const QString codigo = u"7501234567890"_s;
    Database &db = DatabaseHelper::instance().database();
    const QString claveAnterior = objetivo.clave;
    db.execute(u"UPDATE productos SET clave = ? WHERE id = ?"_s, {codigo, objetivo.id});
    estado.cargar();
    for (auto _ : state) {
        state.PauseTiming();
        estado.filtrar(QString());
        state.ResumeTiming();
        for (qsizetype n = 1; n <= codigo.size(); ++n)
            estado.filtrar(codigo.left(n));
        const ProductoPos *p = estado.productoParaEnter(codigo);
        if (!p || p->clave != codigo) {
            std::fprintf(stderr, "the scanned code did not find its product\n");
            std::abort();
        }
        benchmark::DoNotOptimize(estado.agregarAlCarrito(*p).resultado);
        state.PauseTiming();
        estado.carrito().vaciar();
        state.ResumeTiming();
    }
    db.execute(u"UPDATE productos SET clave = ? WHERE id = ?"_s, {claveAnterior, objetivo.id});
}
BENCHMARK(BM_EscaneoYEnter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
