#pragma once

#include "fleet/ProvisionObserver.h"
#include "fleet/ProvisionSetup.h"
#include "fleet/RunControl.h"
#include "fleet/RunRecord.h"
#include "fleet/Station.h"
#include "link/JobThreads.h"
#include "link/PortDiagnosis.h"
#include "link/SteadyClock.h"

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <functional>

// How a run works through its plan.
struct ProvisionOptions
{
    // The program named in the record ("ostrel-cli").
    QString tool;
    // The technician who works the units, recorded with each entry beside the system's user;
    // empty when nobody was named (RecordContext::isUsableOperator otherwise).
    QString operatorName;
    // The ports, as typed, where the units without a port of their own are connected in turn
    // (stations), taking them in the plan's order.
    QStringList stationPorts;
    // A station waits by itself for the next unit's device (a device that answers and is not
    // the one worked on last) instead of for the operator's word.
    bool autoNext = false;
    // The line settings units are read at, in order. Empty: the whole scan, at a station from
    // the line settings the last new device there answered at.
    QList<DeviceModel::LineSettings> lines;
    int checkTimeoutMs = DeviceSession::DefaultCheckTimeoutMs;
    // Read the bound units and show what would change; send nothing, record nothing. Units at
    // stations are not reached.
    bool dryRun = false;
    // A ledger that several stations share: how long a claim lasts unless renewed.
    int leaseMs = SharedLedgerRun::DefaultLeaseMs;
    // A station takes the unit whose label the operator gives (ProvisionRun::pickUnit) instead
    // of the next in the plan's order.
    bool askLabel = false;
    // Units this run passes over, by label (any letter case): the technician set them aside.
    // Each one left to do is recorded as skipped before any port opens, and stays to do.
    QStringList skip;
    // The intent before each write. Off only to measure what it costs (the benchmark): without
    // it a resume cannot tell a unit this tool wrote from one that held its values.
    bool writeAhead = true;
    // At most this many ports are worked at once, the stations first; the other bound units
    // wait their turn in the plan's order.
    int portsAtOnce = JobThreads::DefaultMaxThreads;
};

// Why a run with its options cannot start, besides the plan's and the record's own problems.
struct RunProblem
{
    enum class Kind : quint8 {
        // Units without a port of their own are left (count, the first is unit), and no station
        // is given.
        NoStation,
        // A station's port (text) is no port.
        BadStationPort,
        // A station's port (text) is given twice, under this name or another (otherText).
        StationTwice,
        // A station's port (text) is the port of a unit left to do (unit, on row).
        StationBound,
        // A station's port (text) is a raw TCP port, whose line settings are fixed at the device
        // server, and a unit to be taken there (unit, on row) is given no line.
        StationLineUnknown,
        // Auto-next is asked for without a station.
        AutoNextWithoutStation,
    };

    Kind kind = Kind::NoStation;
    QString text;
    QString otherText;
    QString unit;
    int row = 0;
    int count = 0;
};

// Why a label given at a station picks no unit: none of the plan's units has it, it is done
// (last says how), it is worked at its own port, at another station, or not in this run (the
// technician set it aside), or the station asks for no label now.
struct LabelRefusal
{
    enum class Kind : quint8 { NotInPlan, Done, OwnPort, AtAnotherStation, NotInRun, NotAsked };

    Kind kind = Kind::NotInPlan;
    // The label as given, blanks around it dropped.
    QString label;
    // The unit it names (all but NotInPlan).
    PlanUnit unit;
    // Its port (OwnPort) or the other station's (AtAnotherStation).
    QString port;
    // Done: the entry that says so.
    std::optional<RecordEntry> last;
};

// Why a unit cannot be redone or set aside in the run under way (ProvisionRun::redoUnit,
// skipUnit): the label names no unit of the plan; the unit is worked now (at port); it is done
// (a skip); it was set aside in this run already; every station has finished, so a unit
// connected in turn cannot be taken in this run; or the run cannot take it now (a preview, a
// ledger that several stations share, a run that is ending). All but NotInPlan are for the next
// run to do.
struct UnitChangeRefusal
{
    enum class Kind : quint8 { NotInPlan, Working, Done, SetAside, NoStation, NotNow };

    Kind kind = Kind::NotInPlan;
    PlanUnit unit;
    QString port;
};

// Where a unit of the plan stands after a run.
struct UnitState
{
    PlanUnit unit;
    // Its status when the run began: done units were passed over.
    ResumeState::Status before = ResumeState::Status::ToDo;
    // This run's last attempt at it; nothing when the run did not come to it.
    std::optional<UnitResult> last;
    int attempts = 0;
    // The record says it holds the plan's values now.
    bool done = false;
};

