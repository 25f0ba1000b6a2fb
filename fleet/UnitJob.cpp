#include "fleet/UnitJob.h"

#include "fleet/FleetMessages.h"
#include "fleet/RunRecord.h"

#include <QElapsedTimer>

namespace {

// The device job's moments as the unit's.
class Progress : public JobObserver
{
public:
    Progress(UnitObserver *observer, const PlanUnit &unit)
        : m_observer(observer)
        , m_unit(unit)
    { }

    void phaseStarted(Phase phase) override
    {
        m_phase = phase;
        m_observer->unitPhase(m_unit, phase);
    }
    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line) override
    {
        m_observer->unitAttempt(m_unit, m_phase, number, count, line);
    }
    void writing(const DeviceModel::LineSettings &current,
                 const DeviceModel::DeviceSettings &target) override
    {
        m_observer->unitWriting(m_unit, current, target);
    }

private:
    UnitObserver *m_observer;
    const PlanUnit &m_unit;
    Phase m_phase = Phase::Read;
};

Outcome readOutcome(const ReadResult &read)
{
    switch (read.ending) {
    case ReadResult::Ending::Answered:
        break;
    case ReadResult::Ending::NoAnswer:
        return Outcome::NotFound;
    case ReadResult::Ending::PortNotOpened:
    case ReadResult::Ending::PortLost:
    case ReadResult::Ending::LineNotSet:
        return Outcome::PortError;
    case ReadResult::Ending::Stopped:
        return Outcome::Stopped;
    }
    return Outcome::NotFound;
}

// What the device holds as far as the read saw it; a line fixed at a device server was never
// seen, whatever line the attempt was made at.
RecordSettings seen(const DeviceModel::DeviceSettings &device, bool lineFixed)
{
    RecordSettings settings = RecordSettings::of(device);
    if (lineFixed)
        settings.line.reset();
    return settings;
}

} // namespace

UnitJob::UnitJob(DeviceJob &job, const RunRecord &record, const Options &options)
    : m_job(job)
    , m_record(record)
    , m_options(options)
{ }

Outcome UnitJob::outcomeOf(const UpdateResult &update)
{
    switch (update.decision) {
    case UpdateResult::Decision::ReadFailed:
        return readOutcome(update.read);
    case UpdateResult::Decision::LineUnknown:
    case UpdateResult::Decision::OutOfRange:
        return Outcome::Skipped;
    case UpdateResult::Decision::Unchanged:
        return Outcome::Unchanged;
    case UpdateResult::Decision::DryRun:
        return Outcome::Skipped;
    case UpdateResult::Decision::Written:
        break;
    }
    switch (update.write.ending) {
    case WriteResult::Ending::Sent:
        break;
    case WriteResult::Ending::PortNotOpened:
    case WriteResult::Ending::SendFailed:
    case WriteResult::Ending::PortLost:
    case WriteResult::Ending::LineNotSet:
        return Outcome::PortError;
    case WriteResult::Ending::Stopped:
        return Outcome::Stopped;
    case WriteResult::Ending::OutOfRange:
        return Outcome::Skipped;
    }
    switch (update.write.check) {
    case WriteResult::Check::Matched:
        return Outcome::Verified;
    case WriteResult::Check::Mismatched:
        return Outcome::Mismatch;
    case WriteResult::Check::NoAnswer:
    case WriteResult::Check::Skipped:
        return Outcome::NotVerified;
    case WriteResult::Check::PortLost:
    case WriteResult::Check::LineNotSet:
        return Outcome::PortError;
    case WriteResult::Check::Stopped:
        return Outcome::Stopped;
    }
    return Outcome::NotVerified;
}

UnitResult UnitJob::run(const PlanUnit &unit, const QString &port, const QString &adapterSerial,
                        const std::optional<ReadResult> &found, qint64 foundTookMs)
{
    QElapsedTimer timer;
    timer.start();
    std::optional<Progress> progress;
    if (m_observer)
        progress.emplace(m_observer, unit);
    m_job.setObserver(progress ? &*progress : nullptr);

    UnitResult result;
    result.unit = unit;
    result.port = port;
    result.dryRun = m_options.dryRun;
    result.entry = m_record.entryFor(unit, port, adapterSerial);

    ReadResult read;
    if (found) {
        read = *found;
    } else {
        read = m_job.read(m_options.candidates);
    }

    UpdateRequest request;
    request.change.line = unit.line;
    request.change.address = unit.address;
    request.change.channel = unit.channel;
    request.dryRun = m_options.dryRun;
    request.checkTimeoutMs = m_options.checkTimeoutMs;

    std::optional<ResumeState::Given> given;
    if (read.ending == ReadResult::Ending::Answered) {
        DeviceModel::DeviceSettings held = *read.device;
        // Through a fixed line the device's line was never seen; the unit's own line, which it
        // must have been given for such a port, is what a record of it would hold.
        if (read.lineFixed && unit.line)
            held.line = *unit.line;
        given = m_record.givenTo(held);
        if (given && PlanText::unitKey(given->unit) == PlanText::unitKey(unit.unit))
            given.reset();
    }
    if (given) {
        // Another unit's device: nothing is decided, let alone sent.
        result.update.readFirst = true;
        result.update.read = read;
        result.update.before = read.device;
        result.update.decision = UpdateResult::Decision::Unchanged;
        result.again = given;
    } else {
        result.update = m_job.update(request, read);
    }
    m_job.setObserver(nullptr);

    RecordEntry &entry = result.entry;
    if (result.update.before)
        entry.before = seen(*result.update.before, read.lineFixed);
    entry.outcome = result.again ? Outcome::Skipped : outcomeOf(result.update);
    if (result.update.decision == UpdateResult::Decision::Written && result.update.write.readBack)
        entry.after = seen(*result.update.write.readBack, result.update.write.lineFixed);
    entry.durationMs = foundTookMs + timer.elapsed();
    entry.time = QDateTime::currentDateTimeUtc();
    entry.message = FleetMessages::unitOutcome(result);
    return result;
}
