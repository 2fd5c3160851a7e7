#pragma once

#include <QString>

#include <span>

// The one folding of search text, used by every search of the program (the data store's
// own queries through SqlBusqueda, which folds columns the same way in SQL, from the same
// table; the global search; the product search): ASCII capitals become small letters,
// "á", "é", "í", "ó", "ú" and "ü" of either case plain vowels, and "Ñ" "ñ". Every other
// character stays as it is, in memory as in SQL (whose lower() knows ASCII only), so the
// two folds agree on every character.
namespace TextoBusqueda {

// The longest search text; what a field or a caller passes beyond it is not searched.
inline constexpr qsizetype kLargoMaximo = 200;

// One character of the fold beyond ASCII's capitals.
struct Pliegue {
    char16_t de;
    char16_t a;
};
std::span<const Pliegue> pliegues();
// True for a character the fold turns some other character into (the plain vowels and
// "ñ"): a LIKE that does not fold must let anything stand in its place.
bool esDestinoDePliegue(QChar c);

QString normalizar(const QString &texto);

// A typed or pasted search text as the program searches it: control characters dropped
// (a tab, a line break, … become a blank), then cut to kLargoMaximo characters.
QString limpiar(const QString &texto);

} // namespace TextoBusqueda
