#include "cli/StopSignals.h"

#include "utils/Trace.h"

void StopSignals::deliver(int signal)
{
    // In the trace, what the ports did after the stop came can be told from what they did before.
    qCDebug(lcProgram, "stop asked for (signal %d)", signal);
    emit received(signal);
}

#ifdef Q_OS_WIN

#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <thread>

#include <windows.h>

namespace {

std::atomic<StopSignals *> g_receiver = nullptr;

// A console closing ends the process once its handler returns; the ports get this long to be
// released first.
constexpr auto CloseGrace = std::chrono::milliseconds(3000);

} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    g_receiver = this;
    m_installed = ::SetConsoleCtrlHandler(PHANDLER_ROUTINE(&StopSignals::handleConsoleEvent), TRUE);
}

StopSignals::~StopSignals()
{
    if (m_installed)
        ::SetConsoleCtrlHandler(PHANDLER_ROUTINE(&StopSignals::handleConsoleEvent), FALSE);
    g_receiver = nullptr;
}

int __stdcall StopSignals::handleConsoleEvent(unsigned long event)
{
    StopSignals *receiver = g_receiver;
    if (receiver == nullptr)
        return FALSE;
    const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    QMetaObject::invokeMethod(
        receiver, [receiver, signal] { receiver->deliver(signal); }, Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        std::this_thread::sleep_for(CloseGrace);
    return TRUE;
}

#else

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Signals read from the pipe at a time; more stay for the next read.
constexpr int PipeChunk = 16;

// The pipe's writing end, for the handler; -1 while no handler is installed.
volatile sig_atomic_t g_writeEnd = -1;

} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    // Non-blocking ends keep the handler from hanging on a full pipe. If this fails, the signals
    // keep their former handling and isInstalled() stays false.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Set before sigaction, so that a signal arriving at once already finds the pipe.
    g_writeEnd = m_pipe[1];

    struct sigaction action = {};
    action.sa_handler = &StopSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &m_previousInt);
    ::sigaction(SIGTERM, &action, &m_previousTerm);

    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    m_installed = true;
}

StopSignals::~StopSignals()
{
    // The notifier exists only if the handlers were replaced, so it tells whether the saved ones
    // are valid. They go back before the pipe is closed.
    if (m_notifier) {
        ::sigaction(SIGINT, &m_previousInt, nullptr);
        ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
    g_writeEnd = -1;
    for (int fd : m_pipe)
        if (fd >= 0)
            ::close(fd);
}

void StopSignals::handle(int signal)
{
    // write() may change errno, and the interrupted code may be about to read its own.
    const int savedErrno = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const char number = char(signal);
        // A full pipe already holds a stop that is still to be read.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

void StopSignals::readPipe()
{
    char numbers[PipeChunk];
    const ssize_t count = ::read(m_pipe[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i)
        deliver(numbers[i]);
}

#endif
