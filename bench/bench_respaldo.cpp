// The backup package of the large shop (budget: under 5 s, under 64 MB added, the UI thread
// never held more than 50 ms), and its restore into a copy against SQLite filling the same
// schema with the same rows.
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

#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <string>
#include <vector>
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

namespace {

// SQLite filling the restore's schema with the live file's own rows as fast as its C API
// lets it: the tables and their unique indexes made first, each table's rows bound and
// stepped through one prepared INSERT of as many rows as the restore puts in a statement,
// all in one transaction, the plain indexes made after, then the commit. The rows are read
// into memory a few thousand at a time and only the inserts, the indexes and the commit
// are timed. Answers the seconds, or -1 when SQLite refused any of it.
double referenciaMismoEsquema(const QString &viva, const QString &destino, qint64 &filas)
{
    struct Valor {
        int tipo;
        qint64 entero;
        double real;
        size_t desde, largo;
    };
    sqlite3 *src = nullptr;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(viva.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    QFile::remove(destino);
    sqlite3_open(destino.toUtf8().constData(), &db);
    int fallos = sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = -65536; PRAGMA threads = 4",
                              nullptr, nullptr, nullptr) != SQLITE_OK;
    std::vector<std::string> tablas, unicos, planos, nombres;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(src, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string tipo = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        const std::string nombre = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
        const std::string sql = reinterpret_cast<const char *>(sqlite3_column_text(s, 2));
        if (tipo == "table") {
            if (nombre.rfind("sqlite_", 0) == 0)
                continue; // SQLite makes its own
            tablas.push_back(sql);
            nombres.push_back(nombre);
        } else if (tipo == "index") {
            (sql.find("UNIQUE") != std::string::npos ? unicos : planos).push_back(sql);
        }
    }
    sqlite3_finalize(s);
    for (const std::string &sql : tablas)
        fallos += sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK;
    for (const std::string &sql : unicos)
        fallos += sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK;

    using Reloj = std::chrono::steady_clock;
    Reloj::duration tiempo{};
    fallos += sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK;
    filas = 0;
    for (const std::string &nombre : nombres) {
        const std::string select = "SELECT * FROM \"" + nombre + "\"";
        sqlite3_prepare_v2(src, select.c_str(), -1, &s, nullptr);
        const int ancho = sqlite3_column_count(s);
        const int porSentencia = std::clamp(999 / std::max(ancho, 1), 1, 32);
        const auto preparar = [&](int n) {
            std::string sql = "INSERT OR REPLACE INTO \"" + nombre + "\" VALUES ";
            for (int r = 0; r < n; ++r) {
                sql += r ? ",(" : "(";
                for (int c = 0; c < ancho; ++c)
                    sql += c ? ",?" : "?";
                sql += ")";
            }
            sqlite3_stmt *w = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &w, nullptr);
            return w;
        };
        sqlite3_stmt *varias = preparar(porSentencia);
        sqlite3_stmt *una = preparar(1);
        std::vector<Valor> valores;
        std::string textos;
        bool quedan = true;
        while (quedan) {
            // A few thousand rows read, untimed.
            valores.clear();
            textos.clear();
            qint64 leidas = 0;
            while (leidas < 4096 && (quedan = sqlite3_step(s) == SQLITE_ROW)) {
                for (int c = 0; c < ancho; ++c) {
                    Valor v{sqlite3_column_type(s, c), 0, 0, 0, 0};
                    if (v.tipo == SQLITE_INTEGER)
                        v.entero = sqlite3_column_int64(s, c);
                    else if (v.tipo == SQLITE_FLOAT)
                        v.real = sqlite3_column_double(s, c);
                    else if (v.tipo == SQLITE_TEXT || v.tipo == SQLITE_BLOB) {
                        const auto *p = static_cast<const char *>(sqlite3_column_blob(s, c));
                        v.desde = textos.size();
                        v.largo = size_t(sqlite3_column_bytes(s, c));
                        textos.append(p ? p : "", v.largo);
                    }
                    valores.push_back(v);
                }
                ++leidas;
            }
            const auto inicio = Reloj::now();
            for (qint64 f = 0; f < leidas;) {
                const int n = leidas - f >= porSentencia ? porSentencia : 1;
                sqlite3_stmt *w = n > 1 ? varias : una;
                for (int k = 0; k < n * ancho; ++k) {
                    const Valor &v = valores[size_t(f * ancho + k)];
                    if (v.tipo == SQLITE_INTEGER)
                        sqlite3_bind_int64(w, k + 1, v.entero);
                    else if (v.tipo == SQLITE_FLOAT)
                        sqlite3_bind_double(w, k + 1, v.real);
                    else if (v.tipo == SQLITE_TEXT)
                        sqlite3_bind_text64(w, k + 1, textos.data() + v.desde, v.largo, SQLITE_STATIC, SQLITE_UTF8);
                    else if (v.tipo == SQLITE_BLOB)
                        sqlite3_bind_blob64(w, k + 1, textos.data() + v.desde, v.largo, SQLITE_STATIC);
                    else
                        sqlite3_bind_null(w, k + 1);
                }
                fallos += sqlite3_step(w) != SQLITE_DONE;
                sqlite3_reset(w);
                f += n;
            }
            tiempo += Reloj::now() - inicio;
            filas += leidas;
        }
        sqlite3_finalize(varias);
        sqlite3_finalize(una);
        sqlite3_finalize(s);
    }
    const auto inicio = Reloj::now();
    for (const std::string &sql : planos)
        fallos += sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK;
    fallos += sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK;
    tiempo += Reloj::now() - inicio;
    sqlite3_close(db);
    sqlite3_close(src);
    QFile::remove(destino);
    return fallos == 0 && filas > 0 ? std::chrono::duration<double>(tiempo).count() : -1;
}

