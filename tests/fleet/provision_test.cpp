// The run that works through a plan, on the device engine, against simulated devices on
// pseudo-terminals: bound units in parallel, stations with devices swapped in turn, the record
// and the resume, the stop.
#include "fleet/FleetMessages.h"
#include "fleet/ProvisionRun.h"
#include "fleet/Report.h"
#include "link/NetworkSerialLine.h"
#include "link/PortDiagnosis.h"
#include "link/SerialLine.h"
#include "tests/common/FakeDeviceServer.h"
#include "tests/devsim/DevsimTestSupport.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace FleetTest;
using Action = Devsim::FrameRecord::Action;
using DeviceModel::Format;

namespace {

// A write with its check, and a whole scan, end well within this on a loaded machine.
constexpr int RunPatienceMs = 120000;

// Given as the only line a station tries, which keeps the scan short in the station tests.
const DeviceModel::LineSettings Line19200N{19200, Format::None8N1};
const DeviceModel::LineSettings Line38400N{38400, Format::None8N1};

// An unreadable mode falls back to the default one. The caller must hold the returned device while
// its port is in use, because the simulator behind the port path goes with it.
std::unique_ptr<Devsim::DeviceSimulator> startDevice(const DeviceModel::DeviceSettings &settings,
                                                     const char *mode = "ok")
{
    auto device = std::make_unique<Devsim::DeviceSimulator>(
        settings, Devsim::Mode::parse(QString::fromLatin1(mode)).value_or(Devsim::Mode{}));
    EXPECT_TRUE(DevsimTest::started(*device));
    return device;
}

// Counting Applied frames is how the tests prove that a device was written, and how often: a
// device that ignores writes logs none of them, although the run tried.
int framesWith(const Devsim::DeviceCore &device, Action action)
{
    int count = 0;
    for (const Devsim::FrameRecord &frame : device.frames())
        count += frame.action == action ? 1 : 0;
    return count;
}

// What the run told, kept for the test; the run tells one call at a time.
class Events : public ProvisionObserver
{
public:
    std::function<void(const ConnectRequest &)> onConnect;
    std::function<void(const PlanUnit &)> onStarted;
    std::function<void(const UnitResult &)> onFinished;

    void unitStarted(const PlanUnit &unit, const QString &) override
    {
        if (onStarted)
            onStarted(unit);
        started << unit.unit;
        finishedBeforeStart[unit.unit] = int(finished.size());
        mostAtOnce = std::max(mostAtOnce, ++atWork);
    }
    void unitFinished(const UnitResult &result) override
    {
        --atWork;
        finished << result;
        if (onFinished)
            onFinished(result);
    }
    void connectRequested(const ConnectRequest &request) override
    {
        requests << request.unit.unit;
        if (onConnect)
            onConnect(request);
    }
    void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given) override
    {
        again << QStringLiteral("%1 for %2").arg(given.unit, request.unit.unit);
        againWords << FleetMessages::sameUnitAgain(given, request.unit.model, request.lastUnit);
    }
    void runFinished(const RunResult &result) override { ended = result.units.size(); }

    QList<UnitResult> finished;
    QStringList started;
    // How many units had finished as each began.
    QHash<QString, int> finishedBeforeStart;
    int atWork = 0;
    int mostAtOnce = 0;
    QStringList requests;
    QStringList again;
    QStringList againWords;
    // Stays -1 if runFinished never comes, which tells a run that did not end from one that ended
    // with no units.
    qsizetype ended = -1;
};

// Tests that resume call this anew once the record has changed, instead of keeping their first
// setup. A problem in the plan fails the test with the sentence a user would see.
ProvisionSetup prepare(const QString &planPath, const QStringList &redo = {})
{
    ProvisionRequest request;
    request.planPath = planPath;
    request.redo = redo;
    const ProvisionSetup setup = ProvisionSetup::prepare(request);
    EXPECT_TRUE(setup.canStart());
    for (const PlanProblem &problem : setup.problems)
        ADD_FAILURE() << FleetMessages::planProblem(problem).toStdString();
    return setup;
}

// Without autoNext the run waits at a station until confirmConnected() is called; with it no
// confirmation is needed.
ProvisionOptions options(const QStringList &stations = {}, bool autoNext = false)
{
    ProvisionOptions options;
    options.tool = QStringLiteral("provision_test");
    options.stationPorts = stations;
    options.autoNext = autoNext;
    return options;
}

// The run on a thread of its own, as a window or ostrel-cli starts it.
RunResult runOnThread(ProvisionRun &run, std::function<void()> meanwhile = {})
{
    // Written by the run's thread and read only after join(), so no lock is needed. The tests
    // likewise look at the observer's lists only after this function has returned.
    RunResult result;
    std::thread thread([&] { result = run.run(); });
    // Runs on the test's own thread while the run is busy; a failed ASSERT in it leaves only the
    // callback, so the join below still happens.
    if (meanwhile)
        meanwhile();
    thread.join();
    return result;
}

QString outcomesOf(const QString &recordPath)
{
    QStringList outcomes;
    for (const RecordEntry &entry : Record::outcomes(recordPath))
        outcomes << entry.unit + u' ' + Outcomes::name(entry.outcome);
    outcomes.sort();
    return outcomes.join(QStringLiteral(", "));
}

