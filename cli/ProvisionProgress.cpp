/*
 * Turns the calls of a provision run into terminal output: steps, finished units' lines and notes
 * to the operator. setOrder() lays down the sequences before the run; unitFinished() stores lines
 * by unit key and marks units as over, writeInOrder() releases them from the head of each
 * sequence, and runFinished() writes what is left. unitStarted() has to come before a unit's
 * steps, since it sets the port they show. No lock guards the maps these methods share, so the
 * calls must not overlap.
 */
#include "cli/ProvisionProgress.h"

#include "cli/CliMessages.h"
#include "cli/Console.h"
#include "cli/ProvisionFormatter.h"
#include "cli/StationPrompt.h"
#include "cli/StatusLine.h"
#include "fleet/FleetMessages.h"
#include "link/EngineText.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

namespace {

// Gives the texts below a tr() in the context "ProvisionProgress", which the observer class does
// not declare for itself.
class ProgressWords
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionProgress)
};

} // namespace

ProvisionProgress::ProvisionProgress(ProgressWriter &progress, ProgressWriter &notes, bool json,
                                     StationPrompt *prompt, StatusLine &status, bool bell)
    : m_progress(progress)
    , m_notes(notes)
    , m_json(json)
    , m_prompt(prompt)
    , m_status(status)
    , m_bell(bell)
{ }

void ProvisionProgress::setOrder(const QList<PlanUnit> &bound, const QList<PlanUnit> &atStations,
                                 bool inStationOrder)
{
    m_sequences.clear();
    m_sequenceOf.clear();
    for (const QList<PlanUnit> *units : {&bound, &atStations}) {
        // The loop runs over pointers to the two lists, so comparing addresses tells which list
        // this is. Station units left out here belong to no sequence, and unitFinished() writes
        // their lines at once.
        if (units == &atStations && !inStationOrder)
            break;
        Sequence sequence;
        for (const PlanUnit &unit : *units) {
            const QString key = PlanText::unitKey(unit.unit);
            sequence.keys << key;
            // The sequence is appended only after this loop, so the present size is the index it
            // will get.
            m_sequenceOf.insert(key, int(m_sequences.size()));
        }
        m_sequences << sequence;
    }
}

// Moves each sequence on from its first unfinished unit. With units A, B, C and B done first, B's
// line waits; once A is over, the lines of A and B are written and next stands at 2, on C.
void ProvisionProgress::writeInOrder()
{
    for (Sequence &sequence : m_sequences) {
        while (sequence.next < sequence.keys.size()) {
            const QString &key = sequence.keys.at(sequence.next);
            // The unit at the head has its lines written even while it is not over, and take()
            // removes them so that none is written twice. Only the units behind it wait.
            for (const QString &line : m_lines.take(key))
                Console::writeLine(Console::Stream::Out, line);
            if (!m_over.contains(key))
                break;
            ++sequence.next;
        }
    }
}

void ProvisionProgress::runFinished(const RunResult &result)
{
    Q_UNUSED(result);
    // Units the run did not come to have no line: those after them wait no longer.
    for (Sequence &sequence : m_sequences) {
        for (; sequence.next < sequence.keys.size(); ++sequence.next)
            for (const QString &line : m_lines.take(sequence.keys.at(sequence.next)))
                Console::writeLine(Console::Stream::Out, line);
    }
    m_status.finish();
}

void ProvisionProgress::step(const PlanUnit &unit, const QString &text)
{
    if (m_status.foldsProgress())
        m_status.unitStep(unit, text);
    else
        m_progress.write(nameOf(unit), text);
}

QString ProvisionProgress::nameOf(const PlanUnit &unit) const
{
    // A unit that has not started has no port in the map; value() then gives an empty text and the
    // name stands alone.
    return ProvisionFormatter::unitName(unit, m_ports.value(PlanText::unitKey(unit.unit)));
}

void ProvisionProgress::unitStarted(const PlanUnit &unit, const QString &port)
{
    const QString key = PlanText::unitKey(unit.unit);
    m_ports.insert(key, port);
    // Each attempt counts its read-backs from the start: with the entry gone, the next check
    // creates it at 0 and shows 1.
    m_checks.remove(key);
    m_status.unitStarted(unit, port);
}

void ProvisionProgress::unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number,
                                    int count, const DeviceModel::LineSettings &line)
{
    if (phase == JobObserver::Phase::Check)
        step(unit, CliMessages::readingBack(line, ++m_checks[PlanText::unitKey(unit.unit)]));
    else
        step(unit, CliMessages::trying(line, number, count));
}

void ProvisionProgress::unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                                    const DeviceModel::DeviceSettings &target)
{
    step(unit, CliMessages::writing(target, current, unit.band()));
}

