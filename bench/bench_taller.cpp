// The workshop resources on the large shop with 2,000 tools and 20,000 loans, a dozen
// mechanics on its orders and four sellers on its sales: the tools screen's load, a month
// of commissions, the motorcycle list's load and keystroke, and the open-order count.
// Each beside a reference of the same run: SQLite's own walk of the rows the path reads.
// On a copy of its own with 200 mechanics: the mechanics screen's keystroke, one
// motorcycle's history, and the workshop hub shown with its count.
#include "support/copia_tienda.h"
#include "support/sqlite_referencia.h"
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "features/servicios/services/herramientas_inventario.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/mecanicos_list_screen.h"
#include "features/servicios/presentation/servicios_menu_screen.h"
#include "features/servicios/presentation/vehiculos_historial_screen.h"
#include "features/servicios/services/listas_taller.h"
#include "features/tienda_pos/presentation/ventas_cotizaciones_menu_screen.h"
#include "utils/clock.h"
#include "widgets/bottom_sheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kHerramientas = 2'000;
constexpr int kPrestamos = 20'000;
constexpr int kMecanicos = 12;
const QDateTime kMesDesde(QDate(2024, 8, 1), QTime(0, 0));
const QDateTime kMesHasta(QDate(2024, 8, 31), QTime(23, 59, 59));