// What a run knows at its end, the record it read before it began and the entries it appended,
// reports on the units as the plan and the record on disk do.
void expectReportOfTheRunAsOnDisk(const ProvisionSetup &setup, const RunResult &result)
{
    RecordContent known = setup.record;
    known.state = result.ledger;
    const Report fromRun = Report::build(known, setup.plan);
    const PlanTable table = PlanReader::read(setup.plan.path);
    const Report fromDisk = Report::build(Record::read(setup.recordPath), &table);
    EXPECT_EQ(ReportFormat::summaryText(fromRun.summary),
              ReportFormat::summaryText(fromDisk.summary));
    ASSERT_EQ(fromRun.rows.size(), fromDisk.rows.size());
    for (qsizetype i = 0; i < fromRun.rows.size(); ++i) {
        EXPECT_EQ(fromRun.rows[i].unit, fromDisk.rows[i].unit);
        EXPECT_EQ(fromRun.rows[i].category(), fromDisk.rows[i].category()) << i;
        EXPECT_EQ(fromRun.rows[i].attempts, fromDisk.rows[i].attempts) << i;
    }
}

bool portFree(const QString &port)
{
    SerialLine probe;
    return probe.open(PortAddress::parse(port));
}

TEST(ProvisionRun, BoundUnitsAreWorkedAtOnceAndRecorded)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const struct
    {
        const char *name;
        DeviceModel::DeviceSettings device;
        const char *mode;
        // The plan's cells: address, channel, line.
        const char *cells;
        Outcome outcome;
        DeviceModel::DeviceSettings holds;
    } rows[] = {
        {"a new unit gets every value", settings(0, 0, 9600, Format::Even8E1), "ok",
         "101,5,19200-8N1", Outcome::Verified, settings(101, 5)},
        {"only the address differs", settings(7, 5), "ok", "102,5,19200-8N1", Outcome::Verified,
         settings(102, 5)},
        {"a unit that holds its values already", settings(103, 5), "ok", "103,5,19200-8N1",
         Outcome::Unchanged, settings(103, 5)},
        {"a plan that leaves the line and channel to the unit", settings(9, 17, 38400), "ok",
         "104,,", Outcome::Verified, settings(104, 17, 38400)},
        {"a unit that ignores writes", settings(8, 5), "ignore-writes", "105,5,19200-8N1",
         Outcome::Mismatch, settings(8, 5)},
        {"a unit that ignores writes at a new line", settings(6, 5), "ignore-writes",
         "106,5,38400-8N1", Outcome::NotVerified, settings(6, 5)},
    };
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    QByteArray plan = "unit,address,channel,line,port\r\n";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        devices.push_back(startDevice(rows[i].device, rows[i].mode));
        plan += QStringLiteral("U-%1,%2,%3\r\n")
                    .arg(i + 1)
                    .arg(QString::fromLatin1(rows[i].cells), devices.back()->portPath())
                    .toUtf8();
    }
    const QString planPath = writeFile(dir, "batch.csv", plan);
    const ProvisionSetup setup = prepare(planPath);
    Events events;
    ProvisionRun run(setup, options(), &events);
    EXPECT_EQ(run.boundUnits().size(), qsizetype(std::size(rows)));
    EXPECT_TRUE(run.stationUnits().isEmpty());
    const int walksBefore = PortDiagnosis::walkCount();
    const RunResult result = runOnThread(run);
    // One look at the other programs' open files served every port.
    EXPECT_EQ(PortDiagnosis::walkCount() - walksBefore, 1);

    EXPECT_FALSE(result.recordProblem);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(events.ended, qsizetype(std::size(rows)));
    LedgerCheck check;
    const QList<RecordEntry> all = Record::entries(setup.recordPath, &check);
    EXPECT_TRUE(check.problems.isEmpty());
    const QList<RecordEntry> outcomes = Record::outcomes(setup.recordPath);
    ASSERT_EQ(outcomes.size(), qsizetype(std::size(rows)));
    ASSERT_EQ(result.units.size(), qsizetype(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        const UnitState &state = result.units[qsizetype(i)];
        ASSERT_TRUE(state.last);
        const RecordEntry &entry = state.last->entry;
        EXPECT_TRUE(state.last->recorded);
        EXPECT_EQ(entry.outcome, row.outcome)
            << FleetMessages::unitOutcome(*state.last).toStdString();
        EXPECT_EQ(state.done, Outcomes::isDone(row.outcome));
        EXPECT_EQ(entry.before, RecordSettings::of(row.device));
        EXPECT_EQ(devices[i]->settings(), row.holds);
        // Only what differs goes out, and only to a unit that differs.
        EXPECT_EQ(framesWith(*devices[i], Action::Applied),
                  row.outcome == Outcome::Verified ? 1 : 0);
        if (row.outcome == Outcome::Verified || row.outcome == Outcome::Mismatch)
            EXPECT_EQ(entry.after, RecordSettings::of(row.holds));
        else
            EXPECT_TRUE(entry.after.isEmpty());
        // The record holds what the run returned, line for line, and an intent before each
        // write that went out.
        const auto written
            = std::find_if(outcomes.begin(), outcomes.end(),
                           [&](const RecordEntry &line) { return line.unit == entry.unit; });
        ASSERT_NE(written, outcomes.end());
        RecordEntry chained = entry;
        chained.previousSha256 = written->previousSha256;
        EXPECT_EQ(written->toLine(), chained.toLine());
        const qsizetype intents
            = std::count_if(all.begin(), all.end(), [&](const RecordEntry &line) {
                  return line.kind == EntryKind::Intent && line.unit == entry.unit;
              });
        EXPECT_EQ(intents, row.outcome == Outcome::Unchanged ? 0 : 1);
        EXPECT_EQ(written->attempt, 1);
        EXPECT_EQ(written->port, devices[i]->portPath());
        EXPECT_EQ(written->tool, "provision_test");
        EXPECT_GT(written->durationMs, 0);
        // Facts, not sentences: the words come when the entry is shown.
        EXPECT_TRUE(written->message.isEmpty());
        ASSERT_TRUE(written->facts);
        EXPECT_EQ(FleetMessages::recordedOutcome(*written),
                  FleetMessages::unitOutcome(*state.last));
        EXPECT_TRUE(portFree(devices[i]->portPath()));
    }

    // The same plan again: the done units are passed over, the others tried once more.
    Events again;
    ProvisionRun second(prepare(planPath), options(), &again);
    EXPECT_EQ(second.boundUnits().size(), 2);
    const RunResult secondResult = runOnThread(second);
    EXPECT_EQ(Record::outcomes(setup.recordPath).size(), qsizetype(std::size(rows)) + 2);
    EXPECT_EQ(secondResult.units[0].before, ResumeState::Status::Done);
    EXPECT_FALSE(secondResult.units[0].last);
    EXPECT_EQ(secondResult.units[4].last->entry.attempt, 2);
}

