#pragma once

#include "widgets/dialogo_superpuesto.h"

class QLineEdit;

// "Entregar Moto a Crédito": what will be charged to whom, and the days to pay. Accepted
// only by "Confirmar y Entregar" with days that are not negative.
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

    // The days as typed: 15 when the field is empty or not a whole number.
    int dias() const;

    static QColor morado() { return QColor(0x7C, 0x3A, 0xED); }

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void confirmar();

    QLineEdit *m_dias = nullptr;
};
