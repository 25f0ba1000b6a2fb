#pragma once

#include "link/DeviceModel.h"

#include <QList>
#include <QString>

#include <optional>

// Why a port could not be used, as facts: each front end words them when it shows them
// (EngineText has the wording both share).

// A program that holds a port: its name where the system shows it, and its process number.
struct PortHolder
{
    QString program;
    qint64 pid = 0;

    bool operator==(const PortHolder &) const = default;
};

// Why a port did not open.
struct OpenFailure
{
    enum class Kind {
        None,
        NoPortGiven,
        NotFound,
        NotATerminal,
        // Held by other programs (named in holders where the system shows them).
        Busy,
        // Locked by the file lockPath, which does not say who holds it.
        LockedByUnreadableFile,
        TooManyFiles,
        PermissionDenied,
        // The system's words in systemText.
        Other,
        // Device servers: the port text cannot be used (PortAddress::problem says why).
        InvalidAddress,
        // The program's network part could not be loaded (systemText says why).
        NetworkPartMissing,
        ConnectTimedOut,
        ConnectionRefused,
        HostNotFound,
        ServerOutOfFiles,
        // The connection could not be made for another reason (systemText).
        ServerUnreachable,
        StoppedConnecting,
    };
    // Who may open a device the user may not: its group's members, or its owner alone.
    enum class Access { Unknown, Group, OwnerOnly };

    Kind kind = Kind::None;
    QList<PortHolder> holders;
    QString lockPath;
    QString systemText;
    Access access = Access::Unknown;
    // The group (Access::Group) or the owner (Access::OwnerOnly).
    QString accessName;
    int timeoutMs = 0;

    bool failed() const { return kind != Kind::None; }
};

// A lock file that named no program and that nobody held, taken away as the port was opened:
// what a program that ended while it made the file leaves (it is made first, then written).
struct StaleLock
{
    QString path;
    // Empty, rather than holding what names no process.
    bool empty = false;
    // How long it had not changed, in whole seconds.
    qint64 ageSeconds = 0;

    bool operator==(const StaleLock &) const = default;
};

// Why a device server's line could not be set to what an attempt needs.
struct LineFailure
{
    enum class Kind {
        None,
        // The server never answered the offer to control its line.
        NoControlAnswer,
        // The server does not let its line be set from here.
        ControlRefused,
        // The server did not confirm every setting in time.
        NotConfirmed,
        // The server confirmed other settings than those asked for.
        Kept,
    };

    // What the server confirmed, as it said it (it may be no setting the device knows).
    struct Answered
    {
        quint32 baud = 0;
        quint32 dataBits = 0;
        // The RFC 2217 parity code: 1 none, 2 odd, 3 even, 4 mark, 5 space.
        quint32 parity = 0;
        // The RFC 2217 stop code: 1 one, 2 two, 3 one and a half.
        quint32 stopBits = 0;
    };

    Kind kind = Kind::None;
    DeviceModel::LineSettings asked;
    Answered kept;
    int timeoutMs = 0;

    bool failed() const { return kind != Kind::None; }
    // The answered values as line settings of the device, when they are that.
    std::optional<DeviceModel::LineSettings> keptLine() const;
};

// Why an open line went away.
enum class LossCause {
    None,
    // The adapter was pulled out, or the connection dropped.
    Gone,
    // The device server closed the connection.
    ServerClosed,
    // The device server broke the Telnet protocol (an overlong or broken negotiation).
    ProtocolError,
    // The device server stopped taking what was sent.
    SendTimedOut,
};

// Plain English for the trace, which is never translated.
QString traceText(const OpenFailure &failure);
QString traceText(const LineFailure &failure);
