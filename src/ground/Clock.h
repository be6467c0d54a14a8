#pragma once
#include <QtGlobal>

#include <atomic>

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
// costs a test nothing. Other threads may read it (a simulated world running on the same
// time); only one thread moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 46000.5) : now_(start) {}
    double now() const override { return now_.load(std::memory_order_relaxed); }
    quint32 tickCount() const override { return ticks_.load(std::memory_order_relaxed); }
    void sleepMs(int ms) override { advanceMs(ms); }
    void spentBlockedMs(int ms) override { advanceMs(ms); }
    void advanceMs(qint64 ms);
    void set(double days) { now_.store(days, std::memory_order_relaxed); }

private:
    std::atomic<double> now_;
    std::atomic<quint32> ticks_ = 1000;
};
