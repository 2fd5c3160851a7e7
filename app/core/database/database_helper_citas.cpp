// Service appointments: the day list, "CITA-" folios, saving, cancelling and the
// advisory overlap check.

#include "database/catalogo_types.h"
#include "database/database_helper.h"

#include "database/folios.h"
#include "utils/clock.h"

#include <QDate>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
// Reads and writes the rows of citas_servicio, treating each appointment as a span of minutes that
// may run past midnight. Saving and the overlap check both turn "HH:mm" texts into such a span
// through citasTramo, but saving refuses a bad one while the check just finds no clashes. Saving
// never runs the overlap check, so a caller that wants the warning asks for it separately.
// Cancelling keeps the row and changes only its state, which is what the overlap check filters on.
const QString kCitasTabla = u"citas_servicio"_s;
const QString kCitasPrefijo = u"CITA-"_s;
const QString kCitasCancelada = u"cancelada"_s;
constexpr int kCitasMinutosDia = 24 * 60;

// Minutes since midnight of an "HH:mm" (or "H:mm") text.
std::optional<int> citasMinutos(const QString &hora)
{
    // The minute needs two digits and the hour may have one: "9:05" gives 9 * 60 + 5 = 545, while
    // "9:5", "24:00" and an empty text give no value.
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

// A span in minutes from the midnight that opens its day; an end earlier than the
// start belongs to the next day.
struct CitasTramo {
    int inicio = 0;
    int fin = 0;
};

std::optional<CitasTramo> citasTramo(const QString &horaInicio, const QString &horaFin)
{
    const std::optional<int> inicio = citasMinutos(horaInicio);
    const std::optional<int> fin = citasMinutos(horaFin);
    if (!inicio || !fin)
        return std::nullopt;
    // 22:30 to 01:00 becomes 1350 to 60 + 1440 = 1500. Equal times are not moved to the next day,
    // so they stay a span of zero length, which citasValidar refuses.
    return CitasTramo{*inicio, *fin < *inicio ? *fin + kCitasMinutosDia : *fin};
}

// A saved appointment must last: its end lies after its start (past midnight counts).
void citasValidar(const Row &cita)
{
    const std::optional<CitasTramo> tramo =
        citasTramo(rowText(cita, u"hora_inicio"_s), rowText(cita, u"hora_fin"_s));
    if (!tramo)
        throw RechazoCatalogo(u"El horario de la cita no es válido."_s);
    // A null duration is accepted, since the two times already define the span; a given one must
    // be above zero, though it is not compared with them.
    const bool sinDuracion = !Catalogo::esNulo(cita, u"duracion_minutos"_s)
                             && Catalogo::numero(cita.value(u"duracion_minutos"_s), u"duracion_minutos"_s) <= 0;
    if (tramo->fin <= tramo->inicio || sinDuracion)
        throw RechazoCatalogo(u"La hora de fin debe ser posterior a la hora de inicio."_s);
}

bool citasEsFolioRepetido(const DbError &error)
{
    return error.message().contains(u"UNIQUE"_s, Qt::CaseInsensitive)
           && error.message().contains(u"folio"_s, Qt::CaseInsensitive);
}
} // namespace

