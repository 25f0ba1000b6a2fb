#pragma once

#include <QString>

// What a port text names: a local serial port (a device name or path), or a serial line that a
// device server offers over the network, "rfc2217://HOST:PORT" (the line settings are set from
// here) or "tcp://HOST:PORT" (they are fixed at the server). A host that is an IPv6 address is
// written in brackets: "rfc2217://[::1]:4000". Parsed once, where the text is taken, and handed
// on with every result that names the port.
struct PortAddress
{
    enum class Kind { Local, Rfc2217, RawTcp };
    // Why a device server's port text cannot be used.
    enum class Problem {
        None,
        NoClosingBracket,
        NoPortNumber,
        NoIpv6InBrackets,
        Ipv6OutsideBrackets,
        NoHost,
        BadHost,
        BadPortNumber,
    };

    Kind kind = Kind::Local;
    // The text as typed, blanks around it dropped.
    QString text;
    // For a local port: the device it opens ("/dev/ttyUSB0" for "ttyUSB0" on Unix).
    QString devicePath;
    // For a network port: the host without brackets and the port number.
    QString host;
    quint16 port = 0;
    Problem problem = Problem::None;

    bool isNetwork() const { return kind != Kind::Local; }
    bool isValid() const { return problem == Problem::None; }
    // How messages and the trace name the port: the device path of a local port, the text as
    // typed of a device server's.
    QString shownName() const { return isNetwork() ? text : devicePath; }
    // "rfc2217://HOST:PORT" or "tcp://HOST:PORT": the form a network port text must take.
    QString usage() const;
    // The port itself, whatever name it was given: a local port's device through any links, a
    // device server's scheme, host in any letter case, and port. Two texts with one identity
    // name one port, which takes one device at a time.
    QString identity() const;

    static PortAddress parse(const QString &text);
    // The device a local port name stands for: on Unix a bare name is the device of that name in
    // /dev, a path is used as given (a relative one from the current folder).
    static QString localDevicePath(const QString &name);
};
