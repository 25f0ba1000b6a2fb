/*
 * Checks readParameters and writeParameters by what they do to a fake host: the frames they send,
 * the waits they take, the fields they set and the messages they show. A test sets up a FakeHost,
 * runs one operation on it, then compares the log, the field texts and the clock. The operation
 * gets its port from the host as a ScriptedPort, which shares the host's clock and log, so port
 * and host events land in one ordered list. Time is simulated: it moves only when the code sleeps,
 * waits for input or receives, so elapsed times can be compared exactly.
 */
#include "ConfigOperations.h"
#include "frames.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <deque>
#include <functional>

// The read scan and the write run against a fake clock and a scripted device, so the exact
// waits and the order of events are checked in milliseconds.
namespace {

using ConfigOperations::readParameters;
using ConfigOperations::writeParameters;
using Field = ConfigHost::Field;

constexpr qint64 msPerDay = 86'400'000;
// A realistic date keeps the day fractions as coarse as they are in real use.
constexpr qint64 epochMs = 46'000LL * msPerDay + 12 * 3'600'000LL;
// Longest time a single receive may wait for its bytes, counted from the call and not restarted by
// each byte.
constexpr qint64 receiveLimitMs = 30'000;

// Simulated time in milliseconds. Port and host advance the same instance, so a sleep in the host
// also brings queued bytes closer to arrival.
struct Clock
{
    qint64 ms = epochMs;
    qint64 elapsed() const { return ms - epochMs; }
};

// The part of the line setup that varies between attempts. The defaults, baud 0 and parity '?',
// match none of the scripted devices, so a request sent before configure would get no answer.
struct LineSettings
{
    int baud = 0;
    char parity = '?';
    bool operator==(const LineSettings &) const = default;
};

// Bytes that reach the port together, afterMs milliseconds after the send that caused them.
struct Arrival
{
    qint64 afterMs;
    QByteArray bytes;
};

// A device that answers what it is sent according to a script, with bytes arriving over time.
class ScriptedPort : public SerialPort
{
public:
    using Script = std::function<std::vector<Arrival>(const QByteArray &, LineSettings)>;

    ScriptedPort(Clock &clock, QStringList &log, Script script, bool openable, int acceptLimit)
        : m_clock(clock)
        , m_log(log)
        , m_script(std::move(script))
        , m_openable(openable)
        , m_acceptLimit(acceptLimit)
    { }
    // Logging the destruction lets tests check when the operation gives up the port relative to
    // its message and to setSerial(nullptr). The log belongs to the host, so the host must outlive
    // the port.
    ~ScriptedPort() override { m_log << "free"; }

