// The appointment calendar on the large shop with 20,000 appointments: a day's load
// (appointments and mechanics), the overlap query every redraw of the form runs, and the
// form opened on an existing appointment. Each beside the same reads through SQLite's C API.
// On a copy with 200 mechanics and a day of 40 appointments: that day's view built.
#include "support/copia_tienda.h"
#include "support/sqlite_referencia.h"
#include "support/tema_programa.h"

#include "database/database.h"
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "features/servicios/presentation/cita_form_dialog.h"
#include "features/servicios/services/cita_form_estado.h"
#include "utils/clock.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCitas = 20'000;
constexpr int kDias = 740; // about 27 a day over two years
const QDate kPrimerDia(2024, 1, 1);
const QDate kDiaMedido(2024, 6, 15);
const QString kClaveDiaMedido = u"2024-06-15"_s;

// 12 mechanics (3 of them inactive) and the appointments, spread over the days, half-hour
// starts from 08:00, one to two hours long, one in ten cancelled.
void sembrar(DatabaseHelper &helper)
{
    Database &db = helper.database();
    const QStringList niveles{u"Técnico Maestro"_s, u"Técnico A"_s, u"Técnico B"_s, u"Técnico C"_s};
    QList<QVariantList> mecanicos;
    for (int i = 0; i < 12; ++i)
        mecanicos.append({u"Mecánico %1"_s.arg(i + 1), niveles.at(i % 4), QString(u"Nivel "_s + niveles.at(i % 4)), i < 9 ? 1 : 0});
    db.insertarMuchos(u"mecanicos"_s, {u"nombre"_s, u"tipo_nivel"_s, u"descripcion_nivel"_s, u"activo"_s}, mecanicos);

    QHash<qint64, qint64> motoDe;
    for (const Row &m : db.rawQuery(u"SELECT id, cliente_id FROM motocicletas ORDER BY id"_s, {}))
        motoDe.insert(rowInt(m, u"cliente_id"_s), rowInt(m, u"id"_s));
    const QStringList columnas{u"uuid"_s,         u"folio"_s,          u"cliente_id"_s,   u"cliente_nombre"_s,
                               u"cliente_telefono"_s, u"motocicleta_id"_s, u"moto_modelo"_s, u"moto_placas"_s,
                               u"mecanico_id"_s,  u"mecanico_nombre"_s, u"tipo_nivel_mecanico"_s, u"fecha_cita"_s,
                               u"hora_inicio"_s,  u"hora_fin"_s,       u"duracion_minutos"_s, u"tipo_servicio"_s,
                               u"motivo"_s,       u"estado"_s,         u"created_at"_s,   u"updated_at"_s};
    QList<QVariantList> filas;
    for (int i = 0; i < kCitas; ++i) {
        const qint64 cliente = 1 + (i * 7) % 5000;
        const int mecanico = 1 + i % 12;
        const int duracion = 60 + 30 * (i % 3);
        const QTime inicio = QTime(8, 0).addSecs(30 * 60 * ((i / kDias) % 20));
        const QString ahora = u"2024-01-01T09:00:00.000"_s;
        filas.append({u"uuid-%1"_s.arg(i), u"CITA-%1"_s.arg(i + 1, 4, 10, QChar(u'0')), cliente,
                      u"Cliente %1"_s.arg(cliente), u"55%1"_s.arg(10000000 + i), motoDe.value(cliente),
                      u"Italika FT150"_s, u"ABC-%1"_s.arg(i % 1000), mecanico, u"Mecánico %1"_s.arg(mecanico),
                      niveles.at((mecanico - 1) % 4), kPrimerDia.addDays(i % kDias).toString(u"yyyy-MM-dd"_s),
                      inicio.toString(u"HH:mm"_s), inicio.addSecs(duracion * 60).toString(u"HH:mm"_s), duracion,
                      CitaFormEstado::tiposServicio().at(i % 8), u"Ruido al frenar"_s,
                      i % 10 == 0 ? u"cancelada"_s : u"programada"_s, ahora, ahora});
    }
    db.insertarMuchos(u"citas_servicio"_s, columnas, filas);
}

