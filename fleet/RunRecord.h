#pragma once

#include "fleet/Ledger.h"
#include "fleet/ProvisionSetup.h"
#include "fleet/RecordContext.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// The ledger as a run appends to it, shared by the threads of every port. An entry is durable
// before append returns, so a port's thread sends its write only once its intent is safe, and
// goes on to its next unit only once its outcome is; entries that several threads hand in at one
// moment are written and flushed together. Once an append failed, nothing more is appended and
// every later call says why. Every function may be called from any thread.
class RunRecord
{
public:
    // tool names the program in the record ("ostrel-cli"), operatorName the technician (empty
    // when nobody was named). A ledger on a server (setup.shared) names the station by its
    // stationPorts and holds each claim for leaseMs unless renewed.
    RunRecord(const ProvisionSetup &setup, const QString &tool, const QString &operatorName = {},
              const QStringList &stationPorts = {}, int leaseMs = SharedLedgerRun::DefaultLeaseMs);

    // Opens the ledger for appending: another run holding it, a file that is no record, a
    // damaged one (unless the set-up accepted the damage), or one appended to since the set-up
    // read it, is refused. A dry run never opens it.
    std::optional<RecordProblem> open();
    bool isOpen() const;
    void close();

    // An entry for the unit's next attempt on port: the context, the unit's planned values, the
    // adapter behind the port where the system knows it.
    RecordEntry entryFor(const PlanUnit &unit, const QString &port,
                         const QString &adapterSerial) const;
    std::optional<ResumeState::Given> givenTo(const DeviceModel::DeviceSettings &read) const;
    // The unit's intent whose write may have been taken and was not read back since.
    std::optional<RecordEntry> unsettledIntent(const QString &unit) const;
    // The ledger says the unit holds the plan's values now.
    bool isDone(const PlanUnit &unit) const;
    // The unit's last outcome in the ledger.
    std::optional<RecordEntry> lastEntry(const QString &unit) const;

    // Before the unit's first request (ledger claim); refused, no request may go out.
    std::optional<RecordProblem> claim(const PlanUnit &unit, const QString &port);
    void release(const PlanUnit &unit);

    // Appends entry and waits until it is durable; its time is set to now when it has none.
    std::optional<RecordProblem> append(RecordEntry &entry);
    // The first failure, if any: the run stops. A shared ledger out of reach, a unit another
    // station's and a claim lost are no failure (RecordProblem::isPassing()).
    std::optional<RecordProblem> failure() const;
    LedgerHead head() const;
    // The state of every unit as the record holds it now: as it was read before the run, with
    // what the run appended; as it was read, when it was not opened.
    LedgerState state() const;

    // A ledger several stations share (Ledger::isShared()), and what it says to a station.
    bool isShared() const;
    LedgerTurn stationTurn(bool claim);
    std::optional<RecordProblem> refresh();
    bool isReachable() const;
    // Before open().
    void setNewsHandler(std::function<void()> news);

private:
    // Notes a problem that stops the run.
    void fail(const std::optional<RecordProblem> &problem);
    // append()'s parts, calls of their own: the threads that wait for another's flush, a
    // thousand at once, then hold none of what the flush or a shared ledger's transaction needs
    // on their stacks.
    Q_NEVER_INLINE std::optional<RecordProblem> appendShared(RecordEntry &entry);
    // Writes and flushes what waits (m_mutex held in lock, released meanwhile).
    Q_NEVER_INLINE void writeWaiting(std::unique_lock<std::mutex> &lock);

    RecordContext m_context;
    ProvisionSetup m_setup;
    std::unique_ptr<Ledger> m_ledger;
    // The ledger was opened: its state is the run's from then on, also once it is closed.
    bool m_opened = false;
    // Held while the ledger is used: its calls are one at a time.
    mutable std::mutex m_ledgerMutex;

    mutable std::mutex m_mutex;
    std::condition_variable m_flushed;
    // Entries handed in and not yet durable; the number of the last handed in, and of the last
    // durable; whether a thread is writing now.
    QList<RecordEntry> m_waiting;
    quint64 m_handedIn = 0;
    quint64 m_onDisk = 0;
    bool m_writing = false;
    std::optional<RecordProblem> m_failure;
};
