/*
 * Reads the shop name out of a settings row, going to the database only when the caller passes no
 * row, so a caller that already holds one saves that read.
 */
#include "utils/nombre_negocio.h"

#include "database/database_helper.h"

using namespace Qt::Literals::StringLiterals;

namespace NombreNegocio {

std::optional<QString> configurado(const std::optional<Row> &configuracion)
{
    const Row config = configuracion ? *configuracion : DatabaseHelper::instance().getConfiguracion();
    const QString nombre = rowText(config, u"nombre_negocio"_s).trimmed();
    return nombre.isEmpty() ? std::nullopt : std::optional<QString>(nombre);
}

QString paraMensajes(const QString &sinNombre, const std::optional<Row> &configuracion)
{
    return configurado(configuracion).value_or(sinNombre);
}

} // namespace NombreNegocio
