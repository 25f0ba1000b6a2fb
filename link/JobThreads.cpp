#include "link/JobThreads.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>

#include <pthread.h>
#endif

namespace {

// Signals a front end waits for on its own thread (through a pipe its handler writes to); on a
// port's thread they would only cut its waits short.
void leaveStopSignalsToOthers()
{
#ifdef Q_OS_UNIX
    thread_local bool blocked = false;
    if (blocked)
        return;
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    blocked = true;
#endif
}

} // namespace

JobThreads::JobThreads(int maxThreads)
{
    m_pool.setMaxThreadCount(std::max(1, maxThreads));
}

JobThreads::~JobThreads()
{
    waitForDone();
}

void JobThreads::start(std::function<void()> work)
{
    m_pool.start([work = std::move(work)] {
        leaveStopSignalsToOthers();
        work();
    });
}

void JobThreads::waitForDone()
{
    m_pool.waitForDone();
}
