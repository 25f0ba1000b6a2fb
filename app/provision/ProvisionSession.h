#pragma once

#include "fleet/ProvisionRun.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// One run of a plan for the provisioning window: the provisioning library's run on the
// engine's threads, its observer's calls turned into this object's signals. The calls come from
// the run's threads and wait here; the signals come on this object's thread, in the order the
// calls were made, a few milliseconds' worth at a time, so that however many units report at
// once the window's own events (keys, paints) come between and it never waits on a port.
class ProvisionSession : public QObject
{
    Q_OBJECT

public:
    explicit ProvisionSession(QObject *parent = nullptr);
    // A run still going is stopped and waited for: its ports are released before this returns.
    ~ProvisionSession() override;

    bool isRunning() const { return m_running; }
    // setup must be able to start and options must be without problems
    // (ProvisionRun::check); one run at a time.
    void start(const ProvisionSetup &setup, const ProvisionOptions &options);
    // Every port's work ends at its next chance and every port is released; finished follows.
    void stop();
    void confirmConnected(int station);
    // The technician's word on one unit during the run (ProvisionRun::redoUnit, skipUnit);
    // without a run, NotNow.
    std::optional<UnitChangeRefusal> redoUnit(const QString &unit);
    std::optional<UnitChangeRefusal> skipUnit(const QString &unit);
    // The units the run works on, once started.
    ProvisionRun::Units units() const;

signals:
    void unitStarted(const PlanUnit &unit, const QString &port);
    void unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                     const DeviceModel::LineSettings &line);
    void unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                     const DeviceModel::DeviceSettings &target);
    void unitFinished(const UnitResult &result);
    void connectRequested(const ConnectRequest &request);
    void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given);
    void stationPortFailed(const ConnectRequest &request, const ReadResult &read);
    void stationPortBack(const ConnectRequest &request);
    void staleLockRemoved(const QString &port, const StaleLock &lock);
    // The run is over: every port released, the record closed. Heard on this object's thread.
    void finished(const RunResult &result);

private:
    class Observer;

    // The time the signals of the waiting calls take at most before the window's own events
    // have their turn.
    static constexpr int SliceMs = 4;

    // Any thread: the call waits its turn to be signalled here.
    void queue(std::function<void()> signal);
    // Signals the waiting calls, one slice's worth.
    void deliver();
    // On this object's thread, after every other signal of the run.
    void runEnded(const RunResult &result);

    std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
    bool m_deliveryPosted = false;
    std::unique_ptr<Observer> m_observer;
    // Kept after its end until the next run, so that nothing here waits for its last thread.
    std::unique_ptr<ProvisionRun> m_run;
    bool m_running = false;
};
