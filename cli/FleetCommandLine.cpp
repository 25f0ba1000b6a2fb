/*
 * Parses, explains and refuses the arguments of a command that works on a plan or a record. The
 * constructor registers the help and language options, the command adds its own through
 * addOptions(), and parseToRun() then calls parse() and turns the answer into an exit status or
 * nothing. A refusal's sentence travels in m_error, set by fail(). single() and given() read what
 * was parsed, so they come after it.
 */
#include "cli/FleetCommandLine.h"

#include "cli/ConsoleText.h"
#include "cli/ExitStatus.h"
#include "utils/HelpText.h"

FleetCommandLine::FleetCommandLine(const QString &programName, const QString &command,
                                   const QStringList &synopses, const QString &purpose,
                                   const QString &exitCodes)
    : m_programName(programName)
    , m_command(command)
    , m_synopses(synopses)
    , m_purpose(purpose)
    , m_exitCodes(exitCodes)
{
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    addOptions({m_help, m_language});
}

void FleetCommandLine::addOptions(const QList<QCommandLineOption> &options)
{
    m_parser.addOptions(options);
    // The parser does not give its options back, so helpText() lists them from this copy. An
    // option added straight to parser() would work but be missing from the help.
    m_options.append(options);
}

QString FleetCommandLine::dashed(const QCommandLineOption &option)
{
    // The long name must be the last one: the names h and help give "--help".
    return QStringLiteral("--") + option.names().last();
}

QStringList FleetCommandLine::given(const QList<const QCommandLineOption *> &options) const
{
    QStringList given;
    for (const QCommandLineOption *option : options)
        if (m_parser.isSet(*option))
            given << dashed(*option);
    return given;
}

QString FleetCommandLine::helpText() const
{
    // "Usage: ostrel-cli plan ...", further forms under the first.
    const QString heading = tr("Usage:");
    QStringList forms;
    for (const QString &synopsis : m_synopses) {
        // Further forms start with as many blanks as the heading has columns, six for "Usage:", so
        // that a translated heading lines up too.
        const QString prefix
            = (forms.isEmpty() ? heading : QString(HelpText::columns(heading), u' ')) + u' '
            + m_programName + u' ';
        forms << HelpText::indented(synopsis, prefix);
    }
    const QString usage = forms.join(u'\n');
    // One arg() call with all four texts fills them in a single pass, so a percent sign and digit
    // inside one text is not taken for a marker.
    return QStringLiteral("%1\n\n%2\n\n%3\n%4")
        .arg(usage, m_purpose, HelpText::options(m_options), m_exitCodes);
}

bool FleetCommandLine::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool FleetCommandLine::single(const QCommandLineOption &option, QString *value)
{
    // An option not given leaves *value empty; one given twice leaves it untouched.
    const QStringList values = m_parser.values(option);
    if (values.size() > 1)
        return fail(tr("%1 is given more than once").arg(dashed(option)));
    *value = values.value(0);
    return true;
}

std::optional<int> FleetCommandLine::parseToRun(const QStringList &arguments, int maxPositional)
{
    switch (parse(arguments, maxPositional)) {
    case Parsed::Help:
        print(stdout, ConsoleText::bytes(helpText()));
        return ExitStatus::Success;
    case Parsed::Refused:
        return refuse(m_error);
    case Parsed::Run:
        break;
    }
    return std::nullopt;
}

FleetCommandLine::Parsed FleetCommandLine::parse(const QStringList &arguments, int maxPositional)
{
    // The parser skips its first entry as the program's name, so "ostrel-cli plan --units 5" is
    // handed over as "ostrel-cli plan", "--units", "5".
    QStringList own = arguments.mid(2);
    own.prepend(m_programName + u' ' + m_command);
    if (!m_parser.parse(own)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (unknown.isEmpty())
            fail(m_parser.errorText());
        else
            fail(tr("%1 has no option %2; see '%3 %1 --help'")
                     .arg(m_command,
                          (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"))
                              + unknown.first(),
                          m_programName));
        return Parsed::Refused;
    }
    // Help wins over the checks below, so it is shown even with too many arguments, but not with
    // an unknown option.
    if (m_parser.isSet(m_help))
        return Parsed::Help;
    // An option missing its value takes the next option as one ("--output --units").
    for (const QString &name : m_parser.optionNames())
        for (const QString &value : m_parser.values(name))
            if (value.startsWith(QStringLiteral("--"))) {
                fail(tr("--%1 takes a value, not the option '%2'").arg(name, value));
                return Parsed::Refused;
            }
    // The limit is also the index of the first argument too many: with a limit of 1, value(1) is
    // the second.
    if (m_parser.positionalArguments().size() > maxPositional) {
        fail(tr("unexpected argument '%1'; see '%2 %3 --help'")
                 .arg(m_parser.positionalArguments().value(maxPositional), m_programName,
                      m_command));
        return Parsed::Refused;
    }
    return Parsed::Run;
}

void FleetCommandLine::print(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void FleetCommandLine::note(const QString &text) const
{
    print(stderr, ConsoleText::bytes(m_programName + QStringLiteral(": ") + text + u'\n'));
}

int FleetCommandLine::refuse(const QString &text) const
{
    note(text);
    return ExitStatus::Usage;
}
