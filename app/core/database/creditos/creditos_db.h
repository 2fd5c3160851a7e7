#pragma once

#include "database/area_db.h"

#include <QDateTime>

// One charge on credit: the account it opens. `origen` is "TALLER" for an order delivered
// on credit, "TIENDA" for a counter sale; an invalid `momento` is the current time.
struct CargoCredito {
    qint64 clienteId = 0;
    QString clienteNombre;
    QString concepto;
    int diasCredito = 15;
    QString folio;
    double monto = 0.0;
    qint64 referenciaId = 0;
    QString origen = QStringLiteral("TALLER");
    QDateTime momento;
};

// Customer credit accounts: charges, payments, the accounts-receivable figures.
// Refusals throw RechazoCaja (database/caja/caja_types.h); an unknown customer or account
// throws NoEncontrado. The customer's `saldo_actual` is always the sum of the pending
// balances of its open accounts (neither "PAGADO" nor "CANCELADO"), written only by
// actualizarSaldoCliente.
class CreditosDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    // A workshop ("TALLER") charge of the order `referenciaId`, refused as registrarCargo says.
    qint64 registrarCargoCredito(qint64 clienteId, const QString &clienteNombre, const QString &concepto,
                                 int diasCredito, const QString &folio, double monto, qint64 referenciaId);
    // creditoId below 1 spreads the payment over the open accounts; a null `notas` stores NULL.
    // A payment above the balance it settles (the named account's, else the customer's)
    // by more than a cent is refused.
    Row registrarAbonoCredito(qint64 clienteId, qint64 creditoId, const QString &metodoPago, const QString &notas,
                              double monto);
    Rows getCuentasCliente(qint64 clienteId);
    // The lists of the accounts screen, in their order; `limite` rows from `desde` (a
    // screenful at a time), all of them with a negative `limite`. A customer row holds the
    // columns the screen shows.
    Rows getTodasCuentasCredito(const QString &estado, const QString &busqueda, int limite = -1, int desde = 0);
    Rows getClientesCredito(const QString &busqueda, bool soloConDeuda, int limite = -1, int desde = 0);
    Rows getHistorialAbonosCredito();
    Row getCreditosResumenGlobal();
    int actualizarConfigCreditoCliente(qint64 clienteId, int diasCredito, bool activo, double limiteCredito);

    // Writers for a caller's own transaction (a credit sale, an order delivered on credit,
    // a cancellation). registrarCargo opens the account and updates the customer's balance;
    // returns the account id. A "TALLER" charge names its order (`referenciaId`): an order
    // that already has an account that is not "CANCELADO" is refused, nothing written.
    static qint64 registrarCargo(Database &db, const CargoCredito &cargo);
    // The one writer of `clientes.saldo_actual`: sets it from the customer's open accounts
    // and returns it. Call it after any change to a customer's accounts.
    static double actualizarSaldoCliente(Database &db, qint64 clienteId, const QString &ahora);
    // The account a counter sale opened (origen "TIENDA", referencia_id the sale), lowered
    // by `centavos` but never below 0, or, with `cancelar`, its unpaid part dropped and its
    // state "CANCELADO"; then the customer's balance. Returns the cents taken off what was
    // owed. No such account throws NoEncontrado.
    static qint64 rebajarCuentaDeVenta(Database &db, qint64 ventaId, qint64 centavos, bool cancelar,
                                       const QString &ahora);
};
