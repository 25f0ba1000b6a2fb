// The record under faults, through ostrel-cli as a process: a disk that fails the record's
// writes or flushes, a full disk, the file size limit, the record's folder removed, a file that
// is no record, a record another run holds, kills at random moments, Ctrl+C after a write. Each
// case is judged on the devices (the writes each took), on what the program said, and on the
// record: nothing is claimed that is not on disk, no request goes out without its intent on
// disk, and the resume finishes with every device written at most once.
#include "fleet/Record.h"
#include "fleet/RecordFile.h"
#include "tests/cli/CliTestSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <thread>

using namespace CliTest;
using Action = Devsim::FrameRecord::Action;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

constexpr int ExitRecordFailure = 7;
constexpr int Units = 3;
const Devsim::DeviceSettings Fresh = deviceAt(9600, Format::Even8E1, 0, 0);

// A run of ostrel-cli under a wrapper (a shell that sets a limit, a mount namespace) and with
// more in its environment; its own process.
class FaultRun
{
public:
    FaultRun(const QStringList &arguments, const QStringList &environment = {},
             const QString &wrapper = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment) {
            const QString key = pair.section(u'=', 0, 0);
            QString value = pair.section(u'=', 1);
            // A shim goes behind the guard the test runs with.
            if (key == QLatin1String("LD_PRELOAD") && env.contains(key))
                value = env.value(key) + u':' + value;
            env.insert(key, value);
        }
        m_process.setProcessEnvironment(env);
        if (wrapper.isEmpty()) {
            m_process.start(QStringLiteral(OSTREL_CLI_PROGRAM), arguments);
        } else {
            // The wrapper ends with exec "$0" "$@": the program and its arguments.
            m_process.start(QStringLiteral("sh"),
                            QStringList{"-c", wrapper, OSTREL_CLI_PROGRAM} + arguments);
        }
        EXPECT_TRUE(m_process.waitForStarted());
    }
    qint64 pid() const { return m_process.processId(); }
    CliRun finish()
    {
        CliRun run;
        EXPECT_TRUE(m_process.waitForFinished(FinishMs));
        run.exitCode = m_process.exitCode();
        run.exitStatus = m_process.exitStatus();
        run.out = m_process.readAllStandardOutput();
        run.err = m_process.readAllStandardError();
        return run;
    }

private:
    QProcess m_process;
};

// Units U-1 to U-3, each bound to a device of its own, to be given 19200 8N1, address 50i and
// channel 5.
struct Bench
{
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    QString planPath;
    QString recordPath;

    explicit Bench(const Devsim::DeviceSettings &start = Fresh)
    {
        QByteArray plan = "unit,address,channel,line,port\r\n";
        for (int i = 0; i < Units; ++i) {
            devices.push_back(startDevice(start));
            plan += QStringLiteral("U-%1,%2,5,19200-8N1,%3\r\n")
                        .arg(i + 1)
                        .arg(501 + i)
                        .arg(devices.back()->portPath())
                        .toUtf8();
        }
        planPath = dir.filePath("bench.csv");
        QFile file(planPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plan);
        file.close();
        recordPath = Record::pathBeside(planPath);
    }

    QStringList arguments(const QString &record = {}) const
    {
        QStringList arguments{"provision",        planPath, "--line", "9600-8E1",
                              "--verify-timeout", "2",      "--json"};
        if (!record.isEmpty())
            arguments << "--record" << record;
        return arguments;
    }

    int writes(int unit) const { return int(framesWith(*devices[unit], Action::Applied).size()); }
    Devsim::DeviceSettings planned(int unit) const
    {
        return deviceAt(19200, Format::None8N1, 501 + unit, 5);
    }
};

QString label(int unit)
{
    return QStringLiteral("U-%1").arg(unit + 1);
}

// What the record holds of unit: whether an intent, and its last outcome.
struct Recorded
{
    bool intent = false;
    std::optional<RecordEntry> last;
};

Recorded recordedOf(const QString &recordPath, int unit)
{
    Recorded recorded;
    for (const RecordEntry &entry : Record::entries(recordPath)) {
        if (entry.unit != label(unit))
            continue;
        if (entry.kind == EntryKind::Intent)
            recorded.intent = true;
        else if (entry.kind == EntryKind::Outcome)
            recorded.last = entry;
    }
    return recorded;
}

// After a run the record failed under: nothing claimed that is not on disk, no write without its
// intent on disk, every port free.
void expectNothingClaimedBeyondTheRecord(const Bench &bench, const CliRun &run,
                                         const QString &recordPath)
{
    for (const QJsonObject &unit : run.json()) {
        const int index = unit.value("unit").toString().mid(2).toInt() - 1;
        const Recorded recorded = recordedOf(recordPath, index);
        // Verified only once on disk, in every part of the output.
        if (unit.value("outcome").toString() == QLatin1String("verified")) {
            ASSERT_TRUE(recorded.last) << unit.value("unit").toString().toStdString();
            EXPECT_EQ(recorded.last->outcome, Outcome::Verified);
        }
        if (unit.value("done").toBool()) {
            ASSERT_TRUE(recorded.last) << unit.value("unit").toString().toStdString();
            EXPECT_EQ(recorded.last->outcome, Outcome::Verified);
        }
    }
    for (int unit = 0; unit < Units; ++unit) {
        if (bench.writes(unit) > 0)
            EXPECT_TRUE(recordedOf(recordPath, unit).intent)
                << label(unit).toStdString() << " was written with no intent on disk";
        EXPECT_TRUE(portFree(bench.devices[unit]->portPath()));
    }
}

