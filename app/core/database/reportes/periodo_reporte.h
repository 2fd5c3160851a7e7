#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The periods the reports offer ("Hoy", "Esta Semana", "Este Mes", "Histórico") and what
// each asks of the data: day and month keys, the week's Monday, a date condition.
namespace PeriodoReporte {

QStringList etiquetas();

// The Monday of the week of `dia` (weekdays Monday 1 … Sunday 7): on a Sunday six days back.
QDate lunes(const QDate &dia);
QString claveDia(const QDate &dia);  // "yyyy-MM-dd"
QString claveMes(const QDate &dia);  // "yyyy-MM"

// A condition on a date column (a local ISO-8601 text), to add with AND, and its values.
// "Hoy" and "Este Mes" are a range of the text (the rows whose text begins with the day or
// month key, and the index on the column serves it); "Esta Semana" reaches from Monday with
// no upper bound; "Histórico" (any other label) is no condition and binds nothing.
struct Condicion {
    QString sql; // empty: no condition
    QVariantList valores;
};
Condicion condicion(const QString &periodo, const QString &columna, const QDate &hoy);
// The same on either of two columns (an order received or delivered in the period).
Condicion condicionDoble(const QString &periodo, const QString &columnaA, const QString &columnaB, const QDate &hoy);

// The cash book's arguments of getMovimientosCaja: a day or month prefix, or a range.
struct ArgumentosCaja {
    QString prefijo;
    QString inicio;
    QString fin;
};
ArgumentosCaja argumentosCaja(const QString &periodo, const QDate &hoy);

} // namespace PeriodoReporte
