// The catalogue filter of the sale screen, the product list and the parts sheet runs on
// every keystroke over every product: at 50,000 products it must stay under 8 ms. Rows
// are prepared once per load; a keystroke only prepares the query.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "utils/producto_search_helper.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {
const QStringList kConsultas{u"b"_s,          u"bal"_s,       u"balata"_s,           u"balata ft150"_s,
                             u"filtro de aceite"_s, u"R-012345"_s, u"italika 150 frenos"_s, u"cb-190"_s,
                             u"zzz"_s};

struct CatalogoCargado {
    Rows filas;
    QList<ProductoSearchHelper::Producto> preparados;
};

Rows busquedaCargar()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    // Only the columns the filter reads and the list shows.
    return DatabaseHelper::instance().database().rawQuery(
        u"SELECT id, clave, descripcion, compatibilidad, marca, ubicacion, categoria, stock, precio1 FROM productos"_s);
}

const CatalogoCargado &catalogo()
{
    static const CatalogoCargado datos = [] {
        CatalogoCargado c;
        c.filas = busquedaCargar();
        for (const Row &fila : std::as_const(c.filas))
            c.preparados << ProductoSearchHelper::preparar(fila);
        // The prepared filter must answer exactly as the plain one, row by row.
        for (const QString &consulta : kConsultas) {
            const QList<qsizetype> rapido = ProductoSearchHelper::filtrar(c.preparados, consulta);
            QList<qsizetype> simple;
            for (qsizetype i = 0; i < c.filas.size(); ++i) {
                if (ProductoSearchHelper::coincide(c.filas[i], consulta))
                    simple << i;
            }
            if (rapido != simple) {
                std::fprintf(stderr, "different answers for \"%s\"\n", qPrintable(consulta));
                std::abort();
            }
        }
        return c;
    }();
    return datos;
}
} // namespace

static void BM_PrepararCatalogo(benchmark::State &state)
{
    const Rows &filas = catalogo().filas;
    for (auto _ : state) {
        QList<ProductoSearchHelper::Producto> preparados;
        preparados.reserve(filas.size());
        for (const Row &fila : filas)
            preparados << ProductoSearchHelper::preparar(fila);
        benchmark::DoNotOptimize(preparados.data());
    }
    state.counters["productos"] = double(filas.size());
}
BENCHMARK(BM_PrepararCatalogo)->Unit(benchmark::kMillisecond);

static void BM_FiltrarPorTecla(benchmark::State &state)
{
    const QString consulta = kConsultas.at(int(state.range(0)));
    const CatalogoCargado &c = catalogo();
    qsizetype encontrados = 0;
    for (auto _ : state) {
        const QList<qsizetype> posiciones = ProductoSearchHelper::filtrar(c.preparados, consulta);
        encontrados = posiciones.size();
        benchmark::DoNotOptimize(posiciones.data());
    }
    state.SetLabel(consulta.toStdString());
    state.counters["encontrados"] = double(encontrados);
}
BENCHMARK(BM_FiltrarPorTecla)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// For comparison: the same filter with each row normalised on every keystroke.
static void BM_FiltrarSinPreparar(benchmark::State &state)
{
    const QString consulta = kConsultas.at(int(state.range(0)));
    const Rows &filas = catalogo().filas;
    for (auto _ : state) {
        qsizetype encontrados = 0;
        for (const Row &fila : filas)
            encontrados += ProductoSearchHelper::coincide(fila, consulta) ? 1 : 0;
        benchmark::DoNotOptimize(encontrados);
    }
    state.SetLabel(consulta.toStdString());
}
BENCHMARK(BM_FiltrarSinPreparar)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen;  // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
