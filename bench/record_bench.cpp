// What the record file costs: ostrel-cli report (in each of its forms) and plan --check of records
// of 100,000 and 1,000,000 entries (the chain verified as they read), their CPU time and peak
// memory (the child's own, its VmHWM); and a 64-unit provision on pseudo-terminals with the
// intent written ahead of each write and without it, alternately in one run, with the time one
// durable append takes. Prints the figures beside their targets; it judges nothing for the tests.
#include "bench/ChildRun.h"
#include "fleet/PlanReader.h"
#include "fleet/ProvisionRun.h"
#include "fleet/RecordFile.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Each report figure is the middle of three runs. With an odd count, here and in ProvisionRounds,
// the median is a value that was really measured.
constexpr int ReportRuns = 3;
constexpr int ProvisionRounds = 5;
// provisionOnce steps addresses by 2 per unit and by 1000 per round, so up to 500 units fit before
// one round's addresses run into the next's.
constexpr int Units = 64;
constexpr int RecordUnits = 10000;
constexpr int AppendSamples = 200;
constexpr int EntriesPerAppend = 1000;
constexpr double ReportCpuTargetS = 1.0;
constexpr double ReportMemoryTargetMiB = 32;
constexpr double WriteAheadTarget = 1.05;
constexpr double KiBPerMiB = 1024;
const DeviceModel::LineSettings Line19200{19200, DeviceModel::Format::None8N1};
const DeviceModel::LineSettings Line9600{9600, DeviceModel::Format::Even8E1};

// Takes a copy, so the sort leaves the caller's order alone. values must hold at least one
// element. An even count gives the upper of the two middle values: for 200 samples that is index
// 100, the 101st smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "median (least to greatest)", as every benchmark gives its runs.
QByteArray spread(const std::vector<double> &values, int decimals)
{
    // The result is a pair of iterators into values, dereferenced below, so values must not be
    // empty.
    const auto [least, greatest] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 (%2 to %3)")
        .arg(median(values), 0, 'f', decimals)
        .arg(*least, 0, 'f', decimals)
        .arg(*greatest, 0, 'f', decimals)
        .toUtf8();
}

// sha is the plan's SHA-256 in hex; writeRecord puts the same one in the header and in each entry.
RecordHeader headerOf(const QByteArray &sha)
{
    RecordHeader header;
    header.created = QDateTime::currentDateTimeUtc();
    header.tool = QStringLiteral("ostrel-cli");
    header.toolVersion = QStringLiteral("4.5.2.0");
    header.host = QStringLiteral("bench");
    header.user = QStringLiteral("tech");
    header.planFile = QStringLiteral("/plans/bench.csv");
    header.planSha256 = sha;
    return header;
}

// An intent and its outcome, as a run appends them for a unit written and checked.
std::pair<RecordEntry, RecordEntry> attemptAt(int unit, int attempt, const QByteArray &sha)
{
    // The outcome is filled first with what both entries share, the intent is copied from it, and
    // only then does the outcome get its results.
    RecordEntry outcome;
    outcome.time = QDateTime::currentDateTimeUtc();
    outcome.tool = QStringLiteral("ostrel-cli");
    outcome.toolVersion = QStringLiteral("4.5.2.0");
    outcome.host = QStringLiteral("bench");
    outcome.user = QStringLiteral("tech");
    outcome.planFile = QStringLiteral("/plans/bench.csv");
    outcome.planSha256 = sha;
    outcome.unit = QStringLiteral("R-%1").arg(unit, 5, 10, QLatin1Char('0'));
    outcome.attempt = attempt;
    outcome.port = QStringLiteral("/dev/ttyUSB0");
    const DeviceModel::DeviceSettings before{Line9600, 0, 0};
    const DeviceModel::DeviceSettings target{Line19200, unit, 5};
    outcome.before = RecordSettings::of(before);
    outcome.planned = RecordSettings::of(target);
    // The copy has to come before after, outcome, durationMs and facts are set below, or the
    // intent would already carry the result of the write it announces.
    RecordEntry intent = outcome;
    intent.kind = EntryKind::Intent;
    intent.target = outcome.planned;
    // The line of the before settings, since the unit still listens there when the write goes out.
    intent.sentUnder = Line9600;
    outcome.after = outcome.planned;
    outcome.outcome = Outcome::Verified;
    outcome.durationMs = 2310;
    // The facts agree with the entry's own fields: the read was answered at 9600 8E1, the write
    // went to the same target as planned, and its check matched.
    UnitFacts facts;
    facts.update.decision = UpdateResult::Decision::Written;
    facts.update.read.ending = ReadResult::Ending::Answered;
    facts.update.read.portOpened = true;
    facts.update.read.attempts = {{Line9600, AttemptOutcome::Answered, 6, {}}};
    facts.update.current = Line9600;
    facts.update.target = target;
    facts.update.write.ending = WriteResult::Ending::Sent;
    facts.update.write.check = WriteResult::Check::Matched;
    outcome.facts = std::make_shared<const UnitFacts>(facts);
    return {intent, outcome};
}

