// The serial port on Unix: QSerialPort, with the checks and locks that keep other programs' ports
// and files out of reach.
#include "link/SerialLine.h"

#include "link/PortDiagnosis.h"
#include "link/StopLatch.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// For the trace and the tests: the operator never reads these.
const QString SendTimeoutText
    = QStringLiteral("Sending timed out; the rest of the output was dropped");
const QString ReceiveTimeoutText
    = QStringLiteral("Receiving timed out before the frame was complete");
const QString HangUpText = QStringLiteral("The device hung up");

// Bytes taken from the port at a time, on the stack of the port's thread: a reply is six bytes,
// and a thousand threads each touching a page more for a larger piece would hold 4 MiB.
constexpr qsizetype ReadChunk = 512;

// Until fd takes more bytes or the deadline passes; false when it did not.
bool waitWritable(int fd, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd watched{fd, POLLOUT, 0};
        const int ready = ::poll(&watched, 1, int(deadline.remainingTime()));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isTooManyFiles(int error)
{
    return error == EMFILE || error == ENFILE;
}

bool meansDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}

} // namespace

SerialLine::~SerialLine()
{
    closePort();
}

bool SerialLine::open(const PortAddress &port)
{
    startOpen(port);
    if (port.isNetwork()) {
        failOpen(OpenFailure::Kind::NotFound, systemText(ENOENT));
        return false;
    }
    if (m_devicePath.isEmpty()) {
        failOpen(OpenFailure::Kind::NoPortGiven, QStringLiteral("No port name given"));
        return false;
    }

    // Look before opening: a mistyped path to a file must never be opened for writing.
    const QByteArray nativePath = QFile::encodeName(m_devicePath);
    struct stat info = {};
    if (::stat(nativePath.constData(), &info) != 0) {
        const int error = errno;
        const OpenFailure::Kind kind = error == ENOENT || error == ENOTDIR
            ? OpenFailure::Kind::NotFound
            : error == EACCES ? OpenFailure::Kind::PermissionDenied
                              : OpenFailure::Kind::Other;
        failOpen(kind, systemText(error));
        return false;
    }
    if (!S_ISCHR(info.st_mode)) {
        failOpen(OpenFailure::Kind::NotATerminal, systemText(ENOTTY));
        return false;
    }
    if (::access(nativePath.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        failOpen(OpenFailure::Kind::PermissionDenied, systemText(EACCES));
        return false;
    }
    // Lock files and other programs go by the device's real name, not a link to it.
    const QString realPath = QFileInfo(m_devicePath).canonicalFilePath();
    if (!refuseIfHeld(realPath))
        return false;
    m_port.setPortName(realPath);

    errno = 0;
    m_port.setReadBufferSize(ReadBufferLimit);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const int error = errno;
        if (isTooManyFiles(error) || m_port.errorString() == systemText(EMFILE)
            || m_port.errorString() == systemText(ENFILE)) {
            failOpen(OpenFailure::Kind::TooManyFiles,
                     systemText(isTooManyFiles(error) ? error : EMFILE));
            return false;
        }
        // Access was checked above, so a refusal now means another program holds the port; a
        // device whose line settings cannot be read is no serial port.
        OpenFailure::Kind kind = OpenFailure::Kind::Other;
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError:
            kind = OpenFailure::Kind::NotFound;
            break;
        case QSerialPort::PermissionError:
            kind = OpenFailure::Kind::Busy;
            break;
        case QSerialPort::UnsupportedOperationError:
            kind = OpenFailure::Kind::NotATerminal;
            break;
        default:
            break;
        }
        failOpen(kind, m_port.errorString());
        return false;
    }

    if (!::isatty(m_port.handle())) {
        m_port.close();
        failOpen(OpenFailure::Kind::NotATerminal, systemText(ENOTTY));
        return false;
    }
    if (!claimExclusively())
        return false;
    // The opening made the lock file; it must name us before the port is used.
    if (!refuseLock(m_lock.hold(realPath))) {
        closePort();
        return false;
    }

    assertModemLines(true);
    m_port.clear(QSerialPort::AllDirections);
    m_received.clear();
    return true;
}

