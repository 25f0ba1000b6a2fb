#pragma once

#include "link/AbstractSerialLine.h"

#ifdef Q_OS_WIN
#include <QByteArray>
#else
#include "link/PortLock.h"

#include <QSerialPort>
#endif

// A serial port. It opens terminal devices only (on Windows, communications devices), and only
// when no other program has them open or locked; it then holds them exclusively and records why
// a port would not open; a device that goes away under it is noticed as lost.
// On Unix it wraps QSerialPort (SerialLine_unix.cpp) for opening and setting up the port, and
// reads and writes the port's descriptor itself, each wait one poll on the port and the stop
// together. On Windows it speaks to the port with overlapped calls and the port's own
// timeouts (SerialLine_win.cpp), each wait one wait on the call and the stop together: the waits
// then need nothing of the port but its data (QSerialPort waits for the port's events, which
// need its modem lines).
class SerialLine : public AbstractSerialLine
{
public:
    static constexpr int SendTimeoutMs = 30000;
    // Received bytes held for the engine: a line that floods fills it, and the system's own
    // buffer then overruns as on any serial port that is not read fast enough.
    static constexpr qint64 ReadBufferLimit = 64 * 1024;

    // What went wrong last on an open port, for the trace and the tests.
    enum class Failure { None, Lost, SendTimedOut, ReceiveTimedOut, Other };

    SerialLine() = default;
    // Discards what is still queued both ways (nothing is drained), drops RTS and DTR, closes.
    ~SerialLine() override;

    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // Opens port.devicePath. Asserts RTS and DTR and discards anything queued.
    bool open(const PortAddress &port) override;
    // The same for a port name as typed.
    bool open(const QString &portName) { return open(PortAddress::parse(portName)); }
    bool isOpen() const override;
    OpenFailure openFailure() const override { return m_openFailure; }
#ifndef Q_OS_WIN
    std::optional<StaleLock> removedLock() const override
    {
        return m_lock.removed();
    }
#endif
    // The device the last open addressed ("/dev/ttyUSB0").
    QString portPath() const
    {
        return m_devicePath;
    }

    void configure(const DeviceModel::LineSettings &line) override;
    void setStopLatch(const StopLatch *stop) override { m_stop = stop; }
    // Blocks until the system took all bytes or SendTimeoutMs passed.
    qint64 send(const QByteArray &bytes) override;
    bool waitForInput(int timeoutMs) override;
    QByteArray receive(int count, int timeoutMs) override;
    bool isLost() const override
    {
        return m_lost;
    }

    Failure lastFailure() const
    {
        return m_lastFailure;
    }
    // The system's words for the last failure (of an open or on the open port).
    QString lastErrorText() const
    {
        return m_lastErrorText;
    }

private:
    // Shared by both systems (SerialLine.cpp).
    void startOpen(const PortAddress &port);
    void recordFailure(Failure failure, const QString &text);
    void failOpen(OpenFailure::Kind kind, const QString &systemText);
    void failBusy(const QString &systemText, const QList<PortHolder> &holders);
    void assertModemLines(bool asserted);
    void closePort();

#ifdef Q_OS_WIN
    // Whatever arrives within timeoutMs (at least one byte, or none) onto m_received.
    bool readArriving(int timeoutMs);
    // A failed call on the open port; the errors of a port that went away mark it lost.
    void recordSystemError(unsigned long error);

    void *m_handle = nullptr;
    // Signalled when the read or write under way ends.
    void *m_ioEvent = nullptr;
#else
    // Reads what the system holds for the port onto m_received, once it says there is
    // something; true when bytes came.
    bool takeArrived();
    void loseDevice(const QString &why);
    // Records the port's error; a read, write or resource error on an open port means the
    // device has gone.
    void recordPortError();
    // Refuses a port another program has open or locked, before opening it.
    bool refuseIfHeld(const QString &realPath);
    bool refuseLock(PortLock::State state);
    bool claimExclusively();
    void applyParityChecking(bool enabled);

    QSerialPort m_port;
    PortLock m_lock;
#endif
    const StopLatch *m_stop = nullptr;
    // Received and not yet taken.
    QByteArray m_received;
    Failure m_lastFailure = Failure::None;
    QString m_lastErrorText;
    OpenFailure m_openFailure;
    QString m_devicePath;
    bool m_lost = false;
};
