#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"
#include "widgets/iconos.h"

// Shown after every save of an appointment: its folio, date and customer, and the three
// reminders, each of which closes the dialog and then starts on the screen below.
class CitaConfirmacionDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 480;

    CitaConfirmacionDialog(QWidget *pantalla, const Row &cita);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QWidget *entrada(Icono icono, const QColor &color, const QString &titulo, const QString &detalle,
                     const QString &nombre, void (*recordatorio)(QWidget *, const Row &));

    Row m_cita;
};
