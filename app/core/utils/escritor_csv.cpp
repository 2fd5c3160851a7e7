/*
 * Builds the CSV in one string through chained calls: each field call first adds the comma it
 * needs, and finLinea ends the line so that the next field gets none. UTF-8 conversion waits until
 * bytes(), which leaves the text in place, so writing may go on after it.
 */
#include "utils/escritor_csv.h"

using namespace Qt::Literals::StringLiterals;

EscritorCsv::EscritorCsv()
{
    m_texto.reserve(1 << 16);
}

QString EscritorCsv::escapar(const QString &valor)
{
    QString salida;
    salida.reserve(valor.size() + 2);
    salida += u'"';
    for (const QChar c : valor) {
        if (c == u'"')
            salida += u'"';
        salida += c;
    }
    salida += u'"';
    return salida;
}

void EscritorCsv::separar()
{
    // An empty field passes through here too, so it still counts as a column.
    if (!m_inicioLinea)
        m_texto += u',';
    m_inicioLinea = false;
}

EscritorCsv &EscritorCsv::texto(const QString &valor)
{
    separar();
    m_texto += escapar(valor);
    return *this;
}

EscritorCsv &EscritorCsv::textoDeDatos(const QString &valor)
{
    const bool formula = !valor.isEmpty() && (valor.front() == u'=' || valor.front() == u'+' || valor.front() == u'-'
                                              || valor.front() == u'@' || valor.front() == u'\t'
                                              || valor.front() == u'\r');
    return texto(formula ? u"'"_s + valor : valor);
}

EscritorCsv &EscritorCsv::numero(double valor, int decimales, const QString &sufijo)
{
    separar();
    QString cifra = QString::number(valor, 'f', decimales);
    // A value that rounds to zero is written without a sign.
    if (cifra.startsWith(u'-')) {
        // With 2 decimals, -0.004 gives "-0.00", which has no other digit than 0 and becomes
        // "0.00"; "-0.01" keeps its sign.
        bool cero = true;
        for (const QChar c : cifra)
            cero = cero && (c == u'-' || c == u'0' || c == u'.');
        if (cero)
            cifra.remove(0, 1);
    }
    m_texto += cifra;
    m_texto += sufijo;
    return *this;
}

EscritorCsv &EscritorCsv::crudo(const QString &valor)
{
    separar();
    m_texto += valor;
    return *this;
}

EscritorCsv &EscritorCsv::finLinea()
{
    m_texto += u'\n';
    m_inicioLinea = true;
    return *this;
}

QByteArray EscritorCsv::bytes() const
{
    return QByteArray("\xEF\xBB\xBF") + m_texto.toUtf8();
}