// A radio that did not take its write keeps the values every new radio has: they name no unit,
// so the new radios after it are the next units, and the station never gets stuck on them.
TEST(ProvisionRun, AFailedUnitsFactoryValuesAreNoUnitsAndFreshRadiosAreTheNextUnits)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    const DeviceModel::DeviceSettings fresh = settings(0, 0);
    Devsim::Lineup lineup;
    lineup.devices = {fresh, fresh, fresh};
    lineup.order = {0, 1, 2};
    lineup.ignoringWrites = {0};
    // A swap takes longer than an attempt that finds nobody: the station sees the line empty.
    lineup.unplugAfterWriteMs = 300;
    lineup.unplugUnwrittenMs = 8000;
    lineup.gapMs = 2500;
    auto station = startDevice(fresh);
    station->setLineup(lineup);
    const QString planPath = writeFile(dir, "factory.csv",
                                       "unit,address,channel,line\r\n"
                                       "U-1,301,3,19200-8N1\r\n"
                                       "U-2,302,3,19200-8N1\r\n"
                                       "U-3,303,3,19200-8N1\r\n");
    ProvisionOptions stationOptions = options({station->portPath()}, true);
    stationOptions.lines = {Line19200N};
    stationOptions.checkTimeoutMs = 1000;
    Events events;
    ProvisionRun run(prepare(planPath), stationOptions, &events);
    const RunResult result = runOnThread(run);
    EXPECT_EQ(outcomesOf(Record::pathBeside(planPath)), "U-1 mismatch, U-2 verified, U-3 verified");
    EXPECT_TRUE(events.again.isEmpty()) << events.again.join(", ").toStdString();
    EXPECT_EQ(station->lineupDevices(),
              QList<DeviceModel::DeviceSettings>({fresh, settings(302, 3), settings(303, 3)}));
    EXPECT_FALSE(result.units[0].done);
}

// The unit just finished, taken away and connected again, is named at once as that unit.
TEST(ProvisionRun, TheDeviceOfTheUnitJustFinishedConnectedAgainIsNamedAtOnce)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    const DeviceModel::DeviceSettings fresh = settings(0, 0);
    Devsim::Lineup lineup;
    lineup.devices = {fresh, fresh};
    lineup.order = {0, 0, 1};
    // Longer than a unit's work: a device leaves once it was read back, or this long after.
    lineup.unplugAfterWriteMs = 300;
    lineup.unplugUnwrittenMs = 8000;
    lineup.gapMs = 2500;
    auto station = startDevice(fresh);
    station->setLineup(lineup);
    const QString planPath = writeFile(dir, "again.csv",
                                       "unit,address,channel,line\r\n"
                                       "A-1,401,3,19200-8N1\r\n"
                                       "A-2,402,3,19200-8N1\r\n");
    ProvisionOptions stationOptions = options({station->portPath()}, true);
    stationOptions.lines = {Line19200N};
    Events events;
    ProvisionRun run(prepare(planPath), stationOptions, &events);
    runOnThread(run);
    EXPECT_EQ(events.againWords, QStringList{"this is A-1, just finished"});
    EXPECT_EQ(outcomesOf(Record::pathBeside(planPath)), "A-1 verified, A-2 verified");
    EXPECT_EQ(framesWith(*station, Action::Applied), 2);
}

