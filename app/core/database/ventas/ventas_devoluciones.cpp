// A sale's cancellation and the return of pieces of one line. Each is one transaction
// that reads the sale afresh (two open tickets cannot return the same pieces twice),
// writes the stock through the ledger, lowers a credit sale's account and books the money
// handed back where the shift summaries do not already leave it out: they drop a cancelled
// sale of the open shift whole (and so its returns' refunds go with it), but a return
// keeps the sale counted, and a sale of a closed cut was counted there.

#include "database/ventas/ventas_db.h"

#include "database/caja/caja_db.h"
#include "database/caja/caja_types.h"
#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "database/inventario/libro_inventario.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Quantities are REAL: a return of the last piece may land a hair off.
constexpr double kDevolHolgura = 1e-9;

QString devolPiezas(double cantidad)
{
    return QString::number(cantidad, 'g', 12);
}

void devolSinOrden(const DetalleVenta &d)
{
    // The sale paid the order's balance: the order would stay settled with its money
    // handed back.
    if (d.ordenServicioId > 0) {
        throw RechazoVenta(u"Esta venta cobró la orden de servicio %1; no se puede cancelar ni devolver desde el "
                           "historial."_s.arg(d.folioVinculo));
    }
}

// The cash form a refund leaves the drawer by: the sale's own; a credit sale's payments
// came in as cash.
QString devolForma(MetodoPago metodo)
{
    switch (metodo) {
    case MetodoPago::Tarjeta:
        return u"tarjeta"_s;
    case MetodoPago::Transferencia:
        return u"transferencia"_s;
    case MetodoPago::Efectivo:
    case MetodoPago::Credito:
        break;
    }
    return u"efectivo"_s;
}

// The concept every refund of the sale `folio` is booked under.
QString devolConcepto(const QString &folio)
{
    return u"Devolución/Cancelación "_s + folio;
}

const QString kDevolMotivoParcial = u"Devolución parcial: "_s;

// The refunds of the returns of sale `folio` still in the open shift.
QList<qint64> devolReembolsosAbiertos(Database &tx, const QString &folio)
{
    QList<qint64> ids;
    const Rows filas = tx.rawQuery(u"SELECT id, motivo FROM caja_movimientos WHERE concepto_nombre = ? AND "
                                   "tipo = 'salida' AND (corte_id IS NULL OR corte_id = 0) ORDER BY id"_s,
                                   {devolConcepto(folio)});
    for (const Row &fila : filas) {
        if (rowText(fila, u"motivo"_s).startsWith(kDevolMotivoParcial))
            ids << rowInt(fila, u"id"_s);
    }
    return ids;
}

// What the pieces already returned of every line were worth.
qint64 devolValorDevuelto(const DetalleVenta &d)
{
    const qint64 subtotal = Dinero::aCentavos(d.subtotal);
    const qint64 total = Dinero::aCentavos(d.venta.total);
    qint64 valor = 0;
    for (const LineaHistorial &l : d.lineas)
        valor += VentaDevoluciones::valorPiezas(l.cantidadDevuelta, l.precioUnitario, subtotal, total);
    return valor;
}

void devolLedger(Database &tx, const LineaHistorial &linea, double diferencia, const QString &motivo,
                 const QString &folio, const QString &notas, const QString &ahora, const QString &tipo)
{
    const auto producto = linea.productoId > 0 ? LibroInventario::producto(tx, linea.productoId) : std::nullopt;
    const double stock = producto ? rowDouble(*producto, u"stock"_s) : 0.0;
    LibroInventario::registrar(
        tx, linea.productoId,
        Row{{u"clave"_s, linea.clave}, {u"descripcion"_s, linea.descripcion}, {u"stock"_s, stock}}, diferencia, motivo,
        folio, notas, ahora, tipo);
}

} // namespace

