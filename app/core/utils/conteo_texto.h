#pragma once

#include <QString>

// Counts as Spanish reads them: "1 artículo", "0 artículos", "3 artículos", "1.5 artículos".
// Every count the user reads (screens, tickets, messages) takes its words from here.
namespace ConteoTexto {

// The words that agree with a figure as it is written: the singular only when it reads
// "1" (or "-1"); zero, fractions and any other figure take the plural. The words may be
// a phrase ("cita programada" / "citas programadas") or a verb ("queda" / "quedan").
QString forma(const QString &cifra, const QString &singular, const QString &plural);
QString forma(qint64 n, const QString &singular, const QString &plural);

// The figure, a blank and the words that agree with it: "1 pieza", "2 piezas".
QString conteo(const QString &cifra, const QString &singular, const QString &plural);
QString conteo(qint64 n, const QString &singular, const QString &plural);

} // namespace ConteoTexto
