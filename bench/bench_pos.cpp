// The sale screen on the large shop (50,000 products): loading its catalogue (settings,
// products with their prices and search keys, categories) under 150 ms; one keystroke of
// filtering under 8 ms; a 13-character scan (one filter per character) followed by
// Enter under 30 ms in all.
#include "support/large_shop.h"

#include "database/database_helper.h"
#include "features/tienda_pos/services/pos_estado.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
// The code the scan benchmark gives one product for its run, as a scanner reads an EAN-13.
const QString kCodigoEscaneado = u"7501234567890"_s;

// The large shop's own code of a product (the generator's "R-" and six digits).
QString claveGenerada(qint64 id)
{
    return u"R-%1"_s.arg(id, 6, 10, QLatin1Char('0'));
}

void preparar()
{
    const QString root = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(root);
    LargeShop::prepare(root);
    // A run that died mid-scan left its code on a product: the shared file is mended first.
    DatabaseHelper::instance().database().execute(u"UPDATE productos SET clave = printf('R-%06d', id) WHERE clave = ?"_s,
                                                  {kCodigoEscaneado});
}

// One product's code changed for a benchmark and given back when it ends, however it ends.
class ClaveTemporal {
public:
    ClaveTemporal(qint64 id, const QString &clave) : m_id(id)
    {
        DatabaseHelper::instance().database().execute(u"UPDATE productos SET clave = ? WHERE id = ?"_s, {clave, id});
    }
    ~ClaveTemporal()
    {
        try {
            DatabaseHelper::instance().database().execute(u"UPDATE productos SET clave = ? WHERE id = ?"_s,
                                                          {claveGenerada(m_id), m_id});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "the product %lld keeps the scanned code: %s\n", qint64(m_id), e.what());
        }
    }
    ClaveTemporal(const ClaveTemporal &) = delete;
    ClaveTemporal &operator=(const ClaveTemporal &) = delete;

private:
    qint64 m_id;
};

PosEstado &estadoCargado()
{
    static PosEstado *estado = [] {
        preparar();
        auto *e = new PosEstado;
        e->cargar();
        return e;
    }();
    return *estado;
}

const QStringList kTeclas{u"b"_s, u"ba"_s, u"bal"_s, u"balata"_s, u"balata ft"_s, u"balata ft150"_s, u"zzz"_s};
} // namespace

// A reload with nothing written meanwhile, as after the settings screen closes; the first
// load, as the screen opens, is the counter primera_ms.
static void BM_CargarCatalogo(benchmark::State &state)
{
    preparar();
    PosEstado estado;
    // The first load, as when the screen opens, is shown apart from the reloads.
    const auto inicio = std::chrono::steady_clock::now();
    estado.cargar();
    const double primera = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    for (auto _ : state) {
        estado.cargar();
        benchmark::DoNotOptimize(estado.mostrados().size());
    }
    state.counters["productos"] = double(estadoCargado().catalogo().productos().size());
    state.counters["primera_ms"] = primera;
}
BENCHMARK(BM_CargarCatalogo)->Unit(benchmark::kMillisecond)->Iterations(10);

// The reload after a sale of ten products: only their rows are read again.
static void BM_RecargarTrasVenta(benchmark::State &state)
{
    preparar();
    PosEstado estado;
    estado.cargar();
    Database &db = DatabaseHelper::instance().database();
    const QString vendidos = u"UPDATE productos SET stock = stock WHERE id IN (101, 2202, 4303, 8404, 12505, 16606, "
                             "20707, 30808, 40909, 49010)"_s;
    for (auto _ : state) {
        db.execute(vendidos);
        const auto inicio = std::chrono::steady_clock::now();
        estado.cargar();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
}
BENCHMARK(BM_RecargarTrasVenta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_FiltrarPorTecla(benchmark::State &state)
{
    PosEstado &estado = estadoCargado();
    const QString texto = kTeclas.at(int(state.range(0)));
    for (auto _ : state) {
        estado.filtrar(texto);
        benchmark::DoNotOptimize(estado.mostrados().size());
    }
    state.SetLabel(texto.toStdString());
    state.counters["mostrados"] = double(estado.mostrados().size());
}
BENCHMARK(BM_FiltrarPorTecla)->DenseRange(0, int(kTeclas.size()) - 1)->Unit(benchmark::kMillisecond);

// A scanner types the code one character at a time (each filters) and then Enter.
static void BM_EscaneoYEnter(benchmark::State &state)
{
    PosEstado &estado = estadoCargado();
    // By value: the reload below replaces the products a reference would point into.
    const qint64 objetivo = estado.catalogo().productos()[size_t(estado.catalogo().productos().size() / 2)].id;
    const QString &codigo = kCodigoEscaneado;
    const ClaveTemporal clave(objetivo, codigo);
    estado.cargar();
    for (auto _ : state) {
        state.PauseTiming();
        estado.filtrar(QString());
        state.ResumeTiming();
        for (qsizetype n = 1; n <= codigo.size(); ++n)
            estado.filtrar(codigo.left(n));
        const std::optional<ProductoPos> p = estado.productoParaEnter(codigo);
        if (!p || p->id != objetivo || p->clave != codigo) {
            state.SkipWithError("the scanned code did not find its product");
            break;
        }
        benchmark::DoNotOptimize(estado.agregarAlCarrito(*p).resultado);
        state.PauseTiming();
        estado.carrito().vaciar();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EscaneoYEnter)->Unit(benchmark::kMillisecond);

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
