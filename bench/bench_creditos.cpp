// The accounts-receivable screen on the large shop's credit (5,000 accounts, 20,000
// payments, 3,000 customers): its first load (the four data sets it shows), the reload
// each keystroke of its search starts, and a payment spread over 10 accounts committed,
// against one single-row transaction flushed by SQLite on the same file in the same run.
#include "support/large_shop.h"
#include "support/sqlite_referencia.h"

#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "utils/clock.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace Referencia;

namespace {

constexpr qint64 kClientePago = 4'000; // a customer of the shop with no credit of its own
constexpr int kCuentasPago = 10;
constexpr int kPagina = 50; // the screen's page of customers and of accounts (one more row says if more follow)

struct Carga {
    Row resumen;
    Rows clientes;
    Rows cuentas;
    Rows abonos;
};

// What the screen reads at each load: the figures, a page of each list, the history.
Carga cargar(CreditosDb &creditos, const QString &busqueda)
{
    Carga c;
    c.resumen = creditos.getCreditosResumenGlobal();
    c.clientes = creditos.getClientesCredito(busqueda, true, kPagina + 1);
    c.cuentas = creditos.getTodasCuentasCredito(u"TODAS"_s, busqueda, kPagina + 1);
    c.abonos = creditos.getHistorialAbonosCredito();
    return c;
}

DatabaseHelper &abrirCredito()
{
    DatabaseHelper &helper = abrirTienda();
    Clock::setFixed(QDateTime(LargeShop::hoyCredito(), QTime(17, 30)));
    return helper;
}

} // namespace

static void BM_CargaInicialCreditos(benchmark::State &state)
{
    CreditosDb &creditos = abrirCredito().creditos();
    qsizetype filas = 0;
    for (auto _ : state) {
        const Carga c = cargar(creditos, QString());
        filas = c.clientes.size() + c.cuentas.size() + c.abonos.size();
        benchmark::DoNotOptimize(c.resumen);
    }
    state.counters["filas"] = double(filas);
    Clock::useSystem();
}
BENCHMARK(BM_CargaInicialCreditos)->Unit(benchmark::kMillisecond);

// One reload per character typed: "Cliente 1", then a folio, then an accented name.
static void BM_RecargaPorTecla(benchmark::State &state)
{
    CreditosDb &creditos = abrirCredito().creditos();
    QStringList teclas;
    for (const QString &palabra : {u"Cliente 12"_s, u"VTA-CR-0042"_s, u"pérez"_s})
        for (qsizetype n = 1; n <= palabra.size(); ++n)
            teclas << palabra.left(n);
    qsizetype i = 0;
    for (auto _ : state) {
        const Carga c = cargar(creditos, teclas.at(i++ % teclas.size()));
        benchmark::DoNotOptimize(c.cuentas);
    }
    state.counters["teclas"] = double(teclas.size());
    Clock::useSystem();
}
BENCHMARK(BM_RecargaPorTecla)->Unit(benchmark::kMillisecond);

// ms per payment spread over 10 open accounts and per flushed single-row transaction;
// razon = payment / transaction.
static void BM_Abono10CuentasContraTransaccion(benchmark::State &state)
{
    DatabaseHelper &helper = abrirCredito();
    Database &db = helper.database();
    const auto limpiar = [&db] {
        db.execute(u"DELETE FROM creditos_abonos WHERE cliente_id = ?"_s, {kClientePago});
        db.execute(u"DELETE FROM creditos_cuentas WHERE cliente_id = ?"_s, {kClientePago});
        CreditosDb::actualizarSaldoCliente(db, kClientePago, Clock::nowIso());
    };
    limpiar();
    for (int i = 0; i < kCuentasPago; ++i) {
        CargoCredito cargo;
        cargo.clienteId = kClientePago;
        cargo.clienteNombre = u"Cliente de prueba"_s;
        cargo.concepto = u"Venta de mostrador"_s;
        cargo.folio = u"VTA-BENCH-%1"_s.arg(i);
        cargo.monto = 100.0;
        cargo.origen = u"TIENDA"_s;
        cargo.diasCredito = i;
        CreditosDb::registrarCargo(db, cargo);
    }
    Sqlite sqlite(helper.databasePath());
    TransaccionDeUnaFila referencia(sqlite);
    double tAbono = 0;
    double tFila = 0;
    qint64 n = 0;
    for (auto _ : state) {
        auto inicio = Reloj::now();
        benchmark::DoNotOptimize(
            helper.creditos().registrarAbonoCredito(kClientePago, 0, u"efectivo"_s, QString(), 100.0 * kCuentasPago));
        const double abonado = segundosDesde(inicio);
        const double transaccion = referencia.medir();
        state.SetIterationTime(abonado);
        tAbono += abonado;
        tFila += transaccion;
        ++n;

        // The 10 accounts open again for the next payment (untimed).
        state.PauseTiming();
        db.execute(u"UPDATE creditos_cuentas SET saldo_pendiente = 100, estado = 'PENDIENTE' WHERE cliente_id = ?"_s,
                   {kClientePago});
        CreditosDb::actualizarSaldoCliente(db, kClientePago, Clock::nowIso());
        state.ResumeTiming();
    }
    state.counters["abono_ms"] = tAbono / double(n) * 1e3;
    state.counters["transaccion_ms"] = tFila / double(n) * 1e3;
    state.counters["razon"] = tFila > 0 ? tAbono / tFila : 0;
    limpiar();
    Clock::useSystem();
    helper.closeForTests();
}
BENCHMARK(BM_Abono10CuentasContraTransaccion)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
