#include "link/JobThreads.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>

#include <mutex>
#endif

#ifdef Q_OS_UNIX
#include <csignal>

#include <pthread.h>
#endif

namespace {

#ifdef __GLIBC__
constexpr int FewArenas = 2;
#endif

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
#ifdef __GLIBC__
    // The allocator gives each new thread an arena of its own, up to eight a core: a thousand
    // ports' threads, each allocating a few kilobytes, would keep dozens of arenas mostly empty
    // (some 12 MiB). Few arenas serve them as well, since each allocates little and seldom.
    static std::once_flag fewArenas;
    std::call_once(fewArenas, [] { ::mallopt(M_ARENA_MAX, FewArenas); });
#endif
    m_pool.setMaxThreadCount(std::max(1, maxThreads));
    // A thread ends as soon as no work waits for it: its stack and what the allocator keeps for
    // it go back with it, and a thousand units that are done hold nothing while the last ones
    // end. Starting a thread anew for the next piece of work costs some tens of microseconds.
    m_pool.setExpiryTimeout(0);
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
