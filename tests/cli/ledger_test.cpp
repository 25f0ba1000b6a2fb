// Several stations, one plan: ostrel-cli processes working one plan in a ledger on a real
// PostgreSQL server (the test program's own) against simulated devices, as benches of a line
// do. Every unit once, every address once (write frames counted at each device), whatever a
// station, the server or the network between does; the report from the ledger, a record file
// brought in and given back, two plans on one network, and a password that shows nowhere.
#include "fleet/Record.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/common/PostgresServerEnd.h"
#include "tests/common/TcpProxy.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>

using namespace CliTest;
using FleetTest::readFile;
using FleetTest::writeFile;
using Action = Devsim::FrameRecord::Action;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

// Longer than any of these runs takes on a loaded machine.
constexpr int RunMs = 180000;
// A station's claims last this long unless renewed: short, so that a station cut off lets its
// units go within the test's time.
constexpr int LeaseS = 3;
// The role the stations log in as, with only a station's rights, and its password, which must
// show in no output, trace or record.
const QString StationRole = QStringLiteral("bench_station");
const QString Password = QStringLiteral("Pw-7f3c-never-shown");
const Devsim::DeviceSettings Fresh = deviceAt(19200, Format::None8N1, 0, 0);

// One ostrel-cli process with the station's password in its environment, its output (both
// streams) read as it comes.
class Station
{
public:
    explicit Station(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), Password);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(OSTREL_CLI_PROGRAM), arguments);
        EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    }

    // Waits until the output holds text; false when the process ended or time ran out first.
    bool waitFor(const QByteArray &text, int count = 1, int timeoutMs = RunMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (m_output.count(text) < count) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return m_output.count(text) >= count;
            m_process.waitForReadyRead(100);
            m_output += m_process.readAll();
        }
        return true;
    }
    int finish(int timeoutMs = RunMs)
    {
        EXPECT_TRUE(m_process.waitForFinished(timeoutMs)) << output().toStdString();
        m_output += m_process.readAll();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
        m_output += m_process.readAll();
    }
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

// A station's bench: fresh devices connected one after another, each taken away soon after it
// was checked.
std::unique_ptr<Devsim::DeviceSimulator> bench(int devices)
{
    auto device = startDevice(Fresh);
    DevsimTest::lineUp(*device, devices);
    return device;
}

// "unit,address,channel,line,port": station units S-001... from 3001, bound units B-001... from
// 4001 at the given ports.
QByteArray planOf(int stationUnits, const QStringList &boundPorts = {})
{
    QByteArray plan = "unit,address,channel,line,port\r\n";
    for (int i = 1; i <= stationUnits; ++i)
        plan += QStringLiteral("S-%1,%2,5,19200-8N1,\r\n")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(3000 + i)
                    .toUtf8();
    for (int i = 1; i <= boundPorts.size(); ++i)
        plan += QStringLiteral("B-%1,%2,5,19200-8N1,%3\r\n")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(4000 + i)
                    .arg(boundPorts.at(i - 1))
                    .toUtf8();
    return plan;
}

class CliLedgerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (PostgresServer *server = PostgresServer::shared())
            server->createRole(StationRole, Password);
    }

    void SetUp() override
    {
        ASSERT_TRUE(DevsimTest::parityPreloadActive());
        m_server = PostgresServer::shared();
        ASSERT_NE(m_server, nullptr) << qPrintable(PostgresServer::sharedProblem());
        m_database = m_server->createDatabase();
        ASSERT_FALSE(m_database.isEmpty()) << qPrintable(m_server->problem());
        // The tables made by the database's owner, and a station's rights given to the role.
        const CliRun granted = runCli({"ledger", "grant", StationRole, "--ledger", admin()});
        ASSERT_EQ(granted.exitCode, 0) << granted.describe();
    }

    QString admin() const { return m_server->adminConnection(m_database); }
    // The stations' ledger: the role over TCP, the password only in PGPASSWORD.
    QString ledger(quint16 port = 0) const
    {
        return QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=%3 connect_timeout=2")
            .arg(port ? port : m_server->port())
            .arg(StationRole, m_database);
    }
    QStringList stationArguments(const QString &plan, const QString &port,
                                 const QString &ledgerText = {}) const
    {
        return {"provision",
                plan,
                "--ledger",
                ledgerText.isEmpty() ? ledger() : ledgerText,
                "--port",
                port,
                "--auto-next",
                "--line",
                "19200-8N1",
                "--lease",
                QString::number(LeaseS)};
    }
    // The plan's report from the ledger, as JSON.
    QJsonObject report(const QString &plan) const
    {
        const CliRun run = runCli({"report", "--ledger", admin(), "--plan", plan, "--json"});
        EXPECT_EQ(run.exitCode, 0) << run.describe();
        return run.json().value(0);
    }
    // Each station unit's address given to one device of the benches, none twice, none left.
    static void
    expectEachAddressOnce(const std::vector<std::unique_ptr<Devsim::DeviceSimulator>> &benches,
                          int units)
    {
        QList<int> given;
        int writes = 0;
        for (const auto &bench : benches) {
            writes += DevsimTest::appliedWrites(*bench);
            for (const Devsim::DeviceSettings &device : bench->lineupDevices())
                if (device.address != Fresh.address)
                    given << device.address;
        }
        std::sort(given.begin(), given.end());
        QList<int> planned;
        for (int i = 1; i <= units; ++i)
            planned << 3000 + i;
        EXPECT_EQ(given, planned);
        EXPECT_EQ(writes, units) << "each device written once";
    }

    PostgresServer *m_server = nullptr;
    QString m_database;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CliLedgerTest, FourStationsWorkOnePlanOfStationAndBoundUnitsOnceEach)
{
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> bound;
    QStringList boundPorts;
    for (int i = 0; i < 8; ++i) {
        bound.push_back(startDevice(Fresh));
        boundPorts << bound.back()->portPath();
    }
    const QString plan = writeFile(m_dir, "north-2027.csv", planOf(32, boundPorts));
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> benches;
    std::vector<std::unique_ptr<Station>> stations;
    const QString trace = m_dir.filePath("station-1.trace");
    for (int i = 0; i < 4; ++i) {
        benches.push_back(bench(32));
        QStringList arguments = stationArguments(plan, benches.back()->portPath());
        if (i == 0)
            arguments << "--trace" << trace;
        stations.push_back(std::make_unique<Station>(arguments));
    }
    QByteArray everything;
    for (auto &station : stations) {
        EXPECT_EQ(station->finish(), 0) << station->output().toStdString();
        everything += station->output();
    }

    expectEachAddressOnce(benches, 32);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(DevsimTest::appliedWrites(*bound[i]), 1) << "B-00" << i + 1;
        EXPECT_EQ(bound[i]->settings(), deviceAt(19200, Format::None8N1, 4001 + i, 5));
    }
    EXPECT_EQ(everything.count(": wrote 19200 8N1"), 40) << everything.toStdString();

    const QJsonObject whole = report(plan);
    const QJsonObject summary = whole.value("summary").toObject();
    EXPECT_EQ(summary.value("units").toInt(), 40);
    EXPECT_EQ(summary.value("verified").toInt(), 40);
    EXPECT_FALSE(whole.value("damaged").toBool());
    QSet<QString> workedAt;
    for (const QJsonValue &value : whole.value("units").toArray()) {
        const QJsonObject unit = value.toObject();
        EXPECT_EQ(unit.value("attempts").toInt(), 1) << unit.value("unit").toString().toStdString();
        workedAt.insert(unit.value("station").toString());
    }
    EXPECT_GE(workedAt.size(), 2) << "the units were worked at several stations";
    // The report is the same whichever station asks for it, by name or by file.
    const CliRun byName = runCli({"report", "--ledger", admin(), "--plan", "north-2027", "--csv"});
    const CliRun byFile = runCli({"report", "--ledger", admin(), "--plan", plan, "--csv"});
    EXPECT_EQ(byName.out, byFile.out);
    const CliRun planCheck = runCli({"plan", "--check", plan, "--ledger", admin()});
    EXPECT_EQ(planCheck.exitCode, 0) << planCheck.describe();
    EXPECT_TRUE(planCheck.out.contains("Units: 40; done: 40, to do: 0.")) << planCheck.describe();

    // The password shows nowhere: not in what the stations said, their trace, the report or
    // the record given back.
    const CliRun lines = runCli({"report", "--ledger", admin(), "--plan", "north-2027", "--jsonl"});
    EXPECT_EQ(lines.exitCode, 0) << lines.describe();
    // The plan's chain begins with a header of its own identity, as a record file's does.
    const std::optional<RecordHeader> header
        = RecordHeader::fromLine(lines.out.left(lines.out.indexOf('\n')));
    ASSERT_TRUE(header.has_value()) << lines.describe();
    EXPECT_FALSE(header->id.isNull());
    for (const QByteArray &text :
         {everything, readFile(trace), byName.out, byName.err, lines.out, lines.err})
        EXPECT_FALSE(text.contains(Password.toUtf8()));
    EXPECT_FALSE(readFile(trace).isEmpty());
    // A password given in the text is refused before anything is sent, and not repeated.
    const CliRun given = runCli({"report", "--ledger",
                                 QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
                                     .arg(StationRole, Password)
                                     .arg(m_server->port())
                                     .arg(m_database),
                                 "--plan", "north-2027"});
    EXPECT_EQ(given.exitCode, 2) << given.describe();
    EXPECT_TRUE(given.err.contains("gives a password")) << given.describe();
    EXPECT_FALSE((given.out + given.err).contains(Password.toUtf8()));
}

