/*
 * Seeds the test database with customers, credit accounts and payments, and reads rows back so
 * tests can compare stored state. The helpers share the one database that DatabaseHelper holds, so
 * it must be in place before the first call. A customer goes in first with balance zero; opening
 * an account then refreshes that customer's balance. Payments go in as history alone, with their
 * before and after figures given by the caller. tiendaConCredito builds the standard shop out of
 * these pieces, and huella condenses balances, states and the payment count into one string.
 */
#pragma once

// A shop with credit on its books, as the accounts screen meets it on 2025-03-09 (the test
// clock): overdue, due-today, paid and cancelled accounts, and payments of today and yesterday.

#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "utils/clock.h"

#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace CreditosPrueba {

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

inline void cliente(qint64 id, const QString &nombre, const QString &telefono, double limite = 0, int dias = 15,
                    int activo = 0)
{
    // The balance starts at 0 because cuenta brings it up to date later; a customer without
    // accounts keeps 0. With the defaults a customer has no limit, 15 days and credit switched
    // off.
    db().insert(u"clientes"_s, Row{{u"id"_s, id},
                                   {u"nombre"_s, nombre},
                                   {u"telefono"_s, telefono},
                                   {u"limite_credito"_s, limite},
                                   {u"dias_credito"_s, dias},
                                   {u"credito_activo"_s, activo},
                                   {u"saldo_actual"_s, 0},
                                   {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

// The customer's row must exist before this runs, since the last step updates its balance. An
// overdue account is stored as PENDIENTE with a due date in the past; VENCIDO is what the screen
// shows, not a state given here.
inline qint64 cuenta(qint64 clienteId, const QString &nombre, const QString &origen, const QString &folio,
                     const QString &vence, double saldo, const QString &estado = u"PENDIENTE"_s, double total = 0)
{
    const QString concepto =
        QString(origen == u"TALLER"_s ? u"Servicio de Taller "_s : u"Venta de mostrador "_s) + folio;
    // A total of 0 means nothing has been paid yet, so the balance serves as the total: jTaller
    // gets 80 and 80. jTienda passes 150 with 100 left, and a paid account must pass its total
    // because its balance is 0.
    const qint64 id = db().insert(u"creditos_cuentas"_s, Row{{u"cliente_id"_s, clienteId},
                                                             {u"cliente_nombre"_s, nombre},
                                                             {u"origen"_s, origen},
                                                             {u"folio"_s, folio},
                                                             {u"concepto"_s, concepto},
                                                             {u"monto_total"_s, total > 0 ? total : saldo},
                                                             {u"saldo_pendiente"_s, saldo},
                                                             {u"fecha_emision"_s, u"2025-02-01T10:00:00.000"_s},
                                                             {u"fecha_vencimiento"_s, vence},
                                                             {u"estado"_s, estado}});
    // Without this the customer's row would still say 0 while the accounts say otherwise, and the
    // customer cards read that row.
    CreditosDb::actualizarSaldoCliente(db(), clienteId, Clock::nowIso());
    return id;
}

// Writes the history row and nothing else: no account or customer balance moves. The caller keeps
// the figures consistent, as in 270 - 70 = 200.
inline void abono(qint64 clienteId, const QString &nombre, const QString &folio, double monto, double anterior,
                  double restante, const QString &fecha, const QString &metodo, const QVariant &notas = {})
{
    db().insert(u"creditos_abonos"_s, Row{{u"cliente_id"_s, clienteId},
                                          {u"cliente_nombre"_s, nombre},
                                          {u"folio_abono"_s, folio},
                                          {u"monto"_s, monto},
                                          {u"metodo_pago"_s, metodo},
                                          {u"saldo_anterior"_s, anterior},
                                          {u"saldo_restante"_s, restante},
                                          {u"notas"_s, notas},
                                          {u"fecha"_s, fecha}});
}

// Ids of the accounts the fixture opens.
struct Cuentas {
    qint64 jTienda = 0;    // Juan, VTA-0001, due 03-01, 100: overdue
    qint64 jTaller = 0;    // Juan, OT-0001, due 02-15, 80: overdue
    qint64 jHoy = 0;       // Juan, VTA-0002, due today, 300
    qint64 jPagada = 0;    // Juan, VTA-0000, paid
    qint64 jCancelada = 0; // Juan, VTA-0003, cancelled sale
    qint64 ana = 0;        // Ana, VTA-0004, due 04-01, 200
    qint64 luis = 0;       // Luis, OT-0002, due 03-20, 50
};

// Juan owes 480 (two overdue accounts), Ana 200, Luis 50; Pedro owes nothing.
inline Cuentas tiendaConCredito()
{
    // The one customer with credit switched on. His 480 of debt stays under the limit of 1000.
    cliente(12, u"Juan López"_s, u"(33) 1234-5678"_s, 1000, 15, 1);
    cliente(13, u"Ana Ruiz"_s, QString());
    cliente(14, u"Pedro Sánchez"_s, u"5512345678"_s);
    // A phone without digits and a limit of 40 below his debt of 50, for the refused reminder and
    // the exceeded limit.
    cliente(15, u"Luis Mora"_s, u"sin teléfono"_s, 40, 30);
    Cuentas c;
    // Accounts are opened out of due-date order (jTienda before the older jTaller), so a list
    // sorted by id would not pass for one sorted by due date.
    c.jTienda = cuenta(12, u"Juan López"_s, u"TIENDA"_s, u"VTA-0001"_s, u"2025-03-01"_s, 100, u"PENDIENTE"_s, 150);
    c.jTaller = cuenta(12, u"Juan López"_s, u"TALLER"_s, u"OT-0001"_s, u"2025-02-15"_s, 80);
    c.jHoy = cuenta(12, u"Juan López"_s, u"TIENDA"_s, u"VTA-0002"_s, u"2025-03-09"_s, 300);
    c.jPagada = cuenta(12, u"Juan López"_s, u"TIENDA"_s, u"VTA-0000"_s, u"2025-02-01"_s, 0, u"PAGADO"_s, 90);
    c.jCancelada = cuenta(12, u"Juan López"_s, u"TIENDA"_s, u"VTA-0003"_s, u"2025-01-20"_s, 0, u"CANCELADO"_s, 250);
    c.ana = cuenta(13, u"Ana Ruiz"_s, u"TIENDA"_s, u"VTA-0004"_s, u"2025-04-01"_s, 200);
    c.luis = cuenta(15, u"Luis Mora"_s, u"TALLER"_s, u"OT-0002"_s, u"2025-03-20"_s, 50);
    // Dated the day before the test clock, so its 70 stays out of the amount collected today.
    abono(13, u"Ana Ruiz"_s, u"ABO-CR-13-1"_s, 70, 270, 200, u"2025-03-08T18:00:00.000"_s, u"efectivo"_s);
    abono(13, u"Ana Ruiz"_s, u"ABO-CR-13-2"_s, 100, 300, 200, u"2025-03-09T09:00:00.000"_s, u"tarjeta"_s,
          u"Pago quincenal"_s);
    abono(12, u"Juan López"_s, u"ABO-CR-12-1"_s, 20.5, 500.5, 480, u"2025-03-09T10:15:00.000"_s, u"transferencia"_s);
    return c;
}

inline double saldoCliente(qint64 id)
{
    return db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {id}).toDouble();
}

// The table name is put into the SQL text because a placeholder can bind values but not
// identifiers; the id is bound. When no row matches, value(0) gives an empty Row.
inline Row fila(const QString &tabla, qint64 id)
{
    return db().rawQuery(u"SELECT * FROM %1 WHERE id = ?"_s.arg(tabla), {id}).value(0);
}

inline int abonos()
{
    return db().scalar(u"SELECT COUNT(*) FROM creditos_abonos"_s).toInt();
}

// Every account's balance and state and every customer's balance, to show nothing moved.
inline QString huella()
{
    // Both queries are ordered by id so that two snapshots of the same data give the same string.
    // An account reads like "id:100:PENDIENTE", a customer like "c12:480", and the number of
    // payments closes the string.
    QStringList partes;
    for (const Row &r : db().rawQuery(u"SELECT id, saldo_pendiente, estado FROM creditos_cuentas ORDER BY id"_s))
        partes << u"%1:%2:%3"_s.arg(rowInt(r, u"id"_s))
                      .arg(rowDouble(r, u"saldo_pendiente"_s))
                      .arg(rowText(r, u"estado"_s));
    for (const Row &r : db().rawQuery(u"SELECT id, saldo_actual FROM clientes ORDER BY id"_s))
        partes << u"c%1:%2"_s.arg(rowInt(r, u"id"_s)).arg(rowDouble(r, u"saldo_actual"_s));
    partes << QString::number(abonos());
    return partes.join(u' ');
}

} // namespace CreditosPrueba
