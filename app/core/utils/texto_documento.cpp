/*
 * Replaces or drops the characters that could disturb a drawn document, walking the UTF-16 units
 * once after a quick scan for any of them.
 */
#include "utils/texto_documento.h"

#include <algorithm>

namespace TextoDocumento {

bool esControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool esControlBidi(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString limpio(const QString &texto, bool conSaltos)
{
    // Most texts are clean: hand them back without a copy.
    const auto sucio = [](QChar c) { return esControl(c.unicode()) || esControlBidi(c.unicode()); };
    // A line feed counts as a control here, so multi-line text is rebuilt even when it comes out
    // unchanged.
    if (std::none_of(texto.cbegin(), texto.cend(), sucio))
        return texto;
    QString salida;
    salida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (esControlBidi(c))
            continue;
        if (conSaltos && c == u'\r') {
            // "a\r\nb" becomes "a\nb"; without `conSaltos` the pair gives two spaces.
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            salida.append(u'\n');
        } else if (conSaltos && c == u'\n') {
            salida.append(u'\n');
        } else {
            salida.append(esControl(c) ? QChar(u' ') : QChar(c));
        }
    }
    return salida;
}

} // namespace TextoDocumento
