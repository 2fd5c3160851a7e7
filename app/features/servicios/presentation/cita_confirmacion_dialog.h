#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

// Shown after every save of an appointment: its folio, date and customer, and the three
// reminders, each of which closes the dialog and then starts on the screen below.
class CitaConfirmacionDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 480;

    CitaConfirmacionDialog(QWidget *pantalla, const Row &cita);

protected:
    QRect geometriaPanel(const QSize &area) const override;
};
