// The reports on the large shop with a year of cash movements added: the balance of the
// month and of all history, the cash book's year listed and printed, the receivables
// listed and printed, the inventory report (< 500 ms), the workshop productivity over all
// history (< 100 ms) and the reports menu's day summary (< 15 ms), each as its screen
// reads it, on a read-only connection of its own. The references: a bare COUNT over the
// rows each report reads.
#include "support/copia_tienda.h"

#include "database/caja/caja_db.h"
#include "database/database_helper.h"
#include "database/reportes/lectura_aparte.h"
#include "database/reportes/periodo_reporte.h"
#include "database/reportes/reportes_db.h"
#include "features/home/services/reportes_documentos.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every date here hangs from this day: the seeded movements count back from it, the clock is fixed
// on it and the period reports take it as today. Moving it past the generated sales would leave
// the month and day reports with little or nothing to read.
const QDate kHoy(2024, 9, 26); // the last full day of the generated sales
// Used both to seed and to query, so the cash book's range covers exactly the seeded days. With
// ten movements a day the seeding adds 3,650 rows.
constexpr int kDiasCaja = 365;
constexpr int kMovimientosPorDia = 10;

// A year of the counter's movements before today, ten a day.
void sembrar(Database &db)
{
    // One transaction for the whole year, so the 3,650 inserts share a single commit instead of
    // paying for one each.
    db.transaction([](Database &tx) {
        // Day 0 is kHoy itself and day 364 the oldest, 2023-09-28.
        for (int d = 0; d < kDiasCaja; ++d) {
            const QDate dia = kHoy.addDays(-d);
            for (int m = 0; m < kMovimientosPorDia; ++m) {
                // Movements are 50 minutes apart from 9:00, so the tenth (m = 9) falls at 16:30:
                // all stay within their day and before the 19:00 of the fixed clock.
                const QString fecha = Clock::isoOf(QDateTime(dia, QTime(9, 0)).addSecs(m * 3000));
                // The values follow from m alone, so each run seeds the same rows. In a day, m = 0
                // to 2 are entries and the other seven withdrawals; m = 3 and 7 go by transfer,
                // the rest in cash; amounts run from 50 to 59. The folio joins day and movement,
                // so no two seeded rows share one.
                tx.execute(u"INSERT INTO caja_movimientos (tipo, concepto_nombre, motivo, monto, forma_pago, fecha, "
                           "folio, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {m < 3 ? u"entrada"_s : u"salida"_s, m == 0 ? u"Fondo de caja"_s : u"Pago a Proveedor"_s,
                            u"Nota del movimiento %1"_s.arg(m), 50.0 + m, m % 4 == 3 ? u"transferencia"_s : u"efectivo"_s,
                            fecha, u"REP-%1-%2"_s.arg(d).arg(m), fecha});
            }
        }
    });
}

// Each benchmark calls this before its loop, so any of them can run alone under a filter and the
// seeding stays out of the measured time. The static flag makes the later calls return at once.
void preparar()
{
    static bool listo = false;
    if (listo)
        return;
    listo = true;
    CopiaTienda::abrir(u"reportes"_s, [](DatabaseHelper &helper) { sembrar(helper.database()); });
    // Reports called without a date can only get today from elsewhere; with the clock fixed, code
    // that asks Clock gets the day of the data and not that of the run.
    Clock::setFixed(QDateTime(kHoy, QTime(19, 0)));
    DatabaseHelper::instance().database();
}

// Measures the report on the connection the program already holds. Beside balanceAparte, which
// makes the same call, the difference is the cost of the separate connection.
void balance(benchmark::State &state, const QString &periodo)
{
    preparar();
    Database &db = DatabaseHelper::instance().database();
    // Kept outside the loop so the counter can show the sales of the last turn: a time means
    // little without the number of rows behind it.
    qint64 ventas = 0;
    for (auto _ : state) {
        const BalanceReporte b = ReportesDb::getReporteBalance(db, periodo, kHoy);
        ventas = b.numeroVentas;
        benchmark::DoNotOptimize(b);
    }
    state.counters["ventas"] = double(ventas);
}

