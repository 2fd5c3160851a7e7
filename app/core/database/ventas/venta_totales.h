#pragma once

#include "database/ventas/venta_types.h"

// The one rule of a sale's amounts, shared by the cart on the screen and the store.
namespace VentaTotales {

// A line's amount, quantity × unit price, in cents.
qint64 importe(const LineaVenta &linea);

// Subtotal (the lines' amounts added in cents), discount (subtotal × percentage / 100,
// rounded to the cent), the deposit of a linked order, and the total: subtotal − discount
// − deposit, never below 0. Throws RechazoVenta for a quantity or a price that is not a
// finite number of at least 0, a percentage outside 0..100 or a negative deposit.
TotalesVenta calcular(const QList<LineaVenta> &lineas, double porcentajeDescuento, qint64 anticipo = 0);

// The stock policy when sales without stock are not allowed: why `cantidad` pieces of a
// product with `stock` cannot be sold, empty when they can. A product with stock above 0
// always lets its first piece go, even below one piece.
QString rechazoExistencias(const QString &descripcion, double stock, double cantidad);

} // namespace VentaTotales
