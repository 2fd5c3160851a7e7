/*
 * Turns a period label and a given day into SQL conditions with their bound values, or into cash
 * book arguments. The labels are compared as exact text, so changing one in the list means
 * changing its comparisons too. ISO dates sort as text in date order, which lets plain string
 * bounds select a day or a month.
 */
#include "database/reportes/periodo_reporte.h"

using namespace Qt::Literals::StringLiterals;

namespace PeriodoReporte {

QStringList etiquetas()
{
    return {u"Hoy"_s, u"Esta Semana"_s, u"Este Mes"_s, u"Histórico"_s};
}

QDate lunes(const QDate &dia)
{
    // A Wednesday is day 3, so 1 - 3 goes back two days; a Monday stays put.
    return dia.addDays(1 - dia.dayOfWeek());
}

QString claveDia(const QDate &dia)
{
    return dia.toString(u"yyyy-MM-dd"_s);
}

QString claveMes(const QDate &dia)
{
    return dia.toString(u"yyyy-MM"_s);
}

namespace {
// From the first key on, below the next one: the texts that begin with the first key.
QString rango(const QString &columna)
{
    return u"(%1 >= ? AND %1 < ?)"_s.arg(columna);
}

// The first and the past-the-end key of the period, none for an open or no period.
bool limites(const QString &periodo, const QDate &hoy, QString &desde, QString &hasta)
{
    if (periodo == u"Hoy"_s) {
        desde = claveDia(hoy);
        hasta = claveDia(hoy.addDays(1));
        return true;
    }
    if (periodo == u"Este Mes"_s) {
        // December 2024 gives "2024-12" and "2025-01": "2024-12-31T23:59" sorts between them,
        // whatever the month's length.
        const QDate primero(hoy.year(), hoy.month(), 1);
        desde = claveMes(primero);
        hasta = claveMes(primero.addMonths(1));
        return true;
    }
    return false;
}
} // namespace

Condicion condicion(const QString &periodo, const QString &columna, const QDate &hoy)
{
    QString desde, hasta;
    if (limites(periodo, hoy, desde, hasta))
        return {rango(columna), {desde, hasta}};
    if (periodo == u"Esta Semana"_s)
        return {u"%1 >= ?"_s.arg(columna), {claveDia(lunes(hoy))}};
    return {};
}

Condicion condicionDoble(const QString &periodo, const QString &columnaA, const QString &columnaB, const QDate &hoy)
{
    const Condicion a = condicion(periodo, columnaA, hoy);
    if (a.sql.isEmpty())
        return {};
    const Condicion b = condicion(periodo, columnaB, hoy);
    // The parentheses keep the OR together when the caller adds AND, and the values follow the
    // order of the placeholders: first column, then second.
    return {u"(%1 OR %2)"_s.arg(a.sql, b.sql), a.valores + b.valores};
}

ArgumentosCaja argumentosCaja(const QString &periodo, const QDate &hoy)
{
    if (periodo == u"Hoy"_s)
        return {claveDia(hoy), {}, {}};
    if (periodo == u"Este Mes"_s)
        return {claveMes(hoy), {}, {}};
    if (periodo == u"Esta Semana"_s)
        return {{}, claveDia(lunes(hoy)), claveDia(hoy)};
    return {};
}

} // namespace PeriodoReporte
