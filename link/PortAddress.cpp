#include "PortAddress.h"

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

QString usage(const PortAddress &address)
{
    return address.kind == PortAddress::Kind::Rfc2217 ? QStringLiteral("rfc2217://HOST:PORT")
                                                      : QStringLiteral("tcp://HOST:PORT");
}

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
    if (!address.isNetwork())
        return address;

    const auto refuse = [&](const QString &why) {
        address.problem
            = QStringLiteral("\"%1\" %2: write it as %3.").arg(address.text, why, usage(address));
        address.host.clear();
        address.port = 0;
        return address;
    };

    QStringView portText;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return refuse(QStringLiteral("has an IPv6 address without its closing bracket"));
        address.host = rest.mid(1, close - 1).toString();
        const QStringView after = rest.mid(close + 1);
        if (!after.startsWith(u':'))
            return refuse(QStringLiteral("has no port number"));
        portText = after.mid(1);
        if (!isIpv6Literal(address.host))
            return refuse(QStringLiteral("has no IPv6 address in its brackets"));
    } else {
        const qsizetype colon = rest.lastIndexOf(u':');
        if (colon < 0)
            return refuse(QStringLiteral("has no port number"));
        address.host = rest.left(colon).toString();
        portText = rest.mid(colon + 1);
        if (address.host.contains(u':'))
            return refuse(QStringLiteral("has an IPv6 address outside brackets"));
    }
    if (address.host.isEmpty())
        return refuse(QStringLiteral("names no host"));
    if (address.host.contains(u'/') || address.host.contains(u' '))
        return refuse(QStringLiteral("has a host name that cannot be one"));
    if (portText.isEmpty())
        return refuse(QStringLiteral("has no port number"));
    bool isNumber = false;
    const uint port = portText.toUInt(&isNumber);
    // Digits only: "+80" or " 80" would be read as numbers too.
    const bool digitsOnly = std::all_of(portText.begin(), portText.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!isNumber || !digitsOnly || port < 1 || port > 65535)
        return refuse(QStringLiteral("has no port number from 1 to 65535 after the host"));
    address.port = quint16(port);
    return address;
}

QString PortAddress::formsText()
{
    return QStringLiteral(
        "A serial port: a name such as ttyUSB0, or a path.\n"
        "A device server: rfc2217://HOST:PORT (its line settings are set from here) or "
        "tcp://HOST:PORT (its line settings are fixed at the server); an IPv6 address goes in "
        "brackets, rfc2217://[::1]:4000.");
}
