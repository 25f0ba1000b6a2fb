/*
 * Turns one command's arguments into checked values, a help or version text, or a refusal. Options
 * and positional arguments are registered first, then parse() or parseToRun() fills m_parser, and
 * after that the read methods take typed values out of it. A refusal passes through fail(), which
 * keeps its text in m_error and returns false; parseToRun() prints that text for a failed parse.
 * Most readers of one value work alike: a repeated option is refused, an option not given leaves
 * the caller's value alone, and unreadable text is refused with what was wanted.
 */
#include "cli/CommandLine.h"

#include "cli/CliMessages.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "link/EngineText.h"
#include "link/ValueText.h"
#include "utils/AppVersion.h"
#include "utils/ArgumentsOnly.h"
#include "utils/HelpText.h"

#include <algorithm>

namespace {

// parse() looks help and version up by these names, so registration and lookup must share one
// spelling.
const QString HelpName = QStringLiteral("help");
const QString VersionName = QStringLiteral("version");
const QString Model433 = QStringLiteral("433");
const QString Model915 = QStringLiteral("915");
constexpr double MsPerSecond = 1000;

// The parser reports unknown options without dashes: "x" becomes "-x" and "speed" becomes
// "--speed".
QString dashedName(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

CommandLine::CommandLine(const QString &programName, const QString &command,
                         const QStringList &synopses, const QString &purpose,
                         const QString &exitCodes)
    : m_programName(programName)
    , m_command(command)
    , m_usageName(programName + u' ' + command)
    , m_synopses(synopses)
    , m_purpose(purpose)
    , m_exitCodes(exitCodes)
{
    // Options may follow positional arguments: in "PLAN --json" the second word is an option, not
    // another argument.
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // Added through addOption() so that it also reaches m_options, from which the help text is
    // printed.
    addOption({{QStringLiteral("h"), HelpName}, HelpText::helpDescription()});
}

// The constructor adds help alone, so a command knows -v once its owner adds this option.
QCommandLineOption CommandLine::versionOption()
{
    return {{QStringLiteral("v"), VersionName}, HelpText::versionDescription()};
}

QCommandLineOption CommandLine::languageOption(bool jsonNote)
{
    return {QStringLiteral("language"),
            jsonNote ? tr("%1 The --json output and the exit codes never change with the "
                          "language.",
                          "after what --language does")
                           .arg(HelpText::languageDescription())
                     : HelpText::languageDescription(),
            QStringLiteral("CODE")};
}

QString CommandLine::versionText(const QString &programName)
{
    return QStringLiteral("%1 %2").arg(programName, AppVersion::fileVersion());
}

// wanted is the phrase that follows "takes" in a refusal. It is filed under each of the option's
// names, so that a lookup by any of them finds it.
void CommandLine::addOption(const QCommandLineOption &option, const QString &wanted)
{
    // The parser does not hand back the options it was given, so a list is kept beside it for
    // helpText() and valueProblem().
    m_parser.addOption(option);
    m_options.append(option);
    m_answersVersion = m_answersVersion || option.names().contains(VersionName);
    if (!wanted.isEmpty())
        for (const QString &name : option.names())
            m_wanted.insert(name, wanted);
}

// Options added this way have no wanted phrase, so their refusals ask for "a value".
void CommandLine::addOptions(const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &option : options)
        addOption(option);
}

void CommandLine::addPositionalArgument(const QString &name, const QString &description)
{
    m_parser.addPositionalArgument(name, description);
    // This count is the upper limit in parse(), which lets fewer arguments through.
    ++m_positional;
}

// Takes the last name, so the long one must be listed last: {"h", "help"} gives "--help".
QString CommandLine::dashed(const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().last();
}

// The result follows the order of the list passed in, not the order typed.
QStringList CommandLine::given(const QList<const QCommandLineOption *> &options) const
{
    QStringList given;
    for (const QCommandLineOption *option : options)
        if (m_parser.isSet(*option))
            given << dashed(*option);
    return given;
}

QString CommandLine::wanted(const QString &name) const
{
    return m_wanted.value(name, tr("a value"));
}

QString CommandLine::helpText() const
{
    // "Usage: ostrel-cli plan ...", further forms under the first.
    const QString heading = tr("Usage:");
    QStringList forms;
    for (const QString &synopsis : m_synopses) {
        // Forms after the first get blanks in place of the heading, so the program names line up.
        // The command's name is not added here; a synopsis has to hold it.
        const QString prefix
            = (forms.isEmpty() ? heading : QString(HelpText::columns(heading), u' ')) + u' '
            + m_programName + u' ';
        forms << HelpText::indented(synopsis, prefix);
    }
    // One arg() call fills the four places in a single pass, so a percent sign inside a text is
    // not taken for a place marker.
    return QStringLiteral("%1\n\n%2\n\n%3\n%4")
        .arg(forms.join(u'\n'), HelpText::paragraph(m_purpose), HelpText::options(m_options),
             HelpText::paragraph(m_exitCodes));
}

// Returns false so that a reader can store its refusal and leave in one statement.
bool CommandLine::fail(const QString &text)
{
    m_error = text;
    return false;
}

// Without a value or a default this gives an empty string and succeeds, so callers ask isSet() to
// tell an option not given from one given empty.
bool CommandLine::single(const QCommandLineOption &option, QString *value)
{
    const QStringList values = m_parser.values(option);
    if (values.size() > 1)
        return fail(tr("%1 is given more than once").arg(dashed(option)));
    *value = values.value(0);
    return true;
}

// An option's value missing at the end, or a value given to an option that takes none: what
// the parser refused, told as the other refusals are.
QString CommandLine::valueProblem(const QStringList &arguments) const
{
    // Starts at 1 because the first entry is the usage name that parse() puts there.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            break;
        // Short options are passed over; a problem with one of them ends in the parser's own text
        // below.
        if (!argument.startsWith(QStringLiteral("--")))
            continue;
        // "--line=19200-8N1" gives the name "line" and counts as joined, meaning that the value is
        // in the same argument.
        const QString name = argument.mid(2).section(u'=', 0, 0);
        const bool joined = argument.contains(u'=');
        const auto option = std::find_if(
            m_options.begin(), m_options.end(),
            [&name](const QCommandLineOption &o) { return o.names().contains(name); });
        if (option == m_options.end())
            continue;
        // An option without a value name is a plain switch, so "--json=yes" is refused with 'yes'
        // as the unwanted value.
        if (option->valueName().isEmpty()) {
            if (joined)
                return tr("--%1 takes no value, not '%2'").arg(name, argument.section(u'=', 1));
        } else if (!joined) {
            if (i + 1 == arguments.size())
                return tr("--%1 takes %2, but nothing was given").arg(name, wanted(name));
            // The next argument is this option's value. Stepping over it keeps a value that starts
            // with dashes from being examined as an option.
            ++i;
        }
    }
    return m_parser.errorText();
}

