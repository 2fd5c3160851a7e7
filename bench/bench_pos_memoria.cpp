// What the sale screen costs in memory on the large shop (50,000 products): the program's
// peak resident size with the dashboard open, then with the sale screen pushed over it and
// its catalogue loaded and painted. The peak counts what a load holds for a moment too.
// Run alone: the peak of a process only grows, so nothing may run before it.
#include "support/large_shop.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "features/home/presentation/home_screen.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "navigation/page_stack.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A field of /proc/self/status in MB ("VmHWM" the peak, "VmRSS" the current size); -1 where
// there is no such file.
double memoriaMb(const char *campo)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefijo = QByteArray(campo) + ':';
    for (const QByteArray &linea : status.readAll().split('\n')) {
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void esperar(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

static void BM_MemoriaPantallaVenta(benchmark::State &state)
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    DatabaseHelper::instance().database();
    for (auto _ : state) {
        PageStack ventana;
        ventana.resize(1366, 768);
        ventana.push(new HomeScreen(u"hibrido"_s, u"Motos del Centro"_s, {}, {}));
        ventana.show();
        // The dashboard's first reloads (at once, then after 300 and 1,200 ms).
        esperar(1500);
        ventana.repaint();
        const double tablero = memoriaMb("VmHWM");

        auto *pos = new PosScreen;
        ventana.push(pos);
        QElapsedTimer reloj;
        reloj.start();
        while (pos->estado().cargando() && reloj.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (pos->estado().cargando()) {
            state.SkipWithError("the sale screen did not load its catalogue");
            return;
        }
        esperar(300);
        ventana.repaint();
        const double pico = memoriaMb("VmHWM");
        state.counters["tablero_mb"] = tablero;
        state.counters["pico_mb"] = pico;
        state.counters["agrega_mb"] = pico - tablero;
        state.counters["actual_mb"] = memoriaMb("VmRSS");
        state.counters["productos"] = double(pos->estado().catalogo().productos().size());
    }
}
BENCHMARK(BM_MemoriaPantallaVenta)->Unit(benchmark::kMillisecond)->Iterations(1);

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