// The status line and the bell get each result, whatever becomes of its line. After that the
// result either adds a line for standard output or, having none, only gives up its turn; a lasting
// record problem is noted last.
void ProvisionProgress::unitFinished(const UnitResult &result)
{
    m_status.unitFinished(result);
    if (m_bell)
        Console::bell();
    // A unit's outcome is told only once it is on disk; one the record could not take is told
    // below, as the reason the run stops.
    if (!m_json && (!result.recordProblem || result.recordProblem->isPassing())) {
        // A script reading a pipe sees each unit's line as soon as the units before it in its
        // sequence are done.
        const QString key = PlanText::unitKey(result.unit.unit);
        // Lines are kept as a list because a unit can have several before it is over: one for each
        // time a device of another unit was met, then its own result.
        m_lines[key] << ProvisionFormatter::unitName(result.unit, result.port)
                + QStringLiteral(": ") + FleetMessages::unitOutcome(result);
        // Meeting another unit's device does not end this unit, which still waits for its own.
        // Marking it over here would let the units behind it pass before its real result.
        if (!result.again)
            m_over.insert(key);
        if (m_sequenceOf.contains(key))
            writeInOrder();
        else
            for (const QString &line : m_lines.take(key))
                Console::writeLine(Console::Stream::Out, line);
    } else if (!result.again) {
        // No line comes for it: those after it wait no longer.
        m_over.insert(PlanText::unitKey(result.unit.unit));
        // Lines stored behind this unit may be due now, and with no line of its own nothing else
        // would release them at this point.
        writeInOrder();
    }
    // Every unit whose fate the record could not take is named; the first says the run stops.
    if (result.recordProblem && !result.recordProblem->isPassing()) {
        const QString failure = FleetMessages::recordFailure(result);
        m_notes.write(QStringLiteral("ostrel-cli"),
                      m_recordTold ? failure : FleetMessages::recordStopsTheRun(failure));
        m_recordTold = true;
    }
}

void ProvisionProgress::connectRequested(const ConnectRequest &request)
{
    // Said at once, before whatever the station says next of its port; a request the operator
    // confirms (or answers with a label) waits for the main thread, which hears Enter.
    if (request.autoNext && !request.askLabel) {
        if (m_prompt)
            m_prompt->ask(request);
        return;
    }
    // The request is copied into the call, since the caller's reference may be gone by the time
    // the prompt's thread runs it. The pointer is tested again there because the prompt can be
    // destroyed in between.
    QMetaObject::invokeMethod(
        m_prompt.data(),
        [prompt = m_prompt, request] {
            if (prompt)
                prompt->ask(request);
        },
        Qt::QueuedConnection);
}

// Notes about a station are headed by its port, as it is the place the operator must go to; those
// about the ledger carry the program's name.
void ProvisionProgress::sameUnitAgain(const ConnectRequest &request,
                                      const ResumeState::Given &given)
{
    m_notes.write(
        request.port,
        ProgressWords::tr("%1; nothing is sent to it. Connect %2 (address %3).",
                          "after which unit the device is")
            .arg(FleetMessages::sameUnitAgain(given, request.unit.model, request.lastUnit),
                 request.unit.unit)
            .arg(request.unit.address));
}

void ProvisionProgress::stationPortFailed(const ConnectRequest &request, const ReadResult &read)
{
    m_notes.write(request.port, FleetMessages::stationRetried(read));
}

void ProvisionProgress::stationPortBack(const ConnectRequest &request)
{
    m_notes.write(request.port, ProgressWords::tr("the port works again."));
}

void ProvisionProgress::staleLockRemoved(const QString &port, const StaleLock &lock)
{
    m_notes.write(port, EngineText::staleLockRemoved(lock));
}

// Two units are named: the one the request asked for, now taken elsewhere, and the one the device
// gets instead. The address shown is the second one's, since that is what the device will carry.
void ProvisionProgress::stationGivenOther(const ConnectRequest &request, const PlanUnit &given)
{
    m_notes.write(request.port,
                  ProgressWords::tr("%1 was taken at another station meanwhile: this device is "
                                    "%2 (address %3).")
                      .arg(request.unit.unit, given.unit)
                      .arg(given.address));
}

// Only tells the operator. No sequence or stored line changes here, so the order of output is the
// same after an outage.
void ProvisionProgress::ledgerLost(const RecordProblem &problem)
{
    m_notes.write(QStringLiteral("ostrel-cli"),
                  ProgressWords::tr("%1 Every port is released and nothing is sent until the "
                                    "ledger is back; the run goes on by itself then.",
                                    "after why the ledger cannot be reached")
                      .arg(FleetMessages::recordProblem(problem)));
}

void ProvisionProgress::ledgerBack()
{
    m_notes.write(QStringLiteral("ostrel-cli"),
                  ProgressWords::tr("the ledger is back; the run goes on."));
}
