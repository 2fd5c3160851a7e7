#pragma once

#include <QString>

#include <optional>

// The amounts a cashier types in the cash dialogs, and the one rule that says whether a
// drawer is square.
namespace CajaMontos {

// A typed amount in pesos, rounded to cents as the store keeps it: "$" signs and outer
// blanks are ignored, thousands commas are read in their es_MX places ("1,500.50"), the
// decimals follow a point. Anything else (empty, letters, a misplaced comma, a minus sign)
// is not an amount: std::nullopt, never a zero.
std::optional<double> leer(const QString &texto);

// An amount as the field writes it back: two decimals, a point, no grouping ("987.60").
QString paraCampo(double pesos);

enum class Cuadre { Exacto, Sobrante, Faltante };

// Compared in whole cents, as the cut stores its difference: a difference that rounds to
// no cent is square, one cent over or short is not.
Cuadre cuadreDe(double diferencia);
// counted − expected, in cents.
double diferencia(double contado, double esperado);

} // namespace CajaMontos
