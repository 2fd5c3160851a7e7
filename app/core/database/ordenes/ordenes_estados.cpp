// Service orders moving along: state changes, cancellation with its stock returns,
// instalment payments, and the mechanics assigned to an order.

#include "database/ordenes/ordenes_db.h"

#include "database/caja/caja_db.h"
#include "database/inventario/libro_inventario.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/orden_types.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"

#include <QLocale>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenComun;

namespace {

// The two tables written by name in this file: orders, and the rows that tie mechanics to an
// order.
const QString kEstadosOrdenes = u"ordenes_servicio"_s;
const QString kAsignaciones = u"orden_servicio_mecanicos"_s;
// Shared by updateEstadoOrdenServicio and cancelarOrdenServicio, so an order with a `credito_id`
// is refused in the same words on both paths.
const QString kRechazoEntregadaACredito =
    u"Esta orden se entregó a crédito: su saldo está en la cuenta de crédito del cliente y ya no puede cambiar de estado ni cancelarse."_s;

// The amount as the order notes write it: shortest form, always with a decimal point.
QString estadosMontoTexto(double monto)
{
    // The shortest form drops a zero fraction: 150.0 comes out as "150" and leaves here as
    // "150.0", while 99.5 already has its point and stays as it is.
    QString texto = QString::number(monto, 'f', QLocale::FloatingPointShortest);
    if (!texto.contains(u'.'))
        texto += u".0"_s;
    return texto;
}

// The name of the order in notes, stock moves and payment folios. Without a stored folio it is
// built from the id: order 42 becomes "OT-42".
QString estadosFolio(const Row &orden, qint64 ordenId)
{
    return rowText(orden, u"folio"_s, u"OT-"_s + QString::number(ordenId));
}

} // namespace

void OrdenesDb::updateEstadoOrdenServicio(qint64 ordenId, const QString &estado)
{
    // Cancelling leaves here before a transaction is opened: a plain write of the state would skip
    // the stock returns, the release of the mechanics and the note on the deposit.
    if (EstadosOrden::clave(estado) == EstadosOrden::kCancelado) {
        cancelarOrdenServicio(ordenId);
        return;
    }
    Database &db = database();
    const QString ahora = Clock::nowIso();
    // The state is read, checked and written in one transaction, so the move is judged on the
    // state it replaces.
    db.transaction([&](Database &tx) {
        const Row orden = ordenExistente(tx, ordenId, u"estado, credito_id"_s);
        // An empty text means the move is allowed; otherwise the text is the reason given to the
        // user.
        const QString rechazo = EstadosOrden::rechazoCambio(rowText(orden, u"estado"_s), estado);
        if (!rechazo.isEmpty())
            throw RechazoOrden(rechazo);
        // Its balance lives in the customer's credit account now: reopening the order would
        // leave that debt standing for work that is no longer delivered.
        if (rowInt(orden, u"credito_id"_s) > 0 && EstadosOrden::clave(estado) != EstadosOrden::kEntregado)
            throw RechazoOrden(kRechazoEntregadaACredito);
        Row cambio{{u"estado"_s, estado.trimmed()}, {u"updated_at"_s, ahora}};
        // Only a delivery sets the real delivery date, with the same instant as `updated_at`;
        // other moves leave the stored date alone.
        if (EstadosOrden::clave(estado) == EstadosOrden::kEntregado)
            cambio.insert(u"fecha_entrega_real"_s, ahora);
        tx.update(kEstadosOrdenes, cambio, u"id = ?"_s, {ordenId});
    });
}

