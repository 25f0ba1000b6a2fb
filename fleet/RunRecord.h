#pragma once

#include "fleet/ProvisionSetup.h"
#include "fleet/RecordContext.h"
#include "fleet/RecordWriter.h"

#include <condition_variable>
#include <mutex>

// The record as a run appends to it, shared by the threads of every port. An entry is on disk
// (written and flushed) before append returns, so a port's thread goes on to its next unit only
// once the last one is safe; entries that several threads hand in at one moment are written and
// flushed together. The run's resume state is kept true with every entry that reached the
// disk. Every function may be called from any thread.
class RunRecord
{
public:
    // tool names the program in the record ("ostrel-cli").
    RunRecord(const ProvisionSetup &setup, const QString &tool);

    // Opens the record for appending; another run holding it, or a file that is no record, is
    // refused. A dry run never opens it.
    std::optional<RecordProblem> open();
    void close();

    // An entry for the unit's next attempt on port: the context, the unit's planned values, the
    // adapter behind the port where the system knows it.
    RecordEntry entryFor(const PlanUnit &unit, const QString &port,
                         const QString &adapterSerial) const;
    std::optional<ResumeState::Given> givenTo(const DeviceModel::DeviceSettings &read) const;
    ResumeState::Status status(const QString &unit) const;

    // Appends entry and waits until it is on disk; its time is set to now when it has none. Once
    // an append failed, every later one fails the same way and nothing more is written.
    std::optional<RecordProblem> append(RecordEntry &entry);
    // The first append that failed, if any.
    std::optional<RecordProblem> failure() const;
    // The entries on disk so far, in the record's order.
    QList<RecordEntry> written() const;

private:
    RecordContext m_context;
    QString m_path;

    mutable std::mutex m_mutex;
    std::condition_variable m_flushed;
    ResumeState m_resume;
    RecordWriter m_writer;
    QList<RecordEntry> m_written;
    // Entries handed in and not yet on disk; the number of the last handed in, and of the
    // last on disk; whether a thread is writing now.
    QList<RecordEntry> m_waiting;
    quint64 m_handedIn = 0;
    quint64 m_onDisk = 0;
    bool m_writing = false;
    std::optional<RecordProblem> m_failure;
};