ResultadoDevolucion VentasDb::cancelarVenta(qint64 ventaId, const QString &motivo)
{
    const QString razon = motivo.trimmed().isEmpty() ? u"Cancelación total"_s : motivo.trimmed();
    const QString ahora = Clock::nowIso();
    return database().transaction([&](Database &tx) {
        const DetalleVenta d = detalleVenta(ventaId);
        const QString yaCancelada = u"El ticket %1 ya está cancelado."_s.arg(d.venta.folio);
        if (d.venta.cancelada())
            throw RechazoVenta(yaCancelada);
        devolSinOrden(d);
        const int marcadas =
            tx.rawUpdate(u"UPDATE ventas SET estado = 'cancelada', cancelada_en = ?, "
                         "cancelada_motivo = ? WHERE id = ? AND lower(COALESCE(estado, '')) <> 'cancelada'"_s,
                         {ahora, razon, ventaId});
        if (marcadas != 1)
            throw RechazoVenta(yaCancelada);

        ResultadoDevolucion r;
        r.folio = d.venta.folio;
        const qint64 devueltoAntes = devolValorDevuelto(d);
        const QString motivoLedger = u"Cancelación ticket "_s + d.venta.folio + u": "_s + razon;
        for (const LineaHistorial &linea : d.lineas) {
            const double pendiente = linea.cantidad - linea.cantidadDevuelta;
            if (pendiente <= kDevolHolgura)
                continue;
            tx.rawUpdate(u"UPDATE venta_detalles SET cantidad_devuelta = cantidad WHERE id = ?"_s, {linea.id});
            devolLedger(tx, linea, pendiente, motivoLedger, d.venta.folio, u"Ticket anulado por completo"_s, ahora,
                        u"cancelacion_venta"_s);
            r.piezas += pendiente;
        }

        const qint64 total = Dinero::aCentavos(d.venta.total);
        r.valor = qMax<qint64>(0, total - devueltoAntes);
        const MetodoPago metodo = clasificarMetodoPago(d.venta.formaPago);
        const QString concepto = devolConcepto(d.venta.folio);
        const auto movimiento = [&](const QString &tipo, qint64 centavos, const QString &nota) -> qint64 {
            if (centavos <= 0)
                return 0;
            return m_helper.caja().insertMovimientoCaja(Row{{u"tipo"_s, tipo},
                                                            {u"concepto_nombre"_s, concepto},
                                                            {u"monto"_s, Dinero::aPesos(centavos)},
                                                            {u"forma_pago"_s, devolForma(metodo)},
                                                            {u"motivo"_s, nota},
                                                            {u"fecha"_s, ahora},
                                                            {u"created_at"_s, ahora}});
        };
        if (metodo == MetodoPago::Credito) {
            // What is still owed is dropped; only what was paid comes back as money. The
            // payments stay counted where they were taken, so the refund is always booked.
            r.rebajaCredito = CreditosDb::rebajarCuentaDeVenta(tx, ventaId, 0, true, ahora);
            r.reembolso = qMax<qint64>(0, r.valor - r.rebajaCredito);
            r.movimientoId = movimiento(u"salida"_s, r.reembolso, u"Cancelación: "_s + razon);
        } else {
            r.reembolso = r.valor;
            if (d.corteId > 0) {
                // Its closed cut counted the sale: the open shift must see the money go.
                r.movimientoId = movimiento(u"salida"_s, r.reembolso, u"Cancelación: "_s + razon);
            } else {
                // The open shift now leaves the whole sale out, so the refunds of its
                // earlier returns (booked in this same shift) go with it: neither its
                // entries nor its withdrawals then show money the drawer did not keep or
                // lose. No counter-entry: that would overstate both.
                for (const qint64 id : devolReembolsosAbiertos(tx, d.venta.folio))
                    m_helper.caja().deleteMovimientoCaja(id);
            }
        }
        return r;
    });
}

