/*
 * Drives one QSerialPort with blocking calls and turns its errors into a recorded failure plus,
 * for a failed open, a sentence for the operator. Opening runs as a chain of checks, each of which
 * leaves the object closed when it fails: the path, the device type, access rights, the open
 * itself and, on Unix, an exclusive lock. Configuring, sending and receiving do nothing on a
 * closed port, so a caller may run through them after a failed open. The sending and waiting loops
 * pump the port themselves until a deadline passes.
 */
#include "TBlockSerial.h"

#include <QDeadlineTimer>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

constexpr int MinDataBits = 5;
constexpr int MaxDataBits = 8;
constexpr int TwoStopBits = 2;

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

// A group id without an entry in the group database is shown as its number, so the operator still
// gets something to look up.
QString groupName(gid_t gid)
{
    if (const group *entry = ::getgrgid(gid))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(gid);
}
#endif

// A bare name lives in the device folder; anything written as a path is used as given.
QString devicePathFor(const QString &portName)
{
#ifdef Q_OS_UNIX
    // "ttyS0" becomes "/dev/ttyS0", while "./ttyS0" and "/tmp/ttyS0" stay as they are.
    if (portName.startsWith(u'/') || portName.startsWith(QStringLiteral("./"))
        || portName.startsWith(QStringLiteral("../")))
        return portName;
    return DeviceFolder + portName;
#else
    return portName;
#endif
}

// Takes either case of the letter. For an unknown letter it returns false and leaves *result
// untouched, so the caller's starting value stands.
bool parityFrom(char parity, QSerialPort::Parity *result)
{
    switch (parity) {
    case 'N':
    case 'n':
        *result = QSerialPort::NoParity;
        return true;
    case 'E':
    case 'e':
        *result = QSerialPort::EvenParity;
        return true;
    case 'O':
    case 'o':
        *result = QSerialPort::OddParity;
        return true;
    case 'M':
    case 'm':
        *result = QSerialPort::MarkParity;
        return true;
    case 'S':
    case 's':
        *result = QSerialPort::SpaceParity;
        return true;
    default:
        return false;
    }
}

} // namespace

TBlockSerial::TBlockSerial() = default;

TBlockSerial::~TBlockSerial()
{
    closePort();
}

