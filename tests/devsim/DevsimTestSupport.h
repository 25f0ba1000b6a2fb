#pragma once

#include "tools/devsim/DeviceSimulator.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace DevsimTest {

// Long enough for a loaded machine; waits end as soon as their condition holds.
constexpr int PatienceMs = 5000;
constexpr int PollStepMs = 5;

inline QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The tests that look at parity need the preload that ctest puts in front of them.
inline ::testing::AssertionResult parityPreloadActive()
{
    if (::dlsym(RTLD_DEFAULT, "ostrel_parity_preload_active") != nullptr)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "run through ctest, which preloads the parity library (LD_PRELOAD)";
}

inline ::testing::AssertionResult started(Devsim::DeviceSimulator &device)
{
    QString error;
    if (device.start(&error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the simulated device did not start: " << error.toStdString();
}

template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs = PatienceMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PollStepMs);
    }
    return true;
}

inline Devsim::DeviceSettings deviceAt(int baud, DeviceModel::Format format, int address = 258,
                                       int channel = 5)
{
    return {{baud, format}, address, channel};
}

// A bench of count devices that all come as device comes, connected one after another: each
// taken away soon after it was checked, the next one there after a short gap.
inline void lineUp(Devsim::DeviceSimulator &device, int count)
{
    Devsim::Lineup lineup;
    for (int i = 0; i < count; ++i) {
        lineup.devices << device.settings();
        lineup.order << i;
    }
    lineup.unplugAfterWriteMs = 150;
    lineup.gapMs = 150;
    device.setLineup(lineup);
}

// The write requests a simulated device took, whichever device of its bench it was.
inline int appliedWrites(const Devsim::DeviceCore &device)
{
    int count = 0;
    for (const Devsim::FrameRecord &frame : device.frames())
        count += frame.action == Devsim::FrameRecord::Action::Applied ? 1 : 0;
    return count;
}

} // namespace DevsimTest
