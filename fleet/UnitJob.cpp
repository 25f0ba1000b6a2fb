/*
 * Works one unit at a connected device and fills in the record entry that tells how it went. The
 * run claims the unit, reads the device or takes over a read already made, decides, writes if
 * needed and settles the entry. One UnitResult passes through all these steps. A write is made in
 * two stages: the device job first decides as in a dry run, then the intent is appended to the
 * record, and only then are the settings sent. That order lets a later run recognise a write whose
 * end was never recorded.
 */
#include "fleet/UnitJob.h"

#include "fleet/RunRecord.h"

#include <QElapsedTimer>

namespace {

// The device job's moments as the unit's.
class Progress : public JobObserver
{
public:
    // Keeps a reference to the unit and a plain pointer to the observer, so both must outlive this
    // object.
    Progress(UnitObserver *observer, const PlanUnit &unit)
        : m_observer(observer)
        , m_unit(unit)
    { }

    void phaseStarted(Phase phase) override
    {
        // Remembered because attemptStarted is not told the phase, while the unit's observer
        // expects it.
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

// Meant for a read that failed. Should the ending say Answered all the same, the result is
// NotFound.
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

UnitJob::UnitJob(DeviceJob &job, RunRecord &record, const Options &options)
    : m_job(job)
    , m_record(record)
    , m_options(options)
{ }

// Looks at decision, write ending and check in turn, going on only while the stage before went
// through. Written, Sent and Matched give Verified; Written and Sent with the check skipped give
// NotVerified; Written with the ending Stopped gives Stopped, whatever the check says.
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

// The lines to read at when an earlier write was never settled. The device may have taken that
// write, so its target line comes first, then the usual candidates, then the full scan. Duplicates
// keep their first place: target B, candidates A and B and scan A, B, C give B, A, C.
QList<DeviceModel::LineSettings>
UnitJob::candidatesAfter(const RecordEntry &intent,
                         const QList<DeviceModel::LineSettings> &candidates)
{
    QList<DeviceModel::LineSettings> lines;
    const auto add = [&lines](const DeviceModel::LineSettings &line) {
        if (!lines.contains(line))
            lines << line;
    };
    if (intent.target.line)
        add(*intent.target.line);
    for (const DeviceModel::LineSettings &line : candidates)
        add(line);
    for (const DeviceModel::LineSettings &line : DeviceModel::scanOrder())
        add(line);
    return lines;
}

// Records what is about to be sent and tells whether sending may go on. The intent is a copy of
// the result's entry, so claim() must have filled that in. Without the writeAhead option nothing
// is appended and the answer is true.
bool UnitJob::appendIntent(UnitResult &result, UpdateResult &decided)
{
    RecordEntry intent = result.entry;
    intent.kind = EntryKind::Intent;
    if (decided.before)
        intent.before = seen(*decided.before, decided.read.lineFixed);
    intent.target = RecordSettings::of(decided.target);
    intent.sentUnder = decided.current;
    intent.time = QDateTime::currentDateTimeUtc();
    // Set before the append and left so on a refusal: together with the ending Stopped below,
    // outcomeOf then gives Stopped.
    decided.decision = UpdateResult::Decision::Written;
    const std::optional<RecordProblem> refused
        = m_options.writeAhead ? m_record.append(intent) : std::nullopt;
    if (!refused)
        return true;
    // Not on disk, not sent: what the device would hold could be known to nobody.
    result.recordProblem = refused;
    result.intentRefused = true;
    decided.write.ending = WriteResult::Ending::Stopped;
    decided.write.target = decided.target;
    decided.write.port = m_job.port();
    return false;
}

void UnitJob::writeAhead(UnitResult &result, UpdateResult decided, const UpdateRequest &request)
{
    // DryRun from the device job means that there is a change to send, because decide() always
    // asks for a dry run. Other decisions pass through untouched, and in a real dry run the
    // decision stays DryRun and nothing is appended or sent.
    if (!m_options.dryRun && decided.decision == UpdateResult::Decision::DryRun
        && appendIntent(result, decided))
        decided.write = m_job.write(decided.current, decided.target, request.checkTimeoutMs);
    result.update = std::move(decided);
}

// A dry run takes no claim. On a refusal the entry is still filled in, but the unit counts as not
// tried and run() returns before touching the device.
bool UnitJob::claim(UnitResult &result, const QString &adapterSerial)
{
    const std::optional<RecordProblem> refused
        = m_options.dryRun ? std::nullopt : m_record.claim(result.unit, result.port);
    // After the claim, which reads what other stations appended: the attempt's number and what
    // the ledger says of the unit are as they stand now.
    result.entry = m_record.entryFor(result.unit, result.port, adapterSerial);
    if (!refused)
        return true;
    result.tried = false;
    result.recordProblem = refused;
    return false;
}

// Sets unsettled to the time of the open intent, or leaves it empty if there is none; settle()
// needs it later.
QList<DeviceModel::LineSettings> UnitJob::readLines(const PlanUnit &unit,
                                                    std::optional<QDateTime> &unsettled) const
{
    const std::optional<RecordEntry> intent = m_record.unsettledIntent(unit.unit);
    if (!intent)
        return m_options.candidates;
    unsettled = intent->time;
    return candidatesAfter(*intent, m_options.candidates);
}

void UnitJob::decide(UnitResult &result, const ReadResult &read)
{
    const PlanUnit &unit = result.unit;
    UpdateRequest request;
    request.change.line = unit.line;
    request.change.address = unit.address;
    request.change.channel = unit.channel;
    // The write goes out only once its intent is durable: the decision is made first.
    request.dryRun = true;
    request.checkTimeoutMs = m_options.checkTimeoutMs;

    std::optional<ResumeState::Given> given;
    if (read.ending == ReadResult::Ending::Answered) {
        DeviceModel::DeviceSettings held = *read.device;
        // Through a fixed line the device's line was never seen; the unit's own line, which it
        // must have been given for such a port, is what a record of it would hold.
        if (read.lineFixed && unit.line)
            held.line = *unit.line;
        given = m_record.givenTo(held);
        // A device this same unit was given earlier is no obstacle, so the update goes ahead.
        // Names are compared by their key, not by their raw text.
        if (given && PlanText::unitKey(given->unit) == PlanText::unitKey(unit.unit))
            given.reset();
    }
    if (given) {
        // Another unit's device: nothing is decided, let alone sent.
        result.update.readFirst = true;
        result.update.read = read;
        result.update.before = read.device;
        // Keeps outcomeOf from seeing a failure; settle() records Skipped anyway, because again is
        // set.
        result.update.decision = UpdateResult::Decision::Unchanged;
        result.again = given;
    } else {
        writeAhead(result, m_job.update(request, read), request);
    }
}

UnitResult UnitJob::run(const PlanUnit &unit, const QString &port, const QString &adapterSerial,
                        const std::optional<ReadResult> &found, qint64 foundTookMs)
{
    QElapsedTimer timer;
    timer.start();
    std::optional<Progress> progress;
    if (m_observer)
        progress.emplace(m_observer, unit);

    UnitResult result;
    result.unit = unit;
    result.port = port;
    result.dryRun = m_options.dryRun;
    if (!claim(result, adapterSerial))
        return result;
    // progress lives in this function, so the job must let go of it before the return below. The
    // early return above comes before it is attached.
    m_job.setObserver(progress ? &*progress : nullptr);
    std::optional<QDateTime> unsettled;
    // Called even if the read was already made: the lines then go unused, but unsettled is still
    // needed.
    const QList<DeviceModel::LineSettings> lines = readLines(unit, unsettled);
    const ReadResult read = found ? *found : m_job.read(lines);
    decide(result, read);
    m_job.setObserver(nullptr);
    // The timer started after the device was found, so the time of that read is added: 300 ms
    // there and 1200 ms here are recorded as 1500.
    settle(result, read.lineFixed, unsettled, foundTookMs + timer.elapsed());
    return result;
}

void UnitJob::settle(UnitResult &result, bool lineFixed, const std::optional<QDateTime> &unsettled,
                     qint64 tookMs)
{
    RecordEntry &entry = result.entry;
    if (result.update.before)
        entry.before = seen(*result.update.before, lineFixed);
    // Another unit's device takes precedence over the update's own decision.
    entry.outcome = result.again ? Outcome::Skipped : outcomeOf(result.update);
    // The device holds what an earlier run sent it and never read back: written then, checked
    // now, never unchanged.
    if (unsettled && !result.again && entry.outcome == Outcome::Unchanged) {
        entry.outcome = Outcome::Verified;
        entry.writtenAt = *unsettled;
        // Depends on entry.before being set above: the values just read serve as the read-back of
        // the earlier write.
        entry.after = entry.before;
    }
    // Without a read-back, after stays as it was, so the entry does not claim values nobody saw.
    if (result.update.decision == UpdateResult::Decision::Written && result.update.write.readBack)
        entry.after = seen(*result.update.write.readBack, result.update.write.lineFixed);
    entry.durationMs = tookMs;
    entry.time = QDateTime::currentDateTimeUtc();
    UnitFacts facts;
    facts.update = result.update;
    // The requests are emptied in this copy alone; result.update keeps its own for the caller.
    facts.update.request.clear();
    facts.update.write.request.clear();
    facts.again = result.again;
    entry.facts = std::make_shared<const UnitFacts>(std::move(facts));
}
