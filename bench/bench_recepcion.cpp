// The goods reception on the large shop (50,000 products, 1,000,000 ledger rows): opening
// the screen (catalogue, suppliers, store totals, laid out and painted) under 150 ms; a
// scanned 13-digit barcode to its line under 16 ms; a keystroke in the search dialog under
// 8 ms; a 100-line reception applied at half the rate or more of the same ledger rows and
// cost updates written through SQLite's C API in one transaction, both in the same run.
#include "support/large_shop.h"
#include "support/sqlite_referencia.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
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
