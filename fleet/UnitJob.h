#pragma once

#include "fleet/Plan.h"
#include "fleet/Record.h"
#include "fleet/RecordEntry.h"
#include "fleet/ResumeState.h"
#include "link/DeviceJob.h"

class RunRecord;

// What one attempt at one unit came to: the record's entry, and the facts the words are made of.
struct UnitResult
{
    PlanUnit unit;
    // The port as typed (the plan's cell, or the station's).
    QString port;
    // The station's number (from 0) for a unit connected in turn; -1 for one bound to its port.
    int station = -1;
    bool dryRun = false;
    // The line as it was appended (or, in a dry run, would be): the attempt's number, the values
    // before, planned and read back after, the outcome, how long it took, the words for it. In
    // a dry run the outcome counts only where the read failed or the device was another unit's
    // (again); update.decision says what a run would do otherwise (Unchanged or DryRun).
    RecordEntry entry;
    // The read (update.read) and, once the device was read, what was decided, and a write with
    // its check when one went out.
    UpdateResult update;
    // The device answered with values the record says another unit was given: nothing was sent.
    // At a station nothing is recorded of it either (the unit was not tried, let alone set
    // aside): the station asks for the unit again.
    std::optional<ResumeState::Given> again;
    // At a station: the unit it finished before, whose device may still be connected.
    QString lastUnit;
    // The technician set the unit aside during the run (ProvisionRun::skipUnit): recorded as
    // skipped, without facts; nothing was tried.
    bool setAside = false;
    // The attempt was made; not when the ledger refused the unit before its first request.
    bool tried = true;
    // The entry is in the record, on disk. Not in a dry run, nor for a unit stopped before its
    // port opened, which was never tried.
    bool recorded = false;
    // The record could not take the entry (or the intent before the write, which then did not
    // go out): the run stops. The attempt happened all the same.
    std::optional<RecordProblem> recordProblem;
    // The record refused the intent: the write was not sent.
    bool intentRefused = false;
    // A ledger that several stations share: why this station did not try the unit.
    enum class Passed : quint8 {
        No,
        // Another station did it.
        DoneElsewhere,
        // A bound unit whose port (a local one) is not at this machine.
        PortNotHere,
        // The station's claim ran out while the ledger could not be reached: nothing was sent,
        // and the unit is tried again once it is this station's again.
        ClaimLost,
    };
    Passed passed = Passed::No;
};

// The moments of a unit's attempt, for progress; on the thread that works the unit.
class UnitObserver
{
public:
    virtual ~UnitObserver() = default;
    virtual void unitPhase(const PlanUnit &unit, JobObserver::Phase phase)
    {
        Q_UNUSED(unit);
        Q_UNUSED(phase);
    }
    // number counts from 1; count is 0 for a check's read-backs, which go on until one answers.
    virtual void unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                             const DeviceModel::LineSettings &line)
    {
        Q_UNUSED(unit);
        Q_UNUSED(phase);
        Q_UNUSED(number);
        Q_UNUSED(count);
        Q_UNUSED(line);
    }
    // The write request for target goes out under current.
    virtual void unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                             const DeviceModel::DeviceSettings &target)
    {
        Q_UNUSED(unit);
        Q_UNUSED(current);
        Q_UNUSED(target);
    }
};

// One attempt at one unit through a device job: claim the unit in the ledger, read it (or take
// the read that found it at a station), pass it over when the record says another unit was
// given exactly what it holds, write only what differs from the plan (its intent durable in the
// ledger before the request goes out), check by reading back, and make the outcome's entry. The
// caller appends it. A unit whose earlier write may have been taken unread is read first at the
// line that write gave it. Runs on the job's thread; the job's stop ends it at its next chance.
class UnitJob
{
public:
    struct Options
    {
        // The line settings the unit is read at, in order.
        QList<DeviceModel::LineSettings> candidates = DeviceModel::scanOrder();
        int checkTimeoutMs = DeviceSession::DefaultCheckTimeoutMs;
        // Read and decide, send nothing.
        bool dryRun = false;
        // The intent durable before the write (ProvisionOptions::writeAhead).
        bool writeAhead = true;
    };

    UnitJob(DeviceJob &job, RunRecord &record, const Options &options);

    void setObserver(UnitObserver *observer) { m_observer = observer; }

    // found: the read that found the unit's device already (a station's wait), counted in the
    // attempt's time as foundTookMs; otherwise the device is read first. adapterSerial goes
    // into the entry.
    UnitResult run(const PlanUnit &unit, const QString &port, const QString &adapterSerial,
                   const std::optional<ReadResult> &found = std::nullopt, qint64 foundTookMs = 0);

    // The outcome the record gives an attempt that came to update.
    static Outcome outcomeOf(const UpdateResult &update);
    // The line settings to read a unit at whose earlier write (intent) may have been taken: the
    // line it gave, then candidates, then the whole scan.
    static QList<DeviceModel::LineSettings>
    candidatesAfter(const RecordEntry &intent, const QList<DeviceModel::LineSettings> &candidates);

private:
    // The parts of run(), each a call of its own (never inlined): a unit's thread waits on its
    // device for seconds, a thousand of them at once, and the stack each touches is what the
    // deepest frames on the way down to those waits hold. What is built only before or after a
    // wait (the claim's answer, the intent, the facts) then takes no room during it.
    //
    // Claims the unit in the ledger and makes its entry; false, with the reason, when refused.
    Q_NEVER_INLINE bool claim(UnitResult &result, const QString &adapterSerial);
    // The line settings to read the unit at; unsettled is set to when an earlier write that may
    // have been taken unread was made, whether the unit is read here or was found already.
    Q_NEVER_INLINE QList<DeviceModel::LineSettings>
    readLines(const PlanUnit &unit, std::optional<QDateTime> &unsettled) const;
    // Decides on what was read: passed over (another unit's device) or updated.
    Q_NEVER_INLINE void decide(UnitResult &result, const ReadResult &read);
    // The write with its intent durable first; the update as decided (a dry run's) otherwise.
    void writeAhead(UnitResult &result, UpdateResult decided, const UpdateRequest &request);
    // Appends the intent before the write; false, decided marked stopped, when refused.
    Q_NEVER_INLINE bool appendIntent(UnitResult &result, UpdateResult &decided);
    // The entry's outcome, values seen and facts once the attempt has ended.
    Q_NEVER_INLINE void settle(UnitResult &result, bool lineFixed,
                               const std::optional<QDateTime> &unsettled, qint64 tookMs);

    DeviceJob &m_job;
    RunRecord &m_record;
    Options m_options;
    UnitObserver *m_observer = nullptr;
};