// SQLite inserting as many rows of a narrow table with no index (12 columns of short
// values) through one prepared statement in one transaction. Answers the seconds, or -1
// when SQLite refused any of it.
double referenciaTablaAngosta(const QString &destino, qint64 filas)
{
    QFile::remove(destino);
    sqlite3 *db = nullptr;
    sqlite3_open(destino.toUtf8().constData(), &db);
    int fallos = sqlite3_exec(db,
                              "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c REAL, d REAL, e INTEGER, "
                              "f TEXT, g TEXT, h REAL, i INTEGER, j TEXT, k TEXT)",
                              nullptr, nullptr, nullptr) != SQLITE_OK;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &stmt, nullptr);
    const auto inicio = std::chrono::steady_clock::now();
    fallos += sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK;
    for (qint64 i = 1; i <= filas; ++i) {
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
        fallos += sqlite3_step(stmt) != SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    fallos += sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK;
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QFile::remove(destino);
    return fallos == 0 ? segundos : -1;
}

} // namespace

// The whole restore into a copy (package read, copy filled, indexed, committed and passed
// through the integrity check) in rows per second, beside SQLite filling the same schema
// with the same rows through its C API (the goal's reference: at least half its rate);
// beside it too, SQLite's rate on a narrow table with no index, which holds neither the
// real rows' width nor their indexes. And the memory the restore adds at its peak.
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
    ::sync(); // the package's own writes are not charged to the restore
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

    const QString refRuta = QDir(AppPaths::tempDir()).filePath(u"referencia.db"_s);
    qint64 filasRef = 0;
    ::sync();
    const double refSegundos = referenciaMismoEsquema(ruta, refRuta, filasRef);
    const double angostaSegundos = referenciaTablaAngosta(refRuta, qint64(filas));
    if (filas <= 0 || refSegundos <= 0 || angostaSegundos <= 0) {
        state.SkipWithError("la restauración o una referencia de SQLite falló");
        return;
    }

    state.counters["filas"] = filas;
    state.counters["filas_por_s"] = filas / segundos;
    state.counters["sqlite_filas_por_s"] = double(filasRef) / refSegundos;
    state.counters["proporcion"] = (filas / segundos) / (double(filasRef) / refSegundos);
    state.counters["sqlite_tabla_angosta_filas_por_s"] = filas / angostaSegundos;
    state.counters["proporcion_tabla_angosta"] = (filas / segundos) / (filas / angostaSegundos);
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
