/*
 * Turns an appointment row into an .ics file, a Google Calendar link or a WhatsApp reminder, and
 * runs the platform calls that save or open them. Both calendar forms take their times from
 * _obtenerRangoCita, and the WhatsApp message embeds the Google link. The platform calls answer
 * later, so each action shares an AgendaFlujo among its callbacks, which keeps it alive and
 * reports the outcome at most once. WhatsApp reminders also reserve the appointment in a
 * process-wide set, so two for the same one cannot overlap.
 */
#include "features/servicios/services/calendario_agenda_service.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/services/calendario_dia.h"
#include "platform/link_opener_client.h"
#include "platform/printing_client.h"
#include "utils/clock.h"
#include "utils/escritor_ics.h"
#include "utils/nombre_negocio.h"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The quotes keep the T literal, as in 20250314T093000. The pattern carries no time zone, so a
// value meant as UTC must be converted first and given its Z by hand.
const QString kAgendaPatronFecha = u"yyyyMMdd'T'HHmmss"_s;

// A whole number of a split time part, or `omision`.
int agendaParte(const QStringList &partes, qsizetype i, int omision)
{
    // A missing part counts like an unreadable one: "9" split at the colon has no minutes, so the
    // caller's fallback is used for them.
    if (i >= partes.size())
        return omision;
    bool ok = false;
    const int valor = partes.at(i).trimmed().toInt(&ok);
    return ok ? valor : omision;
}

// Every character but [A-Za-z0-9] (and those of `tambien`) as "_".
QString agendaSoloSeguros(const QString &texto, const QString &tambien = {})
{
    // Characters are replaced one for one, so the length stays the same. CITA-0012 becomes
    // CITA_0012 unless `tambien` holds the hyphen; accented letters are replaced as well.
    QString salida = texto;
    for (QChar &c : salida) {
        const bool seguro = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                            tambien.contains(c);
        if (!seguro)
            c = u'_';
    }
    return salida;
}

// Reads year-month-day leniently: without exactly three parts the result is today, and a part that
// is no number takes today's value for that part. 2025-02-30 starts at 1 January, moves one month
// to 1 February, then 29 days to 2 March.
QDate agendaFecha(const QString &fechaCita)
{
    const QDate hoy = Clock::today();
    const QStringList partes = fechaCita.split(u'-');
    if (partes.size() != 3)
        return hoy;
    const int anio = agendaParte(partes, 0, hoy.year());
    const int mes = agendaParte(partes, 1, hoy.month());
    const int dia = agendaParte(partes, 2, hoy.day());
    // Out-of-range months and days roll over, as a calendar date does.
    const QDate fecha = QDate(anio, 1, 1).addMonths(mes - 1).addDays(dia - 1);
    // QDate has no year 0, so a text such as 0000-01-01 ends up invalid and today stands in.
    return fecha.isValid() ? fecha : hoy;
}

// The shop as the reminders name it: the settings' name, else the fixed wording.
QString agendaNegocio(const std::optional<Row> &configuracion, const QString &sinNombre)
{
    return NombreNegocio::paraMensajes(sinNombre, configuracion);
}

QString agendaComponente(const QString &texto)
{
    return WhatsAppHelper::codificarComponente(texto);
}

