/*
 * Writes rows straight into the tables behind DatabaseHelper::instance(), so a test can read them
 * back through the report and cash queries. The small inline functions insert one row each with
 * the columns a report needs; those that return an id feed it to the child rows, such as an order
 * to its lines, mechanics and payments. On top of them, three functions build whole scenes: the
 * balance, the cash book and the receivables. Nothing is cleared first, so building a scene twice
 * in one store doubles its figures. Dates are fixed ISO text, and the tests must pass the matching
 * day to the reports.
 */
#pragma once

// A shop as the reports meet it on Sunday 2025-03-09 (the test clock): sales of today, of
// Monday 03-03, of Sunday 03-02 and of February, one cancelled and one on credit; orders
// delivered today, received this week, cancelled, deleted and finished in January; order
// payments by every method; cash movements; orders with balances for the receivables.

#include "database/database_helper.h"

#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace ReportesPrueba {

// Goes through the same instance the tests query, so rows written here are the ones the reports
// see.
inline Database &db()
{
    return DatabaseHelper::instance().database();
}

// The id is chosen by the caller because sale lines refer to it by number. Just the cost differs
// between products: three units of product 2 cost 3 × 12.50 = 37.50 in the balance.
inline void producto(qint64 id, const QString &clave, double costo)
{
    db().insert(u"productos"_s, Row{{u"id"_s, id}, {u"clave"_s, clave}, {u"descripcion"_s, clave}, {u"precio_publico"_s, 100.0}, {u"costo"_s, costo},
                                    {u"stock"_s, 10}});
}

// Subtotal equals total, so these sales carry no discount or tax. The returned id must go to
// lineaVenta, since the cost and the articles of the balance come from the lines.
inline qint64 venta(const QString &folio, const QString &fecha, double total, const QString &forma,
                    const QString &estado = u"completada"_s)
{
    return db().insert(u"ventas"_s, Row{{u"folio"_s, folio}, {u"fecha"_s, fecha}, {u"subtotal"_s, total},
                                        {u"total"_s, total}, {u"forma_pago"_s, forma}, {u"estado"_s, estado}});
}

// The unit price is derived from the amount and left unrounded (150.50 / 3 = 50.1666…), so sums
// must use importe. cantidad must not be zero.
inline void lineaVenta(qint64 venta, qint64 producto, const QString &clave, const QString &descripcion, double cantidad,
                       double importe)
{
    db().insert(u"venta_detalles"_s, Row{{u"venta_id"_s, venta}, {u"producto_id"_s, producto}, {u"clave"_s, clave},
                                         {u"descripcion"_s, descripcion}, {u"cantidad"_s, cantidad},
                                         {u"precio_unitario"_s, importe / cantidad}, {u"importe"_s, importe}});
}

// An empty entrega stores a null delivery date, which means the order is still in the shop. The
// total is labour plus parts; the advance and the balance due are not set here, so receivables use
// ordenConSaldo instead.
inline qint64 orden(const QString &folio, const QString &ingreso, const QVariant &entrega, const QString &estado,
                    double manoObra, double refacciones, double costo, const QString &mecanico = {}, int borrada = 0)
{
    return db().insert(u"ordenes_servicio"_s,
                       Row{{u"folio"_s, folio}, {u"cliente_id"_s, 1}, {u"fecha_ingreso"_s, ingreso},
                           {u"fecha_entrega_real"_s, entrega}, {u"estado"_s, estado}, {u"mano_obra"_s, manoObra},
                           {u"venta_refacciones"_s, refacciones}, {u"costo_refacciones"_s, costo},
                           {u"total"_s, manoObra + refacciones}, {u"mecanico_asignado"_s, mecanico},
                           {u"is_deleted"_s, borrada}});
}

inline void lineaOrden(qint64 orden, const QString &descripcion, double cantidad, double importe)
{
    db().insert(u"orden_servicio_detalles"_s, Row{{u"orden_id"_s, orden}, {u"descripcion"_s, descripcion},
                                                  {u"cantidad"_s, cantidad}, {u"precio_unitario"_s, importe},
                                                  {u"importe"_s, importe}});
}

// Every row gets mecanico_id 1, so the name is what tells two mechanics of one order apart.
inline void mecanicoEnOrden(qint64 orden, const QString &nombre, int activo = 1)
{
    db().insert(u"orden_servicio_mecanicos"_s,
                Row{{u"orden_id"_s, orden}, {u"mecanico_id"_s, 1}, {u"mecanico_nombre"_s, nombre},
                    {u"tipo_nivel"_s, u"Técnico A"_s}, {u"fecha_asignacion"_s, u"2025-02-20"_s}, {u"activo"_s, activo}});
}