void sembrar(DatabaseHelper &helper)
{
    Database &db = helper.database();
    QRandomGenerator azar(41);
    const QStringList categorias = HerramientasInventario::categorias();
    db.transaction([&](Database &tx) {
        for (int i = 1; i <= kMecanicos; ++i)
            tx.insert(u"mecanicos"_s, Row{{u"nombre"_s, u"Mecánico %1"_s.arg(i, 2, 10, QChar(u'0'))},
                                          {u"tipo_nivel"_s, i % 3 == 0 ? u"Técnico Maestro"_s : u"Técnico A"_s},
                                          {u"descripcion_nivel"_s, u"Nivel"_s},
                                          {u"activo"_s, i == kMecanicos ? 0 : 1},
                                          {u"porcentaje_comision"_s, 5.0 + i},
                                          {u"tipo_comision"_s, i % 2 ? u"mano_obra"_s : u"total_orden"_s}});
        for (int i = 1; i <= 3; ++i)
            tx.insert(u"usuarios"_s, Row{{u"uuid"_s, u"usr-bench-%1"_s.arg(i)},
                                         {u"nombre"_s, u"Vendedor %1"_s.arg(i)},
                                         {u"rol"_s, u"vendedor"_s},
                                         {u"activo"_s, 1},
                                         {u"porcentaje_comision"_s, 1.5 * i}});
        // Orders finished or delivered, each by one mechanic's name or assignment.
        tx.execute(u"UPDATE ordenes_servicio SET mecanico_asignado = 'Mecánico ' || printf('%02d', id % 11 + 1), "
                   "estado = CASE id % 4 WHEN 0 THEN 'terminado' WHEN 1 THEN 'entregado' ELSE estado END"_s);
        tx.execute(u"INSERT INTO orden_servicio_mecanicos (orden_id, mecanico_id, mecanico_nombre, tipo_nivel, "
                   "fecha_asignacion, activo) SELECT id, (id * 7) % 11 + 1, 'M', 'Técnico A', fecha_ingreso, 1 "
                   "FROM ordenes_servicio WHERE id % 3 = 0"_s);
        tx.execute(u"UPDATE ventas SET usuario_id = 'usr-bench-' || (id % 4) WHERE id % 4 > 0"_s);
        for (int i = 1; i <= kHerramientas; ++i)
            tx.insert(u"taller_herramientas"_s,
                      Row{{u"codigo_interno"_s, u"HT-%1"_s.arg(i, 4, 10, QChar(u'0'))},
                          {u"nombre"_s, u"Herramienta %1"_s.arg(i, 4, 10, QChar(u'0'))},
                          {u"marca"_s, i % 2 ? u"Truper"_s : u"Snap-on"_s},
                          {u"numero_serie"_s, u"SN-%1"_s.arg(i * 37)},
                          {u"categoria"_s, categorias.at(i % categorias.size())},
                          {u"estado"_s, u"disponible"_s},
                          {u"created_at"_s, u"2024-01-01T09:00:00.000"_s},
                          {u"updated_at"_s, u"2024-01-01T09:00:00.000"_s}});
        // Closed loans over two years; the last 150 stay open, one tool each.
        QDateTime fecha(QDate(2023, 1, 1), QTime(8, 0));
        for (int i = 1; i <= kPrestamos; ++i) {
            fecha = fecha.addSecs(3'000 + azar.bounded(1'000));
            const bool abierto = i > kPrestamos - 150;
            const int herramienta = abierto ? i - (kPrestamos - 150) : int(azar.bounded(kHerramientas)) + 1;
            tx.insert(u"taller_herramientas_prestamos"_s,
                      Row{{u"herramienta_id"_s, herramienta},
                          {u"mecanico_id"_s, i % 11 + 1},
                          {u"mecanico_nombre"_s, u"Mecánico %1"_s.arg(i % 11 + 1, 2, 10, QChar(u'0'))},
                          {u"orden_folio"_s, i % 5 ? QVariant() : QVariant(u"OT-%1"_s.arg(i))},
                          {u"fecha_prestamo"_s, fecha.toString(Qt::ISODateWithMs)},
                          {u"fecha_devolucion"_s,
                           abierto ? QVariant() : QVariant(fecha.addSecs(1'800).toString(Qt::ISODateWithMs))},
                          {u"estado_entrega"_s, abierto ? u"en_uso"_s : u"devuelto_bueno"_s}});
            if (abierto)
                tx.execute(u"UPDATE taller_herramientas SET estado = 'prestada' WHERE id = ?"_s, {herramienta});
        }
        tx.execute(u"UPDATE taller_herramientas SET estado = 'mantenimiento' WHERE id % 50 = 7"_s);
        tx.execute(u"UPDATE taller_herramientas SET estado = 'baja' WHERE id % 97 = 5"_s);
        return 0;
    });
}

constexpr int kMecanicosCatalogo = 200;

// 200 mechanics of every level (and a few level texts of other spellings), one in seven
// inactive and a few without a stored flag.
void sembrarMecanicos(DatabaseHelper &helper)
{
    const QStringList nombres{u"José"_s, u"María"_s, u"Luis"_s, u"Ana"_s, u"Jorge"_s, u"Rosa"_s, u"Pedro"_s,
                              u"Lucía"_s, u"Miguel"_s, u"Elena"_s, u"Raúl"_s, u"Sofía"_s, u"Iván"_s, u"Paola"_s};
    const QStringList apellidos{u"Hernández"_s, u"García"_s, u"Martínez"_s, u"López"_s, u"González"_s,
                                u"Pérez"_s, u"Rodríguez"_s, u"Sánchez"_s, u"Ramírez"_s, u"Cruz"_s};
    const QStringList especialidades{u"Frenos y suspensión"_s, u"Inyección electrónica"_s, u"Motor de 4 tiempos"_s,
                                     u"Sistema eléctrico"_s, u"Carburación"_s, u"Transmisión y clutch"_s, QString()};
    const QStringList niveles{u"Técnico Maestro"_s, u"Técnico A"_s, u"Técnico B"_s, u"Técnico C"_s, u"tecnico b"_s};
    helper.database().transaction([&](Database &tx) {
        for (int i = 1; i <= kMecanicosCatalogo; ++i) {
            const QString nivel = niveles.at(i % niveles.size());
            tx.insert(u"mecanicos"_s,
                      Row{{u"nombre"_s, u"%1 %2 %3"_s.arg(nombres.at(i % nombres.size()),
                                                         apellidos.at((i / nombres.size()) % apellidos.size()))
                                            .arg(i)},
                          {u"telefono"_s, u"33 %1 %2"_s.arg(1000 + i).arg(2000 + 7 * i)},
                          {u"tipo_nivel"_s, nivel},
                          {u"descripcion_nivel"_s, QString(u"Nivel "_s + nivel)},
                          {u"especialidad"_s, especialidades.at(i % especialidades.size())},
                          {u"activo"_s, i % 7 == 0 ? QVariant(0) : i % 11 == 0 ? QVariant() : QVariant(1)},
                          {u"created_at"_s, u"2024-01-01T09:00:00.000"_s}});
        }
        return 0;
    });
}

// The copy each benchmark reads; the one opened last stays open.
DatabaseHelper &abrirCopia(const QString &nombre, const std::function<void(DatabaseHelper &)> &semilla)
{
    static QString abierta;
    if (abierta == nombre)
        return DatabaseHelper::instance();
    abierta = nombre;
    return CopiaTienda::abrir(nombre, semilla);
}

DatabaseHelper &abrirTienda()
{
    return abrirCopia(u"taller"_s, sembrar);
}

DatabaseHelper &abrirMecanicos()
{
    return abrirCopia(u"taller_mecanicos"_s, sembrarMecanicos);
}

// Runs the events a change posted: layouts, deferred deletes and the paint of what shows.
void asentar()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A screen shown at the size of a counter PC's window, after its first load.
template <typename S>
void mostrar(S &screen)
{
    screen.resize(1280, 900);
    screen.show();
    for (int i = 0; i < 5 && screen.cargando(); ++i)
        asentar();
}

// A search typed letter by letter: a word, a surname without its accent, a phone.
const QStringList &teclasMecanicos()
{
    static const QStringList teclas{u"f"_s,  u"fr"_s,   u"fre"_s, u"fren"_s, u"frenos"_s, u"l"_s,    u"lo"_s,
                                    u"lop"_s, u"lope"_s, u"lopez"_s, u"3"_s,  u"33"_s,     u"33 10"_s};
    return teclas;
}

// SQLite alone stepping every row of `sql` on its own connection to the same file.
double caminar(Referencia::Sqlite &sqlite, const char *sql)
{
    sqlite3_stmt *stmt = sqlite.prepare(sql);
    const auto inicio = Referencia::Reloj::now();
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    const double s = Referencia::segundosDesde(inicio);
    sqlite3_finalize(stmt);
    return s;
}

// Times `medida` as the benchmark, and SQLite's walk of `referencias` (five times, after
// the timed loop) as the counter "sqlite_ms", in the same run on the same file.
template <typename F>
void conReferencia(benchmark::State &state, F &&medida, const std::vector<const char *> &referencias,
                   DatabaseHelper &(*abrir)() = abrirTienda)
{
    abrir();
    for (auto _ : state)
        medida();
    Referencia::Sqlite sqlite(DatabaseHelper::instance().databasePath());
    constexpr int kVeces = 5;
    double referencia = 0;
    for (int i = 0; i < kVeces; ++i)
        for (const char *sql : referencias)
            referencia += caminar(sqlite, sql);
    state.counters["sqlite_ms"] = referencia * 1e3 / kVeces;
}
} // namespace

// The five reads of the tools screen, as its start-up load and every keystroke make them.
static void BM_HerramientasCargaCompleta(benchmark::State &state)
{
    conReferencia(
        state,
        [] { benchmark::DoNotOptimize(HerramientasInventario::cargar({}, u"todos"_s, u"todos"_s)); },
        {"SELECT * FROM taller_herramientas ORDER BY nombre",
         "SELECT * FROM taller_herramientas_prestamos WHERE fecha_devolucion IS NULL OR estado_entrega = 'en_uso'",
         "SELECT * FROM taller_herramientas_prestamos ORDER BY fecha_prestamo DESC LIMIT 50",
         "SELECT estado FROM taller_herramientas", "SELECT * FROM mecanicos WHERE activo = 1 ORDER BY nombre"});
}
BENCHMARK(BM_HerramientasCargaCompleta)->Unit(benchmark::kMillisecond);

// The same load with a search typed and the written-off filter (two states kept by state).
static void BM_HerramientasCargaFiltrada(benchmark::State &state)
{
    conReferencia(
        state,
        [] { benchmark::DoNotOptimize(HerramientasInventario::cargar(u"truper"_s, u"todos"_s, u"baja"_s)); },
        {"SELECT * FROM taller_herramientas WHERE marca LIKE '%truper%' ORDER BY nombre"});
}
BENCHMARK(BM_HerramientasCargaFiltrada)->Unit(benchmark::kMillisecond);

// August 2024: about 6,000 sales and 600 orders of the period, 11 mechanics, 4 sellers.
static void BM_ComisionesDelMes(benchmark::State &state)
{
    conReferencia(
        state,
        [] {
            benchmark::DoNotOptimize(
                DatabaseHelper::instance().taller().calcularReporteComisiones(kMesDesde, kMesHasta));
        },
        {"SELECT id, total, usuario_id FROM ventas WHERE fecha >= '2024-08-01' AND fecha < '2024-09-01'",
         "SELECT id, mano_obra, total, mecanico_asignado FROM ordenes_servicio WHERE fecha_ingreso >= '2024-08-01' "
         "AND fecha_ingreso < '2024-09-01'"});
}
BENCHMARK(BM_ComisionesDelMes)->Unit(benchmark::kMillisecond);

static void BM_MotosCarga(benchmark::State &state)
{
    conReferencia(
        state,
        [] {
            ListasTaller::Motocicletas motos;
            motos.cargar();
            benchmark::DoNotOptimize(motos.motos().size());
        },
        {"SELECT m.*, c.nombre, c.telefono, c.correo FROM motocicletas m LEFT JOIN clientes c ON m.cliente_id = c.id "
         "WHERE COALESCE(m.is_deleted, 0) = 0 ORDER BY m.marca_modelo"});
}
BENCHMARK(BM_MotosCarga)->Unit(benchmark::kMillisecond);

// One keystroke of the motorcycle search: a plate's digits, which match a handful.
static void BM_MotosTecla(benchmark::State &state)
{
    abrirTienda();
    ListasTaller::Motocicletas motos;
    motos.cargar();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(motos.filtrar(u"%1ab"_s.arg(1000 + (i++ % 4000))));
    state.counters["motos"] = double(motos.motos().size());
}
BENCHMARK(BM_MotosTecla)->Unit(benchmark::kMillisecond);

// Reference: the same keystroke lower-casing the five fields of every row each time.
static void BM_MotosTeclaSinClaves(benchmark::State &state)
{
    abrirTienda();
    ListasTaller::Motocicletas motos;
    motos.cargar();
    int i = 0;
    for (auto _ : state) {
        const QString q = u"%1ab"_s.arg(1000 + (i++ % 4000));
        QList<int> posiciones;
        for (int r = 0; r < motos.motos().size(); ++r) {
            const Row &m = motos.motos().at(r);
            for (const QString &c : {u"marca_modelo"_s, u"placas"_s, u"cliente_nombre"_s, u"cliente_telefono"_s,
                                     u"color"_s})
                if (rowText(m, c).toLower().contains(q)) {
                    posiciones << r;
                    break;
                }
        }
        benchmark::DoNotOptimize(posiciones);
    }
}
BENCHMARK(BM_MotosTeclaSinClaves)->Unit(benchmark::kMillisecond);

static void BM_OrdenesActivas(benchmark::State &state)
{
    conReferencia(
        state, [] { benchmark::DoNotOptimize(ListasTaller::cargarOrdenesActivas()); },
        {"SELECT lower(estado), COUNT(*) FROM ordenes_servicio WHERE is_deleted = 0 GROUP BY lower(estado)"});
}
BENCHMARK(BM_OrdenesActivas)->Unit(benchmark::kMillisecond);

// One keystroke in the mechanics catalogue's search: the store read with the filters and
// the cards of the matches built and painted. The text is typed letter by letter.
static void BM_MecanicosTecla(benchmark::State &state)
{
    abrirMecanicos();
    MecanicosListScreen screen;
    mostrar(screen);
    auto *campo = screen.findChild<QLineEdit *>(u"buscarMecanicos"_s);
    const QStringList &teclas = teclasMecanicos();
    int i = 0;
    qint64 tarjetas = 0;
    for (auto _ : state) {
        campo->setText(teclas.at(i++ % teclas.size()));
        asentar();
        tarjetas += screen.mecanicos().size();
    }
    state.counters["tarjetas_por_tecla"] = double(tarjetas) / double(qMax<qint64>(1, state.iterations()));
    Referencia::Sqlite sqlite(DatabaseHelper::instance().databasePath());
    constexpr int kVeces = 5;
    double referencia = 0;
    for (int v = 0; v < kVeces; ++v)
        referencia += caminar(sqlite, "SELECT * FROM mecanicos WHERE COALESCE(activo, 1) = 1 AND (nombre LIKE '%fre%' "
                                      "OR especialidad LIKE '%fre%' OR telefono LIKE '%fre%' OR descripcion_nivel "
                                      "LIKE '%fre%') ORDER BY COALESCE(activo, 1) DESC, nombre");
    state.counters["sqlite_ms"] = referencia * 1e3 / kVeces;
}
BENCHMARK(BM_MecanicosTecla)->Unit(benchmark::kMillisecond);

// Reference for the keystroke: the store read alone, with the same texts.
static void BM_MecanicosTeclaSoloLectura(benchmark::State &state)
{
    abrirMecanicos();
    const QStringList &teclas = teclasMecanicos();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ListasTaller::cargarMecanicos({false, u"Todos"_s, teclas.at(i++ % teclas.size())}));
}
BENCHMARK(BM_MecanicosTeclaSoloLectura)->Unit(benchmark::kMillisecond);

