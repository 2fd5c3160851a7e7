#pragma once

#include <QDateTime>
#include <QString>

// The one source of "now". Tests fix it and move it; everything else reads it here.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Local ISO-8601 with milliseconds, as every stored time stamp is written.
    static QString nowIso();
    static QString isoOf(const QDateTime &time);
    // "yyyy-MM-dd" of the local day.
    static QString todayKey();

    static void setFixed(const QDateTime &time);
    static void advance(qint64 milliseconds);
    static void useSystem();
    static bool isFixed();
};