TEST(ProvisionRun, AStationTakesUnitsInTurnAndKnowsAUnitConnectedAgain)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    // Three new units at one line settings; the first is connected a second time between the
    // second and the third, as a technician picks up the wrong one.
    const DeviceModel::DeviceSettings fresh = settings(0, 0);
    Devsim::Lineup lineup;
    lineup.devices = {fresh, fresh, fresh};
    lineup.order = {0, 1, 0, 2};
    lineup.unplugAfterWriteMs = 4000;
    lineup.unplugUnwrittenMs = 7000;
    lineup.gapMs = 300;
    auto station = startDevice(fresh);
    station->setLineup(lineup);

    const QString planPath = writeFile(dir, "station.csv",
                                       "unit,address,channel,line\r\n"
                                       "S-1,201,3,19200-8N1\r\n"
                                       "S-2,202,3,19200-8N1\r\n"
                                       "S-3,203,3,19200-8N1\r\n");
    const ProvisionSetup setup = prepare(planPath);
    ProvisionOptions stationOptions = options({station->portPath()}, true);
    stationOptions.lines = {Line19200N};
    Events events;
    ProvisionRun run(setup, stationOptions, &events);
    EXPECT_TRUE(run.boundUnits().isEmpty());
    EXPECT_EQ(run.stationUnits().size(), 3);
    const RunResult result = runOnThread(run);

    EXPECT_EQ(events.requests, QStringList({"S-1", "S-2", "S-3"}));
    EXPECT_EQ(events.again, QStringList({"S-1 for S-3"}));
    const QList<DeviceModel::DeviceSettings> devices = station->lineupDevices();
    EXPECT_EQ(
        devices,
        QList<DeviceModel::DeviceSettings>({settings(201, 3), settings(202, 3), settings(203, 3)}));
    // The unit connected again was not written again.
    EXPECT_EQ(framesWith(*station, Action::Applied), 3);
    EXPECT_EQ(outcomesOf(setup.recordPath), "S-1 verified, S-2 verified, S-3 verified");
    for (const UnitState &state : result.units) {
        EXPECT_TRUE(state.done) << state.unit.unit.toStdString();
        EXPECT_EQ(state.last->station, 0);
        EXPECT_EQ(state.last->entry.before, RecordSettings::of(fresh));
    }
}

TEST(ProvisionRun, AStationWaitsForTheOperatorAndPassesOverAnotherUnitsDevice)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    const QString planPath = writeFile(dir, "confirm.csv",
                                       "unit,address,channel,line\r\n"
                                       "C-1,301,4,19200-8N1\r\n"
                                       "C-2,302,4,19200-8N1\r\n");
    // C-1 was done in an earlier run, and C-2 was tried and not found.
    const ProvisionSetup first = prepare(planPath);
    {
        RecordEntry done = entry("C-1", Outcome::Verified, settings(301, 4));
        done.planSha256 = first.plan.sha256;
        RecordEntry missing = entry("C-2", Outcome::NotFound, settings(302, 4));
        missing.planSha256 = first.plan.sha256;
        ASSERT_EQ(appendTo(first.recordPath, {done, missing}), std::nullopt);
    }
    // C-1's device is on the line when the station asks for C-2.
    auto station = startDevice(settings(301, 4));
    const ProvisionSetup setup = prepare(planPath);
    ProvisionOptions stationOptions = options({station->portPath()});
    stationOptions.lines = {Line19200N};
    Events events;
    ProvisionRun run(setup, stationOptions, &events);
    events.onConnect = [&](const ConnectRequest &request) {
        EXPECT_FALSE(request.autoNext);
        run.confirmConnected(request.station);
    };
    events.onFinished = [&](const UnitResult &result) {
        // The operator takes C-1 away and connects C-2, which is new.
        if (result.again)
            station->setLineup({{settings(0, 0)}, {0}});
    };
    const RunResult result = runOnThread(run);

    EXPECT_EQ(events.requests, QStringList({"C-2", "C-2"}));
    ASSERT_EQ(events.finished.size(), 2);
    const UnitResult &passed = events.finished[0];
    ASSERT_TRUE(passed.again);
    EXPECT_EQ(passed.again->unit, "C-1");
    EXPECT_TRUE(FleetMessages::unitOutcome(passed).startsWith("this is C-1 again"))
        << FleetMessages::unitOutcome(passed).toStdString();
    // No attempt at C-2, let alone one set aside: nothing of it is recorded.
    EXPECT_FALSE(passed.recorded);
    EXPECT_EQ(events.finished[1].entry.outcome, Outcome::Verified);
    EXPECT_EQ(events.finished[1].entry.attempt, 2);
    EXPECT_EQ(outcomesOf(setup.recordPath), "C-1 verified, C-2 not-found, C-2 verified");
    EXPECT_EQ(station->settings(), settings(302, 4));
    EXPECT_EQ(framesWith(*station, Action::Applied), 1);
    EXPECT_TRUE(result.units[1].done);
    EXPECT_EQ(result.units[1].attempts, 1);
}