// The worst keystroke: a search of a few matches emptied, every active mechanic's card
// shown again (only the emptying is timed).
static void BM_MecanicosTodos(benchmark::State &state)
{
    abrirMecanicos();
    MecanicosListScreen screen;
    mostrar(screen);
    auto *campo = screen.findChild<QLineEdit *>(u"buscarMecanicos"_s);
    for (auto _ : state) {
        state.PauseTiming();
        campo->setText(u"frenos"_s);
        asentar();
        state.ResumeTiming();
        campo->clear();
        asentar();
    }
    state.counters["tarjetas"] = double(screen.mecanicos().size());
}
BENCHMARK(BM_MecanicosTodos)->Unit(benchmark::kMillisecond);

namespace {
// The motorcycle with the most orders in the large shop.
qint64 motoConMasOrdenes()
{
    static const qint64 id = DatabaseHelper::instance()
                                 .database()
                                 .scalar(u"SELECT motocicleta_id FROM ordenes_servicio GROUP BY motocicleta_id "
                                         "ORDER BY COUNT(*) DESC LIMIT 1"_s)
                                 .toLongLong();
    return id;
}
} // namespace

// One motorcycle's history, as the sheet reads it.
static void BM_HistorialMoto(benchmark::State &state)
{
    abrirMecanicos();
    const qint64 moto = motoConMasOrdenes();
    const QByteArray sql =
        "SELECT id, folio, fecha_ingreso, trabajo_realizado, total, estado, kilometraje, mecanico_asignado FROM "
        "ordenes_servicio WHERE motocicleta_id = " +
        QByteArray::number(moto) + " AND COALESCE(is_deleted, 0) = 0 ORDER BY fecha_ingreso DESC, id DESC";
    conReferencia(
        state,
        [moto] { benchmark::DoNotOptimize(DatabaseHelper::instance().ordenes().getHistorialMotocicleta(moto)); },
        {sql.constData()}, abrirMecanicos);
    state.counters["ordenes"] =
        double(DatabaseHelper::instance().ordenes().getHistorialMotocicleta(moto).size());
}
BENCHMARK(BM_HistorialMoto)->Unit(benchmark::kMillisecond);