// The plan the records are kept for: RecordUnits units, each with the values its entries give it.
QByteArray recordsPlan()
{
    // Unit 42 gives "R-00042,42,5,19200-8N1", the unit name and target that attemptAt puts in its
    // entries. A change to either method has to be made in both.
    QByteArray plan = "unit,address,channel,line\r\n";
    for (int unit = 0; unit < RecordUnits; ++unit)
        plan += QStringLiteral("R-%1,%2,5,19200-8N1\r\n")
                    .arg(unit, 5, 10, QLatin1Char('0'))
                    .arg(unit)
                    .toUtf8();
    return plan;
}

// A record of entries entries, intents and outcomes of RecordUnits units in turn, of the plan
// whose SHA-256 is sha.
bool writeRecord(const QString &path, qint64 entries, const QByteArray &sha)
{
    RecordFile file(path);
    // open and append give a value that tests true when they fail, so each test here reads as "if
    // it failed".
    if (file.open(headerOf(sha), {}))
        return false;
    QList<RecordEntry> batch;
    for (qint64 i = 0; i < entries / 2; ++i) {
        // Each turn makes two entries. For 100,000 entries i runs to 49,999, so each of the 10,000
        // units gets attempts 1 to 5; i = 10,000 is unit 0 again, attempt 2. A million entries
        // give 50 attempts a unit.
        const auto [intent, outcome]
            = attemptAt(int(i % RecordUnits), int(i / RecordUnits) + 1, sha);
        batch << intent << outcome;
        // The batch grows by two, so it is appended after every 500 pairs. This bounds the memory
        // held here and spares an append for each pair.
        if (batch.size() >= EntriesPerAppend) {
            if (file.append(batch))
                return false;
            batch.clear();
        }
    }
    // Appends what is left of a last, partly filled batch. Both sizes used here divide evenly into
    // batches, so the batch is empty and no append is made.
    return batch.isEmpty() || !file.append(batch);
}

