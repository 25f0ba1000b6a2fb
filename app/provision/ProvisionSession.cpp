/*
 * Holds one provisioning run and carries what it reports from the run's threads to the thread this
 * object lives on. Observer wraps a call in a function that emits the matching signal; queue
 * stores it under a mutex and posts deliver, which takes the functions out in order and calls them
 * in short slices. m_running belongs to the object's own thread: start sets it, and runEnded,
 * itself delivered through the queue, clears it, so the session counts as running until the
 * signals queued before the end have been heard.
 */
#include "app/provision/ProvisionSession.h"

#include <QElapsedTimer>
#include <QMetaObject>

// Queues the session's signals from the run's threads; the run calls it one call at a time.
class ProvisionSession::Observer : public ProvisionObserver
{
public:
    explicit Observer(ProvisionSession &session)
        : m_session(session)
    { }

    void unitStarted(const PlanUnit &unit, const QString &port) override
    {
        // The arguments are captured by copy, here and in the calls below: the references are the
        // run's, and the function is called later on another thread.
        signal([unit, port](ProvisionSession &session) { emit session.unitStarted(unit, port); });
    }
    void unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                     const DeviceModel::LineSettings &line) override
    {
        signal([unit, phase, number, count, line](ProvisionSession &session) {
            emit session.unitAttempt(unit, phase, number, count, line);
        });
    }
    void unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                     const DeviceModel::DeviceSettings &target) override
    {
        signal([unit, current, target](ProvisionSession &session) {
            emit session.unitWriting(unit, current, target);
        });
    }
    void unitFinished(const UnitResult &result) override
    {
        signal([result](ProvisionSession &session) { emit session.unitFinished(result); });
    }
    void connectRequested(const ConnectRequest &request) override
    {
        signal([request](ProvisionSession &session) { emit session.connectRequested(request); });
    }
    void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given) override
    {
        signal([request, given](ProvisionSession &session) {
            emit session.sameUnitAgain(request, given);
        });
    }
    void stationPortFailed(const ConnectRequest &request, const ReadResult &read) override
    {
        signal([request, read](ProvisionSession &session) {
            emit session.stationPortFailed(request, read);
        });
    }
    void stationPortBack(const ConnectRequest &request) override
    {
        signal([request](ProvisionSession &session) { emit session.stationPortBack(request); });
    }
    // After all the others: the window hears the end last.
    void runFinished(const RunResult &result) override
    {
        signal([result](ProvisionSession &session) { session.runEnded(result); });
    }
    void staleLockRemoved(const QString &port, const StaleLock &lock) override
    {
        signal(
            [port, lock](ProvisionSession &session) { emit session.staleLockRemoved(port, lock); });
    }

private:
    template<typename Signal>
    void signal(Signal &&emitIt)
    {
        ProvisionSession &session = m_session;
        session.queue([&session, emitIt = std::forward<Signal>(emitIt)] { emitIt(session); });
    }

    ProvisionSession &m_session;
};

ProvisionSession::ProvisionSession(QObject *parent)
    : QObject(parent)
    , m_observer(std::make_unique<Observer>(*this))
{ }

// m_deliveryPosted is true while a deliver call is pending or at work, so a burst of calls posts
// one event and not one for each. It is read and written under the mutex together with the queue,
// so that no entry is left without a delivery to come.
void ProvisionSession::queue(std::function<void()> signal)
{
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(signal));
    if (m_deliveryPosted)
        return;
    m_deliveryPosted = true;
    QMetaObject::invokeMethod(this, &ProvisionSession::deliver, Qt::QueuedConnection);
}

void ProvisionSession::deliver()
{
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::function<void()> signal;
        {
            std::lock_guard lock(m_queueMutex);
            if (m_queue.empty()) {
                // Cleared under the same lock that saw the queue empty: a call queued right after
                // this posts a new delivery.
                m_deliveryPosted = false;
                return;
            }
            // The rest waits for the next slice, after what else the window has to do.
            if (slice.hasExpired(SliceMs)) {
                QMetaObject::invokeMethod(this, &ProvisionSession::deliver, Qt::QueuedConnection);
                return;
            }
            signal = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Called with the mutex free, so the run's threads can go on queueing while the slots
        // work.
        signal();
    }
}

ProvisionSession::~ProvisionSession()
{
    // The run's end is waited for here, while this object is whole: its ports are released.
    if (m_run) {
        m_run->requestStop();
        m_run.reset();
    }
}

void ProvisionSession::start(const ProvisionSetup &setup, const ProvisionOptions &options)
{
    Q_ASSERT(!m_running);
    // The new run takes the place of the last one, which is destroyed here. The observer is the
    // session's and serves one run after another.
    m_run = std::make_unique<ProvisionRun>(setup, options, m_observer.get());
    m_running = true;
    m_run->start();
}

void ProvisionSession::stop()
{
    if (m_run)
        m_run->requestStop();
}

void ProvisionSession::confirmConnected(int station)
{
    // m_run is kept after its end, so the pointer alone does not say that a run is going;
    // m_running does.
    if (m_run && m_running)
        m_run->confirmConnected(station);
}

namespace {

std::optional<UnitChangeRefusal> notNow(const QString &unit)
{
    UnitChangeRefusal refusal;
    refusal.kind = UnitChangeRefusal::Kind::NotNow;
    refusal.unit.unit = unit;
    return refusal;
}

} // namespace

std::optional<UnitChangeRefusal> ProvisionSession::redoUnit(const QString &unit)
{
    return m_run && m_running ? m_run->redoUnit(unit) : notNow(unit);
}

std::optional<UnitChangeRefusal> ProvisionSession::skipUnit(const QString &unit)
{
    return m_run && m_running ? m_run->skipUnit(unit) : notNow(unit);
}

ProvisionRun::Units ProvisionSession::units() const
{
    if (!m_run)
        return {};
    return {m_run->boundUnits(), m_run->stationUnits()};
}

void ProvisionSession::runEnded(const RunResult &result)
{
    // Cleared before the signal, so that a slot of finished that asks isRunning, as the window's
    // does, already gets false.
    m_running = false;
    emit finished(result);
}
