#include "utils/dinero.h"

#include <cmath>
#include <stdexcept>

namespace Dinero {

qint64 aCentavos(double pesos)
{
    if (!std::isfinite(pesos))
        throw std::domain_error("importe no numérico");
    // A typed 1.005 is stored as 1.00499999…: the nudge rounds it as the user wrote it.
    const double centavos = pesos * 100.0;
    return qint64(std::llround(centavos + (centavos >= 0 ? 1e-7 : -1e-7)));
}

double aPesos(qint64 centavos)
{
    return double(centavos) / 100.0;
}

double redondear(double pesos)
{
    return aPesos(aCentavos(pesos));
}

} // namespace Dinero