// The technician's word on one unit while the run goes on, at the moments a run passes
// through: refused with its reason where the unit cannot take it; a bound unit not yet begun set
// aside (recorded skipped once, never started); a bound unit redone once finished (worked again
// on a thread of its own). One thread for all, so that the bound units wait for the station,
// which has ended when they begin.
TEST(ProvisionRun, AUnitIsRedoneOrSetAsideDuringTheRunOrRefusedWithItsReason)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    auto station = startDevice(settings(0, 0));
    auto redone = startDevice(settings(0, 0));
    auto setAside = startDevice(settings(0, 0));
    const QString planPath = writeFile(dir, "bench.csv",
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "S-0,400,4,19200-8N1,\r\n"
                                                      "S-1,401,4,19200-8N1,\r\n"
                                                      "B-1,411,4,19200-8N1,%1\r\n"
                                                      "B-2,412,4,19200-8N1,%2\r\n")
                                           .arg(redone->portPath(), setAside->portPath())
                                           .toUtf8());
    // S-0 was done in an earlier run.
    {
        const ProvisionSetup first = prepare(planPath);
        RecordEntry done = entry("S-0", Outcome::Verified, settings(400, 4));
        done.planSha256 = first.plan.sha256;
        ASSERT_EQ(appendTo(first.recordPath, {done}), std::nullopt);
    }
    const ProvisionSetup setup = prepare(planPath);
    ProvisionOptions oneThread = options({station->portPath()});
    oneThread.lines = {Line19200N};
    oneThread.portsAtOnce = 1;

    enum class When : quint8 { StationAsks, StationWorks, BoundWorks, BoundFinished };
    using Kind = UnitChangeRefusal::Kind;
    const struct
    {
        const char *name;
        When when;
        bool redo;
        const char *label;
        std::optional<Kind> refused;
        // The port named with a refusal of a unit at work.
        const Devsim::DeviceSimulator *at;
    } cases[] = {
        {"a label not in the plan is no unit to redo", When::StationAsks, true, "X-9",
         Kind::NotInPlan, nullptr},
        {"a label not in the plan is no unit to skip", When::StationAsks, false, "x-9",
         Kind::NotInPlan, nullptr},
        {"a unit done in an earlier run is not skipped", When::StationAsks, false, "s-0",
         Kind::Done, nullptr},
        {"a bound unit not yet begun is set aside", When::StationAsks, false, "B-2", std::nullopt,
         nullptr},
        {"a unit set aside is not set aside twice", When::StationAsks, false, "b-2", Kind::SetAside,
         nullptr},
        {"the station's unit at work is not redone", When::StationWorks, true, "S-1", Kind::Working,
         station.get()},
        {"the station's unit at work is not skipped", When::StationWorks, false, "S-1",
         Kind::Working, station.get()},
        {"a unit done in this run is not skipped", When::BoundWorks, false, "S-1", Kind::Done,
         nullptr},
        {"a station's unit is not redone once every station has ended", When::BoundWorks, true,
         "S-1", Kind::NoStation, nullptr},
        {"a bound unit at work is not redone", When::BoundWorks, true, "B-1", Kind::Working,
         redone.get()},
        {"a bound unit at work is not skipped", When::BoundWorks, false, "B-1", Kind::Working,
         redone.get()},
        {"a bound unit finished is redone", When::BoundFinished, true, "B-1", std::nullopt,
         nullptr},
    };
    Events events;
    ProvisionRun run(setup, oneThread, &events);
    // Each moment is passed once; the run's calls come one at a time.
    std::vector<std::optional<UnitChangeRefusal>> answers(std::size(cases));
    std::set<When> passed;
    const auto reach = [&](When when) {
        if (!passed.insert(when).second)
            return;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].when != when)
                continue;
            const QString label = QString::fromLatin1(cases[i].label);
            answers[i] = cases[i].redo ? run.redoUnit(label) : run.skipUnit(label);
        }
    };
    std::promise<void> asked;
    events.onConnect = [&](const ConnectRequest &request) {
        EXPECT_EQ(request.unit.unit, "S-1");
        asked.set_value();
    };
    events.onStarted = [&](const PlanUnit &unit) {
        reach(unit.unit == "S-1" ? When::StationWorks : When::BoundWorks);
    };
    events.onFinished = [&](const UnitResult &result) {
        if (result.unit.unit == "B-1")
            reach(When::BoundFinished);
    };
    QStringList onDiskWhileAsked;
    const RunResult result = runOnThread(run, [&] {
        // The skips and refusals are the test thread's while the station waits for S-1.
        if (asked.get_future().wait_for(std::chrono::milliseconds(RunPatienceMs))
            != std::future_status::ready) {
            ADD_FAILURE() << "the station never asked for S-1";
            run.requestStop();
            return;
        }
        reach(When::StationAsks);
        for (const RecordEntry &entry : Record::outcomes(setup.recordPath))
            onDiskWhileAsked << entry.unit + u' ' + Outcomes::name(entry.outcome);
        run.confirmConnected(0);
    });

    ASSERT_EQ(passed.size(), 4u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::optional<UnitChangeRefusal> &answer = answers[i];
        ASSERT_EQ(answer.has_value(), cases[i].refused.has_value());
        if (!answer)
            continue;
        EXPECT_EQ(answer->kind, *cases[i].refused);
        EXPECT_EQ(answer->port, cases[i].at ? cases[i].at->portPath() : QString());
        if (answer->kind != Kind::NotInPlan)
            EXPECT_EQ(answer->unit.unit.toLower(), QString::fromLatin1(cases[i].label).toLower());
    }
    // Recorded before the skip returned.
    EXPECT_EQ(onDiskWhileAsked, QStringList({"S-0 verified", "B-2 skipped"}));
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(events.started, QStringList({"S-1", "B-1", "B-1"}));
    EXPECT_TRUE(setAside->frames().isEmpty());
    // B-1 written once, then found holding its values.
    EXPECT_EQ(redone->settings(), settings(411, 4));
    EXPECT_EQ(framesWith(*redone, Action::Applied), 1);
    const QList<RecordEntry> recorded = Record::outcomes(setup.recordPath);
    QStringList entries;
    for (const RecordEntry &entry : recorded)
        entries << QStringLiteral("%1 %2 %3")
                       .arg(entry.unit, Outcomes::name(entry.outcome))
                       .arg(entry.attempt);
    EXPECT_EQ(entries,
              QStringList({"S-0 verified 1", "B-2 skipped 1", "S-1 verified 1", "B-1 verified 1",
                           "B-1 unchanged 2"}));
    ASSERT_EQ(recorded.size(), 5);
    EXPECT_FALSE(recorded[1].facts);
    ASSERT_EQ(result.units.size(), 4);
    EXPECT_TRUE(result.units[2].done);
    EXPECT_EQ(result.units[2].attempts, 2);
    EXPECT_FALSE(result.units[3].done);
}

