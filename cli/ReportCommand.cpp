/*
 * Carries out the report command: checks the options, reads a record from a file or a shared
 * ledger, and prints it as text, CSV, JSON, a page or single entries. run() checks the arguments
 * first, then reports on a file itself or hands over to reportLedger(). Both build a Report for
 * write(), except that --jsonl and --follow send entries through writeLines() instead. The
 * separator and the page's path are kept in members that write() reads, so they must be set before
 * it. Helpers that return false leave their reason in m_commandLine, and the caller refuses with
 * it.
 */
#include "cli/ReportCommand.h"

#include "cli/CliMessages.h"
#include "cli/CommandSynopsis.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/StopSignals.h"
#include "fleet/FleetMessages.h"
#include "fleet/ReportPage.h"
#include "utils/FileMessages.h"
#include "utils/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How long --follow waits for the server's news before it looks all the same.
constexpr int FollowPollMs = 2000;
// Record lines written to standard output at once.
constexpr int LinesAtOnce = 1000;

} // namespace

ReportCommand::ReportCommand(const QString &programName)
    : m_programName(programName)
    , m_commandLine(
          programName, name(), CommandSynopsis::report(),
          tr("Reports on a plan's record: one line per unit with its last outcome, time, port\n"
             "and values, and how many units are verified, unchanged, failed and not yet done.\n"
             "Units the record does not name are counted from the plan: the one --plan names,\n"
             "or the plan file the record names, or the plan beside the record. The record's\n"
             "chain is verified as it is read: damage is named, and the record's head (its\n"
             "entries and the SHA-256 of the last) is printed in every form, to be kept and\n"
             "checked later with --expect-head. With --ledger the record is the plan's in a\n"
             "ledger that several stations share, and each unit's station and host are shown.\n"
             "Opens no port."),
          ExitStatus::reportHelpText())
{
    // The methods below ask the parser about these same option members. An option has to be added
    // here before isSet() can find it.
    m_commandLine.addOptions({CommandLine::languageOption(false), m_plan, m_ledger, m_csv,
                              m_separator, m_json, m_jsonl, m_html, m_follow, m_expectHead});
    m_commandLine.addPositionalArgument(QStringLiteral("RECORD"),
                                        tr("The record, a .record.jsonl file."));
}

// Leaves the caller's separator untouched when the option is not given, so the default stands.
// False means the reason is already in m_commandLine.
bool ReportCommand::readSeparator(QChar *separator)
{
    QString text;
    if (!m_commandLine.single(m_separator, &text))
        return false;
    if (!m_commandLine.parser().isSet(m_separator))
        return true;
    if (!m_commandLine.parser().isSet(m_csv))
        return m_commandLine.fail(tr("--separator goes with --csv"));
    // Only these two texts of one character pass, so front() below has a character to take and
    // drops nothing.
    if (text != QStringLiteral(",") && text != QStringLiteral(";"))
        return m_commandLine.fail(
            tr("--separator takes a comma (,) or a semicolon (;), not '%1'").arg(text));
    *separator = text.front();
    return true;
}

