// The device server's line under the session, against a scripted server on loopback: real
// sockets, real time. Bounds here are generous; the scan's own timing is tested on the fake clock.

#include "link/DeviceJob.h"
#include "link/DeviceSession.h"
#include "link/EngineText.h"
#include "link/LineFactory.h"
#include "link/NetworkSerialLine.h"
#include "link/PortAddress.h"
#include "tests/common/FakeDeviceServer.h"
#include "tests/common/qt_printers.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using DeviceModel::DeviceSettings;
using DeviceModel::Format;
using DeviceModel::LineSettings;
using Mode = FakeDeviceServer::Mode;

// Candidate lines for the scans below, named by speed and parity; 9600 8E1 is also the line the
// device starts on in the write test.
const LineSettings At9600E{9600, Format::Even8E1};
const LineSettings At19200N{19200, Format::None8N1};
const LineSettings At38400N{38400, Format::None8N1};

// The scheme before :// decides the kind, whatever its case; a text without one is a local port,
// even ./rfc2217:4000. Network texts need a host and a decimal port from 1 to 65535 with nothing
// behind it. An IPv6 address must stand in brackets, as its colons could not be told from the
// port's, and brackets around a plain name are refused.
TEST(PortAddress, PortTextsAreReadInOneWay)
{
    const struct
    {
        const char *text;
        // Follows the scheme even when the rest is refused, so an invalid rfc2217 text is not
        // mistaken for a local port.
        PortAddress::Kind kind;
        const char *host;
        quint16 port;
        bool valid;
    } rows[] = {
        {"ttyUSB0", PortAddress::Kind::Local, "", 0, true},
        {"/dev/ttyUSB0", PortAddress::Kind::Local, "", 0, true},
        {"./rfc2217:4000", PortAddress::Kind::Local, "", 0, true},
        {"rfc2217://gateway:4001", PortAddress::Kind::Rfc2217, "gateway", 4001, true},
        {" RFC2217://10.0.0.5:2217 ", PortAddress::Kind::Rfc2217, "10.0.0.5", 2217, true},
        {"tcp://gateway:4001", PortAddress::Kind::RawTcp, "gateway", 4001, true},
        {"rfc2217://[::1]:4000", PortAddress::Kind::Rfc2217, "::1", 4000, true},
        {"tcp://[fe80::1]:65535", PortAddress::Kind::RawTcp, "fe80::1", 65535, true},
        {"rfc2217://gateway", PortAddress::Kind::Rfc2217, "", 0, false},
        {"rfc2217://gateway:", PortAddress::Kind::Rfc2217, "", 0, false},
        {"rfc2217://:4000", PortAddress::Kind::Rfc2217, "", 0, false},
        {"rfc2217://gateway:0", PortAddress::Kind::Rfc2217, "", 0, false},
        {"rfc2217://gateway:65536", PortAddress::Kind::Rfc2217, "", 0, false},
        {"rfc2217://gateway:+80", PortAddress::Kind::Rfc2217, "", 0, false},
        {"rfc2217://gateway:80/", PortAddress::Kind::Rfc2217, "", 0, false},
        {"tcp://::1:4000", PortAddress::Kind::RawTcp, "", 0, false},
        {"tcp://[::1]", PortAddress::Kind::RawTcp, "", 0, false},
        {"tcp://[::1:4000", PortAddress::Kind::RawTcp, "", 0, false},
        {"tcp://[gateway]:4000", PortAddress::Kind::RawTcp, "", 0, false},
    };
    for (const auto &row : rows) {
        const PortAddress address = PortAddress::parse(QString::fromLatin1(row.text));
        EXPECT_EQ(address.kind, row.kind) << row.text;
        EXPECT_EQ(address.host, QString::fromLatin1(row.host)) << row.text;
        EXPECT_EQ(address.port, row.port) << row.text;
        EXPECT_EQ(address.isValid(), row.valid) << row.text;
        // Only the outer spaces go: the text keeps the case it was typed in, though the scheme is
        // matched without regard to it.
        EXPECT_EQ(address.text, QString::fromLatin1(row.text).trimmed()) << row.text;
        // A refusal names the text as typed and the form to use.
        if (!row.valid) {
            // The message is built from the parsed address alone, which is why parse must keep the
            // text of a refused one.
            const QString problem = EngineText::addressProblem(address);
            EXPECT_TRUE(problem.contains(address.text)) << problem;
            EXPECT_TRUE(problem.contains(u"://HOST:PORT")) << problem;
        }
    }
    EXPECT_TRUE(EngineText::addressProblem(PortAddress::parse("rfc2217://gw"))
                    .contains(u"has no port number"));
}