void SerialLine::configure(const DeviceModel::LineSettings &line)
{
    if (!isOpen())
        return;
    m_port.clearError();

    // Each setting stands on its own: one the port refuses must not undo the others.
    if (!m_port.setBaudRate(line.baud))
        recordPortError();
    if (!m_port.setDataBits(QSerialPort::Data8))
        recordPortError();
    if (!m_port.setParity(line.hasParity() ? QSerialPort::EvenParity : QSerialPort::NoParity))
        recordPortError();
    applyParityChecking(line.hasParity());
    if (!m_port.setStopBits(QSerialPort::OneStop))
        recordPortError();
    if (!m_port.setFlowControl(QSerialPort::NoFlowControl))
        recordPortError();
    assertModemLines(true);
}

// The port's bytes are written and read on its descriptor itself, not through the serial port
// library's buffers, which keep 32 KiB each way for every port once it has been used: a thousand
// ports would hold 64 MiB for requests of five bytes and replies of six. What has been read waits
// in m_received, never more than ReadBufferLimit; beyond that it stays with the system.

qint64 SerialLine::send(const QByteArray &bytes)
{
    if (!isOpen() || m_lost)
        return 0;
    const int fd = m_port.handle();
    const QDeadlineTimer deadline(SendTimeoutMs);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Until the system takes more: a port that never does is given up at the deadline.
            if (deadline.hasExpired() || !waitWritable(fd, deadline))
                break;
            continue;
        }
        loseDevice(systemText(errno));
        break;
    }
    if (sent < bytes.size()) {
        if (!m_lost)
            recordFailure(Failure::SendTimedOut, SendTimeoutText);
        ::tcflush(fd, TCOFLUSH);
    }
    return sent;
}

bool SerialLine::takeArrived()
{
    // Full: the rest stays with the system until the engine takes some.
    if (m_received.size() >= ReadBufferLimit)
        return false;
    char buffer[ReadChunk];
    ssize_t count = 0;
    bool took = false;
    // What the system holds, a piece at a time, as far as there is room.
    for (qsizetype room = std::min<qsizetype>(ReadChunk, ReadBufferLimit - m_received.size());
         room > 0; room = std::min<qsizetype>(ReadChunk, ReadBufferLimit - m_received.size())) {
        count = ::read(m_port.handle(), buffer, size_t(room));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        m_received.append(buffer, qsizetype(count));
        took = true;
        if (count < room)
            return true;
    }
    if (took)
        return true;
    // Asked only once the system says the port has something: nothing to read then means the
    // device went away (the other side hung up, the adapter was pulled out).
    if (count == 0)
        loseDevice(HangUpText);
    else if (errno != EAGAIN && errno != EWOULDBLOCK)
        loseDevice(systemText(errno));
    return false;
}

bool SerialLine::waitForInput(int timeoutMs)
{
    if (!isOpen() || m_lost)
        return false;
    if (!m_received.isEmpty())
        return true;
    // One sleep in the system until the port has something (bytes, or a hang-up), the stop is
    // set or the time is up.
    if (StopLatch::waitFor(m_stop, m_port.handle(), timeoutMs) == StopLatch::Wake::Ready)
        takeArrived();
    return !m_received.isEmpty();
}

QByteArray SerialLine::receive(int count, int timeoutMs)
{
    if (!isOpen() || count <= 0)
        return {};
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    // What the system holds already comes without a wait.
    if (m_received.size() < count && !m_lost
        && StopLatch::waitFor(nullptr, m_port.handle(), 0) == StopLatch::Wake::Ready)
        takeArrived();
    while (!m_lost && m_received.size() < count && !deadline.hasExpired()
           && !(m_stop && m_stop->isSet())) {
        if (StopLatch::waitFor(m_stop, m_port.handle(), int(deadline.remainingTime()))
            == StopLatch::Wake::Ready)
            takeArrived();
    }

    if (m_received.size() < count && !m_lost)
        recordFailure(Failure::ReceiveTimedOut, ReceiveTimeoutText);
    const QByteArray taken = m_received.left(count);
    m_received.remove(0, taken.size());
    return taken;
}

bool SerialLine::isOpen() const
{
    return m_port.isOpen();
}