// Writes the report in the forms asked for. The page comes first: if it cannot be written, the
// method ends before anything has gone to standard output.
bool ReportCommand::write(const Report &report)
{
    const QCommandLineParser &parser = m_commandLine.parser();
    if (!m_htmlPath.isEmpty()) {
        if (const RegularFile::Problem problem
            = RegularFile::replace(m_htmlPath, ReportPage::html(report));
            !problem.isNone())
            return m_commandLine.fail(FileMessages::problem(problem));
    }
    // With --html alone the page is the report, and standard output gets just the summary and the
    // head. With --html and --csv, or --json, the page is written and the data printed as well.
    if (!parser.isSet(m_csv) && !parser.isSet(m_json) && !m_htmlPath.isEmpty()) {
        Console::writeLine(Console::Stream::Out, ReportFormat::summaryText(report.summary));
        if (!report.check.head.isEmpty())
            Console::writeLine(Console::Stream::Out,
                               tr("Record head: %1").arg(FleetMessages::head(report.check.head)));
        m_commandLine.note(
            tr("the report's page is in %1").arg(QDir::toNativeSeparators(m_htmlPath)));
    } else if (!parser.isSet(m_csv) && !parser.isSet(m_json)) {
        // Written as it is made: a report of many units is never held whole.
        ReportFormat::writeText(
            report, [](const QString &lines) { Console::writeText(Console::Stream::Out, lines); });
    } else {
        // The output is data for a program or a spreadsheet; what a person must know goes beside.
        for (const RecordProblem &problem : report.recordProblems)
            m_commandLine.note(FleetMessages::recordProblem(problem));
        for (const QString &problem : FleetMessages::planProblems(report.planProblems))
            m_commandLine.note(problem);
        if (report.planChanged)
            m_commandLine.note(FleetMessages::planChanged(report.recordPath));
        // This local write hides the method of the same name: it is the receiver the formats hand
        // their parts to, and it passes the bytes on as they are.
        const auto write = [](const QByteArray &part) {
            Console::writeData(Console::Stream::Out, part);
        };
        if (parser.isSet(m_csv))
            ReportFormat::writeCsv(report, m_separatorChar, write);
        else
            ReportFormat::writeJson(report, write);
        // A CSV table has no place for the summary and the head, so they go out as notes beside
        // it. No such notes are made for JSON.
        if (parser.isSet(m_csv)) {
            m_commandLine.note(ReportFormat::summaryText(report.summary));
            if (!report.check.head.isEmpty())
                m_commandLine.note(
                    tr("record head: %1").arg(FleetMessages::head(report.check.head)));
        }
    }
    return true;
}

