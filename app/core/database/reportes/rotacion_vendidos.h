#pragma once

#include <QVariantList>

class Database;

namespace RotacionVendidos {

// The `limite` best sellers of the whole history, as the inventory report lists them: the
// lines of every sale not cancelled grouped by code and description (a missing text apart
// from an empty one), their units and amounts summed (each line's amount in cents), most
// units first then by code; each group then meets at most one product, by the largest id
// its lines name, else by code, for its stock, cost and price. A failed read throws.
QVariantList leer(Database &db, int limite);

} // namespace RotacionVendidos
