/*
 * Writes a starter plan of numbered units, or checks an existing plan with its record and stations
 * and lists where each unit stands. run() parses the arguments and hands over to generate() or
 * check(), and each refuses the options that belong only to the other. In generate() the first bad
 * option ends the command, and the plan goes out only after they have all passed. Once check() has
 * read its options it works the other way: problems are gathered first, and tellSetup() tells them
 * together before any list is printed.
 */
#include "cli/PlanCommand.h"

#include "utils/HelpText.h"

#include "cli/CommandSynopsis.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/StationOptions.h"
#include "fleet/FleetMessages.h"
#include "fleet/PlanWriter.h"
#include "fleet/ProvisionSetup.h"
#include "link/ValueText.h"
#include "utils/FileMessages.h"
#include "utils/RegularFile.h"

#include <QDir>

namespace {

constexpr int ColumnGap = 2;

} // namespace

PlanCommand::PlanCommand(const QString &programName)
    : m_commandLine(
        programName, name(), CommandSynopsis::plan(),
        tr("Writes a plan to start from: a CSV file (UTF-8 with a byte-order mark) with a\n"
           "header row and one row per unit, its label, address and the values given here,\n"
           "for a spreadsheet. With --check, reads a plan and its record as a run would\n"
           "before it opens any port, and lists what is done and what is left, or every\n"
           "problem with its row and column. Opens no port."),
        tr("Exit codes:\n"
           "  %1    the plan was written, or checked and can be run\n"
           "  %2    usage error, or a plan or record that cannot be used; nothing was written\n")
            .arg(ExitStatus::Success)
            .arg(ExitStatus::Usage))
{
    // The options are handed over in the body, not in the initializer list, because m_commandLine
    // is declared first in the class and so is built before the option members exist.
    m_commandLine.addOptions({CommandLine::languageOption(false), m_units, m_firstAddress,
                              m_addressStep, m_unitPrefix, m_output, m_check});
    m_records.addTo(m_commandLine);
    m_stations.addTo(m_commandLine);
    m_defaults.addTo(m_commandLine);
}

int PlanCommand::run(const QStringList &arguments)
{
    if (const std::optional<int> ended = m_commandLine.parseToRun(arguments))
        return *ended;
    return m_commandLine.parser().isSet(m_check) ? check() : generate();
}

int PlanCommand::generate()
{
    // Record and station options have nothing to act on here. Defaults such as --model are not in
    // this test because both modes take them: here they become the new plan's values, in check()
    // they stand in for empty cells.
    if (const QStringList given = m_records.given(m_commandLine) + m_stations.given(m_commandLine);
        !given.isEmpty())
        return m_commandLine.refuse(
            tr("%1 goes with --check PLAN, which reads a plan instead of writing one")
                .arg(given.first()));

    PlanGeneration generation;
    std::optional<int> units;
    // A bad value and a missing option are told apart: the first makes the read return false, the
    // second leaves units empty and gets the message on what plan needs. --first-address below
    // works the same way.
    if (!m_commandLine.readWholeNumber(m_units, 1, PlanReader::MaxUnits, &units))
        return m_commandLine.refuse(m_commandLine.error());
    if (!units)
        return m_commandLine.refuse(
            tr("plan needs --units N, how many units, and --first-address A, the first unit's "
               "address; or --check PLAN to check a plan"));
    generation.units = *units;

    std::optional<int> first;
    if (!m_commandLine.readAddress(m_firstAddress, &first))
        return m_commandLine.refuse(m_commandLine.error());
    if (!first)
        return m_commandLine.refuse(
            tr("plan needs --first-address A, the first unit's address (decimal, or hexadecimal "
               "as $1F or 0x1F)"));
    generation.firstAddress = *first;

    std::optional<int> step;
    if (!m_commandLine.readWholeNumber(m_addressStep, 1, DeviceModel::MaxAddress, &step))
        return m_commandLine.refuse(m_commandLine.error());
    if (step)
        generation.addressStep = *step;
    // Asked here about the addresses only, since the prefix is not read yet; the labels are asked
    // about below. 3 units from address 65534 with step 1 would need 65534, 65535 and 65536, and
    // the last is past the limit.
    if (generation.problem() == PlanGeneration::Problem::PastLastAddress)
        return m_commandLine.refuse(
            tr("%1 units from address %2 with --address-step %3 reach address %4, past %5; give "
               "fewer units or a smaller step")
                .arg(QString::number(generation.units), QString::number(generation.firstAddress),
                     QString::number(generation.addressStep),
                     QString::number(generation.lastAddress()),
                     QString::number(DeviceModel::MaxAddress)));

    QString text;
    if (!m_commandLine.single(m_unitPrefix, &text))
        return m_commandLine.refuse(m_commandLine.error());
    // Testing for the option, not for its text, keeps the built-in prefix when none is given and
    // still takes a prefix that is given as empty.
    if (m_commandLine.parser().isSet(m_unitPrefix))
        generation.unitPrefix = text;
    // label() takes a place counted from 0, so the last of 120 units is at 119.
    const QString last = generation.label(generation.units - 1);
    if (generation.problem() == PlanGeneration::Problem::UnusableLabel)
        return m_commandLine.refuse(
            tr("--unit-prefix '%1' makes labels such as '%2', which cannot be units' labels: at "
               "most %3 characters, no control characters, no blanks at the start, and not "
               "beginning with = + - or @")
                .arg(generation.unitPrefix, last, QString::number(PlanText::MaxUnitLength)));

    if (!m_defaults.read(m_commandLine, &generation.values))
        return m_commandLine.refuse(m_commandLine.error());

    QString output;
    if (!m_commandLine.readFileName(m_output, &output))
        return m_commandLine.refuse(m_commandLine.error());
    if (const std::optional<int> ended = m_commandLine.endIfArgumentsOnly())
        return *ended;
    const QByteArray plan = PlanWriter::generate(generation);
    if (!m_commandLine.parser().isSet(m_output)) {
        Console::writeData(Console::Stream::Out, plan);
        return ExitStatus::Success;
    }
    if (const RegularFile::Problem problem = RegularFile::createNew(output, plan);
        !problem.isNone())
        return m_commandLine.refuse(FileMessages::problem(problem));
    return ExitStatus::Success;
}

