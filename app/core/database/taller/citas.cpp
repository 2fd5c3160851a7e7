// Service appointments: the day list, "CITA-" folios, saving, cancelling and the
// advisory overlap check.

#include "database/catalogo/catalogo_types.h"
#include "database/taller/taller_db.h"

#include "database/folios.h"
#include "utils/clock.h"

#include <QDate>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kCitasTabla = u"citas_servicio"_s;
const QString kCitasPrefijo = u"CITA-"_s;
const QString kCitasCancelada = u"cancelada"_s;
const QString kCitaNoEncontrada = u"Cita no encontrada"_s;
constexpr int kCitasMinutosDia = 24 * 60;

// Minutes since midnight of an "HH:mm" (or "H:mm") text.
std::optional<int> citasMinutos(const QString &hora)
{
    const QStringList partes = hora.trimmed().split(u':');
    if (partes.size() != 2 || partes[1].size() != 2)
        return std::nullopt;
    bool okHora = false;
    bool okMinuto = false;
    const int h = partes[0].toInt(&okHora);
    const int m = partes[1].toInt(&okMinuto);
    if (!okHora || !okMinuto || h < 0 || h > 23 || m < 0 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

// Without a duration, an end earlier than the start is read as past midnight only while
// the appointment then lasts at most this long: 23:30-00:30 is a late booking, but
// 10:00-09:00 is a swapped or mistyped time, not a 23-hour one.
constexpr int kCitasMaxPasaMedianoche = 12 * 60;

const QString kCitasHorarioInvalido = u"El horario de la cita no es válido."_s;
const QString kCitasFinAntes = u"La hora de fin debe ser posterior a la hora de inicio."_s;

// A span in minutes from the midnight that opens its day; it may end on the next day.
struct CitasTramo {
    int inicio = 0;
    int fin = 0;
};

// A schedule as read: its span, or the reason it is refused.
struct CitasHorario {
    std::optional<CitasTramo> tramo;
    QString rechazo;
};

CitasHorario citasRechazo(const QString &rechazo)
{
    return {std::nullopt, rechazo};
}

// Start, end and optional duration in minutes. A duration must agree with the times
// (end = start + duration, past midnight when it wraps) and decides a wrapped end;
// without one, the times alone decide.
CitasHorario citasHorario(const QString &horaInicio, const QString &horaFin, std::optional<double> duracion)
{
    const std::optional<int> inicio = citasMinutos(horaInicio);
    const std::optional<int> fin = citasMinutos(horaFin);
    if (!inicio || !fin)
        return citasRechazo(kCitasHorarioInvalido);
    const int hastaFin = (*fin - *inicio + kCitasMinutosDia) % kCitasMinutosDia;
    if (duracion) {
        if (*duracion <= 0)
            return citasRechazo(u"La duración de la cita debe ser mayor a cero."_s);
        if (*duracion > kCitasMinutosDia)
            return citasRechazo(u"Una cita no puede durar más de 24 horas."_s);
        const int minutos = int(*duracion);
        if (minutos != *duracion || minutos % kCitasMinutosDia != hastaFin)
            return citasRechazo(u"La hora de fin no corresponde a la duración de la cita."_s);
        return {CitasTramo{*inicio, *inicio + minutos}, {}};
    }
    if (hastaFin == 0)
        return citasRechazo(kCitasFinAntes);
    if (*fin < *inicio && hastaFin > kCitasMaxPasaMedianoche)
        return citasRechazo(kCitasFinAntes + u" Si la cita termina después de medianoche, indica su duración."_s);
    return {CitasTramo{*inicio, *inicio + hastaFin}, {}};
}

// A stored duration, or nothing when it is missing or unreadable.
std::optional<double> citasDuracionGuardada(const QVariant &valor)
{
    bool ok = false;
    const double minutos = valor.isNull() ? 0.0 : valor.toDouble(&ok);
    return ok ? std::optional<double>(minutos) : std::nullopt;
}

// The span a stored row or a planned one takes up. Rows saved before the times were
// checked may disagree with their duration: the times are trusted where they read on
// their own, else the duration; a row that gives neither is left out.
std::optional<CitasTramo> citasOcupa(const QString &horaInicio, const QString &horaFin,
                                     std::optional<double> duracion)
{
    if (const CitasHorario horario = citasHorario(horaInicio, horaFin, duracion); horario.tramo)
        return horario.tramo;
    if (const CitasHorario horario = citasHorario(horaInicio, horaFin, std::nullopt); horario.tramo)
        return horario.tramo;
    const std::optional<int> inicio = citasMinutos(horaInicio);
    if (!inicio || !duracion || *duracion <= 0 || *duracion > kCitasMinutosDia)
        return std::nullopt;
    return CitasTramo{*inicio, *inicio + int(*duracion)};
}

const QStringList &citasClavesHorario()
{
    static const QStringList claves{u"hora_inicio"_s, u"hora_fin"_s, u"duracion_minutos"_s};
    return claves;
}

// Whether the edit changes one of `claves`: a form that sends every field again with the
// same values touches nothing.
bool citasToca(const Row &cambios, const Row &guardada, const QStringList &claves)
{
    return std::any_of(claves.begin(), claves.end(), [&](const QString &clave) {
        return cambios.contains(clave) && rowText(cambios, clave).trimmed() != rowText(guardada, clave).trimmed();
    });
}

// Checks the schedule that `cambios` writes over `guardada` (empty for a new appointment);
// an edit that leaves the day and the times alone is not checked. When no duration is
// given, the one the times give is written, so the column's default never contradicts them.
void citasValidar(Row &cambios, const Row &guardada)
{
    const bool nueva = guardada.isEmpty();
    Row completa = guardada;
    for (auto it = cambios.constBegin(); it != cambios.constEnd(); ++it)
        completa.insert(it.key(), it.value());
    if ((nueva || citasToca(cambios, guardada, {u"fecha_cita"_s}))
        && !QDate::fromString(rowText(completa, u"fecha_cita"_s), u"yyyy-MM-dd"_s).isValid())
        throw RechazoCatalogo(u"La fecha de la cita no es válida."_s);
    if (!nueva && !citasToca(cambios, guardada, citasClavesHorario()))
        return;
    // An edit of the times without a duration sets the duration anew from them.
    std::optional<double> duracion;
    if (!Catalogo::esNulo(cambios, u"duracion_minutos"_s))
        duracion = Catalogo::numero(cambios.value(u"duracion_minutos"_s), u"duracion_minutos"_s);
    const CitasHorario horario =
        citasHorario(rowText(completa, u"hora_inicio"_s), rowText(completa, u"hora_fin"_s), duracion);
    if (!horario.tramo)
        throw RechazoCatalogo(horario.rechazo);
    if (!duracion)
        cambios.insert(u"duracion_minutos"_s, horario.tramo->fin - horario.tramo->inicio);
}

bool citasEsFolioRepetido(const DbError &error)
{
    // The folio is the table's only unique column.
    return error.esConflictoUnico();
}
} // namespace

Rows TallerDb::getCitasServicio(const QString &dia, const QString &estado)
{
    QStringList condiciones;
    QVariantList params;
    if (!dia.isEmpty()) {
        condiciones << u"fecha_cita = ?"_s;
        params << dia;
    }
    if (!estado.isEmpty() && estado != "Todas"_L1) {
        condiciones << u"lower(estado) = ?"_s;
        params << estado.toLower();
    }
    return database().query(kCitasTabla, QueryArgs{{}, condiciones.join(u" AND "_s), params,
                                                   u"fecha_cita ASC, hora_inicio ASC"_s});
}

Rows TallerDb::verificarConflictoCita(const CitaPlaneada &cita)
{
    const std::optional<CitasTramo> planeado = citasOcupa(
        cita.horaInicio, cita.horaFin,
        cita.duracionMinutos > 0 ? std::optional<double>(cita.duracionMinutos) : std::nullopt);
    const QDate dia = QDate::fromString(cita.dia, u"yyyy-MM-dd"_s);
    if (!planeado || !dia.isValid())
        return {};
    // Late appointments of the day before reach into this one, and a planned span that
    // runs past midnight reaches into the next.
    const QString antes = dia.addDays(-1).toString(u"yyyy-MM-dd"_s);
    const QString despues = dia.addDays(1).toString(u"yyyy-MM-dd"_s);
    QString sql = u"SELECT * FROM citas_servicio WHERE fecha_cita IN (?, ?, ?) AND estado <> ?"_s;
    QVariantList params{antes, cita.dia, despues, kCitasCancelada};
    if (cita.excluirId > 0) {
        sql += u" AND id <> ?"_s;
        params << cita.excluirId;
    }
    QStringList quien;
    if (cita.mecanicoId > 0) {
        quien << u"mecanico_id = ?"_s;
        params << cita.mecanicoId;
    }
    if (cita.motocicletaId > 0) {
        quien << u"motocicleta_id = ?"_s;
        params << cita.motocicletaId;
    }
    if (!quien.isEmpty())
        sql += u" AND ("_s + quien.join(u" OR "_s) + u")"_s;

    QList<std::pair<int, Row>> choques;
    for (const Row &row : database().rawQuery(sql, params)) {
        const std::optional<CitasTramo> tramo = citasOcupa(rowText(row, u"hora_inicio"_s), rowText(row, u"hora_fin"_s),
                                                           citasDuracionGuardada(row.value(u"duracion_minutos"_s)));
        const QDate fecha = QDate::fromString(rowText(row, u"fecha_cita"_s), u"yyyy-MM-dd"_s);
        if (!tramo || !fecha.isValid())
            continue;
        const int desplazamiento = int(dia.daysTo(fecha)) * kCitasMinutosDia;
        const int inicio = tramo->inicio + desplazamiento;
        const int fin = tramo->fin + desplazamiento;
        // Spans that only touch do not overlap.
        if (inicio < planeado->fin && fin > planeado->inicio)
            choques.append({inicio, row});
    }
    std::stable_sort(choques.begin(), choques.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    Rows resultado;
    for (const auto &choque : choques)
        resultado.append(choque.second);
    return resultado;
}

QString TallerDb::getNextCitaFolio()
{
    return Folios::siguiente(database(), kCitasTabla, u"folio"_s, kCitasPrefijo);
}

qint64 TallerDb::saveCitaServicio(const Row &cita)
{
    Row copia = cita;
    const QString ahora = Clock::nowIso();
    const std::optional<qint64> id = Catalogo::idEntero(copia);
    copia.remove(u"id"_s);
    Database &db = database();
    return db.transaction([&](Database &tx) -> qint64 {
        if (id) {
            const Row guardada = tx.query(kCitasTabla, QueryArgs{{}, u"id = ?"_s, {*id}, {}, 1}).value(0);
            if (guardada.isEmpty())
                throw NoEncontrado(kCitaNoEncontrada);
            citasValidar(copia, guardada);
            copia.insert(u"updated_at"_s, ahora);
            tx.update(kCitasTabla, copia, u"id = ?"_s, {*id});
            return *id;
        }
        citasValidar(copia, {});
        copia.insert(u"created_at"_s, ahora);
        copia.insert(u"updated_at"_s, ahora);
        qint64 nuevo = 0;
        const QString dado = rowText(copia, u"folio"_s).trimmed();
        auto insertar = [&](const QString &folio) {
            copia.insert(u"folio"_s, folio);
            nuevo = tx.insert(kCitasTabla, copia);
        };
        if (!dado.isEmpty()) {
            try {
                // A folio read a moment before the save may have been taken since.
                tx.transaction([&](Database &) { insertar(dado); });
                return nuevo;
            } catch (const DbError &error) {
                if (!citasEsFolioRepetido(error))
                    throw;
            }
        }
        Folios::conReintento(tx, kCitasTabla, u"folio"_s, kCitasPrefijo, insertar);
        return nuevo;
    });
}

std::optional<Row> TallerDb::getCitaServicioById(qint64 id)
{
    const Rows filas = database().query(kCitasTabla, QueryArgs{{}, u"id = ?"_s, {id}, {}, 1});
    if (filas.isEmpty())
        return std::nullopt;
    return filas.constFirst();
}

void TallerDb::marcarRecordatorioEnviado(qint64 id)
{
    if (database().rawUpdate(u"UPDATE citas_servicio SET recordatorio_enviado = 1 WHERE id = ?"_s, {id}) == 0)
        throw NoEncontrado(kCitaNoEncontrada);
}

void TallerDb::deleteCitaServicio(qint64 id)
{
    if (database().rawUpdate(u"UPDATE citas_servicio SET estado = ? WHERE id = ?"_s, {kCitasCancelada, id}) == 0)
        throw NoEncontrado(kCitaNoEncontrada);
}
