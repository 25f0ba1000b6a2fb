#pragma once

#include "fleet/UnitJob.h"

struct RunResult;

// A station's call for the next unit: connect unit at port.
struct ConnectRequest
{
    // The station's number, from 0, in the order the stations were given.
    int station = 0;
    // The station's port as typed.
    QString port;
    PlanUnit unit;
    // The station waits for the unit's device by itself (it starts once a device answers that
    // is not the one worked on last); otherwise it waits for ProvisionRun::confirmConnected().
    bool autoNext = false;
    // The unit the station finished last, if any: a device that answers as that unit again
    // has just been taken away and connected again.
    QString lastUnit;
    // The unit's last intent, whose write may have been taken and was not read back (the run
    // or station that made it stopped): its device is the one to connect, and it is read
    // first.
    std::optional<RecordEntry> inDoubt;
    // The station asks for the label of the unit connected (scanned or typed) and takes the plan
    // row it names: unit is empty until ProvisionRun::pickUnit() names it, after which the
    // station waits for the device (with auto-next) or works it at once.
    bool askLabel = false;
};

// What a run tells as it goes. The calls come from the run's own threads (one per bound unit,
// one per station), one at a time: an observer needs no lock of its own, but must return soon,
// for every port's thread waits on it meanwhile. It may call ProvisionRun::requestStop() and
// ProvisionRun::confirmConnected() from within a call; a window forwards the calls to its own
// thread as queued signals.
class ProvisionObserver : public UnitObserver
{
public:
    // The unit's attempt begins at port: its device is read (at a station with auto-next, it
    // has just answered).
    virtual void unitStarted(const PlanUnit &unit, const QString &port)
    {
        Q_UNUSED(unit);
        Q_UNUSED(port);
    }
    // The attempt is over, every request of it complete; its entry is on disk when
    // result.recorded. A unit at a station whose device was another unit's (result.again) is
    // asked for again next.
    virtual void unitFinished(const UnitResult &result) { Q_UNUSED(result); }

    // A station wants request.unit connected next. Without auto-next it waits until
    // ProvisionRun::confirmConnected(request.station) or the stop.
    virtual void connectRequested(const ConnectRequest &request) { Q_UNUSED(request); }
    // While a station waits by itself, a device answered with values the record says another
    // unit was given: nothing is sent to it, and the station goes on waiting for request.unit.
    // Told once for each device connected.
    virtual void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given)
    {
        Q_UNUSED(request);
        Q_UNUSED(given);
    }
    // While a station waits by itself, its port did not open or went away (read says why); it
    // tries again, less and less often up to every few seconds, until it works. Told once,
    // until stationPortBack().
    virtual void stationPortFailed(const ConnectRequest &request, const ReadResult &read)
    {
        Q_UNUSED(request);
        Q_UNUSED(read);
    }
    virtual void stationPortBack(const ConnectRequest &request) { Q_UNUSED(request); }
    // Opening port took away a lock file that named nobody, which a program that ended had left.
    virtual void staleLockRemoved(const QString &port, const StaleLock &lock)
    {
        Q_UNUSED(port);
        Q_UNUSED(lock);
    }

    // A station asked for request.unit, and the ledger that several stations share gave it
    // given instead (another station took request.unit meanwhile): the device connected is
    // given's.
    virtual void stationGivenOther(const ConnectRequest &request, const PlanUnit &given)
    {
        Q_UNUSED(request);
        Q_UNUSED(given);
    }
    // The ledger that several stations share cannot be reached (problem says why): every port
    // is released, and nothing is sent until it is back. Told once, until ledgerBack().
    virtual void ledgerLost(const RecordProblem &problem) { Q_UNUSED(problem); }
    virtual void ledgerBack() { }

    // The run is over: every attempt ended, every port released, the record closed.
    virtual void runFinished(const RunResult &result) { Q_UNUSED(result); }
};
