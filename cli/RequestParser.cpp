#include "cli/RequestParser.h"

#include "cli/ExitStatus.h"
#include "cli/FleetSynopsis.h"
#include "link/EngineText.h"
#include "link/PortAddress.h"
#include "link/ValueText.h"
#include "utils/AppVersion.h"
#include "utils/HelpText.h"

#include <QCommandLineParser>
#include <QHash>

#include <algorithm>

using DeviceModel::LineSettings;
using Command = CliRequest::Command;

namespace {

const QString PortsName = QStringLiteral("ports");
const QString ReadName = QStringLiteral("read");
const QString WriteName = QStringLiteral("write");
const QString Model433 = QStringLiteral("433");
const QString Model915 = QStringLiteral("915");
// Longer than any technician would wait for a device to come back at its new settings.
constexpr double MaxVerifyTimeoutSeconds = 600;
constexpr double MsPerSecond = 1000;

QString languageHelp()
{
    return RequestParser::tr("%1 The --json output and the exit codes never change with the "
                             "language.",
                             "after what --language does")
        .arg(HelpText::languageDescription());
}

QString portNameText()
{
    return RequestParser::tr("a port name such as ttyUSB0 or a path such as /dev/ttyUSB0");
}

QString commandName(Command command)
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

// Later lines line up under the first's options; the caller indents them by what it puts in
// front of the command.
QString synopsis(Command command)
{
    switch (command) {
    case Command::Ports:
        return QStringLiteral("ports [--json]");
    case Command::Read:
        return QStringLiteral("read  --port PORT [--port PORT ...]\n"
                              "      [--line LINE ... | --line-hint LINE] [--model 433|915]\n"
                              "      [--json] [--trace FILE] [--quiet]");
    case Command::Write:
        return QStringLiteral("write --port PORT [--port PORT ...] [--line LINE ...]\n"
                              "      [--model 433|915] [--set-line LINE] [--set-address N]\n"
                              "      [--set-channel N | --set-frequency MHZ]\n"
                              "      [--address-step K] [--allow-same-address]\n"
                              "      [--no-verify] [--verify-timeout SECONDS] [--force]\n"
                              "      [--dry-run] [--json] [--trace FILE] [--quiet]");
    }
    return {};
}

QString versionText(const QString &programName)
{
    return QStringLiteral("%1 %2").arg(programName, AppVersion::fileVersion());
}

QString indented(const QString &synopsis, const QString &prefix)
{
    return HelpText::indented(synopsis, prefix);
}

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

QString lineSettingsText()
{
    return RequestParser::tr("a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; format %2)")
        .arg(EngineText::list(DeviceModel::speedTexts()),
             EngineText::oneOf(DeviceModel::formatTexts()));
}

// What the value of an option is, for the message that finds it missing.
QString wantedValue(const QString &option)
{
    if (option == QStringLiteral("port"))
        return portNameText();
    if (option == QStringLiteral("line") || option == QStringLiteral("line-hint")
        || option == QStringLiteral("set-line"))
        return lineSettingsText();
    if (option == QStringLiteral("model"))
        return RequestParser::tr("433 or 915");
    if (option == QStringLiteral("trace"))
        return RequestParser::tr("the name of the file to write");
    if (option == QStringLiteral("set-address"))
        return RequestParser::tr("an address from 0 to %1 (decimal, or hexadecimal as $1F or 0x1F)")
            .arg(DeviceModel::MaxAddress);
    if (option == QStringLiteral("set-channel"))
        return RequestParser::tr("a channel from 0 to %1").arg(DeviceModel::ChannelCount - 1);
    if (option == QStringLiteral("set-frequency"))
        return RequestParser::tr(
                   "a frequency in whole MHz, %1 for --model 433 or %2 for --model 915")
            .arg(EngineText::bandRange(DeviceModel::Band433),
                 EngineText::bandRange(DeviceModel::Band915));
    if (option == QStringLiteral("address-step"))
        return RequestParser::tr("a whole number from 0 to %1").arg(DeviceModel::MaxAddress);
    if (option == QStringLiteral("verify-timeout"))
        return RequestParser::tr("seconds, more than 0 and up to %1").arg(MaxVerifyTimeoutSeconds);
    return RequestParser::tr("a value");
}

// Why a device server's port text cannot be used, after "--port".
QString portProblem(const PortAddress &address)
{
    using Problem = PortAddress::Problem;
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

std::optional<int> wholeNumber(const QString &text, int low, int high)
{
    bool isNumber = false;
    const int value = text.toInt(&isNumber, 10);
    if (!isNumber || value < low || value > high)
        return std::nullopt;
    return value;
}

// The options of one command, and the checks that turn their values into a request. The first
// problem found is the one reported.
class CommandLine
{
public:
    CommandLine(Command command, const QString &usageName)
        : m_command(command)
        , m_usageName(usageName)
    {
        m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
        add({m_help, m_version, m_language, m_json});
        if (command == Command::Ports)
            return;
        add({m_port, m_line, m_model, m_trace, m_quiet});
        if (command == Command::Read)
            add({m_lineHint});
        if (command == Command::Write)
            add({m_setLine, m_setAddress, m_setChannel, m_setFrequency, m_addressStep,
                 m_allowSameAddress, m_noVerify, m_verifyTimeout, m_force, m_dryRun});
    }

    QString helpText(const QString &programName) const
    {
        return QStringLiteral("%1\n\n%2\n\n%3\n%4")
            .arg(indented(synopsis(m_command), RequestParser::tr("Usage: %1 ").arg(programName)),
                 purpose(m_command), HelpText::options(m_options),
                 m_command == Command::Ports ? ExitStatus::portsHelpText()
                                             : ExitStatus::helpText());
    }

    // json: --json is among the arguments, even where they cannot be parsed.
    ParseResult parse(const QStringList &arguments, const QString &programName, bool json)
    {
        ParseResult result;
        result.request.command = m_command;
        result.json = json;
        if (!m_parser.parse(arguments))
            return usage(m_parser.unknownOptionNames().isEmpty()
                             ? valueProblem(arguments)
                             : RequestParser::tr("%1 has no option %2; see '%3 --help'")
                                   .arg(commandName(m_command),
                                        dashed(m_parser.unknownOptionNames().first()), m_usageName),
                         json);
        if (m_parser.isSet(m_help)) {
            result.action = ParseResult::Action::Help;
            result.text = helpText(programName);
            return result;
        }
        if (m_parser.isSet(m_version)) {
            result.action = ParseResult::Action::Version;
            result.text = versionText(programName);
            return result;
        }
        if (!readValuesAreNoOptions())
            return usage(m_error, json);
        if (!m_parser.positionalArguments().isEmpty())
            return usage(RequestParser::tr("unexpected argument '%1'; see '%2 --help'")
                             .arg(m_parser.positionalArguments().first(), m_usageName),
                         result.json);
        if (readRequest(result.request)) {
            result.action = ParseResult::Action::Run;
            return result;
        }
        return usage(m_error, result.json);
    }

private:
    static QString dashed(const QString &name)
    {
        return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    }

    static ParseResult usage(const QString &text, bool json = false)
    {
        ParseResult result;
        result.action = ParseResult::Action::Usage;
        result.text = text;
        result.json = json;
        return result;
    }

    bool fail(const QString &text)
    {
        m_error = text;
        return false;
    }

    void add(const QList<QCommandLineOption> &options)
    {
        m_parser.addOptions(options);
        m_options.append(options);
    }

    // An option's value missing at the end, or a value given to an option that takes none: what
    // the parser refused, told as the other usage errors are.
    QString valueProblem(const QStringList &arguments) const
    {
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            if (argument == QStringLiteral("--"))
                break;
            if (!argument.startsWith(QStringLiteral("--")))
                continue;
            const QString name = argument.mid(2).section(u'=', 0, 0);
            const bool joined = argument.contains(u'=');
            const auto option = std::find_if(
                m_options.begin(), m_options.end(),
                [&name](const QCommandLineOption &o) { return o.names().contains(name); });
            if (option == m_options.end())
                continue;
            if (option->valueName().isEmpty()) {
                if (joined)
                    return RequestParser::tr("--%1 takes no value, not '%2'")
                        .arg(name, argument.section(u'=', 1));
            } else if (!joined) {
                if (i + 1 == arguments.size())
                    return RequestParser::tr("--%1 takes %2, but nothing was given")
                        .arg(name, wantedValue(name));
                ++i;
            }
        }
        return m_parser.errorText();
    }

    // An option missing its value takes the next option as one ("--port --json"), which would
    // then be opened as a port.
    bool readValuesAreNoOptions()
    {
        for (const QString &name : m_parser.optionNames())
            for (const QString &value : m_parser.values(name))
                if (value.startsWith(QStringLiteral("--")))
                    return fail(RequestParser::tr("--%1 takes %2, not the option '%3'")
                                    .arg(name, wantedValue(name), value));
        return true;
    }

    // The value of an option that may be given once; false when it is given more often.
    bool single(const QCommandLineOption &option, QString *value)
    {
        const QStringList values = m_parser.values(option);
        if (values.size() > 1)
            return fail(
                RequestParser::tr("--%1 is given more than once").arg(option.names().last()));
        *value = values.value(0);
        return true;
    }

    bool readLineSettings(const QCommandLineOption &option, const QString &text, LineSettings *line)
    {
        const ValueText::Reading<LineSettings> parsed = ValueText::line(text);
        if (!parsed)
            return fail(RequestParser::tr("--%1 takes %2, not '%3'")
                            .arg(option.names().last(), lineSettingsText(), text));
        *line = *parsed.value;
        return true;
    }

    bool readRequest(CliRequest &request)
    {
        request.json = m_parser.isSet(m_json);
        if (m_command == Command::Ports)
            return true;
        return readPorts(request) && readCommon(request)
            && (m_command != Command::Write || readWrite(request));
    }

    bool readPorts(CliRequest &request)
    {
        const QStringList texts = m_parser.values(m_port);
        if (texts.isEmpty())
            return fail(RequestParser::tr("%1 needs --port PORT: a name such as ttyUSB0 or a "
                                          "path such as /dev/ttyUSB0")
                            .arg(commandName(m_command)));
        QHash<QString, QString> seen;
        for (const QString &port : texts) {
            if (port.trimmed().isEmpty())
                return fail(
                    RequestParser::tr("--port takes %1, not an empty text").arg(portNameText()));
            const PortAddress address = PortAddress::parse(port);
            if (!address.isValid())
                return fail(portProblem(address));
            request.ports.append(address);
            const QString identity = address.identity();
            if (seen.contains(identity))
                return fail(seen[identity] == port
                                ? RequestParser::tr("--port %1 is given twice; each port takes "
                                                    "one device")
                                      .arg(port)
                                : RequestParser::tr("--port %1 and --port %2 are the same port; "
                                                    "each port takes one device")
                                      .arg(seen[identity], port));
            seen.insert(identity, port);
        }
        return true;
    }

    bool readCommon(CliRequest &request)
    {
        for (const QString &text : m_parser.values(m_line)) {
            LineSettings line;
            if (!readLineSettings(m_line, text, &line))
                return false;
            if (request.lines.contains(line))
                return fail(RequestParser::tr("--line %1 is given twice").arg(text));
            request.lines.append(line);
        }
        if (m_command == Command::Read && !readLineHint(request))
            return false;
        QString model;
        if (!single(m_model, &model))
            return false;
        if (model == Model915)
            request.band = DeviceModel::bandOf(DeviceModel::Model::Kelvo915);
        else if (model.isEmpty() || model == Model433)
            request.band = DeviceModel::bandOf(DeviceModel::Model::Kelvo433);
        else
            return fail(RequestParser::tr("--model takes 433 or 915, not '%1'").arg(model));
        if (!single(m_trace, &request.traceFile))
            return false;
        if (m_parser.isSet(m_trace) && request.traceFile.isEmpty())
            return fail(RequestParser::tr("--trace takes the name of the file to write"));
        request.quiet = m_parser.isSet(m_quiet);
        return true;
    }

    bool readLineHint(CliRequest &request)
    {
        QString text;
        if (!single(m_lineHint, &text))
            return false;
        if (!m_parser.isSet(m_lineHint))
            return true;
        if (!request.lines.isEmpty())
            return fail(
                RequestParser::tr("--line-hint orders the whole scan, which --line replaces; "
                                  "give one of them"));
        LineSettings line;
        if (!readLineSettings(m_lineHint, text, &line))
            return false;
        request.lineHint = line;
        return true;
    }

    bool readWrite(CliRequest &request)
    {
        QString text;
        SettingsChange &change = request.change;
        if (!single(m_setLine, &text))
            return false;
        if (m_parser.isSet(m_setLine)) {
            LineSettings line;
            if (!readLineSettings(m_setLine, text, &line))
                return false;
            change.line = line;
        }
        if (!single(m_setAddress, &text))
            return false;
        if (m_parser.isSet(m_setAddress)) {
            const ValueText::Reading<int> address = ValueText::address(text);
            change.address = address.value;
            if (!change.address)
                return fail(RequestParser::tr("--set-address takes %1, not '%2'")
                                .arg(wantedValue(QStringLiteral("set-address")), text));
        }
        if (m_parser.isSet(m_setChannel) && m_parser.isSet(m_setFrequency))
            return fail(RequestParser::tr("--set-channel and --set-frequency both choose the "
                                          "channel; give one of them"));
        if (!single(m_setChannel, &text))
            return false;
        if (m_parser.isSet(m_setChannel)) {
            change.channel = ValueText::channel(text).value;
            if (!change.channel)
                return fail(RequestParser::tr("--set-channel takes a channel from 0 to %1, not "
                                              "'%2'")
                                .arg(DeviceModel::ChannelCount - 1)
                                .arg(text));
        }
        if (!single(m_setFrequency, &text))
            return false;
        if (m_parser.isSet(m_setFrequency)) {
            change.channel = ValueText::frequency(text, request.band).value;
            if (!change.channel)
                return fail(RequestParser::tr("--set-frequency takes a frequency of the %1 band in "
                                              "whole MHz, %2, not '%3'")
                                .arg(request.band == DeviceModel::Band915 ? Model915 : Model433,
                                     EngineText::bandRange(request.band), text));
        }
        // Through a raw TCP port the device's line settings are the server's, unknown here: a
        // request must carry the ones the user names, never ones made up.
        if (!change.line)
            for (const PortAddress &port : std::as_const(request.ports))
                if (port.kind == PortAddress::Kind::RawTcp && !change.isEmpty())
                    return fail(RequestParser::tr(
                                    "--port %1 is a raw TCP port, whose line settings are fixed "
                                    "at the device server and unknown here: give --set-line "
                                    "with the settings the device is to use (normally the "
                                    "server's)")
                                    .arg(port.text));
        if (change.isEmpty())
            return fail(RequestParser::tr("write needs at least one of --set-line, --set-address, "
                                          "--set-channel or --set-frequency"));
        return readAddressStep(request) && readSameAddress(request) && readVerify(request);
    }

    bool readAddressStep(CliRequest &request)
    {
        QString text;
        if (!single(m_addressStep, &text))
            return false;
        if (!m_parser.isSet(m_addressStep))
            return true;
        const std::optional<int> step = wholeNumber(text, 0, DeviceModel::MaxAddress);
        if (!step)
            return fail(RequestParser::tr("--address-step takes a whole number from 0 to %1, not "
                                          "'%2'")
                            .arg(DeviceModel::MaxAddress)
                            .arg(text));
        if (!request.change.address)
            return fail(RequestParser::tr("--address-step steps on from --set-address; give "
                                          "--set-address too"));
        request.addressStep = *step;
        const qsizetype last = request.ports.size() - 1;
        const qint64 lastAddress = *request.change.address + qint64(last) * *step;
        if (lastAddress > DeviceModel::MaxAddress)
            return fail(RequestParser::tr("--address-step %1 takes port %2 (%3) to address %4, "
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
    bool readSameAddress(const CliRequest &request)
    {
        if (!request.change.address || request.ports.size() < 2 || request.addressStep != 0
            || m_parser.isSet(m_allowSameAddress))
            return true;
        if (m_parser.isSet(m_addressStep))
            return fail(RequestParser::tr("--address-step 0 gives each of the %1 ports the address "
                                          "%2, but the radios of one network need addresses of "
                                          "their own; give --address-step 1 (or more) for one "
                                          "address per port, or --allow-same-address")
                            .arg(request.ports.size())
                            .arg(*request.change.address));
        return fail(RequestParser::tr("--set-address %1 without --address-step gives each of the "
                                      "%2 ports the address %3, but the radios of one network "
                                      "need addresses of their own; give --address-step 1 (or "
                                      "more) for one address per port, or --allow-same-address")
                        .arg(m_parser.value(m_setAddress))
                        .arg(request.ports.size())
                        .arg(*request.change.address));
    }

    bool readVerify(CliRequest &request)
    {
        request.verify = !m_parser.isSet(m_noVerify);
        request.force = m_parser.isSet(m_force);
        request.dryRun = m_parser.isSet(m_dryRun);
        QString text;
        if (!single(m_verifyTimeout, &text))
            return false;
        if (!m_parser.isSet(m_verifyTimeout))
            return true;
        if (!request.verify)
            return fail(RequestParser::tr("--verify-timeout sets how long to read back, which "
                                          "--no-verify skips; give one of them"));
        bool isNumber = false;
        const double seconds = text.toDouble(&isNumber);
        if (!isNumber || !(seconds > 0 && seconds <= MaxVerifyTimeoutSeconds))
            return fail(RequestParser::tr("--verify-timeout takes seconds, more than 0 and up to "
                                          "%1, not '%2'")
                            .arg(MaxVerifyTimeoutSeconds)
                            .arg(text));
        request.verifyTimeoutMs = std::max(1, int(seconds * MsPerSecond));
        return true;
    }

    Command m_command;
    QString m_usageName;
    QString m_error;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;

    const QCommandLineOption m_help{{QStringLiteral("h"), QStringLiteral("help")},
                                    HelpText::helpDescription()};
    const QCommandLineOption m_version{{QStringLiteral("v"), QStringLiteral("version")},
                                       HelpText::versionDescription()};
    const QCommandLineOption m_language{QStringLiteral("language"), languageHelp(),
                                        QStringLiteral("CODE")};
    const QCommandLineOption m_json{
        QStringLiteral("json"),
        RequestParser::tr("One JSON object per port per line on standard output instead of the "
                          "human line.")};
    const QCommandLineOption m_port{
        QStringLiteral("port"),
        RequestParser::tr(
            "The port of a device: a bare name (ttyUSB0) is the device of that name "
            "in /dev, a path is used as given; rfc2217://HOST:PORT is a device "
            "server's line whose settings are set from here, tcp://HOST:PORT one whose "
            "settings are fixed at the server (an IPv6 host in brackets). Give it "
            "again for more devices; they run in parallel, one device per port."),
        QStringLiteral("PORT")};
    const QCommandLineOption m_line{
        QStringLiteral("line"),
        RequestParser::tr("Try only these line settings, in the order given (LINE: speed-format, "
                          "such as 19200-8N1; speeds 9600, 19200, 38400; formats 8E1, 8N1)."),
        QStringLiteral("LINE")};
    const QCommandLineOption m_lineHint{
        QStringLiteral("line-hint"),
        RequestParser::tr("Try these line settings first, then the other five in the usual order "
                          "(LINE as for --line)."),
        QStringLiteral("LINE")};
    const QCommandLineOption m_model{
        QStringLiteral("model"),
        RequestParser::tr("The device's band, for the frequencies: 433 (410 to 441 MHz, the "
                          "default) or 915 (900 to 931 MHz)."),
        QStringLiteral("433|915")};
    const QCommandLineOption m_trace{
        QStringLiteral("trace"),
        RequestParser::tr("Append a byte trace of every port opened, line setting applied, frame "
                          "sent and byte received to FILE, each line naming its port."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_quiet{
        QStringLiteral("quiet"),
        RequestParser::tr("No progress on standard error (it is shown only on a terminal).")};
    const QCommandLineOption m_setLine{QStringLiteral("set-line"),
                                       RequestParser::tr("New line settings, such as 38400-8N1."),
                                       QStringLiteral("LINE")};
    const QCommandLineOption m_setAddress{
        QStringLiteral("set-address"),
        RequestParser::tr("New radio address, 0 to 65535 ($1F or 0x1F in hexadecimal)."),
        QStringLiteral("N")};
    const QCommandLineOption m_setChannel{QStringLiteral("set-channel"),
                                          RequestParser::tr("New radio channel, 0 to 31."),
                                          QStringLiteral("N")};
    const QCommandLineOption m_setFrequency{
        QStringLiteral("set-frequency"),
        RequestParser::tr("New radio frequency in MHz, in the band of --model."),
        QStringLiteral("MHZ")};
    const QCommandLineOption m_addressStep{
        QStringLiteral("address-step"),
        RequestParser::tr("The n-th --port (from 0) gets the --set-address value plus n x K."),
        QStringLiteral("K")};
    const QCommandLineOption m_allowSameAddress{
        QStringLiteral("allow-same-address"),
        RequestParser::tr("Let several ports get the same --set-address (without --address-step, "
                          "or with a step of 0), which is refused otherwise: the radios of one "
                          "network need addresses of their own.")};
    const QCommandLineOption m_noVerify{
        QStringLiteral("no-verify"),
        RequestParser::tr("Do not read the device back after writing. The device sends no "
                          "acknowledgement, so the read-back is the only proof a setting stuck.")};
    const QCommandLineOption m_verifyTimeout{
        QStringLiteral("verify-timeout"),
        RequestParser::tr("How long to keep reading back at the new line settings (default 5)."),
        QStringLiteral("SECONDS")};
    const QCommandLineOption m_force{
        QStringLiteral("force"),
        RequestParser::tr("Write even when the device already holds the settings.")};
    const QCommandLineOption m_dryRun{
        QStringLiteral("dry-run"),
        RequestParser::tr(
            "Read the device and show the request that would be sent; send nothing.")};
};

} // namespace

RequestParser::RequestParser(const QString &programName)
    : m_programName(programName)
{ }

QString RequestParser::generalHelp() const
{
    QString text = RequestParser::tr("Usage: %1 COMMAND [options]\n\n").arg(m_programName);
    text += RequestParser::tr(
        "Reads and writes the settings of Ostrel-4.5 devices over serial lines, one\n"
        "device per port, several ports in parallel.\n\n");
    for (Command command : {Command::Ports, Command::Read, Command::Write})
        text += indented(synopsis(command), QStringLiteral("  %1 ").arg(m_programName)) + u'\n';
    for (const QString &fleet : FleetSynopsis::all())
        text += indented(fleet, QStringLiteral("  %1 ").arg(m_programName)) + u'\n';
    text += RequestParser::tr("  %1 [COMMAND] --help | --version\n\n").arg(m_programName);
    text += RequestParser::tr("Run '%1 COMMAND --help' for the options of a command.\n\n")
                .arg(m_programName);
    text += HelpText::option(QCommandLineOption(QStringLiteral("language"), languageHelp(),
                                                QStringLiteral("CODE")))
        + u'\n';
    return text + ExitStatus::generalHelpText();
}

ParseResult RequestParser::parse(const QStringList &given) const
{
    // The language was taken before anything was said; it may stand anywhere, also before the
    // command.
    QStringList arguments;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString &argument = given.at(i);
        if (i > 0 && argument == QStringLiteral("--language")) {
            if (i + 1 == given.size() || given.at(i + 1).startsWith(QStringLiteral("--"))) {
                ParseResult refused;
                refused.json = given.contains(QStringLiteral("--json"));
                refused.text = tr("--language takes a language code such as zh_TW, zh_CN or en, "
                                  "but nothing was given");
                return refused;
            }
            ++i;
            continue;
        }
        if (i > 0 && argument.startsWith(QStringLiteral("--language=")))
            continue;
        arguments << argument;
    }
    const QString first = arguments.value(1);
    ParseResult result;
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        result.action = ParseResult::Action::Help;
        result.text = generalHelp();
        return result;
    }
    if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
        result.action = ParseResult::Action::Version;
        result.text = versionText(m_programName);
        return result;
    }
    result.json = arguments.contains(QStringLiteral("--json"));

    std::optional<Command> command;
    for (Command known : {Command::Ports, Command::Read, Command::Write})
        if (first == commandName(known))
            command = known;
    if (!command) {
        if (first.isEmpty())
            result.text = RequestParser::tr("give a command: ports, read, write, plan, provision "
                                            "or report; see '%1 --help'")
                              .arg(m_programName);
        else if (first.startsWith(u'-'))
            result.text = RequestParser::tr("the command comes first (ports, read, write, plan, "
                                            "provision or report), then its options; see '%1 "
                                            "--help'")
                              .arg(m_programName);
        else
            result.text
                = RequestParser::tr("unknown command '%1'; the commands are ports, read, write, "
                                    "plan, provision and report; see '%2 --help'")
                      .arg(first, m_programName);
        return result;
    }

    const QString usageName = m_programName + u' ' + first;
    QStringList commandArguments = arguments.mid(2);
    commandArguments.prepend(usageName);
    CommandLine commandLine(*command, usageName);
    return commandLine.parse(commandArguments, m_programName, result.json);
}
