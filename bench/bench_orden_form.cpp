// The order form opens an existing order of 30 lines, and its parts search filters the
// whole catalogue on every keystroke: both must feel instant on a large shop.
#include "support/large_shop.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/services/busqueda_refacciones.h"
#include "features/servicios/services/orden_form_estado.h"
#include "utils/clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

DatabaseHelper &abrirTienda()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    DatabaseHelper::instance().database();
    return DatabaseHelper::instance();
}

// A word typed letter by letter in the parts search.
const QStringList kTecleo{u"b"_s,      u"ba"_s,       u"bal"_s,       u"bala"_s,      u"balat"_s,
                          u"balata"_s, u"balata d"_s, u"balata de"_s, u"balata del"_s};

// An order of 30 lines saved for the run and removed after it, so the shared file stays.
struct OrdenTreinta {
    explicit OrdenTreinta(DatabaseHelper &helper) : m_helper(helper)
    {
        Database &db = helper.database();
        m_ultimaOrden = db.scalar(u"SELECT COALESCE(MAX(id), 0) FROM ordenes_servicio"_s).toLongLong();
        m_ultimoMovimiento = db.scalar(u"SELECT COALESCE(MAX(id), 0) FROM inventario_movimientos"_s).toLongLong();
        const LargeShop::OrdenDePrueba prueba = LargeShop::ordenDePrueba(30, 997);
        Rows lineas(prueba.lineas.cbegin(), prueba.lineas.cend());
        id = helper.ordenes().saveOrdenServicio(prueba.orden, lineas, true);
        orden = *helper.ordenes().getOrdenServicioById(id);
    }
    ~OrdenTreinta() { LargeShop::deshacerOrdenes(m_helper.database(), m_ultimaOrden, m_ultimoMovimiento); }

    qint64 id = 0;
    Row orden;

private:
    DatabaseHelper &m_helper;
    qint64 m_ultimaOrden = 0;
    qint64 m_ultimoMovimiento = 0;
};

} // namespace

// The state's start-up in edit mode: order, customer, motorcycles, mechanics, 30 lines.
static void BM_FormEstadoEdicion30(benchmark::State &state)
{
    auto &helper = abrirTienda();
    OrdenTreinta prueba(helper);
    for (auto _ : state) {
        OrdenFormEstado estado;
        estado.iniciar(helper, prueba.orden, std::nullopt);
        benchmark::DoNotOptimize(estado.totales());
        if (!estado.errorInicio().isEmpty() || estado.partidas().size() != 30)
            state.SkipWithError("the order did not load");
    }
}
BENCHMARK(BM_FormEstadoEdicion30)->Unit(benchmark::kMillisecond);

