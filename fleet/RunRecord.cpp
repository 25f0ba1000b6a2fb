/*
 * Puts a run's entries into one ledger, a file or one on a server, and answers questions about
 * units from it. Until open() succeeds those answers come from the set-up's state, afterwards from
 * the ledger. Entries for a file queue up and are written in batches by whichever waiting thread
 * finds no writer at work; shared ones go out singly. m_ledgerMutex guards reading and writing the
 * ledger, m_mutex the queue and the failure. Where both are held, m_ledgerMutex is taken first;
 * the reverse order could deadlock.
 */
#include "fleet/RunRecord.h"

namespace {

std::unique_ptr<Ledger> ledgerOf(const ProvisionSetup &setup, const QString &tool,
                                 const QStringList &stationPorts, int leaseMs)
{
    if (!setup.shared)
        return openLedgerAt(setup.recordPath);
    SharedLedgerRun run;
    run.connection = setup.shared->connection;
    run.tool = tool;
    run.plan = setup.plan;
    run.content = setup.shared->content;
    run.planName = setup.shared->plan.name;
    run.network = setup.shared->plan.network;
    // The units to be done again are passed by name, since the run description carries the plan
    // but not the set-up's resume state.
    for (const PlanUnit &unit : setup.plan.units)
        if (setup.resume.status(unit.unit) == ResumeState::Status::Redo)
            run.redo << unit.unit;
    run.stationPorts = stationPorts;
    run.leaseMs = leaseMs;
    return LedgerServer::runLedger(run);
}

} // namespace

RunRecord::RunRecord(const ProvisionSetup &setup, const QString &tool, const QString &operatorName,
                     const QStringList &stationPorts, int leaseMs)
    : m_context(RecordContext::current(tool, setup.plan, operatorName))
    , m_setup(setup)
    , m_ledger(ledgerOf(setup, tool, stationPorts, leaseMs))
{ }

void RunRecord::fail(const std::optional<RecordProblem> &problem)
{
    // A passing problem goes back to the caller alone; kept here, it would make every later claim
    // and append fail.
    if (!problem || problem->isPassing())
        return;
    std::lock_guard queue(m_mutex);
    if (!m_failure)
        m_failure = problem;
}

bool RunRecord::isShared() const
{
    return m_ledger->isShared();
}

LedgerTurn RunRecord::stationTurn(bool claim)
{
    std::lock_guard lock(m_ledgerMutex);
    LedgerTurn turn = m_ledger->stationTurn(claim);
    // Only a lost ledger's problem is handed on, and fail() still drops it when it is passing.
    if (turn.kind == LedgerTurn::Kind::Lost)
        fail(turn.problem);
    return turn;
}

std::optional<RecordProblem> RunRecord::refresh()
{
    std::lock_guard lock(m_ledgerMutex);
    return m_ledger->refresh();
}

bool RunRecord::isReachable() const
{
    // The ledger answers this itself, from any thread.
    return m_ledger->isReachable();
}

void RunRecord::setNewsHandler(std::function<void()> news)
{
    m_ledger->setNewsHandler(std::move(news));
}

std::optional<RecordProblem> RunRecord::open()
{
    RecordHeader header;
    header.created = QDateTime::currentDateTimeUtc();
    header.tool = m_context.tool;
    header.toolVersion = m_context.toolVersion;
    header.host = m_context.host;
    header.user = m_context.user;
    header.planFile = m_context.planFile;
    header.planSha256 = m_context.planSha256;
    LedgerOpening opening;
    opening.expected = m_setup.record.check.head;
    opening.expectedLegacyEntries = m_setup.record.check.legacyEntries;
    opening.damageOk = m_setup.damageOk;
    opening.planChangedOk = m_setup.planChangedOk;
    std::lock_guard lock(m_ledgerMutex);
    std::optional<RecordProblem> problem = m_ledger->open(header, opening);
    m_opened = !problem;
    if (problem) {
        std::lock_guard queue(m_mutex);
        // Set directly, not through fail(): whatever kept the ledger from opening counts as the
        // run's failure, even a passing problem.
        m_failure = problem;
    }
    return problem;
}

bool RunRecord::isOpen() const
{
    std::lock_guard lock(m_ledgerMutex);
    return m_ledger->isOpen();
}

void RunRecord::close()
{
    std::lock_guard lock(m_ledgerMutex);
    m_ledger->close();
}

RecordEntry RunRecord::entryFor(const PlanUnit &unit, const QString &port,
                                const QString &adapterSerial) const
{
    int attempt = 0;
    {
        std::lock_guard lock(m_ledgerMutex);
        // A dry run reads nothing through the ledger: the set-up's state is the record's.
        attempt = m_opened ? m_ledger->state().nextAttempt(unit.unit)
                           : m_setup.resume.nextAttempt(unit.unit);
    }
    RecordEntry entry = m_context.entryFor(unit, port, attempt);
    entry.adapterSerial = adapterSerial;
    return entry;
}

std::optional<ResumeState::Given> RunRecord::givenTo(const DeviceModel::DeviceSettings &read) const
{
    std::lock_guard lock(m_ledgerMutex);
    if (!m_opened)
        return m_setup.resume.givenTo(read);
    // This plan's own units are looked up first; the other plans are asked only when none of them
    // was given the device.
    if (std::optional<ResumeState::Given> given = m_ledger->state().givenTo(read))
        return given;
    // A ledger of several plans knows the devices the others were given too.
    return m_ledger->givenElsewhere(read);
}

