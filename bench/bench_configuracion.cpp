// The general settings screen on the large shop: shown with its row and a dozen data
// providers, and one save of the row with its key-value mirror.
#include "support/copia_tienda.h"
#include "support/tema_programa.h"

#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/configuracion/services/configuracion_ajustes.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kProveedores = 12;

// A copy of the large shop of its own, with the providers, so the shared file stays.
DatabaseHelper &abrirTienda()
{
    static bool listo = false;
    if (listo)
        return DatabaseHelper::instance();
    listo = true;
    return CopiaTienda::abrir(u"configuracion"_s, [](DatabaseHelper &helper) {
        for (int i = 0; i < kProveedores; ++i)
            helper.catalogo().saveProveedorDatos(
                Row{{u"nombre"_s, u"Proveedor %1"_s.arg(i + 1, 2, 10, QChar(u'0'))},
                    {u"url_api"_s, u"https://api%1.ejemplo.mx/catalogo"_s.arg(i)},
                    {u"url_imagenes"_s, u"https://img%1.ejemplo.mx/productos/"_s.arg(i)},
                    {u"notas"_s, u"Sucursal %1"_s.arg(i)},
                    {u"margen_defecto"_s, 25.0 + i},
                    {u"es_default"_s, i == 0 ? 1 : 0}});
    });
}
} // namespace

// Reference: the two reads the screen makes, alone.
static void BM_ConfiguracionLecturas(benchmark::State &state)
{
    auto &helper = abrirTienda();
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper.getConfiguracion());
        benchmark::DoNotOptimize(helper.catalogo().getProveedoresDatos());
    }
}
BENCHMARK(BM_ConfiguracionLecturas)->Unit(benchmark::kMillisecond);

// The screen built, loaded (row and providers) and painted at 1280 px. Without plug-ins the
// printer search that follows the load answers at once.
static void BM_ConfiguracionPantallaMostrada(benchmark::State &state)
{
    abrirTienda();
    qint64 creacion = 0, carga = 0, pintura = 0;
    QElapsedTimer reloj;
    for (auto _ : state) {
        reloj.start();
        auto *pantalla = new ConfiguracionGeneralScreen;
        pantalla->resize(1280, 900);
        pantalla->show();
        creacion += reloj.nsecsElapsed();
        QCoreApplication::processEvents();
        carga += reloj.nsecsElapsed();
        if (pantalla->cargando())
            state.SkipWithError("the screen did not load");
        pantalla->repaint();
        pintura += reloj.nsecsElapsed();
        delete pantalla;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Where the time goes, in ms: the empty page shown, the load with the form, the paint.
    const double n = double(state.iterations()) * 1e6;
    state.counters["pagina_ms"] = creacion / n;
    state.counters["carga_formulario_ms"] = (carga - creacion) / n;
    state.counters["pintura_ms"] = (pintura - carga) / n;
    state.counters["proveedores"] = kProveedores;
}
BENCHMARK(BM_ConfiguracionPantallaMostrada)->Unit(benchmark::kMillisecond);

// Reference for the save: one bare update of the settings row.
static void BM_ConfiguracionUpdateSolo(benchmark::State &state)
{
    auto &helper = abrirTienda();
    for (auto _ : state)
        helper.database().execute(u"UPDATE configuracion SET updated_at = ? WHERE id = (SELECT MIN(id) FROM "
                                  "configuracion)"_s,
                                  {u"2025-03-09T10:30:00.000"_s});
}
BENCHMARK(BM_ConfiguracionUpdateSolo)->Unit(benchmark::kMillisecond);

// The screen's save: the fourteen columns and the key-value copies (each flushed to its file).
static void BM_ConfiguracionGuardar(benchmark::State &state)
{
    auto &helper = abrirTienda();
    ConfiguracionAjustes::Ajustes ajustes = ConfiguracionAjustes::leer(helper.getConfiguracion());
    ajustes.nombreNegocio = u"Ravelto Taller & Refacciones"_s;
    for (auto _ : state) {
        if (!ConfiguracionAjustes::guardar(ajustes).guardado)
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_ConfiguracionGuardar)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema;
    DatabaseHelper almacen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
