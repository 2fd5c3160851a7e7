#include "utils/dinero.h"

#include <cmath>
#include <stdexcept>

namespace Dinero {

qint64 aCentavos(double pesos)
{
    if (!std::isfinite(pesos))
        throw std::domain_error("importe no numérico");
    return qint64(std::llround(pesos * 100.0));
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