// Every report form of the record, and the resume's read of it (plan --check reads the plan and
// its record as a run's set-up does). kept: the folder the records and their plan stay in (made
// once, used again by later runs); none, they go.
void benchReport(const QString &program, const QTemporaryDir &dir, const QString &kept)
{
    const QDir folder(kept.isEmpty() ? dir.path() : kept);
    const QString planPath = folder.filePath(QStringLiteral("records-plan.csv"));
    const QByteArray plan = recordsPlan();
    QFile planFile(planPath);
    if (!planFile.open(QIODevice::WriteOnly) || planFile.write(plan) != plan.size()) {
        std::printf("the records' plan could not be written\n");
        return;
    }
    // Closing flushes the plan to the file before a child process reads it.
    planFile.close();
    // Hashed from the same bytes as were written. recordsPlan gives the same bytes each time, so a
    // record kept from an earlier run still matches the plan rewritten now.
    const QByteArray sha = QCryptographicHash::hash(plan, QCryptographicHash::Sha256).toHex();

    std::printf("reading a record, the chain verified as it is read (%d runs each; targets for "
                "100,000 entries: at most %.1f s CPU and %.0f MiB; for 1,000,000: linear, memory "
                "as for 100,000):\n",
                ReportRuns, ReportCpuTargetS, ReportMemoryTargetMiB);
    for (const qint64 entries : {qint64(100000), qint64(1000000)}) {
        const QString path = folder.filePath(QStringLiteral("r%1.record.jsonl").arg(entries));
        // Without a kept folder the record is written each time; with one, a record already there
        // under this name is used again and the writing is skipped.
        if ((kept.isEmpty() || !QFileInfo::exists(path)) && !writeRecord(path, entries, sha)) {
            std::printf("  %lld entries: the record could not be written\n", entries);
            continue;
        }
        std::printf("  %lld entries (%.0f MiB, %d units):\n", entries,
                    double(QFileInfo(path).size()) / KiBPerMiB / KiBPerMiB, RecordUnits);
        const QList<std::pair<const char *, QStringList>> forms = {
            {"report", {"report", path}},
            {"report --csv", {"report", path, "--csv"}},
            {"report --json", {"report", path, "--json"}},
            {"plan --check", {"plan", "--check", planPath, "--record", path}},
        };
        for (const auto &[name, arguments] : forms) {
            std::vector<double> cpu;
            std::vector<double> peak;
            for (int run = 0; run < ReportRuns; ++run) {
                // Each run is a new process, so its CPU time and peak memory hold nothing of the
                // run before. A child that could not be run is printed as -1, and any failure ends
                // the whole report, the larger record included.
                const std::optional<ChildRun> child = ChildRun::of(program, arguments, false);
                if (!child || child->exitCode != 0) {
                    std::printf("    %s ended with %d\n", name, child ? child->exitCode : -1);
                    return;
                }
                cpu.push_back(child->cpuMs / 1000);
                peak.push_back(double(child->peakKiB) / KiBPerMiB);
            }
            std::printf("    %-14s %s s CPU, peak %s MiB\n", name, spread(cpu, 2).constData(),
                        spread(peak, 1).constData());
        }
        // Removed before the next size is written, so the temporary folder holds one record at a
        // time.
        if (kept.isEmpty())
            QFile::remove(path);
    }
}

