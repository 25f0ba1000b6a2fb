#include "cli/ProvisionProgress.h"

#include "cli/CliMessages.h"
#include "cli/Console.h"
#include "cli/ProvisionFormatter.h"
#include "cli/StationPrompt.h"
#include "fleet/FleetMessages.h"
#include "link/EngineText.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

namespace {

class ProgressWords
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionProgress)
};

} // namespace

ProvisionProgress::ProvisionProgress(ProgressWriter &progress, ProgressWriter &notes, bool json,
                                     StationPrompt *prompt)
    : m_progress(progress)
    , m_notes(notes)
    , m_json(json)
    , m_prompt(prompt)
{ }

QString ProvisionProgress::nameOf(const PlanUnit &unit) const
{
    return ProvisionFormatter::unitName(unit, m_ports.value(PlanText::unitKey(unit.unit)));
}

void ProvisionProgress::unitStarted(const PlanUnit &unit, const QString &port)
{
    const QString key = PlanText::unitKey(unit.unit);
    m_ports.insert(key, port);
    m_checks.remove(key);
}

void ProvisionProgress::unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number,
                                    int count, const DeviceModel::LineSettings &line)
{
    if (phase == JobObserver::Phase::Check)
        m_progress.write(nameOf(unit),
                         CliMessages::readingBack(line, ++m_checks[PlanText::unitKey(unit.unit)]));
    else
        m_progress.write(nameOf(unit), CliMessages::trying(line, number, count));
}

void ProvisionProgress::unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                                    const DeviceModel::DeviceSettings &target)
{
    m_progress.write(nameOf(unit), CliMessages::writing(target, current, unit.band()));
}

void ProvisionProgress::unitFinished(const UnitResult &result)
{
    // A unit's outcome is told only once it is on disk; one the record could not take is told
    // below, as the reason the run stops.
    if (!m_json && !result.recordProblem)
        // A script reading a pipe sees each unit's line as soon as the unit is done.
        Console::writeLine(Console::Stream::Out,
                           ProvisionFormatter::unitName(result.unit, result.port),
                           FleetMessages::unitOutcome(result));
    // Every unit whose fate the record could not take is named; the first says the run stops.
    if (result.recordProblem) {
        const QString failure = FleetMessages::recordFailure(result);
        m_notes.write(QStringLiteral("ostrel-cli"),
                      m_recordTold ? failure : FleetMessages::recordStopsTheRun(failure));
        m_recordTold = true;
    }
}

void ProvisionProgress::connectRequested(const ConnectRequest &request)
{
    // Said at once, before whatever the station says next of its port; a request the operator
    // confirms waits for the main thread, which hears Enter.
    if (request.autoNext) {
        if (m_prompt)
            m_prompt->ask(request);
        return;
    }
    QMetaObject::invokeMethod(
        m_prompt.data(),
        [prompt = m_prompt, request] {
            if (prompt)
                prompt->ask(request);
        },
        Qt::QueuedConnection);
}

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
