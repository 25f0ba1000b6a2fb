#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the system knows of one serial port, so that two adapters can be told apart.
struct SerialPortEntry
{
    // The name the port field and the command line take ("ttyUSB0", "COM3").
    QString name;
    QString systemLocation;
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;

    // What the port is: a USB adapter (the system knows its USB vendor), a serial port of the
    // machine itself (a UART the system names ttyS0, ttyAMA0...), or another (a virtual or a
    // Bluetooth port, or one the system says nothing of).
    enum class Kind : quint8 { UsbAdapter, BuiltIn, Other };
    Kind kind() const;

    // "USB adapter, FT232R USB UART, FTDI, serial A10K3QZ, ID 0403:6001", "built-in serial
    // port": what it is and what is known of it, in that order.
    QString details() const;
};

// A port's name as the system names ports ("COM3" on Windows, "ttyUSB0" elsewhere), for the
// examples of helps and fields.
QString examplePortName();

// The machine's serial ports in the order the system lists them. Listing opens no port. When
// the system's list cannot be read whole, error says why and the ports read before stay.
QList<SerialPortEntry> availableSerialPorts(QString *error = nullptr);
