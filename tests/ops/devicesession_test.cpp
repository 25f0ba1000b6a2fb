#include "link/DeviceSession.h"
#include "link/EngineText.h"
#include "link/Frames.h"
#include "link/StopLatch.h"
#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// The read scan, the write and its check run against a fake clock and a scripted device, so
// the exact waits, the order of events and what each byte is credited to are checked in
// milliseconds.
namespace {

using DeviceModel::DeviceSettings;
using DeviceModel::Format;
using DeviceModel::LineSettings;
using Ending = ReadResult::Ending;
using Outcome = AttemptOutcome;

constexpr qint64 UsPerMs = 1000;
// Two waits and the 345.6 ms listening window, which ends at its millisecond.
constexpr qint64 NominalAttemptMs = 500 + 500 + 346;
const LineSettings At9600E{9600, Format::Even8E1};
const LineSettings At9600N{9600, Format::None8N1};
const LineSettings At19200N{19200, Format::None8N1};

class FakeClock : public SteadyClock
{
public:
    qint64 nowUs() const override { return m_us; }
    void sleep(int ms) override { advance(ms * UsPerMs); }
    void sleep(int ms, const StopLatch &stop) override
    {
        advanceTo(m_elapsedUs + ms * UsPerMs, &stop);
    }

    qint64 elapsedMs() const { return m_elapsedUs / UsPerMs; }
    void advance(qint64 us)
    {
        m_us += us;
        m_elapsedUs += us;
        // Something that happens at a moment, such as the operator pressing Esc.
        if (atMs >= 0 && m_elapsedUs >= atMs * UsPerMs) {
            atMs = -1;
            if (at)
                at();
        }
        // A wall clock set back an hour, once, when the time comes.
        if (stepBackAtMs >= 0 && m_elapsedUs >= stepBackAtMs * UsPerMs) {
            stepBackAtMs = -1;
            m_us -= 3'600'000 * UsPerMs;
        }
    }
    // To elapsedUs, or only to the moment something happening then sets stop: a wait on the
    // stop ends there.
    void advanceTo(qint64 elapsedUs, const StopLatch *stop = nullptr)
    {
        if (stop && stop->isSet())
            return;
        if (stop && atMs >= 0 && atMs * UsPerMs <= elapsedUs) {
            advance(std::max<qint64>(0, atMs * UsPerMs - m_elapsedUs));
            if (stop->isSet())
                return;
        }
        advance(std::max<qint64>(0, elapsedUs - m_elapsedUs));
    }
    qint64 elapsedUs() const { return m_elapsedUs; }

    qint64 stepBackAtMs = -1;
    qint64 atMs = -1;
    std::function<void()> at;

private:
    // Starts at 5000 s, so the clock is still positive after the step back of 3600 s.
    qint64 m_us = 5'000'000'000;
    qint64 m_elapsedUs = 0;
};

// Bytes the device puts on the line some time after a request.
struct Arrival
{
    // Counted from the send that caused it, not from the start of the test.
    qint64 afterMs;
    QByteArray bytes;
};
using Script
    = std::function<std::vector<Arrival>(const QByteArray &sent, const LineSettings &line)>;

// A port whose device follows a script; every call is logged with the time it happened.
class ScriptedLine : public AbstractSerialLine
{
public:
    ScriptedLine(FakeClock &clock, QStringList &log, Script script)
        : m_clock(clock)
        , m_log(log)
        , m_script(std::move(script))
    { }
    // The destructor logs too, so the log and the clock have to outlive the line.
    ~ScriptedLine() override { note("free"); }

    bool open(const PortAddress &port) override
    {
        m_clock.advance(openTakesMs * UsPerMs);
        m_open = openable;
        note("open " + port.text);
        return m_open;
    }
    bool isOpen() const override { return m_open; }
    OpenFailure openFailure() const override
    {
        OpenFailure failure;
        if (!m_open)
            failure.kind = OpenFailure::Kind::NotFound;
        return failure;
    }
    void configure(const LineSettings &line) override
    {
        m_line = line;
        note("configure " + line.toString());
    }
    void setStopLatch(const StopLatch *stop) override { m_stop = stop; }
    qint64 send(const QByteArray &bytes) override
    {
        if (!m_open || m_lost)
            return 0;
        note("send " + bytes.toHex(' '));
        if (++m_sends == loseOnSend) {
            m_lost = true;
            return 0;
        }
        for (const Arrival &arrival : m_script(bytes, m_line))
            for (char c : arrival.bytes)
                m_incoming.push_back({m_clock.elapsedUs() + arrival.afterMs * UsPerMs, c});
        return std::min<qint64>(bytes.size(), acceptLimit);
    }
    // Sleeps until the next byte, the time is up or the stop is set.
    bool waitForInput(int timeoutMs) override
    {
        if (!m_open || m_lost)
            return false;
        ++waits;
        const qint64 deadline = m_clock.elapsedUs() + timeoutMs * UsPerMs;
        const bool arrives = !m_incoming.empty() && m_incoming.front().first <= deadline;
        m_clock.advanceTo(arrives ? m_incoming.front().first : deadline, m_stop);
        return !m_incoming.empty() && m_incoming.front().first <= m_clock.elapsedUs();
    }
    QByteArray receive(int count, int timeoutMs) override
    {
        const qint64 deadline = m_clock.elapsedUs() + timeoutMs * UsPerMs;
        QByteArray got;
        while (got.size() < count) {
            if (m_incoming.empty() || m_incoming.front().first > deadline) {
                m_clock.advanceTo(deadline);
                break;
            }
            m_clock.advanceTo(m_incoming.front().first);
            got.append(m_incoming.front().second);
            m_incoming.pop_front();
        }
        return got;
    }
    bool isLost() const override { return m_lost; }

