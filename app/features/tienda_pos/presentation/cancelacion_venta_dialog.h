#pragma once

#include "widgets/dialogo_superpuesto.h"

class QLineEdit;

// The question before a whole ticket is cancelled, with its reason. Accepted only by
// "Sí, Cancelar Ticket"; a click outside or "No, volver" answers no.
class CancelacionVentaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    // `aviso`: what the cancellation hands back, shown under the question (may be empty).
    CancelacionVentaDialog(QWidget *parent, const QString &folio, const QString &aviso);

    // The reason as typed (the store stores a blank one as "Cancelación total").
    QString motivo() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QLineEdit *m_motivo = nullptr;
};