std::optional<int> PlanCommand::tellSetup(const ProvisionSetup &setup,
                                          const QList<RunProblem> &runProblems,
                                          const QString &planPath, const CommandLine &commandLine)
{
    // Problems that leave the record usable are only notes. They have to be told first, because
    // the damage texts below point back to them with "see above".
    for (const RecordProblem &problem : setup.recordProblems)
        if (!problem.refusesRecord())
            commandLine.note(FleetMessages::recordProblem(problem));
    // Only one text is kept, so a later refusing problem takes the place of an earlier one. It is
    // held back here and printed after the problems of the plan and the stations.
    QString recordRefusal;
    for (const RecordProblem &problem : setup.recordProblems)
        if (problem.refusesRecord())
            recordRefusal
                = tr("the record cannot be used: %1").arg(FleetMessages::recordProblem(problem));
    const QStringList &unvouched = setup.record.check.unvouched;
    // A record refused already gets no second refusal for its damage. Otherwise damage without
    // --damage-ok refuses the run, naming the units in unvouched when there are some.
    if (recordRefusal.isEmpty() && setup.recordDamaged() && !setup.damageOk)
        recordRefusal = unvouched.isEmpty()
            ? tr("the record %1 is damaged (see above); give --damage-ok to go on with its "
                 "entries as they stand")
                  .arg(QDir::toNativeSeparators(setup.recordPath))
            : tr("the record %1 is damaged (see above) and can no longer vouch for %2; give "
                 "--damage-ok to go on with its entries as they stand")
                  .arg(QDir::toNativeSeparators(setup.recordPath),
                       unvouched.join(QStringLiteral(", ")));
    else if (setup.recordDamaged() && !unvouched.isEmpty())
        commandLine.note(tr("going on past the damage: the record can no longer vouch for %1")
                             .arg(unvouched.join(QStringLiteral(", "))));

    // Everything that keeps the run from starting is told at once, so that all is mended at
    // once: the plan's problems, the stations', the record's, a changed plan.
    bool refused = !setup.problems.isEmpty() || !runProblems.isEmpty() || !recordRefusal.isEmpty();
    if (!setup.problems.isEmpty()) {
        commandLine.note(tr("the plan %1 cannot be used; nothing was opened and nothing was "
                            "sent. Problems found: %n",
                            nullptr, int(setup.problems.size()))
                             .arg(QDir::toNativeSeparators(planPath)));
        // One line each, whatever a cell holds: a line break in it is shown, not made.
        for (const QString &problem : FleetMessages::planProblems(setup.problems))
            Console::writeLine(Console::Stream::Err, QStringLiteral("  ") + problem);
    }
    // Binding problems are kept apart from setup.problems, so they have to be added to refused on
    // their own; the run problems are counted in it already.
    for (const BindingProblem &problem : setup.bindingProblems)
        commandLine.note(PlanRecordOptions::problem(problem));
    refused = refused || !setup.bindingProblems.isEmpty();
    for (const RunProblem &problem : runProblems)
        commandLine.note(StationOptions::problem(problem));
    if (!recordRefusal.isEmpty())
        commandLine.note(recordRefusal);
    if (setup.planChanged && !setup.planChangedOk) {
        commandLine.note(tr("%1 Give --plan-changed-ok to go on with the plan as it is now.")
                             .arg(FleetMessages::planChanged(setup.recordPath)));
        refused = true;
    }
    if (refused)
        return ExitStatus::Usage;
    // Reached only when nothing refuses the run, so a changed plan here is one that planChangedOk
    // let through.
    if (setup.planChanged)
        commandLine.note(FleetMessages::planChanged(setup.recordPath));
    return std::nullopt;
}

