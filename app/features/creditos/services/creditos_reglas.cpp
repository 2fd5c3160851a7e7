/*
 * Turns stored rows and typed texts into the decisions the screens show: whether an account is
 * overdue, how a customer card is coloured, what a payment leaves owing. Nothing is kept between
 * calls, and today's day key comes from the caller. Balances are compared in whole cents, because
 * sums in binary fractions can miss an exact limit.
 */
#include "features/creditos/services/creditos_reglas.h"

#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Both the customer card and hayDeuda compare against this, so they agree on who still owes.
constexpr qint64 kReglasCentavoDeuda = 1;

// NaN and infinity count as 0, since they have no whole number of cents.
qint64 reglasCentavos(double pesos)
{
    return std::isfinite(pesos) ? Dinero::aCentavos(pesos) : 0;
}
} // namespace

namespace CreditosReglas {

bool cuentaVencida(const Row &cuenta, const QString &hoy)
{
    const QString estado = rowText(cuenta, u"estado"_s, u"PENDIENTE"_s);
    if (estado == u"PAGADO"_s || estado == u"CANCELADO"_s)
        return false;
    const QString vence = rowText(cuenta, u"fecha_vencimiento"_s);
    // Text order equals date order only because year, month and day are zero-padded: "2025-03-09"
    // sorts before "2025-03-10".
    return !vence.isEmpty() && vence < hoy;
}

EstadoCuenta estadoMostrado(const Row &cuenta, const QString &hoy)
{
    if (rowText(cuenta, u"estado"_s) == u"PAGADO"_s)
        return EstadoCuenta::Pagada;
    return cuentaVencida(cuenta, hoy) ? EstadoCuenta::Vencida : EstadoCuenta::Pendiente;
}

bool hayDeuda(double saldo)
{
    return reglasCentavos(saldo) > kReglasCentavoDeuda;
}

TarjetaCliente tarjetaCliente(const Row &cliente)
{
    TarjetaCliente t;
    const qint64 saldo = reglasCentavos(rowDouble(cliente, u"saldo_actual"_s));
    const qint64 limite = reglasCentavos(rowDouble(cliente, u"limite_credito"_s));
    t.conDeuda = saldo > kReglasCentavoDeuda;
    t.conLimite = limite > 0;
    t.sobreLimite = t.conLimite && saldo > limite;
    if (t.conLimite) {
        // A balance in the customer's favour fills 0 and one over the limit fills 1; qBound needs
        // the limit not below 0, which conLimite ensures.
        const qint64 acotado = qBound<qint64>(0, saldo, limite);
        t.usado = double(acotado) / double(limite);
        // Whole cents, so 29 of 100 reads 29 %, not the 28 % a product in binary gives.
        t.porcentaje = int(acotado * 100 / limite);
    }
    t.vencidas = int(rowInt(cliente, u"cuentas_vencidas"_s));
    // Red is tested first, as a balance over the limit is also over 80 %. With a limit of 1000.00,
    // 800.00 stays green and 800.01 turns orange.
    if (t.sobreLimite)
        t.barra = ColorBarra::Rojo;
    else if (t.conLimite && saldo * 10 > limite * 8)
        t.barra = ColorBarra::Naranja;
    // An overdue account outranks an exceeded limit, so a customer with both gets the red border.
    if (t.vencidas >= 1)
        t.borde = BordeTarjeta::Rojo;
    else if (t.sobreLimite)
        t.borde = BordeTarjeta::Ambar;
    return t;
}

std::optional<double> leerMontoAbono(const QString &texto)
{
    const std::optional<double> monto = NumeroTexto::leerDinero(texto);
    if (!monto || reglasCentavos(*monto) < 1)
        return std::nullopt;
    return monto;
}

double nuevoSaldo(double saldo, const QString &montoTexto)
{
    const std::optional<double> monto = NumeroTexto::leerDinero(montoTexto);
    const qint64 toma = monto ? qMax<qint64>(reglasCentavos(*monto), 0) : 0;
    // A balance of 500.00 with "120.50" typed gives 379.50; with "600" it gives 0.
    return Dinero::aPesos(qMax<qint64>(reglasCentavos(saldo) - toma, 0));
}

LecturaConfig leerConfigCredito(const QString &limiteTexto, const QString &diasTexto)
{
    LecturaConfig r;
    ConfigCredito config;
    const QString limite = limiteTexto.trimmed();
    if (!limite.isEmpty()) {
        const std::optional<double> valor = NumeroTexto::leerDinero(limite);
        if (!valor) {
            r.error = u"Escribe el límite de crédito como una cantidad, por ejemplo 3000.00."_s;
            return r;
        }
        if (*valor < 0) {
            r.error = u"El límite de crédito no puede ser negativo."_s;
            return r;
        }
        config.limite = *valor;
    }
    const QString dias = diasTexto.trimmed();
    if (!dias.isEmpty()) {
        bool ok = false;
        // toInt also refuses decimals and numbers too large for an int, so "30.5" gets the
        // whole-number message.
        const int n = dias.toInt(&ok);
        if (!ok) {
            r.error = u"Escribe los días de crédito como un número entero."_s;
            return r;
        }
        if (n < 0) {
            r.error = u"Los días de crédito no pueden ser negativos."_s;
            return r;
        }
        config.dias = n;
    }
    // Set only once both texts pass, so a result holds either the settings or an error, never
    // both.
    r.config = config;
    return r;
}

QString mensajeRecordatorio(const QString &nombre, double saldo, const QString &vencimiento)
{
    // The leading space belongs to the date phrase, so without a date the sentence closes up with
    // no double space.
    const QString fecha = vencimiento.isEmpty() ? QString() : u" con fecha de vencimiento al "_s + vencimiento;
    return u"Hola %1, le saludamos de Ravelto. Le recordamos cordialmente que presenta un saldo pendiente de %2%3 "
           "correspondiente a sus servicios y/o refacciones. Quedamos a sus órdenes para registrar su abono o pago. "
           "¡Muchas gracias por su preferencia!"_s.arg(nombre, FormatoMx::moneda(saldo), fecha);
}

} // namespace CreditosReglas
