// The goods reception on the large shop (50,000 products, 1,000,000 ledger rows): opening
// the screen (catalogue, suppliers, store totals, laid out and painted) under 150 ms; a
// scanned 13-digit barcode to its line under 16 ms; a keystroke in the search dialog under
// 8 ms; a 100-line reception applied at half the rate or more of the same ledger rows and
// cost updates written through SQLite's C API in one transaction, both in the same run.
// A 5,000-row purchase file (4,000 known codes, 1,000 unknown): matching and lines under
// 50 ms after the read, beside a match of each row on its own and one line added at a time;
// its 1,000 new products created under 1 s, beside the same rows inserted through SQLite's C
// API in one transaction; an edit in the grid at 5,000 lines under 16 ms.
#include "support/large_shop.h"
#include "support/sqlite_referencia.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "features/inventario/services/recepcion_compras.h"
#include "features/inventario/presentation/recepcion_mercancia_lineas.h"
#include "features/inventario/presentation/recepcion_mercancia_screen.h"
#include "utils/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {
using namespace Referencia;

constexpr int kLineas = 100;

Database &db()
{
    return DatabaseHelper::instance().database();
}

// The screen in a window, loaded and drawn.
struct Ventana {
    Ventana()
    {
        ventana.resize(1280, 900);
        pantalla = new RecepcionMercanciaScreen(&ventana);
        pantalla->resize(ventana.size());
        ventana.show();
        QCoreApplication::processEvents(); // the queued first load
        pantalla->repaint();
    }
    QWidget ventana;
    RecepcionMercanciaScreen *pantalla = nullptr;
};

void terminarSi(bool fallo, const char *mensaje)
{
    if (fallo) {
        std::fprintf(stderr, "%s\n", mensaje);
        std::abort();
    }
}

const QStringList kTeclas{u"b"_s, u"ba"_s, u"bal"_s, u"balata"_s, u"balata ft"_s, u"balata ft150"_s, u"zzz"_s};
} // namespace

