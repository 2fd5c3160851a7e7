// The product list on the large shop (50,000 products): opening it (catalogue, counts,
// chips, the first cards laid out and painted) under 150 ms; the reload after a product
// is saved under 15 ms; a keystroke of the search under 8 ms. The sale screen's own
// catalogue load, which the list builds on, is measured beside it as the reference.
#include "support/large_shop.h"
#include "support/tema_programa.h"

#include "database/catalogo/cambios_productos.h"
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/inventario/services/catalogo_inventario.h"
#include "features/tienda_pos/services/catalogo_pos.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
void preparar()
{
    static const bool listo = [] {
        const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
        QDir().mkpath(root);
        LargeShop::prepare(root);
        DatabaseHelper::instance().database();
        return true;
    }();
    (void)listo;
}

Database &db()
{
    return DatabaseHelper::instance().database();
}

// The list in a window, loaded and drawn.
struct Ventana {
    Ventana()
    {
        ventana.resize(1280, 900);
        lista = new ProductosListScreen({}, &ventana);
        lista->resize(ventana.size());
        ventana.show();
        QCoreApplication::processEvents(); // the queued first load
        lista->repaint();
    }
    QWidget ventana;
    ProductosListScreen *lista = nullptr;
};

const QStringList kTeclas{u"b"_s, u"ba"_s, u"bal"_s, u"balata"_s, u"balata ft"_s, u"balata ft150"_s, u"zzz"_s};
} // namespace

// Reference: the sale screen's catalogue read, in the same run.
static void BM_ReferenciaCatalogoPos(benchmark::State &state)
{
    preparar();
    for (auto _ : state)
        benchmark::DoNotOptimize(CatalogoPos::cargar(db()).productos().size());
}
BENCHMARK(BM_ReferenciaCatalogoPos)->Unit(benchmark::kMillisecond)->Iterations(10);

// The list's catalogue alone: the sale screen's read plus the list's own columns.
static void BM_CatalogoInventario(benchmark::State &state)
{
    preparar();
    for (auto _ : state) {
        CatalogoInventario catalogo;
        catalogo.cargar(db());
        benchmark::DoNotOptimize(catalogo.total());
    }
}
BENCHMARK(BM_CatalogoInventario)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reference: the sale screen's catalogue brought up to date after one product changed.
static void BM_ReferenciaRecargaCatalogoPos(benchmark::State &state)
{
    preparar();
    CatalogoPos catalogo = CatalogoPos::cargar(db());
    const qint64 id = catalogo.productos()[25'000].id;
    for (auto _ : state) {
        state.PauseTiming();
        const CambiosProductos::Marca marca = CambiosProductos::marcar(db());
        db().execute(u"UPDATE productos SET stock = stock WHERE id = ?"_s, {id});
        state.ResumeTiming();
        const std::optional<QList<qint64>> ids = CambiosProductos::desde(db(), marca);
        catalogo.aplicar(CatalogoPos::leerCambios(db(), ids.value_or(QList<qint64>{})));
    }
}
BENCHMARK(BM_ReferenciaRecargaCatalogoPos)->Unit(benchmark::kMillisecond)->Iterations(20);

// The list's catalogue brought up to date after one product was saved, without the screen.
static void BM_RecargaCatalogoInventario(benchmark::State &state)
{
    preparar();
    CatalogoInventario catalogo;
    catalogo.cargar(db());
    const qint64 id = catalogo.idEn(25'000);
    for (auto _ : state) {
        state.PauseTiming();
        db().execute(u"UPDATE productos SET stock = stock WHERE id = ?"_s, {id});
        state.ResumeTiming();
        catalogo.cargar(db());
    }
}
BENCHMARK(BM_RecargaCatalogoInventario)->Unit(benchmark::kMillisecond)->Iterations(20);

// The screen opens: built, its first load, laid out and painted.
static void BM_AbrirLista(benchmark::State &state)
{
    preparar();
    for (auto _ : state) {
        auto ventana = std::make_unique<Ventana>();
        benchmark::DoNotOptimize(ventana->lista->mostrados().size());
        state.PauseTiming();
        if (ventana->lista->mostrados().size() != 50'000) {
            std::fprintf(stderr, "the list did not show the whole catalogue\n");
            std::abort();
        }
        ventana.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbrirLista)->Unit(benchmark::kMillisecond)->Iterations(10);

// The form saved one product (a new price and location); the list reads again and redraws.
static void BM_RecargarTrasGuardar(benchmark::State &state)
{
    preparar();
    Ventana v;
    CatalogoDb &catalogo = DatabaseHelper::instance().catalogo();
    const qint64 id = v.lista->catalogo().idEn(25'000);
    const ProductoInventario antes = v.lista->catalogo().producto(25'000);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalogo.saveProducto(Row{{u"id"_s, id}, {u"ubicacion"_s, u"Pasillo %1"_s.arg(++i)}});
        state.ResumeTiming();
        v.lista->_cargarProductos();
        v.lista->repaint();
    }
    catalogo.saveProducto(Row{{u"id"_s, id}, {u"ubicacion"_s, antes.ubicacion}});
    state.counters["filas_leidas"] = double(v.lista->catalogo().filasLeidas());
}
BENCHMARK(BM_RecargarTrasGuardar)->Unit(benchmark::kMillisecond)->Iterations(20);

// A keystroke in the search field: filtered, the cards in view rebuilt and painted.
static void BM_TeclaEnLaBusqueda(benchmark::State &state)
{
    preparar();
    static Ventana *v = new Ventana;
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state) {
        v->lista->campoBusqueda()->setText(texto);
        v->lista->repaint();
        state.PauseTiming();
        v->lista->campoBusqueda()->clear();
        state.ResumeTiming();
    }
    state.SetLabel(texto.toStdString());
    v->lista->campoBusqueda()->setText(texto);
    state.counters["mostrados"] = double(v->lista->mostrados().size());
}
BENCHMARK(BM_TeclaEnLaBusqueda)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

// The same keystrokes with the "Bajo stock" chip on, as the low-stock entry opens it.
static void BM_TeclaConBajoStock(benchmark::State &state)
{
    preparar();
    static CatalogoInventario *catalogo = [] {
        auto *c = new CatalogoInventario;
        c->cargar(db());
        return c;
    }();
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            catalogo->filtrar(CatalogoInventario::kTodos, CatalogoInventario::kBajoStock, texto).size());
    state.SetLabel(texto.toStdString());
}
BENCHMARK(BM_TeclaConBajoStock)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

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