// The same command again, with nothing failing, finishes the plan: every device holds its
// planned values, none was written twice, and none this tool wrote is recorded unchanged.
void expectTheResumeFinishes(const Bench &bench, const QString &recordPath,
                             const QString &recordOption = {})
{
    QList<int> writtenBefore;
    for (int unit = 0; unit < Units; ++unit)
        writtenBefore << bench.writes(unit);
    const CliRun resumed = runCli(bench.arguments(recordOption));
    EXPECT_EQ(resumed.exitCode, 0) << resumed.describe();
    for (int unit = 0; unit < Units; ++unit) {
        SCOPED_TRACE(label(unit).toStdString());
        EXPECT_EQ(bench.devices[unit]->settings(), bench.planned(unit));
        EXPECT_LE(bench.writes(unit), 1);
        const Recorded recorded = recordedOf(recordPath, unit);
        ASSERT_TRUE(recorded.last);
        EXPECT_EQ(recorded.last->outcome, Outcome::Verified)
            << "written " << writtenBefore[unit] << " times before the resume";
    }
    EXPECT_FALSE(Record::read(recordPath).check.isDamaged());
}

TEST(RecordFaults, ARecordThatCannotTakeAnEntryStopsTheRunBeforeAnythingMoreIsSent)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const QString shim = QStringLiteral(RECORD_FAULT_SHIM);
    const struct
    {
        const char *name;
        QStringList environment;
        QString wrapper;
        // The record lies on a tmpfs of its own.
        bool smallDisk = false;
    } rows[] = {
        {"a write of the record fails (EIO)",
         {"LD_PRELOAD=" + shim, "OSTREL_FAIL_CALL=write", "OSTREL_FAIL_AFTER=0"}},
        {"a flush of the record fails (EIO) after the first",
         {"LD_PRELOAD=" + shim, "OSTREL_FAIL_CALL=fsync", "OSTREL_FAIL_AFTER=1"}},
        {"no space left at the third write",
         {"LD_PRELOAD=" + shim, "OSTREL_FAIL_CALL=write", "OSTREL_FAIL_AFTER=2",
          QStringLiteral("OSTREL_FAIL_ERRNO=%1").arg(ENOSPC)}},
        {"the file size limit", {}, "ulimit -f 3 && exec \"$0\" \"$@\""},
        {"a full disk: a tmpfs of 4 KiB", {}, {}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        QString record = bench.recordPath;
        QString wrapper = row.wrapper;
        QString recordOption;
        if (row.smallDisk) {
            // The mount lives as long as the program's namespace: the record is copied out.
            if (QProcess::execute("unshare", {"-m", "true"}) != 0)
                GTEST_SKIP() << "no mount namespace here";
            const QString disk = bench.dir.filePath("disk");
            QDir().mkpath(disk);
            recordOption = disk + "/bench.record.jsonl";
            record = bench.dir.filePath("kept.record.jsonl");
            wrapper = QStringLiteral("unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs %1 && "
                                     "\"$0\" \"$@\"; s=$?; cp %2 %3; exit $s' \"$0\" \"$@\"")
                          .arg(disk, recordOption, record);
        }
        const CliRun run
            = FaultRun(bench.arguments(recordOption), row.environment, wrapper).finish();
        EXPECT_EQ(run.exitCode, ExitRecordFailure) << run.describe();
        EXPECT_TRUE(run.err.contains("The run stops: no unit goes on without its record."))
            << run.describe();
        EXPECT_TRUE(run.err.contains("U-")) << "the message names the unit: " << run.describe();
        expectNothingClaimedBeyondTheRecord(bench, run, record);
        if (row.smallDisk)
            QFile::copy(record, bench.recordPath);
        expectTheResumeFinishes(bench, bench.recordPath);
    }
}

TEST(RecordFaults, TheRecordsFolderRemovedDuringTheRunStopsIt)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    Bench bench;
    // U-2 ignores writes, so its check takes its whole time while the folder goes.
    bench.devices[1]->setMode(mode("ignore-writes"));
    const QString folder = bench.dir.filePath("records");
    QDir().mkpath(folder);
    const QString record = folder + "/bench.record.jsonl";
    Process process(bench.arguments(record));
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            return bench.writes(0) > 0 && bench.writes(2) > 0
                && !Record::outcomes(record).isEmpty();
        },
        FinishMs));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const CliRun run = process.finish();
    EXPECT_EQ(run.exitCode, ExitRecordFailure) << run.describe();
    EXPECT_TRUE(run.err.contains("no longer the file the run opened")) << run.describe();
    for (const QJsonObject &unit : run.json())
        if (unit.value("unit").toString() == "U-2")
            EXPECT_FALSE(unit.value("done").toBool());
    for (const auto &device : bench.devices)
        EXPECT_TRUE(portFree(device->portPath()));
}

