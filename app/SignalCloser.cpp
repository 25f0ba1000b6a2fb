#include "app/SignalCloser.h"

#include "app/SessionStore.h"
#include "utils/Trace.h"

#include <QApplication>
#include <QCoreApplication>

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array ClosingSignals = {SIGTERM, SIGINT, SIGHUP};
int g_writeEnd = -1;

// Only what is safe in a signal handler: one byte into the pipe, errno kept.
void onSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = char(signal);
    if (g_writeEnd >= 0) [[maybe_unused]]
        const ssize_t n = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalCloser::SignalCloser()
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::closeWindow);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : ClosingSignals)
        ::sigaction(signal, &action, nullptr);
    unblockSignals();
}

SignalCloser::~SignalCloser()
{
    if (m_pipe[0] < 0)
        return;
    for (const int signal : ClosingSignals)
        std::signal(signal, SIG_DFL);
    g_writeEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SignalCloser::unblockSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ClosingSignals)
        sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

#else
// A Windows program with a window is asked to end through the window itself (WM_CLOSE, the end
// of a session), which Qt turns into the same close event.
SignalCloser::SignalCloser() = default;
SignalCloser::~SignalCloser() = default;
void SignalCloser::unblockSignals() { }
#endif

void SignalCloser::closeWindow()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0) { }
#endif
    // Nobody may be at the screen: a failure to save goes to standard error and the trace, and
    // no box waits for an answer that would keep the program from ending.
    SessionStore::setErrorReporter([](const QString &message) {
        const QString line = QString(message).replace(u'\n', u' ');
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(line));
        qCDebug(lcProgram, "%s", qUtf8Printable(line));
    });
    // A box waiting for an answer runs an event loop of its own; it goes first.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != m_window && widget->isVisible() && widget->isModal())
            widget->close();
    }
    if (m_window)
        m_window->close();
    else
        m_closePending = true;
}

void SignalCloser::setWindow(QWidget *window)
{
    m_window = window;
    if (m_closePending && window)
        QTimer::singleShot(0, window, &QWidget::close);
}