    bool openable = true;
    // The waits for input, each one sleep.
    int waits = 0;
    // How long the open looks before it opens (for other programs holding the port).
    qint64 openTakesMs = 0;
    // Far above the 5 and 8 bytes of the requests, so a send is accepted whole until a test lowers
    // the limit.
    qint64 acceptLimit = 1 << 20;
    int loseOnSend = -1;

private:
    void note(const QString &what)
    {
        m_log << QStringLiteral("%1 %2").arg(m_clock.elapsedMs()).arg(what);
    }

    FakeClock &m_clock;
    QStringList &m_log;
    Script m_script;
    const StopLatch *m_stop = nullptr;
    bool m_open = false;
    bool m_lost = false;
    int m_sends = 0;
    LineSettings m_line;
    // The times are on the elapsed counter, so setting the wall clock back does not disturb
    // deliveries.
    std::deque<std::pair<qint64, char>> m_incoming;
};

const QByteArray ReadRequest = QByteArray::fromHex("1224364803");
// The marker D4 51, then the address 0x0102 = 258 with its high byte first, the channel 5 and one
// more byte.
const QByteArray Reply258At5 = QByteArray::fromHex("D45101020577");
// The time an attempt followed by another gives a reply beyond its listening window.
constexpr qint64 LateListenMs = 2 * DeviceSession::SettleMs;

// A device that answers read requests at one line after delayMs.
Script deviceAt(LineSettings own, QByteArray reply = Reply258At5, qint64 delayMs = 20)
{
    // Captured by value, since the script is used after this function has returned. An empty reply
    // queues no bytes, which makes a device that is silent even at its own line.
    return [own, reply, delayMs](const QByteArray &sent, const LineSettings &line) {
        if (sent == ReadRequest && line == own)
            return std::vector<Arrival>{{delayMs, reply}};
        return std::vector<Arrival>{};
    };
}

// A device with settings that it reports and that a write request under its line changes.
struct FakeDevice
{
    DeviceSettings settings{At19200N, 258, 5};
    bool ignoresWrites = false;
    qint64 replyDelayMs = 20;

    // The script holds a pointer to this device and changes it, so the device has to outlive the
    // bench that uses it. The tests therefore declare it first and can look at its settings
    // afterwards.
    Script script()
    {
        return [this](const QByteArray &sent, const LineSettings &line) {
            std::vector<Arrival> arrivals;
            // Checked before the kind of request, so a write under the wrong line changes nothing.
            if (line != settings.line)
                return arrivals;
            if (sent == ReadRequest) {
                arrivals.push_back(
                    {replyDelayMs, Frames::reply(settings.address, settings.channel, 0)});
            } else if (Frames::isWriteRequest(sent) && !ignoresWrites) {
                // The write takes effect at once and sends nothing back. From here on the check of
                // the line above uses the new one, so a read at the old line meets silence.
                const Frames::WriteFields fields = Frames::decodeWriteRequest(sent);
                settings = {{DeviceModel::Speeds.at(fields.speedIndex),
                             DeviceModel::Formats.at(fields.formatIndex)},
                            fields.address,
                            fields.channel};
            }
            return arrivals;
        };
    }
};

class Recorder : public ScanObserver
{
public:
    explicit Recorder(QStringList &log, const FakeClock &clock)
        : m_log(log)
        , m_clock(clock)
    { }
    void attemptStarted(int number, int count, const LineSettings &line) override
    {
        m_log << QStringLiteral("%1 attempt %2/%3 %4")
                     .arg(m_clock.elapsedMs())
                     .arg(number)
                     .arg(count)
                     .arg(line.toString());
        if (onAttempt)
            onAttempt(number);
    }
    void replyAccepted(const DeviceSettings &device) override { accepted << device; }

    QList<DeviceSettings> accepted;
    std::function<void(int)> onAttempt;

private:
    QStringList &m_log;
    const FakeClock &m_clock;
};

// One session on a scripted port, as a front end would run it.
struct Bench
{
    explicit Bench(Script script)
    {
        auto scripted = std::make_unique<ScriptedLine>(clock, log, std::move(script));
        // Taken before ownership passes to the session. It stays valid as long as the session does
        // and gives the tests access to the failure switches.
        line = scripted.get();
        session = std::make_unique<DeviceSession>(std::move(scripted), clock);
        session->setObserver(&recorder);
    }

    ReadResult read(const QList<LineSettings> &candidates = DeviceModel::scanOrder())
    {
        // The result of open is not looked at here, because read reports a port that did not open
        // as its ending.
        session->open(PortAddress::parse("ttyDEV"));
        return session->read(candidates);
    }

