#pragma once

#include "widgets/dialogo_superpuesto.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// A customer's credit limit, credit days and credit switch. What cannot be read as a limit
// or a term is refused with its reason and nothing is stored; the dialog closes only once
// the customer row is updated.
class ConfigCreditoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    struct Datos {
        qint64 clienteId = 0;
        QString clienteNombre;
        bool activo = false;
        int dias = 15;
        double limite = 0.0;
    };

    ConfigCreditoDialog(QWidget *parent, const Datos &datos);

Q_SIGNALS:
    void guardado();

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _guardar();
    void _error(const QString &texto);

    Datos m_datos;
    QCheckBox *m_activo = nullptr;
    QLineEdit *m_limite = nullptr;
    QLineEdit *m_dias = nullptr;
    QLabel *m_error = nullptr;
};
