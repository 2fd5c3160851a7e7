#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

// One collaborator's jobs of the period with the commission of each, and the hand-off of
// the collaborator's summary to WhatsApp.
class DesgloseColaboradorDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    DesgloseColaboradorDialog(QWidget *parent, const Row &colaborador);

Q_SIGNALS:
    // After the dialog closed on "Enviar WhatsApp".
    void enviarWhatsApp();

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QWidget *_lista(const Row &colaborador);
};
