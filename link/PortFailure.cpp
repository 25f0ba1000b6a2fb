/*
 * Turns the facts of a failed port opening or line setup into plain English for the trace, and
 * turns a server's confirmed line values back into the device's own settings. Both traceText
 * overloads take their first words from the kindName for their failure type, then add the details
 * that failure carries. Nothing here keeps state, so the calls need no order.
 */
#include "link/PortFailure.h"

#include "link/TelnetCodec.h"

#include <QStringList>

namespace {

QString kindName(OpenFailure::Kind kind)
{
    // No default case, so a compiler that checks enum switches can point out a new kind without
    // words here.
    switch (kind) {
    case OpenFailure::Kind::None:
        return QStringLiteral("none");
    case OpenFailure::Kind::NoPortGiven:
        return QStringLiteral("no port given");
    case OpenFailure::Kind::NotFound:
        return QStringLiteral("not found");
    case OpenFailure::Kind::NotATerminal:
        return QStringLiteral("not a serial port");
    case OpenFailure::Kind::Busy:
        return QStringLiteral("in use");
    case OpenFailure::Kind::LockedByUnreadableFile:
        return QStringLiteral("locked by an unreadable lock file");
    case OpenFailure::Kind::TooManyFiles:
        return QStringLiteral("too many files open");
    case OpenFailure::Kind::PermissionDenied:
        return QStringLiteral("permission denied");
    case OpenFailure::Kind::Other:
        return QStringLiteral("failed");
    case OpenFailure::Kind::InvalidAddress:
        return QStringLiteral("not a usable device server address");
    case OpenFailure::Kind::NetworkPartMissing:
        return QStringLiteral("network module missing");
    case OpenFailure::Kind::ConnectTimedOut:
        return QStringLiteral("connection timed out");
    case OpenFailure::Kind::ConnectionRefused:
        return QStringLiteral("connection refused");
    case OpenFailure::Kind::HostNotFound:
        return QStringLiteral("host not found");
    // Same words as TooManyFiles, so the trace text alone does not tell these two kinds apart.
    case OpenFailure::Kind::ServerOutOfFiles:
        return QStringLiteral("too many files open");
    case OpenFailure::Kind::ServerUnreachable:
        return QStringLiteral("unreachable");
    case OpenFailure::Kind::StoppedConnecting:
        return QStringLiteral("stopped while connecting");
    }
    // Reached only with a value that is none of the enumerators; the text is then empty.
    return {};
}

QString kindName(LineFailure::Kind kind)
{
    switch (kind) {
    case LineFailure::Kind::None:
        return QStringLiteral("none");
    case LineFailure::Kind::NoControlAnswer:
        return QStringLiteral("no answer to the line control offer");
    case LineFailure::Kind::ControlRefused:
        return QStringLiteral("line control refused");
    case LineFailure::Kind::NotConfirmed:
        return QStringLiteral("not confirmed");
    case LineFailure::Kind::Kept:
        return QStringLiteral("kept other settings");
    }
    return {};
}

} // namespace

// Gives a value only when every answered field fits the device: 8 data bits, stop code 1 and
// parity code 3 become Even8E1, while parity code 2 (odd) gives nullopt. An Answered still at its
// zeros gives nullopt too.
std::optional<DeviceModel::LineSettings> LineFailure::keptLine() const
{
    if (kept.dataBits != Rfc2217::Datasize8 || kept.stopBits != Rfc2217::Stopsize1)
        return std::nullopt;
    DeviceModel::LineSettings line;
    line.baud = int(kept.baud);
    if (kept.parity == Rfc2217::ParityEven)
        line.format = DeviceModel::Format::Even8E1;
    else if (kept.parity == Rfc2217::ParityNone)
        line.format = DeviceModel::Format::None8N1;
    else
        return std::nullopt;
    // The baud rate is first judged here, together with the format, so both must be filled in
    // before.
    if (!line.isDeviceSetting())
        return std::nullopt;
    return line;
}

QString traceText(const OpenFailure &failure)
{
    // The kind comes first and empty details add no part: a Busy failure with one holder reads "in
    // use, held by minicom 1234". The access fields and timeoutMs are not written.
    QStringList parts{kindName(failure.kind)};
    for (const PortHolder &holder : failure.holders)
        parts << QStringLiteral("held by %1 %2").arg(holder.program).arg(holder.pid);
    if (!failure.lockPath.isEmpty())
        parts << failure.lockPath;
    if (!failure.systemText.isEmpty())
        parts << failure.systemText;
    return parts.join(QStringLiteral(", "));
}

QString traceText(const LineFailure &failure)
{
    QString text = kindName(failure.kind) + QStringLiteral(" (asked ") + failure.asked.toString();
    // The raw codes are written, not keptLine(), which has no value for settings the device does
    // not know.
    if (failure.kind == LineFailure::Kind::Kept)
        text += QStringLiteral(", kept %1 baud, %2 data bits, parity code %3, stop code %4")
                    .arg(failure.kept.baud)
                    .arg(failure.kept.dataBits)
                    .arg(failure.kept.parity)
                    .arg(failure.kept.stopBits);
    return text + u')';
}