    void open(const QString &name) override
    {
        m_open = m_openable;
        m_log << "open " + name;
    }
    bool isOpen() const override { return m_open; }
    // The fixed settings are checked here on every call, so each test that configures a port also
    // proves 8 data bits, 1 stop bit and no flow control. Only baud and parity are kept, since
    // they decide whether a device answers.
    void configure(int baud, int dataBits, char parity, int stopBits, bool softwareFlow,
                   bool hardwareFlow) override
    {
        EXPECT_EQ(dataBits, 8);
        EXPECT_EQ(stopBits, 1);
        EXPECT_FALSE(softwareFlow);
        EXPECT_FALSE(hardwareFlow);
        m_line = {baud, parity};
        m_log << QStringLiteral("configure %1 %2").arg(baud).arg(QChar(parity));
    }
    // Hands the whole frame to the script even when acceptLimit cuts the returned count, so a
    // partial write changes only what the caller is told. On a closed port nothing is logged or
    // scripted.
    int send(const QByteArray &bytes) override
    {
        if (!m_open)
            return 0;
        m_log << "send " + bytes.toHex(' ');
        // Arrival times are fixed against the clock at the moment of sending. Bytes go to the back
        // of the queue unsorted and readers look only at the front, so a script must list its
        // arrivals in time order.
        for (const Arrival &a : m_script(bytes, m_line))
            for (char c : a.bytes)
                m_incoming.push_back({m_clock.ms + a.afterMs, c});
        return std::min(int(bytes.size()), m_acceptLimit);
    }
    // Jumps straight to the first queued byte if it is due within the timeout, otherwise uses up
    // the whole timeout. With a byte due in 20 ms, two 10 ms polls bring the clock to 20: the
    // first returns false, the second true.
    bool waitForInput(int timeoutMs) override
    {
        if (!m_open)
            return false;
        if (!m_incoming.empty() && m_incoming.front().first <= m_clock.ms + timeoutMs) {
            // The maximum keeps time from running backwards when the byte arrived before this
            // call.
            m_clock.ms = std::max(m_clock.ms, m_incoming.front().first);
            return true;
        }
        m_clock.ms += timeoutMs;
        return false;
    }
    // Takes up to count bytes, moving the clock to each one's arrival. If too few come before the
    // deadline it returns what it has, and the clock stands at the full limit; the bytes taken are
    // gone from the queue.
    QByteArray receive(int count) override
    {
        const qint64 deadline = m_clock.ms + receiveLimitMs;
        QByteArray got;
        while (got.size() < count) {
            if (m_incoming.empty() || m_incoming.front().first > deadline) {
                m_clock.ms = deadline;
                break;
            }
            m_clock.ms = std::max(m_clock.ms, m_incoming.front().first);
            got.append(m_incoming.front().second);
            m_incoming.pop_front();
        }
        return got;
    }
    QString openFailureDescription() const override { return "/dev/ttyX: no such port"; }

private:
    Clock &m_clock;
    QStringList &m_log;
    Script m_script;
    bool m_openable;
    int m_acceptLimit;
    bool m_open = false;
    LineSettings m_line;
    // Bytes not yet read, each with its absolute arrival time. Neither configure nor send clears
    // it, so a late answer survives into the next attempt.
    std::deque<std::pair<qint64, char>> m_incoming;
};

// Stands in for the window: holds field texts and lists in maps, and records what the operation
// does. Tests change its public members before running the operation.
class FakeHost : public ConfigHost
{
public:
    FakeHost()
    {
        lists[Field::Baud] = lists[Field::BaudN] = {"9600", "19200", "38400"};
        lists[Field::Data] = lists[Field::DataN] = {"8E1", "8N1"};
        // The position in this list is the channel number on the wire: channel 0 is 410, channel 5
        // is 415 and channel 31, the last, is 441.
        for (int i = 0; i < 32; ++i)
            lists[Field::Frequency] << QString::number(410 + i);
        texts = {{Field::Port, "ttyDEV"},  {Field::Baud, "9600"}, {Field::Data, "8E1"},
                 {Field::BaudN, "9600"},   {Field::DataN, "8E1"}, {Field::Address, "0"},
                 {Field::Frequency, "410"}};
    }

    QString fieldText(Field field) const override { return texts.value(field); }
    QStringList fieldList(Field field) const override { return lists.value(field); }
    void setFieldText(Field field, const QString &text) override
    {
        texts[field] = text;
        // The field is logged as its enumerator value, so the expected "set" lines depend on the
        // order of Field.
        log << QStringLiteral("set %1 %2").arg(int(field)).arg(text);
    }
    void processEvents() override { log << "events"; }
    // Time is given in days, as a fraction: half a day is 0.5 and 345.6 ms is 0.000004.
    double now() const override { return double(clock.ms) / msPerDay; }
    void sleep(int ms) override
    {
        clock.ms += ms;
        log << QStringLiteral("sleep %1").arg(ms);
    }
    std::unique_ptr<SerialPort> createSerial() override
    {
        // Clock and log are passed by reference, but script, openable and acceptLimit are copied,
        // so a test must set them before the operation creates its port.
        return std::make_unique<ScriptedPort>(clock, log, script, openable, acceptLimit);
    }
    void setSerial(SerialPort *serial) override
    {
        log << (serial ? "serial held" : "serial released");
        // Not owned; the tests only compare it with null.
        held = serial;
    }
    void setStartTime(double days) override { start = days; }
    double startTime() const override { return start; }
    void scanAttempt(int attempt, int attempts, const QString &pair) override
    {
        progress << QStringLiteral("%1 (%2/%3)").arg(pair).arg(attempt).arg(attempts);
    }
    void workDone() override { log << "done"; }
    int showMessage(const QString &text) override
    {
        messages << text;
        log << "message";
        // The port is still held while the message is on screen.
        EXPECT_NE(held, nullptr);
        return 1;
    }

