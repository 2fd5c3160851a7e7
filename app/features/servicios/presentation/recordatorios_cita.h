#pragma once

#include "database/row.h"
#include "widgets/iconos.h"

#include <QColor>
#include <QString>

class QDialog;
class QWidget;

// The three reminders of an appointment started from a screen, each telling its outcome in
// that screen's message bar while the screen is still shown.
namespace RecordatoriosCita {

using Recordatorio = void (*)(QWidget *pantalla, const Row &cita);

void calendarioWindows(QWidget *pantalla, const Row &cita);
void whatsApp(QWidget *pantalla, const Row &cita);
void googleCalendar(QWidget *pantalla, const Row &cita);

// The sheet of the three reminders over `pantalla`; returns at once.
void mostrarModalOpcionesRecordatorio(QWidget *pantalla, const Row &cita);

// One reminder entry of a dialog over a screen: a tap closes the dialog first, then starts
// `recordatorio` on the screen under it, so what it tells shows there.
struct Entrada {
    Icono icono;
    QColor color;
    QString titulo;
    QString detalle;
    QString nombre;        // object name, for tests
    bool detalleEnUnaLinea = false;
    Recordatorio recordatorio = nullptr;
};
QWidget *entrada(QDialog *dialogo, QWidget *padre, const Entrada &e, const Row &cita);

} // namespace RecordatoriosCita