CommandLine::Parsed CommandLine::parse(const QStringList &arguments)
{
    // Drops the program and the command, then puts one name in front, since the parser skips its
    // first entry: "ostrel-cli", "read", "--json" becomes "ostrel-cli read", "--json".
    QStringList own = arguments.mid(2);
    own.prepend(m_usageName);
    if (!m_parser.parse(own)) {
        // Unknown options are told first; valueProblem() looks for a reason only when there are
        // none.
        const QStringList unknown = m_parser.unknownOptionNames();
        fail(unknown.isEmpty() ? valueProblem(own)
                               : tr("%1 has no option %2; see '%3 --help'")
                                     .arg(m_command, dashedName(unknown.first()), m_usageName));
        return Parsed::Refused;
    }
    // Asked before the checks on values and argument count, so a command line that fails those
    // still gets its help.
    if (m_parser.isSet(HelpName))
        return Parsed::Help;
    // The flag comes first because the parser warns when asked about an option it was not given.
    if (m_answersVersion && m_parser.isSet(VersionName))
        return Parsed::Version;
    // An option missing its value takes the next option as one ("--port --json"), which would
    // then be opened as a port. Values are read without their blanks, so blanks do not hide one.
    for (const QString &name : m_parser.optionNames())
        for (const QString &value : m_parser.values(name))
            if (value.trimmed().startsWith(QStringLiteral("--"))) {
                // A joined value such as "--trace=--json" is refused here too.
                fail(tr("--%1 takes %2, not the option '%3'").arg(name, wanted(name), value));
                return Parsed::Refused;
            }
    if (m_parser.positionalArguments().size() > m_positional) {
        // Counting from zero, the entry at m_positional is the first one too many: with one
        // declared and two given, the entry at index 1.
        fail(tr("unexpected argument '%1'; see '%2 --help'")
                 .arg(m_parser.positionalArguments().value(m_positional), m_usageName));
        return Parsed::Refused;
    }
    return Parsed::Run;
}

