#include "link/DeviceJob.h"

#include "link/Frames.h"
#include "link/LineFactory.h"

using DeviceModel::DeviceSettings;
using DeviceModel::LineSettings;

DeviceJob::DeviceJob(PortAddress port, SteadyClock &clock)
    : m_port(std::move(port))
    , m_clock(clock)
{ }

DeviceJob::~DeviceJob()
{
    release();
}

void DeviceJob::requestStop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    if (m_session)
        m_session->requestStop();
}

bool DeviceJob::stopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stopRequested;
}

void DeviceJob::release()
{
    std::unique_ptr<DeviceSession> session;
    {
        std::lock_guard lock(m_mutex);
        session = std::move(m_session);
    }
    // The port closes here, outside the lock, so that a stop asked for meanwhile never waits.
    session.reset();
}

DeviceSession *DeviceJob::openSession()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return m_session.get();
        m_started = true;
    }
    auto session = std::make_unique<DeviceSession>(LineFactory::create(m_port), m_clock);
    DeviceSession *opened = session.get();
    {
        std::lock_guard lock(m_mutex);
        m_session = std::move(session);
        if (m_stopRequested)
            m_session->requestStop();
    }
    // A stop asked for before the session existed leaves the port unopened.
    if (!opened->stopRequested())
        m_portOpened = opened->open(m_port);
    return opened;
}

void DeviceJob::setPhase(JobObserver::Phase phase)
{
    if (m_observer)
        m_observer->phaseStarted(phase);
}

ReadResult DeviceJob::read(const QList<LineSettings> &candidates)
{
    DeviceSession *session = openSession();
    ReadResult result;
    if (!session || (session->stopRequested() && !session->line().isOpen())) {
        result.ending = ReadResult::Ending::Stopped;
    } else {
        setPhase(JobObserver::Phase::Read);
        session->setObserver(m_observer);
        result = session->read(candidates);
        session->setObserver(nullptr);
    }
    result.port = m_port;
    result.portOpened = m_portOpened;
    return result;
}

WriteResult DeviceJob::write(const LineSettings &current, const DeviceSettings &target,
                             int checkTimeoutMs)
{
    DeviceSession *session = openSession();
    WriteResult result;
    if (!session || (session->stopRequested() && !session->line().isOpen())) {
        result.ending = WriteResult::Ending::Stopped;
        result.target = target;
        result.request = Frames::writeRequest(target);
    } else {
        setPhase(JobObserver::Phase::Write);
        if (m_observer)
            m_observer->writing(current, target);
        result = session->write(current, target);
        // The device never acknowledges a write: reading it back is the only proof it took it.
        if (checkTimeoutMs > 0 && result.ending == WriteResult::Ending::Sent) {
            setPhase(JobObserver::Phase::Check);
            session->setObserver(m_observer);
            session->check(result, target, checkTimeoutMs);
            session->setObserver(nullptr);
        }
    }
    result.port = m_port;
    result.portOpened = m_portOpened;
    return result;
}

UpdateResult DeviceJob::update(const UpdateRequest &request)
{
    if (!(request.knownLine && request.change.isComplete() && !request.dryRun))
        return update(request, read(request.candidates));
    UpdateResult out;
    out.current = *request.knownLine;
    out.target = request.change.appliedTo({});
    return decide(request, out);
}

UpdateResult DeviceJob::update(const UpdateRequest &request, const ReadResult &read)
{
    UpdateResult out;
    out.readFirst = true;
    out.read = read;
    if (out.read.ending != ReadResult::Ending::Answered) {
        out.decision = UpdateResult::Decision::ReadFailed;
        return out;
    }
    out.before = out.read.device;
    // Through a line fixed at a device server the device's line settings were never known:
    // a request must carry the ones the user named, never ones made up here.
    if (out.read.lineFixed && !request.change.line) {
        out.decision = UpdateResult::Decision::LineUnknown;
        return out;
    }
    out.current = out.before->line;
    out.target = request.change.appliedTo(*out.before);
    return decide(request, out);
}

UpdateResult DeviceJob::decide(const UpdateRequest &request, UpdateResult &out)
{
    out.request = Frames::writeRequest(out.target);
    // No request carries a value the device cannot hold, whatever was read.
    if (out.request.isEmpty()) {
        out.decision = UpdateResult::Decision::OutOfRange;
        return out;
    }

    // A fixed line's settings were not read, so they cannot be known to be unchanged.
    if (out.readFirst && !out.read.lineFixed && out.target == *out.before && !request.force) {
        out.decision = UpdateResult::Decision::Unchanged;
        return out;
    }
    if (request.dryRun) {
        out.decision = UpdateResult::Decision::DryRun;
        return out;
    }
    out.decision = UpdateResult::Decision::Written;
    out.write = write(out.current, out.target, request.checkTimeoutMs);
    return out;
}
