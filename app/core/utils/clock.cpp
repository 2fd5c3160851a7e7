/*
 * While a fixed time is set, now() returns it unchanged; otherwise it reads the system clock, and
 * nowIso and todayKey build on that same reading. One mutex guards the fixed time, so threads may
 * read and change it together.
 */
#include "utils/clock.h"

#include <QMutex>

#include <optional>

namespace {
QMutex g_clockMutex;
std::optional<QDateTime> g_fixed;
} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&g_clockMutex);
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

QString Clock::nowIso()
{
    return isoOf(now());
}

QString Clock::isoOf(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString Clock::todayKey()
{
    return today().toString(QStringLiteral("yyyy-MM-dd"));
}

void Clock::setFixed(const QDateTime &time)
{
    QMutexLocker lock(&g_clockMutex);
    g_fixed = time;
}

void Clock::advance(qint64 milliseconds)
{
    QMutexLocker lock(&g_clockMutex);
    // With nothing fixed yet, the system time plus the step becomes the fixed time.
    g_fixed = (g_fixed ? *g_fixed : QDateTime::currentDateTime()).addMSecs(milliseconds);
}

void Clock::useSystem()
{
    QMutexLocker lock(&g_clockMutex);
    g_fixed.reset();
}

bool Clock::isFixed()
{
    QMutexLocker lock(&g_clockMutex);
    return g_fixed.has_value();
}