// As the screen reads it: on a read-only connection of its own, opened for the load.
void balanceAparte(benchmark::State &state, const QString &periodo)
{
    preparar();
    for (auto _ : state) {
        // A new result each turn, so a failed read cannot pass off the previous turn's balance as
        // its own.
        BalanceReporte b;
        const QString error = LecturaAparte::enEsteHilo(
            [&](Database &db) { b = ReportesDb::getReporteBalance(db, periodo, kHoy); });
        // A null string means the read went well. The test is isNull, not isEmpty, so an empty but
        // non-null message still counts as an error.
        if (!error.isNull())
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(b);
    }
}

// The reference: the rows of the period counted, nothing summed.
void contarVentas(benchmark::State &state, const QString &periodo)
{
    preparar();
    Database &db = DatabaseHelper::instance().database();
    // The condition comes from PeriodoReporte with the same period and day as the balance. Its
    // values are bound apart from the text, so sql and valores must be passed together.
    const PeriodoReporte::Condicion c = PeriodoReporte::condicion(periodo, u"fecha"_s, kHoy);
    // A period with no condition gives empty text; the WHERE must then go too, or the statement
    // would not parse. The text is built once, before the loop, so only the query is timed.
    const QString sql = u"SELECT COUNT(*) FROM ventas"_s + (c.sql.isEmpty() ? QString() : u" WHERE "_s + c.sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(sql, c.valores));
}

Rows anioDeCaja()
{
    // Both ends are seeded days: 1 - 365 takes the start back 364 days, to the oldest one.
    // Starting 365 days back would ask for a day with no seeded rows.
    return DatabaseHelper::instance().caja().getMovimientosCaja({}, kHoy.addDays(1 - kDiasCaja).toString(u"yyyy-MM-dd"_s),
                                                                kHoy.toString(u"yyyy-MM-dd"_s));
}
} // namespace

static void BM_BalanceEsteMes(benchmark::State &state)
{
    balance(state, u"Este Mes"_s);
}
BENCHMARK(BM_BalanceEsteMes)->Unit(benchmark::kMillisecond);

static void BM_BalanceEsteMesLecturaAparte(benchmark::State &state)
{
    balanceAparte(state, u"Este Mes"_s);
}
BENCHMARK(BM_BalanceEsteMesLecturaAparte)->Unit(benchmark::kMillisecond);

static void BM_ReferenciaVentasEsteMes(benchmark::State &state)
{
    contarVentas(state, u"Este Mes"_s);
}
BENCHMARK(BM_ReferenciaVentasEsteMes)->Unit(benchmark::kMillisecond);

static void BM_BalanceHistorico(benchmark::State &state)
{
    balance(state, u"Histórico"_s);
}
BENCHMARK(BM_BalanceHistorico)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_BalanceHistoricoLecturaAparte(benchmark::State &state)
{
    balanceAparte(state, u"Histórico"_s);
}
BENCHMARK(BM_BalanceHistoricoLecturaAparte)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ReferenciaVentasHistorico(benchmark::State &state)
{
    contarVentas(state, u"Histórico"_s);
}
BENCHMARK(BM_ReferenciaVentasHistorico)->Unit(benchmark::kMillisecond);

