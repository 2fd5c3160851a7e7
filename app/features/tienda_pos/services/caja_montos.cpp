/*
 * Reads and writes cash amounts and compares them in whole cents, so binary fractions of a peso do
 * not decide a cut.
 */
#include "features/tienda_pos/services/caja_montos.h"

#include "utils/dinero.h"
#include "utils/numero_texto.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace CajaMontos {

std::optional<double> leer(const QString &texto)
{
    const std::optional<double> pesos = NumeroTexto::leerDinero(texto);
    // Minus zero is not below 0, so the sign is also looked for in the text.
    if (!pesos || *pesos < 0 || texto.contains(u'-'))
        return std::nullopt;
    return pesos;
}

QString paraCampo(double pesos)
{
    return QString::number(Dinero::redondear(pesos), 'f', 2);
}

Cuadre cuadreDe(double diferencia)
{
    const qint64 centavos = Dinero::aCentavos(diferencia); // throws for a value that is no number
    if (centavos == 0)
        return Cuadre::Exacto;
    return centavos > 0 ? Cuadre::Sobrante : Cuadre::Faltante;
}

double diferencia(double contado, double esperado)
{
    // 1000.10 against 999.90 is 100010 − 99990 = 20 cents: 0.20.
    return Dinero::aPesos(Dinero::aCentavos(contado) - Dinero::aCentavos(esperado));
}

} // namespace CajaMontos
