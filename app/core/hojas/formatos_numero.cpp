// How a workbook cell's number becomes text: its number format says whether it is a date,
// a moment, a time of day or a plain number.
#include "hojas/lector_xlsx.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace Hojas {

ClaseNumero claseDeFormato(int id)
{
    switch (id) {
    case 14: case 15: case 16: case 17: case 27: case 28: case 29: case 30: case 31: case 36:
    case 50: case 51: case 52: case 53: case 54: case 57: case 58:
        return ClaseNumero::Fecha;
    case 22:
        return ClaseNumero::FechaHora;
    case 18: case 19: case 20: case 21: case 32: case 33: case 34: case 35: case 45: case 46: case 47:
    case 55: case 56:
        return ClaseNumero::Hora;
    default:
        return ClaseNumero::Numero;
    }
}

ClaseNumero claseDeCodigo(const QString &codigo)
{
    // Only the first section (positive numbers) decides; quoted and escaped characters,
    // fills, paddings and bracketed colours or locales are no date parts.
    QString limpio;
    bool hora = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype cierre = codigo.indexOf(u'"', i + 1);
            i = cierre < 0 ? codigo.size() : cierre;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const qsizetype cierre = codigo.indexOf(u']', i + 1);
            const QString dentro = codigo.mid(i + 1, (cierre < 0 ? codigo.size() : cierre) - i - 1).toLower();
            // Elapsed time: [h], [mm], [ss].
            if (!dentro.isEmpty() && (dentro.front() == u'h' || dentro.front() == u'm' || dentro.front() == u's'))
                hora = dentro.count(dentro.front()) == dentro.size() || hora;
            i = cierre < 0 ? codigo.size() : cierre;
            continue;
        }
        limpio += c.toLower();
    }
    if (limpio.contains(QLatin1String("general")))
        return ClaseNumero::Numero;
    if (limpio.contains(QLatin1String("am/pm")) || limpio.contains(QLatin1String("a/p"))) {
        hora = true;
        limpio.remove(QLatin1String("am/pm"));
        limpio.remove(QLatin1String("a/p"));
    }
    hora = hora || limpio.contains(u'h') || limpio.contains(u's');
    const bool fecha = limpio.contains(u'y') || limpio.contains(u'd') || (!hora && limpio.contains(u'm'));
    if (fecha && hora)
        return ClaseNumero::FechaHora;
    if (fecha)
        return ClaseNumero::Fecha;
    return hora ? ClaseNumero::Hora : ClaseNumero::Numero;
}

namespace {

bool esEntero(QStringView s)
{
    qsizetype i = (s.startsWith(u'-') || s.startsWith(u'+')) ? 1 : 0;
    if (i >= s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

// The digits as written, without a plus sign or leading zeros.
QString enteroExacto(QStringView s)
{
    const bool negativo = s.startsWith(u'-');
    if (negativo || s.startsWith(u'+'))
        s = s.mid(1);
    while (s.size() > 1 && s.front() == u'0')
        s = s.mid(1);
    if (s == u"0")
        return QStringLiteral("0");
    return negativo ? QLatin1Char('-') + s.toString() : s.toString();
}

QString textoDeSerial(double serial, ClaseNumero clase, bool sistema1904)
{
    qint64 ms = std::llround(serial * 86400000.0);
    if (clase == ClaseNumero::Hora) {
        qint64 segundos = (std::llround(serial * 86400.0) % 86400 + 86400) % 86400;
        return QTime(0, 0).addSecs(int(segundos)).toString(QStringLiteral("HH:mm:ss"));
    }
    QDate base = sistema1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The 1900 system counts a 29 February 1900 that never was: serials before it run a day late.
    if (!sistema1904 && serial < 61)
        base = QDate(1899, 12, 31);
    const QDateTime momento = QDateTime(base, QTime(0, 0), Qt::UTC).addMSecs(ms);
    return momento.toString(Qt::ISODateWithMs);
}

} // namespace

QString textoDeNumero(QStringView crudo, ClaseNumero clase, bool sistema1904)
{
    if (clase == ClaseNumero::Numero && esEntero(crudo))
        return enteroExacto(crudo);
    bool ok = false;
    const double valor = crudo.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return crudo.toString();
    if (clase != ClaseNumero::Numero && valor >= 0 && valor < 2958466) // up to 9999-12-31
        return textoDeSerial(valor, clase, sistema1904);
    if (valor == std::floor(valor) && std::fabs(valor) < 1e21)
        return valor == 0 ? QStringLiteral("0") : QString::number(valor, 'f', 0);
    return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

} // namespace Hojas
