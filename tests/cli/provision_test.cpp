// ostrel-cli provision as a technician runs it: a plan against simulated devices, bound units
// in parallel and a station where devices are swapped, the record and its resume, the exit
// codes, the JSON, and the report made from what the run recorded.
#include "fleet/PlanCheck.h"
#include "fleet/Record.h"
#include "fleet/Report.h"
#include "tests/cli/CliTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

using namespace CliTest;
using Action = Devsim::FrameRecord::Action;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

// An upper limit in milliseconds, two minutes, for the waits that include a scan for devices. The
// waits end on a condition, so a quick run does not take this long.
constexpr int ProvisionMs = 120000;

// Replaces a file of the same name. The file is closed when the function returns, so the bytes are
// written out before a caller starts a program that reads them. The check is an EXPECT because
// ASSERT cannot be used in a function that returns a value.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// A file that cannot be opened marks the test as failed, but the caller goes on with an empty
// array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Counts over all frames the device has kept since it started or since clearFrames(). With
// Action::Applied this is the number of writes that took effect, which is how the tests tell a
// second write from a single one.
int framesWith(const Devsim::DeviceCore &device, Action action)
{
    int count = 0;
    for (const Devsim::FrameRecord &frame : device.frames())
        count += frame.action == action ? 1 : 0;
    return count;
}

// Gives texts such as "B-1 verified" in the order of the reports, so comparing the list checks
// that order as well as the outcomes.
QStringList outcomes(const QList<QJsonObject> &units)
{
    QStringList list;
    for (const QJsonObject &unit : units)
        list << unit.value("unit").toString() + u' ' + unit.value("outcome").toString();
    return list;
}

// A plan of bound units, one per device: "unit,address,channel,line,port".
QByteArray boundPlan(const std::vector<std::unique_ptr<Devsim::DeviceSimulator>> &devices,
                     int firstAddress, const char *line = "19200-8N1")
{
    QByteArray plan = "unit,address,channel,line,port\r\n";
    // Units count from 1 and addresses from firstAddress: with 101, the third device becomes B-3
    // at address 103. The last arg() call fills the line and the port in one pass, so a percent
    // sign in either is not taken for a marker.
    for (std::size_t i = 0; i < devices.size(); ++i)
        plan += QStringLiteral("B-%1,%2,5,%3,%4\r\n")
                    .arg(i + 1)
                    .arg(firstAddress + int(i))
                    .arg(QString::fromLatin1(line), devices[i]->portPath())
                    .toUtf8();
    return plan;
}