// One durable append of an intent, as a run makes before each write.
void benchAppend(const QTemporaryDir &dir)
{
    // As long as a SHA-256 in hex; this method makes no plan to take a real one from.
    const QByteArray sha(64, 'a');
    RecordFile file(dir.filePath(QStringLiteral("append.record.jsonl")));
    if (file.open(headerOf(sha), {}))
        return;
    std::vector<double> ms;
    for (int i = 0; i < AppendSamples; ++i) {
        // Built before the timer starts, so that only the append is timed.
        QList<RecordEntry> one{attemptAt(i, 1, sha).first};
        QElapsedTimer timer;
        timer.start();
        if (file.append(one))
            return;
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // median sorts its own copy, but the p99 index needs ms itself in order: 200 samples give
    // index 198, the second largest.
    std::sort(ms.begin(), ms.end());
    std::printf("one durable append (write and fsync) of an intent, %d samples: median %.2f ms, "
                "p99 %.2f ms\n",
                AppendSamples, median(ms), ms[size_t(double(ms.size()) * 0.99)]);
}

// One provision of Units bound units; its wall time in ms.
double provisionOnce(const QTemporaryDir &dir, const QStringList &ports, int round, bool ahead)
{
    // Each provision gets addresses of its own, so every unit has a change to write. In round 0
    // the fourth port (i = 3) gets 1007 with the intent ahead and 1006 without; round 1 starts at
    // 2000. The devices start at addresses 0 to 63, below all of these.
    QByteArray plan = "unit,address,channel,line,port\r\n";
    for (int i = 0; i < ports.size(); ++i)
        plan += QStringLiteral("U-%1,%2,5,19200-8N1,%3\r\n")
                    .arg(i + 1)
                    .arg(1000 * (round + 1) + 2 * i + (ahead ? 1 : 0))
                    .arg(ports[i])
                    .toUtf8();
    // Round 0 gives p0a.csv and p0n.csv, so no two provisions share a plan path.
    const QString planPath
        = dir.filePath(QStringLiteral("p%1%2.csv").arg(round).arg(ahead ? "a" : "n"));
    QFile file(planPath);
    file.open(QIODevice::WriteOnly);
    file.write(plan);
    file.close();
    ProvisionRequest request;
    request.planPath = planPath;
    // The set-up reads the plan just closed and stays outside the timed part.
    const ProvisionSetup setup = ProvisionSetup::prepare(request);
    ProvisionOptions options;
    options.tool = QStringLiteral("ostrel-record-bench");
    // The simulated devices start on this line and the plan keeps them on it, so it holds for
    // every round.
    options.lines = {Line19200};
    options.writeAhead = ahead;
    ProvisionRun run(setup, options);
    QElapsedTimer timer;
    timer.start();
    RunResult result;
    // The lambda refers to run and result on this stack; the join comes before either is read
    // again or goes out of scope. Starting and joining the thread count in the time.
    std::thread thread([&] { result = run.run(); });
    thread.join();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const bool done = std::all_of(result.units.begin(), result.units.end(),
                                  [](const UnitState &state) { return state.done; });
    // -1 cannot be a duration, so the caller takes a negative value as a unit left undone.
    return done ? ms : -1;
}

// The devices are started once and serve every round, each provision finding the settings the last
// one left. The vector owns them, so their ports last until this method returns.
void benchProvision(const QTemporaryDir &dir)
{
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    QStringList ports;
    for (int i = 0; i < Units; ++i) {
        devices.push_back(
            std::make_unique<Devsim::DeviceSimulator>(Devsim::DeviceSettings{Line19200, i, 0}));
        QString error;
        if (!devices.back()->start(&error)) {
            std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
            return;
        }
        ports << devices.back()->portPath();
    }
    std::vector<double> with;
    std::vector<double> without;
    for (int round = 0; round < ProvisionRounds; ++round) {
        // Alternately, so that the machine's load falls on both alike.
        for (const bool ahead : {round % 2 == 0, round % 2 != 0}) {
            const double ms = provisionOnce(dir, ports, round, ahead);
            if (ms < 0) {
                std::printf("provision: a run did not finish\n");
                return;
            }
            (ahead ? with : without).push_back(ms);
        }
    }
    // The ratio printed is that of the two medians, not the median of each round's ratio: 1050 ms
    // against 1000 ms gives 1.050.
    const double a = median(with);
    const double b = median(without);
    std::printf("provision of %d bound units on pseudo-terminals, %d runs each, alternately: with "
                "the intent written ahead %.1f ms, without %.1f ms, ratio %.3f (target at most "
                "%.2f)\n",
                Units, ProvisionRounds, a, b, a / b, WriteAheadTarget);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // removeAll also takes the flag out, wherever it stands, so that it is not counted as the
    // program's path below.
    const bool reportsOnly = arguments.removeAll(QStringLiteral("--reports-only")) > 0;
    QString kept;
    const qsizetype keepAt = arguments.indexOf(QStringLiteral("--keep"));
    if (keepAt >= 0) {
        // value gives an empty string when --keep is the last argument, which the usage test below
        // refuses.
        kept = arguments.value(keepAt + 1);
        // Removes --keep and its folder, or --keep alone when nothing follows it: with two
        // arguments and keepAt 1 the count is 1, which stays within the list.
        arguments.remove(keepAt, std::min<qsizetype>(2, arguments.size() - keepAt));
    }
    if (arguments.size() != 1 || (keepAt >= 0 && kept.isEmpty())) {
        std::fprintf(stderr, "usage: %s [--reports-only] [--keep DIR] path/to/ostrel-cli\n",
                     argv[0]);
        return 2;
    }
    const QString program = arguments.first();
    QTemporaryDir dir;
    // mkpath also succeeds when the folder is already there, as on a later run with the same
    // --keep.
    if (!kept.isEmpty() && !QDir().mkpath(kept)) {
        std::fprintf(stderr, "%s: cannot make the folder %s\n", argv[0], qPrintable(kept));
        return 2;
    }
    if (!reportsOnly) {
        benchAppend(dir);
        benchProvision(dir);
    }
    benchReport(program, dir, kept);
    return 0;
}
