/*
 * Turns a command line into one provisioning run and its exit status. run() parses, readOptions()
 * fills a request and options, ProvisionSetup is prepared from the request, and a chain of checks
 * may refuse before the trace starts and work() begins. work() connects the prompt, the progress
 * lines and the status line to the run, then waits in an event loop until the run reports its end.
 * The result feeds both the summary and exitStatus(). Later checks use what earlier steps filled
 * in, so their order matters.
 */
#include "cli/ProvisionCommand.h"

#include "cli/CliMessages.h"
#include "cli/CommandSynopsis.h"
#include "cli/CommandTrace.h"
#include "cli/Console.h"
#include "cli/ConsoleInput.h"
#include "cli/ExitStatus.h"
#include "cli/OpenFileLimit.h"
#include "cli/PlanCommand.h"
#include "cli/ProgressWriter.h"
#include "cli/ProvisionFormatter.h"
#include "cli/ProvisionProgress.h"
#include "cli/StationPrompt.h"
#include "cli/StatusLine.h"
#include "cli/StopSignals.h"
#include "fleet/FleetMessages.h"
#include "fleet/Report.h"
#include "link/EngineText.h"
#include "link/ValueText.h"
#include "utils/SerialPorts.h"

#include <QDir>
#include <QEventLoop>

ProvisionCommand::ProvisionCommand(const QString &programName)
    : m_programName(programName)
    , m_commandLine(
          programName, name(), CommandSynopsis::provision(),
          tr("Works through a plan at the ports. Units with a port of their own are worked all\n"
             "at once; the others are taken in the plan's order at the stations --port names:\n"
             "the program says which unit to connect, reads it, writes only what differs from\n"
             "the plan, reads it back, records it, and asks for the next. A device that answers\n"
             "with the values the record says another unit was given is not written. Every\n"
             "attempt goes into the record, flushed to disk before the next unit starts; units\n"
             "the record says are done are passed over, so running the plan again finishes it.\n"
             "At a station's request, s and Enter skips the unit: it is recorded as skipped.\n"
             "Everything is checked before any port opens. Ctrl+C stops at once, releases every\n"
             "port, never cuts a request in half, and records what is known."),
          ExitStatus::provisionHelpText())
{
    // The options are added here and not in the initializer list: m_network and the others are
    // declared after m_commandLine, so they do not exist yet while it is being constructed.
    m_commandLine.addOptions({CommandLine::languageOption(false)});
    m_stations.addTo(m_commandLine);
    m_records.addTo(m_commandLine);
    m_commandLine.addOptions({m_network, m_lease});
    m_commandLine.addOptions({m_askLabel, m_operator, m_line, m_verifyTimeout, m_dryRun,
                              m_jsonOption, m_traceOption, m_quietOption, m_bellOption});
    m_defaults.addTo(m_commandLine);
    m_commandLine.addPositionalArgument(QStringLiteral("PLAN"), tr("The plan, a CSV file."));
}

// Stops at the first option that fails, so the error kept is that one's. On false, request and
// options may be partly filled and must not be used.
bool ProvisionCommand::readOptions(ProvisionRequest &request, ProvisionOptions &options)
{
    const QCommandLineParser &parser = m_commandLine.parser();
    request.planPath = parser.positionalArguments().value(0);
    if (request.planPath.isEmpty())
        return m_commandLine.fail(
            tr("provision needs the plan to work through, such as batch1.csv"));
    if (!m_defaults.read(m_commandLine, &request.defaults)
        || !m_records.read(m_commandLine, &request))
        return false;

    if (!m_commandLine.single(m_network, &request.network))
        return false;
    std::optional<int> leaseS;
    // The limits are kept in milliseconds but the option is given in seconds, hence the division.
    // A value of 45 is stored as 45000 below; without the option, leaseMs keeps its default.
    if (!m_commandLine.readWholeNumber(m_lease, SharedLedgerRun::MinLeaseMs / 1000,
                                       SharedLedgerRun::MaxLeaseMs / 1000, &leaseS))
        return false;
    if (request.ledger.isEmpty()) {
        // Only the first of the two that was given is named in the refusal, so one message serves
        // both options.
        if (const QStringList given = m_commandLine.given({&m_network, &m_lease}); !given.isEmpty())
            return m_commandLine.fail(
                tr("%1 goes with --ledger, the ledger that several stations share")
                    .arg(given.first()));
    }
    if (leaseS)
        options.leaseMs = *leaseS * 1000;
    // The first run on a ledger makes its tables, and says so.
    request.makeTables = !parser.isSet(m_dryRun);

    options.tool = m_programName;
    QString operatorName;
    if (!m_commandLine.single(m_operator, &operatorName))
        return false;
    // Asks whether the option was given, not whether the name has text: an empty --operator must
    // reach the check and not pass as no operator at all. Blanks are stripped first, so the check
    // sees the name as it will be stored.
    if (parser.isSet(m_operator)) {
        operatorName = PlanText::stripBlanks(operatorName);
        if (!RecordContext::isUsableOperator(operatorName))
            return m_commandLine.fail(
                tr("--operator takes the technician's name as it is to stand in the record: at "
                   "most %1 characters, no control characters, not empty and not beginning with "
                   "= + - or @")
                    .arg(RecordContext::MaxOperatorLength));
        options.operatorName = operatorName;
    }
    m_stations.read(m_commandLine, &options);
    options.dryRun = parser.isSet(m_dryRun);
    if (!m_commandLine.readLines(m_line, &options.lines)
        || !m_commandLine.readVerifyTimeout(m_verifyTimeout, &options.checkTimeoutMs)
        || !m_commandLine.readFileName(m_traceOption, &m_traceFile))
        return false;
    m_json = parser.isSet(m_jsonOption);
    m_quiet = parser.isSet(m_quietOption);
    m_bell = parser.isSet(m_bellOption);
    options.askLabel = parser.isSet(m_askLabel);
    // Needs the station ports that m_stations.read() filled in above.
    if (options.askLabel && options.stationPorts.isEmpty())
        return m_commandLine.fail(tr("--ask-label is for the stations --port names; give --port "
                                     "too"));
    // Stations of a shared ledger claim the units in the plan's order, each told which one.
    if (options.askLabel && !request.ledger.isEmpty())
        return m_commandLine.fail(tr("--ask-label goes with the record file; with --ledger each "
                                     "station takes the plan's next unit and says which"));
    return true;
}