// The method is stored as written. The fixture mixes "transferencia" and "Transferencia" on
// purpose of coverage: the balance adds both to the same figure.
inline void abono(qint64 orden, const QString &fecha, double monto, const QString &metodo)
{
    db().insert(u"orden_servicio_abonos"_s, Row{{u"orden_id"_s, orden}, {u"fecha"_s, fecha}, {u"monto"_s, monto},
                                                {u"metodo_pago"_s, metodo}});
}

// The balance's shop. Figures by period are worked out in the tests.
inline void tiendaDelBalance()
{
    producto(1, u"ACE-1"_s, 40.0);
    producto(2, u"BUJ"_s, 12.5);
    lineaVenta(venta(u"VTA-1"_s, u"2025-03-09T09:00:00.000"_s, 200.0, u"Efectivo"_s), 1, u"ACE-1"_s, u"Aceite 1L"_s, 2, 200.0);
    lineaVenta(venta(u"VTA-2"_s, u"2025-03-03T08:00:00.000"_s, 150.5, u"Tarjeta"_s), 2, u"BUJ"_s, u"Bujía"_s, 3, 150.5);
    // One minute before Monday 03-03 begins: outside the week, inside the month.
    lineaVenta(venta(u"VTA-3"_s, u"2025-03-02T23:59:00.000"_s, 99.99, u"Transferencia"_s), 2, u"BUJ"_s, u"Bujía"_s, 1,
               99.99);
    lineaVenta(venta(u"VTA-4"_s, u"2025-03-09T10:00:00.000"_s, 300.0, u"Crédito"_s), 1, u"ACE-1"_s, u"Aceite 1L"_s, 1, 300.0);
    lineaVenta(venta(u"VTA-5"_s, u"2025-03-09T10:10:00.000"_s, 1000.0, u"Efectivo"_s, u"cancelada"_s), 1, u"ACE-1"_s,
               u"Aceite 1L"_s, 10, 1000.0);
    // The line points at product 2 whatever its key says, so it costs 12.50 and lifts the all-time
    // cost from 170.00 to 182.50.
    lineaVenta(venta(u"VTA-6"_s, u"2025-02-15T12:00:00.000"_s, 50.0, u"Efectivo"_s), 2, u"FIL"_s, u"Filtro"_s, 1, 50.0);

    // Received in February but delivered on the test day, so it counts today by its delivery date.
    // Luis is the assigned mechanic, yet the report credits the mechanics added below instead.
    const qint64 o1 = orden(u"OT-1"_s, u"2025-02-20T10:00:00.000"_s, u"2025-03-09T09:30:00.000"_s, u"entregado"_s, 500, 300,
                            180, u"Luis"_s);
    lineaOrden(o1, u"Cambio de aceite"_s, 1, 500);
    lineaOrden(o1, u"Aceite 1L"_s, 1, 300);
    mecanicoEnOrden(o1, u"Pedro"_s);
    mecanicoEnOrden(o1, u"Juan"_s);
    mecanicoEnOrden(o1, u"Raúl"_s, 0); // taken off the order
    // Still in progress: its labour and parts enter the week's figures, but it adds nothing to the
    // finished orders or to the mechanics.
    const qint64 o2 = orden(u"OT-2"_s, u"2025-03-04T10:00:00.000"_s, {}, u"en_proceso"_s, 200, 100, 60);
    lineaOrden(o2, u"Afinación"_s, 1, 200);
    // Received today, so its state alone keeps its 999 out of the balance.
    const qint64 o3 = orden(u"OT-3"_s, u"2025-03-09T08:00:00.000"_s, {}, u"cancelado"_s, 999, 999, 1);
    lineaOrden(o3, u"Aceite 1L"_s, 50, 999);
    // Finished and received today; the deleted flag is all that keeps its 777 and a mechanic named
    // Luis out.
    orden(u"OT-4"_s, u"2025-03-09T08:00:00.000"_s, {}, u"terminado"_s, 777, 0, 0, u"Luis"_s, 1);
    orden(u"OT-5"_s, u"2025-01-10T10:00:00.000"_s, u"2025-01-15T10:00:00.000"_s, u"terminado"_s, 150, 0, 0);

    abono(o1, u"2025-03-09T09:30:00.000"_s, 400, u"Tarjeta"_s);
    abono(o2, u"2025-03-05T11:00:00.000"_s, 100, u"transferencia"_s);
    abono(o3, u"2025-03-09T08:05:00.000"_s, 100, u"Efectivo"_s); // a payment on a cancelled order still came in
    abono(o1, u"2025-03-01T12:00:00.000"_s, 400, u"Crédito"_s);
}

