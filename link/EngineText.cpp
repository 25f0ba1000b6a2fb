/*
 * Words the outcomes of opening, setting up, reading and writing a port as translated sentences,
 * worked out from the arguments with no state kept between calls. A read's outcome enters through
 * readFailure, which hands a port that did not open, a line that was not set and a port lost
 * midway to the functions for those cases, and judges silence itself from the recorded attempts.
 * The failure functions return an empty string when there is nothing to report. Smaller pieces,
 * such as lists, seconds and holders, are worded once and set into the longer sentences.
 */
#include "link/EngineText.h"

#include "link/TelnetCodec.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Has to agree with the word "six" spelled out in the last part of readFailure: changing one
// without the other makes that sentence state a wrong count.
constexpr int ScanLength = 6;
// A double, so that the division in seconds() keeps the fraction: 1500 ms becomes 1.5, where whole
// numbers would give 1.
constexpr double MsPerSecond = 1000;

bool isNetwork(const PortAddress &port)
{
    return port.isNetwork();
}

// Keeps the order of the attempts. An empty result also serves readFailure as the answer "no
// attempt ended this way".
QStringList linesWith(const ReadResult &result, AttemptOutcome outcome)
{
    QStringList lines;
    for (const Attempt &attempt : result.attempts)
        if (attempt.outcome == outcome)
            lines << attempt.line.toString();
    return lines;
}

// What a device server confirmed when it kept other settings: "9600 8N1" for the device's own
// settings, "115200 7O2" for others in the same notation.
QString keptNotation(const LineFailure &failure)
{
    // Settings that keptLine can express are worded by the model's own toString; the raw codes
    // below are worked out only when it returns nothing.
    if (const std::optional<DeviceModel::LineSettings> line = failure.keptLine())
        return line->toString();
    // Indexed by the parity code less Rfc2217::ParityNone, so the letters must stay in the order
    // of the codes. It is a list of single characters, not a string literal, so sizeof gives 5
    // with no terminator counted.
    static const char ParityLetters[] = {'N', 'O', 'E', 'M', 'S'};
    const LineFailure::Answered &kept = failure.kept;
    // The code comes from the server and becomes an array index further down, so both ends of its
    // range are checked.
    const bool parityKnown = kept.parity >= Rfc2217::ParityNone
        && kept.parity < Rfc2217::ParityNone + sizeof ParityLetters;
    // Stays empty for a stop size code other than 1, 2 or 3, and the test below takes empty as
    // unknown. Code 3 means one and a half stop bits in RFC 2217.
    QString stop;
    if (kept.stopBits == 1 || kept.stopBits == 2)
        stop = QString::number(kept.stopBits);
    else if (kept.stopBits == 3)
        stop = QStringLiteral("1.5");
    // One field that the short notation cannot show is enough to give all four as raw numbers. A
    // stop size code of 0 beside 9600 baud and data size 8 reads "9600 baud with data size code 8,
    // ... and stop size code 0".
    if (!parityKnown || stop.isEmpty() || kept.dataBits < 5 || kept.dataBits > 8)
        return EngineText::tr("%1 baud with data size code %2, parity code %3 and stop size "
                              "code %4")
            .arg(kept.baud)
            .arg(kept.dataBits)
            .arg(kept.parity)
            .arg(kept.stopBits);
    // Only reached with a known parity, so the index is 0 to 4. Five data bits, no parity and stop
    // size code 3 at 9600 baud give "9600 5N1.5".
    return QStringLiteral("%1 %2%3%4")
        .arg(kept.baud)
        .arg(kept.dataBits)
        .arg(QChar::fromLatin1(ParityLetters[kept.parity - Rfc2217::ParityNone]))
        .arg(stop);
}

} // namespace

// One item comes back as it is, and no items give an empty string. The separator goes through tr,
// so a translation can use its own punctuation.
QString EngineText::list(const QStringList &items)
{
    return items.join(tr(", ", "between the items of a list"));
}

QString EngineText::oneOf(const QStringList &items)
{
    // With fewer than two items there is no "or" to write: the join returns the single item, or an
    // empty string for none. It also keeps last() below from being called on an empty list, which
    // Qt does not allow.
    if (items.size() < 2)
        return items.join(QString());
    // The items before the last are joined by list(). For 9600, 19200 and 38400 that gives "9600,
    // 19200", then "or 38400" follows.
    return tr("%1 or %2", "the last of a list of choices")
        .arg(list(items.first(items.size() - 1)), items.last());
}