// A noun phrase, made to fit after "takes" in a refusal. Speeds and formats come from DeviceModel,
// so the text follows what it lists.
QString CommandLine::lineSettingsText()
{
    return tr("a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; format %2)")
        .arg(EngineText::list(DeviceModel::speedTexts()),
             EngineText::oneOf(DeviceModel::formatTexts()));
}

QString CommandLine::addressText()
{
    return tr("an address from 0 to %1 (decimal, or hexadecimal as $1F or 0x1F)")
        .arg(DeviceModel::MaxAddress);
}

// For an option that may be repeated: values are appended in the order typed. Those before a
// refused one stay in the list, so it should not be used after a failure.
bool CommandLine::readLines(const QCommandLineOption &option,
                            QList<DeviceModel::LineSettings> *lines)
{
    for (const QString &text : m_parser.values(option)) {
        const std::optional<DeviceModel::LineSettings> line = ValueText::line(text).value;
        if (!line)
            return fail(tr("%1 takes %2, not '%3'").arg(dashed(option), lineSettingsText(), text));
        // Compares the parsed settings rather than the text, so two spellings of one line count as
        // a repeat.
        if (lines->contains(*line))
            return fail(tr("%1 %2 is given twice").arg(dashed(option), text));
        lines->append(*line);
    }
    return true;
}

bool CommandLine::readLine(const QCommandLineOption &option,
                           std::optional<DeviceModel::LineSettings> *line)
{
    QString text;
    if (!single(option, &text))
        return false;
    // Returning here leaves *line as the caller set it.
    if (!m_parser.isSet(option))
        return true;
    *line = ValueText::line(text).value;
    // By now the parse result has replaced the caller's value, so a refusal leaves *line empty.
    if (!*line)
        return fail(tr("%1 takes %2, not '%3'").arg(dashed(option), lineSettingsText(), text));
    return true;
}

bool CommandLine::readModel(const QCommandLineOption &option,
                            std::optional<DeviceModel::Model> *model)
{
    QString text;
    if (!single(option, &text))
        return false;
    if (!m_parser.isSet(option))
        return true;
    // The text must match exactly; blanks around the number are not removed.
    if (text == Model915)
        *model = DeviceModel::Model::Kelvo915;
    else if (text == Model433)
        *model = DeviceModel::Model::Kelvo433;
    else
        return fail(tr("%1 takes 433 or 915, not '%2'").arg(dashed(option), text));
    return true;
}

bool CommandLine::readAddress(const QCommandLineOption &option, std::optional<int> *address)
{
    QString text;
    if (!single(option, &text))
        return false;
    if (!m_parser.isSet(option))
        return true;
    *address = ValueText::address(text).value;
    if (!*address)
        return fail(tr("%1 takes %2, not '%3'").arg(dashed(option), addressText(), text));
    return true;
}

// Both bounds are included. The caller's value changes only once the number has passed, so a
// refusal leaves it as it was.
bool CommandLine::readWholeNumber(const QCommandLineOption &option, int low, int high,
                                  std::optional<int> *value)
{
    QString text;
    if (!single(option, &text))
        return false;
    if (!m_parser.isSet(option))
        return true;
    bool isNumber = false;
    // Base 10 is fixed, so "0x10" is refused and "010" is ten. A number too large for an int also
    // clears isNumber.
    const int number = text.trimmed().toInt(&isNumber, 10);
    if (!isNumber || number < low || number > high)
        return fail(tr("%1 takes a whole number from %2 to %3, not '%4'")
                        .arg(dashed(option), QString::number(low), QString::number(high), text));
    *value = number;
    return true;
}

