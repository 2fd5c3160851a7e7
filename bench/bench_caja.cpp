// The dashboard reads the day summary and the open shift every 4 seconds; the cash cut
// closes a shift at the counter. Run on a copy of the large shop with a cash book,
// credit payments and past cuts added, and an open shift of 500 sales on its last day.
#include "support/copia_tienda.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/caja/caja_db.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kDias = 1000;
const QDate kInicio(2022, 1, 1);
const QDate kHoy = kInicio.addDays(999); // the last full day of the generated sales

QString fecha(const QDate &day, int minutos)
{
    return Clock::isoOf(QDateTime(day, QTime(9, 0)).addSecs(minutos * 60));
}

// Cash movements, credit payments and one cut per day, stamped like the generated sales;
// the rows of the last day stay open, and the open shift is topped up to 500 sales.
void sembrar(Database &db)
{
    db.transaction([](Database &tx) {
        for (int d = 0; d < kDias; ++d) {
            const QDate day = kInicio.addDays(d);
            const QVariant corte = d >= 999 ? QVariant() : QVariant(d + 1);
            if (d < 999) {
                tx.execute(
                    u"INSERT INTO cortes_caja (id, folio, fecha_apertura, fecha_cierre, usuario) "
                    "VALUES (?, ?, ?, ?, 'Cajero Principal')"_s,
                    {d + 1, u"CORTE-%1-220000"_s.arg(day.toString(u"yyyyMMdd"_s)), fecha(day, -60), fecha(day, 780)});
            }
            for (int m = 0; m < 10; ++m) {
                const bool entrada = m < 3;
                tx.execute(u"INSERT INTO caja_movimientos (tipo, concepto_nombre, monto, forma_pago, fecha, folio, "
                           "created_at, corte_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {entrada ? u"entrada"_s : u"salida"_s,
                            m == 0 ? u"Fondo Inicial de Caja (Apertura)"_s : u"Pago a Proveedor"_s, 50.0 + m,
                            m % 4 == 3 ? u"transferencia"_s : u"efectivo"_s, fecha(day, m * 50),
                            u"MOV-%1-%2"_s.arg(d).arg(m), fecha(day, m * 50), corte});
            }
            for (int a = 0; a < 3; ++a) {
                tx.execute(u"INSERT INTO creditos_abonos (cliente_id, cliente_nombre, folio_abono, monto, metodo_pago, "
                           "saldo_anterior, saldo_restante, fecha, created_at, corte_id) "
                           "VALUES (?, 'Cliente', ?, 100, ?, 500, 400, ?, ?, ?)"_s,
                           {(d * 3 + a) % 5000 + 1, u"ABO-CR-%1-%2"_s.arg(d).arg(a),
                            a == 2 ? u"tarjeta"_s : u"efectivo"_s, fecha(day, 100 + a), fecha(day, 100 + a), corte});
            }
        }
        const qint64 abiertas =
            tx.scalar(u"SELECT COUNT(*) FROM ventas WHERE corte_id IS NULL OR corte_id = 0"_s).toLongLong();
        for (qint64 i = abiertas; i < 500; ++i) {
            tx.execute(u"INSERT INTO ventas (folio, fecha, subtotal, total, forma_pago, created_at) "
                       "VALUES (?, ?, 250, 250, ?, ?)"_s,
                       {u"VTA-TURNO-%1"_s.arg(i), fecha(kHoy, int(i % 600)), i % 3 ? u"Efectivo"_s : u"Tarjeta"_s,
                        fecha(kHoy, int(i % 600))});
        }
    });
}

// A copy of the large shop for this benchmark alone, made once per build folder.
void preparar()
{
    static bool listo = false;
    if (listo)
        return;
    listo = true;
    CopiaTienda::abrir(u"caja"_s, [](DatabaseHelper &helper) { sembrar(helper.database()); });
    Clock::setFixed(QDateTime(kHoy, QTime(19, 0)));
    DatabaseHelper::instance().database();
}
} // namespace