// What one open and read produced, kept after the session that made it is gone.
struct ReadRun
{
    bool opened = false;
    QString openFailure;
    ReadResult read;
    qint64 elapsedMs = 0;
};

// Opens the port and reads once through the candidates, on real time. A failed open does not end
// the run: read is called all the same, so that its own answer to a closed port, PortNotOpened,
// can be checked.
ReadRun readThrough(const QString &port, const QList<LineSettings> &candidates)
{
    SystemClock clock;
    const PortAddress address = PortAddress::parse(port);
    DeviceSession session(LineFactory::create(address), clock);
    ReadRun run;
    QElapsedTimer timer;
    timer.start();
    run.opened = session.open(address);
    // Taken before the read starts, so it tells how the open went and nothing later.
    run.openFailure = EngineText::openFailure(session.line().openFailure(), address);
    run.read = session.read(candidates);
    // Covers the connecting as well as the read, which lets a test see whether a held connection
    // was really waited for.
    run.elapsedMs = timer.elapsed();
    return run;
}

// Each row scripts a server and a device behind it, then compares the result with what the server
// saw. Only a server that confirms the line lets the scan move from candidate to candidate; one
// that keeps its line or stays silent ends the read before any attempt.
TEST(NetworkSerialLine, ReadsThroughADeviceServer)
{
    const DeviceSettings device19200{At19200N, 258, 5};
    // Both address bytes are 0xFF, which Telnet doubles; the channel is the band's last.
    const DeviceSettings deviceAllOnes{At9600E, 0xFFFF, DeviceModel::ChannelCount - 1};
    const struct
    {
        const char *name;
        FakeDeviceServer::Script script;
        // Tried in this order. In the lost-connection row the device's own line stands last, so
        // the scan cannot succeed before the connection goes.
        QList<LineSettings> candidates;
        ReadResult::Ending ending;
        // A raw port cannot set the line, so its result carries the first candidate, 9600 8E1,
        // although the scripted device is set to 19200 8N1. Address and channel are still the
        // device's.
        std::optional<DeviceSettings> device;
        // Counts the attempts recorded in the result. A line that could not be set is not an
        // attempt, hence 0 for the servers that keep their line or stay silent.
        int attempts;
        const char *failureHas;
    } rows[] = {
        {"a confirming server lets the scan find the device at its line",
         {Mode::Rfc2217, device19200},
         {At9600E, At19200N},
         ReadResult::Ending::Answered,
         device19200,
         2,
         ""},
        {"0xFF bytes in a reply survive the escaping",
         {Mode::Rfc2217, deviceAllOnes},
         {At9600E},
         ReadResult::Ending::Answered,
         deviceAllOnes,
         1,
         ""},
        {"a server that keeps its line ends the read with what it kept",
         {Mode::KeepsLine, device19200},
         {At19200N},
         ReadResult::Ending::LineNotSet,
         std::nullopt,
         0,
         "kept 9600 8N1 when asked for 19200 8N1"},
        {"a server that never answers the negotiation ends the read",
         {Mode::Silent, device19200},
         {At19200N},
         ReadResult::Ending::LineNotSet,
         std::nullopt,
         0,
         "did not confirm the line settings 19200 8N1"},
        {"a raw port makes one attempt at the server's own line",
         {Mode::RawTcp, device19200},
         {At9600E, At19200N, At38400N},
         ReadResult::Ending::Answered,
         DeviceSettings{At9600E, 258, 5},
         1,
         ""},
        {"a connection lost mid-scan ends it as a lost port",
         {Mode::Rfc2217, device19200, 2},
         {At9600E, At38400N, At19200N},
         ReadResult::Ending::PortLost,
         std::nullopt,
         2,
         "was lost during the scan"},
    };
    for (const auto &row : rows) {
        FakeDeviceServer server(row.script);
        const ReadRun run = readThrough(server.url(), row.candidates);
        // Taken after readThrough has returned, when its session no longer exists and nothing more
        // can reach the server.
        const FakeDeviceServer::Seen seen = server.seen();
        EXPECT_TRUE(run.opened) << row.name << ": " << run.openFailure;
        EXPECT_EQ(run.read.ending, row.ending) << row.name;
        EXPECT_EQ(run.read.device, row.device) << row.name;
        EXPECT_EQ(run.read.attempts.size(), row.attempts) << row.name;
        EXPECT_EQ(run.read.port.text, server.url()) << row.name;
        // Tells the reader of a result that the line was the server's own and was not chosen by
        // the scan.
        EXPECT_EQ(run.read.lineFixed, row.script.mode == Mode::RawTcp) << row.name;
        EXPECT_TRUE(EngineText::readFailure(run.read).contains(QString::fromLatin1(row.failureHas)))
            << row.name << ": " << EngineText::readFailure(run.read);
        // A read that failed must name the port by its full address, so that the user knows which
        // server is meant.
        if (row.ending != ReadResult::Ending::Answered)
            EXPECT_TRUE(EngineText::readFailure(run.read).contains(server.url())) << row.name;
        if (row.script.mode == Mode::Rfc2217) {
            // Each request went out behind a discard of what the server's line held.
            EXPECT_EQ(seen.purges, seen.reads) << row.name;
            // Both lists are cut to the number of attempts. With two attempts the server must have
            // been given the first two candidates, in their order; lines set beyond that are not
            // compared.
            EXPECT_EQ(seen.linesSet.mid(0, row.attempts), row.candidates.mid(0, row.attempts))
                << row.name;
            // The line can only be set once the client has offered the COM port option, so the
            // server must have seen that offer.
            EXPECT_TRUE(seen.negotiations.contains({Telnet::Will, Telnet::ComPortOption}))
                << row.name;
        }
        // The whole scan runs over one connection; changing the line must not reconnect.
        EXPECT_EQ(seen.connections, 1) << row.name;
    }
}