// The separator has a translator's note of its own, so it can be translated differently from the
// one in list() although the English is the same.
QString EngineText::settingsList(const QStringList &settings)
{
    return settings.join(tr(", ", "between the settings of a device"));
}

QString EngineText::channel(int channel)
{
    return tr("channel %1").arg(channel);
}

// The reason must be a whole sentence with its own full stop, because the second sentence follows
// it directly after a space.
QString EngineText::nothingWritten(const QString &why)
{
    return tr("%1 Nothing was written.", "after why nothing was written").arg(why);
}

QString EngineText::outOfRange(const QString &settings)
{
    return tr("%1 is not what the device can hold. Nothing was written.").arg(settings);
}

// A fragment, in lower case and without a full stop, like the texts for a finished write and for
// progress below. outOfRange and nothingWritten return full sentences instead.
QString EngineText::alreadyHolds(const QString &settings)
{
    return tr("already holds %1; nothing was sent").arg(settings);
}

QString EngineText::wroteVerified(const QString &written)
{
    return tr("wrote %1, verified").arg(written);
}

QString EngineText::wroteButHolds(const QString &written, const QString &held)
{
    return tr("wrote %1, but the device holds %2").arg(written, held);
}

// The reason may hold text with percent signs. Both values go into one arg call, which fills the
// places in a single pass, so a "%1" inside a value is left as it stands.
QString EngineText::wroteButLost(const QString &written, const QString &why)
{
    return tr("wrote %1, but before it was read back: %2").arg(written, why);
}

QString EngineText::writingAt(const QString &settings, const DeviceModel::LineSettings &current)
{
    return tr("writing %1 at %2").arg(settings, current.toString());
}

QString EngineText::languageRefused(const Language::Choice &choice)
{
    // A refusal that came from the system's setting is not reported. Past this point, a source
    // other than the option is named as the environment variable, so a new source needs a branch
    // of its own below.
    if (choice.refusedFrom == Language::Choice::Given::System)
        return {};
    const QString named = choice.refusedFrom == Language::Choice::Given::Option
        ? QStringLiteral("--language")
        : QStringLiteral("OSTREL_LANGUAGE");
    return tr("%1 takes %2, not '%3'",
              "--language or OSTREL_LANGUAGE, the languages, the code given")
        .arg(named, oneOf(Language::available()), choice.refused);
}

// Whole seconds show no decimals: 5000 gives "5 s" and 2500 gives "2.5 s".
QString EngineText::seconds(int ms)
{
    return tr("%1 s", "seconds").arg(ms / MsPerSecond);
}

QString EngineText::bandRange(const DeviceModel::Band &band)
{
    // Channels count from 0, so the band ends at ChannelCount - 1: with 32 channels the two
    // frequencies are those of channels 0 and 31.
    return tr("%1 to %2 MHz")
        .arg(band.frequencyMhz(0))
        .arg(band.frequencyMhz(DeviceModel::ChannelCount - 1));
}

QString EngineText::staleLockRemoved(const StaleLock &lock)
{
    // tr takes its plural count as an int, while the age is a 64-bit number. It is cut to the
    // largest int before the cast: 3000000000 becomes 2147483647 instead of wrapping to a negative
    // count.
    const int seconds = int(std::min<qint64>(lock.ageSeconds, std::numeric_limits<int>::max()));
    // Both sentences say the file was removed, but nothing is deleted here: the caller must have
    // done it already. tr fills %n from the count, and arg fills the path afterwards.
    if (lock.empty)
        return tr("The lock file %1 was empty and unchanged for %n s, and no program held it: a "
                  "program that ended while it made the file left it. It was removed.",
                  nullptr, seconds)
            .arg(QDir::toNativeSeparators(lock.path));
    return tr("The lock file %1 named no program, was unchanged for %n s, and no program held "
              "it. It was removed.",
              nullptr, seconds)
        .arg(QDir::toNativeSeparators(lock.path));
}