// Goes from the cheapest checks to the costlier ones and returns at the first that ends the
// command: options, setup, terminal, open files, trace. The ports are left to work().
int ProvisionCommand::run(const QStringList &arguments)
{
    if (const std::optional<int> ended = m_commandLine.parseToRun(arguments))
        return *ended;
    ProvisionRequest request;
    ProvisionOptions options;
    if (!readOptions(request, options))
        return m_commandLine.refuse(m_commandLine.error());
    if (const std::optional<int> ended = m_commandLine.endIfArgumentsOnly())
        return *ended;

    const ProvisionSetup setup = ProvisionSetup::prepare(request);
    // Told before the setup is judged, so the operator learns of the new tables even when the plan
    // is refused right after.
    if (setup.shared && setup.shared->madeTables)
        m_commandLine.note(
            tr("made the ledger's tables (schema \"ostrel\") in %1").arg(setup.shared->location));
    if (const std::optional<int> refused = PlanCommand::tellSetup(
            setup, ProvisionRun::check(setup, options), request.planPath, m_commandLine))
        return *refused;

    const ProvisionRun::Units units = ProvisionRun::unitsOf(setup, options);
    // Matters only when units are left for the stations; a plan whose units all have their own
    // port can run without a terminal.
    if (!units.atStations.isEmpty() && options.askLabel && !ConsoleInput::isTerminal())
        return m_commandLine.refuse(
            tr("--ask-label takes each unit's label at the terminal, and standard input is no "
               "terminal where a scanner or a keyboard could give it"));
    if (!units.atStations.isEmpty() && !options.autoNext && !ConsoleInput::isTerminal())
        return m_commandLine.refuse(
            tr("%n unit(s) are to be connected in turn at --port, and standard input is no "
               "terminal where Enter could say each is connected: give --auto-next to take each "
               "as soon as it answers",
               nullptr, int(units.atStations.size())));
    // Ports beyond those worked at once wait their turn and need no files meanwhile.
    const int ports = std::min(
        int(units.bound.size() + (units.atStations.isEmpty() ? 0 : options.stationPorts.size())),
        options.portsAtOnce);
    // With 12 bound units, 2 station ports in use and portsAtOnce at 10, ports is 10. With 3 bound
    // units and none for the stations, the station ports add nothing and it is 3.
    if (const QString refusal = OpenFileLimit::refusalFor(ports); !refusal.isEmpty())
        return m_commandLine.refuse(refusal);

    // Started after the other checks, so a command line refused above does not start a trace.
    CommandTrace trace(m_traceFile, m_programName);
    if (const QString refusal = trace.start(); !refusal.isEmpty())
        return m_commandLine.refuse(refusal);
    // The status is held back so that a trace failure can be told once the work is over; it does
    // not change the status.
    const int status = work(setup, options);
    trace.tellFailure();
    return status;
}

