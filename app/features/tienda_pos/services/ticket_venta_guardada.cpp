/*
 * Rebuilds the ticket input from a sale read back from the history, so that a stored sale can take
 * the same path as a new one. Peso amounts become centavos for the totals, and the payment method,
 * lines, link and customer are carried over.
 */
#include "features/tienda_pos/services/ticket_venta_guardada.h"

#include "database/caja/caja_types.h"
#include "utils/dinero.h"

VentaTicket ticketDeVentaGuardada(const DetalleVenta &d)
{
    VentaTicket t;
    t.venta.id = d.venta.id;
    t.venta.folio = d.venta.folio;
    t.venta.fecha = d.venta.fecha;
    t.venta.totales.subtotal = Dinero::aCentavos(d.subtotal);
    t.venta.totales.descuento = Dinero::aCentavos(d.descuento);
    t.venta.totales.total = Dinero::aCentavos(d.venta.total);
    // What was paid on a linked order before: the part of the subtotal that neither the
    // discount nor the total explains.
    t.venta.totales.anticipo =
        qMax<qint64>(0, t.venta.totales.subtotal - t.venta.totales.descuento - t.venta.totales.total);
    // There is no default branch: a value outside these four cases would leave `forma` as
    // VentaTicket initialises it.
    switch (clasificarMetodoPago(d.venta.formaPago)) {
    case MetodoPago::Efectivo:
        t.venta.forma = FormaPago::Efectivo;
        break;
    case MetodoPago::Tarjeta:
        t.venta.forma = FormaPago::Tarjeta;
        break;
    case MetodoPago::Transferencia:
        t.venta.forma = FormaPago::Transferencia;
        break;
    case MetodoPago::Credito:
        t.venta.forma = FormaPago::Credito;
        break;
    }
    t.venta.recibido = d.recibido;
    t.venta.cambio = d.cambio;
    for (const LineaHistorial &l : d.lineas) {
        // No line amount is copied; mapasLineas() works it out again from the line.
        LineaVenta linea;
        linea.productoId = l.productoId;
        linea.clave = l.claveGuardada;
        linea.descripcion = l.descripcionGuardada;
        linea.cantidad = l.cantidad;
        linea.precioUnitario = l.precioUnitario;
        t.lineas.append(linea);
    }
    t.folioVinculo = d.folioVinculo;
    // The order id is tested first, so a sale with an order counts as an order even though its
    // folio is also filled.
    if (d.ordenServicioId > 0)
        t.tipoVinculo = VinculoVenta::Tipo::Orden;
    else if (!d.folioVinculo.isEmpty())
        t.tipoVinculo = VinculoVenta::Tipo::Cotizacion;
    t.clienteNombre = d.venta.clienteNombre;
    if (d.venta.clienteId > 0)
        t.clienteId = d.venta.clienteId;
    t.clienteTelefono = d.clienteTelefono;
    t.tipoPrecio = d.tipoPrecio;
    t.porcentajeDescuento = d.porcentajeDescuento;
    return t;
}