TEST(ProvisionRun, AStopEndsEveryPortAndTheResumeFinishesTheRest)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    constexpr int Units = 4;
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    QByteArray plan = "unit,address,channel,line,port\r\n";
    for (int i = 0; i < Units; ++i) {
        // The last one answers only at the end of the scan, so the stop finds it reading.
        devices.push_back(startDevice(i == Units - 1 ? settings(0, 0, 38400) : settings(0, 0)));
        plan += QStringLiteral("T-%1,%2,6,38400-8N1,%3\r\n")
                    .arg(i + 1)
                    .arg(400 + i)
                    .arg(devices.back()->portPath())
                    .toUtf8();
    }
    const QString planPath = writeFile(dir, "stop.csv", plan);
    const ProvisionSetup setup = prepare(planPath);
    ProvisionRun run(setup, options());
    QElapsedTimer sinceStop;
    const RunResult result = runOnThread(run, [&] {
        // The first write request has gone out at one of the ports.
        ASSERT_TRUE(DevsimTest::waitUntil(
            [&] {
                return std::any_of(devices.begin(), devices.end(), [](const auto &device) {
                    return framesWith(*device, Action::Applied) > 0;
                });
            },
            RunPatienceMs));
        run.requestStop();
        sinceStop.start();
    });
    // No wall-clock judgement here: the benchmark times the stop. Every port is free again.
    EXPECT_TRUE(result.stopped);
    for (const auto &device : devices)
        EXPECT_TRUE(portFree(device->portPath()));
    LedgerCheck stoppedCheck;
    Record::entries(setup.recordPath, &stoppedCheck);
    EXPECT_TRUE(stoppedCheck.problems.isEmpty());
    QSet<QString> recorded;
    for (const RecordEntry &entry : Record::outcomes(setup.recordPath)) {
        EXPECT_FALSE(recorded.contains(entry.unit)) << entry.unit.toStdString();
        recorded.insert(entry.unit);
        EXPECT_TRUE(entry.outcome == Outcome::Stopped || entry.outcome == Outcome::Verified)
            << FleetMessages::recordedOutcome(entry).toStdString();
    }
    EXPECT_FALSE(std::all_of(result.units.begin(), result.units.end(),
                             [](const UnitState &state) { return state.done; }));
    expectReportOfTheRunAsOnDisk(setup, result);

    // The resume finishes what is left; a unit written before the stop is not written again.
    const ProvisionSetup resumed = prepare(planPath);
    ProvisionRun again(resumed, options());
    const RunResult finished = runOnThread(again);
    for (const UnitState &state : finished.units)
        EXPECT_TRUE(state.done) << state.unit.unit.toStdString();
    expectReportOfTheRunAsOnDisk(resumed, finished);
    for (int i = 0; i < Units; ++i) {
        EXPECT_EQ(framesWith(*devices[i], Action::Applied), 1) << i;
        EXPECT_EQ(devices[i]->settings(), settings(400 + i, 6, 38400));
    }
}

// Units behind device servers of the test's own on loopback, one server each, planned to new
// addresses from ServedAddress on at 19200 8N1, labelled S-1, S-2...
constexpr int ServedAddress = 2000;

struct ServedUnits
{
    std::vector<std::unique_ptr<FakeDeviceServer>> servers;
    QStringList labels;
    QString planPath;
};

ServedUnits servedUnits(const QTemporaryDir &dir, const char *name, int count,
                        const std::function<std::unique_ptr<FakeDeviceServer>(int)> &server)
{
    ServedUnits served;
    QByteArray plan = "unit,address,channel,line,port\r\n";
    for (int i = 0; i < count; ++i) {
        served.servers.push_back(server(i));
        served.labels << QStringLiteral("S-%1").arg(i + 1);
        plan += QStringLiteral("%1,%2,5,19200-8N1,%3\r\n")
                    .arg(served.labels.last())
                    .arg(ServedAddress + i)
                    .arg(served.servers.back()->url())
                    .toUtf8();
    }
    served.planPath = writeFile(dir, name, plan);
    return served;
}

