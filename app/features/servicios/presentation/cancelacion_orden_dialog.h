#pragma once

#include "database/ordenes/orden_types.h"
#include "widgets/dialogo_superpuesto.h"

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;

// "¿Cancelar Orden de Trabajo?": what the cancellation does, and an optional reason. An
// order that holds money (`anticipo` above 0) shows it and asks whether it is given back;
// "Sí, Cancelar Orden" accepts only once that is answered. "Volver" or a click outside
// answers no.
class CancelacionOrdenDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    CancelacionOrdenDialog(QWidget *parent, const QString &folio, double anticipo = 0.0);

    // The trimmed reason; empty when none was typed.
    QString motivo() const;
    // What to do with the deposit; none while unanswered (always Conservar without one).
    std::optional<AnticipoAlCancelar> destinoAnticipo() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QWidget *seccionAnticipo(double anticipo);
    void confirmar();
    void pintarOpciones();

    QLineEdit *m_motivo = nullptr;
    QButtonGroup *m_opciones = nullptr;
    QLabel *m_falta = nullptr;
};
