/*
 * Brings a record file into a shared ledger, or gives a role the rights of a station on it. run()
 * settles the action, its target and the options before any file is read or server reached, then
 * hands over to import() or grant(). Both connect through connectMaking(), which can make the
 * ledger's tables, so import() checks the record and the plan first. Problems found on the way end
 * the command with a message, and the success line is written only after the server's part is
 * done.
 */
#include "cli/LedgerCommand.h"

#include "cli/CommandSynopsis.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "fleet/FleetMessages.h"
#include "fleet/LedgerServer.h"
#include "fleet/PlanCheck.h"
#include "fleet/Report.h"

#include <QDir>

namespace {

// Compared exactly as typed, so "Import" is refused.
const QString ImportAction = QStringLiteral("import");
const QString GrantAction = QStringLiteral("grant");

} // namespace

LedgerCommand::LedgerCommand(const QString &programName)
    : m_programName(programName)
    , m_commandLine(programName, name(), CommandSynopsis::ledger(),
                    tr("Works on a ledger on a PostgreSQL server that several stations share.\n"
                       "import RECORD brings a record file into the ledger line for line, as\n"
                       "the plan it was written for (stored under its file's name), once its\n"
                       "chain is checked: a report --jsonl of the plan gives the same lines back.\n"
                       "grant ROLE makes the ledger's tables where there are none and gives the\n"
                       "role what a station needs and nothing more: it reads, adds plans and\n"
                       "entries, claims units, and can neither change nor remove an entry. Run it\n"
                       "as the database's owner. Opens no port."),
                    ExitStatus::ledgerHelpText())
{
    m_commandLine.addOptions({CommandLine::languageOption(false)});
    m_commandLine.addOption(m_ledger,
                            tr("a ledger's URL or connection text such as "
                               "postgresql://ledger.example/fleet or service=fleet"));
    m_commandLine.addOptions({m_plan, m_network});
    m_commandLine.addPositionalArgument(QStringLiteral("ACTION"), tr("import or grant."));
    m_commandLine.addPositionalArgument(QStringLiteral("RECORD|ROLE"),
                                        tr("The record file to import, or the role to grant."));
}

int LedgerCommand::run(const QStringList &arguments)
{
    if (const std::optional<int> ended = m_commandLine.parseToRun(arguments))
        return *ended;
    const QCommandLineParser &parser = m_commandLine.parser();
    // value() gives an empty text for an argument that is not there. The checks then go from left
    // to right: "ledger" alone is asked for an action, "ledger import" for its record.
    const QString action = parser.positionalArguments().value(0);
    const QString what = parser.positionalArguments().value(1);
    if (action != ImportAction && action != GrantAction)
        return m_commandLine.refuse(
            action.isEmpty() ? tr("ledger needs what to do: import RECORD or grant ROLE")
                             : tr("ledger does import RECORD or grant ROLE, not '%1'").arg(action));
    if (what.isEmpty())
        return m_commandLine.refuse(action == ImportAction
                                        ? tr("ledger import needs the record file to bring in")
                                        : tr("ledger grant needs the role to give a station's "
                                             "rights to"));
    QString ledger;
    if (!m_commandLine.single(m_ledger, &ledger))
        return m_commandLine.refuse(m_commandLine.error());
    // Blanks alone count as no ledger, but the text goes on as typed, not trimmed.
    if (ledger.trimmed().isEmpty())
        return m_commandLine.refuse(tr("ledger %1 needs --ledger, the ledger's URL or "
                                       "connection text, such as postgresql://ledger.example/"
                                       "fleet or service=fleet")
                                        .arg(action));
    if (action == GrantAction) {
        // These options mean nothing to a grant, so they are refused instead of being silently
        // ignored.
        if (const QStringList given = m_commandLine.given({&m_plan, &m_network}); !given.isEmpty())
            return m_commandLine.refuse(
                tr("%1 goes with ledger import, not with grant").arg(given.first()));
    }
    // This stands after the argument checks, so that arguments with a mistake are refused before
    // it is asked, and before any work on files or the server.
    if (const std::optional<int> ended = m_commandLine.endIfArgumentsOnly())
        return *ended;
    return action == GrantAction ? grant(ledger, what) : import(ledger, what);
}

