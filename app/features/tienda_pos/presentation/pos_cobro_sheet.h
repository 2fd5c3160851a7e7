#pragma once

#include "database/ventas/venta_types.h"
#include "features/tienda_pos/services/cobro_pos.h"
#include "widgets/bottom_sheet.h"

#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The payment sheet: the amount to charge, the method, the cash handed over with its
// change, the credit customer; it hands the payment to the sale and stores nothing.
class PosCobroSheet : public BottomSheet {
    Q_OBJECT
public:
    static inline const QColor kVioleta = QColor(0x7C, 0x3A, 0xED);

    struct Datos {
        TotalesVenta totales;
        double porcentajeDescuento = 0.0;
        bool clienteRegistrado = false;
        QString clienteNombre;
        double saldoActual = 0.0;
        double limiteCredito = 5000.0;
    };

    PosCobroSheet(QWidget *parent, const Datos &datos);

    const CobroPos &cobro() const { return m_cobro; }

    // Called after the sheet closed: the payment confirmed, or the cashier's wish to pick
    // a customer for a credit sale.
    std::function<void(const PagoVenta &)> onConfirmar;
    std::function<void()> onSeleccionarCliente;

private:
    QWidget *construirCajaTotal();
    QWidget *construirCredito();
    QWidget *construirEfectivo();
    void elegir(FormaPago forma);
    void refrescar();

    Datos m_datos;
    CobroPos m_cobro;
    QList<QToolButton *> m_chips;
    QWidget *m_credito = nullptr;
    QWidget *m_efectivo = nullptr;
    QLineEdit *m_campo = nullptr;
    QFrame *m_resultado = nullptr;
    QLabel *m_resultadoTitulo = nullptr;
    QLabel *m_resultadoMonto = nullptr;
    QPushButton *m_confirmar = nullptr;
};
