#pragma once

#include "database/ventas/venta_historial.h"
#include "widgets/bottom_sheet.h"

#include <functional>

// A stored ticket, as it was when the sheet opened: its lines with what was returned of
// each, the method and total, and the actions on a past sale. The actions are the
// history's; after a cancellation or a return the history closes the sheet.
class VentaTicketSheet : public BottomSheet {
    Q_OBJECT
public:
    VentaTicketSheet(QWidget *parent, const DetalleVenta &venta);

    const DetalleVenta &venta() const { return m_venta; }

    std::function<void()> onReimprimir;
    std::function<void()> onWhatsApp;
    std::function<void()> onCancelar;
    std::function<void(const LineaHistorial &)> onDevolver;

private:
    QWidget *_buildLinea(const LineaHistorial &linea, QWidget *parent);

    DetalleVenta m_venta;
};
