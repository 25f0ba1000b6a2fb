/*
 * Keeps a run's shared state behind one mutex and wakes its waiting threads through one condition
 * variable. Stop, confirmations and news all notify that same variable, so each wait tests its own
 * condition again whenever it wakes. The stop flag is never cleared, so once it is set every wait
 * ends at once. Observer calls go through notify() under a separate mutex, so a slow observer does
 * not hold up the waits.
 */
#include "fleet/RunControl.h"

RunControl::RunControl(ProvisionObserver *observer)
    : m_observer(observer)
{ }

bool RunControl::enlist(DeviceJob &job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.insert(&job);
    // Insertion and test share requestStop()'s lock: a job is either in the set when the stop goes
    // round, or sees the flag here.
    if (m_stop)
        job.requestStop();
    return !m_stop;
}

void RunControl::delist(DeviceJob &job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.remove(&job);
}

void RunControl::requestStop()
{
    std::lock_guard lock(m_mutex);
    m_stop = true;
    // The lock is held for the whole round, so delist() blocks until it ends and a job delisted
    // before its destruction is not touched afterwards.
    for (DeviceJob *job : std::as_const(m_jobs))
        job->requestStop();
    m_wake.notify_all();
}

bool RunControl::stopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stop;
}

bool RunControl::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void RunControl::expectConfirmation(int station)
{
    std::lock_guard lock(m_mutex);
    m_confirmed.remove(station);
}

void RunControl::confirm(int station)
{
    std::lock_guard lock(m_mutex);
    m_confirmed.insert(station);
    m_wake.notify_all();
}

bool RunControl::waitForConfirmation(int station)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [&] { return m_stop || m_confirmed.contains(station); });
    m_confirmed.remove(station);
    return !m_stop;
}

void RunControl::tellNews()
{
    std::lock_guard lock(m_mutex);
    ++m_news;
    m_wake.notify_all();
}

quint64 RunControl::news() const
{
    std::lock_guard lock(m_mutex);
    return m_news;
}

bool RunControl::waitForNews(quint64 seen, int ms)
{
    std::unique_lock lock(m_mutex);
    // Comparing counts loses no news told before the wait began: with seen 4 and m_news already 5,
    // it returns at once.
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stop || m_news != seen; });
    return !m_stop;
}

RunControl::Waited RunControl::waitForConfirmation(int station, quint64 seen, int ms)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms),
                    [&] { return m_stop || m_confirmed.contains(station) || m_news != seen; });
    // Stop outranks a confirmation, and a confirmation outranks news; remove() both tests for the
    // confirmation and uses it up.
    if (m_stop)
        return Waited::Stopped;
    if (m_confirmed.remove(station))
        return Waited::Confirmed;
    return Waited::News;
}

void RunControl::Progress::unitPhase(const PlanUnit &unit, JobObserver::Phase phase)
{
    m_control.notify([&](ProvisionObserver &observer) { observer.unitPhase(unit, phase); });
}

void RunControl::Progress::unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number,
                                       int count, const DeviceModel::LineSettings &line)
{
    m_control.notify([&](ProvisionObserver &observer) {
        observer.unitAttempt(unit, phase, number, count, line);
    });
}

void RunControl::Progress::unitWriting(const PlanUnit &unit,
                                       const DeviceModel::LineSettings &current,
                                       const DeviceModel::DeviceSettings &target)
{
    m_control.notify(
        [&](ProvisionObserver &observer) { observer.unitWriting(unit, current, target); });
}
