/*
 * Turns CSV bytes into rows: decodes them, settles the delimiter, then walks the text once by
 * index. The delimiter comes from a leading sep= line or, failing that, from a score over the
 * first lines. The parser works on a view of the decoded text, so that text has to stay alive
 * until the rows, which hold their own strings, are built.
 */
#include "hojas/lector_csv.h"

#include <array>

namespace Hojas::LectorCsv {

namespace {

// The line that starts at `desde` (without its end) and where the next one starts.
QStringView linea(QStringView texto, qsizetype desde, qsizetype *siguiente)
{
    qsizetype fin = desde;
    while (fin < texto.size() && texto[fin] != u'\n' && texto[fin] != u'\r')
        ++fin;
    qsizetype sig = fin;
    if (sig < texto.size()) {
        if (texto[sig] == u'\r' && sig + 1 < texto.size() && texto[sig + 1] == u'\n')
            sig += 2;
        else
            sig += 1;
    }
    *siguiente = sig;
    return texto.mid(desde, fin - desde);
}

class Parser {
public:
    Parser(QStringView texto, QString delimitador) : m_texto(texto), m_delim(std::move(delimitador)) {}

    Filas filas()
    {
        Filas salida;
        QStringList fila;
        bool conTexto = false;
        qsizetype i = 0;
        const qsizetype n = m_texto.size();
        while (i < n) {
            QString campo;
            i = leerCampo(i, &campo);
            conTexto = conTexto || !campo.isEmpty();
            fila << campo;
            if (fila.size() > kMaxColumnas)
                throw ErrorDemasiadoGrande();
            if (esDelimitador(i)) {
                i += m_delim.size();
                if (i == n)
                    fila << QString(); // a delimiter at the very end opens one more field
                continue;
            }
            // End of the row: CR, LF, CR LF or the end of the text.
            if (i < n && m_texto[i] == u'\r') {
                ++i;
                if (i < n && m_texto[i] == u'\n')
                    ++i;
            } else if (i < n && m_texto[i] == u'\n') {
                ++i;
            }
            cerrar(salida, fila, conTexto);
        }
        // A row is still open here only when the text ended in a delimiter, since that path skips
        // the close inside the loop: "a," arrives with the fields "a" and "".
        if (!fila.isEmpty())
            cerrar(salida, fila, conTexto);
        return salida;
    }

private:
    bool esDelimitador(qsizetype i) const
    {
        if (i >= m_texto.size())
            return false;
        if (m_delim.size() == 1)
            return m_texto[i] == m_delim.front();
        // A delimiter of several characters can only come from a sep= line; detection gives a
        // single one.
        return m_texto.mid(i).startsWith(m_delim);
    }

    // A row whose fields are all empty is dropped, so with ";" as delimiter the line ";;" adds
    // nothing and does not count towards kMaxFilas. The row and its flag are reset either way.
    void cerrar(Filas &salida, QStringList &fila, bool &conTexto)
    {
        if (conTexto) {
            salida << fila;
            if (salida.size() > kMaxFilas)
                throw ErrorDemasiadoGrande();
        }
        fila = QStringList();
        conTexto = false;
    }

    // Reads one field from `i`; returns where it stopped (at a delimiter, a line end or the end).
    qsizetype leerCampo(qsizetype i, QString *campo)
    {
        const qsizetype n = m_texto.size();
        // A quote opens a quoted field only as its first character; within it, delimiters and line
        // ends are plain text.
        if (i < n && m_texto[i] == u'"') {
            ++i;
            for (;;) {
                const qsizetype q = m_texto.indexOf(u'"', i);
                if (q < 0) { // never closed: the rest of the text
                    campo->append(m_texto.mid(i));
                    return n;
                }
                campo->append(m_texto.mid(i, q - i));
                // A doubled quote stands for one quote and the field goes on: the input "a""b"
                // reads as a"b.
                if (q + 1 < n && m_texto[q + 1] == u'"') {
                    campo->append(u'"');
                    i = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
        }
        // Unquoted text, or what follows a closing quote, up to the delimiter or the line end.
        const qsizetype inicio = i;
        // Text after a closing quote joins the same field: "a"b gives ab.
        while (i < n && m_texto[i] != u'\n' && m_texto[i] != u'\r' && !esDelimitador(i))
            ++i;
        campo->append(m_texto.mid(inicio, i - inicio));
        return i;
    }

    QStringView m_texto;
    QString m_delim;
};

} // namespace

QString detectarDelimitador(QStringView texto)
{
    static const std::array<QChar, 4> candidatos{u',', u';', u'\t', u'|'};
    QString mejor = QStringLiteral(",");
    int mejorPuntos = -1;
    for (const QChar c : candidatos) {
        if (!texto.contains(c))
            continue;
        int puntos = 0;
        int anterior = -1;
        qsizetype desde = 0;
        for (int l = 0; l < 10 && desde < texto.size(); ++l) {
            qsizetype siguiente = 0;
            const QStringView ln = linea(texto, desde, &siguiente);
            desde = siguiente;
            const int k = int(ln.count(c));
            if (k == 0)
                continue;
            // Each line adds its count, plus 2 when that equals the count of the last line holding
            // the character. For the lines a;b;c and 1,5;2;3 the semicolon gets 2 + (2 + 2) = 6
            // and the comma 1.
            puntos += k + (k == anterior ? 2 : 0);
            anterior = k;
        }
        // Strictly greater, so on a tie the earlier candidate stays.
        if (puntos > mejorPuntos) {
            mejorPuntos = puntos;
            mejor = QString(c);
        }
    }
    return mejor;
}

Filas leerTexto(QStringView texto)
{
    if (texto.startsWith(QChar(0xFEFF)))
        texto = texto.mid(1);
    if (texto.isEmpty())
        return {};
    QString delimitador;
    if (texto.startsWith(QLatin1String("sep="))) {
        qsizetype siguiente = 0;
        delimitador = recortar(linea(texto, 0, &siguiente).mid(4).toString());
        texto = texto.mid(siguiente);
    }
    // Also reached when only blanks follow sep=; that line is already cut off and does not enter
    // the score.
    if (delimitador.isEmpty())
        delimitador = detectarDelimitador(texto);
    return Parser(texto, delimitador).filas();
}

Filas leer(const QByteArray &bytes)
{
    if (bytes.size() > kMaxBytesArchivo)
        throw ErrorDemasiadoGrande();
    const QString texto = QString::fromUtf8(bytes);
    return leerTexto(texto);
}

} // namespace Hojas::LectorCsv
