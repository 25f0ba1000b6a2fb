/*
 * Turns the command line of a device command into a CliRequest, or into the help, version or
 * refusal text to show instead. The constructor registers just the options its command takes;
 * parse then lets m_commandLine split the arguments and hands a line that is to run to
 * readRequest. That goes through the ports, the common options and the write options in this
 * order, because later steps use what earlier ones stored: the port list, the line list, the band
 * and the address step. The first step that fails leaves its text in m_commandLine and ends the
 * reading, so one refusal names one problem.
 */
#include "cli/RequestParser.h"

#include "cli/CommandSynopsis.h"
#include "cli/ExitStatus.h"
#include "link/EngineText.h"
#include "link/PortAddress.h"
#include "link/ValueText.h"

#include <QHash>

#include <algorithm>

using DeviceModel::LineSettings;
using Command = CliRequest::Command;

namespace {

// Used both to recognise a command and to name it in messages and help, so the two cannot drift
// apart.
const QString PortsName = QStringLiteral("ports");
const QString ReadName = QStringLiteral("read");
const QString WriteName = QStringLiteral("write");

// How a port is named, as this system names ports.
QString portNameText()
{
#ifdef Q_OS_WIN
    return RequestParser::tr("a port name such as COM3");
#else
    return RequestParser::tr("a port name such as ttyUSB0 or a path such as /dev/ttyUSB0");
#endif
}

// The usage lines for the command's help. The empty list at the end is reached only by a value
// outside the three enumerators.
QStringList synopses(Command command)
{
    switch (command) {
    case Command::Ports:
        return CommandSynopsis::ports();
    case Command::Read:
        return CommandSynopsis::read();
    case Command::Write:
        return CommandSynopsis::write();
    }
    return {};
}

// The paragraph for the command's help. The line breaks are part of the text, and the whole
// literal is the key for its translation: after a change here the translations no longer match
// until they are updated.
QString purpose(Command command)
{
    switch (command) {
    case Command::Ports:
        return RequestParser::tr(
            "Lists the machine's serial ports with what the system knows of each:\n"
            "description, manufacturer, serial number, USB vendor:product. Opens no port.");
    case Command::Read:
        return RequestParser::tr(
            "Reads each device's line settings, radio address and channel. Without --line it\n"
            "tries 9600 8E1, 9600 8N1, 19200 8E1, 19200 8N1, 38400 8E1 and 38400 8N1 in turn\n"
            "(up to about 9 s), or from the --line-hint one on, the others after it in\n"
            "that order; with --line only those given, in that order (about 1.35 s each,\n"
            "the last listening 1 s more for a late reply).");
    case Command::Write:
        return RequestParser::tr(
            "Changes only what a --set option names and keeps the rest as the device holds\n"
            "it: the device is read first (at the --line settings when given), unless one\n"
            "--line and every value are given. A device that already holds the settings is\n"
            "sent nothing. The device sends no acknowledgement, so after writing it is read\n"
            "back at its new line settings until it answers or the verify timeout runs out.");
    }
    return {};
}

// Why a device server's port text cannot be used, after "--port".
QString portProblem(const PortAddress &address)
{
    using Problem = PortAddress::Problem;
    // An empty text means no problem, so callers ask isValid() first. In each message %1 is the
    // text as typed and %2 the form to write instead. Both go into one arg call, which fills them
    // in a single pass, so a "%2" inside the user's text is not replaced in turn.
    switch (address.problem) {
    case Problem::None:
        return {};
    case Problem::NoClosingBracket:
        return RequestParser::tr("--port \"%1\" has an IPv6 address without its closing bracket: "
                                 "write it as %2")
            .arg(address.text, address.usage());
    case Problem::NoPortNumber:
        return RequestParser::tr("--port \"%1\" has no port number: write it as %2")
            .arg(address.text, address.usage());
    case Problem::NoIpv6InBrackets:
        return RequestParser::tr(
                   "--port \"%1\" has no IPv6 address in its brackets: write it as %2")
            .arg(address.text, address.usage());
    case Problem::Ipv6OutsideBrackets:
        return RequestParser::tr(
                   "--port \"%1\" has an IPv6 address outside brackets: write it as %2")
            .arg(address.text, address.usage());
    case Problem::NoHost:
        return RequestParser::tr("--port \"%1\" names no host: write it as %2")
            .arg(address.text, address.usage());
    case Problem::BadHost:
        return RequestParser::tr("--port \"%1\" has a host name that cannot be one: write it as %2")
            .arg(address.text, address.usage());
    case Problem::BadPortNumber:
        return RequestParser::tr("--port \"%1\" has no port number from 1 to 65535 after the host: "
                                 "write it as %2")
            .arg(address.text, address.usage());
    }
    return {};
}

} // namespace

