// Several stations, one plan, as ostrel-cli processes behind ostrel-devsim's device servers
// (RFC 2217 on loopback, units swapped at each): eight stations working one plan of 512 units in
// a ledger on a PostgreSQL server of the benchmark's own (a real cluster, commits on disk),
// against the same units as eight plans of 64 in record files worked alone at the same time;
// how much CPU the ledger's thread takes in each station against the station's run; and the
// report of a plan of 100,000 entries from the ledger (brought in with ledger import). Prints
// the figures beside their targets; it judges nothing for the tests.
#include "bench/DeviceServers.h"
#include "fleet/RecordFile.h"
#include "tests/common/PostgresServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int Stations = 8;
constexpr int Units = 512;
constexpr int ReportEntries = 100000;
constexpr int ReportUnits = 10000;
constexpr int ReportRuns = 3;
constexpr double TimeTarget = 1.1;
constexpr double LedgerCpuTargetPercent = 2;
constexpr double ReportTargetS = 2;
constexpr int RunMs = 30 * 60 * 1000;
// How often each station's threads are looked at while it works.
constexpr int SampleMs = 100;
const QString KnownLine = QStringLiteral("19200-8N1");

// Each bench's device server with devices swapped in turn: 50 ms after each is checked, 50 ms
// between two.
QStringList swappedIn(int devices)
{
    return {"--devices", QString::number(devices), "--swap-after", "50", "--swap-gap", "50"};
}

QString writePlan(const QTemporaryDir &dir, const QString &name, int first, int count)
{
    QByteArray plan = "unit,address,channel,line\r\n";
    for (int i = first; i < first + count; ++i)
        plan += QStringLiteral("U-%1,%2,5,19200-8N1\r\n")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(i + 1)
                    .toUtf8();
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(plan);
    return path;
}

// The CPU time (ms) of the station's thread named "ledger" as /proc has it now.
double ledgerThreadMs(qint64 pid)
{
    const long ticks = sysconf(_SC_CLK_TCK);
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "ledger")
            continue;
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        // After the command's closing parenthesis: state is field 3, utime 14, stime 15.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return 1000.0 * double(fields.value(11).toLongLong() + fields.value(12).toLongLong())
            / double(ticks);
    }
    return 0;
}

struct Run
{
    double wallMs = 0;
    bool failed = false;
    // Each station's run and its ledger thread's CPU, in ms.
    std::vector<double> stationMs;
    std::vector<double> ledgerMs;
};

// Starts each station's command at once and waits for them all.
Run together(const QString &program, const std::vector<QStringList> &commands,
             const QString &password = {})
{
    Run run;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<QElapsedTimer> timers(commands.size());
    run.stationMs.assign(commands.size(), 0);
    run.ledgerMs.assign(commands.size(), 0);
    QElapsedTimer wall;
    wall.start();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), password);
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        timers[i].start();
        process->start(program, commands[i]);
        processes.push_back(std::move(process));
    }
    for (;;) {
        bool running = false;
        for (std::size_t i = 0; i < processes.size(); ++i) {
            QProcess &process = *processes[i];
            if (process.state() == QProcess::NotRunning)
                continue;
            if (process.waitForFinished(0)) {
                run.stationMs[i] = double(timers[i].elapsed());
                run.failed = run.failed || process.exitCode() != 0;
                continue;
            }
            running = true;
            if (const double ms = ledgerThreadMs(process.processId()); ms > 0)
                run.ledgerMs[i] = ms;
        }
        if (!running || wall.elapsed() > RunMs)
            break;
        QThread::msleep(SampleMs);
    }
    run.wallMs = double(wall.elapsed());
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

