#pragma once

#include <QString>

#include <optional>

// The one reader of the numbers people type in money and quantity fields.
namespace NumeroTexto {

// A typed number: outer blanks and one leading "$" are ignored, a leading minus is kept,
// thousands commas are read only in their es_MX places ("1,500.50", after a leading group
// of 1 to 3 digits that is not 0), the decimals follow a point. Anything else (empty, letters, a misplaced or decimal comma, an exponent, a value
// past a trillion) is no number: std::nullopt, never a zero. Callers check the range.
std::optional<double> leer(const QString &texto);

// As leer, rounded to cents as the store keeps money.
std::optional<double> leerDinero(const QString &texto);

} // namespace NumeroTexto
