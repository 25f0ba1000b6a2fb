#pragma once

#include "SerialPort.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

// The serial port object of one read or write operation. It never throws: every failure is
// recorded inside it and the operations go on, so the caller only has to look when it wants to
// tell the operator why a port would not open.
class TBlockSerial : public SerialPort
{
public:
    static constexpr int SendTimeoutMs = 30000;
    static constexpr int ReceiveTimeoutMs = 30000;
    // Receive re-checks the port at least this often while it waits for the rest of a frame.
    static constexpr int ReceiveStepMs = 100;

    enum class Failure { None, NotFound, Busy, PermissionDenied, NotATerminal, Other };

    TBlockSerial();
    // Discards what is still queued both ways (nothing is drained), drops RTS and DTR, closes.
    ~TBlockSerial() override;

    TBlockSerial(const TBlockSerial &) = delete;
    TBlockSerial &operator=(const TBlockSerial &) = delete;

    // Opens the port exclusively for reading and writing, asserts RTS and DTR and discards
    // anything queued. A port that cannot be opened leaves the object closed.
    void open(const QString &portName) override;
    // Line settings from now on; does nothing on a closed object.
    void configure(int baud, int dataBits, char parity, int stopBits, bool softwareFlow,
                   bool hardwareFlow) override;
    // Blocks until the system took all bytes or SendTimeoutMs passed; returns the bytes taken.
    int send(const QByteArray &bytes) override;
    // True as soon as a received byte is queued, false after timeoutMs.
    bool waitForInput(int timeoutMs) override;
    // Exactly count bytes, or what arrived before the receive timeout; the rest stays queued.
    QByteArray receive(int count) override;

    bool isOpen() const override;
    Failure lastFailure() const { return m_lastFailure; }
    // The system's text for the last failure.
    QString lastErrorText() const { return m_lastErrorText; }
    // Names the port and why the last open failed, in words for the operator; empty after a
    // successful open.
    QString openFailureDescription() const override { return m_openFailureDescription; }
    // The device the last open addressed.
    QString devicePath() const { return m_devicePath; }

    // Tests shorten the receive limit so that a cut-off reply does not take half a minute.
    void setReceiveTimeout(int timeoutMs) { m_receiveTimeoutMs = timeoutMs; }
    void setReceiveStep(int stepMs) { m_receiveStepMs = stepMs; }

private:
    void recordFailure(Failure failure, const QString &text);
    void recordPortError(Failure failure);
    void failOpen(Failure failure, const QString &text);
    bool claimExclusively();
    void assertModemLines(bool asserted);
    void applyParityChecking(bool enabled);
    void closePort();

    QSerialPort m_port;
    Failure m_lastFailure = Failure::None;
    QString m_lastErrorText;
    QString m_openFailureDescription;
    QString m_devicePath;
    int m_receiveTimeoutMs = ReceiveTimeoutMs;
    int m_receiveStepMs = ReceiveStepMs;
};