// The comparison is exact and case-sensitive: "read" is found, while "Read" or "report" gives
// nullopt.
std::optional<Command> RequestParser::command(const QString &name)
{
    for (Command known : {Command::Ports, Command::Read, Command::Write})
        if (name == RequestParser::name(known))
            return known;
    return std::nullopt;
}

// Called while the members are being initialised, to build m_port, so it is static and may not
// depend on the state of the object.
QString RequestParser::portHelp()
{
#ifdef Q_OS_WIN
    return tr("The port of a device: a name as the system lists it, such as COM3 (ports 10 and "
              "above too); rfc2217://HOST:PORT is a device server's line whose settings are set "
              "from here, tcp://HOST:PORT one whose settings are fixed at the server (an IPv6 "
              "host in brackets). Give it again for more devices; they run in parallel, one "
              "device per port.");
#else
    return tr("The port of a device: a bare name (ttyUSB0) is the device of that name in /dev, a "
              "path is used as given; rfc2217://HOST:PORT is a device server's line whose "
              "settings are set from here, tcp://HOST:PORT one whose settings are fixed at the "
              "server (an IPv6 host in brackets). Give it again for more devices; they run in "
              "parallel, one device per port.");
#endif
}

QString RequestParser::name(Command command)
{
    switch (command) {
    case Command::Ports:
        return PortsName;
    case Command::Read:
        return ReadName;
    case Command::Write:
        return WriteName;
    }
    return {};
}

// m_commandLine is declared before the options and so is built before them; they can be added only
// in the body, when all of them exist. The second argument of each addOption call says what the
// option takes, in words.
RequestParser::RequestParser(const QString &programName, Command command)
    : m_command(command)
    , m_programName(programName)
    , m_commandLine(programName, name(command), synopses(command), purpose(command),
                    command == Command::Ports ? ExitStatus::portsHelpText()
                                              : ExitStatus::helpText())
{
    m_commandLine.addOptions(
        {CommandLine::versionOption(), CommandLine::languageOption(true), m_json});
    // QCommandLineParser knows only the options added to it, so the reading methods may ask only
    // for those registered for the command. The early returns here match the ones in readRequest
    // and readCommon; move an option across one of them and its reading has to move too.
    if (command == Command::Ports)
        return;
    m_commandLine.addOption(m_port, portNameText());
    m_commandLine.addOption(m_line, CommandLine::lineSettingsText());
    m_commandLine.addOption(m_model, tr("433 or 915"));
    m_commandLine.addOption(m_trace, tr("the name of the file to write"));
    m_commandLine.addOption(m_quiet);
    // Read in readCommon under the same condition.
    if (command == Command::Read)
        m_commandLine.addOption(m_lineHint, CommandLine::lineSettingsText());
    if (command != Command::Write)
        return;
    m_commandLine.addOption(m_setLine, CommandLine::lineSettingsText());
    m_commandLine.addOption(m_setAddress, CommandLine::addressText());
    // Channels count from 0, so the highest is one below the count.
    m_commandLine.addOption(m_setChannel,
                            tr("a channel from 0 to %1").arg(DeviceModel::ChannelCount - 1));
    // Both bands are named because --model has not been read yet when this text is made.
    m_commandLine.addOption(m_setFrequency,
                            tr("a frequency in whole MHz, %1 for --model 433 or %2 for --model 915")
                                .arg(EngineText::bandRange(DeviceModel::Band433),
                                     EngineText::bandRange(DeviceModel::Band915)));
    m_commandLine.addOption(m_addressStep,
                            tr("a whole number from 0 to %1").arg(DeviceModel::MaxAddress));
    m_commandLine.addOptions({m_allowSameAddress, m_noVerify});
    m_commandLine.addOption(
        m_verifyTimeout,
        tr("seconds, more than 0 and up to %1").arg(CommandLine::MaxVerifyTimeoutSeconds));
    m_commandLine.addOptions({m_force, m_dryRun});
}