// Covers a port with no listener and two texts that cannot be parsed. Whatever the cause, the
// message names the port, the read ends as PortNotOpened and no attempt is recorded.
TEST(NetworkSerialLine, ConnectionsThatCannotBeMadeSayWhy)
{
    // The number is asked for at run time, as no fixed port can be relied on to be closed.
    const QString closed
        = QStringLiteral("rfc2217://127.0.0.1:%1").arg(FakeDeviceServer::closedPort());
    const struct
    {
        QString port;
        const char *failureHas;
    } rows[] = {
        {closed, "refused the connection"},
        {QStringLiteral("tcp://[::1"), "without its closing bracket"},
        {QStringLiteral("rfc2217://127.0.0.1"), "has no port number"},
    };
    for (const auto &row : rows) {
        const ReadRun run = readThrough(row.port, {At9600E});
        EXPECT_FALSE(run.opened) << row.port;
        EXPECT_EQ(run.read.ending, ReadResult::Ending::PortNotOpened) << row.port;
        EXPECT_TRUE(run.openFailure.contains(QString::fromLatin1(row.failureHas)))
            << run.openFailure;
        EXPECT_TRUE(run.openFailure.contains(row.port.trimmed())) << run.openFailure;
        EXPECT_TRUE(run.read.attempts.isEmpty()) << row.port;
    }
}

