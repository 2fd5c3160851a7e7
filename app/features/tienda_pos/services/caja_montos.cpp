#include "features/tienda_pos/services/caja_montos.h"

#include "utils/dinero.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace CajaMontos {

std::optional<double> leer(const QString &texto)
{
    QString limpio = texto;
    limpio.remove(u'$');
    limpio = limpio.trimmed();
    // Up to a trillion pesos: digits alone, or grouped by threes with commas.
    static const QRegularExpression forma(u"^(?:(\\d{1,12})|(\\d{1,3}(?:,\\d{3}){1,3}))?(?:\\.(\\d*))?$"_s);
    const QRegularExpressionMatch m = forma.match(limpio);
    if (limpio.isEmpty() || limpio == u"."_s || !m.hasMatch())
        return std::nullopt;
    limpio.remove(u',');
    bool ok = false;
    const double pesos = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(pesos))
        return std::nullopt;
    return Dinero::redondear(pesos);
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
    return Dinero::aPesos(Dinero::aCentavos(contado) - Dinero::aCentavos(esperado));
}

} // namespace CajaMontos
