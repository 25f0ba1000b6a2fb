// ostrel-cli against a device behind a device server (rfc2217://), served by the simulated
// device itself on loopback: the line settings travel to the server, so parity is real here.

#include "tests/cli/CliTestSupport.h"

#include "link/Frames.h"
#include "tools/devsim/Rfc2217DeviceServer.h"

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

// Port 0 lets the system pick a free port, so many servers can run side by side. A failed start is
// recorded with its reason, but the server is still returned. The caller owns it and must keep it
// alive while a client uses it.
std::unique_ptr<Devsim::Rfc2217DeviceServer> startServer(const Devsim::DeviceSettings &settings,
                                                         const char *modeText = "ok")
{
    auto server = std::make_unique<Devsim::Rfc2217DeviceServer>(settings, mode(modeText));
    QString error;
    EXPECT_TRUE(server->start({QStringLiteral("127.0.0.1"), 0}, &error)) << error.toStdString();
    return server;
}

// Uses the bound address, because the requested port 0 becomes a real number at start; call it
// after startServer().
QString urlOf(const Devsim::Rfc2217DeviceServer &server)
{
    return QStringLiteral("rfc2217://%1").arg(server.boundAddress().text());
}

// value(0) on an empty list gives an empty object, so a run without a report fails the check here
// and the caller can go on without a crash.
QJsonObject onlyReport(const CliRun &run)
{
    const QList<QJsonObject> reports = run.json();
    EXPECT_EQ(reports.size(), 1) << run.describe();
    return reports.value(0);
}

// Each row is read through a device server and, for comparison, on a local pseudo-terminal
// with the same device in the same mode: the outcomes must be the same.
TEST(CliRfc2217, ReadsAsOnALocalPortWithParityReal)
{
    // The local half of the comparison depends on the preload, for example to keep a device at
    // 19200 8E1 silent at 19200 8N1.
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    // Speeds rise and 8E1 comes before 8N1 at each, so 38400 8N1 is the sixth attempt.
    const QStringList wholeScanTo38400
        = {"9600 8E1 silent read",  "9600 8N1 silent read",  "19200 8E1 silent read",
           "19200 8N1 silent read", "38400 8E1 silent read", "38400 8N1 answered read"};
    const struct
    {
        const char *name;
        Devsim::DeviceSettings device;
        // The same text sets up both the server and the local simulator.
        const char *mode;
        QStringList arguments;
        int exitCode;
        QString error;
        QStringList attempts;
    } rows[] = {
        {"9600 8E1 on the first attempt",
         deviceAt(9600, Format::Even8E1),
         "ok",
         {},
         0,
         {},
         {"9600 8E1 answered read"}},
        {"38400 8N1 on the last attempt",
         deviceAt(38400, Format::None8N1),
         "ok",
         {},
         0,
         {},
         wholeScanTo38400},
        {"19200 8E1 is not found at 19200 8N1",
         deviceAt(19200, Format::Even8E1),
         "ok",
         {"--line", "19200-8N1"},
         1,
         "no-answer",
         {"19200 8N1 silent read"}},
        {"0xFF in both address bytes of the reply",
         deviceAt(9600, Format::None8N1, 65535, 31),
         "ok",
         {"--line", "9600-8N1"},
         0,
         {},
         {"9600 8N1 answered read"}},
        // Escaped on the way like any other, and noise all the same: no band has channel 255.
        {"0xFF as the channel of the reply",
         deviceAt(9600, Format::None8N1, 65535, 255),
         "ok",
         {"--line", "9600-8N1"},
         1,
         "no-answer",
         {"9600 8N1 garbled read"}},
        {"a late reply",
         deviceAt(19200, Format::None8N1),
         "late=400",
         {"--line", "19200-8N1"},
         0,
         {},
         {"19200 8N1 answered read"}},
        {"a reply cut short",
         deviceAt(19200, Format::None8N1),
         "short",
         {"--line", "19200-8N1"},
         1,
         "no-answer",
         {"19200 8N1 short read"}},
        {"noise, then the reply",
         deviceAt(19200, Format::None8N1),
         "noise",
         {"--line", "19200-8N1"},
         0,
         {},
         {"19200 8N1 answered read"}},
        {"noise alone at a line the device does not listen at",
         deviceAt(19200, Format::None8N1),
         "noise",
         {"--line", "9600-8N1"},
         1,
         "no-answer",
         {"9600 8N1 garbled read"}},
        {"a hang-up in the middle of the scan",
         deviceAt(38400, Format::None8N1),
         "hangup=2",
         {},
         3,
         "port-lost",
         {"9600 8E1 silent read", "9600 8N1 port-lost read"}},
    };

    // The four lists share the row's index. The runs are declared last and so are destroyed before
    // the devices they talk to.
    std::vector<std::unique_ptr<Devsim::Rfc2217DeviceServer>> servers;
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> locals;
    std::vector<std::unique_ptr<Process>> remoteRuns;
    std::vector<std::unique_ptr<Process>> localRuns;
    // Everything is started before the first run is waited for, so the waits for replies overlap
    // instead of adding up.
    for (const auto &row : rows) {
        servers.push_back(startServer(row.device, row.mode));
        locals.push_back(startDevice(row.device, mode(row.mode)));
        remoteRuns.push_back(std::make_unique<Process>(
            QStringList{"read", "--port", urlOf(*servers.back()), "--json"} + row.arguments));
        localRuns.push_back(std::make_unique<Process>(
            QStringList{"read", "--port", locals.back()->portPath(), "--json"} + row.arguments));
    }
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        // Both runs have ended before the server's record is examined below.
        const CliRun remote = remoteRuns[i]->finish();
        const CliRun local = localRuns[i]->finish();
        EXPECT_EQ(remote.exitCode, row.exitCode) << remote.describe();
        EXPECT_EQ(local.exitCode, row.exitCode) << local.describe();
        const QJsonObject report = onlyReport(remote);
        const QJsonObject localReport = onlyReport(local);
        EXPECT_EQ(report.value("port").toString(), urlOf(*servers[i]));
        EXPECT_EQ(report.value("error").toString(), row.error);
        EXPECT_EQ(localReport.value("error").toString(), row.error);
        EXPECT_EQ(attemptsOf(report), row.attempts);
        EXPECT_EQ(attemptsOf(localReport), row.attempts);
        if (row.exitCode == 0) {
            EXPECT_EQ(report.value("line").toString(), row.device.line.toString());
            // RFC 2217 runs over Telnet, where a data byte 0xFF is sent doubled. Address 65535 is
            // two such bytes and must arrive as one value, neither lengthened nor cut.
            EXPECT_EQ(report.value("address").toInt(), row.device.address);
            EXPECT_EQ(report.value("channel").toInt(), row.device.channel);
        }
        // Every request reached the device under the line the client asked for.
        QStringList asked;
        // The first two words of an attempt are its line: "9600 8E1 silent read" becomes "read
        // 9600 8E1".
        for (const QString &attempt : row.attempts)
            asked << QStringLiteral("read ") + attempt.section(u' ', 0, 1);
        // Attempts without a reply count too: in the hang-up row the server has recorded two
        // requests, the second being the one that lost the port.
        EXPECT_EQ(wire(*servers[i]), asked);
    }
}

