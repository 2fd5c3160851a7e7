/*
 * Derives the reports' totals from figures and rows already read, without touching the database.
 * Income and profit pick their parts through one mapping of the business type, so both cover the
 * same activities.
 */
#include "database/reportes/reportes_types.h"

#include "utils/dinero.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {
enum class ModoBalance { Tienda, Taller, Hibrido };
// The match is exact and case-sensitive: "Taller" with a capital gives Hibrido.
ModoBalance modoBalance(const QString &tipo)
{
    if (tipo == u"tienda"_s)
        return ModoBalance::Tienda;
    if (tipo == u"taller"_s)
        return ModoBalance::Taller;
    return ModoBalance::Hibrido;
}
} // namespace

qint64 BalanceReporte::ingresos(const QString &tipoNegocio) const
{
    switch (modoBalance(tipoNegocio)) {
    case ModoBalance::Tienda:
        return ventas;
    case ModoBalance::Taller:
        return manoObra + refacciones;
    case ModoBalance::Hibrido:
        break;
    }
    return ventas + manoObra + refacciones;
}

qint64 BalanceReporte::utilidad(const QString &tipoNegocio) const
{
    const qint64 tienda = ventas - costoVentas;
    // Labour carries no cost: manoObra 5000, refacciones 3000 and costoRefacciones 2000 give 6000.
    const qint64 taller = manoObra + (refacciones - costoRefacciones);
    switch (modoBalance(tipoNegocio)) {
    case ModoBalance::Tienda:
        return tienda;
    case ModoBalance::Taller:
        return taller;
    case ModoBalance::Hibrido:
        break;
    }
    return tienda + taller;
}

TotalesCaja TotalesCaja::de(const Rows &movimientos)
{
    Dinero::Suma entradas, salidas;
    for (const Row &m : movimientos) {
        const double monto = rowDouble(m, u"monto"_s);
        // A row without a type counts as money out, while "Entrada" still counts as money in.
        if (rowText(m, u"tipo"_s, u"salida"_s).toLower() == u"entrada"_s)
            entradas += monto;
        else
            salidas += monto;
    }
    return {entradas.centavos(), salidas.centavos()};
}

ResumenCobranza ResumenCobranza::de(const OrdenesPorCobrar &ordenes)
{
    Dinero::Suma total;
    QSet<qint64> clientes;
    for (const OrdenPorCobrar &o : ordenes) {
        total += o.saldoPendiente;
        // Two orders of customer 7 add both balances but leave one id.
        clientes.insert(o.clienteId);
    }
    return {total.centavos(), int(clientes.size())};
}
