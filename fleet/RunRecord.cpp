#include "fleet/RunRecord.h"

RunRecord::RunRecord(const ProvisionSetup &setup, const QString &tool)
    : m_context(RecordContext::current(tool, setup.plan))
    , m_path(setup.recordPath)
    , m_resume(setup.resume)
{ }

std::optional<RecordProblem> RunRecord::open()
{
    std::lock_guard lock(m_mutex);
    return m_writer.open(m_path);
}

void RunRecord::close()
{
    std::lock_guard lock(m_mutex);
    m_writer.close();
}

RecordEntry RunRecord::entryFor(const PlanUnit &unit, const QString &port,
                                const QString &adapterSerial) const
{
    std::lock_guard lock(m_mutex);
    RecordEntry entry = m_context.entryFor(unit, port, m_resume.nextAttempt(unit.unit));
    entry.adapterSerial = adapterSerial;
    return entry;
}

std::optional<ResumeState::Given> RunRecord::givenTo(const DeviceModel::DeviceSettings &read) const
{
    std::lock_guard lock(m_mutex);
    return m_resume.givenTo(read);
}

ResumeState::Status RunRecord::status(const QString &unit) const
{
    std::lock_guard lock(m_mutex);
    return m_resume.status(unit);
}

std::optional<RecordProblem> RunRecord::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

QList<RecordEntry> RunRecord::written() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

std::optional<RecordProblem> RunRecord::append(RecordEntry &entry)
{
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTimeUtc();
    std::unique_lock lock(m_mutex);
    if (m_failure)
        return m_failure;
    m_waiting << entry;
    const quint64 ticket = ++m_handedIn;
    while (m_onDisk < ticket && !m_failure) {
        if (m_writing) {
            m_flushed.wait(lock);
            continue;
        }
        // This thread writes what is waiting, its own entry among it, in one flush; the others
        // wait for it meanwhile instead of each waiting for a flush of its own.
        m_writing = true;
        const QList<RecordEntry> batch = std::exchange(m_waiting, {});
        const quint64 last = m_handedIn;
        lock.unlock();
        const std::optional<RecordProblem> problem = m_writer.append(batch);
        lock.lock();
        m_writing = false;
        if (problem) {
            m_failure = problem;
        } else {
            for (const RecordEntry &written : batch)
                m_resume.add(written);
            m_written << batch;
            m_onDisk = last;
        }
        m_flushed.notify_all();
    }
    if (m_onDisk >= ticket)
        return std::nullopt;
    return m_failure;
}
