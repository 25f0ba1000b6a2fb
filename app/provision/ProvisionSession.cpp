#include "app/provision/ProvisionSession.h"

#include <QMetaObject>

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
    // Queued as the signals before it: the window hears the end after all of them.
    void runFinished(const RunResult &result) override
    {
        ProvisionSession *session = &m_session;
        QMetaObject::invokeMethod(
            session, [session, result] { session->runEnded(result); }, Qt::QueuedConnection);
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
    // The run's end is waited for here, while this object is whole: its ports are released.
    if (m_run) {
        m_run->requestStop();
        m_run.reset();
    }
}

void ProvisionSession::start(const ProvisionSetup &setup, const ProvisionOptions &options)
{
    Q_ASSERT(!m_running);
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
    if (m_run && m_running)
        m_run->confirmConnected(station);
}

ProvisionRun::Units ProvisionSession::units() const
{
    if (!m_run)
        return {};
    return {m_run->boundUnits(), m_run->stationUnits()};
}

void ProvisionSession::runEnded(const RunResult &result)
{
    m_running = false;
    emit finished(result);
}
