#include "SerialLine.h"

#include "PortDiagnosis.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

const QString SendTimeoutText
    = QStringLiteral("Sending timed out; the rest of the output was dropped");
const QString ReceiveTimeoutText
    = QStringLiteral("Receiving timed out before the frame was complete");

#ifdef Q_OS_UNIX
const QString DeviceFolder = QStringLiteral("/dev/");

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isTooManyFiles(int error)
{
    return error == EMFILE || error == ENFILE;
}
#endif

#ifndef Q_OS_WIN
bool meansDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}
#endif

} // namespace

#ifndef Q_OS_WIN

SerialLine::~SerialLine()
{
    closePort();
}

QString SerialLine::devicePathFor(const QString &portName)
{
    // Blanks copied in with a name are no part of it.
    const QString name = portName.trimmed();
#ifdef Q_OS_UNIX
    // A name with a folder in it is a path, relative ones from the current folder; a bare name
    // is a device in the device folder.
    if (name.isEmpty() || name.contains(u'/'))
        return name;
    return DeviceFolder + name;
#else
    return name;
#endif
}

bool SerialLine::open(const QString &portName)
{
    closePort();
    m_openFailureDescription.clear();
    m_lost = false;
    m_devicePath = devicePathFor(portName);
    if (m_devicePath.isEmpty()) {
        failOpen(Failure::NotFound, QStringLiteral("No port name given"));
        m_openFailureDescription = QStringLiteral("No serial port is given.");
        return false;
    }

#ifdef Q_OS_UNIX
    // Look before opening: a mistyped path to a file must never be opened for writing.
    const QByteArray nativePath = QFile::encodeName(m_devicePath);
    struct stat info = {};
    if (::stat(nativePath.constData(), &info) != 0) {
        const int error = errno;
        const Failure failure = error == ENOENT || error == ENOTDIR ? Failure::NotFound
            : error == EACCES                                       ? Failure::PermissionDenied
                                                                    : Failure::Other;
        failOpen(failure, systemText(error));
        return false;
    }
    if (!S_ISCHR(info.st_mode)) {
        failOpen(Failure::NotATerminal, systemText(ENOTTY));
        return false;
    }
    if (::access(nativePath.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        failOpen(Failure::PermissionDenied, systemText(EACCES));
        return false;
    }
    // Lock files and other programs go by the device's real name, not a link to it.
    const QString realPath = QFileInfo(m_devicePath).canonicalFilePath();
    if (!refuseIfHeld(realPath))
        return false;
    m_port.setPortName(realPath);
#else
    m_port.setPortName(m_devicePath);
#endif

    errno = 0;
    m_port.setReadBufferSize(ReadBufferLimit);
    if (!m_port.open(QIODevice::ReadWrite)) {
#ifdef Q_OS_UNIX
        const int error = errno;
        if (isTooManyFiles(error) || m_port.errorString() == systemText(EMFILE)
            || m_port.errorString() == systemText(ENFILE)) {
            failOpen(Failure::TooManyFiles, systemText(isTooManyFiles(error) ? error : EMFILE));
            return false;
        }
#endif
        // Access was checked above, so a refusal now means another program holds the port; a
        // device whose line settings cannot be read is no serial port.
        Failure failure = Failure::Other;
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError:
            failure = Failure::NotFound;
            break;
        case QSerialPort::PermissionError:
            failure = Failure::Busy;
            break;
        case QSerialPort::UnsupportedOperationError:
            failure = Failure::NotATerminal;
            break;
        default:
            break;
        }
        failOpen(failure, m_port.errorString());
        return false;
    }

#ifdef Q_OS_UNIX
    if (!::isatty(m_port.handle())) {
        m_port.close();
        failOpen(Failure::NotATerminal, systemText(ENOTTY));
        return false;
    }
    if (!claimExclusively())
        return false;
    // The opening made the lock file; it must name us before the port is used.
    if (!refuseLock(m_lock.hold(realPath))) {
        closePort();
        return false;
    }
#endif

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
            recordFailure(Failure::Other, SendTimeoutText);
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
    m_port.clearError();
    // Only waiting pulls new bytes in from the device; looking at the buffer does not.
    if (m_port.waitForReadyRead(timeoutMs))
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
    while (!m_lost && received.size() < count && !deadline.hasExpired()) {
        const int step = int(std::min<qint64>(ReceiveStepMs, deadline.remainingTime()));
        if (!m_port.waitForReadyRead(step) && m_port.error() != QSerialPort::TimeoutError
            && m_port.error() != QSerialPort::NoError)
            recordPortError();
        received += m_port.read(count - received.size());
    }

    if (received.size() < count && !m_lost)
        recordFailure(Failure::Other, ReceiveTimeoutText);
    return received;
}

bool SerialLine::isOpen() const
{
    return m_port.isOpen();
}

#endif

