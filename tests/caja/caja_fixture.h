/*
 * Fills the test database with sales, workshop payments, credit payments and cash movements for
 * one day. All the helpers work on the database held by the DatabaseHelper singleton, so it must
 * be ready before they are called. Sales and payments are inserted as plain rows, without the side
 * effects of a real operation, while movements go through CajaDb. diaCompleto() calls the others
 * to build the whole day, and a test can add single rows with the same helpers.
 */
#pragma once

// One shop day (2025-03-09, the test clock's day) with money in every form, for the cash
// dialogs' tests:
//   sales: cash 1,000 and 200, card 200, transfer 50, credit 70, a cancelled cash 300
//   workshop payments: cash 300, card 120, transfer 80, credit 60
//   credit-account payments: cash 150, card 90
//   movements: cash float 500, card entry 40, cash withdrawal 400, transfer withdrawal 25
// Expected cash of the shift: 500 + 1,200 + 300 + 150 - 400 = 1,750.

#include "database/caja/caja_db.h"
#include "database/database_helper.h"

#include <QString>

namespace CajaPrueba {

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

// Subtotal and total are the same figure, so a sale made here carries no discount or tax. No
// customer account or balance is touched, even when `forma` is credit.
inline void venta(double total, const QString &forma, const QString &fecha = QStringLiteral("2025-03-09T09:00:00.000"),
                  const QString &estado = QStringLiteral("completada"))
{
    // Counts for the whole test process and does not restart with a new database. Folios stay
    // unique, but a test cannot expect its first sale to be "V-1".
    static int folio = 0;
    db().insert(QStringLiteral("ventas"), Row{{QStringLiteral("folio"), QStringLiteral("V-%1").arg(++folio)},
                                              {QStringLiteral("fecha"), fecha},
                                              {QStringLiteral("subtotal"), total},
                                              {QStringLiteral("total"), total},
                                              {QStringLiteral("forma_pago"), forma},
                                              {QStringLiteral("estado"), estado}});
}

inline void abonoTaller(double monto, const QString &metodo,
                        const QString &fecha = QStringLiteral("2025-03-09T09:10:00.000"))
{
    // Every payment belongs to order 7, which is created on the first call in a database. Later
    // calls find it, so the fixed id is not inserted twice.
    if (!db().scalar(QStringLiteral("SELECT 1 FROM ordenes_servicio WHERE id = 7")).isValid())
        db().execute(QStringLiteral("INSERT INTO ordenes_servicio (id, folio, cliente_id, fecha_ingreso) "
                                    "VALUES (7, 'OT-0007', 1, '2025-03-01T10:00:00.000')"));
    db().insert(QStringLiteral("orden_servicio_abonos"), Row{{QStringLiteral("orden_id"), 7},
                                                             {QStringLiteral("monto"), monto},
                                                             {QStringLiteral("metodo_pago"), metodo},
                                                             {QStringLiteral("fecha"), fecha}});
}

// The balance before is a fixed 1000 in each row, so payments do not chain: 150 leaves 850, and a
// later 90 leaves 910, not 760.
inline void abonoCredito(double monto, const QString &metodo,
                         const QString &fecha = QStringLiteral("2025-03-09T09:20:00.000"))
{
    static int folio = 0;
    db().insert(QStringLiteral("creditos_abonos"),
                Row{{QStringLiteral("cliente_id"), 1},
                    {QStringLiteral("cliente_nombre"), QStringLiteral("Juan López")},
                    {QStringLiteral("folio_abono"), QStringLiteral("ABO-CR-1-%1").arg(++folio)},
                    {QStringLiteral("monto"), monto},
                    {QStringLiteral("metodo_pago"), metodo},
                    {QStringLiteral("saldo_anterior"), 1000.0},
                    {QStringLiteral("saldo_restante"), 1000.0 - monto},
                    {QStringLiteral("fecha"), fecha}});
}

inline qint64 movimiento(const QString &tipo, const QString &concepto, double monto, const QString &forma,
                         const QString &fecha = QStringLiteral("2025-03-09T08:00:00.000"))
{
    return DatabaseHelper::instance().caja().insertMovimientoCaja(Row{{QStringLiteral("tipo"), tipo},
                                                                      {QStringLiteral("concepto_nombre"), concepto},
                                                                      {QStringLiteral("monto"), monto},
                                                                      {QStringLiteral("forma_pago"), forma},
                                                                      {QStringLiteral("fecha"), fecha}});
}

// The forms of payment are spelled in several ways ("Efectivo" and "efectivo", "TARJETA débito",
// "Transf. SPEI"), so code that groups them must not depend on one exact text. Outside cash, card
// money in is 200 + 120 + 90 + 40 = 450, and transfers are 50 + 80 in and 25 out.
inline void diaCompleto()
{
    venta(1000, QStringLiteral("Efectivo"), QStringLiteral("2025-03-09T09:00:00.000"));
    venta(200, QStringLiteral("efectivo"), QStringLiteral("2025-03-09T09:30:00.000"));
    venta(200, QStringLiteral("Tarjeta"));
    venta(50, QStringLiteral("Transferencia"));
    venta(70, QStringLiteral("Crédito"));
    // Its state is written "Cancelada", with a capital, unlike the lower-case default. Its 300
    // must stay out of the 1,200 of cash sales.
    venta(300, QStringLiteral("Efectivo"), QStringLiteral("2025-03-09T09:45:00.000"), QStringLiteral("Cancelada"));
    // Entered before the card payment of 09:05 although it is later, so the order of the rows is
    // not the order of their times.
    abonoTaller(300, QStringLiteral("Efectivo"), QStringLiteral("2025-03-09T09:15:00.000"));
    abonoTaller(120, QStringLiteral("TARJETA débito"), QStringLiteral("2025-03-09T09:05:00.000"));
    abonoTaller(80, QStringLiteral("Transf. SPEI"));
    abonoTaller(60, QStringLiteral("Crédito"));
    abonoCredito(150, QStringLiteral("efectivo"));
    abonoCredito(90, QStringLiteral("tarjeta"));
    // This is the opening float, a cash entry like others but for its concept, and the first event
    // of the day.
    movimiento(QStringLiteral("entrada"), QStringLiteral("Fondo Inicial de Caja (Apertura)"), 500,
               QStringLiteral("efectivo"), QStringLiteral("2025-03-09T08:00:00.000"));
    movimiento(QStringLiteral("entrada"), QStringLiteral("Otro Ingreso"), 40, QStringLiteral("tarjeta"),
               QStringLiteral("2025-03-09T08:30:00.000"));
    movimiento(QStringLiteral("salida"), QStringLiteral("Pago a Proveedor"), 400, QStringLiteral("efectivo"),
               QStringLiteral("2025-03-09T10:00:00.000"));
    movimiento(QStringLiteral("salida"), QStringLiteral("Servicios (Luz, Agua, Internet)"), 25,
               QStringLiteral("transferencia"), QStringLiteral("2025-03-09T10:10:00.000"));
}

} // namespace CajaPrueba
