#include "utils/texto_busqueda.h"

#include <array>

namespace TextoBusqueda {

namespace {
// The six vowels of either case to plain ones, and "Ñ" to "ñ". SQL folds with this table
// too, one nested replace() a character, and SQLite's parser takes only some twenty of
// those in a statement: the other capitals of Latin-1 ("Î", "Ç", "Ö") are folded in
// neither place rather than in one only.
constexpr std::array<Pliegue, 13> kPliegues{{
    {u'Á', u'a'}, {u'É', u'e'}, {u'Í', u'i'}, {u'Ó', u'o'}, {u'Ú', u'u'}, {u'Ü', u'u'}, {u'Ñ', u'ñ'},
    {u'á', u'a'}, {u'é', u'e'}, {u'í', u'i'}, {u'ó', u'o'}, {u'ú', u'u'}, {u'ü', u'u'},
}};

// Every character the fold changes lies below U+0100.
struct Tablas {
    std::array<char16_t, 0x100> plegado{};
    std::array<bool, 0x100> destino{};
};

const Tablas &tablas()
{
    static const Tablas t = [] {
        Tablas r;
        for (char16_t c = 0; c < 0x100; ++c)
            r.plegado[c] = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
        for (const Pliegue &p : kPliegues) {
            r.plegado[p.de] = p.a;
            r.destino[p.a] = true;
        }
        return r;
    }();
    return t;
}

bool esEspacioDeControl(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == 0x0B || c == 0x0C || c == u'\r' || c == 0x85;
}
} // namespace

std::span<const Pliegue> pliegues()
{
    return kPliegues;
}

bool esDestinoDePliegue(QChar c)
{
    return c.unicode() < 0x100 && tablas().destino[c.unicode()];
}

QString normalizar(const QString &texto)
{
    const Tablas &t = tablas();
    QString resultado = texto;
    for (QChar &c : resultado) {
        if (c.unicode() < 0x100)
            c = QChar(t.plegado[c.unicode()]);
    }
    return resultado;
}

QString limpiar(const QString &texto)
{
    QString limpio;
    limpio.reserve(qMin(texto.size(), kLargoMaximo));
    for (const QChar c : texto) {
        if (limpio.size() >= kLargoMaximo)
            break;
        if (c.category() != QChar::Other_Control)
            limpio.append(c);
        else if (esEspacioDeControl(c.unicode()))
            limpio.append(u' ');
    }
    // Never half a character: a pair cut at the limit loses its first half too.
    if (limpio.size() == kLargoMaximo && limpio.back().isHighSurrogate())
        limpio.chop(1);
    return limpio;
}

} // namespace TextoBusqueda
