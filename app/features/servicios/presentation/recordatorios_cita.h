#pragma once

#include "database/row.h"

class QWidget;

// The three reminders of an appointment started from a screen, each telling its outcome in
// that screen's message bar while the screen is still shown.
namespace RecordatoriosCita {

void calendarioWindows(QWidget *pantalla, const Row &cita);
void whatsApp(QWidget *pantalla, const Row &cita);
void googleCalendar(QWidget *pantalla, const Row &cita);

} // namespace RecordatoriosCita
