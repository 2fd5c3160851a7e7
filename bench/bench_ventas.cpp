// The sale transaction on a large shop: a 10-line counter sale committed (sale row,
// lines, ledger rows, folio look-up) against one single-row transaction flushed by SQLite
// on the same file, both measured in the same run; it prints both and their ratio.
#include "support/large_shop.h"
#include "support/sqlite_referencia.h"

#include "database/database_helper.h"
#include "database/ventas/ventas_db.h"
#include "utils/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Referencia;

constexpr int kLineas = 10;

} // namespace

// ms per committed sale and per flushed single-row transaction; razon = sale / transaction.
static void BM_Venta10LineasContraTransaccion(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &db = helper.database();
    const qint64 ultimaVenta = db.scalar(u"SELECT MAX(id) FROM ventas"_s).toLongLong();
    const qint64 ultimoMovimiento = db.scalar(u"SELECT MAX(id) FROM inventario_movimientos"_s).toLongLong();
    // Products with stock for every piece sold, taken in turn, so strict stock never refuses.
    QList<LineaVenta> surtido;
    db.leer(u"SELECT id, clave, descripcion, precio_publico FROM productos WHERE stock >= 3 ORDER BY id"_s, {},
            [&surtido](const Fila &f) {
                LineaVenta l;
                l.productoId = f.entero(0);
                l.clave = f.texto(1);
                l.descripcion = f.texto(2);
                l.precioUnitario = f.real(3);
                l.cantidad = double(1 + surtido.size() % 3);
                surtido << l;
            });

    Sqlite sqlite(helper.databasePath());
    TransaccionDeUnaFila referencia(sqlite);
    // The sales' clock runs 100 ms apart: at a counter two sales never share a millisecond,
    // and back to back faster than one per millisecond every folio would be taken already.
    Clock::setFixed(QDateTime::currentDateTime());
    double tVenta = 0;
    double tFila = 0;
    qint64 n = 0;
    qsizetype siguiente = 0;
    for (auto _ : state) {
        if (siguiente + kLineas > surtido.size()) {
            // Every product with stock was sold once: put the stock back and go round again.
            state.PauseTiming();
            LargeShop::deshacerVentas(db, ultimaVenta, ultimoMovimiento);
            siguiente = 0;
            state.ResumeTiming();
        }
        NuevaVenta venta;
        for (int i = 0; i < kLineas; ++i)
            venta.lineas << surtido.at(siguiente++);
        venta.pago.forma = FormaPago::Tarjeta;

        Clock::advance(100);
        auto inicio = Reloj::now();
        benchmark::DoNotOptimize(helper.ventas().registrarVenta(venta));
        const double vendida = segundosDesde(inicio);

        ++n;
        const double transaccion = referencia.medir();

        state.SetIterationTime(vendida);
        tVenta += vendida;
        tFila += transaccion;
    }
    state.counters["venta_ms"] = tVenta / double(n) * 1e3;
    state.counters["transaccion_ms"] = tFila / double(n) * 1e3;
    state.counters["razon"] = tFila > 0 ? tVenta / tFila : 0;

    Clock::useSystem();
    // Leave the shared file as it was for the next run.
    LargeShop::deshacerVentas(db, ultimaVenta, ultimoMovimiento);
    helper.closeForTests();
}
BENCHMARK(BM_Venta10LineasContraTransaccion)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
