#include "utils/numero_texto.h"

#include "utils/dinero.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace NumeroTexto {

std::optional<double> leer(const QString &texto)
{
    QString limpio = texto.trimmed();
    bool negativo = false;
    if (limpio.startsWith(u'-')) {
        negativo = true;
        limpio = limpio.mid(1).trimmed();
    }
    if (limpio.startsWith(u'$'))
        limpio = limpio.mid(1).trimmed();
    if (!negativo && limpio.startsWith(u'-')) {
        negativo = true;
        limpio = limpio.mid(1).trimmed();
    }
    // Up to a trillion: digits alone, or grouped by threes with commas after a leading
    // group of one to three digits that does not start with 0 (so "0,500" is no number,
    // as "0,5" is not: a decimal comma, never five hundred).
    static const QRegularExpression forma(
        u"^(?:(\\d{1,12})|([1-9]\\d{0,2}(?:,\\d{3}){1,3}))?(?:\\.(\\d*))?$"_s);
    if (limpio.isEmpty() || limpio == u"."_s || !forma.match(limpio).hasMatch())
        return std::nullopt;
    limpio.remove(u',');
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return negativo && valor != 0.0 ? -valor : valor;
}

std::optional<double> leerDinero(const QString &texto)
{
    const std::optional<double> valor = leer(texto);
    if (!valor)
        return std::nullopt;
    return Dinero::redondear(*valor);
}

} // namespace NumeroTexto
