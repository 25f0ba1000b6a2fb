#include "app/provision/ProvisionSession.h"

#include <QThread>

// Emits the session's signals from the run's threads; the run calls it one call at a time.
class ProvisionSession::Observer : public ProvisionObserver
{
public:
    explicit Observer(ProvisionSession &session)
        : m_session(session)
    { }

    void unitStarted(const PlanUnit &unit, const QString &port) override
    {
        emit m_session.unitStarted(unit, port);
    }
    void unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                     const DeviceModel::LineSettings &line) override
    {
        emit m_session.unitAttempt(unit, phase, number, count, line);
    }
    void unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                     const DeviceModel::DeviceSettings &target) override
    {
        emit m_session.unitWriting(unit, current, target);
    }
    void unitFinished(const UnitResult &result) override { emit m_session.unitFinished(result); }
    void connectRequested(const ConnectRequest &request) override
    {
        emit m_session.connectRequested(request);
    }
    void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given) override
    {
        emit m_session.sameUnitAgain(request, given);
    }
    void stationPortFailed(const ConnectRequest &request, const ReadResult &read) override
    {
        emit m_session.stationPortFailed(request, read);
    }
    void stationPortBack(const ConnectRequest &request) override
    {
        emit m_session.stationPortBack(request);
    }
    void staleLockRemoved(const QString &port, const StaleLock &lock) override
    {
        emit m_session.staleLockRemoved(port, lock);
    }

private:
    ProvisionSession &m_session;
};

ProvisionSession::ProvisionSession(QObject *parent)
    : QObject(parent)
    , m_observer(std::make_unique<Observer>(*this))
{ }

ProvisionSession::~ProvisionSession()
{
    if (m_thread) {
        m_run->requestStop();
        m_thread->wait();
        delete m_thread;
    }
}

void ProvisionSession::start(const ProvisionSetup &setup, const ProvisionOptions &options)
{
    Q_ASSERT(!m_thread);
    m_run = std::make_unique<ProvisionRun>(setup, options, m_observer.get());
    m_result = {};
    m_thread = QThread::create([this] { m_result = m_run->run(); });
    // Queued: the signals the run sent before it ended are heard before this one.
    connect(m_thread, &QThread::finished, this, &ProvisionSession::threadEnded,
            Qt::QueuedConnection);
    m_thread->start();
}

void ProvisionSession::stop()
{
    if (m_run)
        m_run->requestStop();
}

void ProvisionSession::confirmConnected(int station)
{
    if (m_run && m_thread)
        m_run->confirmConnected(station);
}

ProvisionRun::Units ProvisionSession::units() const
{
    if (!m_run)
        return {};
    return {m_run->boundUnits(), m_run->stationUnits()};
}

void ProvisionSession::threadEnded()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished(m_result);
}