std::optional<RecordEntry> RunRecord::unsettledIntent(const QString &unit) const
{
    std::lock_guard lock(m_ledgerMutex);
    const UnitHistory *history
        = m_opened ? m_ledger->state().unit(unit) : m_setup.resume.ledger().unit(unit);
    // The entry is copied out while the lock is held, because history points into state that a
    // later append may change.
    return history && history->unsettled ? std::optional(*history->unsettled) : std::nullopt;
}

bool RunRecord::isDone(const PlanUnit &unit) const
{
    std::lock_guard lock(m_ledgerMutex);
    return ResumeState::isDone(unit,
                               m_opened ? m_ledger->state().unit(unit.unit)
                                        : m_setup.resume.ledger().unit(unit.unit));
}

std::optional<RecordEntry> RunRecord::lastEntry(const QString &unit) const
{
    std::lock_guard lock(m_ledgerMutex);
    const UnitHistory *history
        = m_opened ? m_ledger->state().unit(unit) : m_setup.resume.ledger().unit(unit);
    if (!history || !history->last)
        return std::nullopt;
    return *history->last;
}

std::optional<RecordProblem> RunRecord::claim(const PlanUnit &unit, const QString &port)
{
    {
        std::lock_guard queue(m_mutex);
        // Once the run has failed, no further unit is claimed. The scope frees m_mutex before
        // m_ledgerMutex is taken, which keeps the lock order.
        if (m_failure)
            return m_failure;
    }
    std::lock_guard lock(m_ledgerMutex);
    std::optional<RecordProblem> problem = m_ledger->claim(unit, port);
    fail(problem);
    return problem;
}

void RunRecord::release(const PlanUnit &unit)
{
    std::lock_guard lock(m_ledgerMutex);
    m_ledger->release(unit);
}

std::optional<RecordProblem> RunRecord::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

LedgerState RunRecord::state() const
{
    std::lock_guard lock(m_ledgerMutex);
    return m_opened ? m_ledger->state() : m_setup.record.state;
}

LedgerHead RunRecord::head() const
{
    std::lock_guard lock(m_ledgerMutex);
    return m_ledger->head();
}

std::optional<RecordProblem> RunRecord::append(RecordEntry &entry)
{
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTimeUtc();
    if (m_ledger->isShared())
        return appendShared(entry);
    std::unique_lock lock(m_mutex);
    if (m_failure)
        return m_failure;
    m_waiting << entry;
    // Tickets count entries, and m_onDisk is the highest durable one. Say A holds ticket 1 and is
    // writing while B and C take 2 and 3: A's flush sets m_onDisk to 1, then B, say, writes both
    // waiting entries and sets it to 3, and C returns without writing.
    const quint64 ticket = ++m_handedIn;
    while (m_onDisk < ticket && !m_failure) {
        // One writer at a time keeps the batches in ticket order, without which a single number
        // could not tell what is durable.
        if (m_writing) {
            m_flushed.wait(lock);
            continue;
        }
        writeWaiting(lock);
    }
    // Tested before the failure: an entry that reached the disk is reported as stored even when a
    // later batch has failed since.
    if (m_onDisk >= ticket)
        return std::nullopt;
    return m_failure;
}

std::optional<RecordProblem> RunRecord::appendShared(RecordEntry &entry)
{
    // Each entry of a shared ledger is a transaction of its own, with its unit's claim: one
    // station's failure to hold a claim is not another's.
    {
        std::lock_guard queue(m_mutex);
        if (m_failure)
            return m_failure;
    }
    std::optional<RecordProblem> problem;
    {
        std::lock_guard ledger(m_ledgerMutex);
        QList<RecordEntry> one{entry};
        problem = m_ledger->append(one);
        // The entry is handed back as the ledger left it, so the caller sees anything the ledger
        // filled in.
        entry = one.first();
    }
    fail(problem);
    return problem;
}

void RunRecord::writeWaiting(std::unique_lock<std::mutex> &lock)
{
    // This thread writes what is waiting, its own entry among it, in one flush; the others wait
    // for it meanwhile instead of each waiting for a flush of its own.
    m_writing = true;
    // The queue is emptied and the last ticket read under one lock, so last is exactly the ticket
    // of the batch's final entry.
    QList<RecordEntry> batch = std::exchange(m_waiting, {});
    const quint64 last = m_handedIn;
    // Released during the flush so that other threads can hand in entries meanwhile; those form
    // the next batch. It also keeps m_mutex from being held while m_ledgerMutex is taken.
    lock.unlock();
    std::optional<RecordProblem> problem;
    {
        std::lock_guard ledger(m_ledgerMutex);
        problem = m_ledger->append(batch);
    }
    lock.lock();
    m_writing = false;
    // Every problem is kept here, passing or not. The batch has already left the queue, so if the
    // loop went on, a later successful write would raise m_onDisk past entries that were never
    // stored.
    if (problem)
        m_failure = problem;
    else
        m_onDisk = last;
    // All are woken: those whose tickets are covered return, and one of the rest becomes the next
    // writer. After a failure they all leave the loop.
    m_flushed.notify_all();
}
