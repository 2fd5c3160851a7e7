#pragma once

#include "database/ventas/venta_historial.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"

// A stored sale as the ticket service takes it: as it was sold (every line at its sold
// quantity, the stored totals and the sale's own date), with no mark of returns or of a
// cancellation.
VentaTicket ticketDeVentaGuardada(const DetalleVenta &venta);