int PlanCommand::check()
{
    if (const QStringList given = m_commandLine.given(
            {&m_units, &m_firstAddress, &m_addressStep, &m_unitPrefix, &m_output});
        !given.isEmpty())
        return m_commandLine.refuse(
            tr("%1 goes with writing a plan, which --check does not; give one or the other")
                .arg(given.first()));

    ProvisionRequest request;
    if (!m_commandLine.single(m_check, &request.planPath)
        || !m_defaults.read(m_commandLine, &request.defaults))
        return m_commandLine.refuse(m_commandLine.error());
    if (request.planPath.isEmpty())
        return m_commandLine.refuse(tr("--check takes the plan file to check"));
    if (!m_records.read(m_commandLine, &request))
        return m_commandLine.refuse(m_commandLine.error());
    ProvisionOptions options;
    m_stations.read(m_commandLine, &options);
    if (const std::optional<int> ended = m_commandLine.endIfArgumentsOnly())
        return *ended;

    // The station problems from ProvisionRun::check() go into the same telling as those of the
    // setup, so one call shows both. The list below is made only for a plan that a run could start
    // with.
    const ProvisionSetup setup = ProvisionSetup::prepare(request);
    if (const std::optional<int> refused
        = tellSetup(setup, ProvisionRun::check(setup, options), request.planPath, m_commandLine))
        return *refused;

    // A first pass finds the widest label, so that the columns after it line up. If U-001 is the
    // widest, at 5 columns, the label column is 5 + 2 = 7 wide.
    qsizetype unitWidth = 0;
    for (const PlanUnit &unit : setup.plan.units)
        unitWidth = std::max<qsizetype>(unitWidth, HelpText::columns(unit.unit));
    QString list;
    int done = 0;
    for (const PlanUnit &unit : setup.plan.units) {
        QString status;
        // Only Done is counted. A redo is shown by its own word but falls under "to do" in the
        // total: 5 units with 2 done and 1 redo end as done: 2, to do: 3.
        switch (setup.resume.status(unit.unit)) {
        case ResumeState::Status::Done:
            status = tr("done");
            ++done;
            break;
        case ResumeState::Status::ToDo:
            status = tr("to do");
            break;
        case ResumeState::Status::Redo:
            status = tr("redo");
            break;
        }
        // The status column fits the widest of the three words as translated, whichever of them
        // occur in this plan. In English that is "to do" with 5, so 7 with the gap.
        QString line = HelpText::padded(unit.unit, int(unitWidth) + ColumnGap)
            + HelpText::padded(
                           status,
                           std::max({HelpText::columns(tr("done")), HelpText::columns(tr("to do")),
                                     HelpText::columns(tr("redo"))})
                               + ColumnGap)
            + FleetMessages::values({unit.line, unit.address, unit.channel}, unit.band());
        line += QString(ColumnGap, u' ')
            + (unit.port.isEmpty() ? tr("at a station") : tr("port %1").arg(unit.port));
        list += line + u'\n';
    }
    list += tr("Units: %n; done: %1, to do: %2.", nullptr, int(setup.plan.units.size()))
                .arg(QString::number(done), QString::number(setup.plan.units.size() - done))
        + u'\n';
    // The list goes to standard output while the notes go to standard error, so it can be piped by
    // itself. Units still to do are no failure: the status is success whenever the run could
    // start.
    Console::writeText(Console::Stream::Out, list);
    return ExitStatus::Success;
}
