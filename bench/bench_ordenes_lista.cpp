// A keystroke in the order list's search box as the user sees it: the page of orders and
// the counts read, the cards rebuilt, laid out and painted, on a shop of 20,000 orders.
#include "support/large_shop.h"
#include "support/tecla_mostrada.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"

#include <QApplication>
#include <QDir>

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

// What a cashier types, one letter at a time, and back.
const QStringList kTecleo{u"c"_s, u"cl"_s, u"cli"_s, u"clie"_s, u"cli"_s, u"cl"_s, u"c"_s, QString()};

} // namespace

static void BM_ListaOrdenesTeclaMostrada(benchmark::State &state)
{
    abrirTienda();
    TeclaMostrada::medir(state, new OrdenesTrabajoListScreen, u"buscadorOrdenes"_s, kTecleo);
}
BENCHMARK(BM_ListaOrdenesTeclaMostrada)->Unit(benchmark::kMillisecond);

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