// The same history from a tap on the card to the sheet shown and painted.
static void BM_HistorialMotoHoja(benchmark::State &state)
{
    abrirMecanicos();
    const qint64 moto = motoConMasOrdenes();
    VehiculosHistorialScreen screen;
    mostrar(screen);
    Row fila;
    for (int i = 0; i < screen.cantidad(); ++i)
        if (rowInt(screen.moto(i), u"id"_s) == moto)
            fila = screen.moto(i);
    for (auto _ : state) {
        screen._verHistorialMoto(fila);
        asentar();
        state.PauseTiming();
        if (BottomSheet *hoja = screen.hoja())
            hoja->close();
        asentar();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistorialMotoHoja)->Unit(benchmark::kMillisecond);

namespace {
template <typename Menu>
void mostrarMenu(benchmark::State &state)
{
    abrirMecanicos();
    for (auto _ : state) {
        auto *menu = new Menu;
        menu->resize(1280, 900);
        menu->show();
        asentar();
        state.PauseTiming();
        delete menu;
        asentar();
        state.ResumeTiming();
    }
}
} // namespace

// The workshop hub made, its open orders counted and its first frame painted.
static void BM_HubServicios(benchmark::State &state)
{
    mostrarMenu<ServiciosMenuScreen>(state);
    state.counters["activas"] = double(ListasTaller::cargarOrdenesActivas());
}
BENCHMARK(BM_HubServicios)->Unit(benchmark::kMillisecond);

// Reference: the sales menu (ten cards on the same grid, nothing read) shown the same way.
static void BM_HubVentasReferencia(benchmark::State &state)
{
    mostrarMenu<VentasCotizacionesMenuScreen>(state);
}
BENCHMARK(BM_HubVentasReferencia)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema;
    DatabaseHelper almacen;
    Clock::setFixed(QDateTime(QDate(2024, 9, 27), QTime(10, 0)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
