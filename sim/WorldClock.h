#pragma once
// The world's time: a time source (the system clock, or the clock a long-play run shares with
// the program) moved by an offset that tests and the admin endpoint shift, so a quiz at noon or
// a harvest tomorrow can be reached without waiting.
#include <QDateTime>

#include <functional>

namespace sim {

class WorldClock {
public:
    // Milliseconds since 1970 (UTC). Called on the server's worker threads.
    using Source = std::function<qint64()>;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(sourceMs() + offsetMs_, Qt::UTC); }
    void shift(qint64 seconds) { offsetMs_ += seconds * 1000; }
    void set(const QDateTime& when) { offsetMs_ = when.toMSecsSinceEpoch() - sourceMs(); }

    qint64 offsetMs() const { return offsetMs_; }
    void setOffsetMs(qint64 offset) { offsetMs_ = offset; }

    // An empty source is the system clock.
    void setSource(Source source) { source_ = std::move(source); }

    // The game servers keep China time (UTC+8): their day and their noon are counted from it.
    static constexpr int kServerUtcOffsetSeconds = 8 * 3600;
    QDateTime serverTime() const { return now().addSecs(kServerUtcOffsetSeconds); }

private:
    qint64 sourceMs() const { return source_ ? source_() : QDateTime::currentMSecsSinceEpoch(); }

    Source source_;
    qint64 offsetMs_ = 0;
};

}  // namespace sim
