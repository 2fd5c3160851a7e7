#pragma once

#include "widgets/dialogo_superpuesto.h"

#include <optional>

class QLabel;
class QLineEdit;

// "Entregar Moto a Crédito": what will be charged to whom, and the days to pay. Accepted
// only by "Confirmar y Entregar" with a whole number of days, 0 or more (empty is 15).
class EntregaCreditoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    struct Datos {
        QString cliente;
        double limite = 5000.0;
        double deuda = 0.0;
        double saldo = 0.0;
        QString vehiculo; // empty: no vehicle line
        QString folio;
        int dias = 15;
    };

    EntregaCreditoDialog(QWidget *parent, const Datos &datos);

    // The days as accepted: 15 when the field is empty.
    int dias() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void confirmar();
    // The days typed, or nothing when they are not a whole number of 0 or more.
    std::optional<int> diasEscritos() const;

    QLineEdit *m_dias = nullptr;
    QLabel *m_errorDias = nullptr;
};
