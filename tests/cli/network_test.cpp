// ostrel-cli on devices behind a device server: scripted servers on loopback in the test, the
// program as a technician runs it.

#include "tests/cli/CliTestSupport.h"
#include "tests/common/FakeDeviceServer.h"

using namespace CliTest;
using DeviceModel::Format;
using Mode = FakeDeviceServer::Mode;

namespace {

// The exit codes a script sees.
constexpr int Success = 0;
// What the program returns when a port text in the arguments cannot be used, as opposed to a port
// that fails once it is tried.
constexpr int Usage = 2;
constexpr int PortFailure = 3;

// Address 258 is 0x0102, two different bytes, so a report that lost or swapped a byte would show
// another number: 2 or 513 instead of 258.
const DeviceModel::DeviceSettings At19200{{19200, Format::None8N1}, 258, 5};

TEST(CliNetwork, ReadsAndWritesThroughADeviceServer)
{
    // Each row is one run of the program against its own server. In the second row the server
    // stays at 9600 8N1 although 19200 8N1 is asked for, so the run has to end with exit code 3
    // and name both lines.
    const struct Row
    {
        const char *name;
        std::optional<FakeDeviceServer::Script> script; // none: a port nothing listens on
        QStringList arguments; // PORT stands for the server's port text
        int exitCode;
        // Null means the key must be there and hold null. An absent key reads as Undefined, which
        // does not compare equal to Null.
        QJsonValue line;
        const char *messageHas;
        // Set only in rows that write; left empty, the server's device is not looked at.
        std::optional<int> addressAfter;
    } rows[] = {
        {"a device is found at the line the server confirms",
         FakeDeviceServer::Script{Mode::Rfc2217, At19200},
         {"read", "--line", "9600-8E1", "--line", "19200-8N1"},
         Success,
         "19200 8N1",
         "19200 8N1, address 258, channel 5 (415 MHz)",
         std::nullopt},
        {"a server that keeps its line is a port problem",
         FakeDeviceServer::Script{Mode::KeepsLine, At19200},
         {"read", "--line", "19200-8N1"},
         PortFailure,
         QJsonValue::Null,
         "kept 9600 8N1 when asked for 19200 8N1",
         std::nullopt},
        {"a refused connection is a port problem",
         std::nullopt,
         {"read"},
         PortFailure,
         QJsonValue::Null,
         "refused the connection",
         std::nullopt},
        {"a write goes out at the confirmed line and is read back",
         FakeDeviceServer::Script{Mode::Rfc2217, At19200},
         {"write", "--line", "19200-8N1", "--set-address", "100"},
         Success,
         "19200 8N1",
         "address 100, channel 5 (415 MHz), verified",
         100},
        {"a raw port reports no line settings of its own",
         FakeDeviceServer::Script{Mode::RawTcp, At19200},
         {"read"},
         Success,
         QJsonValue::Null,
         "address 258, channel 5 (415 MHz), at the line settings fixed at the device server",
         std::nullopt},
        {"a raw port's write says the server's line must follow",
         FakeDeviceServer::Script{Mode::RawTcp, At19200},
         {"write", "--set-line", "38400-8N1", "--set-address", "7"},
         Success,
         QJsonValue::Null,
         "the device server's own line settings must now be 38400 8N1",
         7},
    };

    // These three lists share the index of rows, so each row must add one element to each, even
    // the row without a server. The servers are declared before the processes and therefore
    // outlive them.
    std::vector<std::unique_ptr<FakeDeviceServer>> servers;
    std::vector<std::unique_ptr<Process>> processes;
    QStringList ports;
    for (const Row &row : rows) {
        // The scheme in capitals: the report names the port exactly as it was typed.
        QString port = QStringLiteral("RFC2217://127.0.0.1:%1").arg(FakeDeviceServer::closedPort());
        // The null entry keeps the index in step, and the address of the closed port made above
        // stays in use.
        servers.push_back(row.script ? std::make_unique<FakeDeviceServer>(*row.script) : nullptr);
        // Only the scheme is changed; a text that does not contain rfc2217 passes through as it
        // is.
        if (servers.back())
            port = servers.back()->url().replace(QStringLiteral("rfc2217"),
                                                 QStringLiteral("RFC2217"));
        ports << port;
        // Every program is started in this loop and waited for in the next, so the rows run side
        // by side and a slow one does not hold up the start of the others.
        processes.push_back(
            std::make_unique<Process>(row.arguments + QStringList{"--port", port, "--json"}));
    }
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        const CliRun run = processes[i]->finish();
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name << "\n" << run.describe();
        const QList<QJsonObject> reports = run.json();
        ASSERT_EQ(reports.size(), 1) << row.name << "\n" << run.describe();
        const QJsonObject &report = reports.first();
        EXPECT_EQ(report.value("port").toString(), ports[i]) << row.name;
        EXPECT_EQ(report.value("line"), row.line) << row.name << "\n" << run.describe();
        EXPECT_TRUE(
            report.value("message").toString().contains(QString::fromLatin1(row.messageHas)))
            << row.name << "\n"
            << run.describe();
        // A failed run must name the port in the message too, not just in the port field checked
        // above.
        if (row.exitCode != Success)
            EXPECT_TRUE(report.value("message").toString().contains(ports[i])) << row.name;
        // Asks the server's device rather than the report, so a write that was only claimed to be
        // verified fails here.
        if (row.addressAfter)
            EXPECT_EQ(servers[i]->seen().device.address, *row.addressAfter) << row.name;
    }
}