Rows DatabaseHelper::getCitasServicio(const QString &dia, const QString &estado)
{
    // Conditions and parameters grow together, so each "?" meets its own value. An empty day or
    // state, or the state "Todas", adds no filter, and cancelled appointments are then listed too.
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

Rows DatabaseHelper::verificarConflictoCita(const CitaPlaneada &cita)
{
    const std::optional<CitasTramo> planeado = citasTramo(cita.horaInicio, cita.horaFin);
    const QDate dia = QDate::fromString(cita.dia, u"yyyy-MM-dd"_s);
    // An empty result therefore also stands for a plan whose times or date cannot be read, not
    // only for a free slot.
    if (!planeado || !dia.isValid())
        return {};
    // Late appointments of the day before reach into this one, and a planned span that
    // runs past midnight reaches into the next.
    const QString antes = dia.addDays(-1).toString(u"yyyy-MM-dd"_s);
    const QString despues = dia.addDays(1).toString(u"yyyy-MM-dd"_s);
    QString sql = u"SELECT * FROM citas_servicio WHERE fecha_cita IN (?, ?, ?) AND estado <> ?"_s;
    QVariantList params{antes, cita.dia, despues, kCitasCancelada};
    // Leaves out the appointment being edited, which would otherwise clash with its own stored
    // row.
    if (cita.excluirId > 0) {
        sql += u" AND id <> ?"_s;
        params << cita.excluirId;
    }
    // Sharing either the mechanic or the motorcycle is enough to clash, hence the OR, in
    // parentheses so that the date and state conditions still bind. With neither given, every
    // appointment of the three days is compared.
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
        const std::optional<CitasTramo> tramo =
            citasTramo(rowText(row, u"hora_inicio"_s), rowText(row, u"hora_fin"_s));
        const QDate fecha = QDate::fromString(rowText(row, u"fecha_cita"_s), u"yyyy-MM-dd"_s);
        if (!tramo || !fecha.isValid())
            continue;
        // Puts the row on the planned day's clock: 23:00 to 01:00 of the day before is 1380 to
        // 1500, less 1440 gives -60 to 60, which overlaps a plan starting at 00:30.
        const int desplazamiento = int(dia.daysTo(fecha)) * kCitasMinutosDia;
        const int inicio = tramo->inicio + desplazamiento;
        const int fin = tramo->fin + desplazamiento;
        // Spans that only touch do not overlap.
        if (inicio < planeado->fin && fin > planeado->inicio)
            choques.append({inicio, row});
    }
    // Orders by the shifted start, so clashes from the day before come first.
    std::stable_sort(choques.begin(), choques.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    Rows resultado;
    for (const auto &choque : choques)
        resultado.append(choque.second);
    return resultado;
}

QString DatabaseHelper::getNextCitaFolio()
{
    return Folios::siguiente(database(), kCitasTabla, u"folio"_s, kCitasPrefijo);
}

qint64 DatabaseHelper::saveCitaServicio(const Row &cita)
{
    Row copia = cita;
    const QString ahora = Clock::nowIso();
    const std::optional<qint64> id = Catalogo::idEntero(copia);
    // The id is read before it is removed; it selects the row and must not be among the written
    // columns.
    copia.remove(u"id"_s);
    Database &db = database();
    return db.transaction([&](Database &tx) -> qint64 {
        if (id) {
            // The check needs both times: take from the stored row what the map lacks.
            Row completa = tx.query(kCitasTabla, QueryArgs{{}, u"id = ?"_s, {*id}, {}, 1}).value(0);
            for (auto it = copia.constBegin(); it != copia.constEnd(); ++it)
                completa.insert(it.key(), it.value());
            citasValidar(completa);
            // Only the caller's keys and the new timestamp are written; the merged row serves the
            // check alone, so columns absent from the map keep their stored values.
            copia.insert(u"updated_at"_s, ahora);
            tx.update(kCitasTabla, copia, u"id = ?"_s, {*id});
            return *id;
        }
        citasValidar(copia);
        copia.insert(u"created_at"_s, ahora);
        copia.insert(u"updated_at"_s, ahora);
        qint64 nuevo = 0;
        const QString dado = rowText(copia, u"folio"_s).trimmed();
        // Shared by both ways of inserting: each attempt overwrites the folio in the copy and
        // leaves the new row's id in nuevo.
        auto insertar = [&](const QString &folio) {
            copia.insert(u"folio"_s, folio);
            nuevo = tx.insert(kCitasTabla, copia);
        };
        if (!dado.isEmpty()) {
            // The inner transaction confines a failed insert to itself, so the outer one can go on
            // with another folio.
            try {
                // A folio read a moment before the save may have been taken since.
                tx.transaction([&](Database &) { insertar(dado); });
                return nuevo;
            } catch (const DbError &error) {
                // Only a repeated folio falls through to the generated one below; any other
                // database error ends the save.
                if (!citasEsFolioRepetido(error))
                    throw;
            }
        }
        Folios::conReintento(tx, kCitasTabla, u"folio"_s, kCitasPrefijo, insertar);
        return nuevo;
    });
}

void DatabaseHelper::deleteCitaServicio(qint64 id)
{
    database().execute(u"UPDATE citas_servicio SET estado = ? WHERE id = ?"_s, {kCitasCancelada, id});
}
