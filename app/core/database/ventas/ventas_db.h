#pragma once

#include "database/area_db.h"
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

private:
    DatabaseHelper &m_helper;
};