// A server slow to take the connection (further away, or busy) is waited for, not given up
// after the first short wait; a stop meanwhile ends the wait. The fake server holds connections
// back by keeping its queue full, which makes the system here ask again about a second later.
TEST(NetworkSerialLine, ASlowConnectionIsWaitedForUntilAStop)
{
    // Static, because the thread's lambda below captures only the session. The milliseconds
    // constructor takes its argument by reference, which an automatic variable would not allow
    // without being captured.
    static constexpr int HoldMs = 300;
    const DeviceSettings device{At19200N, 258, 5};
    {
        // Held for 300 ms, then let in: the open must outlast the hold and the read go on as
        // usual.
        FakeDeviceServer server({Mode::Rfc2217, device, 0, false, HoldMs});
        const ReadRun run = readThrough(server.url(), {At19200N});
        ASSERT_TRUE(run.opened) << run.openFailure;
        EXPECT_EQ(run.read.ending, ReadResult::Ending::Answered);
        EXPECT_EQ(run.read.device, device);
        EXPECT_EQ(server.seen().connections, 1);
        // An open and read shorter than the hold mean that the connection was never held back. The
        // stop below would then have no wait to end, so the rest of the test is skipped too.
        if (run.elapsedMs < HoldMs)
            GTEST_SKIP() << "this system took the held connection at once: nothing was slow";
    }
    // Held for the full connect timeout, so the open cannot succeed before the stop comes.
    FakeDeviceServer server({Mode::Rfc2217, device, 0, false, NetworkSerialLine::ConnectTimeoutMs});
    SystemClock clock;
    const PortAddress address = PortAddress::parse(server.url());
    DeviceSession session(LineFactory::create(address), clock);
    // open blocks this thread, so the stop has to come from another one; requestStop is the one
    // session call made across threads here.
    std::thread stopper([&session] {
        std::this_thread::sleep_for(std::chrono::milliseconds(HoldMs));
        session.requestStop();
    });
    const bool opened = session.open(address);
    // Joined before any expectation and before the session goes out of scope: the thread holds a
    // reference to the session, and destroying a thread that is not joined ends the program.
    stopper.join();
    EXPECT_FALSE(opened);
    // A stop has a failure kind of its own, so it is not reported as a server that refused or took
    // too long.
    EXPECT_EQ(session.line().openFailure().kind, OpenFailure::Kind::StoppedConnecting)
        << EngineText::openFailure(session.line().openFailure(), address);
    // The attempt was given up while still waiting, so the server must not have taken any
    // connection.
    EXPECT_EQ(server.seen().connections, 0);
}