// Only https links this service built are handed to the link opener.
std::optional<QUrl> agendaEnlaceSeguro(const QString &enlace)
{
    // The link arrives already percent-encoded, so it is parsed as such instead of being encoded a
    // second time. Strict mode makes malformed text an invalid URL rather than repairing it.
    const QUrl url = QUrl::fromEncoded(enlace.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "https"_L1 || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// What a reminder's platform calls answer on: owned by the reminder, so a screen closed
// meanwhile does not cut it short; the result reaches the caller only while it lives.
class AgendaFlujo {
public:
    // A QPointer reads null both when no context was given and when the context has died, so
    // m_conContexto records which case it is. m_vida has no parent, so closing a screen does not
    // destroy it.
    AgendaFlujo(QObject *contexto, std::function<void(const ResultadoRecordatorio &)> alTerminar)
        : m_contexto(contexto), m_conContexto(contexto != nullptr), m_alTerminar(std::move(alTerminar)),
          m_vida(new QObject)
    {
    }
    // Frees the place when the callbacks were dropped without an answer and terminar never ran;
    // `alTerminar` is not called in that case. m_vida goes through deleteLater because the last
    // reference may be released inside a callback that runs on it.
    ~AgendaFlujo()
    {
        if (!m_clave.isEmpty())
            enCurso().remove(m_clave);
        if (m_vida)
            m_vida->deleteLater();
    }

    // One set for the whole process, created on first use. It has no lock, so reminders must
    // start, finish and be queried on the same thread.
    static QSet<QString> &enCurso()
    {
        static QSet<QString> claves;
        return claves;
    }

    // Takes the appointment's place among the reminders under way; false when taken.
    bool reservar(const QString &clave)
    {
        if (enCurso().contains(clave))
            return false;
        enCurso().insert(clave);
        // Stored only once the place is won. A refused flow keeps an empty key, so its destructor
        // cannot free the place of the reminder that holds it.
        m_clave = clave;
        return true;
    }

    // The context to pass to platform calls in place of the screen, so that their answers still
    // arrive after the screen has closed.
    QObject *vida() const { return m_vida; }

    // Ends the flow. The first call decides the outcome and later ones are ignored, so each branch
    // can end it without checking the others.
    void terminar(ResultadoRecordatorio::Estado estado, const QString &mensaje = {})
    {
        if (m_terminado)
            return;
        m_terminado = true;
        // The place is freed before the caller hears the result, so `alTerminar` may start a new
        // reminder for the same appointment. The key is cleared too; otherwise the destructor
        // would later remove the place that the new reminder had taken.
        if (!m_clave.isEmpty()) {
            enCurso().remove(m_clave);
            m_clave.clear();
        }
        // With a context given, the result is reported only while it lives; without one, it is
        // reported regardless.
        if (m_alTerminar && (!m_conContexto || m_contexto))
            m_alTerminar({estado, mensaje});
    }

private:
    QPointer<QObject> m_contexto;
    bool m_conContexto;
    std::function<void(const ResultadoRecordatorio &)> m_alTerminar;
    QPointer<QObject> m_vida;
    // Empty while this flow holds no place in enCurso().
    QString m_clave;
    bool m_terminado = false;
};

// Names an appointment in the set of reminders under way. The prefixes keep id 12 and folio 12
// apart. Rows without a positive id that also fall back to the default folio share one key, so
// only one of them can be under way at a time.
QString agendaClave(const Row &cita)
{
    const qint64 id = rowInt(cita, u"id"_s);
    if (id > 0)
        return u"id:"_s + QString::number(id);
    return u"folio:"_s + rowText(cita, u"folio"_s, u"CITA-0000"_s);
}

const QString kAgendaSinWhatsApp = u"No se pudo abrir WhatsApp en este equipo."_s;

// Opens the chat and, once it opened, marks the appointment as reminded.
void agendaAbrirChat(const std::shared_ptr<AgendaFlujo> &flujo, const QUrl &enlace, qint64 id)
{
    // Each callback captures the shared pointer by value. These copies are what keeps the flow,
    // and with it the reserved place, alive between one answer and the next.
    LinkOpenerClient::canLaunch(flujo->vida(), enlace, [flujo, enlace, id](bool puede) {
        if (!puede)
            return flujo->terminar(ResultadoRecordatorio::Estado::Fallido, kAgendaSinWhatsApp);
        LinkOpenerClient::launch(flujo->vida(), enlace, [flujo, id](bool abierto) {
            if (!abierto)
                return flujo->terminar(ResultadoRecordatorio::Estado::Fallido, kAgendaSinWhatsApp);
            // Without a positive id there is no stored appointment to mark, and the reminder ends
            // as done once the chat is open.
            if (id > 0) {
                try {
                    // Runs only after the launch reported success. What it records is that the
                    // chat opened; whether the user then pressed send is not known here.
                    DatabaseHelper::instance().taller().marcarRecordatorioEnviado(id);
                } catch (const std::exception &error) {
                    qWarning().noquote() << "Reminder sent but not recorded:" << error.what();
                    // Reported as failed although the chat opened, because the stored mark is
                    // missing and the next attempt would go ahead without asking about a resend.
                    return flujo->terminar(ResultadoRecordatorio::Estado::Fallido,
                                           u"Se abrió WhatsApp, pero no se pudo registrar el recordatorio: "_s +
                                               mensajeParaUsuario(error));
                }
            }
            flujo->terminar(ResultadoRecordatorio::Estado::Listo);
        });
    });
}

} // namespace

// Works out start and end, filling gaps so that a range always results: with no times at all it
// runs from 10:00 to 11:00. The end comes from the duration if that is usable, otherwise from
// hora_fin.
RangoCita CalendarioAgendaService::_obtenerRangoCita(const Row &cita)
{
    const QDate fecha = agendaFecha(rowText(cita, u"fecha_cita"_s));
    const QStringList inicio = rowText(cita, u"hora_inicio"_s, u"10:00"_s).split(u':');
    const int horaInicio = agendaParte(inicio, 0, 10);
    const int minutoInicio = agendaParte(inicio, 1, 0);
    const QDateTime medianoche(fecha, QTime(0, 0));
    RangoCita rango;
    // Hours and minutes are added to midnight rather than put into a QTime, which would reject
    // 24:15; here it becomes 00:15 of the next day.
    rango.inicio = medianoche.addSecs(qint64(horaInicio) * 3600 + qint64(minutoInicio) * 60);
    // The duration decides the end, so a span past midnight ends on the next day.
    bool ok = false;
    const double duracion = cita.value(u"duracion_minutos"_s).toDouble(&ok);
    // Only whole minutes from 1 upwards count. A start of 23:30 with 90 minutes ends at 01:00 the
    // next day, while 0, 30.5 or a text that is no number leaves the decision to hora_fin.
    if (ok && duracion >= 1 && duracion == qint64(duracion)) {
        rango.fin = rango.inicio.addSecs(qint64(duracion) * 60);
        return rango;
    }
    // An unreadable end hour becomes the hour after the start hour, and unreadable minutes become
    // 0: a start of 14:30 then ends at 15:00.
    const QStringList fin = rowText(cita, u"hora_fin"_s, u"11:00"_s).split(u':');
    rango.fin = medianoche.addSecs(qint64(agendaParte(fin, 0, horaInicio + 1)) * 3600 +
                                   qint64(agendaParte(fin, 1, 0)) * 60);
    // An end earlier than the start is taken as past midnight: 23:00 to 01:00 moves the end to the
    // next day. Equal times are left alone and give an event of no length.
    if (rango.fin < rango.inicio)
        rango.fin = rango.fin.addDays(1);
    return rango;
}

// Builds one calendar event with two alarms. The BEGIN and END lines must stay nested: both VALARM
// blocks close before VEVENT, and VEVENT before VCALENDAR.
QString CalendarioAgendaService::generarIcsContenido(const Row &cita, const std::optional<Row> &configuracion)
{
    const RangoCita rango = _obtenerRangoCita(cita);
    const QString folio = rowText(cita, u"folio"_s, u"CITA"_s);
    const QString moto = rowText(cita, u"moto_modelo"_s, u"Moto"_s);
    // Trimmed so that a plate made of blanks counts as none and leaves no empty parentheses
    // behind.
    const QString placas = rowText(cita, u"moto_placas"_s).trimmed();
    const QString cliente = rowText(cita, u"cliente_nombre"_s, u"Cliente"_s);
    const QString telefono = rowText(cita, u"cliente_telefono"_s).trimmed();
    const QString servicio = rowText(cita, u"tipo_servicio"_s, u"Servicio"_s);
    const QString mecanico = rowText(cita, u"mecanico_nombre"_s, u"Taller"_s);
    const QString notas = rowText(cita, u"notas"_s).trimmed();
    const QString negocio = agendaNegocio(configuracion, u"Taller Mecanico Ravelto"_s);

    QString resumen = u"\U0001F527 Cita Taller: "_s + moto + u' ';
    if (!placas.isEmpty())
        resumen += u'(' + placas + u')';
    resumen += u" - "_s + cliente;

    QStringList items;
    items << u"Folio de Cita: "_s + folio;
    items << u"Cliente: "_s + cliente + u' ' + (telefono.isEmpty() ? QString() : u"(Tel: "_s + telefono + u')');
    items << u"Motocicleta: "_s + moto + u' ' + (placas.isEmpty() ? QString() : u"· Placas: "_s + placas);
    items << u"Servicio: "_s + servicio;
    items << u"Tecnico Asignado: "_s + mecanico;
    if (!notas.isEmpty())
        items << u"Sintomas/Notas: "_s + notas;
    items << negocio;
    // Each item escaped on its own, so only the separator is a line break in the value.
    QStringList escapados;
    for (const QString &item : items)
        escapados << EscritorIcs::escaparTexto(item);

    EscritorIcs ics;
    ics.linea(u"BEGIN"_s, u"VCALENDAR"_s);
    ics.linea(u"VERSION"_s, u"2.0"_s);
    ics.linea(u"PRODID"_s, u"-//Ravelto Taller//Citas Agenda//ES"_s);
    ics.linea(u"CALSCALE"_s, u"GREGORIAN"_s);
    ics.linea(u"METHOD"_s, u"PUBLISH"_s);
    ics.linea(u"BEGIN"_s, u"VEVENT"_s);
    // Calendar programs recognise an event by its UID. Exporting the same folio with the same
    // start repeats the UID, while a new start time gives a new one and so a separate event.
    ics.linea(u"UID"_s, u"cita-"_s + agendaSoloSeguros(folio) + u'-' + QString::number(rango.inicio.toMSecsSinceEpoch()) +
                            u"@ravelto"_s);
    // The trailing Z declares UTC, so the clock is converted before the text is made.
    ics.linea(u"DTSTAMP"_s, Clock::now().toUTC().toString(kAgendaPatronFecha) + u'Z');
    // Start and end carry neither Z nor a zone, which iCalendar reads as local wall-clock time:
    // 10:00 stays 10:00 on whatever device opens the file.
    ics.linea(u"DTSTART"_s, rango.inicio.toString(kAgendaPatronFecha));
    ics.linea(u"DTEND"_s, rango.fin.toString(kAgendaPatronFecha));
    ics.texto(u"SUMMARY"_s, resumen);
    // The separator is a backslash and the letter n, iCalendar's line break inside a value. Since
    // the items were escaped above, the joined text must not be escaped again, or the separators
    // would show up as plain characters.
    ics.linea(u"DESCRIPTION"_s, escapados.join(u"\\n"_s));
    ics.texto(u"LOCATION"_s, negocio);
    ics.linea(u"STATUS"_s, u"CONFIRMED"_s);
    ics.linea(u"BEGIN"_s, u"VALARM"_s);
    ics.linea(u"ACTION"_s, u"DISPLAY"_s);
    ics.texto(u"DESCRIPTION"_s, u"Recordatorio: Cita de Taller para "_s + cliente + u" ("_s + moto + u')');
    // Relative to the start: an appointment at 10:00 rings at 09:30, and the second alarm below at
    // 09:50.
    ics.linea(u"TRIGGER"_s, u"-PT30M"_s);
    ics.linea(u"END"_s, u"VALARM"_s);
    ics.linea(u"BEGIN"_s, u"VALARM"_s);
    ics.linea(u"ACTION"_s, u"DISPLAY"_s);
    ics.texto(u"DESCRIPTION"_s, u"¡Atención! Cita de Taller en 10 minutos"_s);
    ics.linea(u"TRIGGER"_s, u"-PT10M"_s);
    ics.linea(u"END"_s, u"VALARM"_s);
    ics.linea(u"END"_s, u"VEVENT"_s);
    ics.linea(u"END"_s, u"VCALENDAR"_s);
    return QString::fromUtf8(ics.bytes());
}

QString CalendarioAgendaService::nombreArchivoIcs(const Row &cita)
{
    // The hyphen is kept here, unlike in the UID: folio CITA-0012 gives Cita_CITA-0012_Alarma.ics.
    return u"Cita_"_s + agendaSoloSeguros(rowText(cita, u"folio"_s, u"CITA"_s), u"_-"_s) + u"_Alarma.ics"_s;
}

// Builds a link that opens Google Calendar's form already filled in; the event exists only once
// the user saves it there.
QString CalendarioAgendaService::generarUrlGoogleCalendar(const Row &cita, const std::optional<Row> &configuracion)
{
    const RangoCita rango = _obtenerRangoCita(cita);
    const QString folio = rowText(cita, u"folio"_s, u"CITA-0000"_s);
    const QString moto = rowText(cita, u"moto_modelo"_s, u"Motocicleta"_s);
    const QString placas = rowText(cita, u"moto_placas"_s).trimmed();
    const QString notas = rowText(cita, u"notas"_s).trimmed();
    // Kept optional because title, first detail line and location each have their own wording for
    // a shop without a configured name.
    const std::optional<QString> nombre = NombreNegocio::configurado(configuracion);
    const QString ubicacion = nombre.value_or(u"Taller Mecánico Especializado Ravelto"_s);

    QString titulo = u"\U0001F527 Cita "_s + nombre.value_or(u"Taller Ravelto"_s) + u": "_s + moto + u' ';
    if (!placas.isEmpty())
        titulo += u'(' + placas + u')';

    QStringList lineas;
    lineas << u"Mantenimiento y Servicio "_s + nombre.value_or(u"Ravelto"_s);
    lineas << u"Folio: "_s + folio;
    lineas << u"Cliente: "_s + rowText(cita, u"cliente_nombre"_s, u"Cliente"_s);
    lineas << u"Motocicleta: "_s + moto + u' ' + (placas.isEmpty() ? QString() : u"· Placas: "_s + placas);
    lineas << u"Servicio: "_s + rowText(cita, u"tipo_servicio"_s, u"Servicio de Taller"_s);
    lineas << u"Técnico: "_s + rowText(cita, u"mecanico_nombre"_s, u"Taller General"_s);
    lineas << u"Horario: "_s + rowText(cita, u"hora_inicio"_s) + u" - "_s + rowText(cita, u"hora_fin"_s);
    if (!notas.isEmpty())
        lineas << u"Notas: "_s + notas;
    lineas << QString();
    lineas << u"Ubicación: "_s + ubicacion;
    const QString detalles = lineas.join(u'\n').trimmed();
    // Start and end joined by a slash, such as 20250314T093000/20250314T103000, again as local
    // times without a zone.
    const QString fechas = rango.inicio.toString(kAgendaPatronFecha) + u'/' + rango.fin.toString(kAgendaPatronFecha);

    // Each value is encoded on its own before joining, so an ampersand or line break in a name or
    // note stays inside its parameter.
    return u"https://calendar.google.com/calendar/render?action=TEMPLATE&text="_s + agendaComponente(titulo) +
           u"&dates="_s + agendaComponente(fechas) + u"&details="_s + agendaComponente(detalles) + u"&location="_s +
           agendaComponente(ubicacion) + u"&sf=true&output=xml"_s;
}

QString CalendarioAgendaService::formatearFechaHumana(const QDate &fecha)
{
    // An invalid date gives an empty text, so the year is never appended to nothing.
    if (!fecha.isValid())
        return {};
    return CalendarioDia::formatearFechaHumana(fecha) + u" de "_s + QString::number(fecha.year());
}

QString CalendarioAgendaService::mensajeWhatsApp(const Row &cita, const std::optional<Row> &configuracion)
{
    const QString placas = rowText(cita, u"moto_placas"_s).trimmed();
    // A text that does not parse as yyyy-MM-dd gives an invalid date, and the message then names
    // today.
    QDate fecha = QDate::fromString(rowText(cita, u"fecha_cita"_s), u"yyyy-MM-dd"_s);
    if (!fecha.isValid())
        fecha = Clock::today();
    QStringList m;
    m << u"¡Hola "_s + rowText(cita, u"cliente_nombre"_s, u"Estimado cliente"_s) + u"! \U0001F44B"_s;
    m << u"Te recordamos tu cita de servicio en *"_s + agendaNegocio(configuracion, u"Ravelto Taller Mecánico"_s) +
             u"*."_s;
    m << QString();
    // WhatsApp shows text between asterisks in bold, so the marks must stay in pairs around the
    // label.
    m << u"\U0001F4CB *Folio de Cita:* "_s + rowText(cita, u"folio"_s, u"CITA-0000"_s);
    m << u"\U0001F3CD\uFE0F *Vehículo:* "_s + rowText(cita, u"moto_modelo"_s, u"su motocicleta"_s) + u' ' +
             (placas.isEmpty() ? QString() : u'(' + placas + u')');
    m << u"\U0001F4C5 *Fecha:* "_s + formatearFechaHumana(fecha);
    m << u"\u23F0 *Horario:* "_s + rowText(cita, u"hora_inicio"_s) + u" a "_s + rowText(cita, u"hora_fin"_s) +
             u" hrs"_s;
    m << u"\U0001F6E0\uFE0F *Servicio:* "_s + rowText(cita, u"tipo_servicio"_s, u"Servicio programado"_s);
    m << u"\U0001F468\u200D\U0001F527 *Técnico Asignado:* "_s +
             rowText(cita, u"mecanico_nombre"_s, u"nuestro equipo técnico"_s);
    m << QString();
    m << u"\U0001F514 *PARA QUE TU CELULAR TE AVISE CON ALARMA:*"_s;
    m << u"Toca este enlace y pulsa \"Guardar\" para activar el recordatorio en tu teléfono:"_s;
    // The link stands on its own line, right below the sentence that tells the customer to tap it.
    m << generarUrlGoogleCalendar(cita, configuracion);
    m << QString();
    m << u"Por favor preséntate 10 minutos antes con tu motocicleta. Si necesitas reagendar, avísanos con "
         "anticipación por este medio. ¡Excelente día! \U0001F3CD\uFE0F\U0001F4A8"_s;
    return m.join(u'\n').trimmed();
}

QString CalendarioAgendaService::preguntaReenvio()
{
    return u"Ya se envió un recordatorio por WhatsApp de esta cita. ¿Enviarlo de nuevo?"_s;
}

void CalendarioAgendaService::agregarACalendarioWindows(QObject *contexto, const Row &cita,
                                                        std::function<void(const ResultadoRecordatorio &)> alTerminar)
{
    // No place is reserved here, so exports of the same appointment may run side by side.
    auto flujo = std::make_shared<AgendaFlujo>(contexto, std::move(alTerminar));
    const QString kError = u"Error al exportar evento de calendario: "_s;
    QByteArray bytes;
    try {
        // The content is built before the save dialog is requested, so a failure ends the flow
        // without asking the user for a file.
        bytes = generarIcsContenido(cita).toUtf8();
    } catch (const std::exception &error) {
        return flujo->terminar(ResultadoRecordatorio::Estado::Fallido, kError + mensajeParaUsuario(error));
    }
    const QString nombre = nombreArchivoIcs(cita);
    // The callback owns copies of the name and the error prefix, because this method may have
    // returned long before the dialog is answered.
    PrintingClient::saveFile(flujo->vida(), bytes, nombre, [flujo, nombre, kError](const SaveFileResult &r) {
        if (!r.ok)
            return flujo->terminar(ResultadoRecordatorio::Estado::Fallido, kError + r.error);
        // A cancelled save made no file: nothing to announce.
        if (!r.value)
            return flujo->terminar(ResultadoRecordatorio::Estado::Cancelado);
        // The 30 minutes named here repeat the first alarm of generarIcsContenido, so the two must
        // change together.
        flujo->terminar(ResultadoRecordatorio::Estado::Listo,
                        u"Archivo \""_s + nombre +
                            u"\" listo. Al abrirlo, Windows configurará la alarma sonora 30 min antes de la cita."_s);
    });
}

void CalendarioAgendaService::agregarAGoogleCalendar(QObject *contexto, const Row &cita,
                                                     std::function<void(bool)> alTerminar)
{
    // The caller only learns whether it worked. The wrapper tolerates an empty `alTerminar`, and
    // AgendaFlujo still withholds the result once the context is gone.
    auto flujo = std::make_shared<AgendaFlujo>(contexto, [alTerminar](const ResultadoRecordatorio &r) {
        if (alTerminar)
            alTerminar(r.estado == ResultadoRecordatorio::Estado::Listo);
    });
    // Stays empty both when building the link throws and when agendaEnlaceSeguro rejects it, so
    // one check covers the two cases.
    std::optional<QUrl> enlace;
    try {
        enlace = agendaEnlaceSeguro(generarUrlGoogleCalendar(cita));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Google Calendar link not built:" << error.what();
    }
    if (!enlace)
        return flujo->terminar(ResultadoRecordatorio::Estado::Fallido);
    LinkOpenerClient::canLaunch(flujo->vida(), *enlace, [flujo, enlace](bool puede) {
        if (!puede)
            return flujo->terminar(ResultadoRecordatorio::Estado::Fallido);
        LinkOpenerClient::launch(flujo->vida(), *enlace, [flujo](bool abierto) {
            // Done means that the page was opened, not that the event was saved.
            flujo->terminar(abierto ? ResultadoRecordatorio::Estado::Listo : ResultadoRecordatorio::Estado::Fallido);
        });
    });
}

// True from the moment a reminder reserves its place until it ends, including the time it waits
// for a phone number or for the resend question.
bool CalendarioAgendaService::recordatorioEnCurso(const Row &cita)
{
    return AgendaFlujo::enCurso().contains(agendaClave(cita));
}

// Runs in stages, each continuing from the answer of the one before: reserve the place, read the
// stored mark, ask about a resend if needed, obtain the phone, open the chat, store the mark.
void CalendarioAgendaService::enviarRecordatorioWhatsApp(QObject *contexto, const Row &cita,
                                                         const PedirTelefono &pedir, const PreguntarReenvio &preguntar,
                                                         std::function<void(const ResultadoRecordatorio &)> alTerminar)
{
    auto flujo = std::make_shared<AgendaFlujo>(contexto, std::move(alTerminar));
    // A second call for an appointment under way stops here without calling `alTerminar`. A caller
    // that needs to know asks recordatorioEnCurso first.
    if (!flujo->reservar(agendaClave(cita)))
        return;
    const qint64 id = rowInt(cita, u"id"_s);
    const QString folio = rowText(cita, u"folio"_s, u"CITA-0000"_s);

    // The stored mark decides, not the caller's copy of the row, which may be older.
    bool enviado = rowInt(cita, u"recordatorio_enviado"_s) != 0;
    // A row without a positive id, or one no longer stored, falls back on the mark it carries
    // itself.
    if (id > 0) {
        try {
            const std::optional<Row> guardada = DatabaseHelper::instance().taller().getCitaServicioById(id);
            if (guardada)
                enviado = rowInt(*guardada, u"recordatorio_enviado"_s) != 0;
        } catch (const std::exception &error) {
            // Ends before anything opens: with the mark unknown, going on could repeat a reminder
            // without the question.
            return flujo->terminar(ResultadoRecordatorio::Estado::Fallido,
                                   u"No se pudo leer la cita: "_s + mensajeParaUsuario(error));
        }
    }

    // Holds the rest of the work, since it runs either at once or after the resend question. The
    // row and `pedir` are captured by copy because the caller's references may be gone by then.
    auto enviar = [flujo, cita, id, folio, pedir]() {
        DestinatarioWhatsApp destinatario;
        // The client id is set only when positive, so an appointment without a registered client
        // passes none on.
        if (const qint64 clienteId = rowInt(cita, u"cliente_id"_s); clienteId > 0)
            destinatario.clienteId = clienteId;
        if (cita.contains(u"cliente_nombre"_s))
            destinatario.clienteNombre = rowText(cita, u"cliente_nombre"_s);
        destinatario.titulo = u"Recordatorio Cita · "_s + folio;
        const QString telefono = rowText(cita, u"cliente_telefono"_s);
        WhatsAppHelper::solicitarTelefonoSiFalta(
            destinatario, telefono, pedir, [flujo, cita, id](std::optional<QString> respuesta) {
                // Closed without an answer: WhatsApp still opens, and the user picks the chat there.
                const QString numero = WhatsAppHelper::normalizarTelefono(respuesta.value_or(QString()));
                std::optional<QUrl> enlace;
                try {
                    enlace = agendaEnlaceSeguro(
                        WhatsAppHelper::enlaceChat(numero, CalendarioAgendaService::mensajeWhatsApp(cita)));
                } catch (const std::exception &error) {
                    return flujo->terminar(ResultadoRecordatorio::Estado::Fallido,
                                           u"No se pudo preparar el recordatorio: "_s + mensajeParaUsuario(error));
                }
                // A rejected link is reported with the same sentence as a WhatsApp that does not
                // open.
                if (!enlace)
                    return flujo->terminar(ResultadoRecordatorio::Estado::Fallido, kAgendaSinWhatsApp);
                agendaAbrirChat(flujo, *enlace, id);
            });
    };
    if (!enviado)
        return enviar();
    // With nobody to ask, an appointment already reminded is not reminded again, and the flow ends
    // as cancelled.
    if (!preguntar)
        return flujo->terminar(ResultadoRecordatorio::Estado::Cancelado);
    // The callback holds the flow, so the place stays taken while the question is open. If the
    // callback is discarded unanswered, the flow's destructor frees it.
    preguntar(preguntaReenvio(), [flujo, enviar](bool otraVez) {
        if (!otraVez)
            return flujo->terminar(ResultadoRecordatorio::Estado::Cancelado);
        enviar();
    });
}