struct RunResult
{
    bool dryRun = false;
    // Every unit of the plan, in the plan's order.
    QList<UnitState> units;
    // The record could not be opened, or could not take an entry: the run stopped there.
    std::optional<RecordProblem> recordProblem;
    // Every unit's state as the record holds it at the end: what it held before the run and what
    // the run appended, so that nothing needs reading again.
    LedgerState ledger;
    // The run was asked to stop.
    bool stopped = false;
};

// One run of a plan: the bound units (with a port of their own) all at once, each on a thread
// of its own, and the units without a port at the stations, taken in the plan's order, each
// station on a thread of its own; the threads are the engine's own (JobThreads), at most
// options.portsAtOnce of them. Each attempt is appended to the record, on disk before its
// thread goes on; units the record says are done are passed over. start() returns at once,
// whatever thread calls it: the record is opened on the run's threads too.
class ProvisionRun
{
public:
    // setup must be one that can start (ProvisionSetup::canStart()) and options without
    // problems (check()).
    ProvisionRun(const ProvisionSetup &setup, const ProvisionOptions &options,
                 ProvisionObserver *observer = nullptr);
    // A run still going is waited for: stop it first.
    ~ProvisionRun();

    ProvisionRun(const ProvisionRun &) = delete;
    ProvisionRun &operator=(const ProvisionRun &) = delete;

    // What stands in the way of options with setup's plan, before any port opens.
    static QList<RunProblem> check(const ProvisionSetup &setup, const ProvisionOptions &options);

    // The units a run works on (those left to do, less those it skips): those with a port of
    // their own, and those taken at the stations, in this order (none in a dry run).
    struct Units
    {
        QList<PlanUnit> bound;
        QList<PlanUnit> atStations;
    };
    static Units unitsOf(const ProvisionSetup &setup, const ProvisionOptions &options);
    const QList<PlanUnit> &boundUnits() const { return m_bound; }
    const QList<PlanUnit> &stationUnits() const { return m_stationUnits; }

    // Takes the plan's record for this run before anything opens (the run does it otherwise,
    // on its own thread): a record another run holds, one that is no record or is damaged, or
    // one appended to since the set-up read it is refused, and the run then opens no port. A
    // dry run takes none.
    std::optional<RecordProblem> openRecord();

    // Begins working through the plan and returns at once. The observer's runFinished() comes
    // last, then finished (if given), on the run's last thread: every attempt has ended, every
    // port is released and the record is closed. Call it, or run(), once.
    void start(std::function<void()> finished = {});
    // Blocks until the run has finished; not on a window's thread.
    RunResult waitForFinished();
    // start() and waitForFinished(), for a caller on a thread of its own.
    RunResult run();

    // Any thread, any time: every port's work ends at its next chance (a request going out is
    // never cut) and its port is released, within a few tens of milliseconds; a station
    // waiting for a unit stops waiting at once. The attempts that had begun are recorded as far
    // as they went.
    void requestStop() { m_control.requestStop(); }
    bool stopRequested() const { return m_control.stopRequested(); }
    // Any thread: the operator has connected the unit the station asked for last.
    void confirmConnected(int station) { m_control.confirm(station); }
    // Any thread, with askLabel: the station asking for a label takes the unit the operator
    // gave (scanned or typed, any letter case), which must be one of the plan's units left to do
    // at the stations and not worked elsewhere now; refused, the station goes on asking. The
    // stations end once every unit at them has been taken in this run.
    std::optional<LabelRefusal> pickUnit(int station, const QString &label);
    // Any thread, with askLabel: the station asks for a label now. A station stops asking once
    // every unit at the stations is taken, also when another station took the last.
    bool isAskingForLabel(int station) const;

