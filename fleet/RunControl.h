#pragma once

#include "fleet/ProvisionObserver.h"
#include "link/DeviceJob.h"

#include <QSet>

#include <condition_variable>
#include <mutex>

// What the threads of a run share to be stopped, woken and heard: the stop, the device jobs
// that are running (each stopped with the run), the operator's confirmations at the stations,
// and the observer, told one call at a time. Every function may be called from any thread.
class RunControl
{
public:
    explicit RunControl(ProvisionObserver *observer);

    // A job that runs now, stopped with the run: at once when the run is stopping already, so
    // that it never opens its port. False then.
    bool enlist(DeviceJob &job);
    void delist(DeviceJob &job);

    void requestStop();
    bool stopRequested() const;
    // Waits ms, less when the run stops meanwhile; false when it stopped.
    bool pause(int ms);

    // A new request at station: a confirmation given before it does not count.
    void expectConfirmation(int station);
    void confirm(int station);
    // Waits until station is confirmed or the run stops; false when it stopped.
    bool waitForConfirmation(int station);

    // News from a ledger that several stations share (another station's entry or claim, the
    // ledger lost or back): the waits that watch for it end.
    void tellNews();
    // How many news there were so far.
    quint64 news() const;
    // Waits up to ms until the run stops or news after seen comes; false when it stopped.
    bool waitForNews(quint64 seen, int ms);
    enum class Waited : quint8 { Confirmed, Stopped, News };
    // Waits up to ms until station is confirmed, the run stops or news after seen comes; News
    // also when ms passed.
    Waited waitForConfirmation(int station, quint64 seen, int ms);

    // Calls tell with the observer, if any, one call at a time whatever the thread.
    template<typename Tell>
    void notify(Tell &&tell)
    {
        if (!m_observer)
            return;
        std::lock_guard lock(m_notifyMutex);
        tell(*m_observer);
    }
    // The observer's unit progress, told the same way; null without an observer.
    UnitObserver *progress() { return m_observer ? &m_progress : nullptr; }

private:
    class Progress : public UnitObserver
    {
    public:
        explicit Progress(RunControl &control)
            : m_control(control)
        { }
        void unitPhase(const PlanUnit &unit, JobObserver::Phase phase) override;
        void unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                         const DeviceModel::LineSettings &line) override;
        void unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                         const DeviceModel::DeviceSettings &target) override;

    private:
        RunControl &m_control;
    };

    ProvisionObserver *m_observer;
    Progress m_progress{*this};
    std::mutex m_notifyMutex;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    quint64 m_news = 0;
    QSet<DeviceJob *> m_jobs;
    QSet<int> m_confirmed;
};
