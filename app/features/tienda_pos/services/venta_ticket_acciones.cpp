/*
 * Flattens a sale ticket into the string-keyed maps the ticket builders read, one for the sale and
 * one per line, turning centavos into pesos on the way. It also holds a ticket-actions
 * implementation that prints and sends nothing: it records each request and answers with a preset
 * outcome. Its default instance is shared, so records from every caller of that instance
 * accumulate together.
 */
#include "features/tienda_pos/services/venta_ticket_acciones.h"

#include "database/ventas/venta_totales.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

Row VentaTicket::mapaVenta() const
{
    // The deposit as this sale applied it: what the lines' total (after any discount)
    // exceeds the amount charged, so the ticket's balance is always the amount charged.
    const TotalesVenta &t = venta.totales;
    // Worked out from the totals here, not read from `totales.anticipo`, and only for order links.
    // With subtotal 1000, discount 100 and 600 charged, the deposit is 300; the map then carries
    // total 900 and anticipo 300, which leaves the 600 charged.
    const qint64 anticipo =
        tipoVinculo == VinculoVenta::Tipo::Orden ? qMax<qint64>(0, t.subtotal - t.descuento - t.total) : 0;
    Row mapa{{u"folio"_s, venta.folio},
             {u"fecha"_s, venta.fecha},
             {u"subtotal"_s, venta.totales.subtotalPesos()},
             {u"descuento"_s, venta.totales.descuentoPesos()},
             {u"total"_s, Dinero::aPesos(venta.totales.total + anticipo)},
             {u"forma_pago"_s, textoFormaPago(venta.forma)},
             {u"recibido"_s, venta.recibido},
             {u"cambio"_s, venta.cambio},
             {u"cliente_nombre"_s, clienteNombre},
             {u"tipo_precio"_s, tipoPrecio},
             {u"porcentaje_descuento"_s, porcentajeDescuento}};
    // No link is no folio at all (null), so no ticket prints an empty quotation line.
    const QVariant folio = folioVinculo.isEmpty() ? QVariant() : QVariant(folioVinculo);
    // `cotizacion_folio` is present in both branches, null for an order, while `orden_folio`
    // exists only for an order.
    if (tipoVinculo == VinculoVenta::Tipo::Orden) {
        mapa.insert(u"orden_folio"_s, folio);
        mapa.insert(u"cotizacion_folio"_s, QVariant());
    } else {
        mapa.insert(u"cotizacion_folio"_s, folio);
    }
    if (anticipo > 0)
        mapa.insert(u"anticipo"_s, Dinero::aPesos(anticipo));
    // An unset, zero or negative customer id leaves the key out of the map.
    if (clienteId && *clienteId > 0)
        mapa.insert(u"cliente_id"_s, *clienteId);
    return mapa;
}

Rows VentaTicket::mapasLineas() const
{
    Rows filas;
    for (const LineaVenta &linea : lineas) {
        // Whole pieces as a whole number; a linked line's 2.7 litres as they are.
        const QVariant cantidad =
            linea.cantidad == std::trunc(linea.cantidad) ? QVariant(qint64(linea.cantidad)) : QVariant(linea.cantidad);
        filas.append(Row{{u"clave"_s, linea.clave},
                         {u"descripcion"_s, linea.descripcion},
                         {u"cantidad"_s, cantidad},
                         {u"precio_unitario"_s, linea.precioUnitario},
                         {u"importe"_s, Dinero::aPesos(VentaTotales::importe(linea))}});
    }
    return filas;
}

bool VentaTicketRegistro::imprimir(const VentaTicket &venta, const Row &configuracion)
{
    return imprimirYAvisar(venta, configuracion, {});
}

// The request is recorded even when `m_inicia` is false; in that case the callback is not called
// and false is returned. Otherwise the callback runs before this method returns, so a caller must
// be ready for its result by then. The settings row is ignored.
bool VentaTicketRegistro::imprimirYAvisar(const VentaTicket &venta, const Row &, AlImprimir alTerminar)
{
    m_llamadas.append({u"imprimir"_s, venta.venta.folio, venta.clienteTelefono});
    m_tickets.append(venta);
    if (m_inicia && alTerminar)
        alTerminar(m_resultado);
    return m_inicia;
}

// Returns whether the send counts as started; there is no callback, so no later outcome is
// reported.
bool VentaTicketRegistro::enviarWhatsApp(const VentaTicket &venta)
{
    m_llamadas.append({u"whatsapp"_s, venta.venta.folio, venta.clienteTelefono});
    m_tickets.append(venta);
    return m_inicia;
}

VentaTicketRegistro &VentaTicketRegistro::predeterminado()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static VentaTicketRegistro registro;
    return registro;
}