// Writes at the old line, checks, and then looks at the device itself. Sent says only that the
// request went out: in the lost-connection row the write ends as Sent, while the check ends as
// PortLost and the device still holds its old settings.
TEST(NetworkSerialLine, WritesAndChecksThroughADeviceServer)
{
    const DeviceSettings before{At9600E, 258, 5};
    // The request for these settings is 12243648FFFF0711. Its two FF bytes must be doubled for a
    // Telnet server but sent unchanged through a raw port; either mistake would leave the device
    // with other settings.
    const DeviceSettings after{At19200N, 0xFFFF, 7};
    const struct
    {
        const char *name;
        FakeDeviceServer::Script script;
        WriteResult::Ending ending;
        WriteResult::Check check;
        // The settings the scripted device must have at the end, whatever the session reports
        // about them.
        DeviceSettings holds;
    } rows[] = {
        {"the new settings are written and read back at the new line",
         {Mode::Rfc2217, before},
         WriteResult::Ending::Sent,
         WriteResult::Check::Matched,
         after},
        {"a connection lost as the request comes is no confirmed write",
         {Mode::Rfc2217, before, 0, true},
         WriteResult::Ending::Sent,
         WriteResult::Check::PortLost,
         before},
        {"a raw port carries 0xFF as it is",
         {Mode::RawTcp, before},
         WriteResult::Ending::Sent,
         WriteResult::Check::Matched,
         after},
        {"a server that keeps its line lets nothing be written",
         {Mode::KeepsLine, before},
         WriteResult::Ending::LineNotSet,
         WriteResult::Check::Skipped,
         before},
    };
    for (const auto &row : rows) {
        FakeDeviceServer server(row.script);
        SystemClock clock;
        const PortAddress address = PortAddress::parse(server.url());
        DeviceSession session(LineFactory::create(address), clock);
        ASSERT_TRUE(session.open(address)) << row.name;
        // The device still listens on its old line, so the request is sent there; the new line
        // holds only once the request has been taken.
        WriteResult result = session.write(before.line, after);
        // Called after a failed write as well, and must then leave the check as Skipped. The
        // outcome is put into the same result that write returned.
        session.check(result, after, 3000);
        EXPECT_EQ(result.ending, row.ending) << row.name;
        EXPECT_EQ(result.check, row.check) << row.name;
        EXPECT_EQ(server.seen().device, row.holds) << row.name;
        if (row.check == WriteResult::Check::PortLost)
            EXPECT_TRUE(EngineText::portLost(result.port, result.lossCause)
                            .contains(u"connection to the device server"))
                << row.name;
        // The message has to name the line the server stayed on, here 9600 8N1, so the user can
        // see what it is set to.
        if (row.ending == WriteResult::Ending::LineNotSet)
            EXPECT_TRUE(EngineText::lineFailure(result.lineFailure, result.port)
                            .contains(u"kept 9600 8N1"));
    }
}

// A stop that comes while a silent server is waited for ends the read as stopped, not as a
// server that did not confirm.
TEST(NetworkSerialLine, AStopEndsAWaitForConfirmation)
{
    FakeDeviceServer server({Mode::Silent, {At9600E, 1, 1}});
    SystemClock clock;
    const PortAddress address = PortAddress::parse(server.url());
    DeviceSession session(LineFactory::create(address), clock);
    ASSERT_TRUE(session.open(address));
    // Past the first settling wait, inside the wait for the confirmation.
    std::thread stopper([&session] {
        std::this_thread::sleep_for(std::chrono::milliseconds(
            DeviceSession::SettleMs + NetworkSerialLine::ConfirmFloorMs / 3));
        session.requestStop();
    });
    const ReadResult result = session.read({At9600E});
    stopper.join();
    EXPECT_EQ(result.ending, ReadResult::Ending::Stopped);
    EXPECT_TRUE(result.attempts.isEmpty());
}

