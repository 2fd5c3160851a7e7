/*
 * Trims a text by moving two indexes inwards over blanks; in an all-blank text they meet and the
 * result is empty.
 */
#include "hojas/hojas.h"

namespace Hojas {

namespace {
bool esBlanco(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF) || c == QChar(0x00A0);
}
} // namespace

QString recortar(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esBlanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && esBlanco(texto.at(fin - 1)))
        --fin;
    if (inicio == 0 && fin == texto.size())
        return texto;
    return texto.mid(inicio, fin - inicio);
}

} // namespace Hojas
