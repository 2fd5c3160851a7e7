#include "utils/conteo_texto.h"

using namespace Qt::StringLiterals;

namespace ConteoTexto {

QString forma(const QString &cifra, const QString &singular, const QString &plural)
{
    // Decided on the figure the reader sees, so a quantity shown rounded to "1" reads "1 pieza".
    const QString limpia = cifra.trimmed();
    return limpia == "1"_L1 || limpia == "-1"_L1 ? singular : plural;
}

QString forma(qint64 n, const QString &singular, const QString &plural)
{
    return n == 1 || n == -1 ? singular : plural;
}

QString conteo(const QString &cifra, const QString &singular, const QString &plural)
{
    return cifra + u' ' + forma(cifra, singular, plural);
}

QString conteo(qint64 n, const QString &singular, const QString &plural)
{
    return QString::number(n) + u' ' + forma(n, singular, plural);
}

} // namespace ConteoTexto
