// The customer directory and every customer picker load again at each keystroke: the
// search query and the count of live customers. Run on a directory of 20,000 customers
// with 30,000 motorcycles, typed one character at a time.
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kClientes = 20'000;
constexpr int kMotos = 30'000;

const QStringList kNombres{u"José"_s,   u"María"_s,    u"Juan"_s,  u"Guadalupe"_s, u"Luis"_s,   u"Ana"_s,
                           u"Miguel"_s, u"Rosa"_s,     u"Jesús"_s, u"Verónica"_s,  u"Héctor"_s, u"Sofía"_s,
                           u"Raúl"_s,   u"Patricia"_s, u"Óscar"_s, u"Alejandra"_s, u"Iván"_s,   u"Mónica"_s};
const QStringList kApellidos{u"Hernández"_s, u"García"_s,    u"Martínez"_s, u"López"_s,     u"González"_s,
                             u"Pérez"_s,     u"Rodríguez"_s, u"Sánchez"_s,  u"Ramírez"_s,   u"Cruz"_s,
                             u"Flores"_s,    u"Gómez"_s,     u"Morales"_s,  u"Vázquez"_s,   u"Jiménez"_s,
                             u"Reyes"_s,     u"Díaz"_s,      u"Torres"_s,   u"Gutiérrez"_s, u"Ruiz"_s};
const QStringList kModelos{u"Italika FT150"_s, u"Italika DM150"_s, u"Honda Cargo 150"_s, u"Bajaj Pulsar NS200"_s,
                           u"Yamaha FZ"_s,     u"Suzuki AX100"_s,  u"Vento Rocketman"_s, u"Italika 250Z"_s};

// A directory of its own, written once per build folder through the bulk insert.
void preparar()
{
    static bool listo = false;
    if (listo)
        return;
    listo = true;
    AppPaths::overrideRoot(QStringLiteral(RAVELTO_BENCH_DATA_DIR "/clientes_shop"));
    KeyValueStore::instance().reopen();
    auto &helper = DatabaseHelper::instance();
    helper.closeForTests();
    const QString path = helper.databasePath();
    const QString marca = path + u".clientes-complete"_s;
    if (QFile::exists(marca)) {
        helper.database();
        return;
    }
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
    Database &db = helper.database();
    std::mt19937 random(20250309);
    const auto pick = [&random](const QStringList &items) {
        return items.at(std::uniform_int_distribution<int>(0, int(items.size()) - 1)(random));
    };
    QList<QVariantList> clientes;
    for (int id = 1; id <= kClientes; ++id) {
        const QString fecha = u"2024-05-01T10:00:00.000"_s;
        clientes << QVariantList{id,
                                 u"%1 %2 %3"_s.arg(pick(kNombres), pick(kApellidos), pick(kApellidos)),
                                 u"55%1"_s.arg(10'000'000 + id * 37),
                                 id % 4 == 0 ? QVariant(u"cliente%1@correo.mx"_s.arg(id)) : QVariant(),
                                 id % 9 == 0 ? QVariant(u"XAXX%1AAA"_s.arg(100000 + id)) : QVariant(u""_s),
                                 id % 7 == 0 ? 10.0 : 0.0,
                                 fecha,
                                 fecha};
    }
    db.insertarMuchos(u"clientes"_s,
                      {u"id"_s, u"nombre"_s, u"telefono"_s, u"correo"_s, u"rfc"_s, u"porcentaje_descuento"_s,
                       u"fecha_registro"_s, u"created_at"_s},
                      clientes);
    QList<QVariantList> motos;
    for (int i = 1; i <= kMotos; ++i) {
        const int cliente = i <= kClientes ? i : 1 + (i * 7) % kClientes;
        motos << QVariantList{cliente,
                              pick(kModelos),
                              2012 + i % 14,
                              u"%1%2"_s.arg(QChar(u'A' + i % 26)).arg(i, 5, 10, QLatin1Char('0')),
                              u"2024-05-01T10:00:00.000"_s,
                              u"2024-05-01T10:00:00.000"_s};
    }
    db.insertarMuchos(
        u"motocicletas"_s,
        {u"cliente_id"_s, u"marca_modelo"_s, u"anio"_s, u"placas"_s, u"fecha_registro"_s, u"created_at"_s}, motos);
    db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    QFile(marca).open(QIODevice::WriteOnly);
}

const QStringList kTecleos{u"hernandez"_s, u"5510"_s, u"ft150"_s, u"b00"_s, u"rosa lop"_s};
} // namespace

// Rows a list reads for its first screenful; the rest follow as it scrolls.
constexpr qsizetype kPagina = 40;

// One keystroke as the directory runs it: the typed text so far filtered over the keys
// read when the list opened, and the rows of the first screenful of matches. Each
// argument is one typed text, keystroke by keystroke; the time is per keystroke.
static void BM_BusquedaClientesPorTecla(benchmark::State &state)
{
    preparar();
    ClientesDb &clientes = DatabaseHelper::instance().clientes();
    const BuscadorClientes buscador = clientes.buscadorClientes();
    const QString texto = kTecleos.at(state.range(0));
    qsizetype encontrados = 0;
    double segundos = 0;
    qint64 teclas = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (qsizetype n = 1; n <= texto.size(); ++n, ++teclas) {
            const QList<CoincidenciaCliente> ids = buscador.filtrar(texto.left(n));
            const Rows filas = clientes.getClientesEncontrados(ids.mid(0, kPagina));
            benchmark::DoNotOptimize(filas);
            encontrados = ids.size();
        }
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    state.SetLabel(texto.toStdString());
    state.counters["encontrados"] = double(encontrados);
    state.counters["ms_por_tecla"] = segundos * 1e3 / double(teclas);
}
BENCHMARK(BM_BusquedaClientesPorTecla)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Opening the directory: every customer's keys and the first screenful of rows.
static void BM_AbrirDirectorioClientes(benchmark::State &state)
{
    preparar();
    ClientesDb &clientes = DatabaseHelper::instance().clientes();
    for (auto _ : state) {
        const BuscadorClientes buscador = clientes.buscadorClientes();
        const Rows filas = clientes.getClientesEncontrados(buscador.filtrar({}).mid(0, kPagina));
        benchmark::DoNotOptimize(filas);
    }
}
BENCHMARK(BM_AbrirDirectorioClientes)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DatabaseHelper almacen; // the data store, closed before the application object goes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
