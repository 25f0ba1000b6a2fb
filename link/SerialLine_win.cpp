// The serial port on Windows: overlapped calls on a handle opened without sharing, each read
// ended by the port's own timeouts, the first bytes to arrive, or the stop.
#include "link/SerialLine.h"

#include "link/StopLatch.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>

#include <windows.h>

namespace {

// For the trace and the tests: the operator never reads these.
const QString SendTimeoutText
    = QStringLiteral("Sending timed out; the rest of the output was dropped");
const QString ReceiveTimeoutText
    = QStringLiteral("Receiving timed out before the frame was complete");
const QString DeviceNamespace = QStringLiteral("\\\\.\\");
// Bytes taken from the port at a time.
constexpr DWORD ReadChunk = 4096;
// The port's own timeout ends a read; one the driver did not end is cancelled this much later.
constexpr int DriverGraceMs = 100;

HANDLE handleOf(void *handle)
{
    return static_cast<HANDLE>(handle);
}

QString systemText(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed()
                          : QStringLiteral("System error %1").arg(error);
    if (buffer)
        ::LocalFree(buffer);
    // The messages read as sentences; ours put them inside one.
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// What a port that was pulled out or switched off answers.
bool meansDeviceGone(DWORD error)
{
    return error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_REMOVED || error == ERROR_GEN_FAILURE
        || error == ERROR_OPERATION_ABORTED || error == ERROR_INVALID_HANDLE
        || error == ERROR_ACCESS_DENIED || error == ERROR_DEVICE_NOT_CONNECTED
        || error == ERROR_FILE_NOT_FOUND;
}

// A device name ("COM3", "\\.\COM12", a driver's own name such as "CNCA0"), never a path or a
// drive: a mistyped name must not reach a file. Anything else that opens (a disk) is no
// communications device and is closed untouched.
bool isDeviceName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_#$@.-]+$"));
    const QString bare = name.startsWith(DeviceNamespace) ? name.mid(DeviceNamespace.size()) : name;
    return pattern.match(bare).hasMatch();
}

bool setReadTimeout(HANDLE handle, int timeoutMs)
{
    COMMTIMEOUTS timeouts = {};
    // Returns at once with what is queued; otherwise with the first bytes to arrive, or with
    // none after timeoutMs.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    if (timeoutMs > 0) {
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = DWORD(timeoutMs);
    }
    timeouts.WriteTotalTimeoutConstant = SerialLine::SendTimeoutMs;
    return ::SetCommTimeouts(handle, &timeouts);
}

} // namespace

SerialLine::~SerialLine()
{
    closePort();
}

bool SerialLine::open(const PortAddress &port)
{
    startOpen(port);
    m_received.clear();
    if (port.isNetwork()) {
        failOpen(OpenFailure::Kind::NotFound, systemText(ERROR_FILE_NOT_FOUND));
        return false;
    }
    if (m_devicePath.isEmpty()) {
        failOpen(OpenFailure::Kind::NoPortGiven, QStringLiteral("No port name given"));
        return false;
    }
    if (!isDeviceName(m_devicePath)) {
        failOpen(OpenFailure::Kind::NotATerminal, QStringLiteral("Not a device name"));
        return false;
    }

    // Ports from COM10 up open only through the device namespace; the others open either way.
    const QString systemName
        = m_devicePath.startsWith(DeviceNamespace) ? m_devicePath : DeviceNamespace + m_devicePath;
    // No sharing: another program cannot open the port while we hold it. Overlapped, so that a
    // read can be waited for together with the stop.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(systemName.utf16()),
                                        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        OpenFailure::Kind kind = OpenFailure::Kind::Other;
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            kind = OpenFailure::Kind::NotFound;
        // Windows refuses a port another program holds as access denied, and names no holder.
        else if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            kind = OpenFailure::Kind::Busy;
        else if (error == ERROR_TOO_MANY_OPEN_FILES)
            kind = OpenFailure::Kind::TooManyFiles;
        failOpen(kind, systemText(error));
        return false;
    }
    // Only a communications device has line settings; nothing else is written to.
    DCB settings = {};
    settings.DCBlength = sizeof settings;
    if (::GetFileType(handle) != FILE_TYPE_CHAR || !::GetCommState(handle, &settings)) {
        ::CloseHandle(handle);
        failOpen(OpenFailure::Kind::NotATerminal, QStringLiteral("Not a communications device"));
        return false;
    }
    m_ioEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_ioEvent) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        failOpen(OpenFailure::Kind::TooManyFiles, systemText(error));
        return false;
    }
    m_handle = handle;
    if (!setReadTimeout(handle, 0))
        recordSystemError(::GetLastError());
    assertModemLines(true);
    ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return true;
}

