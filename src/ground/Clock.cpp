/*
 * Supplies the time, tick count and sleep from the system, and a manual clock that moves only when
 * advanced.
 */
#include "ground/Clock.h"

#include "ground/Dates.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

double SystemClock::now() const { return ToOleDate(QDateTime::currentDateTime()); }

quint32 SystemClock::tickCount() const
{
    // Counting starts at the first call, and the 32-bit result wraps after about 49.7 days.
    static QElapsedTimer since = [] { QElapsedTimer t; t.start(); return t; }();
    return static_cast<quint32>(since.elapsed());
}

void SystemClock::sleepMs(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void ManualClock::advanceMs(qint64 ms)
{
    // Date and ticks move by the same amount, keeping both views of time in step.
    now_.store(now_.load(std::memory_order_relaxed) + static_cast<double>(ms) / MsPerDay, std::memory_order_relaxed);
    ticks_.fetch_add(static_cast<quint32>(ms), std::memory_order_relaxed);
}