int ProvisionCommand::work(const ProvisionSetup &setup, const ProvisionOptions &options)
{
    // On a terminal the status line at its bottom shows what the progress lines told.
    StatusLine status(!m_quiet);
    // When the status line takes over the progress, separate lines are switched off so that the
    // same news is not shown twice.
    ProgressWriter progress(ProgressWriter::isWanted(m_quiet) && !status.foldsProgress());
    // What the operator must act on is said whatever standard error is.
    ProgressWriter notes(true);
    StationPrompt prompt(notes, status);
    ProvisionProgress observer(progress, notes, m_json, &prompt, status, m_bell);
    // The run is given the observer's address, and the observer uses the prompt and the writers.
    // Declared in this order, they are destroyed after the run.
    ProvisionRun run(setup, options, &observer);
    // Units other stations of a shared ledger work never come here: this one's come as done.
    observer.setOrder(run.boundUnits(), run.stationUnits(), !options.askLabel && !setup.shared);
    // The record is taken before anything opens: one another run holds, or one that changed
    // since it was read, is refused as the command line's fault, with no run to sum up.
    if (const std::optional<RecordProblem> refused = run.openRecord())
        return m_commandLine.refuse(FleetMessages::recordProblem(*refused));
    std::unique_ptr<ConsoleInput> input;
    // Enter is needed to confirm a unit and a typed line to give its label. With --auto-next and
    // no --ask-label neither is, so input stays null and standard input is not read through it.
    if (!run.stationUnits().isEmpty() && (!options.autoNext || options.askLabel))
        input = std::make_unique<ConsoleInput>();
    prompt.attach(run, input.get());

    StopSignals stopSignals;
    bool signalled = false;
    // With the prompt as context the lambda runs in the prompt's thread, which is this one, so
    // signalled needs no lock. The loop is not ended here: the run still has to finish stopping
    // and report its end.
    QObject::connect(&stopSignals, &StopSignals::received, &prompt, [&] {
        signalled = true;
        run.requestStop();
    });
    if (progress.isEnabled())
        progress.write(m_programName,
                       tr("%1: %n unit(s) to work on: %2 at their own ports, %3 at the stations.",
                          nullptr, int(run.boundUnits().size() + run.stationUnits().size()))
                           .arg(QDir::toNativeSeparators(setup.plan.path))
                           .arg(run.boundUnits().size())
                           .arg(run.stationUnits().size()));

    status.start(options.stationPorts, int(setup.plan.units.size()),
                 int(setup.resume.done().size()),
                 int(run.boundUnits().size() + run.stationUnits().size()));

    // The run works on the engine's threads, so that this one hears Ctrl+C and Enter at once.
    QEventLoop loop;
    // The quit is queued because the run may end before loop.exec() is entered. A direct quit()
    // would then have no effect and the loop would wait forever; a queued one is handled once the
    // loop runs.
    run.start(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    loop.exec();
    const RunResult result = run.waitForFinished();

    // JSON is tested first, so a dry run with --json prints the objects and not the preview line.
    if (m_json) {
        Console::writeData(Console::Stream::Out, ProvisionFormatter::json(result));
    } else if (result.dryRun) {
        Console::writeLine(Console::Stream::Out, ProvisionFormatter::previewSummary(result));
    } else {
        // setup is constant and holds the record as it was before the run. The copy takes over the
        // state the run ended with, so the summary covers the whole plan and not just this run's
        // units.
        RecordContent record = setup.record;
        record.state = result.ledger;
        Console::writeLine(Console::Stream::Out,
                           ReportFormat::summaryText(Report::build(record, setup.plan).summary));
    }
    // Noted here only if no unit's last result carries a record problem that is not passing. A
    // unit with a passing one does not hold the note back.
    if (result.recordProblem
        && !std::any_of(result.units.begin(), result.units.end(), [](const UnitState &state) {
               return state.last && state.last->recordProblem
                   && !state.last->recordProblem->isPassing();
           }))
        m_commandLine.note(FleetMessages::recordProblem(*result.recordProblem));
    return exitStatus(result, signalled);
}

// Works in rising order of weight: the largest code among the units' outcomes, then an unfinished
// plan, then the signal, then the record. The last two assign without comparing, so they replace
// whatever was found before.
int ProvisionCommand::exitStatus(const RunResult &result, bool signalled)
{
    int code = ExitStatus::Success;
    bool finished = true;
    for (const UnitState &state : result.units) {
        if (state.last) {
            const UnitResult &last = *state.last;
            // In a dry run, a unit that was read has nothing to answer for and is left out of the
            // code. One whose read failed, or whose result is marked again, still counts.
            const bool previewed = result.dryRun && !last.again
                && last.update.decision != UpdateResult::Decision::ReadFailed;
            if (!previewed)
                code = std::max(code, ExitStatus::forOutcome(last.entry.outcome));
        }
        // Also counts units without a result. If one of three units succeeded and two were not
        // reached, code is still Success but finished is false, and the status becomes
        // PlanNotFinished unless this is a dry run.
        finished = finished && state.done;
    }
    // A failure says more than units left to do, which a failed unit always is.
    if (!result.dryRun && !finished && code == ExitStatus::Success)
        code = ExitStatus::PlanNotFinished;
    if (signalled)
        code = ExitStatus::Interrupted;
    // A record that could not take an entry says more than any unit: what the run did is not
    // all on disk.
    if (result.recordProblem)
        code = ExitStatus::RecordFailure;
    return code;
}