// Checks first, then writes: the stock of each line, the mechanics, the cash movement if the
// deposit goes back, and last the order's own row. All of it runs on `tx`, so an exception at any
// step undoes the steps before it.
void OrdenesDb::cancelarOrdenServicio(qint64 ordenId, const QString &motivo, AnticipoAlCancelar anticipo)
{
    // A blank reason gets the default text, because the reason is written into the stock moves,
    // the cash movement and the order's notes.
    const QString razon = motivo.trimmed().isEmpty() ? u"Cancelada por el usuario"_s : motivo;
    Database &db = database();
    const QString ahora = Clock::nowIso();
    db.transaction([&](Database &tx) {
        const Row orden = ordenExistente(tx, ordenId, u"folio, estado, notas, anticipo, credito_id"_s);
        const QString rechazo = EstadosOrden::rechazoCambio(rowText(orden, u"estado"_s), EstadosOrden::kCancelado);
        if (!rechazo.isEmpty())
            throw RechazoOrden(rechazo);
        // Checked apart from the state table, which knows the state and not the credit account
        // that now holds the balance.
        if (rowInt(orden, u"credito_id"_s) > 0)
            throw RechazoOrden(kRechazoEntregadaACredito);
        const QString folio = estadosFolio(orden, ordenId);

        const Rows lineas =
            tx.rawQuery(u"SELECT id, producto_id, cantidad, descontado_inventario, notas FROM orden_servicio_detalles "
                        "WHERE orden_id = ? ORDER BY id"_s,
                        {ordenId});
        for (const Row &linea : lineas) {
            const qint64 productoId = rowInt(linea, u"producto_id"_s);
            const double cantidad = rowDouble(linea, u"cantidad"_s);
            // Only stock that was really taken comes back: the line needs a product, a positive
            // quantity and its flag at 1. A labour line without a product, or a part saved without
            // discounting stock, is passed over.
            if (productoId < 1 || cantidad <= 0 || rowInt(linea, u"descontado_inventario"_s) != 1)
                continue;
            // A product that no longer exists gets no stock move, and the cancellation goes on
            // with the other lines.
            if (const auto producto = LibroInventario::producto(tx, productoId)) {
                LibroInventario::registrar(tx, productoId, *producto, cantidad,
                                           u"Cancelación de Orden de Servicio "_s + folio + u" ("_s + razon + u")"_s,
                                           folio, u"Cancelación general de OT: "_s + folio, ahora);
            }
            const QString notas =
                QString(rowText(linea, u"notas"_s) + u" [Stock devuelto por cancelación]"_s).trimmed();
            // Clearing the flag is what keeps the same units from being returned twice, since the
            // check above skips a line whose flag is not 1.
            tx.update(u"orden_servicio_detalles"_s, Row{{u"descontado_inventario"_s, 0}, {u"notas"_s, notas}},
                      u"id = ?"_s, {linea.value(u"id"_s)});
        }

        // Mechanics left assigned to a cancelled order would stay busy: their release is
        // part of the cancellation, and its failure fails the whole cancellation.
        tx.update(kAsignaciones,
                  Row{{u"activo"_s, 0},
                      {u"fecha_desasignacion"_s, ahora},
                      {u"notas"_s, u"Desasignado por cancelación de OT"_s}},
                  u"orden_id = ? AND activo = 1"_s, {ordenId});

        // Earlier notes are kept and the cancellation goes on a line of its own below them.
        const QString previas = rowText(orden, u"notas"_s);
        QString nota =
            previas.isEmpty() ? QString(u"[Cancelada]: "_s + razon) : QString(previas + u"\n[Cancelada]: "_s + razon);
        // `anticipo` is more than the first deposit: _registrarAbono adds each payment to it. An
        // order with a deposit of $200.00 and a payment of $150.00 has $350.00 to give back or
        // keep here. Working in cents, an amount that rounds to zero leaves neither a movement nor
        // a note.
        const qint64 deposito = Dinero::aCentavos(rowDouble(orden, u"anticipo"_s));
        if (deposito > 0) {
            const QString monto = FormatoMx::moneda(Dinero::aPesos(deposito));
            // The withdrawal is registered on the same `tx`, so the cash never shows a refund for
            // an order that stayed open. It goes out as cash whatever method the customer paid
            // with.
            if (anticipo == AnticipoAlCancelar::Devolver) {
                CajaDb::registrarMovimiento(tx, Row{{u"tipo"_s, u"salida"_s},
                                                    {u"concepto_nombre"_s, QString(u"Devolución de anticipo "_s + folio)},
                                                    {u"monto"_s, Dinero::aPesos(deposito)},
                                                    {u"forma_pago"_s, u"efectivo"_s},
                                                    {u"motivo"_s, QString(u"Cancelación de "_s + folio + u": "_s + razon)},
                                                    {u"fecha"_s, ahora},
                                                    {u"usuario"_s, u"Cajero / Mostrador"_s},
                                                    {u"created_at"_s, ahora}});
                nota += u"\n[Anticipo devuelto]: "_s + monto + u" en efectivo al cliente"_s;
            } else {
                // Keeping the deposit moves no money: the note is its only trace in this
                // cancellation.
                nota += u"\n[Anticipo conservado]: "_s + monto + u" no se devuelve al cliente"_s;
            }
        }
        // `anticipo` and `saldo_pendiente` are not touched, so the cancelled order still shows
        // what had been paid.
        tx.update(kEstadosOrdenes, Row{{u"estado"_s, u"cancelado"_s}, {u"notas"_s, nota}, {u"updated_at"_s, ahora}},
                  u"id = ?"_s, {ordenId});
    });
}

// Opens the transaction that _registrarAbono expects its caller to hold; without an AbonoPorVenta
// the payment gets a folio of its own.
Row OrdenesDb::registrarAbonoOrdenServicio(qint64 ordenId, double montoDado, const QString &metodoPago,
                                           const QString &notas)
{
    return database().transaction(
        [&](Database &tx) { return _registrarAbono(tx, ordenId, montoDado, metodoPago, notas, Clock::nowIso()); });
}

