// The inventory screens on the large shop (50,000 products, 1,000,000 ledger rows).
// The product list: opening it (catalogue, counts, chips, the first cards laid out and
// painted) under 150 ms; the reload after a product is saved under 15 ms; a keystroke of
// the search under 8 ms; the sale screen's own catalogue load is its reference.
// The ledger history: its first page under 50 ms, a keystroke under 30 ms (a search reads
// the ledger a stretch at a time, the rest between events); a walk of the whole ledger is
// its reference. The valuation: opening under 150 ms, a keystroke
// or a sort under 8 ms, the CSV of every product under 300 ms.
#include "support/large_shop.h"
#include "support/tema_programa.h"

#include "database/catalogo/cambios_productos.h"
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/inventario/historial_inventario.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/inventario/presentation/valuacion_inventario_screen.h"
#include "features/inventario/services/valuacion_inventario.h"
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

// Reference: one walk of the whole ledger, what reading it unpaged would cost at least.
static void BM_ReferenciaRecorrerLibro(benchmark::State &state)
{
    preparar();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos WHERE motivo LIKE '%zz%'"_s).toInt());
}
BENCHMARK(BM_ReferenciaRecorrerLibro)->Unit(benchmark::kMillisecond)->Iterations(5);

// The history opens: built, its first page read, laid out and painted.
static void BM_HistorialPrimeraPagina(benchmark::State &state)
{
    preparar();
    for (auto _ : state) {
        QWidget ventana;
        ventana.resize(1280, 900);
        auto *historial = new InventarioHistorialScreen(&ventana);
        historial->resize(ventana.size());
        ventana.show();
        QCoreApplication::processEvents(); // the queued first read
        historial->repaint();
        benchmark::DoNotOptimize(historial->mostrados().size());
        state.PauseTiming();
        if (historial->mostrados().size() != InventarioHistorialScreen::kPagina) {
            std::fprintf(stderr, "the history did not show its first page\n");
            std::abort();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistorialPrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20);

const QStringList kTeclasLibro{u"r"_s, u"r-0"_s, u"r-00012"_s, u"venta"_s, u"ref-99"_s, u"compra a"_s, u"zzz"_s};

// One history in a window for the keystroke benchmarks.
InventarioHistorialScreen *historialAbierto()
{
    static QWidget *ventana = [] {
        auto *w = new QWidget;
        w->resize(1280, 900);
        (new InventarioHistorialScreen(w))->resize(w->size());
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return ventana->findChild<InventarioHistorialScreen *>();
}

// A keystroke in the history's search: its first stretch read and painted.
static void BM_HistorialTecla(benchmark::State &state)
{
    preparar();
    InventarioHistorialScreen *historial = historialAbierto();
    const QString texto = kTeclasLibro.at(int(state.range(0)));
    for (auto _ : state) {
        historial->campoBusqueda()->setText(texto);
        historial->repaint();
        state.PauseTiming();
        historial->campoBusqueda()->clear();
        state.ResumeTiming();
    }
    historial->campoBusqueda()->setText(texto);
    state.SetLabel(texto.toStdString());
    state.counters["mostrados"] = double(historial->mostrados().size());
    historial->campoBusqueda()->clear();
}
BENCHMARK(BM_HistorialTecla)->DenseRange(0, int(kTeclasLibro.size()) - 1)->Unit(benchmark::kMillisecond);

// The same texts until their first page is full or the whole ledger was walked, the
// stretches running between events as they do while the cashier types on.
static void BM_HistorialBusquedaCompleta(benchmark::State &state)
{
    preparar();
    InventarioHistorialScreen *historial = historialAbierto();
    const QString texto = kTeclasLibro.at(int(state.range(0)));
    for (auto _ : state) {
        historial->campoBusqueda()->setText(texto);
        while (historial->buscando())
            QCoreApplication::processEvents();
        historial->repaint();
        state.PauseTiming();
        historial->campoBusqueda()->clear();
        state.ResumeTiming();
    }
    state.SetLabel(texto.toStdString());
    historial->campoBusqueda()->setText(texto);
    while (historial->buscando())
        QCoreApplication::processEvents();
    state.counters["mostrados"] = double(historial->mostrados().size());
    historial->campoBusqueda()->clear();
}
BENCHMARK(BM_HistorialBusquedaCompleta)->DenseRange(0, int(kTeclasLibro.size()) - 1)->Unit(benchmark::kMillisecond);

// A chip of the history: its first stretch.
static void BM_HistorialChip(benchmark::State &state)
{
    preparar();
    const QString chip = HistorialInventario::kChips.at(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(HistorialInventario::tramo(db(), {QString(), chip}, std::nullopt,
                                                            InventarioHistorialScreen::kVentana, 100)
                                     .filas.size());
    state.SetLabel(chip.toStdString());
}
BENCHMARK(BM_HistorialChip)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The valuation opens: its products read, figures and categories made, the table drawn.
static void BM_AbrirValuacion(benchmark::State &state)
{
    preparar();
    for (auto _ : state) {
        QWidget ventana;
        ventana.resize(1280, 900);
        auto *valuacion = new ValuacionInventarioScreen(&ventana);
        valuacion->resize(ventana.size());
        ventana.show();
        QCoreApplication::processEvents();
        valuacion->repaint();
        benchmark::DoNotOptimize(valuacion->vista().size());
        state.PauseTiming();
        if (valuacion->valuacion().size() != 50'000) {
            std::fprintf(stderr, "the valuation did not read the whole catalogue\n");
            std::abort();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbrirValuacion)->Unit(benchmark::kMillisecond)->Iterations(10);

ValuacionInventarioScreen *valuacionAbierta()
{
    static QWidget *ventana = [] {
        auto *w = new QWidget;
        w->resize(1280, 900);
        (new ValuacionInventarioScreen(w))->resize(w->size());
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return ventana->findChild<ValuacionInventarioScreen *>();
}

// A keystroke of the valuation's search: filtered in the chosen order, the table redrawn.
static void BM_ValuacionTecla(benchmark::State &state)
{
    preparar();
    ValuacionInventarioScreen *v = valuacionAbierta();
    v->elegirFiltroStock(u"todos"_s);
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state) {
        v->campoBusqueda()->setText(texto);
        v->repaint();
        state.PauseTiming();
        v->campoBusqueda()->clear();
        state.ResumeTiming();
    }
    state.SetLabel(texto.toStdString());
}
BENCHMARK(BM_ValuacionTecla)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

// A sort key chosen: the first choice of a key after a load sorts; later ones reuse it.
static void BM_ValuacionOrden(benchmark::State &state)
{
    preparar();
    const QString orden = ValuacionInventario::kOrdenes.at(int(state.range(0)));
    ValuacionInventario valuacion;
    valuacion.cargar(db());
    bool primera = true;
    double primeraMs = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(
            valuacion.filtrar(ValuacionInventario::kTodas, u"todos"_s, orden, QString()).size());
        if (primera)
            primeraMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        primera = false;
    }
    state.SetLabel(orden.toStdString());
    state.counters["primera_ms"] = primeraMs;
}
BENCHMARK(BM_ValuacionOrden)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same keystrokes on the valuation's products alone, without the table.
static void BM_ValuacionFiltro(benchmark::State &state)
{
    preparar();
    static ValuacionInventario *valuacion = [] {
        auto *v = new ValuacionInventario;
        v->cargar(db());
        return v;
    }();
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            valuacion->filtrar(ValuacionInventario::kTodas, u"todos"_s, u"inversion_desc"_s, texto).size());
    state.SetLabel(texto.toStdString());
}
BENCHMARK(BM_ValuacionFiltro)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

// The valuation's products read, without the screen.
static void BM_CargarValuacion(benchmark::State &state)
{
    preparar();
    for (auto _ : state) {
        ValuacionInventario valuacion;
        valuacion.cargar(db());
        benchmark::DoNotOptimize(valuacion.size());
    }
}
BENCHMARK(BM_CargarValuacion)->Unit(benchmark::kMillisecond)->Iterations(10);

// The CSV of every product (filter "todos"), built in memory.
static void BM_CsvValuacion(benchmark::State &state)
{
    preparar();
    ValuacionInventario valuacion;
    valuacion.cargar(db());
    const std::vector<int> vista = valuacion.filtrar(ValuacionInventario::kTodas, u"todos"_s, u"inversion_desc"_s, {});
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = valuacion.csv(vista, ValuacionInventario::kTodas, QDateTime::currentDateTime()).size();
    state.counters["filas"] = double(vista.size());
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_CsvValuacion)->Unit(benchmark::kMillisecond)->Iterations(10);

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
