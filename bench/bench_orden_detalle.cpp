// Opening an order's page on a large shop: the order, its 30 lines, its mechanics, its 5
// payments and the settings read, and the page built from them. It also reloads whole
// after every change made on it, so the same figure is paid at each tap.
#include "support/large_shop.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"

#include <QApplication>
#include <QDir>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct OrdenAbierta {
    qint64 id = 0;
    qint64 ultimaOrden = 0;
    qint64 ultimoMovimiento = 0;
};

// An order of 30 lines with its advance and 4 later payments (5 payment rows).
OrdenAbierta preparar()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    auto &helper = DatabaseHelper::instance();
    Database &db = helper.database();
    OrdenAbierta o;
    o.ultimaOrden = db.scalar(u"SELECT MAX(id) FROM ordenes_servicio"_s).toLongLong();
    o.ultimoMovimiento = db.scalar(u"SELECT MAX(id) FROM inventario_movimientos"_s).toLongLong();
    LargeShop::OrdenDePrueba prueba = LargeShop::ordenDePrueba(30, 1'613);
    prueba.orden.insert(u"folio"_s, helper.ordenes().getNextOrdenServicioFolio());
    o.id = helper.ordenes().saveOrdenServicio(prueba.orden, prueba.lineas, true);
    for (int i = 0; i < 4; ++i)
        helper.ordenes().registrarAbonoOrdenServicio(o.id, 10, u"Efectivo"_s, {});
    return o;
}

void terminar(const OrdenAbierta &o)
{
    // Leave the shared file as it was for the next run.
    LargeShop::deshacerOrdenes(DatabaseHelper::instance().database(), o.ultimaOrden, o.ultimoMovimiento);
    DatabaseHelper::instance().closeForTests();
}

} // namespace

static void BM_AbrirDetalleOrden30Lineas5Abonos(benchmark::State &state)
{
    const OrdenAbierta o = preparar();
    QWidget ventana;
    ventana.resize(1100, 900);
    qsizetype partidas = 0, abonos = 0;
    for (auto _ : state) {
        auto pantalla = std::make_unique<OrdenServicioDetalleScreen>(int(o.id), &ventana);
        // Laid out at the window's width, as it is before it first paints.
        pantalla->resize(ventana.size());
        pantalla->layout()->activate();
        partidas = pantalla->partidas().size();
        abonos = pantalla->abonos().size();
        pantalla.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["partidas"] = double(partidas);
    state.counters["abonos"] = double(abonos);
    terminar(o);
}
BENCHMARK(BM_AbrirDetalleOrden30Lineas5Abonos)->Unit(benchmark::kMillisecond);

// The reads alone, to tell the store's share of the page from the widgets'.
static void BM_LecturasDetalleOrden(benchmark::State &state)
{
    const OrdenAbierta o = preparar();
    auto &helper = DatabaseHelper::instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper.ordenes().getOrdenServicioById(o.id));
        benchmark::DoNotOptimize(helper.ordenes().getOrdenServicioDetalles(o.id));
        benchmark::DoNotOptimize(helper.ordenes().getAsignacionesMecanicos(o.id));
        benchmark::DoNotOptimize(helper.ordenes().getHistorialMecanicosOrden(o.id));
        benchmark::DoNotOptimize(helper.ordenes().getAbonosOrdenServicio(o.id));
        benchmark::DoNotOptimize(helper.getConfiguracion());
    }
    terminar(o);
}
BENCHMARK(BM_LecturasDetalleOrden)->Unit(benchmark::kMillisecond);

static void BM_RecargarDetalleOrden(benchmark::State &state)
{
    const OrdenAbierta o = preparar();
    QWidget ventana;
    ventana.resize(1100, 900);
    OrdenServicioDetalleScreen pantalla(int(o.id), &ventana);
    pantalla.resize(ventana.size());
    for (auto _ : state) {
        pantalla.cargarDatos();
        pantalla.layout()->activate();
        // The page it replaced goes when control is back in the event loop: that is part of it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    terminar(o);
}
BENCHMARK(BM_RecargarDetalleOrden)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The page needs a GUI application; no screen is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema;   // every page measured with the program's fonts and theme
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