// Inserts the payment and then brings the order's paid amount, balance, notes and perhaps state up
// to date. Both writes must share the caller's transaction, or a failure between them would leave
// a payment that the order does not count. Returns the stored payment with its `id`, plus the
// order's total and new paid amount.
Row OrdenesDb::_registrarAbono(Database &tx, qint64 ordenId, double montoDado, const QString &metodoPago,
                               const QString &notas, const QString &ahora, const AbonoPorVenta &venta)
{
    // Stored in cents: a payment that rounds to $0.00 is no payment.
    const double monto = std::isfinite(montoDado) ? centavos(montoDado) : 0.0;
    // NaN and infinity were turned into 0.0 above, so they are refused here together with zero and
    // negative amounts.
    if (monto <= 0)
        throw RechazoOrden(u"El monto del abono debe ser mayor a $0.00"_s);
    const Row orden = ordenExistente(tx, ordenId, u"folio, estado, total, anticipo, saldo_pendiente, notas"_s);
    const double anticipo = rowDouble(orden, u"anticipo"_s);
    const double total = rowDouble(orden, u"total"_s);
    // The stored balance rules when there is one; an order without it has its balance worked out
    // from the total and what is already paid.
    const double saldoAnterior = tieneValor(orden, u"saldo_pendiente"_s) ? rowDouble(orden, u"saldo_pendiente"_s)
                                                                         : saldoPendiente(total, anticipo, 0.0);
    // One cent of slack absorbs rounding: against a balance of $100.00 a payment of $100.01 passes
    // (10001 is not above 10001) and $100.02 is refused.
    if (Dinero::aCentavos(monto) > Dinero::aCentavos(saldoAnterior) + 1) {
        throw RechazoOrden(u"El abono de %1 es mayor que el saldo pendiente de %2"_s.arg(
            FormatoMx::moneda(monto), FormatoMx::moneda(saldoAnterior)));
    }
    // Added as whole cents so that repeated payments do not pile up binary fractions: 0.10 and
    // 0.20 give 30 cents, exactly the amount stored as 0.30.
    const double nuevoAnticipo = Dinero::aPesos(Dinero::aCentavos(anticipo) + Dinero::aCentavos(monto));
    // Worked out again from the total and the new paid amount, not by subtracting from the
    // previous balance, so a stale stored balance does not carry over.
    const double saldoRestante = saldoPendiente(total, nuevoAnticipo, 0.0);

    const QString folio = estadosFolio(orden, ordenId);
    QString folioAbono = venta.folio;
    // A payment made by a sale keeps the sale's folio; any other is numbered within its order, so
    // the third payment of OT-42 is "ABO-OT-42-3".
    if (venta.ventaId < 1) {
        // The folio's number comes from the count; a count that fails fails the payment.
        const int numeroAbono =
            tx.scalar(u"SELECT COUNT(*) FROM orden_servicio_abonos WHERE orden_id = ?"_s, {ordenId}).toInt() + 1;
        folioAbono = u"ABO-"_s + folio + u"-"_s + QString::number(numeroAbono);
    }
    Row recibo{{u"orden_id"_s, ordenId},
               {u"folio_abono"_s, folioAbono},
               {u"monto"_s, monto},
               {u"metodo_pago"_s, metodoPago},
               {u"saldo_anterior"_s, saldoAnterior},
               {u"saldo_restante"_s, saldoRestante},
               {u"notas"_s, notas},
               {u"fecha"_s, ahora}};
    if (venta.ventaId > 0)
        recibo.insert(u"venta_id"_s, venta.ventaId);
    recibo.insert(u"id"_s, tx.insert(u"orden_servicio_abonos"_s, recibo));

    // `metodo_anticipo` stays the deposit's: its receipt is printed from it.
    Row cambio{{u"anticipo"_s, nuevoAnticipo}, {u"saldo_pendiente"_s, saldoRestante}, {u"updated_at"_s, ahora}};
    // Without a note the order's notes stay as they are. The first text on an empty field reads
    // "Abono: ..."; later ones go on a new line with the amount, as "[Abono $150.0]: ...".
    if (!notas.isEmpty()) {
        const QString previas = rowText(orden, u"notas"_s);
        cambio.insert(u"notas"_s, previas.isEmpty() ? QString(u"Abono: "_s + notas)
                                                    : QString(previas + u"\n[Abono $"_s + estadosMontoTexto(monto) +
                                                              u"]: "_s + notas));
    }
    // Settling a finished order also delivers it, in the same write as the balance. In any other
    // state the payment leaves the state alone, so work in progress can be paid in full early.
    if (saldoRestante == 0 && rowText(orden, u"estado"_s) == u"terminado"_s) {
        cambio.insert(u"estado"_s, u"entregado"_s);
        cambio.insert(u"fecha_entrega_real"_s, ahora);
    }
    tx.update(kEstadosOrdenes, cambio, u"id = ?"_s, {ordenId});

    // Added after the insert on purpose: the caller gets these two figures, but they are not
    // written as columns of the payment.
    recibo.insert(u"total_orden"_s, total);
    recibo.insert(u"nuevo_anticipo"_s, nuevoAnticipo);
    return recibo;
}