DatabaseHelper &abrirTienda()
{
    return CopiaTienda::abrir(u"citas"_s, sembrar);
}

// Steps a prepared statement to its end, reading every column as the store's rows do.
int leerTodo(sqlite3_stmt *stmt)
{
    int filas = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++filas;
    }
    sqlite3_reset(stmt);
    return filas;
}

Row citaDelDia(DatabaseHelper &helper)
{
    for (const Row &c : helper.taller().getCitasServicio(kClaveDiaMedido)) {
        if (rowText(c, u"estado"_s) != u"cancelada"_s && rowInt(c, u"mecanico_id"_s) <= 9)
            return c;
    }
    return {};
}

} // namespace

static void BM_CargaDiaCitas(benchmark::State &state)
{
    auto &helper = abrirTienda();
    std::size_t citas = 0, mecanicos = 0;
    for (auto _ : state) {
        const DiaCalendario dia = DiaCalendario::cargar(helper.taller(), kDiaMedido);
        citas = dia.citas.size();
        mecanicos = dia.mecanicos.size();
    }
    state.counters["citas"] = double(citas);
    state.counters["mecanicos"] = double(mecanicos);
}
BENCHMARK(BM_CargaDiaCitas)->Unit(benchmark::kMillisecond);

// The reference: the same two reads through SQLite's C API, every column read as text.
static void BM_CargaDiaCitasSqlite(benchmark::State &state)
{
    auto &helper = abrirTienda();
    Referencia::Sqlite sqlite(helper.databasePath());
    sqlite3_stmt *citas = sqlite.prepare(
        "SELECT * FROM citas_servicio WHERE fecha_cita = ? ORDER BY fecha_cita ASC, hora_inicio ASC");
    sqlite3_stmt *mecanicos = sqlite.prepare("SELECT * FROM mecanicos WHERE activo = 1 ORDER BY tipo_nivel, nombre");
    const QByteArray dia = kClaveDiaMedido.toUtf8();
    sqlite3_bind_text(citas, 1, dia.constData(), int(dia.size()), SQLITE_STATIC);
    int filas = 0;
    for (auto _ : state)
        filas = leerTodo(citas) + leerTodo(mecanicos);
    sqlite3_finalize(citas);
    sqlite3_finalize(mecanicos);
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_CargaDiaCitasSqlite)->Unit(benchmark::kMillisecond);

namespace {
// The calendar shown on `dia`, reloaded again and again: its reads, its cards made, laid
// out and the window painted, as a reload (a day button, a cancellation) does.
void medirDiaMostrado(benchmark::State &state, const QDate &dia)
{
    Clock::setFixed(QDateTime(dia, QTime(10, 30)));
    {
        CalendarioServiciosScreen pantalla(false);
        pantalla.resize(1280, 860);
        pantalla.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            pantalla._cargarDatos();
            // What the event loop does next: the posted work (polish, layouts), the old
            // cards deleted, then the paint.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            pantalla.repaint();
        }
        state.counters["citas"] = double(pantalla.citas().size());
        state.counters["mecanicos"] = double(pantalla.mecanicos().size());
    }
    Clock::useSystem();
}
} // namespace

// The whole screen's reload of that day: the reads and the day's cards rebuilt and shown.
static void BM_CargaDiaPantalla(benchmark::State &state)
{
    abrirTienda();
    medirDiaMostrado(state, kDiaMedido);
}
BENCHMARK(BM_CargaDiaPantalla)->Unit(benchmark::kMillisecond);