// A holder whose program name is unknown is given by its process number alone. No holders give an
// empty string, so openFailure checks for that before it builds "in use by".
QString EngineText::holders(const QList<PortHolder> &holders)
{
    QStringList named;
    for (const PortHolder &holder : holders)
        named << (holder.program.isEmpty() ? tr("process %1").arg(holder.pid)
                                           : tr("%1 (process %2)", "a program and its number")
                                                 .arg(holder.program)
                                                 .arg(holder.pid));
    return list(named);
}

QString EngineText::addressProblem(const PortAddress &port)
{
    const QString &text = port.text;
    // There is no default label, so a compiler can warn when a new problem has no sentence. The
    // return after the switch serves a value outside the enumeration. The other switches over a
    // kind or an ending follow the same pattern.
    switch (port.problem) {
    case PortAddress::Problem::None:
        return {};
    case PortAddress::Problem::NoClosingBracket:
        return tr("\"%1\" has an IPv6 address without its closing bracket: write it as %2.")
            .arg(text, port.usage());
    case PortAddress::Problem::NoPortNumber:
        return tr("\"%1\" has no port number: write it as %2.").arg(text, port.usage());
    case PortAddress::Problem::NoIpv6InBrackets:
        return tr("\"%1\" has no IPv6 address in its brackets: write it as %2.")
            .arg(text, port.usage());
    case PortAddress::Problem::Ipv6OutsideBrackets:
        return tr("\"%1\" has an IPv6 address outside brackets: write it as %2.")
            .arg(text, port.usage());
    case PortAddress::Problem::NoHost:
        return tr("\"%1\" names no host: write it as %2.").arg(text, port.usage());
    case PortAddress::Problem::BadHost:
        return tr("\"%1\" has a host name that cannot be one: write it as %2.")
            .arg(text, port.usage());
    case PortAddress::Problem::BadPortNumber:
        return tr("\"%1\" has no port number from 1 to 65535 after the host: write it as %2.")
            .arg(text, port.usage());
    }
    return {};
}

QString EngineText::openFailure(const OpenFailure &failure, const PortAddress &port)
{
    const QString name = port.shownName();
    switch (failure.kind) {
    case OpenFailure::Kind::None:
        return {};
    case OpenFailure::Kind::NoPortGiven:
        return tr("No serial port is given.");
    case OpenFailure::Kind::NotFound:
        return tr("The serial port \"%1\" does not exist.").arg(name);
    case OpenFailure::Kind::NotATerminal:
        return tr("\"%1\" is not a serial port.").arg(name);
    case OpenFailure::Kind::Busy:
        // The port can be known to be busy without its holders being known; the sentence then
        // names none.
        if (failure.holders.isEmpty())
            return tr("The serial port \"%1\" is in use by another program.").arg(name);
        return tr("The serial port \"%1\" is in use by %2.").arg(name, holders(failure.holders));
    case OpenFailure::Kind::LockedByUnreadableFile:
        return tr("The serial port \"%1\" is locked by the file %2, which does not say which "
                  "program holds it. If no program uses the port, remove that file.")
            .arg(name, failure.lockPath);
    case OpenFailure::Kind::TooManyFiles:
        return tr("The serial port \"%1\" could not be opened: too many files are open (the "
                  "open-file limit is reached). Close other programs, or use fewer ports at once.")
            .arg(name);
    case OpenFailure::Kind::PermissionDenied:
        // The access decides what accessName holds: the group's name for Group, the owner's for
        // OwnerOnly. Unknown leaves only this inner switch and reaches the general sentence below
        // it, which uses no name.
        switch (failure.access) {
        case OpenFailure::Access::Group:
            return tr("You are not allowed to use the serial port \"%1\". The device belongs to "
                      "the group \"%2\"; your user must be a member of that group (log in again "
                      "after adding it).")
                .arg(name, failure.accessName);
        case OpenFailure::Access::OwnerOnly:
            return tr("You are not allowed to use the serial port \"%1\". Only its owner (%2) may "
                      "open it. Ask an administrator to give it a group you belong to, for "
                      "example with a udev rule that sets GROUP=\"dialout\" and MODE=\"0660\".")
                .arg(name, failure.accessName);
        case OpenFailure::Access::Unknown:
            break;
        }
        return tr("You are not allowed to use the serial port \"%1\".").arg(name);
    // The system's text is set before a full stop, so it should not bring its own.
    case OpenFailure::Kind::Other:
        return tr("The serial port \"%1\" could not be opened: %2.").arg(name, failure.systemText);
    // The sentence is made from the problem recorded in the port, not from the failure, so the
    // port passed in must be the one that failed to open.
    case OpenFailure::Kind::InvalidAddress:
        return addressProblem(port);
    // The text in brackets is the loader's problem, which UnavailableLine in the line factory
    // stores in systemText when the network module cannot be loaded.
    case OpenFailure::Kind::NetworkPartMissing:
        return tr("The device server \"%1\" cannot be reached: this installation lacks its "
                  "network part (%2). Install the program again.")
            .arg(name, failure.systemText);
    case OpenFailure::Kind::ConnectTimedOut:
        return tr("The device server \"%1\" did not take the connection within %2: check the "
                  "host, the port number and the network.")
            .arg(name, seconds(failure.timeoutMs));
    case OpenFailure::Kind::ConnectionRefused:
        return tr("The device server \"%1\" refused the connection: check the port number and "
                  "that the server is running.")
            .arg(name);
    // Names the host by itself as well as the whole port, since the host is the part to check.
    case OpenFailure::Kind::HostNotFound:
        return tr("The host \"%1\" of \"%2\" was not found: check its name and the network.")
            .arg(port.host, name);
    // The limit meant is the one on this computer, as the advice to close programs or use fewer
    // ports shows. The wording matches TooManyFiles for that reason.
    case OpenFailure::Kind::ServerOutOfFiles:
        return tr("The device server \"%1\" could not be reached: too many files are open (the "
                  "open-file limit is reached). Close other programs, or use fewer ports at once.")
            .arg(name);
    case OpenFailure::Kind::ServerUnreachable:
        return tr("The device server \"%1\" could not be reached: %2.")
            .arg(name, failure.systemText);
    case OpenFailure::Kind::StoppedConnecting:
        return tr("Stopped before the connection to \"%1\" was made.").arg(name);
    }
    return {};
}

