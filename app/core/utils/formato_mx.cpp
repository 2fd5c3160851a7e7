/*
 * Turns amounts and dates into display text. Both money forms go through whole cents and the same
 * grouping, so they differ only in the currency sign, and the ISO forms parse the text and pass it
 * to the matching date form. An invalid date gives an empty string, while an amount that is not
 * finite shows as zero.
 */
#include "utils/formato_mx.h"

#include <QLocale>

#include <cmath>

namespace FormatoMx {

namespace {
const QLocale &spanishMexico()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Mexico);
    return locale;
}

// Whole cents, half away from zero. The nudge absorbs binary noise (0.005 is stored a
// hair below or above five thousandths depending on how it was computed).
qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double scaled = amount * 100.0;
    // 1.005 * 100 is stored as 100.49999999999999; the nudge lifts it past the half, giving 101
    // cents.
    return qint64(std::llround(scaled + (scaled >= 0 ? 1e-7 : -1e-7)));
}

// Takes cents without a sign, since a minus would be counted as a digit when the commas are
// placed. 123450 gives "1,234.50" and 5 gives "0.05".
QString groupedCents(qint64 cents)
{
    const qint64 whole = cents / 100;
    const qint64 fraction = cents % 100;
    QString digits = QString::number(whole);
    // Going from right to left keeps the positions still to visit unchanged by each insertion.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

QDateTime parseIso(const QString &iso)
{
    QDateTime time = QDateTime::fromString(iso.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(iso.trimmed(), Qt::ISODate);
    if (!time.isValid()) {
        // Last try: the first ten characters alone, so a text with an unreadable time still gives
        // its day.
        const QDate day = QDate::fromString(iso.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            time = day.startOfDay();
    }
    return time.isValid() ? time.toLocalTime() : QDateTime();
}
} // namespace

QString moneda(double amount)
{
    const qint64 cents = toCents(amount);
    const QString body = QLatin1Char('$') + groupedCents(cents < 0 ? -cents : cents);
    // The sign is taken after rounding, so -0.004 reads "$0.00".
    return cents < 0 ? QLatin1Char('-') + body : body;
}

QString numero(double amount)
{
    const qint64 cents = toCents(amount);
    const QString body = groupedCents(cents < 0 ? -cents : cents);
    return cents < 0 ? QLatin1Char('-') + body : body;
}

QString fecha(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString fechaHora(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString fechaDeIso(const QString &iso)
{
    const QDateTime time = parseIso(iso);
    return time.isValid() ? fecha(time.date()) : QString();
}

QString fechaHoraDeIso(const QString &iso)
{
    return fechaHora(parseIso(iso));
}

QString fechaHora12(const QDateTime &time)
{
    return time.isValid() ? QLocale::c().toString(time, QStringLiteral("dd/MM/yyyy hh:mm AP")) : QString();
}

QString fechaHora12DeIso(const QString &iso)
{
    return fechaHora12(parseIso(iso));
}

QString fechaLarga(const QDate &date)
{
    // The quotes keep the "d" of "de" from being read as the day number.
    return date.isValid() ? spanishMexico().toString(date, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")) : QString();
}

QString mesAnio(const QDate &date)
{
    return date.isValid() ? spanishMexico().toString(date, QStringLiteral("MMMM yyyy")) : QString();
}

} // namespace FormatoMx
