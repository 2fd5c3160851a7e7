// The data store's own paths against SQLite itself, measured in the same run on the large
// shop: saving an order against one flushed single-row transaction, the bulk insert
// against SQLite's rate for the same rows in one transaction, the typed read against the
// C API filling the same records. Each prints both figures and their ratio.
#include "support/large_shop.h"
#include "support/sqlite_referencia.h"

#include "database/database_helper.h"
#include "database/ordenes/ordenes_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Referencia;

void informar(benchmark::State &state, const char *programa, double tPrograma, const char *sqlite, double tSqlite)
{
    state.counters[programa] = tPrograma * 1e3;
    state.counters[sqlite] = tSqlite * 1e3;
    state.counters["razon"] = tSqlite > 0 ? tPrograma / tSqlite : 0;
}

} // namespace

// A 10-line order saved by the program against one single-row transaction flushed by
// SQLite on the same file (both in ms per save; razon = order / transaction).
static void BM_GuardarOrden10LineasContraTransaccion(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &db = helper.database();
    const qint64 ultimaOrden = db.scalar(u"SELECT MAX(id) FROM ordenes_servicio"_s).toLongLong();
    const qint64 ultimoMovimiento = db.scalar(u"SELECT MAX(id) FROM inventario_movimientos"_s).toLongLong();
    const LargeShop::OrdenDePrueba prueba = LargeShop::ordenDePrueba(10, 4'621);
    const Rows &lineas = prueba.lineas;
    const Row &orden = prueba.orden;

    Sqlite sqlite(helper.databasePath());
    TransaccionDeUnaFila referencia(sqlite);
    double tOrden = 0;
    double tFila = 0;
    qint64 n = 0;
    for (auto _ : state) {
        // The form takes its folio when it opens, not when it saves.
        Row conFolio = orden;
        conFolio.insert(u"folio"_s, helper.ordenes().getNextOrdenServicioFolio());
        auto inicio = Reloj::now();
        benchmark::DoNotOptimize(helper.ordenes().saveOrdenServicio(conFolio, lineas, true));
        const double orden = segundosDesde(inicio);

        ++n;
        const double transaccion = referencia.medir();

        state.SetIterationTime(orden);
        tOrden += orden;
        tFila += transaccion;
    }
    informar(state, "orden_ms", tOrden / double(n), "transaccion_ms", tFila / double(n));

    // Leave the shared file as it was for the next run.
    LargeShop::deshacerOrdenes(db, ultimaOrden, ultimoMovimiento);
    helper.closeForTests();
}
BENCHMARK(BM_GuardarOrden10LineasContraTransaccion)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {

constexpr int kProductos = 50'000;

const QStringList kColumnasProducto{u"uuid"_s,         u"clave"_s,          u"descripcion"_s,   u"compatibilidad"_s,
                                    u"costo"_s,        u"precio_publico"_s, u"precio_taller"_s, u"precio1"_s,
                                    u"precio2"_s,      u"precio3"_s,        u"preciodeventa"_s, u"stock"_s,
                                    u"stock_minimo"_s, u"ubicacion"_s,      u"categoria"_s,     u"codigo_barras"_s,
                                    u"marca"_s,        u"created_at"_s,     u"updated_at"_s};

QList<QVariantList> filasProducto()
{
    QList<QVariantList> filas;
    filas.reserve(kProductos);
    for (int i = 1; i <= kProductos; ++i) {
        const double costo = 20.0 + (i % 2480);
        const double precio = std::round(costo * 140.0) / 100.0;
        const QString fecha = u"2025-03-%1T10:00:00.000"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        filas << QVariantList{u"imp-%1"_s.arg(i),
                              u"IMP-%1"_s.arg(i, 6, 10, QLatin1Char('0')),
                              u"Balata delantera Italika FT150 %1"_s.arg(i % 97),
                              u"Italika FT150"_s,
                              costo,
                              precio,
                              precio,
                              precio,
                              precio,
                              precio,
                              precio,
                              double(i % 40),
                              5.0,
                              u"Estante %1-%2"_s.arg(QChar(u'A' + i % 8)).arg(i % 12),
                              u"Frenos"_s,
                              u"751%1"_s.arg(i, 10, 10, QLatin1Char('0')),
                              u"Genérica"_s,
                              fecha,
                              fecha};
    }
    return filas;
}

// The product table of the large shop (with its indexes and triggers), in an empty file.
QStringList esquemaProductos()
{
    auto &helper = abrirTienda();
    QStringList sql;
    for (const Row &row :
         helper.database().rawQuery(u"SELECT sql FROM sqlite_master WHERE tbl_name = 'productos' AND sql IS NOT NULL "
                                    "ORDER BY type = 'table' DESC"_s))
        sql << rowText(row, u"sql"_s);
    helper.closeForTests();
    return sql;
}

} // namespace

// 50,000 products through the program's bulk insert against SQLite inserting the same
// rows in one transaction, each into a fresh scratch file (rows per second; razon =
// program / SQLite, the target being at least 0.6).
static void BM_InsertarMuchosContraSqlite(benchmark::State &state)
{
    const QStringList esquema = esquemaProductos();
    const QList<QVariantList> filas = filasProducto();
    // SQLite's side binds values already in its own form.
    struct Valor {
        bool texto;
        std::string t;
        double r;
    };
    std::vector<std::vector<Valor>> nativas;
    nativas.reserve(filas.size());
    for (const QVariantList &fila : filas) {
        std::vector<Valor> valores;
        for (const QVariant &v : fila) {
            if (v.typeId() == QMetaType::QString)
                valores.push_back({true, v.toString().toStdString(), 0});
            else
                valores.push_back({false, {}, v.toDouble()});
        }
        nativas.push_back(std::move(valores));
    }
    std::string insert = "INSERT INTO productos (" + kColumnasProducto.join(u", "_s).toStdString() + ") VALUES (";
    for (int i = 0; i < kColumnasProducto.size(); ++i)
        insert += i ? ", ?" : "?";
    insert += ")";

    QTemporaryDir dir;
    double tPrograma = 0;
    double tSqlite = 0;
    int vueltas = 0;
    for (auto _ : state) {
        const QString rutaPrograma = dir.filePath(u"programa_%1.db"_s.arg(vueltas));
        const QString rutaSqlite = dir.filePath(u"sqlite_%1.db"_s.arg(vueltas));
        ++vueltas;
        {
            const QString nombre = u"bench_masivo"_s;
            {
                QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
                conexion.setDatabaseName(rutaPrograma);
                if (!conexion.open())
                    throw std::runtime_error("open");
            }
            {
                Database db(nombre);
                db.execute(u"PRAGMA journal_mode = WAL"_s);
                db.execute(u"PRAGMA synchronous = FULL"_s);
                for (const QString &sql : esquema)
                    db.execute(sql);
                const auto inicio = Reloj::now();
                benchmark::DoNotOptimize(db.insertarMuchos(u"productos"_s, kColumnasProducto, filas));
                const double t = segundosDesde(inicio);
                tPrograma += t;
                state.SetIterationTime(t);
            }
            QSqlDatabase::database(nombre, false).close();
            QSqlDatabase::removeDatabase(nombre);
        }
        {
            Sqlite sqlite(rutaSqlite);
            for (const QString &sql : esquema)
                sqlite.exec(sql.toUtf8().constData());
            const auto inicio = Reloj::now();
            sqlite3_stmt *stmt = sqlite.prepare(insert.c_str());
            sqlite.exec("BEGIN IMMEDIATE");
            for (const auto &fila : nativas) {
                for (int i = 0; i < int(fila.size()); ++i) {
                    if (fila[i].texto)
                        sqlite3_bind_text(stmt, i + 1, fila[i].t.c_str(), int(fila[i].t.size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_double(stmt, i + 1, fila[i].r);
                }
                sqlite.step(stmt);
            }
            sqlite.exec("COMMIT");
            sqlite3_finalize(stmt);
            tSqlite += segundosDesde(inicio);
        }
    }
    state.counters["programa_filas_s"] = kProductos * vueltas / tPrograma;
    state.counters["sqlite_filas_s"] = kProductos * vueltas / tSqlite;
    state.counters["razon"] = tSqlite / tPrograma; // share of SQLite's rate
}
BENCHMARK(BM_InsertarMuchosContraSqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// The record a sale screen's catalogue keeps of each product.
struct ProductoVenta {
    qint64 id = 0;
    QString clave;
    QString descripcion;
    QString codigoBarras;
    QString categoria;
    double precio = 0;
    double stock = 0;
};

const char *const kCatalogo = "SELECT id, clave, descripcion, codigo_barras, categoria, precio_publico, stock "
                              "FROM productos ORDER BY id";

QString textoC(sqlite3_stmt *stmt, int i)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)) : QString();
}

} // namespace

