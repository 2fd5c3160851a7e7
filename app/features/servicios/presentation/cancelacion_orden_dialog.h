#pragma once

#include "widgets/dialogo_superpuesto.h"

class QLineEdit;

// "¿Cancelar Orden de Trabajo?": what the cancellation does, and an optional reason.
// Accepted only by "Sí, Cancelar Orden"; "Volver" or a click outside answers no.
class CancelacionOrdenDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    CancelacionOrdenDialog(QWidget *parent, const QString &folio);

    // The trimmed reason; empty when none was typed.
    QString motivo() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QLineEdit *m_motivo = nullptr;
};