static void BM_LibroCajaAnio(benchmark::State &state)
{
    preparar();
    qsizetype filas = 0;
    for (auto _ : state) {
        const Rows r = anioDeCaja();
        filas = r.size();
        // The totals are worked out inside the loop, so the time covers reading the rows and
        // adding them up.
        benchmark::DoNotOptimize(TotalesCaja::de(r));
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_LibroCajaAnio)->Unit(benchmark::kMillisecond);

static void BM_LibroCajaAnioPdf(benchmark::State &state)
{
    preparar();
    // Rows and totals are read once before the loop: only the making of the PDF is timed.
    const Rows r = anioDeCaja();
    const TotalesCaja t = TotalesCaja::de(r);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = ReportesDocumentos::pdfCaja(r, t, u"Ravelto"_s, u"Histórico"_s, u"todos"_s, kHoy);
        bytes = pdf.size();
    }
    state.counters["filas"] = double(r.size());
    state.counters["kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_LibroCajaAnioPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_CobranzaLista(benchmark::State &state)
{
    preparar();
    qsizetype filas = 0;
    for (auto _ : state) {
        const OrdenesPorCobrar r = DatabaseHelper::instance().reportes().getReporteCuentasPorCobrar();
        filas = r.size();
        benchmark::DoNotOptimize(ResumenCobranza::de(r));
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_CobranzaLista)->Unit(benchmark::kMillisecond);

static void BM_CobranzaListaLecturaAparte(benchmark::State &state)
{
    preparar();
    qsizetype filas = 0;
    for (auto _ : state) {
        OrdenesPorCobrar r;
        const QString error =
            LecturaAparte::enEsteHilo([&](Database &db) { r = ReportesDb::getReporteCuentasPorCobrar(db); });
        if (!error.isNull())
            state.SkipWithError(error.toStdString().c_str());
        // Taken before the summary and kept outside the loop, so the counter shows the rows of the
        // last read.
        filas = r.size();
        benchmark::DoNotOptimize(ResumenCobranza::de(r));
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_CobranzaListaLecturaAparte)->Unit(benchmark::kMillisecond);

static void BM_CobranzaPdf(benchmark::State &state)
{
    preparar();
    const OrdenesPorCobrar r = DatabaseHelper::instance().reportes().getReporteCuentasPorCobrar();
    const ResumenCobranza resumen = ResumenCobranza::de(r);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportesDocumentos::pdfCobranza(r, resumen, u"Ravelto"_s, kHoy));
    state.counters["filas"] = double(r.size());
}
BENCHMARK(BM_CobranzaPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The benchmarks defined below main run too: BENCHMARK registers each one during static
// initialisation, before main starts.
int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when built. A
    // platform already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the PDF writer needs the font database
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR)); // the packaged fonts the PDFs embed
    // Declared after the application, so it is destroyed before it. The benchmarks reach the store
    // through instance(), so it has to exist before they run.
    DatabaseHelper almacen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}

// Reads as a screen does: on a read-only connection opened for the load.
template <typename Lectura>
static void aparte(benchmark::State &state, Lectura lectura)
{
    // The template prepares the shop for its callers, so they go straight to their read. Opening
    // the connection falls inside the loop and is part of the time.
    preparar();
    for (auto _ : state) {
        const QString error = LecturaAparte::enEsteHilo(lectura);
        if (!error.isNull())
            state.SkipWithError(error.toStdString().c_str());
    }
}

static void BM_InventarioRotacion(benchmark::State &state)
{
    qsizetype top = 0;
    // The lambda writes to a local of this function through a reference; that is sound because
    // aparte finishes every read before it returns, and the counter is set after that.
    aparte(state, [&top](Database &db) { top = ReportesDb::getReporteInventarioRotacion(db).value(u"topVendidos"_s).toList().size(); });
    state.counters["top"] = double(top);
}
BENCHMARK(BM_InventarioRotacion)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor for the inventory report: the sold lines counted on the open connection, with no
// grouping or sorting.
static void BM_ReferenciaLineasVendidas(benchmark::State &state)
{
    preparar();
    Database &db = DatabaseHelper::instance().database();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(u"SELECT COUNT(*) FROM venta_detalles"_s));
}
BENCHMARK(BM_ReferenciaLineasVendidas)->Unit(benchmark::kMillisecond);

static void BM_TallerHistorico(benchmark::State &state)
{
    qsizetype mecanicos = 0;
    aparte(state, [&mecanicos](Database &db) {
        mecanicos = ReportesDb::getReporteTallerProductividad(db, u"Histórico"_s)
                        .value(u"productividadMecanicos"_s)
                        .toList()
                        .size();
    });
    state.counters["mecanicos"] = double(mecanicos);
}
BENCHMARK(BM_TallerHistorico)->Unit(benchmark::kMillisecond);

static void BM_ReferenciaOrdenes(benchmark::State &state)
{
    preparar();
    Database &db = DatabaseHelper::instance().database();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(u"SELECT COUNT(*) FROM ordenes_servicio"_s));
}
BENCHMARK(BM_ReferenciaOrdenes)->Unit(benchmark::kMillisecond);

static void BM_ResumenDelMenu(benchmark::State &state)
{
    // Formatted once, outside the timing. The day is kHoy, which holds ten seeded movements
    // besides its generated sales, so the summary has something to add up.
    const QString dia = kHoy.toString(u"yyyy-MM-dd"_s);
    aparte(state, [&dia](Database &db) { benchmark::DoNotOptimize(CajaDb::getResumenCorteCaja(db, dia)); });
}
BENCHMARK(BM_ResumenDelMenu)->Unit(benchmark::kMillisecond);
