#pragma once

#include <QElapsedTimer>

class StopLatch;

// Time for the operations: a monotonic clock, so that the wall clock being set back or forward
// during a scan changes none of its waits, and a sleep. Tests drive a fake one.
class SteadyClock
{
public:
    virtual ~SteadyClock() = default;
    // Microseconds since some fixed moment; never goes back.
    virtual qint64 nowUs() const = 0;
    virtual void sleep(int ms) = 0;
    // Sleeps ms, less once stop is set: the sleep ends at the stop itself.
    virtual void sleep(int ms, const StopLatch &stop) = 0;
};

class SystemClock : public SteadyClock
{
public:
    SystemClock() { m_timer.start(); }
    qint64 nowUs() const override { return m_timer.nsecsElapsed() / 1000; }
    void sleep(int ms) override;
    void sleep(int ms, const StopLatch &stop) override;

private:
    QElapsedTimer m_timer;
};
