#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A payment on credit, for a whole customer (spread over its open accounts by due date) or
// for one account. The booking runs from the dialog, which closes only once it is stored;
// a refusal or a failure keeps it open with what was typed.
class AbonoCreditoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    struct Datos {
        qint64 clienteId = 0;
        QString clienteNombre;
        double saldo = 0.0; // the customer's balance, or the account's
        std::optional<qint64> creditoId;
        QString folioReferencia;
    };

    AbonoCreditoDialog(QWidget *parent, const Datos &datos);

    // The stored payment, after the booking (the dialog is then closed).
    const Row &abono() const { return m_abono; }
    bool imprimir() const;

Q_SIGNALS:
    void registrado(const Row &abono, bool imprimir);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _actualizarNuevoSaldo();
    void _guardar();
    void _error(const QString &texto);

    Datos m_datos;
    QLineEdit *m_monto = nullptr;
    QComboBox *m_metodo = nullptr;
    QPlainTextEdit *m_notas = nullptr;
    QCheckBox *m_imprimir = nullptr;
    QLabel *m_nuevoSaldo = nullptr;
    QLabel *m_error = nullptr;
    Row m_abono;
};
