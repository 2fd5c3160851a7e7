#pragma once

#include "database/row.h"
#include "utils/whatsapp_helper.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The start and end of an appointment as a calendar event, in local time.
struct RangoCita {
    QDateTime inicio;
    QDateTime fin;
};

// How a reminder ended, with the sentence for the user (empty: nothing to tell).
struct ResultadoRecordatorio {
    enum class Estado {
        Listo,     // the file was saved, or the chat opened
        Cancelado, // the user cancelled (the save dialog, the question to send again)
        Fallido,
    };
    Estado estado = Estado::Fallido;
    QString mensaje;
};

// Asks whether to send a reminder again; answers true to send.
using PreguntarReenvio = std::function<void(const QString &pregunta, std::function<void(bool)> responder)>;

// One appointment (a `citas_servicio` row, or the map the form has just saved) as a
// reminder: a calendar file with two alarms, a Google Calendar link, and a WhatsApp
// message to the customer carrying that link. The shop is named as its settings name it.
class CalendarioAgendaService {
public:
    static RangoCita _obtenerRangoCita(const Row &cita);

    static QString generarIcsContenido(const Row &cita, const std::optional<Row> &configuracion = std::nullopt);
    // "Cita_<folio>_Alarma.ics", the folio reduced to [A-Za-z0-9_-].
    static QString nombreArchivoIcs(const Row &cita);
    static QString generarUrlGoogleCalendar(const Row &cita, const std::optional<Row> &configuracion = std::nullopt);
    static QString mensajeWhatsApp(const Row &cita, const std::optional<Row> &configuracion = std::nullopt);
    // "Viernes 14 de Marzo de 2025".
    static QString formatearFechaHumana(const QDate &fecha);

    static QString preguntaReenvio();

    // The calendar file to the save dialog: Listo with the sentence to show, Cancelado,
    // or Fallido with "Error al exportar evento de calendario: …".
    static void agregarACalendarioWindows(QObject *contexto, const Row &cita,
                                          std::function<void(const ResultadoRecordatorio &)> alTerminar);
    // Opens the Google Calendar link; false when it did not open.
    static void agregarAGoogleCalendar(QObject *contexto, const Row &cita, std::function<void(bool)> alTerminar);
    // The reminder to the customer's WhatsApp. While one of the same appointment is under
    // way another call does nothing (alTerminar is not called). A reminder already sent
    // asks `preguntar` first; a phone with fewer than ten digits is asked with `pedir`.
    // Once the chat opened the appointment is marked as reminded.
    static void enviarRecordatorioWhatsApp(QObject *contexto, const Row &cita, const PedirTelefono &pedir,
                                           const PreguntarReenvio &preguntar,
                                           std::function<void(const ResultadoRecordatorio &)> alTerminar);
    static bool recordatorioEnCurso(const Row &cita);
};
