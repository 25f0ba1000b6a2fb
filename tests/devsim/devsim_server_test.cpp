// The simulated device behind its own device server, spoken to as a device server's client
// speaks: Telnet negotiation, line settings set from afar, frames judged by them.

#include "link/DeviceSession.h"
#include "link/Frames.h"
#include "link/LineFactory.h"
#include "link/TelnetCodec.h"
#include "tests/devsim/DevsimTestSupport.h"
#include "tools/devsim/Rfc2217DeviceServer.h"

#include <QProcess>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

using namespace DevsimTest;

namespace Telnet {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Command. The casts to int make the byte-sized verb and option print as numbers instead of
// characters.
void PrintTo(const Command &command, std::ostream *out)
{
    *out << int(command.verb) << ' ' << int(command.option) << " ["
         << command.payload.toHex(' ').toStdString() << ']';
}
} // namespace Telnet

namespace {

// Silence is only ever judged by listening this long for an answer that would be coming.
constexpr int ListenMs = 400;
// Limit for the server program to exit once it was asked to terminate.
constexpr int TerminateMs = 5000;
// A server confirms a request under the request's own code plus this offset, which tells the two
// directions apart.
constexpr quint8 ServerOffset = Rfc2217::ServerOffset;
// An option the server does not take up: offering it with WILL must bring DONT.
constexpr quint8 EchoOption = 1;
// The purge value for the transmit buffer, which holds bytes on their way from the client to the
// device.
constexpr quint8 PurgeTransmit = 2;

using Telnet::Command;

Command option(quint8 verb, quint8 option)
{
    return {verb, option, {}};
}

// A subnegotiation of the COM port option. The payload starts with the code of the request or
// answer, and its value follows.
Command comPort(QByteArray payload)
{
    return {Telnet::Sb, Telnet::ComPortOption, payload};
}

// Fits the codes whose value is a single byte: data size, parity, stop size and purge. A baud rate
// takes four bytes and goes through baudValue instead.
QByteArray answerPayload(int code, int value)
{
    QByteArray payload;
    payload.append(char(code)).append(char(value));
    return payload;
}

// The rate as four bytes in network order: 9600 is 0x2580 and gives 00 00 25 80. The array may
// start uninitialized because qToBigEndian fills all four bytes.
QByteArray baudValue(quint32 baud)
{
    QByteArray value(4, Qt::Uninitialized);
    qToBigEndian(baud, value.data());
    return value;
}

// The confirmations a server gives for a line of baud, 8 data bits, parity, 1 stop bit.
QList<Command> confirmations(quint32 baud, quint8 parity)
{
    // The order is that of Client::lineRequests. The tests compare whole lists, so a change of
    // order in one has to be made in the other.
    return {comPort(char(Rfc2217::SetBaudrate + ServerOffset) + baudValue(baud)),
            comPort(answerPayload(Rfc2217::SetDatasize + ServerOffset, 8)),
            comPort(answerPayload(Rfc2217::SetParity + ServerOffset, parity)),
            comPort(answerPayload(Rfc2217::SetStopsize + ServerOffset, 1))};
}

// A device server's client over a plain socket: what it receives is split into data and
// Telnet commands by the same codec the program uses, and kept raw besides.
class Client
{
public:
    // Connects blocking, since no event loop runs in these tests. A failure is only recorded,
    // which lets a test expect that a server can no longer be reached.
    explicit Client(const Devsim::ListenAddress &address)
    {
        m_socket.connectToHost(address.host, address.port);
        m_connected = m_socket.waitForConnected(PatienceMs);
    }

    // How the connection attempt ended; it stays true after the server closes the connection. The
    // present state is what open() tells.
    bool connected() const { return m_connected; }
    bool open() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // The wait is what pushes the bytes out: QTcpSocket buffers writes, and no event loop is there
    // to flush them.
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(PatienceMs);
    }