    // Picks the log entries that begin with the prefix, in order, so a test can check one kind of
    // event without listing the rest.
    QStringList lines(const QString &prefix) const
    {
        QStringList matching;
        for (const QString &line : log)
            if (line.startsWith(prefix))
                matching << line;
        return matching;
    }

    Clock clock;
    QStringList log;
    QStringList messages;
    QStringList progress;
    QMap<Field, QString> texts;
    QMap<Field, QStringList> lists;
    // Silent by default, which makes an unchanged host behave as if no device were connected.
    ScriptedPort::Script script = [](const QByteArray &, LineSettings) {
        return std::vector<Arrival>{};
    };
    bool openable = true;
    // Far larger than any frame here, so by default send reports every byte as accepted.
    int acceptLimit = 1 << 20;
    SerialPort *held = nullptr;
    double start = 0;
};

// Takes ints because values such as 0xD4 do not fit a signed char and would be rejected as
// narrowing in a braced list of char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

const QByteArray readRequest = bytes({0x12, 0x24, 0x36, 0x48, 0x03});

// A device that answers read requests under one pair of line settings.
ScriptedPort::Script deviceAt(LineSettings own, QByteArray reply, qint64 delayMs = 20)
{
    return [own, reply, delayMs](const QByteArray &sent, LineSettings line) {
        if (sent == readRequest && line == own)
            return std::vector<Arrival>{{delayMs, reply}};
        return std::vector<Arrival>{};
    };
}

// D4 51 marks a reply, 01 02 is the address with the high byte first (1 * 256 + 2 = 258), and 05
// is the channel, which the frequency list turns into 415. The last byte is not used.
const QByteArray reply258at415 = bytes({0xD4, 0x51, 0x01, 0x02, 0x05, 0x77});

TEST(ReadScan, WithoutADeviceTriesSixPairsWithExactWaits)
{
    FakeHost host;
    const auto result = readParameters(host);

    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.attempts, 6);
    EXPECT_EQ(host.messages, QStringList{"Read Parameter Error !"});
    EXPECT_EQ(host.lines("configure"),
              (QStringList{"configure 9600 E", "configure 9600 N", "configure 19200 E",
                           "configure 19200 N", "configure 38400 E", "configure 38400 N"}));
    EXPECT_EQ(host.lines("send"), QStringList(6, "send 12 24 36 48 03"));
    EXPECT_EQ(host.progress,
              (QStringList{"9600 8E1 (1/6)", "9600 8N1 (2/6)", "19200 8E1 (3/6)", "19200 8N1 (4/6)",
                           "38400 8E1 (5/6)", "38400 8N1 (6/6)"}));
    // Each attempt: two settling waits and a listening window of 35 polls of 10 ms, the last
    // one starting at 340 ms, before 345.6 ms.
    EXPECT_EQ(host.lines("sleep"), QStringList(12, "sleep 500"));
    // The sum is 8,100 ms. The listening time is absent from the sleep entries because it passes
    // inside waitForInput.
    EXPECT_EQ(host.clock.elapsed(), 6 * (500 + 500 + 350));
    EXPECT_EQ(host.texts[Field::Baud], "9600");
    EXPECT_EQ(host.texts[Field::Address], "0");