ResultadoDevolucion VentasDb::devolverPiezas(const Devolucion &devolucion)
{
    if (!std::isfinite(devolucion.cantidad) || devolucion.cantidad <= 0)
        throw RechazoVenta(u"La cantidad a devolver debe ser mayor a cero."_s);
    const QString motivo = devolucion.motivo.trimmed();
    if (motivo.isEmpty())
        throw RechazoVenta(u"Elige el motivo de la devolución."_s);
    const QString ahora = Clock::nowIso();
    return database().transaction([&](Database &tx) {
        const QVariant ventaId = tx.scalar(u"SELECT venta_id FROM venta_detalles WHERE id = ?"_s, {devolucion.lineaId});
        if (!ventaId.isValid())
            throw NoEncontrado(u"Partida no encontrada"_s);
        const DetalleVenta d = detalleVenta(ventaId.toLongLong());
        if (d.venta.cancelada())
            throw RechazoVenta(u"El ticket %1 está cancelado: ya no admite devoluciones."_s.arg(d.venta.folio));
        devolSinOrden(d);
        LineaHistorial linea;
        for (const LineaHistorial &l : d.lineas) {
            if (l.id == devolucion.lineaId)
                linea = l;
        }
        const QString pendientes = devolPiezas(linea.pendiente());
        const QString sinPiezas = u"Solo %1 %2 por devolver de \"%3\"."_s.arg(
            ConteoTexto::forma(pendientes, u"queda"_s, u"quedan"_s),
            ConteoTexto::conteo(pendientes, u"pieza"_s, u"piezas"_s), linea.descripcion);
        if (devolucion.cantidad > linea.pendiente() + kDevolHolgura)
            throw RechazoVenta(sinPiezas);
        const int n = tx.rawUpdate(u"UPDATE venta_detalles SET cantidad_devuelta = COALESCE(cantidad_devuelta, 0) + ? "
                                   "WHERE id = ? AND COALESCE(cantidad_devuelta, 0) + ? <= cantidad + 0.000001"_s,
                                   {devolucion.cantidad, devolucion.lineaId, devolucion.cantidad});
        if (n != 1)
            throw RechazoVenta(sinPiezas);

        const QString notas = u"Ticket: "_s + d.venta.folio + u" • "_s +
                              (devolucion.reintegrar ? u"Reintegrada a almacén"_s : u"Merma/Garantía no disponible"_s);
        devolLedger(tx, linea, devolucion.reintegrar ? devolucion.cantidad : 0.0, kDevolMotivoParcial + motivo,
                    d.venta.folio, notas, ahora, u"devolucion"_s);

        ResultadoDevolucion r;
        r.folio = d.venta.folio;
        r.piezas = devolucion.cantidad;
        const qint64 resto = qMax<qint64>(0, Dinero::aCentavos(d.venta.total) - devolValorDevuelto(d));
        r.valor = qBound<qint64>(0, VentaDevoluciones::valorDevolucion(d, linea, devolucion.cantidad), resto);
        const MetodoPago metodo = clasificarMetodoPago(d.venta.formaPago);
        if (metodo == MetodoPago::Credito)
            r.rebajaCredito = CreditosDb::rebajarCuentaDeVenta(tx, d.venta.id, r.valor, false, ahora);
        r.reembolso = r.valor - r.rebajaCredito;
        // The sale stays counted in full wherever it was: the refund is always booked.
        if (r.reembolso > 0) {
            r.movimientoId =
                m_helper.caja().insertMovimientoCaja(Row{{u"tipo"_s, u"salida"_s},
                                                         {u"concepto_nombre"_s, devolConcepto(d.venta.folio)},
                                                         {u"monto"_s, Dinero::aPesos(r.reembolso)},
                                                         {u"forma_pago"_s, devolForma(metodo)},
                                                         {u"motivo"_s, QString(kDevolMotivoParcial + motivo)},
                                                         {u"fecha"_s, ahora},
                                                         {u"created_at"_s, ahora}});
        }
        return r;
    });
}
