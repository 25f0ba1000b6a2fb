#pragma once

#include "link/DeviceSession.h"
#include "link/PortAddress.h"
#include "link/SettingsChange.h"

#include <memory>
#include <mutex>

// The moments of a job that a front end shows as progress, on the job's thread.
class JobObserver : public ScanObserver
{
public:
    enum class Phase { Read, Write, Check };

    // The job moves on to reading, writing or checking.
    virtual void phaseStarted(Phase phase) { Q_UNUSED(phase); }
    // The write request for target goes out under current now.
    virtual void writing(const DeviceModel::LineSettings &current,
                         const DeviceModel::DeviceSettings &target)
    {
        Q_UNUSED(current);
        Q_UNUSED(target);
    }
};

// A change to bring a device to: read it (at the candidates), apply what the change names to
// what it holds, write unless it holds that already, and check by reading back.
struct UpdateRequest
{
    // The line settings to read the device at, in order.
    QList<DeviceModel::LineSettings> candidates;
    SettingsChange change;
    // The line the device is known to use: with a complete change, nothing is read first.
    std::optional<DeviceModel::LineSettings> knownLine;
    // Write even when the device holds the settings already.
    bool force = false;
    // Read and build the request, send nothing.
    bool dryRun = false;
    // How long to read back after writing; 0 skips the check.
    int checkTimeoutMs = DeviceSession::DefaultCheckTimeoutMs;
};

struct UpdateResult
{
    enum class Decision {
        // The read found no device (read says why); nothing was sent.
        ReadFailed,
        // The line's settings are fixed at a device server and unknown here, and the change
        // names none: a request would carry a line nobody chose, so nothing was sent.
        LineUnknown,
        // The change would give the device settings it cannot hold; nothing was sent.
        OutOfRange,
        // The device holds the settings already; nothing was sent.
        Unchanged,
        // A dry run: the request was built, not sent.
        DryRun,
        // The request was handed to the write (write says how that went).
        Written,
    };

    Decision decision = Decision::ReadFailed;
    // Whether the device was read first, and what that found.
    bool readFirst = false;
    ReadResult read;
    // What the device held before, as far as the read saw it.
    std::optional<DeviceModel::DeviceSettings> before;
    // The line the request goes out under, what it carries and its bytes.
    DeviceModel::LineSettings current;
    DeviceModel::DeviceSettings target;
    QByteArray request;
    WriteResult write;
};

// One operation on one port, from open to result, for every front end: the window's worker,
// ostrel-cli and provisioning adapt it. It opens the port (a local one or a device server's) on
// the thread that runs it, reads, writes, or writes and checks, tells its observer how it goes,
// and ends at its next chance when asked to stop, from any thread, also before it has begun.
// The port is released when the job is.
class DeviceJob
{
public:
    DeviceJob(PortAddress port, SteadyClock &clock);
    ~DeviceJob();

    DeviceJob(const DeviceJob &) = delete;
    DeviceJob &operator=(const DeviceJob &) = delete;

    const PortAddress &port() const { return m_port; }
    void setObserver(JobObserver *observer) { m_observer = observer; }

    // Tries the candidates in order until the device answers.
    ReadResult read(const QList<DeviceModel::LineSettings> &candidates);
    // Sends target under current, then reads it back for checkTimeoutMs (0 skips the check).
    WriteResult write(const DeviceModel::LineSettings &current,
                      const DeviceModel::DeviceSettings &target,
                      int checkTimeoutMs = DeviceSession::DefaultCheckTimeoutMs);
    UpdateResult update(const UpdateRequest &request);
    // The rest of an update once the device was read: read is what this job's read() found (a
    // caller that looks at the device before anything is written reads it itself). The
    // request's candidates and known line are not used.
    UpdateResult update(const UpdateRequest &request, const ReadResult &read);

    // Any thread, any time: the operation ends at its next chance, and one that has not opened
    // its port yet never does. A request going out is never cut.
    void requestStop();
    bool stopRequested() const;
    // Closes the port now; the results already returned stand.
    void release();

private:
    // The session with its port open, or nullptr when the job was stopped before the port
    // opened; opened on the first call, on the calling thread.
    DeviceSession *openSession();
    void setPhase(JobObserver::Phase phase);
    // The target settled in out: refuses what the device cannot hold, passes over what it
    // holds already, and writes the rest.
    UpdateResult decide(const UpdateRequest &request, UpdateResult &out);

    const PortAddress m_port;
    SteadyClock &m_clock;
    JobObserver *m_observer = nullptr;

    mutable std::mutex m_mutex;
    std::unique_ptr<DeviceSession> m_session;
    bool m_stopRequested = false;
    // The session was made (and its port opened, unless a stop came first).
    bool m_started = false;
    // Set on the job's thread only.
    bool m_portOpened = false;
};
