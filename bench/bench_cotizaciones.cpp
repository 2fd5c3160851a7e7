// The quote screens on the large shop's 10,000 quotes (one in twenty with two 100 KB
// photos): the list opened and a keystroke of its search as the user sees them, a 30-line
// quote's detail and editor opened, a 10-line quote saved against one flushed single-row
// transaction on the same file in the same run, and the parts sheet opened on 50,000 products.
#include "support/large_shop.h"
#include "support/sqlite_referencia.h"
#include "support/tecla_mostrada.h"
#include "support/tema_programa.h"

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/cotizaciones/partida_cotizacion.h"
#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "features/cotizaciones/presentation/cotizaciones_list_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace Referencia;

namespace {

// Times the quote screens end to end, plus the saving of a quote, all on the one shop that
// abrirTienda() returns. The screen benchmarks pass a factory and a "has loaded" test to
// abrirPantalla(), which owns the window and keeps the teardown untimed. The save benchmark times
// itself by hand, because each save is paired with a reference transaction that must stay out of
// the result. It deletes its rows and closes the store at the end, so each benchmark calls
// abrirTienda() for itself. The search sequence below grows to "cot-12" and shrinks back to empty,
// each entry differing from the one before.
const QStringList kTecleo{u"c"_s, u"co"_s, u"cot"_s, u"cot-"_s, u"cot-1"_s, u"cot-12"_s, u"cot-1"_s, u"cot-"_s,
                          u"cot"_s, u"co"_s, u"c"_s, QString()};

// Builds the screen in a shown window of 1280 × 900, runs the events until `listo` says it
// has loaded, and paints it; the window is torn down outside the timing.
template <typename Crear, typename Listo>
void abrirPantalla(benchmark::State &state, Crear crear, Listo listo)
{
    for (auto _ : state) {
        auto *ventana = new QWidget;
        ventana->resize(1280, 900);
        auto *pantalla = crear();
        // Setting the parent comes before show(): Qt hides a widget that is given a new parent,
        // and showing the window then shows the screen with it. It also hands ownership to the
        // window, so deleting the window is enough.
        pantalla->setParent(ventana);
        pantalla->resize(ventana->size());
        ventana->show();
        // Polls without waiting, so `listo` must become true at some point or the loop never ends.
        // Timer events are left out, which keeps timer-driven work from being counted as loading.
        while (!listo(pantalla))
            QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        // repaint() paints before it returns, whereas update() would only queue the paint and
        // leave it outside the measured time.
        pantalla->repaint();
        state.PauseTiming();
        delete ventana;
        // Objects released with deleteLater() are destroyed here, still with the clock paused, so
        // they neither pile up nor add to the next iteration.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

} // namespace

static void BM_ListaCotizacionesAbre(benchmark::State &state)
{
    abrirTienda();
    // The second condition keeps an idle screen with no rows from passing as loaded. It also means
    // the shop must hold at least one quote.
    abrirPantalla(state, [] { return new CotizacionesListScreen; },
                  [](CotizacionesListScreen *p) { return !p->cargando() && !p->todas().isEmpty(); });
}
BENCHMARK(BM_ListaCotizacionesAbre)->Unit(benchmark::kMillisecond);

static void BM_ListaCotizacionesTeclaMostrada(benchmark::State &state)
{
    abrirTienda();
    TeclaMostrada::medir(state, new CotizacionesListScreen, u"busquedaCotizaciones"_s, kTecleo);
}
BENCHMARK(BM_ListaCotizacionesTeclaMostrada)->Unit(benchmark::kMillisecond);

static void BM_DetalleCotizacion30Lineas(benchmark::State &state)
{
    auto &helper = abrirTienda();
    // The quote is looked up once, before the loop, so the search for one with 30 lines is not
    // part of the time.
    const qint64 id = LargeShop::cotizacionConLineas(helper.database(), 30);
    abrirPantalla(state, [id] { return new CotizacionDetalleScreen(int(id)); },
                  [](CotizacionDetalleScreen *p) { return !p->cargando(); });
    // Counted from the stored rows after the loop, so the report shows how many lines the quote
    // really has.
    state.counters["lineas"] = double(helper.cotizaciones().getCotizacionDetalles(id).size());
}
BENCHMARK(BM_DetalleCotizacion30Lineas)->Unit(benchmark::kMillisecond);

static void BM_EditorCotizacion30Lineas(benchmark::State &state)
{
    auto &helper = abrirTienda();
    const qint64 id = LargeShop::cotizacionConLineas(helper.database(), 30);
    // The editor gets a row that was read beforehand, so this read is not timed. The lambda may
    // hold it by reference because abrirPantalla() returns before the row goes out of scope.
    const Row cotizacion = helper.cotizaciones().getCotizacionById(id).value();
    abrirPantalla(state, [&cotizacion] { return new CotizacionFormScreen(cotizacion); },
                  [](CotizacionFormScreen *p) { return !p->cargando(); });
}
BENCHMARK(BM_EditorCotizacion30Lineas)->Unit(benchmark::kMillisecond);

// ms per new 10-line quote committed and per flushed single-row transaction; razon = quote / transaction.
static void BM_Guardar10LineasContraTransaccion(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &db = helper.database();
    // The highest id before the benchmark marks the border between the shop's own quotes and those
    // added here; an empty table gives 0. The deletes at the end rely on it.
    const qint64 ultima = db.scalar(u"SELECT COALESCE(MAX(id), 0) FROM cotizaciones"_s).toLongLong();
    QList<PartidaCotizacion> partidas;
    Rows lineas;
    for (int i = 0; i < 10; ++i) {
        const PartidaCotizacion p = i % 4 == 3 ? PartidaCotizacion::manoObra(u"Mano de obra %1"_s.arg(i), 250)
                                               : PartidaCotizacion::desdeBuscador(
                                                     Row{{u"id"_s, 1 + i * 997}, {u"descripcion"_s, u"Pieza"_s},
                                                         {u"clave"_s, u"P-%1"_s.arg(i)}, {u"costo"_s, 80.0}},
                                                     1 + i % 3, 120);
        partidas << p;
        lineas << p.aFila();
    }
    Row header = CotizacionEditor::encabezado({}, QString(), 17, 17, 7, u"borrador"_s, u"Prueba"_s, {}, partidas);
    header.remove(u"folio"_s); // each save takes the next folio inside its transaction
    Sqlite sqlite(helper.databasePath());
    TransaccionDeUnaFila referencia(sqlite);
    double tGuardar = 0, tFila = 0;
    qint64 n = 0;
    for (auto _ : state) {
        const auto inicio = Reloj::now();
        benchmark::DoNotOptimize(helper.cotizaciones().saveCotizacion(header, lineas));
        const double guardado = segundosDesde(inicio);
        // The reference runs right after each save, so both figures come from the same state of
        // the file and disk. Only `guardado` is reported as the iteration's time.
        const double transaccion = referencia.medir();
        state.SetIterationTime(guardado);
        tGuardar += guardado;
        tFila += transaccion;
        ++n;
    }
    // Lines go before their quotes, so none is left pointing at a deleted one. Both deletes use
    // the id border taken at the start.
    db.execute(u"DELETE FROM cotizacion_detalles WHERE cotizacion_id > ?"_s, {ultima});
    db.execute(u"DELETE FROM cotizaciones WHERE id > ?"_s, {ultima});
    // Totals are in seconds: 0.5 s over 100 saves gives 5 ms.
    state.counters["guardar_ms"] = tGuardar / double(n) * 1e3;
    state.counters["transaccion_ms"] = tFila / double(n) * 1e3;
    state.counters["razon"] = tFila > 0 ? tGuardar / tFila : 0;
    helper.closeForTests();
}
// With manual time, the two-second minimum is filled by the save times alone; the reference
// transactions make the run last longer than that.
BENCHMARK(BM_Guardar10LineasContraTransaccion)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The editor's "+ Agregar Refacción": every product read and the sheet shown and painted.
static void BM_HojaRefaccionesAbreEnCotizacion(benchmark::State &state)
{
    auto &helper = abrirTienda();
    // One window serves all the iterations, so its creation is not in the figures.
    QWidget ventana;
    ventana.resize(1280, 900);
    ventana.show();
    double lectura = 0;
    qint64 n = 0;
    for (auto _ : state) {
        const auto inicio = Reloj::now();
        // The products are read again in each iteration because the list is moved into the sheet
        // and cannot be reused. This read counts in the iteration's time and is also reported
        // alone as lectura_ms.
        CatalogoRefacciones productos = helper.ordenes().getProductosParaRefacciones();
        lectura += segundosDesde(inicio);
        ++n;
        auto *hoja = BuscadorRefaccionesModal::show(&ventana, std::move(productos), u"Agregar a Cotización"_s,
                                                    [](const Row &, double, double) {});
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        hoja->repaint();
        state.PauseTiming();
        // The sheet is closed and its deferred deletion carried out while the clock is paused, so
        // the next one opens over a bare window.
        hoja->done(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["lectura_ms"] = n > 0 ? lectura / double(n) * 1e3 : 0;
}
BENCHMARK(BM_HojaRefaccionesAbreEnCotizacion)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must run before QApplication is built, which is when Qt picks its platform. A value already
    // in the environment wins, so the screens can also be run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema;
    // Declared after the application object and therefore destroyed before it.
    DatabaseHelper almacen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