// One overlap query, as the form runs it on each redraw: an hour with a mechanic and a motorcycle.
static void BM_ConsultaColision(benchmark::State &state)
{
    auto &helper = abrirTienda();
    const Row cita = citaDelDia(helper);
    TallerDb::CitaPlaneada planeada;
    planeada.dia = kClaveDiaMedido;
    planeada.horaInicio = u"10:00"_s;
    planeada.horaFin = u"11:00"_s;
    planeada.duracionMinutos = 60;
    planeada.mecanicoId = rowInt(cita, u"mecanico_id"_s);
    planeada.motocicletaId = rowInt(cita, u"motocicleta_id"_s);
    std::size_t choques = 0;
    for (auto _ : state)
        choques = helper.taller().verificarConflictoCita(planeada).size();
    state.counters["choques"] = double(choques);
}
BENCHMARK(BM_ConsultaColision)->Unit(benchmark::kMillisecond);

// The reference: the store's query of the three days around it through SQLite's C API.
static void BM_ConsultaColisionSqlite(benchmark::State &state)
{
    auto &helper = abrirTienda();
    const Row cita = citaDelDia(helper);
    Referencia::Sqlite sqlite(helper.databasePath());
    sqlite3_stmt *stmt = sqlite.prepare("SELECT * FROM citas_servicio WHERE fecha_cita IN (?, ?, ?) AND estado <> ? "
                                        "AND (mecanico_id = ? OR motocicleta_id = ?)");
    const QByteArray antes = "2024-06-14", dia = kClaveDiaMedido.toUtf8(), despues = "2024-06-16", cancelada = "cancelada";
    sqlite3_bind_text(stmt, 1, antes.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, dia.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, despues.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, cancelada.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 5, rowInt(cita, u"mecanico_id"_s));
    sqlite3_bind_int64(stmt, 6, rowInt(cita, u"motocicleta_id"_s));
    int filas = 0;
    for (auto _ : state)
        filas = leerTodo(stmt);
    sqlite3_finalize(stmt);
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_ConsultaColisionSqlite)->Unit(benchmark::kMillisecond);

