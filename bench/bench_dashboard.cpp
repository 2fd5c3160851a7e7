// The dashboard reloads every 4 seconds for as long as the shell is open: one reload on
// the large shop must stay under 5 ms.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "features/home/services/dashboard_datos.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {
void sembrarTaller(Database &db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM mecanicos")).toLongLong() > 0)
        return;
    db.transaction([](Database &tx) {
        for (int i = 0; i < 12; ++i)
            tx.execute(QStringLiteral("INSERT INTO mecanicos (nombre, tipo_nivel, descripcion_nivel, activo) VALUES (?, ?, 'x', 1)"),
                       {QStringLiteral("Mecánico %1").arg(i), i % 3 ? QStringLiteral("Técnico A") : QStringLiteral("Técnico Maestro")});
        for (int i = 0; i < 3000; ++i)
            tx.execute(QStringLiteral("INSERT INTO citas_servicio (folio, cliente_id, cliente_nombre, fecha_cita, hora_inicio, "
                                      "hora_fin, tipo_servicio) VALUES (?, 1, 'Cliente', ?, '10:00', '11:00', 'Servicio')"),
                       {QStringLiteral("CITA-%1").arg(i), QDate(2024, 1, 1).addDays(i % 400).toString(QStringLiteral("yyyy-MM-dd"))});
        for (int i = 0; i < 8000; ++i)
            tx.execute(QStringLiteral("INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado) VALUES (?, ?, '2024-05-01', 900, ?)"),
                       {QStringLiteral("COT-%1").arg(i), 1 + i % 5000, i % 4 ? QStringLiteral("aprobada") : QStringLiteral("borrador")});
    });
}
} // namespace

static void BM_RecargaDashboard(benchmark::State &state)
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    Database &db = DatabaseHelper::instance().database();
    sembrarTaller(db);
    const QString tipo = state.range(0) ? QStringLiteral("tienda") : QStringLiteral("hibrido");
    for (auto _ : state) {
        const DatosDashboard datos = DashboardDatos::cargar(db, tipo, QStringLiteral("2024-03-09"));
        benchmark::DoNotOptimize(datos.trabajosEnCurso);
    }
}
BENCHMARK(BM_RecargaDashboard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