// A record of entries of units, each unit written and checked again and again, in one file.
bool writeRecord(const QString &path, const QString &planPath, const QByteArray &sha)
{
    RecordFile file(path);
    RecordHeader header;
    header.created = QDateTime::currentDateTimeUtc();
    header.tool = QStringLiteral("ostrel-cli");
    header.toolVersion = QStringLiteral("4.5.2.0");
    header.host = QStringLiteral("bench");
    header.user = QStringLiteral("tech");
    header.planFile = planPath;
    header.planSha256 = sha;
    if (file.open(header, {}))
        return false;
    QList<RecordEntry> entries;
    for (int i = 0; i < ReportEntries / 2; ++i) {
        const int unit = i % ReportUnits;
        RecordEntry outcome;
        outcome.time = QDateTime::currentDateTimeUtc();
        outcome.tool = header.tool;
        outcome.toolVersion = header.toolVersion;
        outcome.host = header.host;
        outcome.user = header.user;
        outcome.planFile = planPath;
        outcome.planSha256 = sha;
        outcome.unit = QStringLiteral("U-%1").arg(unit, 4, 10, QLatin1Char('0'));
        outcome.attempt = i / ReportUnits + 1;
        outcome.port = QStringLiteral("rfc2217://127.0.0.1:4001");
        const DeviceModel::DeviceSettings before{{9600, DeviceModel::Format::Even8E1}, 0, 0};
        const DeviceModel::DeviceSettings target{
            {19200, DeviceModel::Format::None8N1}, unit + 1, 5};
        outcome.before = RecordSettings::of(before);
        outcome.planned = RecordSettings::of(target);
        outcome.after = RecordSettings::of(target);
        RecordEntry intent = outcome;
        intent.kind = EntryKind::Intent;
        intent.target = outcome.planned;
        intent.sentUnder = before.line;
        outcome.outcome = Outcome::Verified;
        outcome.durationMs = 2310;
        entries << intent << outcome;
        if (entries.size() >= 2000) {
            if (file.append(entries))
                return false;
            entries.clear();
        }
    }
    return !file.append(entries);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s path/to/ostrel-cli path/to/ostrel-devsim\n", argv[0]);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString devsim = QString::fromLocal8Bit(argv[2]);
    PostgresServer::Options options;
    options.durable = true;
    PostgresServer server(options);
    if (!server.start()) {
        std::printf("the PostgreSQL server did not start: %s\n", qPrintable(server.problem()));
        return 1;
    }
    const QString database = server.createDatabase();
    const QString role = QStringLiteral("bench_station");
    const QString password = QStringLiteral("bench-password");
    server.createRole(role, password);
    const QString admin = server.adminConnection(database);
    QProcess::execute(program, {"ledger", "grant", role, "--ledger", admin});
    // The stations reach the server as stations elsewhere would: over TCP, with a password.
    const QString ledger = server.tcpConnection(role, database);
    QTemporaryDir dir;

    // The same units at the same benches, each bench its own plan and record file.
    Run alone;
    {
        const DeviceServers benches(devsim, Stations, swappedIn(2 * Units / Stations));
        std::vector<QStringList> commands;
        for (int i = 0; i < Stations; ++i)
            commands.push_back({"provision",
                                writePlan(dir, QStringLiteral("alone-%1.csv").arg(i),
                                          i * (Units / Stations), Units / Stations),
                                "--port", benches.ports().at(i), "--auto-next", "--line", KnownLine,
                                "--quiet"});
        alone = together(program, commands);
    }
    Run shared;
    {
        const DeviceServers benches(devsim, Stations, swappedIn(2 * Units / Stations));
        const QString plan = writePlan(dir, QStringLiteral("shared.csv"), 0, Units);
        std::vector<QStringList> commands;
        for (int i = 0; i < Stations; ++i)
            commands.push_back({"provision", plan, "--ledger", ledger, "--port",
                                benches.ports().at(i), "--auto-next", "--line", KnownLine,
                                "--quiet"});
        shared = together(program, commands, password);
    }
    std::printf("%d stations (processes) behind device servers, %d units, wall time from the "
                "first start to the last exit:\n",
                Stations, Units);
    if (alone.failed || shared.failed)
        std::printf("  a station failed (alone %s, shared %s)\n", alone.failed ? "yes" : "no",
                    shared.failed ? "yes" : "no");
    const double ratio = shared.wallMs / alone.wallMs;
    std::printf("  one plan in the ledger %.1f s against %d plans in record files %.1f s: ratio "
                "%.3f; target <= %.1f: %s\n",
                shared.wallMs / 1000, Stations, alone.wallMs / 1000, ratio, TimeTarget,
                verdict(ratio <= TimeTarget));
    std::vector<double> shares;
    for (std::size_t i = 0; i < shared.stationMs.size(); ++i)
        shares.push_back(100 * shared.ledgerMs[i] / shared.stationMs[i]);
    std::printf("  the ledger's thread's CPU per station: median %.2f %%, most %.2f %% of its "
                "run; target <= %.0f %%: %s\n",
                median(shares), *std::max_element(shares.begin(), shares.end()),
                LedgerCpuTargetPercent,
                verdict(*std::max_element(shares.begin(), shares.end()) <= LedgerCpuTargetPercent));

    // A plan of 100,000 entries, brought in from a record file, then reported on.
    const QString plan = writePlan(dir, QStringLiteral("long.csv"), 0, ReportUnits);
    QFile planFile(plan);
    planFile.open(QIODevice::ReadOnly);
    const QByteArray sha
        = QCryptographicHash::hash(planFile.readAll(), QCryptographicHash::Sha256).toHex();
    const QString record = dir.filePath(QStringLiteral("long.record.jsonl"));
    if (!writeRecord(record, plan, sha)) {
        std::printf("the record of %d entries could not be written\n", ReportEntries);
        return 1;
    }
    QElapsedTimer importing;
    importing.start();
    const int imported
        = QProcess::execute(program, {"ledger", "import", record, "--ledger", admin});
    const double importS = double(importing.elapsed()) / 1000;
    // The server's upkeep, as over any ledger that has been there a while.
    server.run(QStringLiteral("VACUUM ANALYZE"), database);
    std::vector<double> reports;
    for (int i = 0; i < ReportRuns; ++i) {
        QProcess report;
        report.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        report.start(program, {"report", "--ledger", admin, "--plan", "long", "--json"});
        report.waitForFinished(RunMs);
        reports.push_back(double(timer.elapsed()) / 1000);
    }
    std::printf("a plan of %d entries: ledger import %.1f s (exit %d); report --ledger --json, "
                "median of %d, %.2f s (%.2f to %.2f); target <= %.0f s: %s\n",
                ReportEntries, importS, imported, ReportRuns, median(reports),
                *std::min_element(reports.begin(), reports.end()),
                *std::max_element(reports.begin(), reports.end()), ReportTargetS,
                verdict(median(reports) <= ReportTargetS));
    return 0;
}
