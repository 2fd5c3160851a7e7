// The dashboard reloads every 4 seconds for as long as the shell is open: one reload on
// the large shop must stay under 5 ms.
#include "support/copia_tienda.h"
#include "support/large_shop.h"

#include "database/conteo_estados.h"
#include "database/database_helper.h"
#include "features/home/services/dashboard_datos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {
// On a copy of its own: the shared large shop stays as generated for the other benchmarks.
void sembrarTaller(DatabaseHelper &helper)
{
    helper.database().transaction([](Database &tx) {
        for (int i = 0; i < 12; ++i)
            tx.execute(QStringLiteral("INSERT INTO mecanicos (nombre, tipo_nivel, descripcion_nivel, activo) VALUES (?, ?, 'x', 1)"),
                       {QStringLiteral("Mecánico %1").arg(i), i % 3 ? QStringLiteral("Técnico A") : QStringLiteral("Técnico Maestro")});
        for (int i = 0; i < 3000; ++i)
            tx.execute(QStringLiteral("INSERT INTO citas_servicio (folio, cliente_id, cliente_nombre, fecha_cita, hora_inicio, "
                                      "hora_fin, tipo_servicio) VALUES (?, 1, 'Cliente', ?, '10:00', '11:00', 'Servicio')"),
                       {QStringLiteral("CITA-D%1").arg(i), QDate(2024, 1, 1).addDays(i % 400).toString(QStringLiteral("yyyy-MM-dd"))});
        for (int i = 0; i < 8000; ++i)
            tx.execute(QStringLiteral("INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado) VALUES (?, ?, '2024-05-01', 900, ?)"),
                       {QStringLiteral("COT-D%1").arg(i), 1 + i % 5000, i % 4 ? QStringLiteral("aprobada") : QStringLiteral("borrador")});
    });
}
} // namespace

static void BM_RecargaDashboard(benchmark::State &state)
{
    Database &db = CopiaTienda::abrir(QStringLiteral("dashboard"), sembrarTaller).database();
    const QString tipo = state.range(0) ? QStringLiteral("tienda") : QStringLiteral("hibrido");
    for (auto _ : state) {
        const DatosDashboard datos = DashboardDatos::cargar(db, tipo, QStringLiteral("2024-03-09"));
        benchmark::DoNotOptimize(datos.trabajosEnCurso);
    }
}
BENCHMARK(BM_RecargaDashboard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The counts the dashboard reads (orders and quotes by state) on a shop of a twentieth
// of the large one (arg 0) and on the large shop (arg 1): cuentas_ms, read from what the
// triggers keep, must not grow with the shop; recuento_ms, the same counts by walking
// every row (the reference), does.
static void BM_ConteosPorEstado(benchmark::State &state)
{
    const bool grande = state.range(0) != 0;
    LargeShop::Size tam;
    if (!grande)
        tam = {2'500, 250, 10'000, 1'000, 50'000};
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR) + (grande ? QStringLiteral("/large_shop")
                                                                          : QStringLiteral("/small_shop"));
    DatabaseHelper::instance().closeForTests();
    QDir().mkpath(root);
    LargeShop::prepare(root, tam);
    Database &db = DatabaseHelper::instance().database();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConteoEstados::porEstado(db, QStringLiteral("ordenes_servicio")));
        benchmark::DoNotOptimize(ConteoEstados::porEstado(db, QStringLiteral("cotizaciones")));
    }
    QElapsedTimer reloj;
    reloj.start();
    int vueltas = 0;
    while (reloj.elapsed() < 500) {
        for (const QString &tabla : ConteoEstados::tablasContadas())
            benchmark::DoNotOptimize(db.rawQuery(
                QStringLiteral("SELECT estado, COUNT(*) FROM %1 WHERE is_deleted = 0 GROUP BY estado").arg(tabla)));
        ++vueltas;
    }
    state.counters["recuento_ms"] = double(reloj.nsecsElapsed()) / 1e6 / vueltas;
    state.counters["ordenes"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ordenes_servicio")).toDouble();
    DatabaseHelper::instance().closeForTests();
}
BENCHMARK(BM_ConteosPorEstado)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