QString EngineText::lineFailure(const LineFailure &failure, const PortAddress &port)
{
    const QString name = port.shownName();
    switch (failure.kind) {
    case LineFailure::Kind::None:
        return {};
    case LineFailure::Kind::NoControlAnswer:
        return tr("The device server \"%1\" did not confirm the line settings %2 within %3: is "
                  "its port set up for RFC 2217? A port with fixed settings is written "
                  "tcp://HOST:PORT.")
            .arg(name, failure.asked.toString(), seconds(failure.timeoutMs));
    case LineFailure::Kind::ControlRefused:
        return tr("The device server \"%1\" does not let its line settings be changed from here. "
                  "A port with fixed settings is written tcp://HOST:PORT.")
            .arg(name);
    // Differs from NoControlAnswer only in its advice: here the server itself is doubted, and no
    // address for a port with fixed settings is offered.
    case LineFailure::Kind::NotConfirmed:
        return tr("The device server \"%1\" did not confirm the line settings %2 within %3: "
                  "check that it is an RFC 2217 server.")
            .arg(name, failure.asked.toString(), seconds(failure.timeoutMs));
    // The kept settings may come as raw codes when they have no short notation, so the sentence
    // has to read well with either form in that place.
    case LineFailure::Kind::Kept:
        return tr("The device server \"%1\" kept %2 when asked for %3: its port may be fixed to "
                  "one setting, so set the device's line there.")
            .arg(name, keptNotation(failure), failure.asked.toString());
    }
    return {};
}

QString EngineText::portLost(const PortAddress &port, LossCause cause)
{
    // The cause is looked at only for a network port; a serial port gets the same sentence
    // whatever the cause.
    if (!isNetwork(port))
        return tr("The serial port \"%1\" was disconnected: check the adapter and its cable, then "
                  "try again.")
            .arg(port.shownName());
    // Only a protocol error has its own advice. The remaining causes share the sentence about a
    // lost connection, so a new cause falls there unless it is tested first.
    if (cause == LossCause::ProtocolError)
        return tr("The device server \"%1\" broke the Telnet protocol (an overlong or broken "
                  "negotiation), so the connection was closed: check that its port is set up for "
                  "RFC 2217, then try again.")
            .arg(port.shownName());
    return tr("The connection to the device server \"%1\" was lost: check the network and the "
              "server, then try again.")
        .arg(port.shownName());
}