// Opened: built, its load (catalogue, suppliers, totals), laid out and painted.
static void BM_AbrirRecepcion(benchmark::State &state)
{
    abrirTienda();
    for (auto _ : state) {
        auto v = std::make_unique<Ventana>();
        state.PauseTiming();
        terminarSi(v->pantalla->catalogo().size() != 50'000, "the reception did not load the whole catalogue");
        v.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbrirRecepcion)->Unit(benchmark::kMillisecond)->Iterations(10);

// The store's read alone, for the screen's share of the opening.
static void BM_CargarDatosRecepcion(benchmark::State &state)
{
    auto &helper = abrirTienda();
    for (auto _ : state)
        benchmark::DoNotOptimize(helper.importacion().cargarRecepcion().catalogo.size());
}
BENCHMARK(BM_CargarDatosRecepcion)->Unit(benchmark::kMillisecond)->Iterations(10);

// A barcode as a scanner types it, then Enter: matched, its line added or raised, the
// message shown and the screen painted. The products come last by description, so the
// exact match walks the whole catalogue.
static void BM_EscaneoALinea(benchmark::State &state)
{
    abrirTienda();
    Ventana v;
    const CatalogoRecepcion &catalogo = v.pantalla->catalogo();
    QStringList barras;
    for (size_t i = catalogo.size() - 20; i < catalogo.size(); ++i)
        barras << catalogo.producto(i).codigoBarras;
    terminarSi(barras.constFirst().size() != 13, "no 13-digit barcodes in the large shop");
    auto *campo = v.pantalla->findChild<QLineEdit *>(u"txtEscaneoRecepcion"_s);
    qsizetype i = 0;
    for (auto _ : state) {
        campo->setText(barras.at(i++ % barras.size()));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(campo, &enter);
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        v.pantalla->repaint();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["lineas"] = double(v.pantalla->modelo()->rowCount());
    terminarSi(v.pantalla->modelo()->rowCount() != std::min<qsizetype>(i, 20), "a scan did not reach its line");
}
BENCHMARK(BM_EscaneoALinea)->Unit(benchmark::kMillisecond);

// A keystroke in the search dialog: up to 40 products filtered, listed and painted.
static void BM_TeclaBusquedaRecepcion(benchmark::State &state)
{
    abrirTienda();
    static Ventana *v = new Ventana;
    static QDialog *dialogo = nullptr;
    if (!dialogo) {
        v->pantalla->_abrirDialogoBusqueda();
        dialogo = v->pantalla->dialogo();
        QCoreApplication::processEvents();
    }
    auto *campo = dialogo->findChild<QLineEdit *>(u"txtBuscarRecepcion"_s);
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state) {
        campo->setText(texto);
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        dialogo->repaint();
        state.PauseTiming();
        campo->clear();
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        state.ResumeTiming();
    }
    state.SetLabel(texto.toStdString());
}
BENCHMARK(BM_TeclaBusquedaRecepcion)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

// A 100-line reception applied (stock read, ledger rows, cost updates, one commit) against
// the same rows and updates bound and stepped through SQLite's C API in one transaction on
// the same file, measured in turn; lines per second of each and their ratio.
static void BM_Aplicar100LineasContraSqlite(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &d = db();
    const qint64 ultimaVenta = d.scalar(u"SELECT MAX(id) FROM ventas"_s).toLongLong();
    const qint64 ultimoMovimiento = d.scalar(u"SELECT MAX(id) FROM inventario_movimientos"_s).toLongLong();
    Recepcion recepcion;
    recepcion.factura = u"FAC-BENCH"_s;
    QList<double> costos;
    d.leer(u"SELECT id, clave, descripcion, costo FROM productos WHERE id % 499 = 1 ORDER BY id LIMIT 100"_s, {},
           [&](const Fila &f) {
               recepcion.lineas << LineaRecepcion{f.entero(0), f.texto(1), f.texto(2), 2.0, f.real(3) + 1.0};
               costos << f.real(3);
           });
    terminarSi(recepcion.lineas.size() != kLineas, "fewer than 100 products");

    Sqlite sqlite(helper.databasePath());
    sqlite3_stmt *fila =
        sqlite.prepare("INSERT INTO inventario_movimientos (producto_id, clave, descripcion, tipo, cantidad_anterior, "
                       "cantidad_nueva, diferencia, motivo, folio_referencia, notas, fecha) "
                       "VALUES (?, ?, ?, 'entrada', ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *costo = sqlite.prepare("UPDATE productos SET costo = ?, updated_at = ? WHERE id = ?");
    const auto texto = [](sqlite3_stmt *s, int i, const QString &t) {
        const QByteArray utf8 = t.toUtf8();
        sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    const QString motivo = ImportacionDb::kMotivoRecepcion;
    double tNuestra = 0;
    double tSqlite = 0;
    qint64 n = 0;
    for (auto _ : state) {
        auto inicio = Reloj::now();
        benchmark::DoNotOptimize(helper.importacion().aplicarRecepcion(recepcion));
        const double nuestra = segundosDesde(inicio);

        const QString fecha = Clock::nowIso();
        inicio = Reloj::now();
        sqlite.exec("BEGIN IMMEDIATE");
        for (const LineaRecepcion &l : std::as_const(recepcion.lineas)) {
            sqlite3_bind_int64(fila, 1, l.productoId);
            texto(fila, 2, l.clave);
            texto(fila, 3, l.descripcion);
            sqlite3_bind_double(fila, 4, 10.0);
            sqlite3_bind_double(fila, 5, 10.0 + l.cantidad);
            sqlite3_bind_double(fila, 6, l.cantidad);
            texto(fila, 7, motivo);
            texto(fila, 8, recepcion.factura);
            texto(fila, 9,
                  u"Proveedor: No especificado · Factura: FAC-BENCH · Costo Unitario: $%1"_s.arg(l.costo, 0, 'f', 2));
            texto(fila, 10, fecha);
            sqlite.step(fila);
            sqlite3_bind_double(costo, 1, l.costo);
            texto(costo, 2, fecha);
            sqlite3_bind_int64(costo, 3, l.productoId);
            sqlite.step(costo);
        }
        sqlite.exec("COMMIT");
        const double referencia = segundosDesde(inicio);

        state.SetIterationTime(nuestra);
        tNuestra += nuestra;
        tSqlite += referencia;
        ++n;
    }
    sqlite3_finalize(fila);
    sqlite3_finalize(costo);
    const double lineas = double(n) * kLineas;
    state.counters["recepcion_lineas_s"] = tNuestra > 0 ? lineas / tNuestra : 0;
    state.counters["sqlite_lineas_s"] = tSqlite > 0 ? lineas / tSqlite : 0;
    state.counters["razon"] = tNuestra > 0 ? tSqlite / tNuestra : 0;

    // The shared file as it was: stock, ledger and costs.
    LargeShop::deshacerVentas(d, ultimaVenta, ultimoMovimiento);
    d.transaction([&](Database &tx) {
        for (qsizetype i = 0; i < recepcion.lineas.size(); ++i)
            tx.rawUpdate(u"UPDATE productos SET costo = ? WHERE id = ?"_s,
                         {costos.at(i), recepcion.lineas.at(i).productoId});
    });
}
BENCHMARK(BM_Aplicar100LineasContraSqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {
constexpr int kFilasCompra = 5'000;
constexpr int kNuevasCompra = 1'000;

// A supplier's file as the reader gives it: header, 4,000 rows of known codes (one in five
// by its barcode, every tenth quantity with a decimal comma) and 1,000 of unknown ones.
Hojas::Filas archivoCompra(const CatalogoRecepcion &catalogo)
{
    Hojas::Filas filas{{u"CLAVE"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s, u"COSTO_UNITARIO"_s}};
    const size_t paso = catalogo.size() / size_t(kFilasCompra - kNuevasCompra);
    for (int i = 0; i < kFilasCompra - kNuevasCompra; ++i) {
        const ProductoRecepcion p = catalogo.producto(size_t(i) * paso);
        const QString codigo = i % 5 == 0 && !p.codigoBarras.isEmpty() ? p.codigoBarras : p.clave;
        filas << QStringList{codigo, p.descripcion, i % 10 == 0 ? u"1,5"_s : QString::number(1 + i % 7),
                             u"$%1"_s.arg(10 + i % 90)};
    }
    for (int i = 0; i < kNuevasCompra; ++i)
        filas << QStringList{u"NUEVA-%1"_s.arg(i), u"Refacción nueva %1"_s.arg(i), u"2"_s, u"45.50"_s};
    return filas;
}
} // namespace

// After the read: the rows taken by the template's columns, matched by their folded codes in
// one walk of the catalogue, and every known row on its line in one change of the grid;
// beside it, each row matched on its own (the scan's exact match) and added one at a time.
static void BM_CompraEmparejarYLineas(benchmark::State &state)
{
    auto &helper = abrirTienda();
    const DatosRecepcion datos = helper.importacion().cargarRecepcion();
    const Hojas::Filas filas = archivoCompra(datos.catalogo);
    const ComprasRecepcion::Mapeo mapeo = ComprasRecepcion::proponerColumnas(filas.constFirst());
    double tNuestra = 0;
    double tUnoPorUno = 0;
    qint64 n = 0;
    int nuevas = 0;
    for (auto _ : state) {
        RecepcionLineasModelo modelo;
        auto inicio = Reloj::now();
        const ComprasRecepcion::Emparejado e =
            ComprasRecepcion::emparejar(ComprasRecepcion::leerFilas(filas, mapeo), datos.catalogo);
        modelo.agregarLote(e.conocidas);
        const double nuestra = segundosDesde(inicio);
        nuevas = int(e.nuevas.size());
        terminarSi(modelo.rowCount() == 0, "no known code reached a line");

        LineasRecepcion lineas;
        inicio = Reloj::now();
        for (const ComprasRecepcion::FilaCompra &f : ComprasRecepcion::leerFilas(filas, mapeo)) {
            if (const std::optional<size_t> pos = datos.catalogo.exacto(f.clave))
                lineas.agregarOIncrementar(datos.catalogo.producto(*pos), f.cantidad.valor, f.costo);
        }
        const double unoPorUno = segundosDesde(inicio);
        terminarSi(lineas.size() != modelo.rowCount(), "the two ways made different lines");

        state.SetIterationTime(nuestra);
        tNuestra += nuestra;
        tUnoPorUno += unoPorUno;
        ++n;
    }
    terminarSi(nuevas != kNuevasCompra, "the unknown codes were not all offered");
    state.counters["ms"] = n ? 1e3 * tNuestra / double(n) : 0;
    state.counters["uno_por_uno_ms"] = n ? 1e3 * tUnoPorUno / double(n) : 0;
}
BENCHMARK(BM_CompraEmparejarYLineas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The 1,000 new products saved through CatalogoDb::saveProducto in one transaction with a
// savepoint each; beside them, the same rows inserted through SQLite's C API in one
// transaction on the same file. Both are removed again after each turn.
static void BM_CompraCrear1000(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &d = db();
    const qint64 ultimo = d.scalar(u"SELECT MAX(id) FROM productos"_s).toLongLong();
    Rows productos;
    for (int i = 0; i < kNuevasCompra; ++i)
        productos << ComprasRecepcion::filaProducto(
            {u"NUEVA-%1"_s.arg(i), u"Refacción nueva %1"_s.arg(i), 2, 45.5 + i % 10, false}, 30);
    Sqlite sqlite(helper.databasePath());
    sqlite3_stmt *insertar = sqlite.prepare(
        "INSERT INTO productos (clave, descripcion, categoria, unidad_medida, costo, preciodeventa, precio1, precio2, "
        "precio3, precio_publico, precio_taller, stock, stock_minimo, created_at, updated_at) "
        "VALUES (?, ?, 'Refacciones', 'PZA', ?, ?, ?, ?, ?, ?, ?, 0, 5, ?, ?)");
    const auto texto = [](sqlite3_stmt *s, int i, const QString &t) {
        const QByteArray utf8 = t.toUtf8();
        sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    const auto borrar = [&] { d.rawUpdate(u"DELETE FROM productos WHERE id > ?"_s, {ultimo}); };
    double tNuestra = 0;
    double tSqlite = 0;
    qint64 n = 0;
    for (auto _ : state) {
        auto inicio = Reloj::now();
        const AltasCompra altas = helper.importacion().crearProductosCompra(productos);
        const double nuestra = segundosDesde(inicio);
        terminarSi(altas.tomadas + altas.fallidas != 0, "a new product was not created");
        borrar();

        const QString fecha = Clock::nowIso();
        inicio = Reloj::now();
        sqlite.exec("BEGIN IMMEDIATE");
        for (const Row &p : std::as_const(productos)) {
            texto(insertar, 1, p.value(u"clave"_s).toString());
            texto(insertar, 2, p.value(u"descripcion"_s).toString());
            sqlite3_bind_double(insertar, 3, p.value(u"costo"_s).toDouble());
            for (int c = 4; c <= 9; ++c)
                sqlite3_bind_double(insertar, c, p.value(u"precio1"_s).toDouble());
            texto(insertar, 10, fecha);
            texto(insertar, 11, fecha);
            sqlite.step(insertar);
        }
        sqlite.exec("COMMIT");
        const double referencia = segundosDesde(inicio);
        borrar();

        state.SetIterationTime(nuestra);
        tNuestra += nuestra;
        tSqlite += referencia;
        ++n;
    }
    sqlite3_finalize(insertar);
    state.counters["ms"] = n ? 1e3 * tNuestra / double(n) : 0;
    state.counters["sqlite_ms"] = n ? 1e3 * tSqlite / double(n) : 0;
}
BENCHMARK(BM_CompraCrear1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A quantity typed into a cell of a grid of 5,000 lines: the line, its totals, the card and
// the bottom bar redrawn, the screen painted.
static void BM_EdicionRejilla5000(benchmark::State &state)
{
    abrirTienda();
    Ventana v;
    const CatalogoRecepcion &catalogo = v.pantalla->catalogo();
    QList<AgregadoRecepcion> agregados;
    for (size_t i = 0; i < size_t(kFilasCompra); ++i)
        agregados.append({catalogo.producto(i * 10), 2, 10.0, i % 10 == 0});
    RecepcionLineasModelo *modelo = v.pantalla->modelo();
    modelo->agregarLote(agregados);
    terminarSi(modelo->rowCount() != kFilasCompra, "the grid did not take 5,000 lines");
    QCoreApplication::processEvents();
    v.pantalla->repaint();
    // Row 9 holds a doubtful quantity: the edit clears its mark too.
    const QModelIndex celda = modelo->index(9, RecepcionLineasModelo::Cantidad);
    terminarSi(!modelo->item(9).cantidadDudosa, "the line to edit is not marked");
    int i = 0;
    for (auto _ : state) {
        modelo->setData(celda, QString::number(3 + i++ % 5), Qt::EditRole);
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        v.pantalla->repaint();
    }
    terminarSi(modelo->item(9).cantidadDudosa, "an edit left its doubtful mark");
}
BENCHMARK(BM_EdicionRejilla5000)->Unit(benchmark::kMillisecond);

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