namespace {
// Opens the form over a shown window, until it is painted with its first overlap answer.
void abrirFormulario(QWidget &ventana, DatabaseHelper &helper, const std::optional<Row> &cita, const Rows &mecanicos)
{
    CitaFormEstado estado;
    estado.iniciar(helper, cita, kDiaMedido, QTime(10, 30), mecanicos);
    auto *form = new CitaFormDialog(&ventana, std::move(estado));
    form->open();
    while (form->consultasColision() == 0)
        QCoreApplication::processEvents();
    form->repaint();
    delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

namespace {
// The form opened over a shown window, again and again, on `cita` (none: a new one).
void medirFormulario(benchmark::State &state, bool edicion)
{
    auto &helper = abrirTienda();
    const std::optional<Row> cita = edicion ? std::optional<Row>(citaDelDia(helper)) : std::nullopt;
    const Rows mecanicos = DiaCalendario::cargar(helper.taller(), kDiaMedido).mecanicos;
    QWidget ventana;
    ventana.resize(1280, 860);
    ventana.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        abrirFormulario(ventana, helper, cita, mecanicos);
}
} // namespace

// The form opened on an existing appointment: its customer and motorcycles read, built,
// shown, painted and its first overlap query answered.
static void BM_AbrirFormularioEdicion(benchmark::State &state)
{
    medirFormulario(state, true);
}
BENCHMARK(BM_AbrirFormularioEdicion)->Unit(benchmark::kMillisecond);

// The reference: the same form for a new appointment (nothing read for it).
static void BM_AbrirFormularioNuevo(benchmark::State &state)
{
    medirFormulario(state, false);
}
BENCHMARK(BM_AbrirFormularioNuevo)->Unit(benchmark::kMillisecond);

namespace {

const QDate kDiaLleno(2024, 9, 10);
constexpr int kCitasDiaLleno = 40;

// 200 mechanics (one in ten inactive) and 40 appointments on one day, every fifteen minutes
// from 08:00, in every state, some without plates, phone or a mechanic's level.
void sembrarDiaLleno(DatabaseHelper &helper)
{
    Database &db = helper.database();
    const QStringList niveles{u"Técnico Maestro"_s, u"Técnico A"_s, u"Técnico B"_s, u"Técnico C"_s};
    QList<QVariantList> mecanicos;
    for (int i = 0; i < 200; ++i)
        mecanicos.append({u"Mecánico %1"_s.arg(i + 1), niveles.at(i % 4), QString(u"Nivel "_s + niveles.at(i % 4)),
                          i % 10 == 9 ? 0 : 1});
    db.insertarMuchos(u"mecanicos"_s, {u"nombre"_s, u"tipo_nivel"_s, u"descripcion_nivel"_s, u"activo"_s}, mecanicos);
    const QStringList estados{u"programada"_s, u"confirmada"_s, u"en_taller"_s, u"cancelada"_s};
    const QStringList columnas{
        u"uuid"_s,        u"folio"_s,       u"cliente_id"_s,  u"cliente_nombre"_s,   u"cliente_telefono"_s,
        u"moto_modelo"_s, u"moto_placas"_s, u"mecanico_id"_s, u"mecanico_nombre"_s,  u"tipo_nivel_mecanico"_s,
        u"fecha_cita"_s,  u"hora_inicio"_s, u"hora_fin"_s,    u"duracion_minutos"_s, u"tipo_servicio"_s,
        u"motivo"_s,      u"estado"_s,      u"created_at"_s,  u"updated_at"_s};
    QList<QVariantList> filas;
    const QString ahora = u"2024-09-01T09:00:00.000"_s;
    for (int i = 0; i < kCitasDiaLleno; ++i) {
        const QTime inicio = QTime(8, 0).addSecs(15 * 60 * i);
        const int mecanico = 1 + (i * 7) % 200;
        filas.append({u"uuid-dia-%1"_s.arg(i), u"CITA-L%1"_s.arg(i + 1, 3, 10, QChar(u'0')), 1 + i,
                      u"Cliente del día %1"_s.arg(i + 1),
                      i % 5 == 4 ? QVariant() : QVariant(u"55%1"_s.arg(20000000 + i)), u"Italika FT150"_s,
                      i % 3 == 2 ? QVariant() : QVariant(u"DIA-%1"_s.arg(i)), mecanico, u"Mecánico %1"_s.arg(mecanico),
                      i % 6 == 5 ? QVariant() : QVariant(niveles.at((mecanico - 1) % 4)),
                      kDiaLleno.toString(u"yyyy-MM-dd"_s), inicio.toString(u"HH:mm"_s),
                      inicio.addSecs(60 * 60).toString(u"HH:mm"_s), 60, CitaFormEstado::tiposServicio().at(i % 8),
                      u"Revisión general"_s, estados.at(i % 4), ahora, ahora});
    }
    db.insertarMuchos(u"citas_servicio"_s, columnas, filas);
}

DatabaseHelper &abrirDiaLleno()
{
    return CopiaTienda::abrir(u"citas_dia_lleno"_s, sembrarDiaLleno);
}

} // namespace

// The day view of that day built: its reads, its 40 cards made, laid out and painted.
static void BM_DiaCalendarioConstruido(benchmark::State &state)
{
    abrirDiaLleno();
    medirDiaMostrado(state, kDiaLleno);
}
BENCHMARK(BM_DiaCalendarioConstruido)->Unit(benchmark::kMillisecond);

// The reference: that day's reads alone (appointments and active mechanics).
static void BM_DiaCalendarioLectura(benchmark::State &state)
{
    auto &helper = abrirDiaLleno();
    std::size_t citas = 0;
    for (auto _ : state)
        citas = DiaCalendario::cargar(helper.taller(), kDiaLleno).citas.size();
    state.counters["citas"] = double(citas);
}
BENCHMARK(BM_DiaCalendarioLectura)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema; // the form measured with the program's fonts and theme
    DatabaseHelper almacen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
