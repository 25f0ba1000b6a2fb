#include "link/SteadyClock.h"

#include <QThread>

void SystemClock::sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}
