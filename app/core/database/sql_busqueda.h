#pragma once

#include <QString>

// Free-text searches of the data store. Every LIKE of a typed text goes through here:
// the text is folded by the one normaliser and its "%", "_" and "\" are taken literally.
//
//     "WHERE " + SqlBusqueda::normalizada(u"c.nombre"_s) + " LIKE ?" + SqlBusqueda::kEscape
//     bound to SqlBusqueda::contiene(texto)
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

} // namespace SqlBusqueda
