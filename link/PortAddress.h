#pragma once

#include <QString>

// What a port text names: a local serial port (a device name or path), or a serial line that a
// device server offers over the network, "rfc2217://HOST:PORT" (the line settings are set from
// here) or "tcp://HOST:PORT" (they are fixed at the server). A host that is an IPv6 address is
// written in brackets: "rfc2217://[::1]:4000".
struct PortAddress
{
    enum class Kind { Local, Rfc2217, RawTcp };

    Kind kind = Kind::Local;
    // The text as typed, blanks around it dropped: what every message and the trace name.
    QString text;
    // For a network port: the host without brackets and the port number.
    QString host;
    quint16 port = 0;
    // For a network port text that cannot be used, a sentence naming it and saying why
    // ("\"tcp://gw\" has no port number: write it as tcp://HOST:PORT."); empty when it can be.
    QString problem;

    bool isNetwork() const { return kind != Kind::Local; }
    bool isValid() const { return problem.isEmpty(); }

    static PortAddress parse(const QString &text);
    // The forms a port text may take, for a tooltip or a help text.
    static QString formsText();
};
