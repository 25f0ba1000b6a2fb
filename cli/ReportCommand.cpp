#include "cli/ReportCommand.h"

#include "cli/CommandSynopsis.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "fleet/FleetMessages.h"
#include "fleet/Report.h"
#include "fleet/ReportPage.h"
#include "utils/FileMessages.h"
#include "utils/RegularFile.h"

#include <QDir>

ReportCommand::ReportCommand(const QString &programName)
    : m_commandLine(
        programName, name(), CommandSynopsis::report(),
        tr("Reports on a plan's record: one line per unit with its last outcome, time, port\n"
           "and values, and how many units are verified, unchanged, failed and not yet done.\n"
           "Units the record does not name are counted from the plan: the one --plan names,\n"
           "or the plan file the record names, or the plan beside the record. The record's\n"
           "chain is verified as it is read: damage is named, and the record's head (its\n"
           "entries and the SHA-256 of the last) is printed in every form, to be kept and\n"
           "checked later with --expect-head. Opens no port."),
        ExitStatus::reportHelpText())
{
    m_commandLine.addOptions({CommandLine::languageOption(false), m_plan, m_csv, m_separator,
                              m_json, m_html, m_expectHead});
    m_commandLine.addPositionalArgument(QStringLiteral("RECORD"),
                                        tr("The record, a .record.jsonl file."));
}

bool ReportCommand::readSeparator(QChar *separator)
{
    QString text;
    if (!m_commandLine.single(m_separator, &text))
        return false;
    if (!m_commandLine.parser().isSet(m_separator))
        return true;
    if (!m_commandLine.parser().isSet(m_csv))
        return m_commandLine.fail(tr("--separator goes with --csv"));
    if (text != QStringLiteral(",") && text != QStringLiteral(";"))
        return m_commandLine.fail(
            tr("--separator takes a comma (,) or a semicolon (;), not '%1'").arg(text));
    *separator = text.front();
    return true;
}

int ReportCommand::run(const QStringList &arguments)
{
    if (const std::optional<int> ended = m_commandLine.parseToRun(arguments))
        return *ended;
    const QCommandLineParser &parser = m_commandLine.parser();
    const QString recordPath = parser.positionalArguments().value(0);
    if (recordPath.isEmpty())
        return m_commandLine.refuse(
            tr("report needs the record to report on, such as batch1.record.jsonl"));
    if (parser.isSet(m_csv) && parser.isSet(m_json))
        return m_commandLine.refuse(tr("--csv and --json both choose the form; give one of them"));
    QString planPath;
    if (!m_commandLine.single(m_plan, &planPath))
        return m_commandLine.refuse(m_commandLine.error());
    if (parser.isSet(m_plan) && planPath.isEmpty())
        return m_commandLine.refuse(tr("--plan takes the plan file"));
    QChar separator = u',';
    if (!readSeparator(&separator))
        return m_commandLine.refuse(m_commandLine.error());
    QString htmlPath;
    if (!m_commandLine.single(m_html, &htmlPath))
        return m_commandLine.refuse(m_commandLine.error());
    if (parser.isSet(m_html) && htmlPath.isEmpty())
        return m_commandLine.refuse(tr("--html takes the name of the page to write"));
    QString headText;
    if (!m_commandLine.single(m_expectHead, &headText))
        return m_commandLine.refuse(m_commandLine.error());
    std::optional<LedgerHead> expected;
    if (parser.isSet(m_expectHead)) {
        expected = LedgerHead::fromText(headText);
        if (!expected)
            return m_commandLine.refuse(
                tr("--expect-head takes the head a report printed, COUNT:HASH (a number of "
                   "entries, a colon and 64 hexadecimal digits), not '%1'")
                    .arg(headText));
    }
    if (const std::optional<int> ended = m_commandLine.endIfArgumentsOnly())
        return *ended;

    // Only the page words an outcome from its facts: otherwise the state keeps none.
    const RecordContent record
        = Record::read(recordPath, expected,
                       htmlPath.isEmpty() ? LedgerState::Facts::Dropped : LedgerState::Facts::Kept);
    if (!record.isUsable())
        return m_commandLine.refuse(FleetMessages::recordProblem(record.check.problems.first()));
    if (!record.exists()) {
        RegularFile::Problem missing;
        missing.kind = RegularFile::Problem::Kind::Missing;
        missing.path = recordPath;
        return m_commandLine.refuse(FileMessages::problem(missing));
    }

    if (planPath.isEmpty())
        planPath = Report::findPlan(record);
    std::optional<PlanTable> plan;
    if (!planPath.isEmpty()) {
        plan = PlanReader::read(planPath);
        const bool unreadable = std::any_of(
            plan->problems.begin(), plan->problems.end(),
            [](const PlanProblem &problem) { return problem.kind == PlanProblem::Kind::File; });
        if (unreadable)
            return m_commandLine.refuse(FleetMessages::planProblem(plan->problems.first()));
    }
    const Report report = Report::build(record, plan ? &*plan : nullptr);

    if (!htmlPath.isEmpty()) {
        if (const RegularFile::Problem problem
            = RegularFile::replace(htmlPath, ReportPage::html(report));
            !problem.isNone())
            return m_commandLine.refuse(FileMessages::problem(problem));
    }
    if (!parser.isSet(m_csv) && !parser.isSet(m_json) && !htmlPath.isEmpty()) {
        Console::writeLine(Console::Stream::Out, ReportFormat::summaryText(report.summary));
        if (!report.check.head.isEmpty())
            Console::writeLine(Console::Stream::Out,
                               tr("Record head: %1").arg(FleetMessages::head(report.check.head)));
        m_commandLine.note(
            tr("the report's page is in %1").arg(QDir::toNativeSeparators(htmlPath)));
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
            m_commandLine.note(FleetMessages::planChanged(recordPath));
        const auto write = [](const QByteArray &part) {
            Console::writeData(Console::Stream::Out, part);
        };
        if (parser.isSet(m_csv))
            ReportFormat::writeCsv(report, separator, write);
        else
            ReportFormat::writeJson(report, write);
        if (parser.isSet(m_csv)) {
            m_commandLine.note(ReportFormat::summaryText(report.summary));
            if (!report.check.head.isEmpty())
                m_commandLine.note(
                    tr("record head: %1").arg(FleetMessages::head(report.check.head)));
        }
    }
    if (report.planPath.isEmpty())
        m_commandLine.note(tr("no plan was found for the record %1, so units it does not name "
                              "are not counted; give --plan FILE to count them")
                               .arg(QDir::toNativeSeparators(recordPath)));
    if (expected && !record.check.isDamaged())
        m_commandLine.note(tr("the record holds the head %1: nothing was cut from it or changed "
                              "up to it")
                               .arg(expected->text()));
    if (expected && !record.check.header && record.check.legacyEntries > 0)
        m_commandLine.note(tr("the record %1 is of the format before chained entries and has no "
                              "head to check")
                               .arg(QDir::toNativeSeparators(recordPath)));
    return record.check.isDamaged() ? ExitStatus::RecordDamaged : ExitStatus::Success;
}
