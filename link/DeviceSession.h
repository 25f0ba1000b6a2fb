#pragma once

#include "link/AbstractSerialLine.h"
#include "link/OperationResults.h"
#include "link/ReplyFramer.h"
#include "link/SteadyClock.h"
#include "link/StopLatch.h"

#include <functional>
#include <memory>

// The moments of a read that a front end shows as progress. They come on the thread that runs
// the session; the window forwards them to its own thread as queued signals.
class ScanObserver
{
public:
    virtual ~ScanObserver() = default;
    // number counts from 1; count is 0 for a check, which tries until its time is up.
    virtual void attemptStarted(int number, int count, const DeviceModel::LineSettings &line)
    {
        Q_UNUSED(number);
        Q_UNUSED(count);
        Q_UNUSED(line);
    }
    virtual void replyAccepted(const DeviceModel::DeviceSettings &device) { Q_UNUSED(device); }
};

// One operation's time on one port: it owns the port object and the state of its scan, reads
// the device at candidate line settings, writes new settings and checks them by reading back.
// Everything but requestStop() runs on one thread. Each wait sleeps until bytes come, its time
// is up or the stop is set, whichever is first.
class DeviceSession
{
public:
    static constexpr int SettleMs = 500;
    // What a reply's first bytes are given for the rest to come with them.
    static constexpr int ReplyGatherMs = 10;
    static constexpr int WriteDrainMs = 40;
    // The listening window of one attempt: 345.6 ms.
    static constexpr qint64 ListenUs = 345'600;
    static constexpr int DefaultCheckTimeoutMs = 5000;
    // Bytes taken from the port at a time: line noise is read through quickly, and what
    // follows a reply in the same chunk is dropped with the rest of the surplus.
    static constexpr int ReceiveChunk = 4096;

    DeviceSession(std::unique_ptr<AbstractSerialLine> line, SteadyClock &clock);
    // Releases the port.
    ~DeviceSession();

    DeviceSession(const DeviceSession &) = delete;
    DeviceSession &operator=(const DeviceSession &) = delete;

    void setObserver(ScanObserver *observer) { m_observer = observer; }

    // False when the port cannot be opened (or the system had no descriptor left for the stop);
    // read() and write() then report why. The open's own
    // time counts toward the first wait after it: a port that took long to clear (the look for
    // other programs holding it, on a busy machine) is not read later for it.
    bool open(const PortAddress &port);
    const PortAddress &port() const { return m_port; }
    AbstractSerialLine &line() const { return *m_line; }

    // Sends the read request under each candidate in turn until a reply is accepted. A reply
    // answers the request that went out last before it arrived, even when it comes during the
    // next attempt's waits; after the last attempt the session listens as long as those waits
    // would last, so that every attempt gets the same time to be answered.
    ReadResult read(const QList<DeviceModel::LineSettings> &candidates);
    // Sends one write request for target under the line settings the device uses now. The
    // request is never cut: a stop asked for meanwhile takes effect after it is out. A target the
    // device cannot hold (DeviceSettings::isValid) is refused before the port is touched.
    WriteResult write(const DeviceModel::LineSettings &current,
                      const DeviceModel::DeviceSettings &target);
    // Reads the device back at the target's line settings only, sending again until timeoutMs
    // has passed, and records what it found in result. A late answer to one read-back is
    // credited to it, as in a read.
    void check(WriteResult &result, const DeviceModel::DeviceSettings &target,
               int timeoutMs = DefaultCheckTimeoutMs);

    // Why the last open failed; Kind::None after a successful one.
    OpenFailure openFailure() const;

    // Ends the running read, write or check at once (a request going out is never cut); any
    // thread may call it.
    void requestStop() { m_stop.set(); }
    bool stopRequested() const { return m_stop.isSet(); }

private:
    enum class Watch { Done, Accepted, Lost, Stopped };
    // The line settings of attempt index, or nothing when no attempt follows.
    using NextLine = std::function<std::optional<DeviceModel::LineSettings>(qsizetype index)>;

    // The attempts of a read or a check; count is what the observer is told.
    ReadResult scan(const NextLine &next, int count);

    // The clock's time, kept from going back: a clock set back during a scan must not stretch
    // its waits.
    qint64 now();
    // Whether the trace takes the link's lines: texts made only for it are not built otherwise.
    static bool tracing();
    void trace(const QString &text) const;
    // The received bytes in hex, up to a flood's worth after each request.
    void traceReceived(const QByteArray &bytes);
    // Waits ms, taking in bytes as they come and crediting them to the attempt in m_credited.
    Watch watch(int ms);
    // Listens for the reply to the request just sent.
    Watch listen();
    // A plain wait that a stop cuts short.
    bool pause(int ms);
    // SettleMs, less the time the open took for the first wait after it.
    int settleMs();
    // Takes in received bytes; true when they complete a reply that is accepted.
    bool take(const QByteArray &bytes);
    // The credited attempt's bytes end: a reply begun and not completed makes it Short.
    void closeAttempt();
    Attempt *creditedAttempt() const;

    std::unique_ptr<AbstractSerialLine> m_line;
    SteadyClock &m_clock;
    PortAddress m_port;
    ScanObserver *m_observer = nullptr;
    StopLatch m_stop;
    // The stop could not be made: nothing is opened.
    bool m_noStop = false;

    // The attempts of the running read, and the one that received bytes are credited to.
    QList<Attempt> *m_attempts = nullptr;
    qsizetype m_credited = -1;
    // The credited attempt's bytes, searched for its reply.
    ReplyFramer m_framer;
    // When the current read request was sent, and whether its attempt still waits for a reply.
    qint64 m_startUs = 0;
    bool m_waiting = false;
    // Bytes received since the last request went out, for the trace.
    qint64 m_receivedSinceRequest = 0;
    std::optional<DeviceModel::DeviceSettings> m_accepted;
    // When the open began, until the first wait after it has counted from there.
    qint64 m_openBeganUs = -1;
    // What the open took away, until the first result after it tells it.
    std::optional<StaleLock> m_removedLock;
    qint64 m_lastClockUs = 0;
    qint64 m_clockStepsBackUs = 0;
};
