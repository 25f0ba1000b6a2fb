#include "utils/SerialPorts.h"

#include <QCoreApplication>

#include <QHash>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

SerialPortEntry entryFor(const QSerialPortInfo &info)
{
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
    return entry;
}

#ifdef Q_OS_WIN
// The system's own table of serial ports: each value's data is a port name. Its value names
// hold backslashes ("\Device\Serial0"), which QSettings would take for subkeys, so the table is
// read with the registry's own calls.
QStringList registryPortNames(QString *error)
{
    QStringList names;
    HKEY key = nullptr;
    const LSTATUS opened = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM",
                                           0, KEY_QUERY_VALUE, &key);
    // A machine without serial ports has no table at all.
    if (opened == ERROR_FILE_NOT_FOUND)
        return names;
    if (opened != ERROR_SUCCESS) {
        if (error)
            *error
                = QCoreApplication::translate(
                      "SerialPorts", "The system's list of serial ports cannot be read (error %1).")
                      .arg(opened);
        return names;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[16384];
        DWORD nameLength = DWORD(sizeof valueName / sizeof *valueName);
        wchar_t data[256] = {};
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status = ::RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                               reinterpret_cast<BYTE *>(data), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        const QString entryName = QString::fromWCharArray(valueName, int(nameLength));
        if (status != ERROR_SUCCESS || type != REG_SZ) {
            if (error)
                *error = QCoreApplication::translate(
                             "SerialPorts", "The serial port entry %1 of the system is not text.")
                             .arg(entryName);
            break;
        }
        const QString name = QString::fromWCharArray(data).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    ::RegCloseKey(key);
    return names;
}
#endif

} // namespace

SerialPortEntry::Kind SerialPortEntry::kind() const
{
    if (vendorId)
        return Kind::UsbAdapter;
    // The names Linux gives the UARTs of the machine itself: PC serial ports and those of a
    // system on a chip.
    static const QRegularExpression uart(QStringLiteral("^tty(S|AMA|mxc|SAC|O)\\d+$"));
    return uart.match(name).hasMatch() ? Kind::BuiltIn : Kind::Other;
}

QString SerialPortEntry::details() const
{
    QStringList parts;
    switch (kind()) {
    case Kind::UsbAdapter:
        parts << QCoreApplication::translate("SerialPorts", "USB adapter");
        break;
    case Kind::BuiltIn:
        parts << QCoreApplication::translate("SerialPorts", "built-in serial port");
        break;
    case Kind::Other:
        break;
    }
    for (const QString &part : {description, manufacturer})
        if (!part.isEmpty())
            parts << part;
    if (!serialNumber.isEmpty())
        parts << QCoreApplication::translate("SerialPorts", "serial %1", "a serial number")
                     .arg(serialNumber);
    if (vendorId && productId)
        parts << QStringLiteral("ID %1:%2")
                     .arg(*vendorId, 4, 16, QLatin1Char('0'))
                     .arg(*productId, 4, 16, QLatin1Char('0'));
    return parts.join(
        QCoreApplication::translate("SerialPorts", ", ", "between what is known of a port"));
}

QString examplePortName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM3");
#else
    return QStringLiteral("ttyUSB0");
#endif
}

QList<SerialPortEntry> availableSerialPorts(QString *error)
{
    QList<SerialPortEntry> ports;
    if (error)
        error->clear();
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
#ifdef Q_OS_WIN
    // The registry's table says which ports there are; the device manager's description, maker
    // and serial number tell two adapters apart.
    QHash<QString, QSerialPortInfo> known;
    for (const QSerialPortInfo &info : infos)
        known.insert(info.portName().toUpper(), info);
    for (const QString &name : registryPortNames(error)) {
        SerialPortEntry entry;
        const auto info = known.constFind(name.toUpper());
        if (info != known.cend())
            entry = entryFor(*info);
        // The name opens the port as typed, ports 10 and above too.
        entry.name = entry.systemLocation = name;
        ports.append(entry);
    }
#else
    for (const QSerialPortInfo &info : infos)
        ports.append(entryFor(info));
#endif
    return ports;
}