// One run gets three ports of two kinds. The devices hold different addresses, 11, 22 and 33, so
// an answer credited to the wrong port shows.
TEST(CliNetwork, DeviceServersRunBesideLocalPorts)
{
    const std::unique_ptr<Devsim::DeviceSimulator> local
        = startDevice(DevsimTest::deviceAt(9600, Format::Even8E1, 11, 1));
    FakeDeviceServer first({Mode::Rfc2217, {{9600, Format::Even8E1}, 22, 2}});
    FakeDeviceServer second({Mode::Rfc2217, {{9600, Format::Even8E1}, 33, 3}});
    const CliRun run = runCli({"read", "--line", "9600-8E1", "--json", "--port", local->portPath(),
                               "--port", first.url(), "--port", second.url()});
    EXPECT_EQ(run.exitCode, Success) << run.describe();
    // Keyed by port, so the order in which the ports finish does not matter. A port without a
    // report leaves the map short and the comparison fails.
    QMap<QString, int> addresses;
    for (const QJsonObject &report : run.json())
        addresses.insert(report.value("port").toString(), report.value("address").toInt());
    EXPECT_EQ(addresses,
              (QMap<QString, int>{{local->portPath(), 11}, {first.url(), 22}, {second.url(), 33}}))
        << run.describe();
}

TEST(CliNetwork, PortTextsThatNameNoServerPortAreUsageErrors)
{
    // One fault per row: no port number, a number above 65535, and an IPv6 address whose bracket
    // is never closed.
    const struct
    {
        const char *port;
        const char *messageHas;
    } rows[] = {
        {"rfc2217://127.0.0.1", "has no port number"},
        {"tcp://127.0.0.1:99999", "from 1 to 65535"},
        {"rfc2217://[::1:4000", "closing bracket"},
    };
    for (const auto &row : rows) {
        const CliRun run = runCli({"read", "--port", row.port});
        EXPECT_EQ(run.exitCode, Usage) << row.port << "\n" << run.describe();
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(QString::fromLatin1(row.messageHas)))
            << run.describe();
        // The message has to repeat the text as given, so that the bad one can be found among
        // several ports.
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(QString::fromLatin1(row.port)))
            << run.describe();
    }
}

} // namespace
