#pragma once

#include "database/row.h"

#include <QColor>
#include <QDate>
#include <QString>

// The texts and colours of the calendar's day view, and the map it opens a work order with.
namespace CalendarioDia {

// "Domingo 9 de Marzo": weekday, day without a leading zero, month; no year.
QString formatearFechaHumana(const QDate &fecha);
// The colour of an appointment's state, compared in lower case; grey for any other.
QColor colorEstado(const QString &estado);

// The header's count: "1 cita programada" / "3 citas programadas" (one row) and
// "1 cita" / "3 citas" (the narrow chip).
QString conteoAncho(qsizetype citas);
QString conteoAngosto(qsizetype citas);

// "<modelo> · Placas: <placas>", the plates left out when missing or empty.
QString lineaMoto(const Row &cita);
// "Cliente: <nombre> · Tel: <teléfono>", "S/T" only for a missing phone.
QString lineaCliente(const Row &cita);
// "<mecánico> (<nivel>)", the level read from `tipo_nivel_mecanico`.
QString textoMecanico(const Row &cita);

// The question before a work order: "¿Deseas abrir la recepción de taller para la cita …?".
QString preguntaOrden(const Row &cita);
// The work-order form's prefill: `cliente_id`, `motocicleta_id` (null without one) and
// `notas`; no `id` and no `folio`, so the form neither edits nor converts a quote.
Row prefillOrden(const Row &cita);

} // namespace CalendarioDia
