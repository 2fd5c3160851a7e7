/*
 * Turns cart lines, a discount percentage and a deposit into whole-cent amounts, and words the
 * refusal when stock falls short. Each line is checked and rounded by importe before calcular adds
 * it up, and the peso accessors convert the finished cents back. Nothing here touches the
 * database, so equal inputs give equal amounts.
 */
#include "database/ventas/venta_totales.h"

#include "utils/conteo_texto.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

QString textoFormaPago(FormaPago forma)
{
    switch (forma) {
    case FormaPago::Tarjeta:
        return u"Tarjeta"_s;
    case FormaPago::Transferencia:
        return u"Transferencia"_s;
    case FormaPago::Credito:
        return u"Crédito"_s;
    case FormaPago::Efectivo:
        break;
    }
    return u"Efectivo"_s;
}

double TotalesVenta::subtotalPesos() const
{
    return Dinero::aPesos(subtotal);
}

double TotalesVenta::descuentoPesos() const
{
    return Dinero::aPesos(descuento);
}

double TotalesVenta::anticipoPesos() const
{
    return Dinero::aPesos(anticipo);
}

double TotalesVenta::totalPesos() const
{
    return Dinero::aPesos(total);
}

namespace VentaTotales {

namespace {
// Far above any shop's sale, far below where cents stop fitting in 64 bits.
constexpr double kMaximoPesos = 1e12;

bool valido(double valor)
{
    return std::isfinite(valor) && valor >= 0 && valor <= kMaximoPesos;
}
} // namespace

qint64 importe(const LineaVenta &linea)
{
    if (!valido(linea.cantidad))
        throw RechazoVenta(u"La cantidad de \"%1\" no es válida."_s.arg(linea.descripcion));
    if (!valido(linea.precioUnitario))
        throw RechazoVenta(u"El precio de \"%1\" no es válido."_s.arg(linea.descripcion));
    const double pesos = linea.cantidad * linea.precioUnitario;
    // Two accepted factors can still multiply past the limit: 1e7 pieces at 1e6 pesos make 1e13,
    // refused before the conversion to cents.
    if (!valido(pesos))
        throw RechazoVenta(u"El importe de \"%1\" no es válido."_s.arg(linea.descripcion));
    return Dinero::aCentavos(pesos);
}

TotalesVenta calcular(const QList<LineaVenta> &lineas, double porcentajeDescuento, qint64 anticipo)
{
    if (!std::isfinite(porcentajeDescuento) || porcentajeDescuento < 0 || porcentajeDescuento > 100)
        throw RechazoVenta(u"El descuento debe estar entre 0% y 100%."_s);
    if (anticipo < 0)
        throw RechazoVenta(u"El anticipo de la orden no es válido."_s);
    TotalesVenta t;
    for (const LineaVenta &linea : lineas) {
        // Adding amounts already rounded keeps the subtotal equal to the sum of the line amounts
        // that registrarVenta stores.
        t.subtotal += importe(linea);
        t.articulos += linea.cantidad;
    }
    // At most 100 %, so the discount never exceeds the subtotal.
    t.descuento = qint64(std::llround(double(t.subtotal) * porcentajeDescuento / 100.0));
    t.anticipo = anticipo;
    // With a subtotal of 10000, a discount of 1500 and a deposit of 9000, the difference is -500
    // and the total becomes 0.
    t.total = qMax<qint64>(0, t.subtotal - t.descuento - anticipo);
    return t;
}

QString rechazoExistencias(const QString &descripcion, double stock, double cantidad)
{
    if (!(stock > 0))
        return u"⛔ Stock agotado (0 pzas) de \"%1\". La regla de configuración impide vender sin existencias."_s.arg(
            descripcion);
    // With stock 0.5, a quantity of 1 passes and 1.5 is refused. registrarVenta passes the
    // product's running quantity, so splitting it over several lines does not avoid the limit.
    if (cantidad > 1 && cantidad > stock)
        return u"⛔ Existencias insuficientes. Solo hay %1 en almacén de \"%2\"."_s.arg(
            ConteoTexto::conteo(qint64(std::trunc(stock)), u"pza disponible"_s, u"pzas disponibles"_s), descripcion);
    return {};
}

} // namespace VentaTotales
