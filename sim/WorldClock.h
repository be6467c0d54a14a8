#pragma once
// The world's time: the system clock moved by an offset that tests and the admin endpoint shift,
// so a quiz at noon or a harvest tomorrow can be reached without waiting.
#include <QDateTime>

namespace sim {

class WorldClock {
public:
    QDateTime now() const { return QDateTime::currentDateTimeUtc().addMSecs(offsetMs_); }
    void shift(qint64 seconds) { offsetMs_ += seconds * 1000; }
    void set(const QDateTime& when) { offsetMs_ = QDateTime::currentDateTimeUtc().msecsTo(when); }

    qint64 offsetMs() const { return offsetMs_; }
    void setOffsetMs(qint64 offset) { offsetMs_ = offset; }

    // The game servers keep China time (UTC+8): their day and their noon are counted from it.
    static constexpr int kServerUtcOffsetSeconds = 8 * 3600;
    QDateTime serverTime() const { return now().addSecs(kServerUtcOffsetSeconds); }

private:
    qint64 offsetMs_ = 0;
};

}  // namespace sim
