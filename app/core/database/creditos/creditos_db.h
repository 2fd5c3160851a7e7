#pragma once

#include "database/area_db.h"

// Customer credit accounts: charges, payments, the accounts-receivable figures.
// Refusals throw RechazoCaja (database/caja/caja_types.h).
class CreditosDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    qint64 registrarCargoCredito(qint64 clienteId, const QString &clienteNombre, const QString &concepto,
                                 int diasCredito, const QString &folio, double monto, qint64 referenciaId);
    // creditoId below 1 spreads the payment over the open accounts; a null `notas` stores NULL.
    Row registrarAbonoCredito(qint64 clienteId, qint64 creditoId, const QString &metodoPago,
                              const QString &notas, double monto);
    Rows getCuentasCliente(qint64 clienteId);
    Rows getTodasCuentasCredito(const QString &estado, const QString &busqueda);
    Rows getClientesCredito(const QString &busqueda, bool soloConDeuda);
    Rows getHistorialAbonosCredito();
    Row getCreditosResumenGlobal();
    int actualizarConfigCreditoCliente(qint64 clienteId, int diasCredito, bool activo, double limiteCredito);
};