// Repeats the branches of portLost with whole sentences instead of inserting "during the scan",
// because translations may need another word order. A change to the cases belongs in both.
QString EngineText::portLostDuringScan(const PortAddress &port, LossCause cause)
{
    if (!isNetwork(port))
        return tr("The serial port \"%1\" was disconnected during the scan: check the adapter and "
                  "its cable, then read again.")
            .arg(port.shownName());
    if (cause == LossCause::ProtocolError)
        return tr("The device server \"%1\" broke the Telnet protocol during the scan (an "
                  "overlong or broken negotiation), so the connection was closed: check that its "
                  "port is set up for RFC 2217, then read again.")
            .arg(port.shownName());
    return tr("The connection to the device server \"%1\" was lost during the scan: check the "
              "network and the server, then read again.")
        .arg(port.shownName());
}

QString EngineText::readFailure(const ReadResult &result)
{
    switch (result.ending) {
    // A stopped read gives an empty string just as an answered one does, so a caller has to look
    // at the ending to tell them apart.
    case ReadResult::Ending::Answered:
    case ReadResult::Ending::Stopped:
        return {};
    case ReadResult::Ending::PortNotOpened:
        return openFailure(result.openFailure, result.port);
    case ReadResult::Ending::LineNotSet:
        return lineFailure(result.lineFailure, result.port);
    case ReadResult::Ending::PortLost:
        return portLostDuringScan(result.port, result.lossCause);
    // The port and its line worked but no device replied, so the attempts are judged below.
    case ReadResult::Ending::NoAnswer:
        break;
    }
    // A line fixed at a device server was never known here: the message names none.
    if (result.lineFixed) {
        // Here the outcomes serve only as yes or no, tested in the same order as for a known line:
        // flooded, cut short, garbled, then silence.
        const QString name = result.port.shownName();
        if (!linesWith(result, AttemptOutcome::Flooded).isEmpty())
            return tr("Bytes kept coming through the device server \"%1\" without a reply: is "
                      "another device or program sending on the line, or the server's line set "
                      "to another speed than the device's?")
                .arg(name);
        if (!linesWith(result, AttemptOutcome::Short).isEmpty())
            return tr("A reply came back cut short through the device server \"%1\": check the "
                      "cable and its connections.")
                .arg(name);
        if (!linesWith(result, AttemptOutcome::Garbled).isEmpty())
            return tr("Bytes came back through the device server \"%1\" but no reply: is another "
                      "device or program on the line, or the server's line set to other "
                      "settings than the device's?")
                .arg(name);
        return tr("Nothing came back through the device server \"%1\" at the line settings fixed "
                  "there: check the device, its cable and the server's line settings.")
            .arg(name);
    }
    // A line that never fell quiet says more than a reply cut short within it.
    if (const QStringList flooded = linesWith(result, AttemptOutcome::Flooded); !flooded.isEmpty())
        return tr("Bytes kept coming at %1 without a reply: is another device or program sending "
                  "on the line, or a device at another speed?")
            .arg(list(flooded));
    // The first outcome found decides the whole message, and later ones go unmentioned. With a
    // short reply at 9600 8N1 and garbled bytes at 19200 8N1, only the cut reply at 9600 8N1 is
    // reported.
    if (const QStringList cut = linesWith(result, AttemptOutcome::Short); !cut.isEmpty())
        return tr("A reply came back cut short at %1: check the cable and its connections.")
            .arg(list(cut));
    if (const QStringList garbled = linesWith(result, AttemptOutcome::Garbled); !garbled.isEmpty())
        return tr("Bytes came back at %1 but no reply: is another device or program on the line?")
            .arg(list(garbled));
    // Reached when no attempt was flooded, short or garbled, so what is left to say depends only
    // on how many were made.
    const qsizetype tried = result.attempts.size();
    if (tried == 1)
        return tr("Nothing came back at %1: check the cable, the device's power and the port.")
            .arg(result.attempts[0].line.toString());
    // Only the count is compared, not which settings were tried. This case gives the number as a
    // word; other counts above one appear as digits through %n below.
    if (tried == ScanLength)
        return tr("Nothing came back at any of the six line settings: check the cable, the "
                  "device's power and the port.");
    return tr("Nothing came back at any of the %n line settings: check the cable, the device's "
              "power and the port.",
              nullptr, int(tried));
}