    // Offers both options the way a device server's client does.
    void negotiate()
    {
        // Each of the three commands gets one answer, so a test that does not clear commands finds
        // three entries ahead of the line confirmations.
        send(Telnet::command(Telnet::Will, Telnet::ComPortOption)
             + Telnet::command(Telnet::Will, Telnet::Binary)
             + Telnet::command(Telnet::Do, Telnet::Binary));
    }

    // Only builds the bytes, so that a test can join a frame to them and send both in one write.
    static QByteArray lineRequests(quint32 baud, quint8 parity)
    {
        return Rfc2217::setBaudrate(baud)
            + Rfc2217::request(Rfc2217::SetDatasize, Rfc2217::Datasize8)
            + Rfc2217::request(Rfc2217::SetParity, parity)
            + Rfc2217::request(Rfc2217::SetStopsize, Rfc2217::Stopsize1);
    }

    // Reads until done holds or timeoutMs pass; false when done never held.
    template<typename Done>
    bool collect(Done done, int timeoutMs = PatienceMs)
    {
        // The condition is tried before any waiting, so what an earlier call already received
        // counts.
        const QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            // When the connection is gone, the condition is asked once more rather than taken as
            // failed: closedByServer waits for just that state.
            if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
                return done();
            // The deadline can run out between the check above and this call, hence the lower
            // bound of 1 ms. Each round waits only for the time left, so many small arrivals do
            // not stretch the limit.
            if (m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                take(m_socket.readAll());
        }
        return true;
    }
    // Everything that comes within ms.
    void listen(int ms)
    {
        // A condition that never holds uses up the whole time, unless the connection closes first.
        collect([] { return false; }, ms);
    }

    bool closedByServer()
    {
        // The result of collect is not needed, because the state is read afresh below. Bytes that
        // come before the close are still kept in data and raw.
        collect([&] { return m_socket.state() != QAbstractSocket::ConnectedState; });
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

    // Payload with the Telnet layer taken off. This and the two members below gather everything
    // since the connection was made, until a test clears them.
    QByteArray data;
    QByteArray raw;
    QList<Command> commands;

private:
    void take(const QByteArray &bytes)
    {
        // Kept before decoding, so that raw also shows bytes the codec refuses.
        raw += bytes;
        EXPECT_TRUE(m_receiver.feed(bytes, data, commands)) << bytes.toHex(' ').toStdString();
    }

    QTcpSocket m_socket;
    // One receiver serves the whole connection, because a read from the socket may end anywhere in
    // the stream, even inside a command.
    Telnet::Receiver m_receiver;
    bool m_connected = false;
};

// Each test starts its own server inside the process and talks to it through Client. A test may
// call start again: the assignment destroys the former server, so clients of it should be gone by
// then.
class ServerTest : public ::testing::Test
{
protected:
    void start(const Devsim::DeviceSettings &settings, const char *modeText = "ok")
    {
        const std::optional<Devsim::Mode> mode = Devsim::Mode::parse(QString::fromLatin1(modeText));
        ASSERT_TRUE(mode) << modeText;
        server = std::make_unique<Devsim::Rfc2217DeviceServer>(settings, *mode);
        QString error;
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        // The port chosen is read from boundAddress afterwards.
        ASSERT_TRUE(server->start({QStringLiteral("127.0.0.1"), 0}, &error)) << error.toStdString();
        ASSERT_NE(server->boundAddress().port, 0);
    }

    std::unique_ptr<Client> connect()
    {
        auto client = std::make_unique<Client>(server->boundAddress());
        EXPECT_TRUE(client->connected());
        return client;
    }