    // One attempt, step by step: events, wait, configure, wait, send, then listening passes.
    const qsizetype first = host.log.indexOf("open ttyDEV");
    EXPECT_EQ(host.log.mid(first, 7),
              (QStringList{"open ttyDEV", "events", "sleep 500", "configure 9600 E", "sleep 500",
                           "send 12 24 36 48 03", "events"}));
    // The message is shown while the port still exists; it is destroyed afterwards, and then the
    // host is told to let go of it.
    EXPECT_EQ(host.log.mid(host.log.size() - 4),
              (QStringList{"done", "message", "free", "serial released"}));
}

TEST(ReadScan, FindsTheDeviceAtItsPairAndFillsTheFields)
{
    FakeHost host;
    // Starts different from the device's baud, so the check below proves that the new-settings
    // fields are overwritten too.
    host.texts[Field::BaudN] = "38400";
    // 19200 with no parity is the fourth pair tried: both formats at 9600 come first, then 19200
    // 8E1.
    host.script = deviceAt({19200, 'N'}, reply258at415);
    const auto result = readParameters(host);

    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.attempts, 4);
    EXPECT_EQ(host.lines("send").size(), 4);
    EXPECT_EQ(host.messages, QStringList{"Read Parameter OK !"});
    EXPECT_EQ(host.texts[Field::Baud], "19200");
    EXPECT_EQ(host.texts[Field::Data], "8N1");
    EXPECT_EQ(host.texts[Field::BaudN], "19200");
    EXPECT_EQ(host.texts[Field::DataN], "8N1");
    EXPECT_EQ(host.texts[Field::Address], "258");
    EXPECT_EQ(host.texts[Field::Frequency], "415");

    // The four port fields first, then pending events, then address and frequency.
    const qsizetype firstSet = host.log.indexOf(QRegularExpression("set .*"));
    EXPECT_EQ(host.log.mid(firstSet, 7),
              (QStringList{"set 1 19200", "set 2 8N1", "set 3 19200", "set 4 8N1", "events",
                           "set 5 258", "set 6 415"}));
}

TEST(ReadScan, StopsAtTheFirstAnswer)
{
    FakeHost host;
    host.script = deviceAt({9600, 'E'}, reply258at415);
    const auto result = readParameters(host);
    EXPECT_EQ(result.attempts, 1);
    EXPECT_EQ(host.lines("send").size(), 1);
    EXPECT_EQ(host.lines("configure"), QStringList{"configure 9600 E"});
}

// Six bytes without D4 51 at the front, in that order, must neither end the scan nor touch the
// fields. In the third case the good reply comes at 100 ms, well inside the window of about 350
// ms, so the first attempt still succeeds.
TEST(ReadScan, WrongMarkerIsIgnoredAndListeningGoesOn)
{
    struct Case
    {
        const char *name;
        std::vector<Arrival> arrivals;
        bool accepted;
        int attempts;
    };
    const QByteArray wrong = bytes({0xD4, 0x52, 0x01, 0x02, 0x05, 0x00});
    const QByteArray swapped = bytes({0x51, 0xD4, 0x01, 0x02, 0x05, 0x00});
    const Case cases[] = {
        {"D4 52 alone", {{20, wrong}}, false, 6},
        {"51 D4 alone", {{20, swapped}}, false, 6},
        {"wrong, then right in the same window", {{20, wrong}, {100, reply258at415}}, true, 1},
    };
    for (const Case &c : cases) {
        FakeHost host;
        const auto arrivals = c.arrivals;
        host.script = [arrivals](const QByteArray &sent, LineSettings line) {
            if (sent == readRequest && line == LineSettings{9600, 'E'})
                return arrivals;
            return std::vector<Arrival>{};
        };
        const auto result = readParameters(host);
        EXPECT_EQ(result.accepted, c.accepted) << c.name;
        EXPECT_EQ(result.attempts, c.attempts) << c.name;
        EXPECT_EQ(host.texts[Field::Address], c.accepted ? "258" : "0") << c.name;
    }
}

TEST(ReadScan, LateReplyIsAcceptedInTheNextAttempt)
{
    FakeHost host;
    // The answer to 9600 8E1 arrives after that attempt's listening window has closed.
    host.script = deviceAt({9600, 'E'}, reply258at415, 400);
    const auto result = readParameters(host);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.attempts, 2);
    // Nothing is discarded between attempts, so the reply counts for the second pair.
    EXPECT_EQ(host.texts[Field::Data], "8N1");
    EXPECT_EQ(host.texts[Field::Address], "258");
}

