/*
 * Turns stored percentages into field text and typed text back into numbers.
 */
#include "features/comisiones/services/porcentajes_comision.h"

#include "features/comisiones/services/comisiones_periodo.h"
#include "utils/numero_texto.h"

using namespace Qt::Literals::StringLiterals;

namespace PorcentajesComision {

QString textoInicial(double guardado)
{
    // NaN fails this comparison too, so it shows as "0.0".
    return guardado > 0 ? ComisionesPeriodo::textoPorcentaje(guardado) : u"0.0"_s;
}

std::optional<double> leer(const QString &texto)
{
    // Blank is settled here, before NumeroTexto::leer sees the text.
    if (texto.trimmed().isEmpty())
        return 0.0;
    return NumeroTexto::leer(texto);
}

QString mensajeNoValido()
{
    return u"Número no válido (ej. 7.5)"_s;
}

} // namespace PorcentajesComision
