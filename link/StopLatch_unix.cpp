#include "link/StopLatch.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/eventfd.h>
#endif

namespace {

// poll() on the descriptors for up to ms, starting over with what is left when a signal cuts
// it short; the number of descriptors ready, 0 after ms.
int pollFor(pollfd *fds, nfds_t count, int ms)
{
    const QDeadlineTimer deadline(std::max(ms, 0));
    for (;;) {
        const int ready = ::poll(fds, count, int(deadline.remainingTime()));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

} // namespace

StopLatch::StopLatch()
{
#ifdef Q_OS_LINUX
    m_readEnd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_writeEnd = m_readEnd;
#else
    int ends[2] = {-1, -1};
    if (::pipe(ends) == 0) {
        for (int fd : ends) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
        }
        m_readEnd = ends[0];
        m_writeEnd = ends[1];
    }
#endif
}

StopLatch::~StopLatch()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    if (m_writeEnd >= 0 && m_writeEnd != m_readEnd)
        ::close(m_writeEnd);
}

bool StopLatch::isValid() const
{
    return m_readEnd >= 0;
}

void StopLatch::set()
{
    if (m_set.exchange(true, std::memory_order_acq_rel) || m_writeEnd < 0)
        return;
        // Never read back: the descriptor stays readable for every wait from now on.
#ifdef Q_OS_LINUX
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_writeEnd, &one, sizeof one);
#else
    const char one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_writeEnd, &one, sizeof one);
#endif
}

bool StopLatch::wait(int ms) const
{
    if (isSet() || ms <= 0)
        return isSet();
    // Without a descriptor this is a plain sleep.
    pollfd fd{m_readEnd, POLLIN, 0};
    pollFor(&fd, m_readEnd < 0 ? 0 : 1, ms);
    return isSet();
}

StopLatch::Wake StopLatch::waitFor(const StopLatch *stop, int fd, int ms)
{
    if (stop)
        return stop->waitFor(fd, ms);
    pollfd watched{fd, POLLIN, 0};
    return pollFor(&watched, 1, ms) != 0 ? Wake::Ready : Wake::TimedOut;
}

StopLatch::Wake StopLatch::waitFor(int fd, int ms) const
{
    if (isSet())
        return Wake::Stopped;
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_readEnd, POLLIN, 0}};
    const int ready = pollFor(fds, m_readEnd < 0 ? 1 : 2, ms);
    if (isSet())
        return Wake::Stopped;
    // A descriptor the system refuses to watch counts as ready: reading it tells why.
    if (ready < 0 || fds[0].revents != 0)
        return Wake::Ready;
    return Wake::TimedOut;
}