// Every early return leaves through failOpen or claimExclusively, which have recorded the reason
// by then. Success shows in isOpen() and an empty failure description, not in lastFailure(), which
// can hold a refusal of the modem lines from a successful open.
void TBlockSerial::open(const QString &portName)
{
    // An object can be opened again: the port it held is given up first, along with its lock, so
    // reopening the same device does not collide with itself.
    closePort();
    m_openFailureDescription.clear();
    m_devicePath = devicePathFor(portName);
    // The path of an empty name is just the device folder on Unix, so the sentence failOpen builds
    // from it would mislead; it is replaced after the call.
    if (portName.isEmpty()) {
        failOpen(Failure::NotFound, QStringLiteral("No port name given"));
        m_openFailureDescription = QStringLiteral("No serial port is given.");
        return;
    }

#ifdef Q_OS_UNIX
    // Look before opening: a mistyped path to a file must never be opened for writing.
    const QByteArray nativePath = QFile::encodeName(m_devicePath);
    struct stat info = {};
    // stat follows symbolic links, so a link to a serial device is judged by the device it points
    // to.
    if (::stat(nativePath.constData(), &info) != 0) {
        // errno is copied at once, because later library calls may change it.
        const int error = errno;
        // ENOTDIR means that a part of the path before the last is no folder, which for the
        // operator is also a port that does not exist.
        const Failure failure = error == ENOENT || error == ENOTDIR ? Failure::NotFound
            : error == EACCES                                       ? Failure::PermissionDenied
                                                                    : Failure::Other;
        failOpen(failure, systemText(error));
        return;
    }
    // Serial ports are character devices; regular files, folders and block devices stop here,
    // before anything is opened.
    if (!S_ISCHR(info.st_mode)) {
        failOpen(Failure::NotATerminal, systemText(ENOTTY));
        return;
    }
    // Only a plain refusal of access ends here; other reasons for access to fail are left for the
    // open below to report. The group hint is appended to the sentence failOpen has just set, so
    // it must come after that call.
    if (::access(nativePath.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        failOpen(Failure::PermissionDenied, systemText(EACCES));
        m_openFailureDescription
            += QStringLiteral(" The device belongs to the group \"%1\"; your user must be a member "
                              "of that group (log in again after adding it).")
                   .arg(groupName(info.st_gid));
        return;
    }
#endif

    m_port.setPortName(m_devicePath);
    if (!m_port.open(QIODevice::ReadWrite)) {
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
        return;
    }

#ifdef Q_OS_UNIX
    // Being a character device is not enough: /dev/null is one too, yet no terminal. The port is
    // closed first so that a failed open leaves nothing held.
    if (!::isatty(m_port.handle())) {
        m_port.close();
        failOpen(Failure::NotATerminal, systemText(ENOTTY));
        return;
    }
    // On failure the port is already closed and the reason recorded.
    if (!claimExclusively())
        return;
#endif

    assertModemLines(true);
    // Bytes that arrived before this operation would otherwise be read as the start of the first
    // reply.
    m_port.clear(QSerialPort::AllDirections);
}

void TBlockSerial::configure(int baud, int dataBits, char parity, int stopBits, bool softwareFlow,
                             bool hardwareFlow)
{
    if (!isOpen())
        return;
    // Clears an error left by an earlier call, so that what gets recorded below belongs to this
    // one.
    m_port.clearError();

    // Each setting stands on its own: one the port refuses must not undo the others.
    if (!m_port.setBaudRate(baud))
        recordPortError(Failure::Other);

    // The range is checked before the cast, since QSerialPort::DataBits has values for 5 to 8
    // only.
    if (dataBits < MinDataBits || dataBits > MaxDataBits)
        recordFailure(Failure::Other, QStringLiteral("Unsupported number of data bits"));
    else if (!m_port.setDataBits(QSerialPort::DataBits(dataBits)))
        recordPortError(Failure::Other);

    QSerialPort::Parity portParity = QSerialPort::NoParity;
    if (!parityFrom(parity, &portParity))
        recordFailure(Failure::Other, QStringLiteral("Unsupported parity"));
    else if (!m_port.setParity(portParity))
        recordPortError(Failure::Other);
    applyParityChecking(portParity != QSerialPort::NoParity);

    // Two gives two stop bits; any other number gives one.
    if (!m_port.setStopBits(stopBits == TwoStopBits ? QSerialPort::TwoStop : QSerialPort::OneStop))
        recordPortError(Failure::Other);

    // Hardware flow control wins when both kinds are asked for, as the port takes a single mode.
    const QSerialPort::FlowControl flow = hardwareFlow ? QSerialPort::HardwareControl
        : softwareFlow                                 ? QSerialPort::SoftwareControl
                                                       : QSerialPort::NoFlowControl;
    if (!m_port.setFlowControl(flow))
        recordPortError(Failure::Other);

    assertModemLines(true);
}

// write only queues the bytes; the loop below hands them to the system. The result counts what
// left the queue: with 8 bytes given and 3 still queued at the deadline it is 5. An outcome of 0
// also stands for a closed port or a refused write.
int TBlockSerial::send(const QByteArray &bytes)
{
    if (!isOpen())
        return 0;
    m_port.clearError();

    if (m_port.write(bytes) < 0) {
        recordPortError(Failure::Other);
        return 0;
    }
    const QDeadlineTimer deadline(SendTimeoutMs);
    // One wait may cover only part of the queue, so the loop repeats with the time that is left. A
    // timeout of a single wait is no failure here; the deadline ends the loop. Other errors end it
    // at once.
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port.waitForBytesWritten(int(deadline.remainingTime()))
            && m_port.error() != QSerialPort::TimeoutError) {
            recordPortError(Failure::Other);
            break;
        }
    }

    // Read before the queue is cleared, as clearing would make the count zero.
    const qint64 unsent = m_port.bytesToWrite();
    if (unsent > 0) {
        recordFailure(Failure::Other, SendTimeoutText);
        // Without this the tail of a cut-off request could still go out later, ahead of the next
        // one.
        m_port.clear(QSerialPort::Output);
    }
    return int(bytes.size() - unsent);
}

// Bytes already buffered answer at once, without waiting. Nothing is consumed, so a following
// receive gets them.
bool TBlockSerial::waitForInput(int timeoutMs)
{
    if (!isOpen())
        return false;
    if (m_port.bytesAvailable() > 0)
        return true;
    m_port.clearError();
    // Only waiting pulls new bytes in from the device; looking at the buffer does not.
    if (m_port.waitForReadyRead(timeoutMs))
        return true;
    // Silence until the timeout is an ordinary answer and leaves the last failure alone; only a
    // real port error is recorded.
    if (m_port.error() != QSerialPort::TimeoutError)
        recordPortError(Failure::Other);
    return false;
}

