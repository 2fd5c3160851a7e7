#include "utils/nombre_negocio.h"

#include "database/database_helper.h"

using namespace Qt::Literals::StringLiterals;

namespace NombreNegocio {

QString paraMensajes(const std::optional<Row> &configuracion)
{
    const Row config = configuracion ? *configuracion : DatabaseHelper::instance().getConfiguracion();
    const QString nombre = rowText(config, u"nombre_negocio"_s).trimmed();
    return nombre.isEmpty() ? u"Ravelto Taller"_s : nombre;
}

} // namespace NombreNegocio