void SerialLine::recordPortError()
{
    const bool gone = isOpen() && meansDeviceGone(m_port.error());
    if (gone)
        m_lost = true;
    recordFailure(gone ? Failure::Lost : Failure::Other, m_port.errorString());
}

// Another program's lock file, or a program that opened the device without a lock (a terminal,
// a logger), would share the line with us: its bytes would garble ours and it would take our
// device's replies.
bool SerialLine::refuseIfHeld(const QString &realPath)
{
    if (!refuseLock(m_lock.check(realPath)))
        return false;
    int error = 0;
    const QList<PortHolder> holders = PortDiagnosis::programsOpening(realPath, &error);
    if (isTooManyFiles(error)) {
        failOpen(OpenFailure::Kind::TooManyFiles, systemText(error));
        return false;
    }
    if (!holders.isEmpty()) {
        // Other programs keep devices that are no serial ports open all the time (/dev/null);
        // a plain look, which leaves a terminal's settings alone, tells which this is.
        const int fd = ::open(QFile::encodeName(realPath).constData(),
                              O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        const bool terminal = fd < 0 || ::isatty(fd);
        if (fd >= 0)
            ::close(fd);
        if (!terminal) {
            failOpen(OpenFailure::Kind::NotATerminal, systemText(ENOTTY));
            return false;
        }
        failBusy(QStringLiteral("Open in another program"), holders);
        return false;
    }
    return true;
}

// False, with the reason recorded, unless the lock files leave the port to us.
bool SerialLine::refuseLock(PortLock::State state)
{
    switch (state) {
    case PortLock::State::Free:
        return true;
    case PortLock::State::HeldByOther:
        failBusy(QStringLiteral("Locked by %1").arg(m_lock.lockPath()),
                 {PortDiagnosis::holderOf(m_lock.ownerPid())});
        return false;
    case PortLock::State::Unreadable:
        failOpen(OpenFailure::Kind::LockedByUnreadableFile,
                 QStringLiteral("Unreadable lock file %1").arg(m_lock.lockPath()));
        m_openFailure.lockPath = m_lock.lockPath();
        return false;
    case PortLock::State::TooManyFiles:
        failOpen(OpenFailure::Kind::TooManyFiles, systemText(EMFILE));
        return false;
    }
    return false;
}

// The port may be reached under several names (a link, its device path); a lock on the device
// itself refuses a second opener whatever name it used.
bool SerialLine::claimExclusively()
{
    if (::flock(m_port.handle(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        m_port.close();
        failOpen(error == EWOULDBLOCK ? OpenFailure::Kind::Busy : OpenFailure::Kind::Other,
                 systemText(error));
        return false;
    }
    // Nobody else may open the device while we hold it (except the superuser, whom only the
    // look for other holders before opening stops).
    ::ioctl(m_port.handle(), TIOCEXCL);
    return true;
}

// Ports without modem lines (pseudo-terminals, some adapters) refuse this; the port still works.
void SerialLine::assertModemLines(bool asserted)
{
    if (!m_port.setDataTerminalReady(asserted))
        recordPortError();
    if (!m_port.setRequestToSend(asserted))
        recordPortError();
}

// The port checks the parity of incoming bytes only when the line carries a parity bit.
void SerialLine::applyParityChecking(bool enabled)
{
    termios settings = {};
    if (::tcgetattr(m_port.handle(), &settings) != 0) {
        recordFailure(Failure::Other, systemText(errno));
        return;
    }
    if (enabled)
        settings.c_iflag |= INPCK;
    else
        settings.c_iflag &= ~tcflag_t(INPCK);
    if (::tcsetattr(m_port.handle(), TCSANOW, &settings) != 0)
        recordFailure(Failure::Other, systemText(errno));
}

void SerialLine::closePort()
{
    if (!m_port.isOpen())
        return;
    m_port.clear(QSerialPort::AllDirections);
    if (!m_lost)
        assertModemLines(false);
    ::ioctl(m_port.handle(), TIOCNXCL);
    // The serial port library removes its lock file, which is ours, as it closes.
    m_port.close();
    m_received.clear();
}

void SerialLine::loseDevice(const QString &why)
{
    m_lost = true;
    recordFailure(Failure::Lost, why);
}
