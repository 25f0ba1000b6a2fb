#pragma once

#include <QtGlobal>

#include <atomic>

// A stop that every wait of the engine sleeps on beside what it waits for, so that set() from
// any thread ends the wait at once, with no wait woken in steps to look. Once set it stays set.
// On Unix it is a descriptor that becomes readable (an eventfd on Linux, a pipe elsewhere), on
// Windows an event that becomes signalled; either can sit in one system wait with a port's own.
class StopLatch
{
public:
    // What ended a wait on a port's descriptor or event beside the latch.
    enum class Wake { Ready, Stopped, TimedOut };

    StopLatch();
    ~StopLatch();

    StopLatch(const StopLatch &) = delete;
    StopLatch &operator=(const StopLatch &) = delete;

    // False when the system had no descriptor left to make it with (too many files open): a
    // wait on it would not end at a stop, so nothing may wait on it.
    bool isValid() const;

    // Any thread, any time; every wait on the latch ends.
    void set();
    bool isSet() const { return m_set.load(std::memory_order_acquire); }

    // Sleeps ms, less once the latch is set; true when it is set.
    bool wait(int ms) const;

#ifdef Q_OS_WIN
    // Signalled once set (a manual-reset event): for a wait that holds other events too.
    void *event() const
    {
        return m_event;
    }
    // Waits ms for event (an overlapped operation's) or the latch.
    Wake waitFor(void *event, int ms) const;
#else
    // Readable once set: for a wait that watches other descriptors too.
    int descriptor() const
    {
        return m_readEnd;
    }
    // Waits ms for fd to be readable (or to fail) or for the latch.
    Wake waitFor(int fd, int ms) const;
    // The same for a wait that may have no latch to end it (stop null).
    static Wake waitFor(const StopLatch *stop, int fd, int ms);
#endif

private:
    std::atomic_bool m_set = false;
#ifdef Q_OS_WIN
    void *m_event = nullptr;
#else
    int m_readEnd = -1;
    // The same descriptor as m_readEnd for an eventfd; a pipe's other end otherwise.
    int m_writeEnd = -1;
#endif
};
