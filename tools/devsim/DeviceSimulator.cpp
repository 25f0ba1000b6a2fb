#include "tools/devsim/DeviceSimulator.h"

#include "tools/devsim/KernelLine.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Devsim {

namespace {

constexpr int ReadChunk = 4096;
// Where the system cannot tell when the terminal side is opened, it is looked at this often
// while no program has it open.
constexpr int AwayPollMs = 10;
constexpr int PtsNameLength = 128;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

DeviceSimulator::DeviceSimulator(const DeviceSettings &settings, const Mode &mode)
    : DeviceCore(settings, mode)
{
    setWake([this] { wake(); });
}

DeviceSimulator::~DeviceSimulator()
{
    stop();
}

bool DeviceSimulator::start(QString *errorText)
{
    const auto fail = [&](const QString &step) {
        if (errorText)
            *errorText = QStringLiteral("%1: %2").arg(step, systemText(errno));
        stop();
        return false;
    };

    m_masterFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_masterFd < 0)
        return fail(QStringLiteral("Cannot create a pseudo-terminal"));
    char name[PtsNameLength] = {};
    if (::grantpt(m_masterFd) != 0 || ::unlockpt(m_masterFd) != 0
        || ::ptsname_r(m_masterFd, name, sizeof name) != 0)
        return fail(QStringLiteral("Cannot prepare the pseudo-terminal"));
    m_portPath = QString::fromLocal8Bit(name);

    // A raw line until the program sets its own, so nothing is echoed back to the device. The
    // master side reads and sets the terminal side's settings.
    termios raw = {};
    if (::tcgetattr(m_masterFd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(m_masterFd, TCSANOW, &raw);
    }
    // Without it the device still works, looking for the program every AwayPollMs.
    m_openingsFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_openingsFd >= 0 && ::inotify_add_watch(m_openingsFd, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(m_openingsFd);
        m_openingsFd = -1;
    }
    m_programAway = false;

    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(QStringLiteral("Cannot create a pipe"));

    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void DeviceSimulator::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_masterFd, &m_openingsFd, &m_wakeFds[0], &m_wakeFds[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

int DeviceSimulator::queuedTowardProgram() const
{
    std::lock_guard lock(m_mutex);
    if (m_masterFd < 0)
        return 0;
    const int terminal = ::open(QFile::encodeName(m_portPath).constData(),
                                O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0)
        return 0;
    int queued = 0;
    if (::ioctl(terminal, FIONREAD, &queued) != 0)
        queued = 0;
    ::close(terminal);
    return queued;
}

void DeviceSimulator::run()
{
    char buffer[ReadChunk];
    for (;;) {
        int timeoutMs = msUntilNextDue();
        const bool due = outputDue();
        int masterFd = -1;
        int openingsFd = -1;
        bool programAway = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            masterFd = m_masterFd;
            openingsFd = m_openingsFd;
            programAway = m_programAway;
        }

        if (programAway && openingsFd < 0)
            timeoutMs = timeoutMs < 0 ? AwayPollMs : std::min(timeoutMs, AwayPollMs);
        pollfd fds[3] = {{m_wakeFds[0], POLLIN, 0},
                         {openingsFd, POLLIN, 0},
                         {programAway ? -1 : masterFd, short(POLLIN | (due ? POLLOUT : 0)), 0}};
        ::poll(fds, 3, timeoutMs);
        if (fds[0].revents & POLLIN) {
            while (::read(m_wakeFds[0], buffer, sizeof buffer) > 0) { }
        }

        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        if (m_openingsFd >= 0 && (fds[1].revents & POLLIN))
            noticeOpenings();
        else if (programAway && m_openingsFd < 0)
            m_programAway = false;
        if (m_masterFd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            readFromProgram(buffer, sizeof buffer);
        endQuietFrame();
        if (hungUp() && m_masterFd >= 0)
            hangUp();
        if (m_masterFd >= 0) {
            // The line as the program has set it at the moment the bytes reach it.
            sendDue(currentLine(), [this](QByteArrayView bytes) -> qsizetype {
                const ssize_t written = ::write(m_masterFd, bytes.data(), size_t(bytes.size()));
                return written < 0 ? 0 : written;
            });
        }
    }
}

// Bytes the program sent are read even after it closed the port; only then does this side
// report the hang-up (EIO) that means no program has the port open.
void DeviceSimulator::readFromProgram(char *buffer, size_t size)
{
    const ssize_t count = ::read(m_masterFd, buffer, size);
    if (count <= 0) {
        if (count == 0 || errno == EIO)
            m_programAway = true;
        return;
    }
    // The program set the line before sending; this is what the bytes came under.
    receive(QByteArrayView(buffer, count), currentLine());
}

// Any opening or closing of the terminal side: look at the line again. A close that left no
// program on it shows as a hang-up once more, and the device waits for the next opening.
void DeviceSimulator::noticeOpenings()
{
    char events[ReadChunk];
    while (::read(m_openingsFd, events, sizeof events) > 0) { }
    m_programAway = false;
}

void DeviceSimulator::hangUp()
{
    ::close(m_masterFd);
    m_masterFd = -1;
    if (m_openingsFd >= 0)
        ::close(m_openingsFd);
    m_openingsFd = -1;
    m_programAway = false;
}

void DeviceSimulator::wake()
{
    if (m_wakeFds[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeFds[1], &byte, 1);
    }
}

ObservedLine DeviceSimulator::currentLine() const
{
    KernelLine line;
    if (m_masterFd < 0 || !readKernelLine(m_masterFd, &line))
        return {};
    const QChar parity = !line.parity ? u'N' : line.parityOdd ? u'O' : u'E';
    return {line.baud, QStringLiteral("%1%2%3").arg(line.dataBits).arg(parity).arg(line.stopBits)};
}

} // namespace Devsim
