/*
 * Converts between day-count doubles and Qt dates, and between those doubles and text.
 * SplitOleDate does the work for FromOleDate and the formatters, rounding to the nearest
 * millisecond, while ToOleDate and the parser count days from the same Epoch.
 */
#include "ground/Dates.h"

#include <cmath>

namespace {
const QDate Epoch(1899, 12, 30);

// The calendar fields of a date, without building a local QDateTime: formatting needs no
// time zone (and each local QDateTime makes the C library look at the zone file again).
void SplitOleDate(double days, QDate& date, QTime& time)
{
    // Floor, not truncation, keeps the time of day non-negative before the epoch: -0.25 splits
    // into day -1 and 0.75, which is 1899-12-29 18:00.
    const double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * MsPerDay);
    date = Epoch.addDays(static_cast<qint64>(whole));
    // A fraction just short of midnight can round up to 86400000 ms, which QTime cannot hold, so
    // it becomes 00:00 of the next day.
    if (ms >= static_cast<qint64>(MsPerDay)) {
        date = date.addDays(1);
        ms -= static_cast<qint64>(MsPerDay);
    }
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}
}

double ToOleDate(const QDateTime& local)
{
    const QDateTime t = local.toLocalTime();
    const double day = static_cast<double>(Epoch.daysTo(t.date()));
    const double ms = static_cast<double>(t.time().msecsSinceStartOfDay());
    return day + ms / MsPerDay;
}

QDateTime FromOleDate(double days)
{
    QDate date;
    QTime time;
    SplitOleDate(days, date, time);
    return QDateTime(date, time);
}

QString FormatGeneralDate(double days)
{
    QDate date;
    QTime time;
    SplitOleDate(days, date, time);
    const bool noDate = std::floor(days) == 0;
    // Compared in whole seconds, so 400 ms past midnight still prints the date alone.
    const bool noTime = time.msecsSinceStartOfDay() / 1000 == 0;
    if (noDate)   // a time alone, also the empty date 0 ("00:00:00")
        return time.toString(QStringLiteral("HH:mm:ss"));
    if (noTime)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString FormatTimeOfDay(double days)
{
    QDate date;
    QTime time;
    SplitOleDate(days, date, time);
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString FormatDayStamp(double days)
{
    QDate date;
    QTime time;
    SplitOleDate(days, date, time);
    return date.toString(QStringLiteral("yyyyMMdd"));
}

bool ParseGeneralDate(const QString& text, double& days)
{
    const QString s = text.trimmed();
    // A form must match the whole text, so a date alone fails all four and reaches the next loop.
    for (const char* form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm"}) {
        const QDateTime t = QDateTime::fromString(s, QString::fromLatin1(form));
        if (t.isValid()) {
            days = ToOleDate(t);
            return true;
        }
    }
    for (const char* form : {"yyyy-MM-dd", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(form));
        if (d.isValid()) {
            days = static_cast<double>(Epoch.daysTo(d));
            return true;
        }
    }
    const QTime time = QTime::fromString(s, QStringLiteral("H:mm:ss"));
    if (time.isValid()) {
        // A time alone lands on day 0: "12:00:00" gives 0.5.
        days = time.msecsSinceStartOfDay() / MsPerDay;
        return true;
    }
    return false;
}