// result.text is set for help, version and refusal, and stays empty for a request to run. The
// request is complete only when the action is Run; after a refusal it may be partly filled.
ParseResult RequestParser::parse(const QStringList &arguments)
{
    ParseResult result;
    result.request.command = m_command;
    // Looked up in the raw arguments before they are parsed, because a line the parser refuses
    // never reaches readRequest and its refusal must still come out as JSON.
    result.json = arguments.contains(QStringLiteral("--json"));
    result.action = m_commandLine.parse(arguments);
    switch (result.action) {
    case CommandLine::Parsed::Help:
        result.text = m_commandLine.helpText();
        return result;
    case CommandLine::Parsed::Version:
        result.text = CommandLine::versionText(m_programName);
        return result;
    case CommandLine::Parsed::Refused:
        result.text = m_commandLine.error();
        return result;
    case CommandLine::Parsed::Run:
        break;
    }
    // The parser accepted the options as such, but their values or combination may still be wrong;
    // that turns Run into Refused, with the text the failing step left.
    if (!readRequest(result.request)) {
        result.action = CommandLine::Parsed::Refused;
        result.text = m_commandLine.error();
    }
    return result;
}

bool RequestParser::readRequest(CliRequest &request)
{
    request.json = m_commandLine.parser().isSet(m_json);
    if (m_command == Command::Ports)
        return true;
    // && stops at the first failure, and the order matters: readWrite needs request.ports and the
    // band that readCommon sets.
    return readPorts(request) && readCommon(request)
        && (m_command != Command::Write || readWrite(request));
}

// Fills request.ports in the order given, which readAddressStep relies on: the position of a port
// decides its address. On success the list has at least one entry and no port twice.
bool RequestParser::readPorts(CliRequest &request)
{
    const QStringList texts = m_commandLine.parser().values(m_port);
    if (texts.isEmpty())
        return fail(tr("%1 needs --port PORT: %2").arg(name(m_command), portNameText()));
    QHash<QString, QString> seen;
    for (const QString &port : texts) {
        // Trimming serves this test only; the text is parsed as it was typed.
        if (port.trimmed().isEmpty())
            return fail(tr("--port takes %1, not an empty text").arg(portNameText()));
        const PortAddress address = PortAddress::parse(port);
        if (!address.isValid())
            return fail(portProblem(address));
        request.ports.append(address);
        // Two spellings of one port share an identity, so they are caught even where the texts
        // differ. seen maps the identity to the text first typed, which lets the message quote
        // both spellings, or just one when they are equal.
        const QString identity = address.identity();
        if (seen.contains(identity))
            return fail(seen[identity] == port ? tr("--port %1 is given twice; each port takes "
                                                    "one device")
                                                     .arg(port)
                                               : tr("--port %1 and --port %2 are the same port; "
                                                    "each port takes one device")
                                                     .arg(seen[identity], port));
        seen.insert(identity, port);
    }
    return true;
}

// The lines are read before the hint, since readLineHint checks whether any were given.
bool RequestParser::readCommon(CliRequest &request)
{
    if (!m_commandLine.readLines(m_line, &request.lines))
        return false;
    if (m_command == Command::Read && !readLineHint(request))
        return false;
    std::optional<DeviceModel::Model> model;
    if (!m_commandLine.readModel(m_model, &model)
        || !m_commandLine.readFileName(m_trace, &request.traceFile))
        return false;
    // Without --model the 433 band applies, so request.band is set for each command that gets
    // here, and readWrite can turn a frequency into a channel.
    request.band = DeviceModel::bandOf(model.value_or(DeviceModel::Model::Kelvo433));
    request.quiet = m_commandLine.parser().isSet(m_quiet);
    return true;
}

bool RequestParser::readLineHint(CliRequest &request)
{
    if (!m_commandLine.readLine(m_lineHint, &request.lineHint))
        return false;
    // A hint without --line, or --line without a hint, passes; only the two together are refused.
    if (request.lineHint && !request.lines.isEmpty())
        return fail(tr("--line-hint orders the whole scan, which --line replaces; "
                       "give one of them"));
    return true;
}