// The wait for a server's confirmation fits what its connection has shown: a server whose every
// answer takes longer than the floor of a second is given the time its round trips call for;
// one that never confirms is still reported so, within a bound between floor and ceiling.
TEST(NetworkSerialLine, TheConfirmationIsAwaitedAsLongAsTheServersRoundTripsCallFor)
{
    const DeviceSettings device{At19200N, 258, 5};
    // The offer to control the line is answered within the first settling wait and the floor
    // after it; each line setting's answer then takes longer than the floor alone.
    constexpr int SlowAnswerMs = DeviceSession::SettleMs / 2 + NetworkSerialLine::ConfirmFloorMs;
    FakeDeviceServer::Script slow{Mode::Rfc2217, device};
    slow.answerDelayMs = SlowAnswerMs;
    FakeDeviceServer::Script neverConfirms{Mode::Rfc2217, device};
    neverConfirms.confirms = false;
    const struct
    {
        const char *name;
        FakeDeviceServer::Script script;
        ReadResult::Ending ending;
        LineFailure::Kind failure;
    } rows[] = {
        {"a server whose every answer takes 1.25 s", slow, ReadResult::Ending::Answered,
         LineFailure::Kind::None},
        {"a server that takes control and never confirms", neverConfirms,
         ReadResult::Ending::LineNotSet, LineFailure::Kind::NotConfirmed},
        {"a server that never answers",
         {Mode::Silent, device},
         ReadResult::Ending::LineNotSet,
         LineFailure::Kind::NoControlAnswer},
    };
    for (const auto &row : rows) {
        FakeDeviceServer server(row.script);
        const ReadRun run = readThrough(server.url(), {At19200N});
        ASSERT_TRUE(run.opened) << row.name;
        EXPECT_EQ(run.read.ending, row.ending) << row.name;
        EXPECT_EQ(run.read.lineFailure.kind, row.failure) << row.name;
        if (row.failure == LineFailure::Kind::None) {
            EXPECT_EQ(run.read.device, device) << row.name;
            continue;
        }
        // On loopback the round trips are short: the floor, unless the machine is slow.
        EXPECT_GE(run.read.lineFailure.timeoutMs, NetworkSerialLine::ConfirmFloorMs) << row.name;
        EXPECT_LE(run.read.lineFailure.timeoutMs, NetworkSerialLine::ConfirmCeilingMs) << row.name;
        EXPECT_TRUE(EngineText::lineFailure(run.read.lineFailure, run.read.port)
                        .contains(u"did not confirm the line settings 19200 8N1 within"))
            << row.name;
        EXPECT_TRUE(run.read.attempts.isEmpty()) << row.name;
    }
}

// A stop ends each kind of wait through a device server at once: the operation ends as stopped,
// not as what the wait's own end would have made of it (a server that did not confirm, a device
// that did not answer), and nothing more goes out. The server asks for the stop from its own
// thread as it takes what begins the wait.
TEST(NetworkSerialLine, AStopEndsEachKindOfWait)
{
    using Seen = FakeDeviceServer::Seen;
    // The device is at 9600 8E1: a read at 19200 8N1 and a write under it go unanswered.
    const DeviceSettings device{At9600E, 258, 5};
    FakeDeviceServer::Script neverConfirms{Mode::Rfc2217, device};
    neverConfirms.confirms = false;
    const struct
    {
        const char *name;
        FakeDeviceServer::Script script;
        bool write;
        std::function<bool(const Seen &)> stopWhen;
        int reads;
    } rows[] = {
        {"the confirmation of the line settings", neverConfirms, false,
         [](const Seen &seen) { return !seen.linesSet.isEmpty(); }, 0},
        {"a reply",
         {Mode::Rfc2217, device},
         false,
         [](const Seen &seen) { return seen.reads > 0; },
         1},
        {"a check",
         {Mode::Rfc2217, device},
         true,
         [](const Seen &seen) { return seen.writes > 0 && seen.reads > 0; },
         1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        FakeDeviceServer server(row.script);
        SystemClock clock;
        DeviceJob job(PortAddress::parse(server.url()), clock);
        const auto stopWhen = row.stopWhen;
        server.onSeen([&job, stopWhen](const Seen &seen) {
            if (stopWhen(seen))
                job.requestStop();
        });
        if (row.write) {
            const WriteResult result = job.write(At19200N, {At38400N, 7, 9});
            EXPECT_EQ(result.ending, WriteResult::Ending::Sent);
            EXPECT_EQ(result.check, WriteResult::Check::Stopped);
            EXPECT_EQ(result.checkAttempts.size(), 1);
        } else {
            const ReadResult result = job.read({At19200N, At38400N});
            EXPECT_EQ(result.ending, ReadResult::Ending::Stopped);
            EXPECT_EQ(result.lineFailure.kind, LineFailure::Kind::None);
            EXPECT_EQ(result.attempts.size(), row.reads);
        }
        job.release();
        EXPECT_EQ(server.seen().reads, row.reads);
    }
}

} // namespace