TEST(CliProvision, APlanWithProblemsListsThemAllAndOpensNothing)
{
    QTemporaryDir dir;
    auto device = startDevice(deviceAt(19200, Format::None8N1));
    // The header is row 1, so the units stand in rows 2 to 7. Row 2 has no fault; a repeat is
    // charged to the later row: the name R-1 to row 3, address 101 to row 4. The single arg()
    // fills both markers, so R-1 and R-4 name the same port and row 5 is charged with it.
    const QString plan = writeFile(dir, "bad.csv",
                                   QStringLiteral("unit,address,frequency,line,port,colour\r\n"
                                                  "R-1,101,415,19200-8N1,%1,\r\n"
                                                  "R-1,102,500,,,\r\n"
                                                  "R-3,101,,4800-8N1,,\r\n"
                                                  "R-4,104,,,%1,\r\n"
                                                  "R-5,105,,,tcp://gw:4002,\r\n"
                                                  "=R-6,70000,,,tcp://gw,\r\n")
                                       .arg(device->portPath())
                                       .toUtf8());
    // The station port serves the units that name no port. Without it they would be refused for
    // that as well, as the first row of the table below shows, and the count of ten would be off.
    const CliRun run = runCli({"provision", plan, "--port", "rfc2217://127.0.0.1:1"});
    EXPECT_EQ(run.exitCode, 2) << run.describe();
    EXPECT_TRUE(run.out.isEmpty()) << run.describe();
    const QStringList lines = run.errLines();
    ASSERT_FALSE(lines.isEmpty()) << run.describe();
    EXPECT_TRUE(lines[0].endsWith("Problems found: 10")) << run.describe();
    // The problems come in order of row and then column, and each is matched by its position.
    const QStringList where{
        "Row 1, column F:",           "Row 3, column A (unit):", "Row 3, column C (frequency):",
        "Row 4, column B (address):", "Row 4, column D (line):", "Row 5, column E (port):",
        "Row 6, column E (port):",    "Row 7, column A (unit):", "Row 7, column B (address):",
        "Row 7, column E (port):"};
    // One heading and ten problems make eleven lines. This has to stop the test on a mismatch,
    // because the loop below indexes lines by the size of where.
    ASSERT_EQ(lines.size(), where.size() + 1) << run.describe();
    for (int i = 0; i < where.size(); ++i)
        EXPECT_TRUE(lines[i + 1].startsWith("  " + where[i])) << lines[i + 1].toStdString();
    // Nothing was opened: the device never saw a frame, and no record was begun.
    EXPECT_TRUE(device->frames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bad.record.jsonl")));

    // Options that cannot work with a clean plan are refused the same way.
    const QString clean = writeFile(dir, "clean.csv", "unit,address\r\nS-1,1\r\nS-2,2\r\n");
    // The plan itself is sound here, so each refusal comes from the options alone. The program has
    // no terminal under the test, which is why a station needs --auto-next. In the third row the
    // two ports differ only in capitals and still count as one.
    const struct
    {
        const char *name;
        QStringList arguments;
        const char *mention;
    } rows[] = {
        {"units without a port and no station", {}, "give --port PORT"},
        {"no terminal to confirm at", {"--port", "rfc2217://127.0.0.1:1"}, "--auto-next"},
        {"one station twice",
         {"--port", "rfc2217://h:1", "--port", "RFC2217://H:1", "--auto-next"},
         "the same port"},
        {"auto-next without a station", {"--auto-next"}, "--auto-next"},
        {"no plan", {"--dry-run"}, "provision needs the plan"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QStringList arguments{"provision"};
        // The row is recognised by its name, so renaming it in the table would hand it a plan and
        // change what it tests.
        if (QByteArray(row.name) != "no plan")
            arguments << clean;
        const CliRun refused = runCli(arguments + row.arguments);
        EXPECT_EQ(refused.exitCode, 2) << refused.describe();
        EXPECT_TRUE(refused.err.contains(row.mention)) << refused.describe();
        // A refusal must come before the record is created. Otherwise each try with wrong options
        // would leave a record beside the plan.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("clean.record.jsonl")));
    }
}

TEST(CliProvision, BoundUnitsAreWorkedInParallelAndRecorded)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    // The plan wants 19200 8N1, channel 5 and addresses from 101. The first and last devices
    // differ in line, address and channel, the second only in its address, and the third, at 103,
    // already holds what is planned.
    const Devsim::DeviceSettings before[]
        = {deviceAt(9600, Format::Even8E1, 0, 0), deviceAt(19200, Format::None8N1, 7, 5),
           deviceAt(19200, Format::None8N1, 103, 5), deviceAt(38400, Format::None8N1, 9, 31)};
    for (const Devsim::DeviceSettings &settings : before)
        devices.push_back(startDevice(settings));
    const QString planPath = writeFile(dir, "batch.csv", boundPlan(devices, 101));

    // The preview reads each unit and sends nothing.
    const CliRun preview = runCli({"provision", planPath, "--dry-run", "--json"});
    EXPECT_EQ(preview.exitCode, 0) << preview.describe();
    const QList<QJsonObject> previewed = preview.json();
    ASSERT_EQ(previewed.size(), 4) << preview.describe();
    // The changes are listed as line, address, channel, leaving out what already matches. The
    // third unit gives an empty array, not a missing one.
    EXPECT_EQ(previewed[0].value("changes").toArray(), QJsonArray({"line", "address", "channel"}));
    EXPECT_EQ(previewed[1].value("changes").toArray(), QJsonArray({"address"}));
    EXPECT_EQ(previewed[2].value("changes").toArray(), QJsonArray());
    EXPECT_EQ(previewed[3].value("before").toObject().value("channel").toInt(), 31);
    // Reading sends frames too, so the list of frames need not be empty; it is writes that must be
    // absent.
    for (const auto &device : devices)
        EXPECT_EQ(framesWith(*device, Action::Applied), 0);
    // A preview leaves no record, so the real run below starts with nothing marked as done.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("batch.record.jsonl")));
    const CliRun words = runCli({"provision", planPath, "--dry-run"});
    EXPECT_EQ(words.exitCode, 0) << words.describe();
    EXPECT_TRUE(words.out.contains("B-3 (" + devices[2]->portPath().toUtf8()
                                   + "): no change: holds 19200 8N1, address 103"))
        << words.describe();
    EXPECT_TRUE(words.outLines().last().startsWith("Units: 4; to be written: 3, no change: 1"))
        << words.describe();

    const CliRun run = runCli({"provision", planPath, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    const QList<QJsonObject> units = run.json();
    // The units are worked on in parallel but reported in the order of the plan, which the index
    // in the loop below relies on.
    EXPECT_EQ(outcomes(units),
              QStringList({"B-1 verified", "B-2 verified", "B-3 unchanged", "B-4 verified"}))
        << run.describe();
    // The record is read in two ways: read() shows that no line is damaged, outcomes() gives the
    // entry that counts for each unit.
    const RecordContent read = Record::read(dir.filePath("batch.record.jsonl"));
    EXPECT_TRUE(read.check.problems.isEmpty());
    const QList<RecordEntry> record = Record::outcomes(dir.filePath("batch.record.jsonl"));
    ASSERT_EQ(record.size(), 4);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(int(i));
        const QJsonObject &unit = units[qsizetype(i)];
        // For i = 2 this is address 103, what the device held from the start. The same check
        // therefore covers the unit left unchanged and the three that were written.
        const Devsim::DeviceSettings planned = deviceAt(19200, Format::None8N1, 101 + int(i), 5);
        EXPECT_EQ(devices[i]->settings(), planned);
        EXPECT_EQ(unit.value("before").toObject(),
                  RecordSettings::of(before[i]).toJson(DeviceModel::Band433));
        EXPECT_TRUE(unit.value("done").toBool());
        // Looked up by name, since units worked on in parallel need not be recorded in the order
        // of the plan.
        const auto entry = std::find_if(record.begin(), record.end(), [&](const RecordEntry &e) {
            return e.unit == unit.value("unit").toString();
        });
        ASSERT_NE(entry, record.end());
        EXPECT_EQ(entry->before, RecordSettings::of(before[i]));
        EXPECT_EQ(entry->planned, RecordSettings::of(planned));
        // B-3 is recorded as unchanged and was not written, so what it holds as its state after
        // the write is not checked.
        if (entry->outcome == Outcome::Verified)
            EXPECT_EQ(entry->after, RecordSettings::of(planned));
        EXPECT_EQ(entry->port, devices[i]->portPath());
        EXPECT_EQ(unit.value("attempt").toInt(), 1);
    }

    // Run again: everything is done, nothing is opened.
    for (const auto &device : devices)
        device->clearFrames();
    // The same plan without --json, and the record beside it is what tells the program that all is
    // done. The frames were cleared just before, so any frame seen afterwards comes from this run.
    // A unit found unchanged counts as done just like a verified one.
    const CliRun again = runCli({"provision", planPath});
    EXPECT_EQ(again.exitCode, 0) << again.describe();
    EXPECT_EQ(again.outLines(),
              QStringList({"Units: 4; verified: 3, unchanged: 1, failed: 0, not yet done: 0."}))
        << again.describe();
    for (const auto &device : devices)
        EXPECT_TRUE(device->frames().isEmpty());
}

TEST(CliProvision, UnitsThatIgnoreWritesAreRecordedAndSetTheExitCode)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    // In each row the second device misbehaves. If it ignores the write and the line stays at
    // 19200 8N1, it still answers with its old values: a mismatch, exit code 5. If the plan moves
    // it to 38400 8N1, it stays behind at 19200 and nothing answers at the new line: not verified,
    // exit code 4. A silent device is not found at all: exit code 1.
    const struct
    {
        const char *name;
        const char *mode;
        const char *line;
        int exitCode;
        const char *outcome;
    } rows[] = {
        {"the device keeps its values", "ignore-writes", "19200-8N1", 5, "mismatch"},
        {"nothing answers at the new line", "ignore-writes", "38400-8N1", 4, "not-verified"},
        {"nothing answers at all", "silent", "19200-8N1", 1, "not-found"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
        // This device works in every row, so the exit code has to report the bad unit even though
        // another one was verified.
        devices.push_back(startDevice(deviceAt(19200, Format::None8N1, 1, 5)));
        devices.push_back(startDevice(deviceAt(19200, Format::None8N1, 2, 5), mode(row.mode)));
        // Mode and line together give each row its own plan and so its own record. With a shared
        // name, B-1 would already be marked as done by the row before.
        const QString planPath = writeFile(dir, QString::fromLatin1(row.mode) + row.line + ".csv",
                                           boundPlan(devices, 201, row.line));
        const CliRun run = runCli({"provision", planPath, "--line", "19200-8N1", "--line",
                                   "38400-8N1", "--verify-timeout", "2", "--json"});
        EXPECT_EQ(run.exitCode, row.exitCode) << run.describe();
        EXPECT_EQ(outcomes(run.json()),
                  QStringList({"B-1 verified", QStringLiteral("B-2 %1").arg(row.outcome)}))
            << run.describe();
        const QList<RecordEntry> record = Record::outcomes(Record::pathBeside(planPath));
        ASSERT_EQ(record.size(), 2);
        // The order of the two entries is not fixed, so this picks the one that is not verified.
        // If both were, the name would be "verified" and the check would fail.
        EXPECT_EQ(Outcomes::name(record[0].outcome == Outcome::Verified ? record[1].outcome
                                                                        : record[0].outcome),
                  row.outcome);
    }
}

TEST(CliProvision, AStationWithAutoNextTakesSwappedDevicesAndKnowsOneAgain)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    // The three devices start out identical, so the station can tell a returning one only by what
    // was written to it.
    const Devsim::DeviceSettings fresh = deviceAt(9600, Format::Even8E1, 0, 0);
    auto station = startDevice(fresh);
    Devsim::Lineup lineup;
    lineup.devices = {fresh, fresh, fresh};
    // The first unit is connected again before the third.
    lineup.order = {0, 1, 0, 2};
    lineup.unplugAfterWriteMs = 4000;
    // Long enough to be found by a whole scan while the station waits.
    lineup.unplugUnwrittenMs = 15000;
    lineup.gapMs = 300;
    // The first device comes up in turns one and three. By then it holds address 301, and the
    // station must not take it for S-003, which it is waiting for.
    station->setLineup(lineup);
    // The plan gives a frequency and the device holds a channel: with 415 MHz at channel 5, 420
    // MHz is channel 10, the value expected in the devices at the end.
    const QString planPath = writeFile(dir, "station.csv",
                                       "unit,address,frequency,line\r\n"
                                       "S-001,301,420,19200-8N1\r\n"
                                       "S-002,302,420,19200-8N1\r\n"
                                       "S-003,303,420,19200-8N1\r\n");
    // New units are at 9600 8E1, written ones at 19200 8N1.
    const CliRun run = runCli({"provision", planPath, "--port", station->portPath(), "--auto-next",
                               "--line", "9600-8E1", "--line", "19200-8N1", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    EXPECT_EQ(outcomes(run.json()),
              QStringList({"S-001 verified", "S-002 verified", "S-003 verified"}))
        << run.describe();
    // Asked for each unit in turn; told once that the first one came back.
    EXPECT_TRUE(run.err.contains("connect S-001 (address 301)")) << run.describe();
    EXPECT_TRUE(run.err.contains("connect S-003 (address 303)")) << run.describe();
    // The note must come once for the whole turn, however often the station looks at the port
    // while the device stays connected.
    EXPECT_EQ(run.err.count("this is S-001 again"), 1) << run.describe();
    // Four turns but three writes: the returning device is recognised and not written again.
    EXPECT_EQ(framesWith(*station, Action::Applied), 3);
    // Listed by device and not by turn, so the third entry is the device that came fourth, and it
    // holds the address of S-003.
    EXPECT_EQ(station->lineupDevices(),
              QList<Devsim::DeviceSettings>({deviceAt(19200, Format::None8N1, 301, 10),
                                             deviceAt(19200, Format::None8N1, 302, 10),
                                             deviceAt(19200, Format::None8N1, 303, 10)}));
}

TEST(CliProvision, AStationWhosePortIsMissingSaysSoInTurnAndTakesTheUnitOncePluggedIn)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    const QString planPath
        = writeFile(dir, "late.csv", "unit,address,frequency,line\r\nL-001,501,415,19200-8N1\r\n");
    // A path in the temporary folder at which nothing exists yet. It becomes a link to the
    // simulated port later, and the program is expected to go on naming the port by this path.
    const QString station = dir.filePath("station");
    const QString trace = dir.filePath("late.trace");
    Process process({"provision", planPath, "--port", station, "--auto-next", "--trace", trace});
    // The adapter is plugged in once the station has found its port missing.
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            // Until the program has created the trace the open fails, which counts as not yet.
            // Waiting for the text and not for a fixed time makes sure the station has really met
            // the missing port before it appears.
            QFile file(trace);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("not opened");
        },
        ProvisionMs));
    auto device = startDevice(deviceAt(9600, Format::None8N1, 0, 0));
    // The link is made last, when the device behind it is already running, so the station cannot
    // find a port that does not answer yet.
    ASSERT_TRUE(QFile::link(device->portPath(), station));
    const CliRun run = process.finish(ProvisionMs);
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    // value(0) gives an empty string when there is no output, so the check fails with the
    // description instead of reading past the end of the list.
    EXPECT_EQ(run.outLines().value(0),
              "L-001 (" + station
                  + "): wrote 19200 8N1, address 501, channel 5 "
                    "(415 MHz), verified")
        << run.describe();
    // The unit to connect first, then what became of the port: each told once.
    const QStringList notes = run.errLines();
    // Exactly three, however often the port was tried in between: a note for every failed try
    // would make the list longer.
    ASSERT_EQ(notes.size(), 3) << run.describe();
    EXPECT_EQ(notes[0],
              station
                  + ": connect L-001 (address 501); it is worked on as soon as it "
                    "answers.");
    EXPECT_TRUE(notes[1].contains("does not exist. Trying again until it works.")) << notes[1];
    EXPECT_EQ(notes[2], station + ": the port works again.");
    EXPECT_EQ(device->settings(), deviceAt(19200, Format::None8N1, 501, 5));
}

