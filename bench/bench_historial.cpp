// The sales history on the large shop (200,000 sales): the first page as the screen shows
// it on opening, the search keys read once, a search keystroke (filter in memory and the
// page of rows read) while typing and for a text that extends nothing typed before, the
// keystroke as the user sees it (typed into the screen's field, the list updated and
// painted), and opening a sale's ticket.
#include "support/sqlite_referencia.h"
#include "support/tecla_mostrada.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/ventas/ventas_db.h"
#include "features/tienda_pos/presentation/ventas_historial_screen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kPagina = 50;

// Typing a folio, erasing it and typing again.
const QStringList kTecleo{u"1"_s, u"19"_s,   u"199"_s, u"1999"_s, u"19999"_s, u"1999"_s, u"199"_s,   u"19"_s,
                          u"1"_s, QString(), u"v"_s,   u"vt"_s,   u"vta"_s,   u"vta-"_s, u"vta-1"_s, QString()};
} // namespace

// The newest 50 sales, read when the screen opens.
static void BM_HistorialPrimeraPagina(benchmark::State &state)
{
    auto &helper = Referencia::abrirTienda();
    for (auto _ : state)
        benchmark::DoNotOptimize(helper.ventas().paginaHistorial(FiltroEstadoVenta::Todos, kPagina));
}
BENCHMARK(BM_HistorialPrimeraPagina)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every sale's folio, read and folded once after the first page is shown.
static void BM_HistorialClaves(benchmark::State &state)
{
    auto &helper = Referencia::abrirTienda();
    for (auto _ : state) {
        BuscadorVentas buscador;
        buscador.cargar(helper.database());
        benchmark::DoNotOptimize(buscador.total());
    }
}
BENCHMARK(BM_HistorialClaves)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A keystroke while typing a folio, erasing and typing again: filter and first page.
static void BM_HistorialTeclaEscribiendo(benchmark::State &state)
{
    auto &helper = Referencia::abrirTienda();
    BuscadorVentas buscador;
    buscador.cargar(helper.database());
    qsizetype i = 0;
    for (auto _ : state) {
        const QList<qint64> ids = buscador.filtrar(kTecleo.at(i++ % kTecleo.size()), FiltroEstadoVenta::Todos);
        benchmark::DoNotOptimize(helper.ventas().ventasHistorial(ids.mid(0, kPagina)));
    }
}
BENCHMARK(BM_HistorialTeclaEscribiendo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The worst keystroke: a text that extends nothing before it walks every key.
static void BM_HistorialTeclaNueva(benchmark::State &state)
{
    auto &helper = Referencia::abrirTienda();
    BuscadorVentas buscador;
    buscador.cargar(helper.database());
    const QStringList textos{u"zzz"_s, u"55"_s, u"vta"_s, u"00001"_s};
    const QList<FiltroEstadoVenta> estados{FiltroEstadoVenta::Todos, FiltroEstadoVenta::Canceladas,
                                           FiltroEstadoVenta::Completadas};
    qsizetype i = 0;
    for (auto _ : state) {
        const QList<qint64> ids = buscador.filtrar(textos.at(i % textos.size()), estados.at(i % estados.size()));
        ++i;
        benchmark::DoNotOptimize(helper.ventas().ventasHistorial(ids.mid(0, kPagina)));
    }
}
BENCHMARK(BM_HistorialTeclaNueva)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The keystroke as the cashier sees it: typed into the screen's field, the list of the
// matching sales updated, laid out and painted.
static void BM_HistorialTeclaMostrada(benchmark::State &state)
{
    Referencia::abrirTienda();
    TeclaMostrada::medir(state, new VentasHistorialScreen, u"buscadorHistorial"_s, kTecleo);
}
BENCHMARK(BM_HistorialTeclaMostrada)->Unit(benchmark::kMillisecond);

// Opening a sale's ticket: the sale and its lines read by its id, over the whole range of
// sales. The counter sin_indice_ms is the read of the lines walking the table, as the file
// was before its index, measured in the same run.
static void BM_HistorialAbrirVenta(benchmark::State &state)
{
    auto &helper = Referencia::abrirTienda();
    const qint64 mayor = helper.database().scalar(u"SELECT max(id) FROM ventas"_s).toLongLong();
    qint64 i = 0;
    for (auto _ : state) {
        const qint64 id = 1 + (i++ * 7919) % mayor;
        benchmark::DoNotOptimize(helper.ventas().detalleVenta(id));
    }
    Referencia::Sqlite sqlite(helper.databasePath());
    sqlite3_stmt *lineas = sqlite.prepare("SELECT id, producto_id, clave, descripcion, cantidad, cantidad_devuelta, "
                                          "precio_unitario, importe FROM venta_detalles NOT INDEXED "
                                          "WHERE venta_id = ? ORDER BY id");
    constexpr int kLecturas = 5;
    const auto inicio = Referencia::Reloj::now();
    for (int n = 0; n < kLecturas; ++n) {
        sqlite3_bind_int64(lineas, 1, 1 + (n * 7919) % mayor);
        while (sqlite3_step(lineas) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(lineas, 0));
        sqlite3_reset(lineas);
    }
    state.counters["sin_indice_ms"] = Referencia::segundosDesde(inicio) * 1000.0 / kLecturas;
    sqlite3_finalize(lineas);
}
BENCHMARK(BM_HistorialAbrirVenta)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema;
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