// Checks run from the arguments inwards: nothing is read from a record, a plan or a server until
// the options are known to fit together. A refusal ends the command with the status refuse()
// gives; a report that was made ends in success, or in its own status when the record is damaged.
int ReportCommand::run(const QStringList &arguments)
{
    if (const std::optional<int> ended = m_commandLine.parseToRun(arguments))
        return *ended;
    const QCommandLineParser &parser = m_commandLine.parser();
    const QString recordPath = parser.positionalArguments().value(0);
    QString ledger;
    if (!m_commandLine.single(m_ledger, &ledger))
        return m_commandLine.refuse(m_commandLine.error());
    // Decides where the record comes from. The two checks that follow make sure there is exactly
    // one source: a ledger without a record file, or a record file without a ledger.
    const bool shared = parser.isSet(m_ledger);
    if (shared && ledger.trimmed().isEmpty())
        return m_commandLine.refuse(tr("--ledger takes the ledger's URL or connection text, such "
                                       "as postgresql://ledger.example/fleet or service=fleet"));
    if (shared && !recordPath.isEmpty())
        return m_commandLine.refuse(
            tr("with --ledger the record is the plan's in the ledger; give --plan NAME or --plan "
               "FILE, not the record file %1")
                .arg(recordPath));
    if (!shared && recordPath.isEmpty())
        return m_commandLine.refuse(
            tr("report needs the record to report on, such as batch1.record.jsonl, or --ledger "
               "URL --plan NAME"));
    if (!shared) {
        // These two options stream entries from a ledger. The first one given is the one named in
        // the refusal.
        if (const QStringList given = m_commandLine.given({&m_jsonl, &m_follow}); !given.isEmpty())
            return m_commandLine.refuse(
                tr("%1 goes with --ledger; a record file is already the lines it would give")
                    .arg(given.first()));
    }
    // Each option set counts 1, so --csv with --json gives 1 + 1 + 0 = 2 and is refused, while one
    // or none passes.
    if (int(parser.isSet(m_csv)) + int(parser.isSet(m_json)) + int(parser.isSet(m_jsonl)) > 1)
        return m_commandLine.refuse(
            tr("--csv, --json and --jsonl each choose the form; give one of them"));
    // --html is refused here too, because following never comes to an end at which a whole page
    // could be made.
    if (parser.isSet(m_follow)
        && (parser.isSet(m_csv) || parser.isSet(m_json) || parser.isSet(m_html)))
        return m_commandLine.refuse(
            tr("--follow prints entries as they come, for a person or with --jsonl; --csv, "
               "--json and --html are reports of the whole"));
    QString planPath;
    if (!m_commandLine.single(m_plan, &planPath))
        return m_commandLine.refuse(m_commandLine.error());
    // An option given with an empty value and one not given both leave the path empty; isSet()
    // tells them apart. Without a ledger the plan may be left out, but not named as nothing.
    if (parser.isSet(m_plan) && planPath.isEmpty())
        return m_commandLine.refuse(tr("--plan takes the plan file"));
    if (shared && planPath.isEmpty())
        return m_commandLine.refuse(tr("report --ledger needs --plan, the plan's name in the "
                                       "ledger or its file"));
    if (!readSeparator(&m_separatorChar))
        return m_commandLine.refuse(m_commandLine.error());
    if (!m_commandLine.single(m_html, &m_htmlPath))
        return m_commandLine.refuse(m_commandLine.error());
    if (parser.isSet(m_html) && m_htmlPath.isEmpty())
        return m_commandLine.refuse(tr("--html takes the name of the page to write"));
    QString headText;
    if (!m_commandLine.single(m_expectHead, &headText))
        return m_commandLine.refuse(m_commandLine.error());
    std::optional<LedgerHead> expected;
    if (parser.isSet(m_expectHead)) {
        // A text that is not a head gives no value, and the refusal quotes it. From here on,
        // expected is set exactly when the option was given.
        expected = LedgerHead::fromText(headText);
        if (!expected)
            return m_commandLine.refuse(
                tr("--expect-head takes the head a report printed, COUNT:HASH (a number of "
                   "entries, a colon and 64 hexadecimal digits), not '%1'")
                    .arg(headText));
    }
    // Placed after the last check of the arguments and before the first access to a file or
    // server: a run that is only to check its arguments has seen them all and touched nothing.
    if (const std::optional<int> ended = m_commandLine.endIfArgumentsOnly())
        return *ended;
    if (shared)
        return reportLedger(ledger, planPath, expected);

    // Only the page words an outcome from its facts: otherwise the state keeps none.
    const RecordContent record = Record::read(recordPath, expected,
                                              m_htmlPath.isEmpty() ? LedgerState::Facts::Dropped
                                                                   : LedgerState::Facts::Kept);
    // An unusable record is taken to have at least one problem, since the first is read without a
    // test. Damage alone does not stop the command here: a record that is usable but damaged is
    // still reported.
    if (!record.isUsable())
        return m_commandLine.refuse(FleetMessages::recordProblem(record.check.problems.first()));
    // The problem is built by hand so that a missing record is worded like any other missing file.
    if (!record.exists()) {
        RegularFile::Problem missing;
        missing.kind = RegularFile::Problem::Kind::Missing;
        missing.path = recordPath;
        return m_commandLine.refuse(FileMessages::problem(missing));
    }

    // A plan named with --plan wins, and the record is searched for one only without it. If that
    // finds none either, the report is built without a plan, and a note after it says which units
    // are not counted.
    if (planPath.isEmpty())
        planPath = Report::findPlan(record);
    std::optional<PlanTable> plan;
    if (!planPath.isEmpty()) {
        plan = PlanReader::read(planPath);
        // Only a problem with the file itself ends the command. A plan with problems of another
        // kind is still used for the report.
        const bool unreadable = std::any_of(
            plan->problems.begin(), plan->problems.end(),
            [](const PlanProblem &problem) { return problem.kind == PlanProblem::Kind::File; });
        if (unreadable)
            return m_commandLine.refuse(FleetMessages::planProblem(plan->problems.first()));
    }
    const Report report = Report::build(record, plan ? &*plan : nullptr);
    if (!write(report))
        return m_commandLine.refuse(m_commandLine.error());
    if (report.planPath.isEmpty())
        m_commandLine.note(tr("no plan was found for the record %1, so units it does not name "
                              "are not counted; give --plan FILE to count them")
                               .arg(QDir::toNativeSeparators(recordPath)));
    // The head was handed to the reading of the record, which checks it along with the chain. An
    // undamaged record is therefore enough for this note.
    if (expected && !record.check.isDamaged())
        m_commandLine.note(tr("the record holds the head %1: nothing was cut from it or changed "
                              "up to it")
                               .arg(expected->text()));
    if (expected && !record.check.header && record.check.legacyEntries > 0)
        m_commandLine.note(tr("the record %1 is of the format before chained entries and has no "
                              "head to check")
                               .arg(QDir::toNativeSeparators(recordPath)));
    // Damage shows in the exit status although the report was printed in full, so that a script
    // can notice it without reading the text.
    return record.check.isDamaged() ? ExitStatus::RecordDamaged : ExitStatus::Success;
}