void SerialLine::configure(const DeviceModel::LineSettings &line)
{
    if (!isOpen())
        return;
    DCB settings = {};
    settings.DCBlength = sizeof settings;
    if (!::GetCommState(handleOf(m_handle), &settings)) {
        recordSystemError(::GetLastError());
        return;
    }
    settings.BaudRate = DWORD(line.baud);
    settings.ByteSize = 8;
    settings.Parity = line.hasParity() ? EVENPARITY : NOPARITY;
    // The port checks the parity of incoming bytes only when the line carries a parity bit.
    settings.fParity = line.hasParity();
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDsrSensitivity = FALSE;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fAbortOnError = FALSE;
    if (!::SetCommState(handleOf(m_handle), &settings))
        recordSystemError(::GetLastError());
}

qint64 SerialLine::send(const QByteArray &bytes)
{
    if (!isOpen() || m_lost)
        return 0;
    // The write timeout (SendTimeoutMs) ends a write the port cannot take; a stop does not.
    OVERLAPPED call = {};
    call.hEvent = m_ioEvent;
    ::ResetEvent(m_ioEvent);
    DWORD written = 0;
    if (!::WriteFile(handleOf(m_handle), bytes.constData(), DWORD(bytes.size()), nullptr, &call)
        && ::GetLastError() != ERROR_IO_PENDING) {
        recordSystemError(::GetLastError());
    } else if (!::GetOverlappedResult(handleOf(m_handle), &call, &written, TRUE)) {
        recordSystemError(::GetLastError());
    }
    if (qint64(written) < bytes.size()) {
        if (!m_lost)
            recordFailure(Failure::SendTimedOut, SendTimeoutText);
        ::PurgeComm(handleOf(m_handle), PURGE_TXCLEAR);
    }
    return qint64(written);
}

bool SerialLine::readArriving(int timeoutMs)
{
    if (!isOpen() || m_lost)
        return false;
    if (!setReadTimeout(handleOf(m_handle), std::max(timeoutMs, 0))) {
        recordSystemError(::GetLastError());
        return false;
    }
    char buffer[ReadChunk];
    OVERLAPPED call = {};
    call.hEvent = m_ioEvent;
    ::ResetEvent(m_ioEvent);
    bool cancelled = false;
    if (!::ReadFile(handleOf(m_handle), buffer, ReadChunk, nullptr, &call)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            recordSystemError(error);
            return false;
        }
        // The port's timeout or the first bytes end the read; a stop cancels it.
        const int boundMs = std::max(timeoutMs, 0) + DriverGraceMs;
        const StopLatch::Wake woken = m_stop
            ? m_stop->waitFor(m_ioEvent, boundMs)
            : (::WaitForSingleObject(m_ioEvent, DWORD(boundMs)) == WAIT_OBJECT_0
                   ? StopLatch::Wake::Ready
                   : StopLatch::Wake::TimedOut);
        if (woken != StopLatch::Wake::Ready) {
            cancelled = true;
            ::CancelIoEx(handleOf(m_handle), &call);
        }
    }
    // What came before a cancel still counts; our own cancel is no failure of the port.
    DWORD count = 0;
    if (!::GetOverlappedResult(handleOf(m_handle), &call, &count, TRUE)) {
        const DWORD error = ::GetLastError();
        if (!cancelled || error != ERROR_OPERATION_ABORTED) {
            recordSystemError(error);
            return false;
        }
    }
    m_received.append(buffer, qsizetype(count));
    return count > 0;
}

bool SerialLine::waitForInput(int timeoutMs)
{
    if (!m_received.isEmpty())
        return true;
    return readArriving(timeoutMs);
}

QByteArray SerialLine::receive(int count, int timeoutMs)
{
    if (!isOpen() || count <= 0)
        return {};
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    // Whatever is queued comes first, without waiting.
    if (m_received.size() < count)
        readArriving(0);
    while (!m_lost && m_received.size() < count && !deadline.hasExpired()
           && !(m_stop && m_stop->isSet()))
        readArriving(int(deadline.remainingTime()));

    if (m_received.size() < count && !m_lost)
        recordFailure(Failure::ReceiveTimedOut, ReceiveTimeoutText);
    const QByteArray taken = m_received.left(count);
    m_received.remove(0, taken.size());
    return taken;
}

bool SerialLine::isOpen() const
{
    return m_handle != nullptr;
}

void SerialLine::recordSystemError(unsigned long error)
{
    const bool gone = isOpen() && meansDeviceGone(error);
    if (gone)
        m_lost = true;
    recordFailure(gone ? Failure::Lost : Failure::Other, systemText(error));
}

// Ports without modem lines (some adapters, a simulated device) refuse this; the port still
// works.
void SerialLine::assertModemLines(bool asserted)
{
    ::EscapeCommFunction(handleOf(m_handle), asserted ? SETDTR : CLRDTR);
    ::EscapeCommFunction(handleOf(m_handle), asserted ? SETRTS : CLRRTS);
}

void SerialLine::closePort()
{
    if (!isOpen())
        return;
    ::PurgeComm(handleOf(m_handle), PURGE_RXCLEAR | PURGE_TXCLEAR);
    if (!m_lost)
        assertModemLines(false);
    ::CloseHandle(handleOf(m_handle));
    ::CloseHandle(m_ioEvent);
    m_handle = nullptr;
    m_ioEvent = nullptr;
    m_received.clear();
}
