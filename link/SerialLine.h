#pragma once

#include "AbstractSerialLine.h"
#include "PortLock.h"

#include <QSerialPort>

// A serial port over QSerialPort. It opens terminal devices only, and only when no other
// program has them open or locked; it then holds them exclusively and says in plain words why
// a port would not open; a device that goes away under it is noticed as lost.
class SerialLine : public AbstractSerialLine
{
public:
    static constexpr int SendTimeoutMs = 30000;
    // Receive looks at the port at least this often while it waits for the rest of a frame.
    static constexpr int ReceiveStepMs = 100;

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
    // Records the port's error; a read, write or resource error on an open port means the
    // device has gone.
    void recordPortError();
    void failOpen(Failure failure, const QString &text);
    // Busy, naming the holders (found by asking the system when none are given).
    void failBusy(const QString &text, const QStringList &holders = {});
    // Refuses a port another program has open or locked, before opening it.
    bool refuseIfHeld(const QString &realPath);
    bool claimExclusively();
    void assertModemLines(bool asserted);
    void applyParityChecking(bool enabled);
    void closePort();

    QSerialPort m_port;
    PortLock m_lock;
    Failure m_lastFailure = Failure::None;
    QString m_lastErrorText;
    QString m_openFailureDescription;
    QString m_devicePath;
    bool m_lost = false;
};