TEST(CliProvision, CtrlCInTheMiddleRecordsWhatIsKnownAndTheResumeFinishes)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    // All four units are to move to 38400 8N1. These three start at 19200 8N1 and need a change of
    // line; the last device is there already but still needs its address and channel.
    for (int i = 0; i < 3; ++i)
        devices.push_back(startDevice(deviceAt(19200, Format::None8N1, 0, 0)));
    // One more that the scan finds last, so the stop comes while it is being read.
    devices.push_back(startDevice(deviceAt(38400, Format::None8N1, 0, 0)));
    const QString planPath = writeFile(dir, "stop.csv", boundPlan(devices, 401, "38400-8N1"));
    // A record whose last line was cut short by a power cut is read as far as it goes.
    const QString recordPath = Record::pathBeside(planPath);
    // Written under its literal name before the first run, so it must match what pathBeside()
    // makes of stop.csv. The text ends inside the time value and has no line end.
    writeFile(dir, "stop.record.jsonl", "{\"record_version\":1,\"time\":\"2026-05-03T10:");

    Process process({"provision", planPath, "--json"});
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            // One applied write on any device is enough. The stop then falls after the first write
            // and, as a rule, before all the units are finished.
            return std::any_of(devices.begin(), devices.end(), [](const auto &device) {
                return framesWith(*device, Action::Applied) > 0;
            });
        },
        ProvisionMs));
    ASSERT_EQ(::kill(pid_t(process.pid()), SIGINT), 0);
    const CliRun stopped = process.finish();
    // 128 plus 2, the number of SIGINT, which is how a shell reports a program ended by Ctrl-C.
    EXPECT_EQ(stopped.exitCode, 130) << stopped.describe();
    EXPECT_TRUE(stopped.err.contains("Line 1 of the record")) << stopped.describe();
    // The stopped program must have let go of its ports, or the resume below could not open them.
    for (const auto &device : devices)
        EXPECT_TRUE(portFree(device->portPath()));
    const RecordContent read = Record::read(recordPath);
    // Only the planted line is a problem: the entries this run added after it are readable, and
    // the stop left no broken line of its own. A cut line is reported but does not make the record
    // count as damaged.
    ASSERT_EQ(read.check.problems.size(), 1);
    EXPECT_EQ(read.check.problems[0].kind, RecordProblem::Kind::DamagedLine);
    EXPECT_FALSE(read.check.isDamaged());
    const QList<RecordEntry> record = Record::outcomes(recordPath);
    // However many lines the record holds for a unit, outcomes() must give one entry for it.
    QSet<QString> seen;
    for (const RecordEntry &entry : record) {
        EXPECT_FALSE(seen.contains(entry.unit));
        seen.insert(entry.unit);
    }
    // How many units get an entry depends on where the signal lands. At least one does, because a
    // write had been applied before the stop; the output, in contrast, reports all four units.
    EXPECT_TRUE(record.size() >= 1 && record.size() <= 4);
    EXPECT_EQ(stopped.json().size(), 4);

    // The same command again is the resume; the record left by the stopped run tells it where to
    // go on.
    const CliRun resumed = runCli({"provision", planPath, "--json"});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.describe();
    for (const QJsonObject &unit : resumed.json())
        EXPECT_TRUE(unit.value("done").toBool()) << resumed.describe();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // The frames are not cleared between the runs, so this counts both together. A unit
        // written just before the stop must not be written a second time, even if its result was
        // still open then.
        EXPECT_EQ(framesWith(*devices[i], Action::Applied), 1) << i;
        EXPECT_EQ(devices[i]->settings(), deviceAt(38400, Format::None8N1, 401 + int(i), 5));
    }
}