TEST(ReadScan, LastReplyByteHasNoEffect)
{
    QStringList seen;
    for (int last : {0x00, 0x5A, 0xFF}) {
        FakeHost host;
        host.script = deviceAt({9600, 'E'}, bytes({0xD4, 0x51, 0x01, 0x02, 0x05, last}));
        readParameters(host);
        seen << host.texts[Field::Address] + '/' + host.texts[Field::Frequency];
    }
    EXPECT_EQ(seen, QStringList(3, "258/415"));
}

TEST(ReadScan, ChannelOutsideTheListEmptiesTheFrequency)
{
    // 32 is the first channel past the 32-entry list and 0xFF the largest a byte can hold. The
    // reply still counts as accepted, and the message names the channel in decimal.
    for (int channel : {32, 0xFF}) {
        FakeHost host;
        host.script = deviceAt({9600, 'E'}, bytes({0xD4, 0x51, 0x00, 0x07, channel, 0}));
        const auto result = readParameters(host);
        EXPECT_TRUE(result.accepted);
        EXPECT_TRUE(result.channelOutsideList);
        EXPECT_EQ(host.texts[Field::Address], "7");
        EXPECT_EQ(host.texts[Field::Frequency], "");
        // Stops the test if there is no message, since the next lines index the list.
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].startsWith("Read Parameter OK !\n")) << channel;
        EXPECT_TRUE(host.messages[0].contains(QString::number(channel))) << channel;
    }
    FakeHost host;
    // The last valid channel, 31, gives 410 + 31 = 441 and the plain message.
    host.script = deviceAt({9600, 'E'}, bytes({0xD4, 0x51, 0x00, 0x07, 31, 0}));
    readParameters(host);
    EXPECT_EQ(host.texts[Field::Frequency], "441");
    EXPECT_EQ(host.messages, QStringList{"Read Parameter OK !"});
}

TEST(ReadScan, ShortReplyIsNotAcceptedAndTheScanGoesOn)
{
    FakeHost host;
    host.script = deviceAt({9600, 'E'}, bytes({0xD4, 0x51, 0x01}));
    const auto result = readParameters(host);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.attempts, 6);
    EXPECT_EQ(host.messages, QStringList{"Read Parameter Error !"});
    // The receive limit ran out once, inside the first attempt: the reply came 20 ms after the
    // request, the gathering wait took 10 ms, then the receive waited its full limit.
    EXPECT_EQ(host.clock.elapsed(), 5 * 1350 + 1000 + 20 + 10 + receiveLimitMs);
}

TEST(ReadScan, ShortReplyCompletedByTheNextBytesIsAccepted)
{
    // Surplus and partial bytes stay queued: a reply split across receives still counts.
    FakeHost host;
    host.script = deviceAt({9600, 'E'}, reply258at415.left(4) + reply258at415.mid(4), 20);
    EXPECT_TRUE(readParameters(host).accepted);
}

TEST(ReadScan, PortThatWillNotOpenStopsAtOnceWithTheReason)
{
    FakeHost host;
    host.openable = false;
    const auto result = readParameters(host);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.attempts, 0);
    // No time passes, so the open check must come before the first settling wait.
    EXPECT_EQ(host.clock.elapsed(), 0);
    EXPECT_TRUE(host.lines("send").isEmpty());
    EXPECT_EQ(host.messages, QStringList{"Read Parameter Error !\n/dev/ttyX: no such port"});
    EXPECT_EQ(host.held, nullptr);
}

