// The catalogue import on the large shop: the preview of a 10,000-row file (half of its
// keys known) and a re-pricing of it; the import of that file against SQLite's C API
// writing the same product inserts, updates and ledger rows (trigger on) in one
// transaction on a copy of the file, in the same run; and a 50,000-row import with a sale
// started meanwhile, which waits for the commit instead of failing.
#include "support/copia_tienda.h"
#include "support/sqlite_referencia.h"

#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "features/inventario/services/vista_previa_importacion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace Referencia;
using namespace VistaPreviaImportacion;

namespace {

// Columns: clave, descripcion, cantidad, precio, costo, unidad, categoria, proveedor.
ImportacionMapeo::MapeoColumnas mapeo()
{
    ImportacionMapeo::MapeoColumnas m = ImportacionMapeo::mapeoVacio();
    const QStringList claves{u"clave"_s, u"descripcion"_s, u"cantidad"_s, u"precio_publico"_s,
                             u"costo"_s, u"unidad_medida"_s, u"categoria"_s, u"proveedor"_s};
    for (int i = 0; i < claves.size(); ++i)
        m[claves.at(i)] = i;
    return m;
}

// A file of `filas` rows: every other row a stored product (its own description and
// prices, so the update leaves its fields as they were), the others new keys.
Hojas::Filas archivo(Database &db, int filas)
{
    Hojas::Filas conocidas;
    db.leer(u"SELECT clave, descripcion, costo, precio_publico FROM productos ORDER BY id LIMIT ?"_s, {filas / 2},
            [&conocidas](const Fila &f) {
                conocidas << QStringList{f.texto(0),
                                         f.texto(1),
                                         u"3"_s,
                                         QString::number(f.real(3), 'f', 2),
                                         QString::number(f.real(2), 'f', 2),
                                         u"PZA"_s,
                                         u"Frenos"_s,
                                         u"Distribuidor Local / Mostrador"_s};
            });
    Hojas::Filas resultado;
    resultado.reserve(filas);
    for (int i = 0; i < filas; ++i) {
        if (i % 2 == 0 && i / 2 < conocidas.size()) {
            resultado << conocidas.at(i / 2);
        } else {
            resultado << QStringList{u"IMPB-%1"_s.arg(i, 6, 10, QLatin1Char('0')),
                                     u"Cadena reforzada 428H %1"_s.arg(i % 97),
                                     QString::number(1 + i % 20),
                                     u"%1.50"_s.arg(100 + i % 400),
                                     u"%1.00"_s.arg(60 + i % 300),
                                     u"PZA"_s,
                                     u"Transmisión"_s,
                                     u"Distribuidor Local / Mostrador"_s};
        }
    }
    return resultado;
}

// What one import adds, to be taken away again so every run starts from the same file.
struct Marca {
    qint64 producto = 0;
    qint64 movimiento = 0;
    qint64 categoria = 0;
    qint64 unidad = 0;
    qint64 proveedor = 0;
};

Marca marcar(Database &db)
{
    const auto max = [&db](const char *tabla) {
        return db.scalar(u"SELECT COALESCE(MAX(id), 0) FROM "_s + QString::fromLatin1(tabla)).toLongLong();
    };
    return {max("productos"), max("inventario_movimientos"), max("categorias"), max("unidades_medida"),
            max("proveedores")};
}

void deshacer(Database &db, const Marca &m)
{
    db.transaction([&](Database &tx) {
        tx.execute(u"UPDATE productos SET stock = stock - (SELECT TOTAL(v.diferencia) FROM inventario_movimientos v "
                   "WHERE v.producto_id = productos.id AND v.id > ?) "
                   "WHERE id IN (SELECT producto_id FROM inventario_movimientos WHERE id > ?)"_s,
                   {m.movimiento, m.movimiento});
        tx.execute(u"DELETE FROM inventario_movimientos WHERE id > ?"_s, {m.movimiento});
        tx.execute(u"DELETE FROM productos WHERE id > ?"_s, {m.producto});
        tx.execute(u"DELETE FROM categorias WHERE id > ?"_s, {m.categoria});
        tx.execute(u"DELETE FROM unidades_medida WHERE id > ?"_s, {m.unidad});
        tx.execute(u"DELETE FROM proveedores WHERE id > ?"_s, {m.proveedor});
    });
}

// The copy the imports write to, and a second copy for SQLite's reference.
DatabaseHelper &copia(const char *nombre)
{
    return CopiaTienda::abrir(QString::fromLatin1(nombre), [](DatabaseHelper &) {});
}

ImportacionCatalogo preparar(Database &db, int filas)
{
    const VistaPrevia vista = generar(archivo(db, filas), mapeo(),
                                      {ModoImportacion::sumar, ModoFijacionPrecio::desdeExcel, 30, true}, leerIndice(db));
    if (vista.totalErrores != 0)
        throw std::runtime_error("filas con error en el archivo de prueba");
    return paraImportar(vista, ModoImportacion::sumar, u"bench.xlsx"_s);
}

// SQLite writing the same rows the import writes: per row its product inserted (stock 0)
// or updated, and its ledger row, whose trigger moves the stock; one transaction.
double referenciaSqlite(const QString &ruta, const ImportacionCatalogo &imp)
{
    Sqlite sqlite(ruta);
    sqlite3_stmt *insertar = sqlite.prepare(
        "INSERT INTO productos (clave, descripcion, compatibilidad, costo, preciodeventa, precio_publico, precio_taller, "
        "precio1, precio2, precio3, stock, stock_minimo, stock_maximo, ubicacion, unidad_medida, unidad_medida_id, "
        "categoria, categoria_id, proveedor_id, almacen, created_at, updated_at) "
        "VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, 5, 5, '', ?, 1, ?, 6, 1, 'Almacen General', ?, ?)");
    sqlite3_stmt *actualizar = sqlite.prepare(
        "UPDATE productos SET descripcion = ?, categoria = ?, categoria_id = 2, unidad_medida = ?, unidad_medida_id = 1, "
        "updated_at = ?, costo = ?, preciodeventa = ?, precio_publico = ?, precio1 = ?, precio2 = ?, precio3 = ?, "
        "precio_taller = ?, proveedor_id = 1 WHERE id = ?");
    sqlite3_stmt *libro = sqlite.prepare(
        "INSERT INTO inventario_movimientos (producto_id, clave, descripcion, tipo, cantidad_anterior, cantidad_nueva, "
        "diferencia, motivo, notas, fecha) VALUES (?, ?, ?, 'entrada', ?, ?, ?, ?, ?, ?)");
    const std::string fecha = "2025-03-09T10:30:00.000";
    const std::string motivo = ImportacionDb::kMotivoSumar.toStdString();
    const auto texto = [](sqlite3_stmt *s, int i, const std::string &t) {
        sqlite3_bind_text(s, i, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
    };
    // The values as SQLite binds them, made before the clock starts.
    struct Nativa {
        std::string clave, descripcion, unidad, categoria, notas;
        double costo, precio, cantidad;
        qint64 id;
    };
    std::vector<Nativa> filas;
    filas.reserve(imp.filas.size());
    for (const FilaCatalogo &f : imp.filas) {
        filas.push_back({f.clave.toStdString(), f.descripcion.toStdString(), f.unidadMedida.toStdString(),
                         f.categoria.toStdString(), u"Archivo: bench.xlsx (Fila %1)"_s.arg(f.numeroFila).toStdString(),
                         f.costo, f.precioVenta, f.cantidad, f.productoId.value_or(0)});
    }
    const auto inicio = Reloj::now();
    sqlite.exec("BEGIN IMMEDIATE");
    for (const Nativa &f : filas) {
        qint64 id = f.id;
        if (id == 0) {
            int i = 1;
            texto(insertar, i++, f.clave);
            texto(insertar, i++, f.descripcion);
            for (int k = 0; k < 7; ++k)
                sqlite3_bind_double(insertar, i++, k == 0 ? f.costo : f.precio);
            texto(insertar, i++, f.unidad);
            texto(insertar, i++, f.categoria);
            texto(insertar, i++, fecha);
            texto(insertar, i++, fecha);
            sqlite.step(insertar);
            id = sqlite3_last_insert_rowid(sqlite.handle());
        } else {
            int i = 1;
            texto(actualizar, i++, f.descripcion);
            texto(actualizar, i++, f.categoria);
            texto(actualizar, i++, f.unidad);
            texto(actualizar, i++, fecha);
            sqlite3_bind_double(actualizar, i++, f.costo);
            for (int k = 0; k < 6; ++k)
                sqlite3_bind_double(actualizar, i++, f.precio);
            sqlite3_bind_int64(actualizar, i++, id);
            sqlite.step(actualizar);
        }
        int i = 1;
        sqlite3_bind_int64(libro, i++, id);
        texto(libro, i++, f.clave);
        texto(libro, i++, f.descripcion);
        sqlite3_bind_double(libro, i++, 0);
        sqlite3_bind_double(libro, i++, f.cantidad);
        sqlite3_bind_double(libro, i++, f.cantidad);
        texto(libro, i++, motivo);
        texto(libro, i++, f.notas);
        texto(libro, i++, fecha);
        sqlite.step(libro);
    }
    sqlite.exec("COMMIT");
    const double t = segundosDesde(inicio);
    sqlite3_finalize(insertar);
    sqlite3_finalize(actualizar);
    sqlite3_finalize(libro);
    return t;
}

} // namespace

// The preview of a 10,000-row file, half of its keys known: the catalogue read and indexed,
// every row checked, matched and priced (ms; the goal is under 100).
static void BM_VistaPrevia10000(benchmark::State &state)
{
    auto &helper = copia("importacion");
    Database &db = helper.database();
    const Hojas::Filas filas = archivo(db, 10'000);
    const Parametros p{ModoImportacion::reemplazar, ModoFijacionPrecio::desdeExcel, 30, true};
    int actualizar = 0;
    for (auto _ : state) {
        const VistaPrevia vista = generar(filas, mapeo(), p, leerIndice(db));
        actualizar = vista.totalActualizar;
        benchmark::DoNotOptimize(vista.filas.data());
    }
    state.counters["actualizar"] = actualizar;
    helper.closeForTests();
}
BENCHMARK(BM_VistaPrevia10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A re-pricing of those 10,000 rows at a new margin (ms; the goal is under 10).
static void BM_Reprecio10000(benchmark::State &state)
{
    auto &helper = copia("importacion");
    Database &db = helper.database();
    VistaPrevia vista = generar(archivo(db, 10'000), mapeo(), {}, leerIndice(db));
    double margen = 20;
    for (auto _ : state) {
        margen = margen >= 50 ? 20 : margen + 5;
        benchmark::DoNotOptimize(aplicarMargenMasivo(vista, true, margen));
    }
    helper.closeForTests();
}
BENCHMARK(BM_Reprecio10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The import of the 10,000 rows (5,000 products created, 5,000 updated, 10,000 ledger rows)
// against SQLite's C API writing the same on a copy of the file (rows per second; razon =
// the import's share of SQLite's rate, the goal being at least 0.5 and 20,000 rows/s).
static void BM_Importar10000ContraSqlite(benchmark::State &state)
{
    const QString rutaReferencia = copia("importacion_ref").databasePath();
    DatabaseHelper::instance().closeForTests();
    auto &helper = copia("importacion");
    Database &db = helper.database();
    const QString ruta = helper.databasePath();
    const ImportacionCatalogo imp = preparar(db, 10'000);
    double tPrograma = 0;
    double tSqlite = 0;
    int vueltas = 0;
    for (auto _ : state) {
        const Marca marca = marcar(db);
        const auto inicio = Reloj::now();
        benchmark::DoNotOptimize(ImportacionDb::importarCatalogoAparte(ruta, imp));
        const double t = segundosDesde(inicio);
        state.SetIterationTime(t);
        tPrograma += t;
        deshacer(db, marca);

        // The reference on its own copy, undone the same way.
        {
            const QString nombre = u"bench_ref"_s;
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
                c.setDatabaseName(rutaReferencia);
                c.open();
            }
            {
                Database ref(nombre);
                const Marca m = marcar(ref);
                tSqlite += referenciaSqlite(rutaReferencia, imp);
                deshacer(ref, m);
            }
            QSqlDatabase::database(nombre, false).close();
            QSqlDatabase::removeDatabase(nombre);
        }
        ++vueltas;
    }
    const double filas = double(imp.filas.size()) * vueltas;
    state.counters["programa_filas_s"] = filas / tPrograma;
    state.counters["sqlite_filas_s"] = filas / tSqlite;
    state.counters["razon"] = tSqlite / tPrograma;
    helper.closeForTests();
}
BENCHMARK(BM_Importar10000ContraSqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 50,000 rows in one import, with a sale's write started on another connection once the
// import holds the write lock: the sale waits (busy time-out 5 s) and then commits
// (ms of the import; venta_espera_ms, and venta_ok 1 when the sale went through).
static void BM_Importar50000ConVenta(benchmark::State &state)
{
    auto &helper = copia("importacion");
    Database &db = helper.database();
    const QString ruta = helper.databasePath();
    const ImportacionCatalogo imp = preparar(db, 50'000);
    double espera = 0;
    bool ventaOk = true;
    for (auto _ : state) {
        const Marca marca = marcar(db);
        std::atomic<bool> empezada{false};
        std::thread venta;
        const auto inicio = Reloj::now();
        ImportacionDb::importarCatalogoAparte(ruta, imp, [&](int hechas, int) {
            if (hechas > 0 && !empezada.exchange(true)) {
                venta = std::thread([&] {
                    try {
                        Sqlite sqlite(ruta);
                        TransaccionDeUnaFila fila(sqlite);
                        espera += fila.medir();
                    } catch (const std::exception &) {
                        ventaOk = false;
                    }
                });
            }
        });
        const double t = segundosDesde(inicio);
        if (venta.joinable())
            venta.join();
        state.SetIterationTime(t);
        deshacer(db, marca);
    }
    state.counters["filas"] = double(imp.filas.size());
    state.counters["venta_espera_ms"] = espera * 1e3 / double(state.iterations());
    state.counters["venta_ok"] = ventaOk ? 1 : 0;
    helper.closeForTests();
}
BENCHMARK(BM_Importar50000ConVenta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
