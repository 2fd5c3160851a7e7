/*
 * Turns a period key and a date into a range of whole days, and turns report rows into the lists
 * and short texts of the commissions screen. The functions keep no state and work only from their
 * arguments. The card texts depend on esMecanico, which treats any type other than the mechanic's
 * as a seller.
 */
#include "features/comisiones/services/comisiones_periodo.h"

using namespace Qt::Literals::StringLiterals;

namespace ComisionesPeriodo {

namespace {
Rango comRango(const QDate &primero, const QDate &ultimo)
{
    return {QDateTime(primero, QTime(0, 0, 0)), QDateTime(ultimo, QTime(23, 59, 59))};
}
} // namespace

std::optional<Rango> rangoDe(const QString &periodo, const QDate &hoy)
{
    if (periodo == u"hoy"_s)
        return comRango(hoy, hoy);
    if (periodo == u"semana"_s) {
        // Monday is 1 and Sunday 7: the week that holds today, into the month before if need be.
        const QDate lunes = hoy.addDays(1 - hoy.dayOfWeek());
        // On a Wednesday (3) the offset is -2, on a Sunday (7) it is -6.
        return comRango(lunes, lunes.addDays(6));
    }
    const QDate primero(hoy.year(), hoy.month(), 1);
    // Stepping back from the next month's first day handles every month length, leap years and
    // December.
    const QDate ultimo = primero.addMonths(1).addDays(-1);
    if (periodo == u"quincena"_s)
        return hoy.day() <= 15 ? comRango(primero, QDate(hoy.year(), hoy.month(), 15))
                               : comRango(QDate(hoy.year(), hoy.month(), 16), ultimo);
    if (periodo == u"mes"_s)
        return comRango(primero, ultimo);
    return std::nullopt;
}

Rows colaboradores(const Row &reporte, const QString &grupo)
{
    Rows lista;
    const auto agregar = [&](const QString &clave) {
        for (const QVariant &v : reporte.value(clave).toList())
            lista << v.toMap();
    };
    // Each test excludes only the opposite group, so an unknown key passes both.
    if (grupo != u"vendedor"_s)
        agregar(u"mecanicos"_s);
    if (grupo != u"mecanico"_s)
        agregar(u"vendedores"_s);
    return lista;
}

bool esMecanico(const Row &colaborador)
{
    return rowText(colaborador, u"tipo"_s) == u"mecanico"_s;
}

QString textoPorcentaje(double porcentaje)
{
    // Six decimals, then zeros are cut: 12.5 goes from "12.500000" to "12.5".
    QString texto = QString::number(porcentaje, 'f', 6);
    while (texto.endsWith(u'0') && !texto.endsWith(u".0"_s))
        texto.chop(1);
    return texto;
}

QString textoTasa(const Row &c)
{
    QString base = u"Venta mostrador"_s;
    if (esMecanico(c))
        base = rowText(c, u"tipo_comision"_s) == u"total_orden"_s ? u"Total OT"_s : u"Mano Obra"_s;
    return textoPorcentaje(rowDouble(c, u"porcentaje"_s)) + u"% s/"_s + base;
}

QString textoTrabajos(const Row &c)
{
    return QString::number(rowInt(c, u"cantidad_trabajos"_s)) + (esMecanico(c) ? u" OTs"_s : u" tickets"_s);
}

} // namespace ComisionesPeriodo