// Reports on a plan's record in the shared ledger. The plan is given as a file or by name, and the
// name is what the server is asked for in both cases.
int ReportCommand::reportLedger(const QString &ledger, const QString &planText,
                                const std::optional<LedgerHead> &expected)
{
    const QCommandLineParser &parser = m_commandLine.parser();
    // The plan's file, or its name in the ledger.
    std::optional<PlanTable> table;
    QString name = planText;
    // A file that exists wins over a plan of the same name in the ledger. Its own name in the
    // ledger then comes from planName(), and its hash goes along with the request.
    if (QFileInfo::exists(planText)) {
        table = PlanReader::read(planText);
        for (const PlanProblem &problem : table->problems)
            if (problem.kind == PlanProblem::Kind::File)
                return m_commandLine.refuse(FleetMessages::planProblem(problem));
        name = LedgerServer::planName(planText);
    }
    LedgerServer::PlanRecord read = LedgerServer::readPlan(
        ledger, m_programName, name, table ? table->sha256 : QByteArray(), false, expected,
        m_htmlPath.isEmpty() ? LedgerState::Facts::Dropped : LedgerState::Facts::Kept);
    if (!read.record.isUsable())
        return m_commandLine.refuse(
            FleetMessages::recordProblem(read.record.check.problems.first()));
    // The server answered but holds no plan of that name. This is told apart from a server that
    // could not be read, and the message gives both the server and the name.
    if (!read.plan) {
        RecordProblem unknown;
        unknown.kind = RecordProblem::Kind::PlanUnknown;
        unknown.path = read.server->location();
        unknown.text = name;
        return m_commandLine.refuse(FleetMessages::recordProblem(unknown));
    }
    const LedgerPlan &plan = *read.plan;
    // With only a name there is no local file, so the table is parsed from the content the ledger
    // keeps. The name stands in as the path, which lets the report be built the same way in both
    // cases.
    if (!table) {
        table = PlanReader::parse(plan.content);
        table->path = plan.name;
        table->sha256 = plan.sha256;
    }

    // The last line already written. Starting at 0 makes the first pass cover the whole record,
    // and follow() goes on from the value that pass leaves.
    qint64 lines = 0;
    if (parser.isSet(m_jsonl) || parser.isSet(m_follow)) {
        if (const std::optional<RecordProblem> failed = writeLines(*read.server, plan, &lines))
            return m_commandLine.refuse(FleetMessages::recordProblem(*failed));
        if (parser.isSet(m_follow))
            return follow(*read.server, plan, lines);
    } else {
        Report report = Report::build(read.record, &*table);
        // Has to be set before write(), as the forms are made from the report there.
        report.shared = true;
        if (!write(report))
            return m_commandLine.refuse(m_commandLine.error());
    }
    if (expected && !read.record.check.isDamaged())
        m_commandLine.note(tr("the record holds the head %1: nothing was cut from it or changed "
                              "up to it")
                               .arg(expected->text()));
    // Here the output holds entries only, so the record's problems are told as notes. In the other
    // forms write() has already been given them with the report.
    if (parser.isSet(m_jsonl))
        for (const RecordProblem &problem : read.record.check.problems)
            m_commandLine.note(FleetMessages::recordProblem(problem));
    return read.record.check.isDamaged() ? ExitStatus::RecordDamaged : ExitStatus::Success;
}

