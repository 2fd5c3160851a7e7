#pragma once

#include <QString>

#include <QStringList>
#include <QVariantList>

// Free-text searches of the data store. Every LIKE of a typed text goes through here:
// the text is cleaned (TextoBusqueda::limpiar), folded by the one normaliser and its "%",
// "_" and "\" are taken literally.
//
//     "WHERE " + SqlBusqueda::enAlguna({u"c.nombre"_s, u"c.telefono"_s})
//     bound to SqlBusqueda::parametros(texto, 2)
namespace SqlBusqueda {

inline constexpr auto kEscape = " ESCAPE '\\'";

// "%" + the cleaned, folded, escaped text + "%".
QString contiene(const QString &texto);

// The escaped text alone, not folded (a folio or day prefix: append "%" yourself).
QString escapar(const QString &texto);

// An SQL expression folding `expresion` as TextoBusqueda::normalizar folds a text, from
// the same table, for columns compared against contiene(). NULL stays NULL.
QString normalizada(const QString &expresion);

// Whether the folded `expresion` contains the typed text: two parameters, from
// parametros(). A cheap LIKE without folding (each character the fold can produce, the
// vowels and "ñ" among them, a one-letter wildcard) passes over most rows first; an all-ASCII value skips the fold (LIKE already
// ignores ASCII case). The answer is that of the fold alone, only faster.
QString coincide(const QString &expresion);

// The condition for any of the columns, "(a … OR b …)".
QString enAlguna(const QStringList &columnas);

// The parameters of `columnas` conditions made by coincide()/enAlguna(), in order.
QVariantList parametros(const QString &texto, qsizetype columnas = 1);

} // namespace SqlBusqueda
