#pragma once

#include <QThreadPool>

#include <functional>

// The threads that work ports and units, for every front end: the one place that starts them,
// keeps at most a bound of them at work at once (work given beyond it waits its turn, in the
// order given) and joins them. Each piece of work runs on a thread with an event dispatcher of
// its own, as a device server's line needs, and leaves the process's stop signals (interrupt,
// termination, hang-up) to the thread that waits for them. A thread ends once no work waits for
// it, and what it held goes back with it.
class JobThreads
{
public:
    // Enough for every port and unit a command or a plan works at once: beyond the open files
    // a process may hold, the ports would not open anyway.
    static constexpr int DefaultMaxThreads = 1024;

    explicit JobThreads(int maxThreads = DefaultMaxThreads);
    // Waits for every piece of work given to end: the owner stops it first.
    ~JobThreads();

    JobThreads(const JobThreads &) = delete;
    JobThreads &operator=(const JobThreads &) = delete;

    // Any thread: work runs now on a thread of its own, or once one is free, after all the
    // work given before it. It never waits for the work.
    void start(std::function<void()> work);
    // Blocks until every piece of work given has ended; never on a window's thread while work
    // is under way.
    void waitForDone();

private:
    QThreadPool m_pool;
};
