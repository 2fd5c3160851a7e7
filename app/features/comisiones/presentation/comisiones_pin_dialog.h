#pragma once

#include "widgets/dialogo_superpuesto.h"

class CampoFormulario;

// The owner PIN in front of the commission percentages: a wrong PIN keeps the dialog open
// with what was typed; after five in a row the lock refuses tries for a while.
class PinMaestroDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    PinMaestroDialog(QWidget *parent, const QString &esperado);

Q_SIGNALS:
    // After the dialog closed on the right PIN.
    void autorizado();

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void showEvent(QShowEvent *event) override;

private:
    void _autorizar();

    QString m_esperado;
    CampoFormulario *m_pin = nullptr;
};