// The reason is null unless given, and the amount is positive for exits too: tipo carries the
// sign.
inline qint64 movimiento(const QString &tipo, double monto, const QString &concepto, const QString &forma,
                         const QString &fecha, const QVariant &motivo = {})
{
    return db().insert(u"caja_movimientos"_s, Row{{u"tipo"_s, tipo}, {u"monto"_s, monto}, {u"concepto_nombre"_s, concepto},
                                                  {u"forma_pago"_s, forma}, {u"fecha"_s, fecha}, {u"motivo"_s, motivo},
                                                  {u"usuario"_s, u"Cajero / Mostrador"_s}});
}

// Today an entry of 500 and an exit of 120.50; an exit on Monday; an entry in February.
inline void cajaDelLibro()
{
    movimiento(u"entrada"_s, 500, u"Fondo de caja"_s, u"efectivo"_s, u"2025-03-09T08:00:00.000"_s);
    movimiento(u"salida"_s, 120.5, u"Gasolina"_s, u"efectivo"_s, u"2025-03-09T09:15:00.000"_s, u"Moto de reparto"_s);
    movimiento(u"salida"_s, 80, u"Papelería"_s, u"tarjeta"_s, u"2025-03-03T17:40:00.000"_s);
    movimiento(u"entrada"_s, 1000, u"Préstamo"_s, u"transferencia"_s, u"2025-02-28T12:00:00.000"_s);
}

inline void cliente(qint64 id, const QString &nombre, const QVariant &telefono)
{
    db().insert(u"clientes"_s, Row{{u"id"_s, id}, {u"nombre"_s, nombre}, {u"telefono"_s, telefono},
                                   {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

inline qint64 moto(qint64 cliente, const QString &modelo, const QString &placas)
{
    return db().insert(u"motocicletas"_s, Row{{u"cliente_id"_s, cliente}, {u"marca_modelo"_s, modelo},
                                              {u"placas"_s, placas}, {u"fecha_registro"_s, u"2025-01-01"_s}});
}

// The balance due is stored, not left to the query: 1500 with an advance of 300 leaves 1200. moto
// is a QVariant so that an order can have no motorcycle.
inline qint64 ordenConSaldo(const QString &folio, qint64 cliente, const QVariant &moto, double total, double anticipo,
                            const QString &estado = u"terminado"_s, int borrada = 0)
{
    return db().insert(u"ordenes_servicio"_s,
                       Row{{u"folio"_s, folio}, {u"cliente_id"_s, cliente}, {u"motocicleta_id"_s, moto},
                           {u"fecha_ingreso"_s, u"2025-03-01T10:00:00.000"_s}, {u"estado"_s, estado},
                           {u"total"_s, total}, {u"anticipo"_s, anticipo}, {u"saldo_pendiente"_s, total - anticipo},
                           {u"is_deleted"_s, borrada}});
}

// Juan owes on two orders (1,200 and 350.75), Ana on one without a motorcycle (99.25); paid,
// cancelled and deleted orders are not owed.
inline void cartera()
{
    cliente(1, u"Juan López"_s, u"(33) 1234-5678"_s);
    cliente(2, u"Ana Ruiz"_s, QVariant());
    cliente(3, u"Pedro Sánchez"_s, u"5512345678"_s);
    const qint64 italika = moto(1, u"Italika FT150"_s, u"ABC-123"_s);
    const qint64 sinPlacas = moto(1, u"Honda Cargo"_s, QString());
    ordenConSaldo(u"OT-0101"_s, 1, italika, 1500, 300);
    ordenConSaldo(u"OT-0102"_s, 1, sinPlacas, 400.75, 50);
    ordenConSaldo(u"OT-0103"_s, 2, QVariant(), 99.25, 0);
    ordenConSaldo(u"OT-0104"_s, 3, italika, 500, 500);           // paid
    // Both spellings of the cancelled state must be left out, each with a balance of 900 that
    // would show in the total.
    ordenConSaldo(u"OT-0105"_s, 3, italika, 900, 0, u"cancelado"_s);
    ordenConSaldo(u"OT-0106"_s, 3, italika, 900, 0, u"cancelada"_s);
    ordenConSaldo(u"OT-0107"_s, 3, italika, 900, 0, u"terminado"_s, 1);
}

} // namespace ReportesPrueba