// The band must be settled before this call, since it decides which channel a frequency means:
// where channel 5 is 415 MHz, "415" gives 5. With neither option given, *value is left alone.
bool CommandLine::readChannel(const QCommandLineOption &channel,
                              const QCommandLineOption &frequency, const DeviceModel::Band &band,
                              std::optional<int> *value, bool *byFrequency)
{
    // Checked before either is read, so that one does not silently override the other.
    if (m_parser.isSet(channel) && m_parser.isSet(frequency))
        return fail(tr("%1 and %2 both choose the channel; give one of them")
                        .arg(dashed(channel), dashed(frequency)));
    QString text;
    if (!single(channel, &text))
        return false;
    if (m_parser.isSet(channel)) {
        *value = ValueText::channel(text).value;
        if (!*value)
            return fail(
                tr("%1 takes a channel from 0 to %2, not '%3'")
                    .arg(dashed(channel), QString::number(DeviceModel::ChannelCount - 1), text));
    }
    if (!single(frequency, &text))
        return false;
    if (m_parser.isSet(frequency)) {
        *value = ValueText::frequency(text, band).value;
        if (!*value)
            return fail(tr("%1 takes a frequency of the %2 band in whole MHz, %3, not '%4'")
                            .arg(dashed(frequency), CliMessages::bandName(band),
                                 EngineText::bandRange(band), text));
        // The pointer may be null. It is set to true here and not cleared elsewhere, so the caller
        // starts it at false.
        if (byFrequency)
            *byFrequency = true;
    }
    return true;
}

// Fractions are accepted: "2.5" gives 2500 ms. The conversion cuts off what is below a
// millisecond, so "0.0004" would become 0; the lower limit makes it 1.
bool CommandLine::readVerifyTimeout(const QCommandLineOption &option, int *milliseconds)
{
    QString text;
    if (!single(option, &text))
        return false;
    if (!m_parser.isSet(option))
        return true;
    bool isNumber = false;
    const double seconds = text.toDouble(&isNumber);
    if (!isNumber || !(seconds > 0 && seconds <= MaxVerifyTimeoutSeconds))
        return fail(tr("%1 takes seconds, more than 0 and up to %2, not '%3'")
                        .arg(dashed(option), QString::number(MaxVerifyTimeoutSeconds), text));
    *milliseconds = std::max(1, int(seconds * MsPerSecond));
    return true;
}

bool CommandLine::readFileName(const QCommandLineOption &option, QString *file)
{
    if (!single(option, file))
        return false;
    // Tells "--trace=" with nothing after it from the option left out, which also yields an empty
    // name but is accepted.
    if (m_parser.isSet(option) && file->isEmpty())
        return fail(tr("%1 takes the name of the file to write").arg(dashed(option)));
    return true;
}

// A value is the exit status to end with; nullopt means the command should go on. Help and version
// go to standard output and count as success, while a refusal goes to standard error.
std::optional<int> CommandLine::parseToRun(const QStringList &arguments)
{
    switch (parse(arguments)) {
    case Parsed::Help:
        Console::writeText(Console::Stream::Out, helpText());
        return ExitStatus::Success;
    case Parsed::Version:
        Console::writeLine(Console::Stream::Out, versionText(m_programName));
        return ExitStatus::Success;
    case Parsed::Refused:
        return refuse(m_error);
    case Parsed::Run:
        break;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::endIfArgumentsOnly() const
{
    return endIfArgumentsOnly(m_programName, m_command);
}

// Static, so that code without a CommandLine object can give the same answer. As in parseToRun(),
// nullopt means go on.
std::optional<int> CommandLine::endIfArgumentsOnly(const QString &programName,
                                                   const QString &command)
{
    if (!ArgumentsOnly::isAsked())
        return std::nullopt;
    // The scripts' words, for the test that runs the manual's commands; never translated.
    Console::writeLine(Console::Stream::Out, programName, QStringLiteral("would run ") + command);
    return ExitStatus::Success;
}

// Uses standard error, which keeps notes out of output that is piped or parsed.
void CommandLine::note(const QString &text) const
{
    Console::writeLine(Console::Stream::Err, m_programName, text);
}

// Does not end the process: the caller has to return this status.
int CommandLine::refuse(const QString &text) const
{
    note(text);
    return ExitStatus::Usage;
}
