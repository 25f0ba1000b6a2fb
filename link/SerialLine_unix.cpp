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

qint64 SerialLine::send(const QByteArray &bytes)
{
    if (!isOpen() || m_lost)
        return 0;
    m_port.clearError();

    if (m_port.write(bytes) < 0) {
        recordPortError();
        return 0;
    }
    const QDeadlineTimer deadline(SendTimeoutMs);
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        // Waiting to write also takes in what arrives, and gives up while the read buffer is
        // full: under a flood, what is queued and not yet taken goes, as on an overrun.
        if (m_port.bytesAvailable() >= ReadBufferLimit)
            m_port.skip(m_port.bytesAvailable());
        if (!m_port.waitForBytesWritten(int(deadline.remainingTime()))
            && m_port.error() != QSerialPort::TimeoutError
            && m_port.error() != QSerialPort::NoError) {
            recordPortError();
            break;
        }
    }

    const qint64 unsent = m_port.bytesToWrite();
    if (unsent > 0) {
        if (!m_lost)
            recordFailure(Failure::SendTimedOut, SendTimeoutText);
        m_port.clear(QSerialPort::Output);
    }
    return bytes.size() - unsent;
}

bool SerialLine::waitForInput(int timeoutMs)
{
    if (!isOpen() || m_lost)
        return false;
    if (m_port.bytesAvailable() > 0)
        return true;
    // One sleep in the system until the port has something (bytes, or an error such as a
    // hang-up), the stop is set or the time is up; the port library then takes it in. Without
    // a stop, the library's own wait is the same sleep.
    if (m_stop && m_stop->waitFor(m_port.handle(), timeoutMs) != StopLatch::Wake::Ready)
        return false;
    m_port.clearError();
    if (m_port.waitForReadyRead(m_stop ? 0 : timeoutMs))
        return true;
    if (m_port.error() != QSerialPort::TimeoutError)
        recordPortError();
    return false;
}

QByteArray SerialLine::receive(int count, int timeoutMs)
{
    if (!isOpen() || count <= 0)
        return {};
    m_port.clearError();

    // Taken out as it comes: the port holds no more than ReadBufferLimit, and the caller asked
    // for count.
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    QByteArray received = m_port.read(count);
    while (!m_lost && received.size() < count && !deadline.hasExpired()
           && !(m_stop && m_stop->isSet())) {
        waitForInput(int(deadline.remainingTime()));
        received += m_port.read(count - received.size());
    }

    if (received.size() < count && !m_lost)
        recordFailure(Failure::ReceiveTimedOut, ReceiveTimeoutText);
    return received;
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
}
