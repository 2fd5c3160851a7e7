#pragma once

#include "database/row.h"

#include <QString>

#include <optional>

// The shop as every message to a customer names it (the sale ticket's, the order's status
// and ready notices, the work order's, the quote's): the settings row's business name.
// Without `configuracion` the settings row is read.
namespace NombreNegocio {

// The trimmed business name; none when it is blank or missing.
std::optional<QString> configurado(const std::optional<Row> &configuracion = std::nullopt);

// That name, else `sinNombre`: with no name set, each message keeps its own wording.
QString paraMensajes(const QString &sinNombre, const std::optional<Row> &configuracion = std::nullopt);

} // namespace NombreNegocio
