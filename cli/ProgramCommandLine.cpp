/*
 * Sorts the raw arguments into a help text, a version text, a command to run or a refusal. read()
 * first copies them without the language option, then decides by the entry after the program's
 * name alone, so whatever follows is left to the command. The result starts as Refused, and the
 * branches that only set a text leave it so.
 */
#include "cli/ProgramCommandLine.h"

#include "cli/CommandLine.h"
#include "cli/CommandSynopsis.h"
#include "cli/ExitStatus.h"
#include "cli/LedgerCommand.h"
#include "cli/PlanCommand.h"
#include "cli/ProvisionCommand.h"
#include "cli/ReportCommand.h"
#include "cli/RequestParser.h"
#include "utils/HelpText.h"

namespace {

const QString LanguageOption = QStringLiteral("--language");

bool isCommand(const QString &name)
{
    return RequestParser::command(name) || name == PlanCommand::name()
        || name == ProvisionCommand::name() || name == ReportCommand::name()
        || name == LedgerCommand::name();
}

} // namespace

QString ProgramCommandLine::generalHelp(const QString &programName)
{
    QString text = tr("Usage: %1 COMMAND [options]\n\n").arg(programName);
    text += HelpText::paragraph(
        tr("Reads and writes the settings of Ostrel-4.5 devices over serial lines, one\n"
           "device per port, several ports in parallel.\n\n"));
    for (const QString &synopsis : CommandSynopsis::all())
        text += HelpText::indented(synopsis, QStringLiteral("  %1 ").arg(programName)) + u'\n';
    text += tr("  %1 [COMMAND] --help | --version\n\n").arg(programName);
    text += tr("Run '%1 COMMAND --help' for the options of a command.\n\n").arg(programName);
    text += HelpText::option(CommandLine::languageOption(true)) + u'\n';
    return text + ExitStatus::generalHelpText();
}

ProgramCommandLine ProgramCommandLine::read(const QString &programName, const QStringList &given)
{
    ProgramCommandLine result;
    // Looked up before the loop, because the loop can return early with a refusal that has to
    // carry this flag too.
    result.json = given.contains(QStringLiteral("--json"));
    // The language was taken before anything was said (main).
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString &argument = given.at(i);
        if (i > 0 && argument == LanguageOption) {
            // With "--language --json read" the next argument starts with two dashes, so it counts
            // as a missing value and is not swallowed as a language code.
            if (i + 1 == given.size() || given.at(i + 1).startsWith(QStringLiteral("--"))) {
                result.text = tr("--language takes a language code such as zh_TW, zh_CN or en, "
                                 "but nothing was given");
                return result;
            }
            // Steps over the value as well: "ostrel-cli --language en read" leaves the program and
            // "read", so the command is still found at index 1.
            ++i;
            continue;
        }
        if (i > 0 && argument.startsWith(LanguageOption + u'='))
            continue;
        result.arguments << argument;
    }
    // value() gives an empty string when there is no such entry, which leads to the "give a
    // command" text below.
    const QString first = result.arguments.value(1);
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        result.action = Action::Help;
        result.text = generalHelp(programName);
    } else if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
        result.action = Action::Version;
        result.text = CommandLine::versionText(programName);
    } else if (isCommand(first)) {
        result.action = Action::Run;
        result.command = first;
    } else if (first.isEmpty()) {
        result.text = tr("give a command: ports, read, write, plan, provision, report or "
                         "ledger; see '%1 --help'")
                          .arg(programName);
    } else if (first.startsWith(u'-')) {
        result.text = tr("the command comes first (ports, read, write, plan, provision, report "
                         "or ledger), then its options; see '%1 --help'")
                          .arg(programName);
    } else {
        // Both values go in with one arg() call, so a "%2" typed as part of the command is shown
        // as typed and not replaced.
        result.text = tr("unknown command '%1'; the commands are ports, read, write, plan, "
                         "provision, report and ledger; see '%2 --help'")
                          .arg(first, programName);
    }
    return result;
}