    // Any thread, while the run goes on: the technician's word on one unit (its label, any
    // letter case), taken at once. A redo puts the unit back to do in this run, done or not: a
    // bound unit is worked again on a thread of its own, a unit at the stations is the next one
    // a station asks for (a station asking for another unit now asks for this one first). A
    // skip sets it aside: it is recorded as skipped (no facts, nothing tried) before this
    // returns, once, and no station takes it; a station asking for it moves on to the next.
    // Refused (nothing changed) for a unit worked now, a done unit (skip), and when the run
    // cannot take it (UnitChangeRefusal).
    std::optional<UnitChangeRefusal> redoUnit(const QString &label);
    std::optional<UnitChangeRefusal> skipUnit(const QString &label);

private:
    // What stands in the way of a change to unit now; under m_mutex.
    std::optional<UnitChangeRefusal> changeRefused(const PlanUnit *unit,
                                                   const QString &label) const;
    // A station has nothing more to do; under m_mutex.
    void stationEnded(int station);
    // On the run's first thread: opens the record and starts the units' and stations' work.
    void begin();
    // A unit's or a station's work has ended; the last one ends the run.
    void workEnded();
    // Counts one piece of work ended: true for the last.
    bool lastWorkEnded();
    // Closes the record and tells how the run went.
    void end();
    // Appends a skipped outcome for each unit left to do that the options skip; a record that
    // cannot take one stops the run.
    void recordSkipped();
    void workBound(const PlanUnit &unit);
    void workBoundUnit(const PlanUnit &unit);
    // A ledger that several stations share: the bound unit is this station's to work now
    // (true), or done elsewhere, not at this machine, or the run stopped (false, told).
    bool claimBound(const PlanUnit &unit);
    // Tells of a stale lock file the unit's port open removed; a call of its own, as finish()'s
    // parts are.
    Q_NEVER_INLINE void tellRemovedLock(const UnitResult &result);
    void workStation(int station);
    // Appends the attempt's entry (unless nothing was tried or it is a dry run), keeps the
    // result and tells the observer; a record that fails stops the run. An outcome a shared
    // ledger cannot take now is appended once it is back, releasePort called first.
    void finish(UnitResult &result, const std::function<void()> &releasePort = {});
    // finish()'s parts, calls of their own so that what each holds is off the stack of the
    // unit's thread while the others run (the record's append among them).
    Q_NEVER_INLINE void appendOutcome(UnitResult &result, const std::function<void()> &releasePort);
    // Keeps the result of an attempt made (tried) for the run's end.
    Q_NEVER_INLINE void keep(const UnitResult &result, bool tried);
    // A shared ledger cannot be reached: told once for the run, waited for until it is back
    // (true) or the run stops (false).
    bool waitForLedger(const RecordProblem &problem);
    // The unit of the plan a shared ledger names.
    Station::Turn turnOf(const LedgerTurn &turn) const;
    UnitJob::Options unitOptions(const QList<DeviceModel::LineSettings> &candidates) const;
    // With askLabel: the station asks for a label now; false once every station unit is taken.
    bool askForLabel(int station);
    std::optional<PlanUnit> pickedUnit(int station);
    // With askLabel, once every station unit is taken: the stations asking are told that
    // nothing is left; under m_mutex.
    void releaseAskingWhenAllTaken();
    QString adapterSerialOf(const QString &port) const;

    ProvisionSetup m_setup;
    ProvisionOptions m_options;
    RunControl m_control;
    RunRecord m_record;
    SystemClock m_clock;
    QList<PlanUnit> m_bound;
    QList<PlanUnit> m_stationUnits;
    QList<PlanUnit> m_skipped;
    QList<SerialPortEntry> m_serialPorts;
    std::optional<std::optional<RecordProblem>> m_opened;

    mutable std::mutex m_mutex;
    // The results so far, by unit (PlanText::unitKey).
    QHash<QString, UnitResult> m_results;
    QHash<QString, int> m_attempts;
    // The station units still to be asked for, in turn; the unit each station asks for now
    // (without askLabel) and the stations whose request was withdrawn (its unit set aside, or
    // another put before it); the line settings the last new device at a station answered at.
    QList<PlanUnit> m_queue;
    QHash<int, PlanUnit> m_askedAt;
    QSet<int> m_recalled;
    std::optional<DeviceModel::LineSettings> m_newDeviceLine;
    // The stations that have finished; the bound units begun and those worked now (by
    // unitKey); the units set aside and those redone during the run.
    QSet<int> m_stationsEnded;
    QSet<QString> m_boundBegun;
    QHash<QString, QString> m_boundWorking;
    QSet<QString> m_setAside;
    QSet<QString> m_redone;
    // With askLabel: the stations asking for a label now, the unit each was given, the units
    // worked at a station now (by unitKey, its station), and those taken in this run.
    QSet<int> m_asking;
    QHash<int, std::optional<PlanUnit>> m_picked;
    QHash<QString, int> m_working;
    QSet<QString> m_taken;
    bool m_ran = false;
    // The shared ledger was told lost and not yet back.
    bool m_ledgerAway = false;
    // One look at the other programs' open files for all local ports, while the run lasts.
    std::optional<PortDiagnosis::SharedWalk> m_sharedWalk;
    std::function<void()> m_finished;
    // The units and stations still at work, and the run's end.
    qsizetype m_workLeft = 0;
    std::condition_variable m_ended;
    std::optional<RunResult> m_result;
    // Last, so that it is joined first: the work uses everything above.
    JobThreads m_threads;
};
