// The backup package of the large shop (budget: under 5 s, under 64 MB added, the UI thread
// never held more than 50 ms), and its restore into a copy against SQLite's own insert rate.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "services/backup_manager_service.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString raiz()
{
    static const QString root = [] {
        const QString r = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
        QDir().mkpath(r);
        LargeShop::prepare(r);
        return r;
    }();
    return root;
}

// Resident memory in kB: now, and the peak since the last reset.
qint64 memoria(const char *campo)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : status.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(qsizetype(strlen(campo))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void reiniciarPico()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

BackupManagerService::DatosPaquete datos()
{
    return {u"Respaldo Manual"_s, u"Tienda Grande"_s, u"QX-BENCH1"_s, Clock::now()};
}

} // namespace

static void BM_PaqueteTiendaGrande(benchmark::State &state)
{
    raiz();
    const QString ruta = DatabaseHelper::instance().databasePath();
    DatabaseHelper::instance().database();
    const QString carpeta = QDir(AppPaths::tempDir()).filePath(u"paquetes"_s);
    double megas = 0;
    double picoMb = 0;
    for (auto _ : state) {
        const qint64 antes = memoria("VmRSS:");
        reiniciarPico();
        const BackupPackageResult p = BackupManagerService::construirPaquete(ruta, carpeta, datos());
        picoMb = qMax(picoMb, double(memoria("VmHWM:") - antes) / 1024.0);
        megas = double(p.tamano) / 1048576.0;
        QFile::remove(p.archivo);
    }
    state.counters["paquete_MB"] = megas;
    state.counters["memoria_agregada_MB"] = picoMb;
}
BENCHMARK(BM_PaqueteTiendaGrande)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The package as a screen asks for it: the UI thread's event loop keeps turning meanwhile.
static void BM_PaqueteSinBloquearLaPantalla(benchmark::State &state)
{
    raiz();
    DatabaseHelper::instance().database();
    double peorMs = 0;
    for (auto _ : state) {
        QObject contexto;
        bool listo = false;
        BackupManagerService::generarPaqueteRespaldo(
            &contexto, u"Respaldo Manual"_s, [&](const std::optional<BackupPackageResult> &p, const QString &error) {
                if (p)
                    QFile::remove(p->archivo);
                else
                    std::fprintf(stderr, "%s\n", qPrintable(error));
                listo = true;
            });
        QElapsedTimer vuelta;
        vuelta.start();
        while (!listo) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            peorMs = qMax(peorMs, double(vuelta.nsecsElapsed()) / 1e6);
            vuelta.restart();
        }
    }
    state.counters["peor_espera_UI_ms"] = peorMs;
}
BENCHMARK(BM_PaqueteSinBloquearLaPantalla)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The restore's fill of the copy and its check, in rows per second, beside SQLite inserting the
// same number of rows of about the same width through one prepared statement in one
// transaction; and the memory the restore adds at its peak.
static void BM_RestauracionEnCopia(benchmark::State &state)
{
    raiz();
    const QString ruta = DatabaseHelper::instance().databasePath();
    DatabaseHelper::instance().database();
    const QString carpeta = QDir(AppPaths::tempDir()).filePath(u"paquetes"_s);
    const BackupPackageResult p = BackupManagerService::construirPaquete(ruta, carpeta, datos());
    double filas = 0;
    double segundos = 0;
    double picoMb = 0;
    for (auto _ : state) {
        const qint64 antes = memoria("VmRSS:");
        reiniciarPico();
        const auto inicio = std::chrono::steady_clock::now();
        const RestauracionPreparada r = BackupManagerService::prepararRestauracion(ruta, p.archivo);
        segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        picoMb = qMax(picoMb, double(memoria("VmHWM:") - antes) / 1024.0);
        filas = r.resultado.value(u"total_registros_restaurados"_s).toDouble();
        BackupManagerService::descartarRestauracion(r);
    }
    QFile::remove(p.archivo);

    // Reference: plain SQLite, 12 columns per row, the same row count.
    const QString refRuta = QDir(AppPaths::tempDir()).filePath(u"referencia.db"_s);
    QFile::remove(refRuta);
    sqlite3 *db = nullptr;
    sqlite3_open(refRuta.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c REAL, d REAL, e INTEGER, f TEXT, "
                     "g TEXT, h REAL, i INTEGER, j TEXT, k TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &stmt, nullptr);
    const auto inicio = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (qint64 i = 1; i <= qint64(filas); ++i) {
        sqlite3_bind_int64(stmt, 1, i);
        sqlite3_bind_text(stmt, 2, "2024-09-27T10:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, "Balata delantera", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 4, 150.5);
        sqlite3_bind_double(stmt, 5, 3.0);
        sqlite3_bind_int64(stmt, 6, i % 97);
        sqlite3_bind_text(stmt, 7, "VTA-1727452800000", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 8, "Efectivo", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 9, 0.0);
        sqlite3_bind_int64(stmt, 10, 0);
        sqlite3_bind_text(stmt, 11, "completada", -1, SQLITE_STATIC);
        sqlite3_bind_null(stmt, 12);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double refSegundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QFile::remove(refRuta);

    state.counters["filas"] = filas;
    state.counters["filas_por_s"] = filas / segundos;
    state.counters["sqlite_filas_por_s"] = filas / refSegundos;
    state.counters["proporcion"] = (filas / segundos) / (filas / refSegundos);
    state.counters["memoria_agregada_MB"] = picoMb;
}
BENCHMARK(BM_RestauracionEnCopia)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
