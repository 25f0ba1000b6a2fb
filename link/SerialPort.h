#pragma once

#include <QByteArray>
#include <QString>

// What the read and write operations need of a serial port object. TBlockSerial provides it
// over a real port; tests provide a scripted device.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    virtual void open(const QString &portName) = 0;
    virtual bool isOpen() const = 0;
    virtual void configure(int baud, int dataBits, char parity, int stopBits, bool softwareFlow,
                           bool hardwareFlow)
        = 0;
    // Returns the number of bytes the system accepted.
    virtual int send(const QByteArray &bytes) = 0;
    virtual bool waitForInput(int timeoutMs) = 0;
    // Returns count bytes, or fewer when the receive limit ran out first.
    virtual QByteArray receive(int count) = 0;
    // Plain words naming the port and why it would not open.
    virtual QString openFailureDescription() const = 0;

    // A plain integer the port never touches; the read scan keeps its still-waiting flag here.
    int Tag = 0;
};
