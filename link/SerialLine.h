#pragma once

#include "AbstractSerialLine.h"

#ifdef Q_OS_WIN
#include <QByteArray>
#else
#include "PortLock.h"

#include <QSerialPort>
#endif

// A serial port. It opens terminal devices only (on Windows, communications devices), and only
// when no other program has them open or locked; it then holds them exclusively and says in
// plain words why a port would not open; a device that goes away under it is noticed as lost.
// On Unix it wraps QSerialPort. On Windows it speaks to the port with blocking calls and the
// port's own timeouts (SerialLine_win.cpp): the engine runs on a worker thread and waits in
// short steps anyway, and the waits then need nothing of the port but its data (QSerialPort
// waits for the port's events, which need its modem lines).
class SerialLine : public AbstractSerialLine
{
public:
    static constexpr int SendTimeoutMs = 30000;
    // Receive looks at the port at least this often while it waits for the rest of a frame.
    static constexpr int ReceiveStepMs = 100;
    // Received bytes held for the engine: a line that floods fills it, and the system's own
    // buffer then overruns as on any serial port that is not read fast enough.
    static constexpr qint64 ReadBufferLimit = 64 * 1024;

    enum class Failure {
        None,
        NotFound,
        Busy,
        PermissionDenied,
        NotATerminal,
        TooManyFiles,
        Lost,
        Other
    };

    SerialLine() = default;
    // Discards what is still queued both ways (nothing is drained), drops RTS and DTR, closes.
    ~SerialLine() override;

    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // A bare name is the device of that name in /dev, a path is used as given. Asserts RTS and
    // DTR and discards anything queued.
    bool open(const QString &portName) override;
    bool isOpen() const override;
    QString portPath() const override { return m_devicePath; }
    QString openFailureDescription() const override { return m_openFailureDescription; }

    void configure(const DeviceModel::LineSettings &line) override;
    // Blocks until the system took all bytes or SendTimeoutMs passed.
    qint64 send(const QByteArray &bytes) override;
    bool waitForInput(int timeoutMs) override;
    QByteArray receive(int count, int timeoutMs) override;
    bool isLost() const override { return m_lost; }

    Failure lastFailure() const { return m_lastFailure; }
    // The system's text for the last failure.
    QString lastErrorText() const { return m_lastErrorText; }

    // The device path a port name stands for.
    static QString devicePathFor(const QString &portName);

private:
    void recordFailure(Failure failure, const QString &text);
    void failOpen(Failure failure, const QString &text);
    // Busy, naming the holders (found by asking the system when none are given).
    void failBusy(const QString &text, const QStringList &holders = {});
    void assertModemLines(bool asserted);
    void closePort();

#ifdef Q_OS_WIN
    // Whatever arrives within timeoutMs (at least one byte, or none) onto m_received.
    bool readArriving(int timeoutMs);
    // A failed call on the open port; the errors of a port that went away mark it lost.
    void recordSystemError(unsigned long error);

    void *m_handle = nullptr;
    QByteArray m_received;
#else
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
    Failure m_lastFailure = Failure::None;
    QString m_lastErrorText;
    QString m_openFailureDescription;
    QString m_devicePath;
    bool m_lost = false;
};