// Makes the active assignments match the given ids by difference. With 1 and 2 active and 2 and 3
// asked for, 1 is released, 2 keeps its row and its original date, and 3 is inserted. An empty
// list releases everyone.
void OrdenesDb::asignarMecanicosAOrden(qint64 ordenId, const QList<qint64> &mecanicoIds,
                                       const std::optional<QString> &notas)
{
    Database &db = database();
    const QString ahora = Clock::nowIso();
    // An empty note differs from no note: it is stored as it is on new assignments, while released
    // ones fall back to the default text.
    const QString notaAlta = notas ? *notas : u"Asignado a la orden"_s;
    const QString notaBaja =
        notas && !notas->isEmpty() ? u"Reasignado: "_s + *notas : u"Desasignado / Relevado de la orden"_s;
    db.transaction([&](Database &tx) {
        // Called for its check alone: an order that is gone must stop the change before any
        // assignment is written.
        ordenExistente(tx, ordenId, u"id"_s);
        const Rows activos = tx.rawQuery(
            u"SELECT id, mecanico_id FROM orden_servicio_mecanicos WHERE orden_id = ? AND activo = 1 ORDER BY id"_s,
            {ordenId});
        const QSet<qint64> pedidos(mecanicoIds.cbegin(), mecanicoIds.cend());
        QSet<qint64> yaActivos;
        for (const Row &activo : activos) {
            const qint64 mecanicoId = rowInt(activo, u"mecanico_id"_s);
            // Released mechanics enter this set too, which does no harm: they are not among the
            // requested ids, so the insert loop never asks for them.
            yaActivos.insert(mecanicoId);
            if (pedidos.contains(mecanicoId))
                continue;
            tx.update(kAsignaciones, Row{{u"activo"_s, 0}, {u"fecha_desasignacion"_s, ahora}, {u"notas"_s, notaBaja}},
                      u"id = ?"_s, {activo.value(u"id"_s)});
        }
        for (const qint64 mecanicoId : mecanicoIds) {
            // An id given twice is one assignment.
            if (yaActivos.contains(mecanicoId))
                continue;
            const Rows mecanicos =
                tx.rawQuery(u"SELECT nombre, tipo_nivel FROM mecanicos WHERE id = ?"_s, {mecanicoId});
            // An id without a mechanic is skipped without an error, and the rest are still
            // assigned.
            if (mecanicos.isEmpty())
                continue;
            // Name and level are copied into the assignment, and the order's text below is built
            // from these copies.
            tx.insert(kAsignaciones, Row{{u"orden_id"_s, ordenId},
                                         {u"mecanico_id"_s, mecanicoId},
                                         {u"mecanico_nombre"_s, mecanicos[0].value(u"nombre"_s)},
                                         {u"tipo_nivel"_s, mecanicos[0].value(u"tipo_nivel"_s)},
                                         {u"fecha_asignacion"_s, ahora},
                                         {u"activo"_s, 1},
                                         {u"notas"_s, notaAlta}});
            yaActivos.insert(mecanicoId);
        }

        QStringList textos;
        // Read again after the writes, so the text covers the kept and the new assignments alike,
        // in the order they were stored.
        const Rows vigentes = tx.rawQuery(u"SELECT mecanico_nombre, tipo_nivel FROM orden_servicio_mecanicos "
                                          "WHERE orden_id = ? AND activo = 1 ORDER BY id"_s,
                                          {ordenId});
        for (const Row &vigente : vigentes)
            textos << rowText(vigente, u"mecanico_nombre"_s) + u" ("_s + rowText(vigente, u"tipo_nivel"_s) + u")"_s;
        // `mecanico_asignado` is a summary of the active rows, as "name (level), name (level)",
        // and is replaced whole on each change.
        tx.update(kEstadosOrdenes,
                  Row{{u"mecanico_asignado"_s, textos.isEmpty() ? u"Taller General"_s : textos.join(u", "_s)},
                      {u"updated_at"_s, ahora}},
                  u"id = ?"_s, {ordenId});
    });
}