TEST(CliProvision, TheReportCsvOfAKnownRecord)
{
    QTemporaryDir dir;
    // K-3 gets no line in the record below, so its row in the report can only come from this plan.
    const QString planPath = writeFile(dir, "known.csv",
                                       "unit,address,frequency,line\r\n"
                                       "K-1,101,415,19200-8N1\r\n"
                                       "K-2,102,415,19200-8N1\r\n"
                                       "K-3,103,415,19200-8N1\r\n");
    // Taken from the bytes on disk, so the record agrees with the plan file and the report says
    // "no" under plan_changed. Editing the plan text above keeps the two in step.
    const QByteArray sha
        = QCryptographicHash::hash(readFile(planPath), QCryptographicHash::Sha256).toHex();
    // The fields that both entries share. The absolute path of the plan leads from the record to
    // the plan file.
    const QByteArray common = "\"host\":\"bench-3\",\"message\":null,\"model\":\"Kelvo-433\","
                              "\"plan_file\":\""
        + QFileInfo(planPath).absoluteFilePath().toUtf8() + "\",\"plan_sha256\":\"" + sha
        + "\",\"record_version\":1,\"tool\":\"ostrel-cli\","
        + "\"tool_version\":\"4.5.2.0\",\"user\":\"tech\"";
    // The marker is filled with replace() on a copy, as QByteArray has no arg(): 101 for K-1 and
    // 102 for K-2.
    const QByteArray planned
        = "\"planned\":{\"address\":%1,\"channel\":5,\"frequency_mhz\":415,\"line\":\"19200 8N1\"}";
    // Two finished entries, each ended by a newline. In the second the device still held address 3
    // after the write although 102 was planned, hence the mismatch.
    writeFile(dir, "known.record.jsonl",
              "{" + common
                  + ",\"unit\":\"K-1\",\"attempt\":1,\"port\":\"/dev/ttyUSB0\","
                    "\"adapter_serial\":\"A10K3QZ\",\"before\":{\"address\":0,\"channel\":0,"
                    "\"line\":\"9600 8E1\"},"
                  + QByteArray(planned).replace("%1", "101")
                  + ","
                    "\"after\":{\"address\":101,\"channel\":5,\"line\":\"19200 8N1\"},"
                    "\"outcome\":\"verified\",\"duration_ms\":3210,"
                    "\"time\":\"2026-05-03T10:32:07.412Z\"}\n"
                    "{"
                  + common
                  + ",\"unit\":\"K-2\",\"attempt\":1,\"port\":\"rfc2217://gw:4001\","
                    "\"adapter_serial\":null,\"before\":{\"address\":3,\"channel\":5,"
                    "\"line\":\"19200 8N1\"},"
                  + QByteArray(planned).replace("%1", "102")
                  + ","
                    "\"after\":{\"address\":3,\"channel\":5,\"line\":\"19200 8N1\"},"
                    "\"outcome\":\"mismatch\",\"duration_ms\":3300,"
                    "\"time\":\"2026-05-03T10:33:00.000Z\"}\n");
    const CliRun csv = runCli({"report", Record::pathBeside(planPath), "--csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.describe();
    // The output is compared byte for byte, from the UTF-8 byte order mark to the CRLF line ends.
    // The time loses its fraction, 10:32:07.412 becoming 10:32:07, and the line is written
    // 19200-8N1 as in a plan. The entries give no frequency for what was read, so the 415 under
    // read_frequency_mhz follows from channel 5. K-3 has its planned values, empty read columns
    // and 0 attempts.
    EXPECT_EQ(csv.out,
              "\xEF\xBB\xBF"
              "unit,outcome,time_utc,port,address,channel,frequency_mhz,line,read_address,"
              "read_channel,read_frequency_mhz,read_line,attempts,in_plan,plan_changed,"
              "written_utc,vouched,operator,adapter_serial\r\n"
              "K-1,verified,2026-05-03 10:32:07,/dev/ttyUSB0,101,5,415,19200-8N1,101,5,415,"
              "19200-8N1,1,yes,no,,yes,,A10K3QZ\r\n"
              "K-2,mismatch,2026-05-03 10:33:00,rfc2217://gw:4001,102,5,415,19200-8N1,3,5,415,"
              "19200-8N1,1,yes,no,,yes,,\r\n"
              "K-3,not-done,,,103,5,415,19200-8N1,,,,,0,yes,no,,yes,,\r\n"
              // A record of the format before the chain has no head to keep.
              "\r\n"
              "record_head,\r\n")
        << csv.describe();
}

} // namespace
