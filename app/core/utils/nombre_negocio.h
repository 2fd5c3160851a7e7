#pragma once

#include "database/row.h"

#include <QString>

#include <optional>

// The shop as every message to a customer names it (the sale ticket's, the order's status
// and ready notices, the work order's, the quote's): the settings row's business name,
// else "Ravelto Taller". Without `configuracion` the settings row is read.
namespace NombreNegocio {

QString paraMensajes(const std::optional<Row> &configuracion = std::nullopt);

} // namespace NombreNegocio