// 50,000 products read into the catalogue's records through the typed read against the
// C API filling the same records (ms per read; razon = typed / C API, target at most 2).
// The row maps' time is shown for reference, and the driver's floor (vacia: the same
// rows stepped through Qt with no column read).
static void BM_LecturaTipadaContraApiC(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Database &db = helper.database();
    Sqlite sqlite(helper.databasePath());
    sqlite3_stmt *stmt = sqlite.prepare(kCatalogo);
    const QString sql = QString::fromLatin1(kCatalogo);
    double tTipada = 0;
    double tC = 0;
    double tMapas = 0;
    double tVacia = 0;
    int vueltas = 0;
    qsizetype filas = 0;
    for (auto _ : state) {
        std::vector<ProductoVenta> tipada;
        tipada.reserve(kProductos);
        auto inicio = Reloj::now();
        db.leer(sql, {}, [&](const Fila &f) {
            tipada.push_back({f.entero(0), f.texto(1), f.texto(2), f.texto(3), f.texto(4), f.real(5), f.real(6)});
        });
        const double t = segundosDesde(inicio);
        tTipada += t;
        state.SetIterationTime(t);

        std::vector<ProductoVenta> nativa;
        nativa.reserve(kProductos);
        inicio = Reloj::now();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            nativa.push_back({sqlite3_column_int64(stmt, 0), textoC(stmt, 1), textoC(stmt, 2), textoC(stmt, 3),
                              textoC(stmt, 4), sqlite3_column_double(stmt, 5), sqlite3_column_double(stmt, 6)});
        }
        sqlite3_reset(stmt);
        tC += segundosDesde(inicio);

        inicio = Reloj::now();
        qint64 cuenta = 0;
        db.leer(sql, {}, [&](const Fila &) { ++cuenta; });
        tVacia += segundosDesde(inicio);
        inicio = Reloj::now();
        const Rows mapas = db.rawQuery(sql);
        tMapas += segundosDesde(inicio);

        if (tipada.size() != nativa.size() || qsizetype(tipada.size()) != mapas.size())
            throw std::runtime_error("lecturas distintas");
        filas = mapas.size();
        ++vueltas;
    }
    sqlite3_finalize(stmt);
    state.counters["filas"] = double(filas);
    state.counters["mapas_ms"] = tMapas * 1e3 / vueltas;
    state.counters["vacia_ms"] = tVacia * 1e3 / vueltas;
    informar(state, "tipada_ms", tTipada / vueltas, "api_c_ms", tC / vueltas);
    helper.closeForTests();
}
BENCHMARK(BM_LecturaTipadaContraApiC)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