// The whole screen built on that order, laid out at 1280 px.
static void BM_FormPantallaEdicion30(benchmark::State &state)
{
    auto &helper = abrirTienda();
    OrdenTreinta prueba(helper);
    for (auto _ : state) {
        auto *pantalla = new OrdenServicioFormScreen(prueba.orden, std::nullopt);
        pantalla->resize(1280, 900);
        pantalla->ensurePolished();
        pantalla->grab(QRect(0, 0, 1, 1));
        delete pantalla;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_FormPantallaEdicion30)->Unit(benchmark::kMillisecond);

// As above, shown and painted whole in a window, as the user first sees it.
static void BM_FormPantallaEdicion30Mostrada(benchmark::State &state)
{
    auto &helper = abrirTienda();
    OrdenTreinta prueba(helper);
    for (auto _ : state) {
        auto *pantalla = new OrdenServicioFormScreen(prueba.orden, std::nullopt);
        pantalla->resize(1280, 900);
        pantalla->show();
        QCoreApplication::processEvents();
        pantalla->repaint();
        delete pantalla;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_FormPantallaEdicion30Mostrada)->Unit(benchmark::kMillisecond);

// The same order on a new form: the screen with no lines, for how much the lines take.
static void BM_FormPantallaNueva(benchmark::State &state)
{
    abrirTienda();
    for (auto _ : state) {
        auto *pantalla = new OrdenServicioFormScreen(std::nullopt, std::nullopt);
        pantalla->resize(1280, 900);
        pantalla->ensurePolished();
        pantalla->grab(QRect(0, 0, 1, 1));
        delete pantalla;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_FormPantallaNueva)->Unit(benchmark::kMillisecond);

// One keystroke in the parts search's store tab over the form's product rows.
static void BM_BuscadorRefaccionesTecla(benchmark::State &state)
{
    auto &helper = abrirTienda();
    CatalogoRefacciones productos = helper.ordenes().getProductosParaRefacciones();
    const qsizetype cuantos = productos.size();
    BusquedaRefacciones busqueda(std::move(productos));
    qsizetype i = 0;
    for (auto _ : state) {
        busqueda.filtrarLocal(kTecleo[i++ % kTecleo.size()]);
        benchmark::DoNotOptimize(busqueda.filtrados().size());
    }
    state.counters["productos"] = double(cuantos);
    state.counters["resultados"] = double(busqueda.filtrados().size());
}
BENCHMARK(BM_BuscadorRefaccionesTecla)->Unit(benchmark::kMillisecond);

namespace {

// Counts the paints of a widget: a keystroke counts as shown once the list has painted.
struct ContadorPintadas : QObject {
    int pintadas = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++pintadas;
        return false;
    }
};

// The sheet open on the large shop's rows in a shown window of 1280 × 900.
struct HojaAbierta {
    explicit HojaAbierta(DatabaseHelper &helper)
        : hoja(&ventana, helper.ordenes().getProductosParaRefacciones(), u"Agregar a Orden de Trabajo"_s,
               [](const Row &, double, double) {})
    {
        ventana.resize(1280, 900);
        ventana.show();
        hoja.open();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        campo = hoja.findChild<QLineEdit *>(u"buscarRefaccion"_s);
        vista = hoja.findChild<QWidget *>(u"listaLocal"_s)->parentWidget();
        vista->installEventFilter(&contador);
    }
    void asentar()
    {
        while (hoja.tarjetasPendientes())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The first card shows the first match: the keystroke took effect.
    bool primeraCorrecta() const
    {
        auto *card = hoja.findChild<QWidget *>(u"tarjetaLocal"_s);
        auto *sku = card ? card->findChild<QLabel *>(u"skuLocal"_s) : nullptr;
        const ProductoRefaccion primera = hoja.estado().producto(hoja.estado().filtrados().constFirst());
        return sku && card->isVisible() && sku->text() == u"SKU: "_s + primera.clave;
    }

    QWidget ventana;
    BuscadorRefaccionesModal hoja;
    QLineEdit *campo = nullptr;
    QWidget *vista = nullptr; // the list's viewport
    ContadorPintadas contador;
};

} // namespace

// The same keystroke in the sheet itself, as the user sees it: the filter and the cards in
// view refilled, laid out and painted (the posted events, no timers). The cards below the
// view are filled on the following turns of the event loop, outside the timing here.
static void BM_BuscadorRefaccionesPantallaTecla(benchmark::State &state)
{
    auto &helper = abrirTienda();
    HojaAbierta abierta(helper);
    qsizetype i = 0;
    double relleno = 0, disposicion = 0, pintura = 0;
    QElapsedTimer reloj;
    for (auto _ : state) {
        const int antes = abierta.contador.pintadas;
        reloj.start();
        abierta.campo->setText(kTecleo[i++ % kTecleo.size()]);
        relleno += double(reloj.nsecsElapsed());
        // The posted layouts, then the list painted at once (the posted events alone do not
        // paint it here).
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        disposicion += double(reloj.nsecsElapsed());
        abierta.vista->repaint();
        pintura += double(reloj.nsecsElapsed());
        state.PauseTiming();
        if (abierta.contador.pintadas == antes) {
            state.SkipWithError("the list was not painted");
            break;
        }
        if (!abierta.primeraCorrecta()) {
            state.SkipWithError("the first card does not show the first match");
            break;
        }
        abierta.asentar();
        state.ResumeTiming();
    }
    // Where the time goes, in ms per keystroke: filter and refill, layouts, paint.
    const double n = double(state.iterations()) * 1e6;
    state.counters["filtro_relleno_ms"] = relleno / n;
    state.counters["disposicion_ms"] = (disposicion - relleno) / n;
    state.counters["pintura_ms"] = (pintura - disposicion) / n;
    state.counters["resultados"] = double(abierta.hoja.estado().filtrados().size());
}
BENCHMARK(BM_BuscadorRefaccionesPantallaTecla)->Unit(benchmark::kMillisecond);

// The keystroke until the sheet is idle again: with the cards below the view filled.
static void BM_BuscadorRefaccionesPantallaTeclaCompleta(benchmark::State &state)
{
    auto &helper = abrirTienda();
    HojaAbierta abierta(helper);
    qsizetype i = 0;
    for (auto _ : state) {
        abierta.campo->setText(kTecleo[i++ % kTecleo.size()]);
        abierta.asentar();
    }
    state.counters["resultados"] = double(abierta.hoja.estado().filtrados().size());
}
BENCHMARK(BM_BuscadorRefaccionesPantallaTeclaCompleta)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema; // every page measured with the program's fonts and theme
    DatabaseHelper almacen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
