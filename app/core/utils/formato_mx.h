#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Money and dates as the shop reads them (es_MX): "$1,234.50", "-$1,234.50", "09/03/2025".
namespace FormatoMx {

QString moneda(double amount);
// Two decimals with thousands commas, no sign of currency: "1,234.50".
QString numero(double amount);
QString fecha(const QDate &date);                 // dd/MM/yyyy
QString fechaHora(const QDateTime &time);         // dd/MM/yyyy HH:mm
// A stored local ISO-8601 text; an unreadable text gives an empty result.
QString fechaDeIso(const QString &iso);
QString fechaHoraDeIso(const QString &iso);
// dd/MM/yyyy hh:mm on the 12-hour clock with "AM"/"PM" (es_MX data would write "a. m.");
// an unreadable text gives an empty result.
QString fechaHora12(const QDateTime &time);
QString fechaHora12DeIso(const QString &iso);
// Long Spanish forms: "domingo, 9 de marzo de 2025", "marzo 2025".
QString fechaLarga(const QDate &date);
QString mesAnio(const QDate &date);

} // namespace FormatoMx
