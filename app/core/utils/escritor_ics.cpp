/*
 * Collects content lines in one byte buffer, in call order: texto escapes the value and hands it
 * to linea, which joins it to the name, converts to UTF-8 and folds. Folding works on bytes, not
 * characters, because the limit counts octets.
 */
#include "utils/escritor_ics.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kIcsOctetosPorLinea = 75;

bool icsEsContinuacion(char byte)
{
    // In UTF-8, each byte after the first of a character has the form 10xxxxxx: "é" is C3 A9, and
    // A9 & C0 gives 80.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
} // namespace

QString EscritorIcs::escaparTexto(const QString &texto)
{
    QString salida;
    salida.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'\\' || c == u';' || c == u',') {
            salida += u'\\';
            salida += c;
        } else if (c == u'\r') {
            // CR LF is one break; a lone CR is one too.
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            salida += u"\\n"_s;
        } else if (c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
            salida += u"\\n"_s;
        } else if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) {
            // Other control characters are not allowed in a TEXT value.
            continue;
        } else {
            salida += c;
        }
    }
    return salida;
}

void EscritorIcs::linea(const QString &nombre, const QString &valor)
{
    const QByteArray utf8 = (nombre + u':' + valor).toUtf8();
    // The first line holds 75 octets; each continuation a blank and 74 more.
    qsizetype inicio = 0;
    int cupo = kIcsOctetosPorLinea;
    while (utf8.size() - inicio > cupo) {
        qsizetype corte = inicio + cupo;
        // The byte at the cut opens the next line, so it must start a character. If byte 74 is C3
        // and byte 75 is A9, the cut moves from 75 back to 74.
        while (corte > inicio && icsEsContinuacion(utf8.at(corte)))
            --corte;
        m_bytes.append(utf8.constData() + inicio, corte - inicio);
        m_bytes.append("\r\n ");
        inicio = corte;
        cupo = kIcsOctetosPorLinea - 1;
    }
    m_bytes.append(utf8.constData() + inicio, utf8.size() - inicio);
    m_bytes.append("\r\n");
}

void EscritorIcs::texto(const QString &nombre, const QString &valor)
{
    linea(nombre, escaparTexto(valor));
}