int LedgerCommand::import(const QString &ledger, const QString &recordPath)
{
    QString planPath;
    QString network;
    if (!m_commandLine.single(m_plan, &planPath) || !m_commandLine.single(m_network, &network))
        return m_commandLine.refuse(m_commandLine.error());
    const RecordContent record = Record::read(recordPath);
    // Only the first problem is told, and first() needs a list that is not empty: a record that is
    // not usable must carry at least one problem.
    if (!record.isUsable())
        return m_commandLine.refuse(FleetMessages::recordProblem(record.check.problems.first()));
    // A plan named by option is taken as it is; findPlan() is asked only without one, and an empty
    // answer from it ends in the refusal below.
    if (planPath.isEmpty())
        planPath = Report::findPlan(record);
    if (planPath.isEmpty())
        return m_commandLine.refuse(
            tr("no plan was found for the record %1; give --plan FILE, the plan it was written "
               "for")
                .arg(QDir::toNativeSeparators(recordPath)));
    QByteArray content;
    // The table and content are filled by the same call, so the plan that is checked and the
    // content handed to importRecord() come from one reading of the file.
    const PlanTable table = PlanReader::read(planPath, &content);
    const PlanCheckResult checked = PlanCheck::check(table, {});
    // One problem is enough to stop, since importRecord() gets checked.plan. Unlike the record's,
    // all of the plan's problems are listed, so they can be mended in one go.
    if (!checked.problems.isEmpty()) {
        m_commandLine.note(tr("the plan %1 cannot be stored; nothing was brought in. Problems "
                              "found: %n",
                              nullptr, int(checked.problems.size()))
                               .arg(QDir::toNativeSeparators(planPath)));
        QString list;
        for (const PlanProblem &problem : checked.problems)
            list += QStringLiteral("  ") + FleetMessages::planProblem(problem) + u'\n';
        Console::writeText(Console::Stream::Err, list);
        return ExitStatus::Usage;
    }

    // Connecting waits until both files have passed, as it can make tables: a bad record or plan
    // leaves the server untouched.
    const LedgerServer::Connected connected = connectMaking(ledger);
    if (!connected.server)
        return m_commandLine.refuse(FleetMessages::recordProblem(*connected.problem));
    LedgerServer &server = *connected.server;
    const QString name = LedgerServer::planName(planPath);
    qint64 lines = 0;
    // A value returned here is the reason for a refusal; an empty one means the lines are in. The
    // count comes back through lines.
    if (const std::optional<RecordProblem> refused
        = server.importRecord(record, checked.plan, content, name, network, &lines))
        return m_commandLine.refuse(FleetMessages::recordProblem(*refused));
    // The plural form takes an int while lines has 64 bits, so a count above the largest int is
    // shown as that largest int instead of wrapping to a wrong number. Only the message is
    // affected.
    Console::writeLine(
        Console::Stream::Out,
        tr("%n line(s) of %1 are in the ledger %2 as the plan '%3'; the record's "
           "head is %4.",
           nullptr, int(std::min<qint64>(lines, std::numeric_limits<int>::max())))
            .arg(QDir::toNativeSeparators(recordPath), server.location(), name,
                 record.check.head.isEmpty() ? tr("none yet") : record.check.head.text()));
    return ExitStatus::Success;
}

LedgerServer::Connected LedgerCommand::connectMaking(const QString &ledger) const
{
    LedgerServer::Connected connected = LedgerServer::connect(ledger, m_programName, true);
    // The server is checked first, as a failed connection has none to ask. The failure itself is
    // not told here: it goes back in problem, and import() and grant() each refuse with it.
    if (connected.server && connected.server->madeTables())
        m_commandLine.note(tr("made the ledger's tables (schema \"ostrel\") in %1")
                               .arg(connected.server->location()));
    return connected;
}

int LedgerCommand::grant(const QString &ledger, const QString &role)
{
    // This makes missing tables too, so a role can be granted its rights on a ledger that nobody
    // has used yet.
    const LedgerServer::Connected connected = connectMaking(ledger);
    if (!connected.server)
        return m_commandLine.refuse(FleetMessages::recordProblem(*connected.problem));
    LedgerServer &server = *connected.server;
    // The role is passed on as typed, and the line below is reached only when no problem came
    // back.
    if (const std::optional<RecordProblem> refused = server.grantStationRights(role))
        return m_commandLine.refuse(FleetMessages::recordProblem(*refused));
    Console::writeLine(Console::Stream::Out,
                       tr("%1 may now work as a station on the ledger %2: it reads, adds plans "
                          "and entries, and claims units; it can neither change nor remove an "
                          "entry.")
                           .arg(role, server.location()));
    return ExitStatus::Success;
}