    std::unique_ptr<Devsim::Rfc2217DeviceServer> server;
};

TEST_F(ServerTest, AnswersTheNegotiationAndConfirmsTheLineAsked)
{
    start(deviceAt(19200, DeviceModel::Format::Even8E1));
    const std::unique_ptr<Client> client = connect();
    client->negotiate();
    client->send(Telnet::command(Telnet::Will, EchoOption));
    const QList<Command> agreed
        = {option(Telnet::Do, Telnet::ComPortOption), option(Telnet::Do, Telnet::Binary),
           option(Telnet::Will, Telnet::Binary), option(Telnet::Dont, EchoOption)};
    // Waiting for at least the expected number leaves it to the comparison below to catch a
    // surplus command that came along.
    ASSERT_TRUE(client->collect([&] { return client->commands.size() >= agreed.size(); }));
    EXPECT_EQ(client->commands, agreed);

    const struct
    {
        const char *name;
        quint32 baud;
        quint8 parity;
    } rows[] = {{"9600 8E1", 9600, Rfc2217::ParityEven},
                {"38400 8N1", 38400, Rfc2217::ParityNone},
                {"19200 8E1", 19200, Rfc2217::ParityEven}};
    for (const auto &row : rows) {
        // Drops the answers of the step before; otherwise they would count towards the number
        // waited for.
        client->commands.clear();
        client->send(Client::lineRequests(row.baud, row.parity));
        const QList<Command> expected = confirmations(row.baud, row.parity);
        ASSERT_TRUE(client->collect([&] { return client->commands.size() >= expected.size(); }))
            << row.name;
        EXPECT_EQ(client->commands, expected) << row.name;
    }

    // Asking with 0 changes nothing and tells what the line has.
    client->commands.clear();
    client->send(Rfc2217::setBaudrate(0));
    ASSERT_TRUE(client->collect([&] { return !client->commands.isEmpty(); }));
    // 19200 is what the last row set, so a row added after it changes this expectation. Only the
    // baud rate was asked for, hence only the first confirmation.
    EXPECT_EQ(client->commands.first(), confirmations(19200, Rfc2217::ParityEven).first());
}

// Every frame counts for the line the client set before it, parity included; the reply's 0xFF
// bytes reach the client doubled and come out whole.
TEST_F(ServerTest, JudgesEveryFrameByTheLineTheClientSet)
{
    // Address and channel consist of 0xFF bytes alone, the value Telnet reserves for starting a
    // command. The reply's three such bytes therefore travel as six.
    constexpr int AllOnesAddress = 0xFFFF;
    constexpr int AllOnesChannel = 0xFF;
    start(deviceAt(19200, DeviceModel::Format::Even8E1, AllOnesAddress, AllOnesChannel));
    const QByteArray reply = bytes("D451FFFFFFA5");
    const struct
    {
        const char *line;
        quint32 baud;
        quint8 parity;
        bool answered;
    } rows[] = {
        {"19200 8N1", 19200, Rfc2217::ParityNone, false},
        {"9600 8E1", 9600, Rfc2217::ParityEven, false},
        {"19200 8E1", 19200, Rfc2217::ParityEven, true},
        {"38400 8E1", 38400, Rfc2217::ParityEven, false},
    };
    const std::unique_ptr<Client> client = connect();
    client->negotiate();
    int frames = 0;
    for (const auto &row : rows) {
        client->data.clear();
        client->raw.clear();
        // Settings and frame go out in one write, so the server has to apply the settings in
        // stream order before it judges the frame.
        client->send(Client::lineRequests(row.baud, row.parity) + Frames::readRequest());
        // The server lives through all rows and its frame count goes on, so the number to wait for
        // grows with each row. An unanswered frame is counted too.
        ASSERT_TRUE(server->waitForFrames(++frames, PatienceMs)) << row.line;
        EXPECT_EQ(server->frames().last().line.text(), QString::fromLatin1(row.line));
        // An expected reply ends the wait as soon as it is complete, while its absence takes the
        // full listening time to show.
        if (row.answered)
            client->collect([&] { return client->data.size() >= reply.size(); });
        else
            client->listen(ListenMs);
        EXPECT_EQ(client->data, row.answered ? reply : QByteArray()) << row.line;
        // The confirmations of the line settings come first in raw, so only its end can be
        // compared.
        if (row.answered)
            EXPECT_TRUE(client->raw.endsWith(bytes("D451FFFFFFFFFFFFA5")))
                << client->raw.toHex(' ').toStdString();
    }
}

// The device's late reply goes out at the line it answered; the program has set the server's
// line to other settings meanwhile, so the server's receiver makes noise of it.
TEST_F(ServerTest, AReplyArrivesGarbledAtLineSettingsOtherThanItsOwn)
{
    // The two settings differ in speed and in format. The session tries them in this order, so the
    // first attempt is the one the device understands.
    const DeviceModel::LineSettings own{9600, DeviceModel::Format::None8N1};
    const DeviceModel::LineSettings other{19200, DeviceModel::Format::Even8E1};
    const struct
    {
        const char *name;
        const char *mode;
        ReadResult::Ending ending;
    } rows[] = {
        {"a reply before the line moves on", "late=400", ReadResult::Ending::Answered},
        {"a reply after the next request went out", "late=1500", ReadResult::Ending::NoAnswer},
    };
    for (const auto &row : rows) {
        // A delay of 400 ms still falls within the first attempt. With 1500 ms the session has
        // moved on to the second, and the bytes arrive there.
        start(deviceAt(own.baud, own.format), row.mode);
        const PortAddress port
            = PortAddress::parse(QStringLiteral("rfc2217://%1").arg(server->boundAddress().text()));
        SystemClock clock;
        DeviceSession session(LineFactory::create(port), clock);
        ASSERT_TRUE(session.open(port)) << row.name;
        const ReadResult result = session.read({own, other});
        EXPECT_EQ(result.ending, row.ending) << row.name;
        if (row.ending == ReadResult::Ending::Answered) {
            EXPECT_EQ(result.device->line, own) << row.name;
            continue;
        }
        // Has to stop the test on a mismatch, because the next line reads the second attempt.
        ASSERT_EQ(result.attempts.size(), 2) << row.name;
        EXPECT_EQ(result.attempts[1].outcome, AttemptOutcome::Garbled) << row.name;
    }
}

// A device server of its own misbehaves before the device is reached at all.
TEST_F(ServerTest, DeviceServerModes)
{
    // Differs from the device's 9600 8N1 in both speed and parity, so a server that obeyed could
    // not pass for one that kept its line.
    const QByteArray asked = Client::lineRequests(38400, Rfc2217::ParityEven);
    {
        SCOPED_TRACE("server-keeps-line");
        start(deviceAt(9600, DeviceModel::Format::None8N1), "server-keeps-line");
        const std::unique_ptr<Client> client = connect();
        client->negotiate();
        client->send(asked);
        const QList<Command> kept = confirmations(9600, Rfc2217::ParityNone);
        // Three answers to the negotiation precede the four confirmations, which makes seven
        // commands; mid(3) then leaves the confirmations.
        ASSERT_TRUE(client->collect([&] { return client->commands.size() >= 3 + kept.size(); }));
        EXPECT_EQ(client->commands.mid(3), kept);
        // The line stays where it was kept, and the device is judged there.
        client->send(Frames::readRequest());
        ASSERT_TRUE(server->waitForFrames(1, PatienceMs));
        EXPECT_EQ(server->frames().last().line.text(), QStringLiteral("9600 8N1"));
    }
    {
        SCOPED_TRACE("server-silent");
        start(deviceAt(9600, DeviceModel::Format::None8N1), "server-silent");
        const std::unique_ptr<Client> client = connect();
        client->negotiate();
        client->send(asked);
        client->listen(ListenMs);
        // Checked on raw, since data would be empty even if the server had answered the
        // negotiation.
        EXPECT_TRUE(client->raw.isEmpty()) << client->raw.toHex(' ').toStdString();
        EXPECT_TRUE(client->open()) << "the connection was not kept";
    }
}

// The device's own misbehaviours come through the server as they come through a
// pseudo-terminal.
TEST_F(ServerTest, DeviceModesShapeTheAnswer)
{
    // Address 258 is 0x0102 and gives the bytes 01 02; channel 5 gives 05.
    const QByteArray reply = bytes("D451010205A5");
    const struct
    {
        const char *mode;
        QByteArray expected;
    } rows[] = {
        {"ok", reply},
        {"silent", {}},
        {"wrong-marker", bytes("D452010205A5")},
        {"short", bytes("D45101")},
        {"late=150", reply},
        {"glitch=2", bytes("0000") + reply},
    };
    for (const auto &row : rows) {
        start(deviceAt(19200, DeviceModel::Format::None8N1, 258, 5), row.mode);
        const std::unique_ptr<Client> client = connect();
        client->negotiate();
        client->send(Client::lineRequests(19200, Rfc2217::ParityNone) + Frames::readRequest());
        // Asks for more than a whole reply on purpose: a plain six-byte answer then never ends the
        // wait, and surplus bytes within the 800 ms would show. The delay of 150 ms fits in as
        // well.
        client->collect([&] { return client->data.size() > reply.size(); }, ListenMs * 2);
        EXPECT_EQ(client->data, row.expected) << row.mode;
    }

    // A line that goes dead takes the connection with it, and there is none to be had after.
    start(deviceAt(19200, DeviceModel::Format::None8N1, 258, 5), "hangup=1");
    const std::unique_ptr<Client> client = connect();
    client->negotiate();
    client->send(Client::lineRequests(19200, Rfc2217::ParityNone) + Frames::readRequest());
    // Has to come before the checks below, as it is the step that waits for the hangup to happen.
    EXPECT_TRUE(client->closedByServer());
    EXPECT_TRUE(client->data.isEmpty()) << client->data.toHex(' ').toStdString();
    EXPECT_TRUE(server->hungUp());
    EXPECT_FALSE(Client(server->boundAddress()).connected());
}

TEST_F(ServerTest, PurgeForgetsAHalfFrameAndOneClientIsServedAtATime)
{
    start(deviceAt(9600, DeviceModel::Format::None8N1, 258, 5));
    const std::unique_ptr<Client> client = connect();
    client->negotiate();
    client->send(Client::lineRequests(9600, Rfc2217::ParityNone));

    // The first client stays connected meanwhile. The second is accepted and then closed, and the
    // rows below show that the first is still served.
    const std::unique_ptr<Client> second = connect();
    EXPECT_TRUE(second->closedByServer());

    const QByteArray halfFrame = Frames::readRequest().left(2);
    // Sent between the half frame and the whole one in the same write, so only its place in the
    // stream decides which bytes are forgotten.
    const QByteArray purge = Rfc2217::request(Rfc2217::PurgeData, PurgeTransmit);
    const struct
    {
        const char *name;
        QByteArray sent;
        bool answered;
    } rows[] = {
        {"half a frame then a whole one: one frame of neither", halfFrame + Frames::readRequest(),
         false},
        {"half a frame purged, then a whole one", halfFrame + purge + Frames::readRequest(), true},
    };
    for (const auto &row : rows) {
        client->data.clear();
        client->send(row.sent);
        // Both rows listen for the full time, so the row without an answer gets the same chance to
        // show one.
        client->listen(ListenMs);
        EXPECT_EQ(client->data.isEmpty(), !row.answered) << row.name;
    }
    // Commands are never cleared in this test, so the confirmation is looked for among those of
    // the negotiation and the line.
    EXPECT_TRUE(client->commands.contains(
        comPort(answerPayload(Rfc2217::PurgeData + ServerOffset, PurgeTransmit))));
}

// A port alone means 127.0.0.1. An IPv6 address needs brackets, since in ::1:5 the port could not
// be told from the address. The name localhost is taken but gateway is not, and 65536 is one above
// the highest port.
TEST(ListenAddress, ParsedAndJudged)
{
    const struct
    {
        const char *text;
        bool valid;
        const char *bound;
        bool loopback;
    } rows[] = {
        {"127.0.0.1:0", true, "127.0.0.1:0", true},
        {"4000", true, "127.0.0.1:4000", true},
        {"localhost:4000", true, "localhost:4000", true},
        {"127.1.2.3:1", true, "127.1.2.3:1", true},
        {"[::1]:5", true, "[::1]:5", true},
        {"[::ffff:127.0.0.1]:5", true, "[::ffff:127.0.0.1]:5", true},
        {"0.0.0.0:2217", true, "0.0.0.0:2217", false},
        {"[::]:2217", true, "[::]:2217", false},
        {"192.168.1.5:2217", true, "192.168.1.5:2217", false},
        {"::1:5", false, "", false},
        {"gateway:2217", false, "", false},
        {"127.0.0.1:65536", false, "", false},
        {"127.0.0.1:", false, "", false},
        {"127.0.0.1:+5", false, "", false},
        {"", false, "", false},
    };
    for (const auto &row : rows) {
        const std::optional<Devsim::ListenAddress> address
            = Devsim::ListenAddress::parse(QString::fromLatin1(row.text));
        ASSERT_EQ(address.has_value(), row.valid) << row.text;
        // Refused texts have no address to look at; their empty bound and false loopback are
        // placeholders.
        if (!address)
            continue;
        EXPECT_EQ(address->text(), QString::fromLatin1(row.bound)) << row.text;
        EXPECT_EQ(address->isLoopback(), row.loopback) << row.text;
    }
}

// The program prints the address it bound first, for scripts to take, and serves there.
TEST(DevsimServerProgram, PrintsTheAddressBoundAndServesThere)
{
    QProcess program;
    program.start(QStringLiteral(OSTREL_DEVSIM_PROGRAM),
                  {QStringLiteral("--rfc2217"), QStringLiteral("127.0.0.1:0"),
                   QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--format"),
                   QStringLiteral("8E1"), QStringLiteral("--address"), QStringLiteral("258"),
                   QStringLiteral("--channel"), QStringLiteral("5")});
    // QProcess takes in output only while one of its wait functions or an event loop runs, so the
    // condition does the reading itself. It holds once a whole line is there, not just part of
    // one.
    ASSERT_TRUE(waitUntil([&] {
        program.waitForReadyRead(PollStepMs);
        return program.canReadLine();
    })) << program.readAllStandardError().toStdString();
    const QString first = QString::fromLocal8Bit(program.readLine()).trimmed();
    const QString prefix = QStringLiteral("listening on 127.0.0.1:");
    ASSERT_TRUE(first.startsWith(prefix)) << first.toStdString();
    // Split at spaces, the line has "listening" as field 0, "on" as field 1 and the address from
    // field 2 on.
    const std::optional<Devsim::ListenAddress> address
        = Devsim::ListenAddress::parse(first.section(u' ', 2));
    ASSERT_TRUE(address) << first.toStdString();

    {
        // The inner scope closes the connection before the program is told to end.
        Client client(*address);
        ASSERT_TRUE(client.connected());
        client.negotiate();
        client.send(Client::lineRequests(9600, Rfc2217::ParityEven) + Frames::readRequest());
        client.collect([&] { return client.data.size() >= Frames::ReplyLength; });
        EXPECT_EQ(client.data, bytes("D451010205A5"));
    }

    // On Unix this sends SIGTERM. The exit code 0 expected below means that the program has to
    // handle the signal and leave in the normal way.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(TerminateMs));
    EXPECT_EQ(program.exitCode(), 0);
    // The first line was read above, so this is what the program printed while serving.
    const QString log = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(log.contains(QStringLiteral("line 9600 8E1  answered"))) << log.toStdString();
    // The parity note belongs to the pseudo-terminal only.
    EXPECT_TRUE(program.readAllStandardError().isEmpty());
}

} // namespace