// Writes the entries after *afterLine and moves it on with each line received. If the server fails
// halfway, the next call asks only for what has not come yet, so no entry is written twice.
std::optional<RecordProblem> ReportCommand::writeLines(LedgerServer &server, const LedgerPlan &plan,
                                                       qint64 *afterLine) const
{
    const bool asLines = m_commandLine.parser().isSet(m_jsonl);
    QByteArray data;
    int held = 0;
    const std::optional<RecordProblem> failed
        = server.lines(plan, *afterLine, [&](qint64 line, const QByteArray &text) {
              *afterLine = line;
              // Lines are gathered and written in blocks, to save a write for each. With 2500
              // lines there are two writes of 1000 inside the loop and one of 500 after it;
              // exchange() hands over the block and leaves the buffer empty for the next.
              if (asLines) {
                  data += text + '\n';
                  if (++held >= LinesAtOnce) {
                      Console::writeData(Console::Stream::Out, std::exchange(data, {}));
                      held = 0;
                  }
                  return true;
              }
              // For a person: each entry with its station, as the report words it.
              const std::optional<RecordEntry> entry = RecordEntry::fromLine(text);
              // A line that cannot be read as an entry, or is of another kind, is left out for a
              // person. *afterLine has already passed it, so it is not fetched again.
              if (!entry || entry->kind == EntryKind::Other)
                  return true;
              QString words;
              // An intent is entered before the write and has no outcome. It is worded in full
              // only when the target is complete and the line it was sent under is known;
              // otherwise the short words stand in.
              if (entry->kind == EntryKind::Intent) {
                  const std::optional<DeviceModel::DeviceSettings> target
                      = entry->target.complete();
                  words = target && entry->sentUnder ? CliMessages::writing(
                              *target, *entry->sentUnder, DeviceModel::bandOf(entry->model))
                                                     : tr("about to write");
              } else {
                  words = FleetMessages::outcome(entry->outcome) + QStringLiteral(": ")
                      + FleetMessages::recordedOutcome(*entry);
              }
              Console::writeLine(Console::Stream::Out,
                                 tr("%1  %2  %3 (%4): %5")
                                     .arg(FleetMessages::time(entry->time), entry->host,
                                          entry->unit, entry->port, words));
              return true;
          });
    // Runs after a failure as well: *afterLine already counts the lines still in the buffer, so
    // dropping them would lose them for good.
    if (!data.isEmpty())
        Console::writeData(Console::Stream::Out, data);
    return failed;
}

// Prints new entries until a stop signal comes, which is the only way out of the loop. That is why
// it returns the status for an interrupted run.
int ReportCommand::follow(LedgerServer &server, const LedgerPlan &plan, qint64 afterLine)
{
    StopSignals stopSignals;
    bool stopped = false;
    // The handler only sets a flag, so an entry being written is finished first and the loop ends
    // at its next test.
    QObject::connect(&stopSignals, &StopSignals::received, [&stopped] { stopped = true; });
    bool away = false;
    while (!stopped) {
        server.waitForNews(plan, FollowPollMs);
        // The signal may have come during the wait. Testing here saves one more query to the
        // server before leaving.
        if (stopped)
            break;
        // The start moves on inside the call: if lines up to 120 were written, the next round asks
        // for those after 120. The wait's result is not used, so the server is asked even when no
        // news was announced.
        const std::optional<RecordProblem> failed = writeLines(server, plan, &afterLine);
        // A server out of reach is waited for: the entries come once it is back.
        if (failed && !away)
            m_commandLine.note(
                tr("%1 Waiting for it to come back.").arg(FleetMessages::recordProblem(*failed)));
        else if (!failed && away)
            m_commandLine.note(tr("the ledger is back."));
        // Remembers how this round went, so that an outage is noted once and not every round. Two
        // failed rounds and then a good one give two notes: one at the first failure and one at
        // the return.
        away = failed.has_value();
    }
    return ExitStatus::Interrupted;
}
