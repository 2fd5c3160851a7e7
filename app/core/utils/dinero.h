#pragma once

#include <QtGlobal>

// Money: amounts are added in whole cents, so a sum of lines or a settled balance is
// exact, and stored rounded to cents. The REAL columns keep pesos.
namespace Dinero {

// Pesos to cents, rounded half away from zero; throws std::domain_error for a value
// that is not a finite number.
qint64 aCentavos(double pesos);
double aPesos(qint64 centavos);

// Pesos rounded to cents.
double redondear(double pesos);

// A running sum in cents.
class Suma {
public:
    Suma &operator+=(double pesos)
    {
        m_centavos += aCentavos(pesos);
        return *this;
    }
    Suma &operator-=(double pesos)
    {
        m_centavos -= aCentavos(pesos);
        return *this;
    }
    qint64 centavos() const { return m_centavos; }
    double pesos() const { return aPesos(m_centavos); }

private:
    qint64 m_centavos = 0;
};

} // namespace Dinero
