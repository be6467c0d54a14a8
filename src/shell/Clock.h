#pragma once
#include <QtGlobal>

// Where the program's time comes from. Dates are days since 1899-12-30 on the local clock;
// the tick count is a 32-bit millisecond counter that wraps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual quint32 tickCount() const = 0;
    virtual void sleepMs(int ms) = 0;
    // The caller has just spent up to ms milliseconds blocked elsewhere (on a socket). The
    // system clock saw that time pass; a clock that only moves when told moves by it now.
    virtual void spentBlockedMs(int ms) { (void)ms; }
};

class SystemClock final : public Clock {
public:
    double now() const override;
    quint32 tickCount() const override;
    void sleepMs(int ms) override;
};

// A clock that only moves when told to, or when somebody sleeps on it: a ten-minute pause
// costs a test nothing.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 46000.5) : now_(start) {}
    double now() const override { return now_; }
    quint32 tickCount() const override { return ticks_; }
    void sleepMs(int ms) override { advanceMs(ms); }
    void spentBlockedMs(int ms) override { advanceMs(ms); }
    void advanceMs(qint64 ms);
    void set(double days) { now_ = days; }

private:
    double now_;
    quint32 ticks_ = 1000;
};
