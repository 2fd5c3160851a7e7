#pragma once

#include "database/ventas/venta_historial.h"
#include "widgets/dialogo_superpuesto.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The return of pieces of one line: how many, why, whether they go back to sellable
// stock, and what the customer gets back. Accepted only by "Confirmar Devolución", which
// is enabled while the quantity is a number above 0 and not above the pending pieces.
class DevolucionVentaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    DevolucionVentaDialog(QWidget *parent, const DetalleVenta &venta, const LineaHistorial &linea);

    // The typed quantity when it is a number (a decimal one too), else nothing.
    std::optional<double> cantidad() const;
    QString motivo() const;
    bool reintegrar() const;
    // What is asked of the store.
    Devolucion devolucion() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void actualizar();

    DetalleVenta m_venta;
    LineaHistorial m_linea;
    QLineEdit *m_cantidad = nullptr;
    QComboBox *m_motivo = nullptr;
    QCheckBox *m_reintegrar = nullptr;
    QLabel *m_subtitulo = nullptr;
    QLabel *m_reembolso = nullptr;
    QPushButton *m_confirmar = nullptr;
};
