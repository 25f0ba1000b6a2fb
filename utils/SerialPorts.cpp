#include "SerialPorts.h"

#include <QStringList>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include <QSerialPortInfo>
#endif

QString SerialPortEntry::details() const
{
    QStringList parts;
    for (const QString &part : {description, manufacturer})
        if (!part.isEmpty())
            parts << part;
    if (!serialNumber.isEmpty())
        parts << QStringLiteral("serial %1").arg(serialNumber);
    if (vendorId && productId)
        parts << QStringLiteral("USB %1:%2")
                     .arg(*vendorId, 4, 16, QLatin1Char('0'))
                     .arg(*productId, 4, 16, QLatin1Char('0'));
    return parts.join(QStringLiteral(", "));
}

QList<SerialPortEntry> availableSerialPorts(QString *error)
{
    QList<SerialPortEntry> ports;
    if (error)
        error->clear();
#ifdef Q_OS_WIN
    // The system's own table of serial ports: each value's data is a port name.
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"),
                  QSettings::NativeFormat);
    const QStringList names = key.childKeys();
    for (const QString &name : names) {
        const QVariant data = key.value(name);
        if (data.typeId() != QMetaType::QString) {
            if (error)
                *error = QStringLiteral("The serial port entry %1 of the system is not text.")
                             .arg(name);
            break;
        }
        SerialPortEntry entry;
        entry.name = entry.systemLocation = data.toString();
        ports.append(entry);
    }
#else
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        SerialPortEntry entry;
        entry.name = info.portName();
        entry.systemLocation = info.systemLocation();
        entry.description = info.description();
        entry.manufacturer = info.manufacturer();
        entry.serialNumber = info.serialNumber();
        if (info.hasVendorIdentifier())
            entry.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            entry.productId = info.productIdentifier();
        ports.append(entry);
    }
#endif
    return ports;
}
