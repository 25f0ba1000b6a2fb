/*
 * Collects what the entries of one run have in common and copies it into each new entry, and finds
 * the serial number of the adapter behind a port. The context is filled once from the plan and the
 * system; entries are then built from it and a plan unit, so they agree on host, user and plan.
 * The adapter lookup uses none of that state: it matches the port against a list of ports.
 */
#include "fleet/RecordContext.h"

#include "link/PortAddress.h"
#include "utils/AppVersion.h"
#include "utils/SerialPorts.h"

#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr size_t NameBufferSize = 16384;
#endif

// The account the program runs as; the environment only where the system does not say.
QString userName()
{
#ifdef Q_OS_UNIX
    std::vector<char> buffer(NameBufferSize);
    passwd entry = {};
    passwd *found = nullptr;
    // A return of 0 with found still null means that the account has no entry, so both are tested.
    // The name lies in buffer and is copied into the QString before buffer goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::geteuid()) : user;
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

bool RecordContext::isUsableOperator(const QString &name)
{
    // The length counts UTF-16 units, so a character outside the basic plane uses up two of the
    // 64.
    return !name.trimmed().isEmpty() && name.size() <= MaxOperatorLength
        && PlanText::isPlainText(name) && name == PlanText::stripBlanks(name);
}

RecordContext RecordContext::current(const QString &tool, const Plan &plan,
                                     const QString &operatorName)
{
    RecordContext context;
    context.tool = tool;
    context.toolVersion = AppVersion::fileVersion();
    context.host = QSysInfo::machineHostName();
    context.user = userName();
    context.operatorName = operatorName;
    context.planFile = plan.path;
    context.planSha256 = plan.sha256;
    return context;
}

RecordEntry RecordContext::entryFor(const PlanUnit &unit, const QString &port, int attempt) const
{
    RecordEntry entry;
    entry.tool = tool;
    entry.toolVersion = toolVersion;
    entry.host = host;
    entry.user = user;
    entry.operatorName = operatorName;
    entry.planFile = planFile;
    entry.planSha256 = planSha256;
    entry.unit = unit.unit;
    entry.attempt = attempt;
    entry.port = port;
    entry.model = unit.model;
    entry.planned.address = unit.address;
    entry.planned.channel = unit.channel;
    entry.planned.line = unit.line;
    return entry;
}

QString RecordContext::adapterSerialOf(const QString &port)
{
    if (PortAddress::parse(port).isNetwork())
        return {};
    return adapterSerialOf(port, availableSerialPorts());
}

QString RecordContext::adapterSerialOf(const QString &port, const QList<SerialPortEntry> &ports)
{
    const PortAddress address = PortAddress::parse(port);
    if (address.isNetwork())
        return {};
    // A port may be typed by another of its names (/dev/serial/by-id/...).
    const QString path = address.devicePath;
    // The canonical path is empty when the path does not exist. Without the emptiness test below,
    // a missing port would match a listed one whose location is missing too.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const SerialPortEntry &entry : ports) {
        if (entry.serialNumber.isEmpty())
            continue;
        if (entry.name == port.trimmed() || entry.systemLocation == path
            || (!canonical.isEmpty()
                && QFileInfo(entry.systemLocation).canonicalFilePath() == canonical))
            return entry.serialNumber;
    }
    return {};
}