void SerialLine::recordFailure(Failure failure, const QString &text)
{
    m_lastFailure = failure;
    m_lastErrorText = text;
}

#ifndef Q_OS_WIN
void SerialLine::recordPortError()
{
    const bool gone = isOpen() && meansDeviceGone(m_port.error());
    if (gone)
        m_lost = true;
    recordFailure(gone ? Failure::Lost : Failure::Other, m_port.errorString());
}

#endif

void SerialLine::failOpen(Failure failure, const QString &text)
{
    recordFailure(failure, text);
    const QString &port = m_devicePath;
    switch (failure) {
    case Failure::NotFound:
        m_openFailureDescription
            = QStringLiteral("The serial port \"%1\" does not exist.").arg(port);
        break;
    case Failure::Busy:
        failBusy(text);
        break;
    case Failure::TooManyFiles:
        m_openFailureDescription
            = QStringLiteral("The serial port \"%1\" could not be opened: too many files are open "
                             "(the open-file limit is reached). Close other programs, or use "
                             "fewer ports at once.")
                  .arg(port);
        break;
    case Failure::PermissionDenied: {
        m_openFailureDescription
            = QStringLiteral("You are not allowed to use the serial port \"%1\".").arg(port);
        const QString advice = PortDiagnosis::permissionAdvice(port);
        if (!advice.isEmpty())
            m_openFailureDescription += u' ' + advice;
        break;
    }
    case Failure::NotATerminal:
        m_openFailureDescription = QStringLiteral("\"%1\" is not a serial port.").arg(port);
        break;
    case Failure::None:
    case Failure::Lost:
    case Failure::Other:
        m_openFailureDescription
            = QStringLiteral("The serial port \"%1\" could not be opened: %2.").arg(port, text);
        break;
    }
}

void SerialLine::failBusy(const QString &text, const QStringList &holders)
{
    recordFailure(Failure::Busy, text);
    const QStringList named
        = holders.isEmpty() ? PortDiagnosis::programsHolding(m_devicePath) : holders;
    m_openFailureDescription = QStringLiteral("The serial port \"%1\" is in use by %2.")
                                   .arg(m_devicePath,
                                        named.isEmpty() ? QStringLiteral("another program")
                                                        : named.join(QStringLiteral(", ")));
}

#ifndef Q_OS_WIN

// Another program's lock file, or a program that opened the device without a lock (a terminal,
// a logger), would share the line with us: its bytes would garble ours and it would take our
// device's replies.
bool SerialLine::refuseIfHeld(const QString &realPath)
{
#ifdef Q_OS_UNIX
    if (!refuseLock(m_lock.check(realPath)))
        return false;
    int error = 0;
    const QStringList holders = PortDiagnosis::programsOpening(realPath, &error);
    if (isTooManyFiles(error)) {
        failOpen(Failure::TooManyFiles, systemText(error));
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
            failOpen(Failure::NotATerminal, systemText(ENOTTY));
            return false;
        }
        failBusy(QStringLiteral("Open in another program"), holders);
        return false;
    }
#else
    Q_UNUSED(realPath);
#endif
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
                 {PortDiagnosis::processText(m_lock.ownerPid())});
        return false;
    case PortLock::State::Unreadable:
        recordFailure(Failure::Busy,
                      QStringLiteral("Unreadable lock file %1").arg(m_lock.lockPath()));
        m_openFailureDescription
            = QStringLiteral("The serial port \"%1\" is locked by the file %2, which does not say "
                             "which program holds it. If no program uses the port, remove that "
                             "file.")
                  .arg(m_devicePath, m_lock.lockPath());
        return false;
    case PortLock::State::TooManyFiles:
        failOpen(Failure::TooManyFiles, systemText(EMFILE));
        return false;
    }
    return false;
}

// The port may be reached under several names (a link, its device path); a lock on the device
// itself refuses a second opener whatever name it used.
bool SerialLine::claimExclusively()
{
#ifdef Q_OS_UNIX
    if (::flock(m_port.handle(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        m_port.close();
        failOpen(error == EWOULDBLOCK ? Failure::Busy : Failure::Other, systemText(error));
        return false;
    }
    // Nobody else may open the device while we hold it (except the superuser, whom only the
    // look for other holders before opening stops).
    ::ioctl(m_port.handle(), TIOCEXCL);
#endif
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
#ifdef Q_OS_UNIX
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
#else
    Q_UNUSED(enabled);
#endif
}

void SerialLine::closePort()
{
    if (!m_port.isOpen())
        return;
    m_port.clear(QSerialPort::AllDirections);
    if (!m_lost)
        assertModemLines(false);
#ifdef Q_OS_UNIX
    ::ioctl(m_port.handle(), TIOCNXCL);
#endif
    // The serial port library removes its lock file, which is ours, as it closes.
    m_port.close();
}

#endif
