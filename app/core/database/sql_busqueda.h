#pragma once

#include <QString>

#include <QStringList>

// Free-text searches of the data store. Every LIKE of a typed text goes through here:
// the text is folded by the one normaliser and its "%", "_" and "\" are taken literally.
//
//     "WHERE " + SqlBusqueda::enAlguna({u"c.nombre"_s, u"c.telefono"_s})
//     bound to SqlBusqueda::contiene(texto) once per column
namespace SqlBusqueda {

inline constexpr auto kEscape = " ESCAPE '\\'";

// "%" + the folded, escaped text + "%".
QString contiene(const QString &texto);

// The escaped text alone, not folded (a folio or day prefix: append "%" yourself).
QString escapar(const QString &texto);

// An SQL expression folding `expresion` as TextoBusqueda::normalizar folds a text (the
// six accented vowels of either case to plain letters, "Ñ" to "ñ", ASCII to lower case),
// for columns compared against contiene(). NULL stays NULL.
QString normalizada(const QString &expresion);

// "<expresion folded> LIKE ? ESCAPE '\'", for a pattern from contiene(). An all-ASCII
// value skips the fold (LIKE already ignores ASCII case), which keeps a search over tens
// of thousands of rows fast; the answer is the same.
QString coincide(const QString &expresion);

// The condition for any of the columns, "(a LIKE ? OR b LIKE ? …)": one contiene()
// parameter per column.
QString enAlguna(const QStringList &columnas);

} // namespace SqlBusqueda