TEST(RecordFaults, AFileThatIsNoRecordIsRefusedBeforeAnyPortOpens)
{
    Bench bench;
    QByteArray random(2048, '\0');
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = char(QRandomGenerator::global()->bounded(256));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"random bytes", random},
        {"a plan given as the record", "unit,address\r\nU-1,501\r\n"},
        {"another program's JSON lines", "{\"level\":\"info\",\"msg\":\"up\"}\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = bench.dir.filePath("given.jsonl");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        file.close();
        const CliRun run = runCli(bench.arguments(path));
        EXPECT_EQ(run.exitCode, 2) << run.describe();
        EXPECT_TRUE(run.err.contains("is not a record of this program")) << run.describe();
        EXPECT_TRUE(run.out.isEmpty()) << run.describe();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), row.bytes);
        file.close();
        for (const auto &device : bench.devices)
            EXPECT_TRUE(device->frames().isEmpty());
    }
}

TEST(RecordFaults, ARecordAnotherRunHoldsIsRefusedAsAUsageError)
{
    Bench bench;
    RecordFile holder(bench.recordPath);
    RecordHeader header;
    header.created = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(holder.open(header, {}), std::nullopt);
    const CliRun run = runCli(bench.arguments());
    EXPECT_EQ(run.exitCode, 2) << run.describe();
    EXPECT_TRUE(run.err.contains("in use by another run")) << run.describe();
    // No run to sum up: nothing was begun.
    EXPECT_TRUE(run.out.isEmpty()) << run.describe();
    for (const auto &device : bench.devices)
        EXPECT_TRUE(device->frames().isEmpty());
}

TEST(RecordFaults, CtrlCAfterTheWriteThenTheResumeAtTheSameLineFindsTheUnitsWritten)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    Bench bench;
    Process process({"provision", bench.planPath, "--line", "9600-8E1", "--json"});
    // Ctrl+C as the first write is out: its unit is stopped before it is read back (the device
    // settles before the check), the others wherever they are.
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] { return bench.writes(0) + bench.writes(1) + bench.writes(2) > 0; }, FinishMs));
    ASSERT_EQ(::kill(pid_t(process.pid()), SIGINT), 0);
    const CliRun stopped = process.finish();
    EXPECT_EQ(stopped.exitCode, 130) << stopped.describe();
    QList<bool> writtenUnread;
    for (int unit = 0; unit < Units; ++unit) {
        const Recorded recorded = recordedOf(bench.recordPath, unit);
        writtenUnread << (bench.writes(unit) > 0
                          && (!recorded.last || recorded.last->outcome != Outcome::Verified));
    }
    ASSERT_TRUE(writtenUnread.contains(true)) << stopped.describe();

    // The same command: a unit written and not read back is read first at the line its write
    // gave it (not only at --line), found holding the plan's values, and recorded verified
    // with the time of the write; nothing is sent to it again.
    const CliRun resumed = runCli({"provision", bench.planPath, "--line", "9600-8E1", "--json"});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.describe();
    for (int unit = 0; unit < Units; ++unit) {
        SCOPED_TRACE(label(unit).toStdString());
        EXPECT_EQ(bench.writes(unit), 1);
        EXPECT_EQ(bench.devices[unit]->settings(), bench.planned(unit));
        const Recorded recorded = recordedOf(bench.recordPath, unit);
        ASSERT_TRUE(recorded.last);
        EXPECT_EQ(recorded.last->outcome, Outcome::Verified);
        if (writtenUnread[unit])
            EXPECT_TRUE(recorded.last->writtenAt.isValid());
    }
}

// Kills at random moments, each followed by the resume: whatever the moment, the plan ends
// done, each device written at most once, and every unit the tool wrote recorded as written.
TEST(RecordFaults, KilledAtRandomMomentsTheResumeFinishesAndWritesNoDeviceTwice)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    constexpr int Trials = 6;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE(QStringLiteral("trial %1, seed %2").arg(trial).arg(seed).toStdString());
        Bench bench;
        Process process(bench.arguments());
        std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(1500)));
        ::kill(pid_t(process.pid()), SIGKILL);
        process.finish();
        const LedgerCheck check = Record::read(bench.recordPath).check;
        EXPECT_FALSE(check.isDamaged());
        for (int unit = 0; unit < Units; ++unit)
            if (bench.writes(unit) > 0)
                EXPECT_TRUE(recordedOf(bench.recordPath, unit).intent) << label(unit).toStdString();
        expectTheResumeFinishes(bench, bench.recordPath);
    }
}

} // namespace