TEST_F(CliLedgerTest, AStationKilledMidUnitLeavesItInDoubtAndItsDeviceIsReadFirst)
{
    const QString plan = writeFile(m_dir, "doubt.csv", planOf(3));
    auto killed = bench(3);
    // The device takes the write and stops answering: the station waits for the read-back.
    Station first(stationArguments(plan, killed->portPath()));
    ASSERT_TRUE(
        DevsimTest::waitUntil([&] { return DevsimTest::appliedWrites(*killed) == 1; }, RunMs));
    killed->setMode(mode("silent"));
    // The read-back came and found nobody: the station is between its write and its outcome.
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            const QList<Devsim::FrameRecord> frames = killed->frames();
            return std::any_of(frames.begin(), frames.end(), [](const Devsim::FrameRecord &f) {
                return f.action == Action::Silent;
            });
        },
        RunMs));
    first.kill();
    killed->setMode(mode("ok"));

    // Started again on its bench, the station takes back what it held: the device there is
    // read first, found holding what was sent, and not written again.
    Station again(stationArguments(plan, killed->portPath()));
    EXPECT_EQ(again.finish(), 0) << again.output().toStdString();
    EXPECT_TRUE(again.output().contains("was not read back: connect that device"))
        << again.output().toStdString();
    EXPECT_TRUE(again.output().contains("not read back then; verified now"))
        << again.output().toStdString();
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> benches;
    benches.push_back(std::move(killed));
    expectEachAddressOnce(benches, 3);

    const QJsonObject whole = report(plan);
    EXPECT_EQ(whole.value("summary").toObject().value("verified").toInt(), 3);
    const QJsonObject doubted = whole.value("units").toArray().at(0).toObject();
    EXPECT_EQ(doubted.value("unit").toString(), "S-001");
    EXPECT_FALSE(doubted.value("written_time").isNull()) << "written then, checked now";
}

TEST_F(CliLedgerTest, TheServerStoppedAndStartedMidRunLosesAndDoublesNothing)
{
    const QString plan = writeFile(m_dir, "restart.csv", planOf(12));
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> benches;
    std::vector<std::unique_ptr<Station>> stations;
    for (int i = 0; i < 2; ++i) {
        benches.push_back(bench(12));
        stations.push_back(
            std::make_unique<Station>(stationArguments(plan, benches.back()->portPath())));
    }
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            return DevsimTest::appliedWrites(*benches[0]) + DevsimTest::appliedWrites(*benches[1])
                >= 3;
        },
        RunMs));
    ASSERT_TRUE(m_server->stop());
    // Each station stops before its next request, releases its port and says so.
    for (std::size_t i = 0; i < stations.size(); ++i) {
        ASSERT_TRUE(stations[i]->waitFor("Every port is released"))
            << stations[i]->output().toStdString();
        EXPECT_TRUE(DevsimTest::waitUntil([&] { return portFree(benches[i]->portPath()); }));
    }
    const int writesWhileAway
        = DevsimTest::appliedWrites(*benches[0]) + DevsimTest::appliedWrites(*benches[1]);
    ASSERT_TRUE(m_server->start()) << qPrintable(m_server->problem());
    for (auto &station : stations) {
        EXPECT_EQ(station->finish(), 0) << station->output().toStdString();
        EXPECT_TRUE(station->output().contains("the ledger is back"));
    }
    EXPECT_GE(writesWhileAway, 3);
    expectEachAddressOnce(benches, 12);
    EXPECT_EQ(report(plan).value("summary").toObject().value("verified").toInt(), 12);
}

