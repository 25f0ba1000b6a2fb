/*
 * Puts the calling thread to sleep, either plainly or on a latch.
 */
#include "link/SteadyClock.h"

#include "link/StopLatch.h"

#include <QThread>

void SystemClock::sleep(int ms)
{
    // A negative ms cast to ulong would become a huge sleep.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void SystemClock::sleep(int ms, const StopLatch &stop)
{
    stop.wait(ms);
}
