#pragma once

#include "database/row.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The payment dialog of the order detail. The amount is read with the one number reader;
// an unreadable or non-positive amount is told under the field. `registrar` writes the
// payment and answers the refusal's sentence (empty: done, the dialog closes). The button
// is disabled while the write runs, so a double press records one payment.
class OrdenAbonoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    using Registrar = std::function<QString(double monto, const QString &metodo, const QString &nota)>;
    OrdenAbonoDialog(QWidget *parent, const Row &orden, Registrar registrar);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _registrar();

    Registrar m_registrar;
    bool m_enviando = false;
    QLineEdit *m_monto = nullptr;
    QComboBox *m_metodo = nullptr;
    QLineEdit *m_nota = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_aceptar = nullptr;
};

// The receipt of a recorded payment: what was paid and what is left, with its print and
// WhatsApp buttons, which leave it open. Only "Cerrar" closes it.
class OrdenComprobanteDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    OrdenComprobanteDialog(QWidget *parent, const Row &abono, const Row &config, const Row &orden,
                           std::function<void()> imprimir, std::function<void()> compartir);

    // The printer line ("Impresora térmica configurada: …") is shown only once a printer
    // took this receipt; a cancelled or failed print leaves it hidden.
    void mostrarImpresion(bool impreso);

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class QLabel *m_impresora = nullptr;
};

// Delivery asked for while money is owed: pay, charge to credit, or nothing.
class OrdenSaldoPendienteDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    enum class Eleccion { Ninguna, Credito, Liquidar };
    OrdenSaldoPendienteDialog(QWidget *parent, double saldo, std::function<void(Eleccion)> elegido);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    std::function<void(Eleccion)> m_elegido;
    Eleccion m_eleccion = Eleccion::Ninguna;
};
