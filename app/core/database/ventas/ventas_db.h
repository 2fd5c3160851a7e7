#pragma once

#include "database/area_db.h"
#include "database/ventas/venta_historial.h"
#include "database/ventas/venta_types.h"

// Counter sales: the sale with its lines, its stock-ledger rows, its credit account and
// what it settles (a quote converted, a service order's balance), all in one transaction.
// Refusals throw RechazoVenta (or the refusal of the area it reaches: a customer, quote or
// order that is gone throws NoEncontrado); failures throw DbError. Nothing is stored then.
class VentasDb : public AreaDb {
public:
    explicit VentasDb(DatabaseHelper &helper);

    // The amounts are worked out here from the lines (database/ventas/venta_totales.h);
    // a service order is charged its pending balance, read inside the transaction.
    VentaRegistrada registrarVenta(const NuevaVenta &venta);

    // The order's charge as registrarVenta reads it, for the screen to show before the
    // sale. Throws NoEncontrado for an order that is gone and RechazoVenta for one that
    // cannot be charged (cancelled, nothing pending).
    CobroOrden cobroDeOrden(qint64 ordenId);

    // The history's rows of the sales `ids`, in that order (one page of the list); an id
    // that matches no sale is left out.
    QList<VentaHistorial> ventasHistorial(const QList<qint64> &ids);
    // The newest `limite` sales of `estado`, from the `desde`-th on: the first page,
    // shown before the search keys are read.
    QList<VentaHistorial> paginaHistorial(FiltroEstadoVenta estado, int limite, int desde = 0);
    // A stored sale with its lines; a sale that is gone throws NoEncontrado.
    DetalleVenta detalleVenta(qint64 ventaId);

    // The whole ticket cancelled in one transaction: the sale marked "cancelada", every
    // piece still pending put back into stock, a credit sale's unpaid part dropped, and
    // the money handed back booked where the cash summaries do not already leave it out.
    // A sale already cancelled is refused (RechazoVenta); a gone one throws NoEncontrado.
    // A blank reason is stored as "Cancelación total".
    ResultadoDevolucion cancelarVenta(qint64 ventaId, const QString &motivo);
    // Pieces of one line returned in one transaction: the line's returned quantity, one
    // ledger row (restocking or not), the credit account lowered and the refund booked.
    // More pieces than are still pending, or a line of a cancelled sale, is refused.
    ResultadoDevolucion devolverPiezas(const Devolucion &devolucion);

private:
    DatabaseHelper &m_helper;
};