// A thousand units behind device servers, worked at once; one server takes control of its line
// and never confirms the line settings: that unit ends as a port error, its wait bounded as
// the connection called for, and every other unit is verified.
TEST(ProvisionRun, AThousandUnitsBehindDeviceServersOneOfWhichNeverConfirms)
{
    constexpr int Units = 1000;
    constexpr int NeverConfirms = 617;
    // Per unit: its socket, its thread's events, its stop, and the server's two sockets.
    constexpr rlim_t FilesNeeded = Units * 6 + 256;
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_max < FilesNeeded)
        GTEST_SKIP() << "the open-file limit (" << files.rlim_max << ") is below " << FilesNeeded;
    files.rlim_cur = std::max(files.rlim_cur, FilesNeeded);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);

    // The servers share a few threads of their own.
    std::vector<std::unique_ptr<QThread>> serverThreads;
    for (int i = 0; i < 4; ++i) {
        serverThreads.push_back(std::make_unique<QThread>());
        serverThreads.back()->start();
    }
    QTemporaryDir dir;
    ServedUnits served = servedUnits(dir, "thousand.csv", Units, [&](int i) {
        FakeDeviceServer::Script script{FakeDeviceServer::Mode::Rfc2217, settings(i, 3)};
        script.confirms = i != NeverConfirms;
        return std::make_unique<FakeDeviceServer>(
            script, serverThreads[std::size_t(i) % serverThreads.size()].get());
    });
    const auto &servers = served.servers;
    const ProvisionSetup setup = prepare(served.planPath);
    ProvisionOptions atTheirLine = options();
    atTheirLine.lines = {Line19200N};
    ProvisionRun run(setup, atTheirLine);
    const RunResult result = runOnThread(run);

    EXPECT_FALSE(result.recordProblem);
    ASSERT_EQ(result.units.size(), Units);
    int verified = 0;
    for (int i = 0; i < Units; ++i) {
        const UnitState &state = result.units[i];
        ASSERT_TRUE(state.last) << state.unit.unit.toStdString();
        const RecordEntry &entry = state.last->entry;
        if (i == NeverConfirms) {
            EXPECT_EQ(entry.outcome, Outcome::PortError) << entry.message.toStdString();
            const LineFailure &failure = state.last->update.read.lineFailure;
            EXPECT_EQ(failure.kind, LineFailure::Kind::NotConfirmed);
            EXPECT_GE(failure.timeoutMs, NetworkSerialLine::ConfirmFloorMs);
            EXPECT_LE(failure.timeoutMs, NetworkSerialLine::ConfirmCeilingMs);
            EXPECT_EQ(servers[i]->seen().writes, 0);
            continue;
        }
        verified += entry.outcome == Outcome::Verified ? 1 : 0;
        EXPECT_EQ(entry.outcome, Outcome::Verified)
            << state.unit.unit.toStdString() << ": " << entry.message.toStdString();
        EXPECT_EQ(servers[i]->seen().device, settings(ServedAddress + i, 5));
    }
    EXPECT_EQ(verified, Units - 1);
    EXPECT_EQ(Record::outcomes(setup.recordPath).size(), Units);
    served.servers.clear();
    for (const auto &thread : serverThreads) {
        thread->quit();
        thread->wait();
    }
}

// With fewer threads than units, the units beyond the bound wait their turn and start as
// others finish, in the plan's order; every one is worked.
TEST(ProvisionRun, UnitsBeyondTheBoundWaitTheirTurnInThePlansOrder)
{
    constexpr int Units = 7;
    constexpr int AtOnce = 3;
    QTemporaryDir dir;
    const ServedUnits served = servedUnits(dir, "bounded.csv", Units, [](int i) {
        return std::make_unique<FakeDeviceServer>(
            FakeDeviceServer::Script{FakeDeviceServer::Mode::Rfc2217, settings(i, 3)});
    });
    const auto &servers = served.servers;
    const QStringList &planOrder = served.labels;
    const ProvisionSetup setup = prepare(served.planPath);
    ProvisionOptions bounded = options();
    bounded.lines = {Line19200N};
    bounded.portsAtOnce = AtOnce;
    Events events;
    ProvisionRun run(setup, bounded, &events);
    const RunResult result = runOnThread(run);

    // Those that start together may tell so in any order; each later one starts only once
    // as many before it have finished as the bound calls for.
    EXPECT_EQ(QSet<QString>(events.started.begin(), events.started.end()),
              QSet<QString>(planOrder.begin(), planOrder.end()));
    EXPECT_EQ(events.mostAtOnce, AtOnce);
    for (int i = AtOnce; i < Units; ++i)
        EXPECT_GE(events.finishedBeforeStart.value(planOrder[i]), i - AtOnce + 1) << i;
    ASSERT_EQ(result.units.size(), Units);
    for (int i = 0; i < Units; ++i) {
        ASSERT_TRUE(result.units[i].last) << i;
        EXPECT_EQ(result.units[i].last->entry.outcome, Outcome::Verified) << i;
        EXPECT_EQ(servers[i]->seen().device, settings(ServedAddress + i, 5));
    }
}

