// The host program from its start to the first frame, on the large shop: runHost offscreen,
// timed at the engine's next-frame callback (which shows the window), then the loop left.
// Goal: under 1 s. Reference, same run: the engine's view alone (the application loaded
// and its first page painted) without the host's window and plug-ins.
#include "support/large_shop.h"

#include "database/database_helper.h"

#include "host_core.h"
#include "view_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

double g_aplicacionMs = -1; // creating the Qt application, before the first start

// The program's own folders point at the large shop: the application library keeps its
// own copy of the path helpers, so it is told through the environment, as for a user.
void usarTiendaGrande()
{
    static bool lista = false;
    if (lista)
        return;
    lista = true;
    QElapsedTimer reloj;
    reloj.start();
    engine::ensureApplication(); // the one the host then finds
    g_aplicacionMs = double(reloj.nsecsElapsed()) / 1e6;
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    const QString base = LargeShop::prepare(root);
    DatabaseHelper::instance().closeForTests();
    const QString home = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/host_home");
    QDir().mkpath(home);
    // The user's documents folder is the shop's.
    QFile::remove(home + QStringLiteral("/Documents"));
    QFile::link(QFileInfo(base).absolutePath(), home + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
}

// Takes the time when the window is shown (the next-frame callback does it) and ends the
// loop there.
class AlPrimerCuadro : public QObject {
public:
    explicit AlPrimerCuadro(const QElapsedTimer &reloj) : m_reloj(reloj) {}
    std::optional<qint64> nanos;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !nanos) {
            nanos = m_reloj.nsecsElapsed();
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_reloj;
};

} // namespace

static void BM_HostPrimerCuadro(benchmark::State &state)
{
    usarTiendaGrande();
    char program[] = "ravelto_tienda_taller";
    char *argv[] = {program, nullptr};
    double primera = -1;
    for (auto _ : state) {
        QElapsedTimer reloj;
        AlPrimerCuadro observador(reloj);
        reloj.start();
        const int code = host::runHost(
            1, argv, [&observador](host::EngineWindow &window) { window.installEventFilter(&observador); });
        if (code != 0 || !observador.nanos) {
            state.SkipWithError("the host did not reach its first frame");
            break;
        }
        state.SetIterationTime(double(*observador.nanos) / 1e9);
        if (primera < 0)
            primera = double(*observador.nanos) / 1e6;
    }
    // The first start in the process also loads the application library and its fonts;
    // the Qt application was made just before it.
    state.counters["primera_ms"] = primera;
    state.counters["aplicacion_qt_ms"] = g_aplicacionMs;
}
BENCHMARK(BM_HostPrimerCuadro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_MotorSoloPrimerCuadro(benchmark::State &state)
{
    usarTiendaGrande();
    const engine::EngineProject project(QStringLiteral("data"));
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        engine::ViewController controller(1280, 720, project);
        if (!controller.view()) {
            state.SkipWithError("the engine did not start");
            break;
        }
        QEventLoop espera;
        qint64 nanos = -1;
        controller.setNextFrameCallback([&] {
            nanos = reloj.nsecsElapsed();
            espera.quit();
        });
        controller.forceRedraw();
        espera.exec();
        state.SetIterationTime(double(nanos) / 1e9);
    }
}
BENCHMARK(BM_MotorSoloPrimerCuadro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The Qt application is the engine's own, as in the program; the store the large shop
    // is made with lives until the end.
    benchmark::Initialize(&argc, argv);
    std::optional<DatabaseHelper> almacen;
    almacen.emplace();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    almacen.reset();
    return 0;
}