static void BM_ResumenCorteCajaDia(benchmark::State &state)
{
    preparar();
    auto &helper = DatabaseHelper::instance();
    const QString dia = kHoy.toString(u"yyyy-MM-dd"_s);
    for (auto _ : state) {
        const Row r = helper.caja().getResumenCorteCaja(dia);
        benchmark::DoNotOptimize(r);
    }
    const Row r = helper.caja().getResumenCorteCaja(dia);
    state.counters["tickets"] = double(rowInt(r, u"ticketsTotal"_s));
    state.counters["movimientos"] = double(r.value(u"movimientos"_s).toList().size());
}
BENCHMARK(BM_ResumenCorteCajaDia)->Unit(benchmark::kMillisecond);

static void BM_ResumenTurnoActual(benchmark::State &state)
{
    preparar();
    auto &helper = DatabaseHelper::instance();
    for (auto _ : state) {
        const Row r = helper.caja().getResumenTurnoActual();
        benchmark::DoNotOptimize(r);
    }
    const Row r = helper.caja().getResumenTurnoActual();
    state.counters["tickets"] = double(rowInt(r, u"ticketsTotal"_s));
}
BENCHMARK(BM_ResumenTurnoActual)->Unit(benchmark::kMillisecond);

static void BM_ValidarSalidaDinero(benchmark::State &state)
{
    preparar();
    auto &helper = DatabaseHelper::instance();
    for (auto _ : state) {
        const Row r = helper.caja().validarSalidaDinero(u"efectivo"_s, 500.0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ValidarSalidaDinero)->Unit(benchmark::kMillisecond);

// Each round closes the same shift of 500 sales, then the set-up reopens it untimed.
static void BM_CerrarCorteCaja500(benchmark::State &state)
{
    preparar();
    auto &helper = DatabaseHelper::instance();
    Database &db = helper.database();
    qint64 tickets = 0;
    for (auto _ : state) {
        const Row corte = helper.caja().cerrarCorteCaja(u"Bench"_s, 1000.0);
        state.PauseTiming();
        tickets = rowInt(corte, u"total_tickets"_s);
        const QVariant id = corte.value(u"id"_s);
        db.transaction([&id](Database &tx) {
            for (const QString &tabla :
                 {u"ventas"_s, u"caja_movimientos"_s, u"orden_servicio_abonos"_s, u"creditos_abonos"_s})
                tx.execute(u"UPDATE %1 SET corte_id = NULL WHERE corte_id = ?"_s.arg(tabla), {id});
            tx.execute(u"DELETE FROM cortes_caja WHERE id = ?"_s, {id});
        });
        state.ResumeTiming();
    }
    state.counters["tickets"] = double(tickets);
}
BENCHMARK(BM_CerrarCorteCaja500)->Unit(benchmark::kMillisecond)->Iterations(30);

// The cut dialog as the counter opens it: built, its shift summary read and shown.
static void BM_CorteCajaDialogAbrir(benchmark::State &state)
{
    preparar();
    QWidget ventana;
    ventana.resize(1280, 860);
    for (auto _ : state) {
        CorteCajaDialog dialogo(&ventana);
        // Laid out at its width, as on screen (the page is never painted here).
        dialogo.panel()->resize(580, 760);
        dialogo.panel()->layout()->activate();
        benchmark::DoNotOptimize(dialogo.efectivoContado());
    }
}
BENCHMARK(BM_CorteCajaDialogAbrir)->Unit(benchmark::kMillisecond);

// The summary again in an open dialog (after a movement, a close, a switch back).
static void BM_CorteCajaDialogRecargar(benchmark::State &state)
{
    preparar();
    QWidget ventana;
    ventana.resize(1280, 860);
    CorteCajaDialog dialogo(&ventana);
    for (auto _ : state)
        dialogo._cargarCorteDelDia();
}
BENCHMARK(BM_CorteCajaDialogRecargar)->Unit(benchmark::kMillisecond);

// What the movement dialog does after a save: the concepts of the type, the day's
// movements (listed again) and the withdrawal ceiling, all three.
static void BM_CajaMovimientoRecargas(benchmark::State &state)
{
    preparar();
    QWidget ventana;
    ventana.resize(1280, 860);
    CajaMovimientoDialog dialogo(&ventana, u"salida"_s);
    for (auto _ : state) {
        dialogo._cargarDatos();
        // The rows it replaced go when control is back in the event loop: that is part of it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["tope"] = dialogo.maximoRetiroPermitido();
}
BENCHMARK(BM_CajaMovimientoRecargas)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The dialogs need a GUI application; no screen is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema; // the dialogs measured with the program's fonts and theme
    DatabaseHelper almacen;  // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