// A device server that does not put the line where it is asked ends the read with its own
// message, before a single request goes out at settings nobody asked for.
TEST(CliRfc2217, DeviceServerThatDoesNotSetTheLine)
{
    const struct
    {
        const char *mode;
        // A fragment of the message; the rest is not compared. The scan begins at 9600 8E1, so a
        // server that kept 9600 8N1 differs in parity alone, and that must be enough to end the
        // read.
        QString says;
    } rows[] = {
        {"server-keeps-line", "kept 9600 8N1"},
        {"server-silent", "did not confirm the line settings"},
    };
    std::vector<std::unique_ptr<Devsim::Rfc2217DeviceServer>> servers;
    std::vector<std::unique_ptr<Process>> runs;
    for (const auto &row : rows) {
        servers.push_back(startServer(deviceAt(19200, Format::Even8E1), row.mode));
        runs.push_back(std::make_unique<Process>(
            QStringList{"read", "--port", urlOf(*servers.back()), "--json"}));
    }
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].mode);
        const CliRun run = runs[i]->finish();
        // Any failure code is accepted here; the message tells the two cases apart.
        EXPECT_NE(run.exitCode, 0) << run.describe();
        const QJsonObject report = onlyReport(run);
        EXPECT_FALSE(report.value("ok").toBool());
        EXPECT_TRUE(report.value("message").toString().contains(rows[i].says)) << run.describe();
        EXPECT_TRUE(servers[i]->frames().isEmpty()) << wire(*servers[i]).join(", ").toStdString();
    }
}

// Two runs follow each other on one server: the first moves the device, the second must find it
// without being told where it went.
TEST(CliRfc2217, WriteMovesTheDeviceAndTheCheckFindsItThere)
{
    const auto server = startServer(deviceAt(9600, Format::Even8E1, 258, 5));
    const QString url = urlOf(*server);
    // The --line option says where the device listens now and --set-line where it is to go. No
    // channel is given, so channel 5 must survive the write.
    const CliRun write = runCli({"write", "--port", url, "--line", "9600-8E1", "--set-line",
                                 "38400-8N1", "--set-address", "100"});
    EXPECT_EQ(write.exitCode, 0) << write.describe();
    EXPECT_EQ(write.outLines(),
              QStringList{url + ": wrote 38400 8N1, address 100, channel 5 (415 MHz), verified"});
    // Asks the simulated device itself, independently of the "verified" in the program's output.
    EXPECT_EQ(server->settings(), deviceAt(38400, Format::None8N1, 100, 5));
    // The device is read and written at the old line, then read once more at the new one, so the
    // check also shows that the line change took effect.
    EXPECT_EQ(wire(*server), (QStringList{"read 9600 8E1", "write 9600 8E1", "read 38400 8N1"}));

    // With no --line the whole scan runs, and 38400 8N1 is reached after five silent attempts.
    const CliRun read = runCli({"read", "--port", url});
    EXPECT_EQ(read.exitCode, 0) << read.describe();
    EXPECT_EQ(read.outLines(), QStringList{url + ": 38400 8N1, address 100, channel 5 (415 MHz)"});
}

} // namespace
