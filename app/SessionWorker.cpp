#include "SessionWorker.h"

#include "DeviceSession.h"
#include "LineFactory.h"

#include <QCoreApplication>
#include <QThread>

// The session's moments, sent on as the worker's signals.
class SessionWorker::Progress : public ScanObserver
{
public:
    Progress(SessionWorker &worker, bool showsReply)
        : m_worker(worker)
        , m_showsReply(showsReply)
    { }

    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line) override
    {
        emit m_worker.attemptStarted(number, count, line);
    }
    void replyAccepted(const DeviceModel::DeviceSettings &device) override
    {
        if (m_showsReply)
            emit m_worker.replyAccepted(device);
    }

private:
    SessionWorker &m_worker;
    bool m_showsReply;
};

SessionWorker::SessionWorker(QObject *parent)
    : QObject(parent)
{ }

SessionWorker::~SessionWorker() = default;

void SessionWorker::requestStop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    if (m_session)
        m_session->requestStop();
}

DeviceSession &SessionWorker::startSession(const QString &portName)
{
    auto session = std::make_unique<DeviceSession>(LineFactory::create(portName), m_clock);
    {
        std::lock_guard lock(m_mutex);
        m_session = std::move(session);
        if (m_stopRequested)
            m_session->requestStop();
    }
    // A stop asked for before the session existed leaves the port unopened.
    if (!m_session->stopRequested())
        m_session->open(portName);
    return *m_session;
}

void SessionWorker::read(const QString &portName,
                         const QList<DeviceModel::LineSettings> &candidates)
{
    DeviceSession &session = startSession(portName);
    Progress progress(*this, true);
    session.setObserver(&progress);
    ReadResult result;
    if (session.stopRequested() && !session.line().isOpen())
        result.ending = ReadResult::Ending::Stopped;
    else
        result = session.read(candidates);
    session.setObserver(nullptr);
    emit readFinished(result);
}

void SessionWorker::write(const QString &portName, const DeviceModel::LineSettings &current,
                          const DeviceModel::DeviceSettings &target)
{
    DeviceSession &session = startSession(portName);
    WriteResult result;
    if (session.stopRequested() && !session.line().isOpen()) {
        result.ending = WriteResult::Ending::Stopped;
        result.target = target;
    } else {
        result = session.write(current, target);
    }
    // The device never acknowledges a write: reading it back is the only proof it took it.
    Progress progress(*this, false);
    session.setObserver(&progress);
    session.check(result, target);
    session.setObserver(nullptr);
    emit writeFinished(result);
}

void SessionWorker::closePort()
{
    std::lock_guard lock(m_mutex);
    m_session.reset();
}

void SessionWorker::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_session.reset();
    }
    moveToThread(QCoreApplication::instance()->thread());
}