TEST_F(CliLedgerTest, AStationCutFromTheServerStopsAndGoesOnWhenItIsBack)
{
    const QString plan = writeFile(m_dir, "cut.csv", planOf(10));
    TcpProxy proxy(quint16(m_server->port()));
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> benches;
    benches.push_back(bench(10));
    benches.push_back(bench(10));
    Station cut(stationArguments(plan, benches[0]->portPath(), ledger(proxy.port())));
    Station other(stationArguments(plan, benches[1]->portPath()));
    ASSERT_TRUE(
        DevsimTest::waitUntil([&] { return DevsimTest::appliedWrites(*benches[0]) >= 1; }, RunMs));
    proxy.stopForwarding();
    ASSERT_TRUE(cut.waitFor("Every port is released")) << cut.output().toStdString();
    EXPECT_TRUE(DevsimTest::waitUntil([&] { return portFree(benches[0]->portPath()); }));
    // The other station goes on meanwhile, with the units the cut one let go.
    const int before = DevsimTest::appliedWrites(*benches[1]);
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] { return DevsimTest::appliedWrites(*benches[1]) >= before + 2; }, RunMs));
    proxy.forwardAgain();
    EXPECT_EQ(cut.finish(), 0) << cut.output().toStdString();
    EXPECT_EQ(other.finish(), 0) << other.output().toStdString();
    EXPECT_TRUE(cut.output().contains("the ledger is back")) << cut.output().toStdString();
    expectEachAddressOnce(benches, 10);
    EXPECT_EQ(report(plan).value("summary").toObject().value("verified").toInt(), 10);
}

TEST_F(CliLedgerTest, APlanWhoseAddressesAnotherPlanGivesOnItsNetworkIsRefused)
{
    auto northDevice = startDevice(Fresh);
    auto southDevice = startDevice(Fresh);
    const auto planAt = [&](const char *name, const char *unit, const Devsim::DeviceSimulator &at) {
        return writeFile(
            m_dir, QString::fromLatin1(name),
            QStringLiteral("unit,address,channel,line,port\r\n%1,3001,5,19200-8N1,%2\r\n")
                .arg(QString::fromLatin1(unit), at.portPath())
                .toUtf8());
    };
    const QString north = planAt("north.csv", "N-001", *northDevice);
    const QString south = planAt("south.csv", "S-001", *southDevice);
    const CliRun stored = runCli({"provision", north, "--ledger", admin(), "--network", "site-a"});
    ASSERT_EQ(stored.exitCode, 0) << stored.describe();
    const CliRun refused = runCli({"provision", south, "--ledger", admin(), "--network", "site-a"});
    EXPECT_EQ(refused.exitCode, 2) << refused.describe();
    EXPECT_TRUE(refused.err.contains("address 3001 (S-001) is N-001 of the plan 'north'"))
        << refused.describe();
    EXPECT_EQ(DevsimTest::appliedWrites(*southDevice), 0) << "refused before any port opened";
    // On another network the same address is another device's.
    const CliRun elsewhere
        = runCli({"provision", south, "--ledger", admin(), "--network", "site-b"});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.describe();
    EXPECT_EQ(DevsimTest::appliedWrites(*northDevice), 1);
    EXPECT_EQ(DevsimTest::appliedWrites(*southDevice), 1);
}

