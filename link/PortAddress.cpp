#include "link/PortAddress.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <algorithm>

namespace {

// Parsed by the system, not by Qt Network, which the programs load only when a device server's
// port is used. A zone ("fe80::1%eth0") names the interface and is left to the connection.
bool isIpv6Literal(const QString &host)
{
    const QByteArray address = host.section(u'%', 0, 0).toLatin1();
    in6_addr parsed{};
    return !address.isEmpty() && inet_pton(AF_INET6, address.constData(), &parsed) == 1;
}

struct Scheme
{
    QLatin1StringView prefix;
    PortAddress::Kind kind;
};

constexpr Scheme Schemes[] = {
    {QLatin1StringView("rfc2217://"), PortAddress::Kind::Rfc2217},
    {QLatin1StringView("tcp://"), PortAddress::Kind::RawTcp},
};

} // namespace

PortAddress PortAddress::parse(const QString &text)
{
    PortAddress address;
    address.text = text.trimmed();
    QStringView rest;
    for (const Scheme &scheme : Schemes) {
        if (address.text.startsWith(scheme.prefix, Qt::CaseInsensitive)) {
            address.kind = scheme.kind;
            rest = QStringView(address.text).mid(scheme.prefix.size());
            break;
        }
    }
    if (!address.isNetwork()) {
        address.devicePath = localDevicePath(address.text);
        return address;
    }

    const auto refuse = [&](Problem problem) {
        address.problem = problem;
        address.host.clear();
        address.port = 0;
        return address;
    };

    QStringView portText;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return refuse(Problem::NoClosingBracket);
        address.host = rest.mid(1, close - 1).toString();
        const QStringView after = rest.mid(close + 1);
        if (!after.startsWith(u':'))
            return refuse(Problem::NoPortNumber);
        portText = after.mid(1);
        if (!isIpv6Literal(address.host))
            return refuse(Problem::NoIpv6InBrackets);
    } else {
        const qsizetype colon = rest.lastIndexOf(u':');
        if (colon < 0)
            return refuse(Problem::NoPortNumber);
        address.host = rest.left(colon).toString();
        portText = rest.mid(colon + 1);
        if (address.host.contains(u':'))
            return refuse(Problem::Ipv6OutsideBrackets);
    }
    if (address.host.isEmpty())
        return refuse(Problem::NoHost);
    if (address.host.contains(u'/') || address.host.contains(u' '))
        return refuse(Problem::BadHost);
    if (portText.isEmpty())
        return refuse(Problem::NoPortNumber);
    bool isNumber = false;
    const uint port = portText.toUInt(&isNumber);
    // Digits only: "+80" or " 80" would be read as numbers too.
    const bool digitsOnly = std::all_of(portText.begin(), portText.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!isNumber || !digitsOnly || port < 1 || port > 65535)
        return refuse(Problem::BadPortNumber);
    address.port = quint16(port);
    return address;
}

QString PortAddress::usage() const
{
    return kind == Kind::RawTcp ? QStringLiteral("tcp://HOST:PORT")
                                : QStringLiteral("rfc2217://HOST:PORT");
}

QString PortAddress::localDevicePath(const QString &name)
{
    // Blanks copied in with a name are no part of it.
    const QString trimmed = name.trimmed();
#ifdef Q_OS_WIN
    return trimmed;
#else
    // A name with a folder in it is a path, relative ones from the current folder; a bare name
    // is a device in the device folder.
    if (trimmed.isEmpty() || trimmed.contains(u'/'))
        return trimmed;
    return QStringLiteral("/dev/") + trimmed;
#endif
}

QString PortAddress::identity() const
{
    if (isNetwork())
        return QStringLiteral("%1://%2:%3")
            .arg(kind == Kind::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"),
                 host.toLower())
            .arg(port);
    // A device that is not there has no real path; its name, made plain, still is one.
    const QFileInfo device(devicePath);
    const QString canonical = device.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(device.absoluteFilePath()) : canonical;
}