    // The time in front is skipped for the comparison but kept in the result: "configure" finds
    // "500 configure 9600 8E1".
    QStringList lines(const QString &what) const
    {
        QStringList matching;
        for (const QString &entry : log)
            if (entry.section(' ', 1).startsWith(what))
                matching << entry;
        return matching;
    }
    QStringList sends() const
    {
        QStringList sent;
        // Cuts off the time and the word send, which leaves the request's bytes in hex.
        for (const QString &entry : lines("send"))
            sent << entry.section(' ', 2);
        return sent;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // session and its line go while the recorder, the log and the clock they use still exist.
    FakeClock clock;
    QStringList log;
    Recorder recorder{log, clock};
    ScriptedLine *line = nullptr;
    std::unique_ptr<DeviceSession> session;
};

QList<Outcome> outcomesOf(const QList<Attempt> &attempts)
{
    QList<Outcome> outcomes;
    for (const Attempt &attempt : attempts)
        outcomes << attempt.outcome;
    return outcomes;
}

TEST(ReadScan, WithoutADeviceTriesSixLineSettingsWithExactWaits)
{
    Bench bench(deviceAt({38400, Format::Even8E1}, {}, 0));
    const ReadResult result = bench.read();

    EXPECT_EQ(result.ending, Ending::NoAnswer);
    EXPECT_EQ(outcomesOf(result.attempts), QList<Outcome>(6, Outcome::Silent));
    EXPECT_EQ(bench.sends(), QStringList(6, "12 24 36 48 03"));
    // Each attempt: a 500 ms wait, the line set, a 500 ms wait, the request, then the 345.6 ms
    // listening window to its millisecond. After the last, the scan listens on for the two
    // waits another attempt would have begun with. Each wait is one sleep, never woken to look.
    EXPECT_EQ(bench.log.mid(1, 4),
              (QStringList{"0 attempt 1/6 9600 8E1", "500 configure 9600 8E1",
                           "1000 send 12 24 36 48 03", "1346 attempt 2/6 9600 8N1"}));
    EXPECT_EQ(bench.lines("configure").last(), "7230 configure 38400 8N1");
    EXPECT_EQ(bench.line->waits, 6 * 3 + 1);
    EXPECT_EQ(bench.clock.elapsedMs(), 6 * NominalAttemptMs + LateListenMs);
}

TEST(ReadScan, ListeningWindowHoldsWhenTheClockIsSetBack)
{
    // The clock goes back an hour in the middle of the first listening window. The wait in
    // which it stepped cannot be told from the step, so it counts once more; nothing else.
    Bench bench(deviceAt({38400, Format::Even8E1}, {}, 0));
    bench.clock.stepBackAtMs = 1200;
    const ReadResult result = bench.read();
    EXPECT_EQ(result.ending, Ending::NoAnswer);
    EXPECT_LE(bench.line->waits, 6 * 3 + 2);
    EXPECT_LE(bench.clock.elapsedMs(),
              6 * NominalAttemptMs + LateListenMs + DeviceSession::ListenUs / UsPerMs + 1);
}

TEST(ReadScan, FindsTheDeviceAtItsLineAndStopsThere)
{
    const struct
    {
        LineSettings own;
        // The place of the line in the scan order. 19200 8N1 is fourth, so three silent attempts
        // come first and the scan ends at 3 × 1350 + 1030 = 5080 ms.
        int attempts;
    } rows[] = {{At9600E, 1}, {At19200N, 4}, {{38400, Format::None8N1}, 6}};
    for (const auto &row : rows) {
        Bench bench(deviceAt(row.own));
        const ReadResult result = bench.read();
        // Fatal, because the lines below dereference the device.
        ASSERT_EQ(result.ending, Ending::Answered) << row.own.toString();
        EXPECT_EQ(*result.device, (DeviceSettings{row.own, 258, 5}));
        EXPECT_EQ(bench.recorder.accepted, QList<DeviceSettings>{*result.device});
        EXPECT_EQ(bench.sends().size(), row.attempts);
        QList<Outcome> expected(row.attempts - 1, Outcome::Silent);
        expected << Outcome::Answered;
        EXPECT_EQ(outcomesOf(result.attempts), expected);
        EXPECT_EQ(result.attempts.last().firstBytes, Reply258At5);
        // The reply ends the listening at once.
        EXPECT_EQ(bench.clock.elapsedMs(), (row.attempts - 1) * NominalAttemptMs + 1000 + 20 + 10);
    }
}

TEST(ReadScan, WhatComesBackDecidesEachAttempt)
{
    // The reply is the first marker and the four bytes after it, wherever it starts.
    const QByteArray wrong = QByteArray::fromHex("D45201020500");
    const QByteArray glitch = QByteArray::fromHex("00");
    // Two kinds of row test the search itself. After seven D4 bytes and a reply, the marker begins
    // at the eighth D4, so a failed match must not swallow the byte that starts the next one. In
    // the channel rows 0x46 is 70 and 0x20 is 32, both above the highest channel, 31, so the
    // marker is passed over and the search goes on behind it.
    const struct
    {
        const char *name;
        // Times count from the request. A reply begun at 330 may finish at 360, past the end of
        // the window at 350, because a reply that has started is given time to complete.
        std::vector<Arrival> arrivals;
        Ending ending;
        // The outcome of the attempt at 9600 8E1. For floods the bound itself is still allowed:
        // FloodBytes - 6 noise bytes and the 6 of the reply reach it exactly and are answered. The
        // row with three lots of 100 bytes shows that the count runs over the attempt, not over
        // one receive.
        Outcome first;
    } rows[] = {
        {"a wrong marker", {{20, wrong}}, Ending::NoAnswer, Outcome::Garbled},
        {"markers swapped",
         {{20, QByteArray::fromHex("51D401020500")}},
         Ending::NoAnswer,
         Outcome::Garbled},
        {"one stray byte", {{20, QByteArray(1, '\0')}}, Ending::NoAnswer, Outcome::Garbled},
        {"a reply cut short", {{20, Reply258At5.left(3)}}, Ending::NoAnswer, Outcome::Short},
        {"a reply cut at 5 bytes", {{20, Reply258At5.left(5)}}, Ending::NoAnswer, Outcome::Short},
        {"a glitch byte, then a reply cut at 5 bytes",
         {{20, glitch + Reply258At5.left(5)}},
         Ending::NoAnswer,
         Outcome::Short},
        {"one glitch byte before the reply",
         {{20, glitch + Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        {"seven glitch bytes before the reply",
         {{20, QByteArray(7, '\xD4') + Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        {"a glitch byte, the reply's first bytes, then the rest",
         {{20, glitch + Reply258At5.left(1)}, {200, Reply258At5.mid(1)}},
         Ending::Answered,
         Outcome::Answered},
        {"wrong, then right in the same window",
         {{20, wrong}, {100, Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        {"a reply in two pieces",
         {{20, Reply258At5.left(4)}, {30, Reply258At5.mid(4)}},
         Ending::Answered,
         Outcome::Answered},
        {"a reply split across the end of the listening window",
         {{330, Reply258At5.left(2)}, {360, Reply258At5.mid(2)}},
         Ending::Answered,
         Outcome::Answered},
        {"noise, then the reply",
         {{20, QByteArray(30, '\x33') + Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        {"the reply, then surplus",
         {{20, Reply258At5 + QByteArray::fromHex("D451FFFF1F00")}},
         Ending::Answered,
         Outcome::Answered},
        // A channel no band has makes a marker noise; the reply behind it is still found.
        {"a marker naming channel 70, then the reply",
         {{20, QByteArray::fromHex("D451000746A5") + Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        {"a marker naming channel 70 alone",
         {{20, QByteArray::fromHex("D451000746A5")}},
         Ending::NoAnswer,
         Outcome::Garbled},
        {"channel 32, a byte at a time, then the reply",
         {{20, QByteArray::fromHex("D451")},
          {25, QByteArray::fromHex("0007")},
          {30, QByteArray::fromHex("20A5")},
          {40, Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        {"noise just short of a flood, then the reply",
         {{20, QByteArray(Attempt::FloodBytes - 6, '\x33') + Reply258At5}},
         Ending::Answered,
         Outcome::Answered},
        // More bytes than a reply explains: nothing among them is taken for one.
        {"a reply behind a flood",
         {{20, QByteArray(Attempt::FloodBytes, '\x33') + Reply258At5}},
         Ending::NoAnswer,
         Outcome::Flooded},
        {"a reply inside a flood",
         {{20, Reply258At5 + QByteArray(Attempt::FloodBytes, '\x33')}},
         Ending::NoAnswer,
         Outcome::Flooded},
        {"a flood a few bytes at a time, then the reply",
         {{20, QByteArray(100, '\x33')},
          {60, QByteArray(100, '\x33')},
          {100, QByteArray(100, '\x33')},
          {140, Reply258At5}},
         Ending::NoAnswer,
         Outcome::Flooded},
        {"a cut reply behind a flood",
         {{20, QByteArray(Attempt::FloodBytes, '\x33') + Reply258At5.left(3)}},
         Ending::NoAnswer,
         Outcome::Flooded},
    };
    for (const auto &row : rows) {
        const auto arrivals = row.arrivals;
        // Only the first setting of the scan gets these bytes. The five later attempts would be
        // silent, so the ending depends on the first alone.
        Bench bench([arrivals](const QByteArray &sent, const LineSettings &line) {
            return sent == ReadRequest && line == At9600E ? arrivals : std::vector<Arrival>{};
        });
        const ReadResult result = bench.read();
        EXPECT_EQ(result.ending, row.ending) << row.name;
        // Fatal, because first() needs an attempt to be there.
        ASSERT_FALSE(result.attempts.isEmpty()) << row.name;
        EXPECT_EQ(result.attempts.first().outcome, row.first) << row.name;
        EXPECT_EQ(result.attempts.first().line, At9600E) << row.name;
        if (row.ending == Ending::Answered)
            EXPECT_EQ(*result.device, (DeviceSettings{At9600E, 258, 5})) << row.name;
    }
}

TEST(ReadScan, BrokenRepliesNeverHoldTheScanLong)
{
    // Whatever comes down the line, a scan without a reply ends within about 8.1 s: a receive
    // waits no longer than its listening window plus the rest of a reply's time on the line.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"one stray byte at every line", QByteArray(1, '\x7F')},
        {"a cut reply at every line", Reply258At5.left(3)},
        {"noise at every line", QByteArray(4096, '\x55')},
    };
    for (const auto &row : rows) {
        const QByteArray bytes = row.bytes;
        // The line is ignored, so the same bytes come at all six settings. They arrive 300 ms
        // after the request, close to the end of the window, where gathering the rest of a
        // supposed reply could overrun it most.
        Bench bench([bytes](const QByteArray &sent, const LineSettings &) {
            return sent == ReadRequest ? std::vector<Arrival>{{300, bytes}}
                                       : std::vector<Arrival>{};
        });
        const ReadResult result = bench.read();
        EXPECT_EQ(result.ending, Ending::NoAnswer) << row.name;
        EXPECT_EQ(result.attempts.size(), 6) << row.name;
        // Each attempt may run 10 ms over: 6 × 1360 + 1000 = 9160 ms.
        EXPECT_LE(bench.clock.elapsedMs(), 6 * (NominalAttemptMs + 10) + LateListenMs) << row.name;
    }
}

// A line that never falls quiet: count bytes every stepMs after each request, for longer than
// the next request takes to go out.
Script endlessFlood(int count, qint64 stepMs, char byte = '\x33')
{
    // Longer than the 1350 ms from one request to the next, so bytes caused by one request are
    // still coming when the next goes out.
    constexpr qint64 FloodMs = 2000;
    // Both parameters are ignored, so a write request starts the flood too.
    return [count, stepMs, byte](const QByteArray &, const LineSettings &) {
        std::vector<Arrival> arrivals;
        // stepMs has to be above zero or the loop does not end. A step of 10 gives 200 arrivals.
        for (qint64 at = 0; at < FloodMs; at += stepMs)
            arrivals.push_back({at, QByteArray(count, byte)});
        return arrivals;
    };
}

TEST(ReadScan, AFloodEndsEveryOperationInItsTime)
{
    const struct
    {
        const char *name;
        int count;
        qint64 stepMs;
    } rows[] = {
        {"a busy line at 9600", 10, 10},
        {"a device server flooding in chunks", 4096, 10},
    };
    for (const auto &row : rows) {
        Bench bench(endlessFlood(row.count, row.stepMs));
        const ReadResult result = bench.read();
        EXPECT_EQ(result.ending, Ending::NoAnswer) << row.name;
        EXPECT_EQ(outcomesOf(result.attempts), QList<Outcome>(6, Outcome::Flooded)) << row.name;
        EXPECT_LE(bench.clock.elapsedMs(), 6 * (NominalAttemptMs + 10) + LateListenMs) << row.name;
        EXPECT_EQ(EngineText::readFailure(result),
                  "Bytes kept coming at 9600 8E1, 9600 8N1, 19200 8E1, 19200 8N1, 38400 8E1, "
                  "38400 8N1 without a reply: is another device or program sending on the line, "
                  "or a device at another speed?")
            << row.name;
        // Every byte is counted, none kept beyond the record's few.
        for (const Attempt &attempt : result.attempts) {
            EXPECT_GT(attempt.byteCount, Attempt::FloodBytes) << row.name;
            EXPECT_EQ(attempt.firstBytes.size(), Attempt::KeptBytes) << row.name;
        }

        // A check in the flood ends when its time is up, plus the attempt under way.
        Bench check(endlessFlood(row.count, row.stepMs));
        check.session->open(PortAddress::parse("ttyDEV"));
        const DeviceSettings target{At19200N, 7, 5};
        // Not const, because check writes its finding into this same result.
        WriteResult written = check.session->write(At19200N, target);
        ASSERT_EQ(written.ending, WriteResult::Ending::Sent) << row.name;
        // Taken after the write, whose own waits are not part of the check's time.
        const qint64 checkStartMs = check.clock.elapsedMs();
        check.session->check(written, target, 5000);
        EXPECT_EQ(written.check, WriteResult::Check::NoAnswer) << row.name;
        // The bound is 5000 + 1350 + 10 + 1000 = 7360 ms: an attempt begun just before the timeout
        // is finished, and the listening after the last one follows.
        EXPECT_LE(check.clock.elapsedMs() - checkStartMs,
                  5000 + NominalAttemptMs + 10 + LateListenMs)
            << row.name;
    }
}

TEST(EngineText, AFloodIsToldBeforeWhatCameWithinIt)
{
    ReadResult result;
    for (const Outcome outcome : {Outcome::Silent, Outcome::Garbled, Outcome::Short,
                                  Outcome::Flooded, Outcome::Flooded, Outcome::Silent}) {
        // The number of attempts so far picks the line, so the outcomes and the scan order go in
        // step. The two floods land on the fourth and fifth settings, 19200 8N1 and 38400 8E1; the
        // garbled and short attempts are left out of the text.
        Attempt attempt{DeviceModel::scanOrder().at(result.attempts.size())};
        attempt.outcome = outcome;
        result.attempts << attempt;
    }
    EXPECT_EQ(EngineText::readFailure(result),
              "Bytes kept coming at 19200 8N1, 38400 8E1 without a reply: is another device or "
              "program sending on the line, or a device at another speed?");
    EXPECT_EQ(outcomeName(Outcome::Flooded), "flooded");
}

TEST(ReadScan, LateReplyAnswersTheRequestItWasSentFor)
{
    // A reply that comes before the next request went out answers the request before it; the
    // last attempt, or a single one, is given as long as any other.
    const QList<LineSettings> scan = DeviceModel::scanOrder();
    const LineSettings at38400N{38400, Format::None8N1};
    const struct
    {
        const char *name;
        QList<LineSettings> candidates;
        LineSettings own;
        qint64 delayMs;
        // The setting the answer is credited to. The first request goes out at 1000 and the second
        // at 2350. A reply after 1300 ms comes at 2300 and counts for 9600 8E1; one after 1400 ms
        // comes at 2400 and counts for 9600 8N1, although the device is at 8E1. The order in time
        // decides.
        LineSettings shown;
        int sends;
    } rows[] = {
        {"at once", scan, At9600E, 20, At9600E, 1},
        {"after the listening window", scan, At9600E, 400, At9600E, 1},
        {"just before the next request", scan, At9600E, 1300, At9600E, 1},
        {"after the next request went out", scan, At9600E, 1400, At9600N, 2},
        {"to the last attempt, after its window", scan, at38400N, 400, at38400N, 6},
        {"to the last attempt, as late as any", scan, at38400N, 1300, at38400N, 6},
        {"to a single attempt, after its window", {At19200N}, At19200N, 400, At19200N, 1},
        {"to a single attempt, as late as any", {At19200N}, At19200N, 1300, At19200N, 1},
    };
    for (const auto &row : rows) {
        Bench bench(deviceAt(row.own, Reply258At5, row.delayMs));
        const ReadResult result = bench.read(row.candidates);
        ASSERT_EQ(result.ending, Ending::Answered) << row.name;
        EXPECT_EQ(result.device->line, row.shown) << row.name;
        EXPECT_EQ(result.device->address, 258) << row.name;
        EXPECT_EQ(bench.sends().size(), row.sends) << row.name;
        // Only requests that went out leave a record.
        EXPECT_EQ(result.attempts.size(), row.sends) << row.name;
        EXPECT_EQ(result.attempts.last().outcome, Outcome::Answered) << row.name;
    }

    // A reply later than that is no longer waited for.
    Bench tooLate(deviceAt(At19200N, Reply258At5, 1400));
    EXPECT_EQ(tooLate.read({At19200N}).ending, Ending::NoAnswer);
    // The request goes out at 1000 and is listened for during 1350 ms, so the scan is over at
    // 2350, before the reply due at 2400.
    EXPECT_EQ(tooLate.clock.elapsedMs(), NominalAttemptMs + LateListenMs);
}

TEST(Stop, EndsEveryWaitAtTheMomentItComes)
{
    // Esc at a moment of an attempt: the operation returns at that moment, whatever it waits
    // for, and the front end releases the port. Only a write request going out (and the time
    // the device takes it in) holds it up.
    const struct
    {
        const char *name;
        qint64 atMs;
    } rows[] = {
        {"in the wait before the line is set", 230},
        {"in the wait after the line is set", 777},
        {"while listening", 1111},
        {"while a reply's bytes are gathered", 1025},
        {"while listening on after the last attempt", 1800},
    };
    for (const auto &row : rows) {
        // A device that answers at once, and only at 19200 8N1: its reply is complete at
        // 1030 ms, after the time it is given to come whole, unless the stop cuts that short.
        constexpr qint64 ReplyTakenMs = 1000 + 20 + DeviceSession::ReplyGatherMs;
        Bench read(deviceAt(At19200N, Reply258At5, 20));
        read.clock.atMs = row.atMs;
        read.clock.at = [&] {
            read.session->requestStop();
        };
        EXPECT_EQ(read.read({At19200N}).ending,
                  row.atMs < 1020 ? Ending::Stopped : Ending::Answered)
            << row.name;
        EXPECT_EQ(read.clock.elapsedMs(), std::min(row.atMs, ReplyTakenMs)) << "read " << row.name;

        FakeDevice device;
        device.replyDelayMs = 1300;
        Bench check(device.script());
        check.session->open(PortAddress::parse("ttyDEV"));
        WriteResult result = check.session->write(At19200N, device.settings);
        const qint64 sentMs = check.clock.elapsedMs();
        check.clock.atMs = sentMs + row.atMs;
        check.clock.at = [&] {
            check.session->requestStop();
        };
        check.session->check(result, device.settings);
        EXPECT_EQ(result.check, WriteResult::Check::Stopped) << row.name;
        EXPECT_EQ(check.clock.elapsedMs(), sentMs + row.atMs) << "check " << row.name;

        Bench write(deviceAt(At19200N));
        write.session->open(PortAddress::parse("ttyDEV"));
        const qint64 writeStopMs = std::min<qint64>(row.atMs, 990);
        write.clock.atMs = writeStopMs;
        write.clock.at = [&] {
            write.session->requestStop();
        };
        EXPECT_EQ(write.session->write(At19200N, device.settings).ending,
                  WriteResult::Ending::Stopped)
            << row.name;
        EXPECT_EQ(write.clock.elapsedMs(), writeStopMs) << "write " << row.name;
    }
}

TEST(ReadScan, LostPortEndsTheScanAtOnce)
{
    Bench bench(deviceAt({38400, Format::None8N1}));
    // The third send belongs to 19200 8E1. The device sits at the sixth setting, so no answer ends
    // the scan earlier.
    bench.line->loseOnSend = 3;
    const ReadResult result = bench.read();
    EXPECT_EQ(result.ending, Ending::PortLost);
    EXPECT_EQ(outcomesOf(result.attempts),
              (QList<Outcome>{Outcome::Silent, Outcome::Silent, Outcome::PortLost}));
    EXPECT_EQ(bench.sends().size(), 3);
    // Two whole attempts and the two waits of the third, 3700 ms. Once the port is gone there is
    // no listening window and no late listening.
    EXPECT_EQ(bench.clock.elapsedMs(), 2 * NominalAttemptMs + 1000);
}

TEST(ReadScan, PortThatWillNotOpenCostsNoTime)
{
    Bench bench(deviceAt(At9600E));
    bench.line->openable = false;
    const ReadResult result = bench.read();
    EXPECT_EQ(result.ending, Ending::PortNotOpened);
    EXPECT_EQ(EngineText::openFailure(result.openFailure, result.port),
              "The serial port \"/dev/ttyDEV\" does not exist.");
    EXPECT_TRUE(result.attempts.isEmpty());
    EXPECT_EQ(bench.clock.elapsedMs(), 0);
    EXPECT_TRUE(bench.sends().isEmpty());
}

// A slow open (a look at every other program's files on a busy machine) counts toward the first
// wait, so the line is set and the request sent when they would be after a quick one; the wait
// between setting the line and sending stays whole, and only the first wait is shortened.
TEST(ReadScan, TheOpensOwnTimeCountsTowardTheFirstWait)
{
    const struct
    {
        const char *name;
        qint64 openMs;
        QStringList read;
        QStringList write;
        qint64 writeSentMs;
    } rows[] = {
        {"a quick open",
         0,
         {"0 open ttyDEV", "0 attempt 1/2 9600 8E1", "500 configure 9600 8E1",
          "1000 send 12 24 36 48 03", "1346 attempt 2/2 9600 8N1", "1846 configure 9600 8N1"},
         {"0 open ttyDEV", "500 configure 9600 8N1"},
         1000},
        {"an open that took part of the wait",
         300,
         {"300 open ttyDEV", "300 attempt 1/2 9600 8E1", "500 configure 9600 8E1",
          "1000 send 12 24 36 48 03", "1346 attempt 2/2 9600 8N1", "1846 configure 9600 8N1"},
         {"300 open ttyDEV", "500 configure 9600 8N1"},
         1000},
        {"an open longer than the wait",
         700,
         {"700 open ttyDEV", "700 attempt 1/2 9600 8E1", "700 configure 9600 8E1",
          "1200 send 12 24 36 48 03", "1546 attempt 2/2 9600 8N1", "2046 configure 9600 8N1"},
         {"700 open ttyDEV", "700 configure 9600 8N1"},
         1200},
    };
    for (const auto &row : rows) {
        Bench read(deviceAt(At19200N));
        read.line->openTakesMs = row.openMs;
        read.read({At9600E, At9600N});
        EXPECT_EQ(read.log.mid(0, 6), row.read) << row.name;

        Bench write(deviceAt(At19200N));
        write.line->openTakesMs = row.openMs;
        ASSERT_TRUE(write.session->open(PortAddress::parse("ttyDEV"))) << row.name;
        write.session->write(At9600N, {At9600N, 258, 5});
        EXPECT_EQ(write.log.mid(0, 2), row.write) << row.name;
        EXPECT_EQ(write.lines("send").value(0).section(' ', 0, 0).toLongLong(), row.writeSentMs)
            << row.name;
    }
}

TEST(ReadScan, StopEndsTheScanAtItsNextPoint)
{
    // Asked while the second attempt listens: that attempt keeps its record, no third is made.
    Bench listening(deviceAt(At19200N));
    listening.clock.atMs = NominalAttemptMs + 1000 + 50;
    listening.clock.at = [&] {
        listening.session->requestStop();
    };
    ReadResult result = listening.read();
    EXPECT_EQ(result.ending, Ending::Stopped);
    EXPECT_EQ(result.attempts.size(), 2);
    EXPECT_EQ(listening.sends().size(), 2);

    // Asked as the third attempt starts: nothing more goes out.
    Bench starting(deviceAt(At19200N));
    starting.recorder.onAttempt = [&](int number) {
        if (number == 3)
            starting.session->requestStop();
    };
    result = starting.read();
    EXPECT_EQ(result.ending, Ending::Stopped);
    EXPECT_EQ(result.attempts.size(), 2);
    EXPECT_EQ(starting.sends().size(), 2);
    EXPECT_EQ(starting.clock.elapsedMs(), 2 * NominalAttemptMs);
}

TEST(Write, PutsTheRequestOnTheWireUnderTheCurrentLine)
{
    const struct
    {
        const char *name;
        LineSettings current;
        DeviceSettings target;
        const char *configure;
        // After the four fixed bytes stand the address, high byte first, and the channel: 258 and
        // 5 give 01 02 05. The last byte follows the target line, not the current one: 11 for
        // 19200 8N1, 12 for 38400 8N1, 00 for 9600 8E1.
        const char *send;
    } rows[] = {
        {"19200 8N1, address 258, channel 5",
         At9600E,
         {At19200N, 258, 5},
         "500 configure 9600 8E1",
         "1000 send 12 24 36 48 01 02 05 11"},
        {"top of every range",
         At9600N,
         {{38400, Format::None8N1}, 65535, 31},
         "500 configure 9600 8N1",
         "1000 send 12 24 36 48 ff ff 1f 12"},
        // The current line is how the device listens now, typed by hand if need be.
        {"a current speed the device lists not",
         {0, Format::None8N1},
         {At9600E, 0, 0},
         "500 configure 0 8N1",
         "1000 send 12 24 36 48 00 00 00 00"},
    };
    for (const auto &row : rows) {
        Bench bench(deviceAt(At9600E));
        bench.session->open(PortAddress::parse("ttyDEV"));
        const WriteResult result = bench.session->write(row.current, row.target);
        EXPECT_EQ(result.ending, WriteResult::Ending::Sent) << row.name;
        // write alone leaves the check at Skipped; a caller that wants a verdict has to run check
        // afterwards.
        EXPECT_EQ(result.check, WriteResult::Check::Skipped) << row.name;
        // mid(1) drops the entry of the open. All that follows is compared, so an additional
        // configure or send would fail the row.
        EXPECT_EQ(bench.log.mid(1), (QStringList{row.configure, row.send})) << row.name;
        // The send is at 1000, and write returns 40 ms later at all three current lines.
        EXPECT_EQ(bench.clock.elapsedMs(), 1040) << row.name;
    }
}

TEST(Write, FailureIsNotReportedAsSuccess)
{
    Bench partial(deviceAt(At9600E));
    // The port takes 3 of the request's 8 bytes. A short count is a failed send, not a partial
    // success.
    partial.line->acceptLimit = 3;
    partial.session->open(PortAddress::parse("ttyDEV"));
    EXPECT_EQ(partial.session->write(At9600E, {At9600E, 1, 1}).ending,
              WriteResult::Ending::SendFailed);

    Bench lost(deviceAt(At9600E));
    // The fake returns 0 here as well, yet the ending has to name the lost port and not a failed
    // send.
    lost.line->loseOnSend = 1;
    lost.session->open(PortAddress::parse("ttyDEV"));
    EXPECT_EQ(lost.session->write(At9600E, {At9600E, 1, 1}).ending, WriteResult::Ending::PortLost);

    Bench closed(deviceAt(At9600E));
    closed.line->openable = false;
    closed.session->open(PortAddress::parse("ttyDEV"));
    // The failed open is remembered, so write can give its reason even though the caller did not
    // look at what open returned.
    const WriteResult result = closed.session->write(At9600E, {At9600E, 1, 1});
    EXPECT_EQ(result.ending, WriteResult::Ending::PortNotOpened);
    EXPECT_EQ(EngineText::openFailure(result.openFailure, result.port),
              "The serial port \"/dev/ttyDEV\" does not exist.");
    EXPECT_EQ(closed.clock.elapsedMs(), 0);
    EXPECT_TRUE(closed.sends().isEmpty());

    // A stop before the request goes out sends nothing.
    Bench stopped(deviceAt(At9600E));
    stopped.session->open(PortAddress::parse("ttyDEV"));
    // Asked for before write begins, so write must not clear a pending stop on entry.
    stopped.session->requestStop();
    EXPECT_EQ(stopped.session->write(At9600E, {At9600E, 1, 1}).ending,
              WriteResult::Ending::Stopped);
    EXPECT_TRUE(stopped.sends().isEmpty());
}

TEST(Write, SettingsTheDeviceCannotHoldAreNeverSent)
{
    // Whatever a caller passes, no value is wrapped into a byte of the request.
    const DeviceSettings rows[] = {
        {At9600E, 7, DeviceModel::ChannelCount},
        {At9600E, 7, 70},
        {At9600E, 7, -1},
        {At9600E, DeviceModel::MaxAddress + 1, 5},
        {At9600E, -1, 5},
        {{115200, Format::Even8E1}, 7, 5},
    };
    // Cut down to the width of its field, address 65536 would become 0 and channel -1 would become
    // 255, both valid-looking bytes on the wire. The limits apply to the target; a current line
    // outside the device's list is accepted, as the test of the request's bytes shows.
    for (const DeviceSettings &target : rows) {
        const QString name = QStringLiteral("%1, address %2, channel %3")
                                 .arg(target.line.toString())
                                 .arg(target.address)
                                 .arg(target.channel);
        Bench bench(deviceAt(At9600E));
        bench.session->open(PortAddress::parse("ttyDEV"));
        WriteResult result = bench.session->write(At9600E, target);
        EXPECT_EQ(result.ending, WriteResult::Ending::OutOfRange) << name;
        EXPECT_TRUE(result.request.isEmpty()) << name;
        // A refused write leaves nothing to confirm. check has to recognise that from the result
        // and neither send nor wait, which the elapsed time of 0 below confirms.
        bench.session->check(result, target);
        EXPECT_EQ(result.check, WriteResult::Check::Skipped) << name;
        EXPECT_TRUE(bench.sends().isEmpty()) << name;
        EXPECT_TRUE(bench.lines("configure").isEmpty()) << name;
        EXPECT_EQ(bench.clock.elapsedMs(), 0) << name;
    }
}

TEST(Write, CheckReadsBackAtTheNewLineOnly)
{
    const DeviceSettings target{{38400, Format::Even8E1}, 7, 10};
    const struct
    {
        const char *name;
        bool ignoresWrites;
        qint64 replyDelayMs;
        int timeoutMs;
        // What the device itself ends up with. It is compared apart from the check's verdict, so a
        // wrong read-back cannot hide a wrong write.
        DeviceSettings holds;
        WriteResult::Check check;
        // With 5000 ms, attempts start at 0, 1350, 2700 and 4050; a fifth would start at 5400.
        // When the reply takes 1300 ms it comes at 2300, before the second request at 2350, so one
        // attempt is on record. A timeout of 1000 leaves no room for a second attempt, and the
        // listening after the last one catches the same reply.
        int checkAttempts;
    } rows[] = {
        {"the device took the settings", false, 20, 5000, target, WriteResult::Check::Matched, 1},
        // Silent at the new line: tried until 5 s are up, four attempts of 1.35 s.
        {"the device ignored the request",
         true,
         20,
         5000,
         {At19200N, 258, 5},
         WriteResult::Check::NoAnswer,
         4},
        // A late answer is credited to its read-back, in the next one's waits or after the last.
        {"a late answer to a read-back", false, 1300, 5000, target, WriteResult::Check::Matched, 1},
        {"a late answer to the only read-back", false, 1300, 1000, target,
         WriteResult::Check::Matched, 1},
    };
    for (const auto &row : rows) {
        // New for each row, because a write changes the settings it holds.
        FakeDevice device;
        device.ignoresWrites = row.ignoresWrites;
        device.replyDelayMs = row.replyDelayMs;
        Bench bench(device.script());
        bench.session->open(PortAddress::parse("ttyDEV"));
        WriteResult result = bench.session->write(At19200N, target);
        bench.session->check(result, target, row.timeoutMs);
        EXPECT_EQ(result.check, row.check) << row.name;
        EXPECT_EQ(device.settings, row.holds) << row.name;
        EXPECT_EQ(result.checkAttempts.size(), row.checkAttempts) << row.name;
        for (const Attempt &attempt : result.checkAttempts)
            EXPECT_EQ(attempt.line, target.line) << row.name;
        if (row.check == WriteResult::Check::Matched)
            EXPECT_EQ(*result.readBack, target) << row.name;
    }

    // A device already at the new line that ignores the request answers with what it holds.
    FakeDevice already;
    already.settings = {target.line, 258, 5};
    already.ignoresWrites = true;
    Bench bench(already.script());
    bench.session->open(PortAddress::parse("ttyDEV"));
    // The current and the new line are the same, so silence cannot give the ignored write away.
    // The values read back do: address 258 and channel 5 instead of 7 and 10.
    WriteResult result = bench.session->write(target.line, target);
    bench.session->check(result, target);
    EXPECT_EQ(result.check, WriteResult::Check::Mismatched);
    EXPECT_EQ(*result.readBack, already.settings);
}

} // namespace
