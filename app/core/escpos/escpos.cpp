/*
 * Turns text and rows of columns into a buffer of ESC/POS printer commands. Text is first reduced
 * to characters Latin-1 has and encoded one byte per character, so the length in bytes is also the
 * length in printed characters. Rows then place each column by dots, on a width divided into
 * twelve units, and carry what does not fit to further rows. The generator remembers the style
 * last sent and emits only the differences, so style bytes have to go through bloqueEstilo for
 * that memory to match the printer.
 */
#include "escpos/escpos.h"

#include "utils/texto_documento.h"

#include <QChar>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace EscPos {

namespace Interno {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
constexpr char kFs = 0x1C;
constexpr char kLf = 0x0A;
// Space kept between a column's text and the next column.
constexpr int kEspacioColumnas = 5;

// Close ASCII forms of what shop texts carry that Latin-1 lacks; NFKD and the base letter
// cover the rest (ł and œ have no decomposition, so they are here).
const QHash<char32_t, QString> &formasCercanas()
{
    // Built on the first call and shared afterwards.
    static const QHash<char32_t, QString> tabla{
        {U'\u2018', u"'"_s},   {U'\u2019', u"'"_s},   {U'\u201A', u"'"_s},  {U'\u201B', u"'"_s},  {U'\u2032', u"'"_s},
        {U'\u201C', u"\""_s},  {U'\u201D', u"\""_s},  {U'\u201E', u"\""_s}, {U'\u201F', u"\""_s}, {U'\u2033', u"\""_s},
        {U'\u2039', u"<"_s},   {U'\u203A', u">"_s},   {U'\u2010', u"-"_s},  {U'\u2011', u"-"_s},  {U'\u2012', u"-"_s},
        {U'\u2013', u"-"_s},   {U'\u2014', u"-"_s},   {U'\u2015', u"-"_s},  {U'\u2212', u"-"_s},  {U'\u2022', u"."_s},
        {U'\u2026', u"..."_s}, {U'\u20AC', u"EUR"_s}, {U'\u2122', u"TM"_s}, {U'\u2116', u"No"_s}, {U'\u2264', u"<="_s},
        {U'\u2265', u">="_s},  {U'\u2260', u"!="_s},  {U'\u2248', u"~"_s},  {U'\u0141', u"L"_s},  {U'\u0142', u"l"_s},
        {U'\u0152', u"OE"_s},  {U'\u0153', u"oe"_s},  {U'\u0131', u"i"_s},  {U'\u0110', u"D"_s},  {U'\u0111', u"d"_s},
        {U'\u2190', u"<-"_s},  {U'\u2192', u"->"_s},
    };
    return tabla;
}

// Marks that draw nothing of their own: combining accents, joiners, variation
// selectors, emoji skin tones.
bool invisible(char32_t c)
{
    const QChar::Category categoria = QChar::category(c);
    return categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_Enclosing ||
           categoria == QChar::Other_Format || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

// A character Latin-1 lacks, as close as ASCII gets.
QString formaCercana(char32_t c)
{
    const auto &tabla = formasCercanas();
    // The table goes before the decomposition so that its choices win, and so that letters without
    // a decomposition do not end as "?".
    if (const auto it = tabla.constFind(c); it != tabla.cend())
        return *it;
    // Dropped without a trace; further down they could turn into a "?" on the ticket.
    if (invisible(c))
        return QString();
    // Compatibility and accent decomposition: "ő" to "o", "ﬁ" to "fi", "Ａ" to "A".
    const QString descompuesta = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString base;
    for (const char32_t d : descompuesta.toUcs4()) {
        if (QChar::category(d) == QChar::Mark_NonSpacing)
            continue;
        // One part outside printable ASCII gives up the whole character, so no half of it is
        // printed.
        if (d > 0x7E || d < 0x20)
            return u"?"_s;
        base.append(QChar(char16_t(d)));
    }
    return base.isEmpty() ? u"?"_s : base;
}

} // namespace Interno

QString textoImprimible(const QString &texto)
{
    // Composed first, so "e" with a combining accent prints as the one Latin-1 "é".
    const QString compuesto = texto.normalized(QString::NormalizationForm_C);
    QString salida;
    salida.reserve(compuesto.size());
    for (const char32_t c : compuesto.toUcs4()) {
        // These cases come before the Latin-1 test because "´" and "»" would pass it unchanged.
        // The control test comes before it for the same reason: a control character let through
        // could act as a printer command.
        if (c == U'\u2019' || c == U'\u00B4')
            salida.append(u'\'');
        else if (c == U'\u00BB')
            salida.append(u'"');
        else if (c == U'\u2022')
            salida.append(u'.');
        else if (TextoDocumento::esControl(c))
            salida.append(u' ');
        else if (c <= 0xFF)
            salida.append(QChar(char16_t(c)));
        else
            salida.append(Interno::formaCercana(c));
    }
    return salida;
}

QByteArray codificar(const QString &texto)
{
    // Everything above 0xFF is already replaced here, so toLatin1 has nothing left to lose.
    return textoImprimible(texto).toLatin1();
}

Generador::Generador(const Perfil &perfil) : m_perfil(perfil)
{
    m_bytes.reserve(4096);
}

// Dot where a unit of the twelve begins. On a width of 576 dots, unit 6 is 576 * 6 / 12 - 1 = 287.
double Generador::borde(int unidad) const
{
    return unidad == 0 ? 0.0 : m_perfil.anchoPuntos * unidad / 12.0 - 1.0;
}

// Whole characters that fit in a column once the gap is taken off. With 576 dots and 12 per
// character, six units from 0 leave 287 - 5 = 282 dots: 23 characters, or 11 at double width. A
// column narrower than the gap gives 0, not a negative number.
int Generador::capacidad(int inicio, int unidades, int ancho) const
{
    const double espacio = borde(inicio + unidades) - Interno::kEspacioColumnas - borde(inicio);
    return std::max(0, int(std::floor(espacio / (m_perfil.puntosPorCaracter * ancho))));
}

void Generador::posicion(int punto)
{
    // The command carries the position in two bytes, low one first: 300 goes out as 0x2C 0x01.
    punto = std::clamp(punto, 0, 0xFFFF);
    m_bytes.append(Interno::kEsc).append('$').append(char(punto & 0xFF)).append(char(punto >> 8));
}

void Generador::bloqueEstilo(const Estilo &estilo)
{
    if (estilo.alineacion != m_actual.alineacion) {
        const char codigo = estilo.alineacion == Alineacion::Izquierda ? '0'
                            : estilo.alineacion == Alineacion::Centro  ? '1'
                                                                       : '2';
        m_bytes.append(Interno::kEsc).append('a').append(codigo);
    }
    if (estilo.negrita != m_actual.negrita)
        m_bytes.append(Interno::kEsc).append('E').append(char(estilo.negrita ? 1 : 0));
    const int ancho = std::clamp(estilo.ancho, 1, 8);
    const int alto = std::clamp(estilo.alto, 1, 8);
    // Height goes in the low four bits and width in the high four, each less one: double both ways
    // is 1 + 16 = 17.
    if (ancho != m_actual.ancho || alto != m_actual.alto)
        m_bytes.append(Interno::kGs).append('!').append(char((alto - 1) + 16 * (ancho - 1)));
    m_actual = estilo;
    // The clamped sizes are remembered, since the comparison above uses clamped ones; keeping the
    // raw values would resend the size each time.
    m_actual.ancho = ancho;
    m_actual.alto = alto;
    // Ends every style block, changed or not.
    m_bytes.append(Interno::kFs).append('.');
}

void Generador::texto(const QString &texto, const Estilo &estilo)
{
    posicion(0);
    bloqueEstilo(estilo);
    m_bytes.append(codificar(texto)).append(Interno::kLf);
}

void Generador::regla()
{
    texto(QString(m_perfil.caracteresPorLinea, u'-'));
}

void Generador::fila(const QList<Columna> &columnas)
{
    QList<QByteArray> textos;
    textos.reserve(columnas.size());
    for (const Columna &columna : columnas)
        textos.append(codificar(columna.texto));
    // Encoded once before any wrapping, so the cuts below count bytes that are already final.
    filaCodificada(columnas, std::move(textos));
}

// `textos` holds what is still to print in each column. A text of 50 characters in a column for 23
// takes three rows of 23, 23 and 4, while columns already finished go on with empty text.
void Generador::filaCodificada(const QList<Columna> &columnas, QList<QByteArray> textos)
{
    // Each pass prints what fits and keeps the rest for the continuation row.
    for (;;) {
        bool queda = false;
        int inicio = 0;
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const Columna &columna = columnas[i];
            const int ancho = std::clamp(columna.estilo.ancho, 1, 8);
            const int cabe = capacidad(inicio, columna.unidades, ancho);
            QByteArray parte = textos[i];
            if (cabe == 0) {
                // A column too narrow for one character would continue forever.
                textos[i].clear();
                parte.clear();
            } else if (parte.size() > cabe) {
                textos[i] = parte.mid(cabe);
                parte.truncate(cabe);
                queda = true;
            } else {
                textos[i].clear();
            }
            const double desde = borde(inicio);
            const double hasta = borde(inicio + columna.unidades) - Interno::kEspacioColumnas;
            // Printed length in dots, needed to set the start of right-aligned and centred text by
            // hand within the column.
            const double largo = double(parte.size()) * m_perfil.puntosPorCaracter * ancho;
            double punto = desde;
            if (columna.estilo.alineacion == Alineacion::Derecha)
                punto = hasta - largo;
            else if (columna.estilo.alineacion == Alineacion::Centro)
                punto = desde + (hasta - desde - largo) / 2.0;
            posicion(int(std::lround(std::max(0.0, punto))));
            bloqueEstilo(columna.estilo);
            m_bytes.append(parte);
            inicio += columna.unidades;
        }
        m_bytes.append(Interno::kLf);
        if (!queda)
            return;
    }
}

void Generador::avance(int lineas)
{
    // The count travels in one byte, hence the limit of 255.
    m_bytes.append(Interno::kEsc).append('d').append(char(std::clamp(lineas, 0, 255)));
}

void Generador::corte()
{
    // The line feeds go before the cut command, so the paper moves on five lines before it is cut.
    m_bytes.append(QByteArray(5, Interno::kLf)).append(Interno::kGs).append('V').append('0');
}

} // namespace EscPos