// A record that cannot be read to its end while it is brought in leaves nothing of it in the
// ledger: brought in again once it reads, it comes in whole.
TEST_F(CliLedgerTest, ARecordThatFailsToReadIsBroughtInWholeOrNotAtAll)
{
#ifndef RECORD_FAULT_SHIM
    GTEST_SKIP() << "no fault shim on this system";
#else
    // More rows than go to the server in one statement, before the failing read.
    constexpr int Units = 3000;
    QByteArray planText = "unit,address,channel,line\r\n";
    for (int i = 1; i <= Units; ++i)
        planText += QStringLiteral("H-%1,%2,5,19200-8N1\r\n").arg(i, 4, 10, u'0').arg(i).toUtf8();
    const QString plan = writeFile(m_dir, "half.csv", planText);
    const QByteArray sha = QCryptographicHash::hash(planText, QCryptographicHash::Sha256).toHex();
    RecordHeader made = FleetTest::header(sha);
    made.planFile = plan;
    QList<RecordEntry> entries;
    for (int i = 1; i <= Units; ++i) {
        const QByteArray unit = QStringLiteral("H-%1").arg(i, 4, 10, u'0').toUtf8();
        entries << FleetTest::entry(unit.constData(), Outcome::Verified, FleetTest::settings(i),
                                    "2026-05-03T10:32:07.000Z", sha);
        entries.last().planFile = plan;
    }
    const QString record = m_dir.filePath("half.record.jsonl");
    ASSERT_EQ(FleetTest::appendTo(record, entries, made), std::nullopt);

    // The record is read whole twice, to check it, before its rows go to the server, each time
    // in pieces of 256 KiB and one read more at its end; the third reading fails at its last
    // piece, after more than a statement's rows were sent.
    const qint64 pieces = (QFileInfo(record).size() + 256 * 1024 - 1) / (256 * 1024);
    ASSERT_GE(pieces, 4);
    const QByteArray preload = qgetenv("LD_PRELOAD");
    qputenv("LD_PRELOAD", (preload.isEmpty() ? QByteArray() : preload + ':') + RECORD_FAULT_SHIM);
    qputenv("OSTREL_FAIL_CALL", "read");
    qputenv("OSTREL_FAIL_AFTER", QByteArray::number(2 * (pieces + 1) + pieces - 1));
    const CliRun failed = runCli({"ledger", "import", record, "--ledger", admin()});
    qunsetenv("OSTREL_FAIL_CALL");
    qunsetenv("OSTREL_FAIL_AFTER");
    preload.isEmpty() ? qunsetenv("LD_PRELOAD") : qputenv("LD_PRELOAD", preload);
    EXPECT_NE(failed.exitCode, 0) << failed.describe();
    EXPECT_FALSE(failed.out.contains("as the plan")) << failed.describe();

    const CliRun imported = runCli({"ledger", "import", record, "--ledger", admin()});
    ASSERT_EQ(imported.exitCode, 0) << imported.describe();
    const CliRun exported = runCli({"report", "--ledger", admin(), "--plan", "half", "--jsonl"});
    ASSERT_EQ(exported.exitCode, 0) << exported.describe();
    EXPECT_EQ(exported.out, readFile(record));
#endif
}

TEST_F(CliLedgerTest, ARecordBroughtInIsGivenBackLineForLine)
{
    // A record of the format before the chain, continued in this one, with a line cut short
    // and set aside: what users have.
    auto device = startDevice(Fresh);
    const QString plan
        = writeFile(m_dir, "old.csv",
                    "unit,address,channel,line,port\r\nO-001,3001,5,19200-8N1,"
                        + device->portPath().toUtf8() + "\r\nO-002,3002,5,19200-8N1,/dev/none\r\n");
    RecordEntry legacy;
    legacy.recordVersion = RecordEntry::LegacyVersion;
    legacy.time = QDateTime::currentDateTimeUtc();
    legacy.tool = QStringLiteral("ostrel-cli");
    legacy.unit = QStringLiteral("O-002");
    legacy.planFile = plan;
    legacy.planSha256
        = QCryptographicHash::hash(readFile(plan), QCryptographicHash::Sha256).toHex();
    legacy.outcome = Outcome::PortError;
    legacy.message = QStringLiteral("The serial port does not exist.");
    const QString record = writeFile(m_dir, "old.record.jsonl", legacy.toLine() + '\n');
    CliRun run = runCli({"provision", plan, "--record", record});
    ASSERT_EQ(run.exitCode, 3) << run.describe();
    QFile torn(record);
    ASSERT_TRUE(torn.open(QIODevice::Append));
    torn.write("{\"record_version\":2,\"kind\":\"outc");
    torn.close();
    run = runCli({"provision", plan, "--record", record});
    ASSERT_EQ(run.exitCode, 3) << run.describe();

    const CliRun imported = runCli({"ledger", "import", record, "--ledger", admin()});
    ASSERT_EQ(imported.exitCode, 0) << imported.describe();
    EXPECT_TRUE(imported.out.contains("as the plan 'old'")) << imported.describe();
    const CliRun exported = runCli({"report", "--ledger", admin(), "--plan", "old", "--jsonl"});
    ASSERT_EQ(exported.exitCode, 0) << exported.describe();
    EXPECT_EQ(exported.out, readFile(record));
    // Read back as any machine reads it, and twice refused.
    const QString back = writeFile(m_dir, "back.record.jsonl", exported.out);
    const CliRun fromFile = runCli({"report", back, "--plan", plan, "--json"});
    const CliRun fromLedger = runCli({"report", "--ledger", admin(), "--plan", "old", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(fromFile.out)["head"],
              QJsonDocument::fromJson(fromLedger.out)["head"]);
    const CliRun again = runCli({"ledger", "import", record, "--ledger", admin()});
    EXPECT_EQ(again.exitCode, 2) << again.describe();
    EXPECT_TRUE(again.err.contains("holds entries already")) << again.describe();
}