// Waits until count bytes are buffered, the limit passes or the port fails, then reads once. If 5
// of 9 bytes came, those 5 are returned and a failure is recorded, so callers must check the size
// of the result.
QByteArray TBlockSerial::receive(int count)
{
    if (!isOpen() || count <= 0)
        return {};
    m_port.clearError();

    const QDeadlineTimer deadline(m_receiveTimeoutMs);
    while (m_port.bytesAvailable() < count && !deadline.hasExpired()) {
        // The last step is cut to the time left: with a step of 100 ms and 40 ms to go it waits
        // 40. A step that times out just leads to another look at the buffer.
        const int step = int(qMin<qint64>(m_receiveStepMs, deadline.remainingTime()));
        if (!m_port.waitForReadyRead(step) && m_port.error() != QSerialPort::TimeoutError) {
            // A hung-up or failing device will not deliver the rest.
            recordPortError(Failure::Other);
            break;
        }
    }

    if (m_port.bytesAvailable() < count)
        recordFailure(Failure::Other, ReceiveTimeoutText);
    return m_port.read(count);
}

bool TBlockSerial::isOpen() const
{
    return m_port.isOpen();
}

// Both fields are overwritten by each new failure and are not reset by a later success, so they
// tell of the latest failure, not of the latest call.
void TBlockSerial::recordFailure(Failure failure, const QString &text)
{
    m_lastFailure = failure;
    m_lastErrorText = text;
}

// Call this right after the port call that failed, while errorString() still describes it.
void TBlockSerial::recordPortError(Failure failure)
{
    recordFailure(failure, m_port.errorString());
}

// Keeps two texts: the system's own for lastErrorText(), and a sentence for the operator. The
// sentence names m_devicePath, so open must set that beforehand. The system's text enters the
// sentence only for the Other case.
void TBlockSerial::failOpen(Failure failure, const QString &text)
{
    recordFailure(failure, text);
    const QString &port = m_devicePath;
    switch (failure) {
    case Failure::NotFound:
        m_openFailureDescription = QStringLiteral("The serial port %1 does not exist.").arg(port);
        break;
    case Failure::Busy:
        m_openFailureDescription
            = QStringLiteral("The serial port %1 is in use by another program.").arg(port);
        break;
    case Failure::PermissionDenied:
        m_openFailureDescription
            = QStringLiteral("You are not allowed to use the serial port %1.").arg(port);
        break;
    case Failure::NotATerminal:
        m_openFailureDescription = QStringLiteral("%1 is not a serial port.").arg(port);
        break;
    case Failure::None:
    case Failure::Other:
        m_openFailureDescription
            = QStringLiteral("The serial port %1 could not be opened: %2.").arg(port, text);
        break;
    }
}

// The port may be reached under several names (a link, its device path); a lock on the device
// itself refuses a second opener whatever name it used.
bool TBlockSerial::claimExclusively()
{
#ifdef Q_OS_UNIX
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of blocking until the other
    // holder lets go. The lock lives with the open handle, so closing the port releases it.
    if (::flock(m_port.handle(), LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may overwrite errno.
        const int error = errno;
        m_port.close();
        failOpen(error == EWOULDBLOCK ? Failure::Busy : Failure::Other, systemText(error));
        return false;
    }
#endif
    return true;
}

// Ports without modem lines (pseudo-terminals, some adapters) refuse this; the port still works.
void TBlockSerial::assertModemLines(bool asserted)
{
    // The two lines are set independently: a refusal of DTR does not keep RTS from being tried.
    if (!m_port.setDataTerminalReady(asserted))
        recordPortError(Failure::Other);
    if (!m_port.setRequestToSend(asserted))
        recordPortError(Failure::Other);
}

// The port checks the parity of incoming bytes only when the line carries a parity bit.
void TBlockSerial::applyParityChecking(bool enabled)
{
#ifdef Q_OS_UNIX
    termios settings = {};
    // The current settings are read, one flag is changed and the whole set is written back, so
    // speed, framing and flow control stay as they were. TCSANOW applies the change without
    // waiting for queued output.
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

// Does nothing on a closed port, so open and the destructor can call it in any state. The queues
// are cleared and the modem lines dropped first, because both need the handle that close() gives
// up.
void TBlockSerial::closePort()
{
    if (!m_port.isOpen())
        return;
    m_port.clear(QSerialPort::AllDirections);
    assertModemLines(false);
    m_port.close();
}
