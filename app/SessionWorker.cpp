#include "app/SessionWorker.h"

// The job's moments, sent on as the worker's signals.
class SessionWorker::Progress : public JobObserver
{
public:
    explicit Progress(SessionWorker &worker)
        : m_worker(worker)
    { }

    void phaseStarted(Phase phase) override
    {
        m_phase = phase;
        if (phase == Phase::Check)
            emit m_worker.checkStarted();
    }
    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line) override
    {
        emit m_worker.attemptStarted(number, count, line);
    }
    void replyAccepted(const DeviceModel::DeviceSettings &device) override
    {
        // A check's answer is shown with its result, once it is known to match.
        if (m_phase == Phase::Read)
            emit m_worker.replyAccepted(device);
    }

private:
    SessionWorker &m_worker;
    Phase m_phase = Phase::Read;
};

SessionWorker::SessionWorker(const PortAddress &port, QObject *parent)
    : QObject(parent)
    , m_job(port, m_clock)
{ }

SessionWorker::~SessionWorker() = default;

void SessionWorker::read(const QList<DeviceModel::LineSettings> &candidates)
{
    Progress progress(*this);
    m_job.setObserver(&progress);
    const ReadResult result = m_job.read(candidates);
    m_job.setObserver(nullptr);
    // Nothing waits on the port while a person reads the message.
    m_job.release();
    emit readFinished(result);
}

void SessionWorker::write(const DeviceModel::LineSettings &current,
                          const DeviceModel::DeviceSettings &target)
{
    Progress progress(*this);
    m_job.setObserver(&progress);
    const WriteResult result = m_job.write(current, target);
    m_job.setObserver(nullptr);
    m_job.release();
    emit writeFinished(result);
}