// Fills request.change, in which a setting that was not named stays empty. --set-channel and
// --set-frequency both end up in change.channel, the frequency by way of request.band.
bool RequestParser::readWrite(CliRequest &request)
{
    SettingsChange &change = request.change;
    if (!m_commandLine.readLine(m_setLine, &change.line)
        || !m_commandLine.readAddress(m_setAddress, &change.address)
        || !m_commandLine.readChannel(m_setChannel, m_setFrequency, request.band, &change.channel))
        return false;
    // Through a raw TCP port the device's line settings are the server's, unknown here: a
    // request must carry the ones the user names, never ones made up.
    if (!change.line)
        for (const PortAddress &port : std::as_const(request.ports))
            if (port.kind == PortAddress::Kind::RawTcp && !change.isEmpty())
                return fail(tr("--port %1 is a raw TCP port, whose line settings are fixed "
                               "at the device server and unknown here: give --set-line "
                               "with the settings the device is to use (normally the "
                               "server's)")
                                .arg(port.text));
    // The raw TCP check above lets an empty change pass, so a write without any --set option gets
    // this message whatever kind of port it names.
    if (change.isEmpty())
        return fail(tr("write needs at least one of --set-line, --set-address, "
                       "--set-channel or --set-frequency"));
    // readSameAddress looks at request.addressStep, so readAddressStep has to run before it.
    return readAddressStep(request) && readSameAddress(request) && readVerify(request);
}

bool RequestParser::readAddressStep(CliRequest &request)
{
    std::optional<int> step;
    if (!m_commandLine.readWholeNumber(m_addressStep, 0, DeviceModel::MaxAddress, &step))
        return false;
    // Without the option addressStep keeps its default, and a missing address is no mistake.
    if (!step)
        return true;
    if (!request.change.address)
        return fail(tr("--address-step steps on from --set-address; give "
                       "--set-address too"));
    request.addressStep = *step;
    const qsizetype last = request.ports.size() - 1;
    // The step is not negative, so the last port gets the highest address and checking that one
    // covers all. With three ports, --set-address 65530 and a step of 3 it is 65530 + 2 x 3 =
    // 65536, past 65535, and refused; a step of 2 ends at 65534 and passes. qint64 keeps the
    // product from overflowing where qsizetype has 32 bits.
    const qint64 lastAddress = *request.change.address + qint64(last) * *step;
    // The message counts ports from 1, so the index goes up by one: in the example above it names
    // port 3.
    if (lastAddress > DeviceModel::MaxAddress)
        return fail(tr("--address-step %1 takes port %2 (%3) to address %4, "
                       "past %5; give a smaller step or fewer ports")
                        .arg(*step)
                        .arg(last + 1)
                        .arg(request.ports.at(last).text)
                        .arg(lastAddress)
                        .arg(DeviceModel::MaxAddress));
    return true;
}

// The radios of one network need addresses of their own: one address for several ports is
// a mistake unless the user says otherwise.
bool RequestParser::readSameAddress(const CliRequest &request)
{
    // Nothing can clash when no address is set, when there is one port, or when a step other than
    // 0 moves each port on; --allow-same-address accepts the clash.
    if (!request.change.address || request.ports.size() < 2 || request.addressStep != 0
        || m_commandLine.parser().isSet(m_allowSameAddress))
        return true;
    // A step other than 0 has returned above, so an --address-step that is set here is 0, and the
    // message can say so outright.
    if (m_commandLine.parser().isSet(m_addressStep))
        return fail(tr("--address-step 0 gives each of the %1 ports the address "
                       "%2, but the radios of one network need addresses of "
                       "their own; give --address-step 1 (or more) for one "
                       "address per port, or --allow-same-address")
                        .arg(request.ports.size())
                        .arg(*request.change.address));
    // Shows the address as typed and then as a number, since the two can differ: $1F is 31.
    return fail(tr("--set-address %1 without --address-step gives each of the "
                   "%2 ports the address %3, but the radios of one network "
                   "need addresses of their own; give --address-step 1 (or "
                   "more) for one address per port, or --allow-same-address")
                    .arg(m_commandLine.parser().value(m_setAddress))
                    .arg(request.ports.size())
                    .arg(*request.change.address));
}

// --force and --dry-run are taken as they are: neither is refused beside the other or beside
// --no-verify.
bool RequestParser::readVerify(CliRequest &request)
{
    request.verify = !m_commandLine.parser().isSet(m_noVerify);
    request.force = m_commandLine.parser().isSet(m_force);
    request.dryRun = m_commandLine.parser().isSet(m_dryRun);
    // Needs request.verify from above. Only a timeout the user gave is refused with --no-verify;
    // the default one is no conflict.
    if (m_commandLine.parser().isSet(m_verifyTimeout) && !request.verify)
        return fail(tr("--verify-timeout sets how long to read back, which "
                       "--no-verify skips; give one of them"));
    return m_commandLine.readVerifyTimeout(m_verifyTimeout, &request.verifyTimeoutMs);
}