TEST(ProvisionRun, AUnitSetAsideIsRecordedSkippedAndItsPortNeverOpened)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    auto worked = startDevice(settings(1, 2));
    auto setAside = startDevice(settings(2, 2));
    const QString planPath = writeFile(dir, "aside.csv",
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "A-1,501,7,19200-8N1,%1\r\n"
                                                      "A-2,502,7,19200-8N1,%2\r\n")
                                           .arg(worked->portPath(), setAside->portPath())
                                           .toUtf8());
    ProvisionOptions skipping = options();
    skipping.skip = {QStringLiteral("a-2 ")};
    ProvisionRun run(prepare(planPath), skipping);
    EXPECT_EQ(run.boundUnits().size(), 1);
    const RunResult result = runOnThread(run);
    EXPECT_FALSE(result.recordProblem);
    EXPECT_TRUE(setAside->frames().isEmpty());
    EXPECT_FALSE(result.units[1].done);
    const QList<RecordEntry> outcomes = Record::outcomes(Record::pathBeside(planPath));
    ASSERT_EQ(outcomes.size(), 2);
    // Recorded first, before any port opened.
    EXPECT_EQ(outcomes[0].unit, "A-2");
    EXPECT_EQ(outcomes[0].outcome, Outcome::Skipped);
    EXPECT_FALSE(outcomes[0].facts);
    EXPECT_EQ(FleetMessages::recordedOutcome(outcomes[0]),
              "set aside by the technician; nothing was tried");

    // Left to do: the next run without the mark works on it.
    ProvisionRun next(prepare(planPath), options());
    ASSERT_EQ(next.boundUnits().size(), 1);
    const RunResult finished = runOnThread(next);
    EXPECT_TRUE(finished.units[1].done);
    EXPECT_EQ(finished.units[1].last->entry.attempt, 2);
    EXPECT_EQ(outcomesOf(Record::pathBeside(planPath)), "A-1 verified, A-2 skipped, A-2 verified");
}

TEST(ProvisionRun, ADryRunReadsAndSendsNothing)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    auto changing = startDevice(settings(1, 2));
    auto same = startDevice(settings(502, 7));
    const QString planPath = writeFile(dir, "dry.csv",
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "D-1,501,7,38400-8N1,%1\r\n"
                                                      "D-2,502,7,19200-8N1,%2\r\n"
                                                      "D-3,503,7,19200-8N1,\r\n")
                                           .arg(changing->portPath(), same->portPath())
                                           .toUtf8());
    const ProvisionSetup setup = prepare(planPath);
    ProvisionOptions preview = options();
    preview.dryRun = true;
    EXPECT_TRUE(ProvisionRun::check(setup, preview).isEmpty());
    ProvisionRun run(setup, preview);
    EXPECT_TRUE(run.stationUnits().isEmpty());
    const RunResult result = runOnThread(run);

    EXPECT_TRUE(result.dryRun);
    EXPECT_FALSE(QFileInfo::exists(setup.recordPath));
    EXPECT_EQ(framesWith(*changing, Action::Applied) + framesWith(*same, Action::Applied), 0);
    ASSERT_TRUE(result.units[0].last && result.units[1].last);
    EXPECT_FALSE(result.units[2].last);
    EXPECT_EQ(result.units[0].last->update.decision, UpdateResult::Decision::DryRun);
    EXPECT_EQ(FleetMessages::preview(*result.units[0].last),
              "would write: line: 19200 8N1 now, 38400 8N1 planned; address: 1 now, 501 planned; "
              "channel 2 (412 MHz) now, channel 7 (417 MHz) planned; nothing was sent");
    EXPECT_EQ(result.units[1].last->update.decision, UpdateResult::Decision::Unchanged);
    EXPECT_EQ(FleetMessages::unitOutcome(*result.units[1].last),
              "no change: holds 19200 8N1, address 502, channel 7 (417 MHz)");
}

TEST(ProvisionRun, OptionsThatCannotWorkAndARecordHeldElsewhereOpenNoPort)
{
    QTemporaryDir dir;
    const QString planPath = writeFile(dir, "opts.csv",
                                       "unit,address,port\r\n"
                                       "B-1,1,/dev/null\r\n"
                                       "S-1,2,\r\n"
                                       "S-2,3,\r\n");
    const ProvisionSetup setup = prepare(planPath);
    const auto kinds = [&](const ProvisionOptions &given) {
        QList<RunProblem::Kind> found;
        for (const RunProblem &problem : ProvisionRun::check(setup, given))
            found << problem.kind;
        return found;
    };
    using Kind = RunProblem::Kind;
    EXPECT_EQ(kinds(options()), QList<Kind>{Kind::NoStation});
    EXPECT_EQ(kinds(options({}, true)),
              QList<Kind>({Kind::AutoNextWithoutStation, Kind::NoStation}));
    EXPECT_EQ(kinds(options({"/dev/null"})), QList<Kind>{Kind::StationBound});
    EXPECT_EQ(kinds(options({"rfc2217://gw:4001", "RFC2217://GW:4001"})),
              QList<Kind>{Kind::StationTwice});
    EXPECT_EQ(kinds(options({"tcp://gw:4002"})), QList<Kind>{Kind::StationLineUnknown});
    EXPECT_EQ(kinds(options({"tcp://gw"})), QList<Kind>{Kind::BadStationPort});
    EXPECT_TRUE(kinds(options({"rfc2217://gw:4001"})).isEmpty());

    // Another run holds the record: this one stops before any port opens.
    RecordFile holder(setup.recordPath);
    ASSERT_EQ(openRecord(holder), std::nullopt);
    Events events;
    ProvisionRun run(setup, options({"rfc2217://127.0.0.1:1"}, true), &events);
    const RunResult result = runOnThread(run);
    ASSERT_TRUE(result.recordProblem);
    EXPECT_EQ(result.recordProblem->file.kind, RegularFile::Problem::Kind::InUse);
    EXPECT_TRUE(events.finished.isEmpty());
    EXPECT_TRUE(events.requests.isEmpty());
}

} // namespace