// The line is configured with the current pair, 9600 8E1, while the frame carries the new one.
// After the first four bytes come the address 258 as 01 02, channel 05, and 11: format index 1 in
// the high half, baud index 1 in the low half.
TEST(Write, PutsTheNewSettingsOnTheWireUnderTheCurrentOnes)
{
    FakeHost host;
    host.texts[Field::Address] = "258";
    host.texts[Field::Frequency] = "415";
    host.texts[Field::DataN] = "8N1";
    host.texts[Field::BaudN] = "19200";
    const auto result = writeParameters(host);

    EXPECT_TRUE(result.sent);
    EXPECT_EQ(host.messages, QStringList{"Write Parameter Completed !"});
    const qsizetype open = host.log.indexOf("open ttyDEV");
    EXPECT_EQ(host.log.mid(open),
              (QStringList{"open ttyDEV", "sleep 500", "configure 9600 E", "sleep 500",
                           "send 12 24 36 48 01 02 05 11", "sleep 40", "done", "message", "free",
                           "serial released"}));
    // Unlike the read scan, the write never lets the host process events.
    EXPECT_FALSE(host.log.contains("events"));
}

// Each case overrides some default fields and checks the line setup and the frame. List positions
// go into the frame, and a text not in its list counts as -1: an unknown frequency becomes ff, and
// an unknown format and baud together give -1 * 16 - 1 = -17, which is ef as a byte. The current
// format is compared exactly, so "8e1" means no parity, although the new format is looked up
// without regard to case.
TEST(Write, FrameAndLineFollowTheFields)
{
    struct Case
    {
        const char *name;
        QMap<Field, QString> texts;
        const char *configure;
        const char *send;
    };
    const Case cases[] = {
        {"design values", {}, "configure 9600 E", "send 12 24 36 48 00 00 00 00"},
        {"top of every range",
         {{Field::Address, "65535"},
          {Field::Frequency, "441"},
          {Field::DataN, "8N1"},
          {Field::BaudN, "38400"}},
         "configure 9600 E",
         "send 12 24 36 48 ff ff 1f 12"},
        {"list lookup ignores case",
         {{Field::DataN, "8n1"}},
         "configure 9600 E",
         "send 12 24 36 48 00 00 00 10"},
        {"frequency typed outside the list",
         {{Field::Frequency, "999"}},
         "configure 9600 E",
         "send 12 24 36 48 00 00 ff 00"},
        {"unknown new format and baud",
         {{Field::DataN, "7O2"}, {Field::BaudN, "1200"}},
         "configure 9600 E",
         "send 12 24 36 48 00 00 00 ef"},
        {"current format 8N1 has no parity",
         {{Field::Data, "8N1"}},
         "configure 9600 N",
         "send 12 24 36 48 00 00 00 00"},
        {"only exactly 8E1 has parity",
         {{Field::Data, "8e1"}, {Field::Baud, "38400"}},
         "configure 38400 N",
         "send 12 24 36 48 00 00 00 00"},
        {"odd current baud",
         {{Field::Baud, "fast"}},
         "configure 0 E",
         "send 12 24 36 48 00 00 00 00"},
    };
    for (const Case &c : cases) {
        FakeHost host;
        for (auto it = c.texts.begin(); it != c.texts.end(); ++it)
            host.texts[it.key()] = it.value();
        writeParameters(host);
        EXPECT_EQ(host.lines("configure"), QStringList{c.configure}) << c.name;
        EXPECT_EQ(host.lines("send"), QStringList{c.send}) << c.name;
    }
}

TEST(Write, FailureIsNotReportedAsSuccess)
{
    FakeHost partial;
    // Only 3 of the 8 frame bytes are accepted. The port did open, so the message carries no
    // reason, unlike the closed port below.
    partial.acceptLimit = 3;
    EXPECT_FALSE(writeParameters(partial).sent);
    EXPECT_EQ(partial.messages, QStringList{"Write Parameter Error !"});

    FakeHost closed;
    closed.openable = false;
    const auto result = writeParameters(closed);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(closed.clock.elapsed(), 0);
    EXPECT_TRUE(closed.lines("send").isEmpty());
    EXPECT_EQ(closed.messages, QStringList{"Write Parameter Error !\n/dev/ttyX: no such port"});
}

} // namespace
