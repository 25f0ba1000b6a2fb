// Times ostrel-cli provision as a technician runs it, against simulated devices, side by side in
// one run: 1, 64, 256 and 1024 bound units on pseudo-terminals and behind ostrel-devsim's device
// servers (RFC 2217 on loopback), each child's own peak memory (VmHWM) and processor time per
// unit (from the system's account of the child as it is reaped); 16 units while other
// processes hold 50,000 files open; 1021 silent devices read at once against the nominal time of
// one; a stop in the middle of 64 units; and a station's time per unit at a known line and
// found by a scan. Prints the figures beside their targets; it judges nothing for the tests.
#include "bench/ChildRun.h"
#include "bench/DeviceServers.h"
#include "bench/FileLoad.h"
#include "fleet/Record.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Spawns the program under test as a child process and turns each child's wall time, exit code and
// sampled memory into printed medians and ratios. main sets up the devices and hands their ports
// to compare, which writes a new plan for every run, calls run and gathers the results in two
// Series. The interrupted runs call run directly with a condition for the signal, and station
// reads its figures from the record beside the plan. Run numbers matter because addressOf derives
// the units' addresses from them. A missed target changes only the printed verdict, not the exit
// code.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Runs = 3;
constexpr int SampleMs = 10;
// The goals: 64 units on pseudo-terminals and 256 behind device servers within 1.1 times one
// unit, 1024 within 1.2; the processor time of a unit; the peak memory of the largest run.
constexpr double RatioTarget = 1.1;
constexpr double RatioTargetLarge = 1.2;
constexpr int LargeRun = 512;
constexpr double CpuPerUnitTargetLocalMs = 5;
constexpr double CpuPerUnitTargetRemoteMs = 3;
constexpr double MemoryTargetMiB = 40;
constexpr double KiBPerMiB = 1024;
constexpr int MostUnits = 1024;
// Other programs' open files while 16 units are worked on.
constexpr int LoadFiles = 50000;
constexpr int LoadedUnits = 16;
constexpr double LoadRatioTarget = 1.05;
// A read of a device that never answers, at one known line: two 500 ms waits, the 345.6 ms
// listening window and the last attempt's 1000 ms more.
constexpr double NominalSilentReadMs = 500 + 500 + 345.6 + 1000;
constexpr int SilentReads = 1021;
constexpr double SilentRatioTarget = 1.1;
const QString SilentLine = QStringLiteral("9600-8E1");
constexpr int StationUnits = 5;
const QString KnownLine = QStringLiteral("19200-8N1");
const DeviceModel::LineSettings Line19200{19200, DeviceModel::Format::None8N1};
const DeviceModel::LineSettings Line38400{38400, DeviceModel::Format::None8N1};

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The child's own peak resident memory so far, in KiB; 0 once it is gone.
long peakKiBOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:    12345 kB" loses its six-character label, then the blanks around
    // it, and the part before the next space gives 12345.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    // A child that has ended but is not yet reaped still has a status file, only without the
    // memory lines, and ends up here.
    return 0;
}

// What one child leaves behind. exitCode stays -1 for a child ended by a signal, so it cannot be
// mistaken for a normal exit.
struct Measure
{
    double wallMs = 0;
    long peakKiB = 0;
    int exitCode = -1;
    // From the stop signal to the end, when one was sent.
    double afterStopMs = 0;
};

// Runs the program to its end, its output thrown away; the wall time counts from just before
// the spawn to the moment it ends. stopWhen, if given, is asked every sample: once it says so,
// SIGINT is sent.
std::optional<Measure> run(const QString &program, const QStringList &arguments,
                           const std::function<bool()> &stopWhen = {})
{
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    // posix_spawn wants writable char pointers closed by a null. They point into storage, which
    // therefore has to be complete before this loop and stay untouched until the spawn returns.
    std::vector<char *> argv;
    for (QByteArray &text : storage)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output and input are redirected; standard error is inherited, so the child's
    // complaints still show beside the bench's own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    Measure measure;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    // Takes the program as a path, without a search through PATH, and returns an error number
    // rather than setting errno. pid is meaningful only when that number is 0.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    std::atomic_bool ended = false;
    Clock::time_point end;
    int status = 0;
    // Blocking in waitpid on a second thread gives the end at the moment it happens instead of at
    // the next sample. ended is set last, and status and end are read only after the join, so the
    // main thread sees both complete.
    std::thread waiter([&] {
        waitpid(pid, &status, 0);
        end = Clock::now();
        ended = true;
    });
    std::optional<Clock::time_point> stopped;
    // VmHWM is a high-water mark kept by the kernel, so each sample also covers the peaks before
    // it. The maximum keeps the last good figure when a later sample returns 0.
    while (!ended) {
        measure.peakKiB = std::max(measure.peakKiB, peakKiBOf(pid));
        // Once stopped holds a time the condition is no longer asked, so the child gets a single
        // SIGINT.
        if (stopWhen && !stopped && stopWhen()) {
            ::kill(pid, SIGINT);
            stopped = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(SampleMs));
    }
    waiter.join();
    measure.wallMs = msBetween(start, end);
    if (stopped)
        measure.afterStopMs = msBetween(*stopped, end);
    measure.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return measure;
}

// The list must not be empty. An even count gives the upper of the two middle values, not their
// mean: 1, 2, 3, 4 gives 3. It is taken by value, so sorting leaves the caller's order alone.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

struct Series
{
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    long peakKiB = 0;
    bool failed = false;

    void add(const std::optional<ChildRun> &run)
    {
        if (!run || run->exitCode != 0) {
            std::fprintf(stderr, "a run ended with %d\n", run ? run->exitCode : -1);
            failed = true;
            return;
        }
        wallMs.push_back(run->wallMs);
        cpuMs.push_back(run->cpuMs);
        peakKiB = std::max(peakKiB, run->peakKiB);
    }
    double medianMs() const { return wallMs.empty() ? 0 : median(wallMs); }
    double minMs() const { return *std::min_element(wallMs.begin(), wallMs.end()); }
    double maxMs() const { return *std::max_element(wallMs.begin(), wallMs.end()); }
    double medianCpuMs() const { return cpuMs.empty() ? 0 : median(cpuMs); }
    double peakMiB() const { return double(peakKiB) / KiBPerMiB; }
};

// Each run gives its units addresses the one before did not, so every run writes.
int addressOf(int run, int unit)
{
    constexpr int Runs = 50;
    constexpr int Spacing = MostUnits;
    constexpr int First = 1000;
    return First + (run % Runs) * Spacing + unit;
}

// A plan of bound units at ports, each to a new address in each run, so every run writes.
QString writePlan(const QTemporaryDir &dir, const QStringList &ports, int run)
{
    QByteArray plan = "unit,address,channel,line,port\r\n";
    for (int i = 0; i < ports.size(); ++i)
        plan += QStringLiteral("U-%1,%2,5,19200-8N1,%3\r\n")
                    .arg(i + 1)
                    .arg(addressOf(run, i))
                    .arg(ports[i])
                    .toUtf8();
    // A plan file of its own for each run, so no run meets another's record.
    static int written = 0;
    // The counter makes the name unique even where size and run number recur, as they do for the
    // single-port plans of the later comparisons.
    const QString path = dir.filePath(
        QStringLiteral("plan-%1-%2-%3.csv").arg(++written).arg(ports.size()).arg(run));
    QFile file(path);
    // The file is flushed and closed as it goes out of scope on return, before the child is
    // started to read it.
    file.open(QIODevice::WriteOnly);
    file.write(plan);
    return path;
}

QStringList provisionArguments(const QString &plan)
{
    return {"provision", plan, "--line", KnownLine, "--quiet", "--json"};
}

// One against many, alternating, so a machine busier at one moment weighs on both alike.
void compare(const QString &program, const QTemporaryDir &dir, const QStringList &onePort,
             const QStringList &manyPorts, const char *what, double cpuTargetMs)
{
    Series one;
    Series many;
    QString failedPlan;
    for (int i = 0; i < Runs; ++i) {
        const QString onePlan = writePlan(dir, onePort, 2 * i);
        const QString manyPlan = writePlan(dir, manyPorts, 2 * i + 1);
        one.add(ChildRun::of(program, provisionArguments(onePlan)));
        if (one.failed && failedPlan.isEmpty())
            failedPlan = onePlan;
        many.add(ChildRun::of(program, provisionArguments(manyPlan)));
        if (many.failed && failedPlan.isEmpty())
            failedPlan = manyPlan;
    }
    const int units = int(manyPorts.size());
    if (one.failed || many.failed) {
        // What the failed run's record holds, outcome by outcome.
        QMap<QString, int> outcomes;
        for (const RecordEntry &entry : Record::outcomes(Record::pathBeside(failedPlan)))
            ++outcomes[Outcomes::name(entry.outcome)];
        QStringList counts;
        for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
            counts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        std::printf("%s, %d units: a run failed; its record holds %s\n", what, units,
                    qPrintable(counts.join(QStringLiteral(", "))));
        return;
    }
    const double ratio = many.medianMs() / one.medianMs();
    const double target = units >= LargeRun ? RatioTargetLarge : RatioTarget;
    const double cpuPerUnit = many.medianCpuMs() / units;
    std::printf("%s, %d units against 1, provision with check, process start to exit:\n", what,
                units);
    std::printf("  %.1f ms (%.1f to %.1f) against %.1f ms (%.1f to %.1f): ratio %.3f; target "
                "<= %.1f: %s\n",
                many.medianMs(), many.minMs(), many.maxMs(), one.medianMs(), one.minMs(),
                one.maxMs(), ratio, target, verdict(ratio <= target));
    std::printf("  processor time of the child: %.1f ms a unit (%.1f ms for all %d; one unit "
                "alone %.1f ms); target <= %.0f ms a unit: %s\n",
                cpuPerUnit, many.medianCpuMs(), units, one.medianCpuMs(), cpuTargetMs,
                verdict(cpuPerUnit <= cpuTargetMs));
    std::printf("  peak memory (VmHWM of the child): one unit %.1f MiB, %d units %.1f MiB; "
                "target <= %.0f MiB: %s\n",
                one.peakMiB(), units, many.peakMiB(), MemoryTargetMiB,
                verdict(many.peakMiB() <= MemoryTargetMiB));
}

// The same units with and without other programs' files held open.
void underFileLoad(const QString &program, const QTemporaryDir &dir, const QStringList &ports,
                   FileLoad &load)
{
    Series idle;
    Series loaded;
    for (int i = 0; i < Runs; ++i) {
        idle.add(ChildRun::of(program, provisionArguments(writePlan(dir, ports, 200 + 2 * i))));
        if (!load.hold()) {
            std::printf("file load: the helpers could not open %d files\n", load.files());
            return;
        }
        loaded.add(ChildRun::of(program, provisionArguments(writePlan(dir, ports, 201 + 2 * i))));
        load.release();
    }
    if (idle.failed || loaded.failed) {
        std::printf("file load: a run failed\n");
        return;
    }
    const double ratio = loaded.medianMs() / idle.medianMs();
    std::printf("%d units on pseudo-terminals while %d other processes hold %d files open, "
                "against the same with those files closed:\n",
                int(ports.size()), load.helpers(), load.files());
    std::printf("  %.1f ms (%.1f to %.1f) against %.1f ms (%.1f to %.1f): ratio %.3f; target "
                "<= %.2f: %s\n",
                loaded.medianMs(), loaded.minMs(), loaded.maxMs(), idle.medianMs(), idle.minMs(),
                idle.maxMs(), ratio, LoadRatioTarget, verdict(ratio <= LoadRatioTarget));
}

// Devices read at once at a line none of them answers at, against the nominal time of one.
void silentRead(const QString &program, const QStringList &ports)
{
    QStringList arguments{"read", "--quiet", "--line", SilentLine};
    for (const QString &port : ports)
        arguments << "--port" << port;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    long peakKiB = 0;
    for (int i = 0; i < Runs; ++i) {
        const std::optional<ChildRun> run = ChildRun::of(program, arguments);
        // Nothing answers: exit status 1, every port done.
        if (!run || run->exitCode != 1) {
            std::printf("%d silent devices read at once: a run ended with %d\n", int(ports.size()),
                        run ? run->exitCode : -1);
            return;
        }
        wallMs.push_back(run->wallMs);
        cpuMs.push_back(run->cpuMs);
        peakKiB = std::max(peakKiB, run->peakKiB);
    }
    const double ratio = median(wallMs) / NominalSilentReadMs;
    std::printf("%d silent devices read at once at %s, process start to exit:\n", int(ports.size()),
                qPrintable(SilentLine));
    std::printf("  %.1f ms (%.1f to %.1f) against the nominal %.1f ms of one: ratio %.3f; "
                "target <= %.1f: %s\n",
                median(wallMs), *std::min_element(wallMs.begin(), wallMs.end()),
                *std::max_element(wallMs.begin(), wallMs.end()), NominalSilentReadMs, ratio,
                SilentRatioTarget, verdict(ratio <= SilentRatioTarget));
    std::printf("  processor time of the child %.1f ms (%.2f ms a port), peak memory %.1f MiB\n",
                median(cpuMs), median(cpuMs) / double(ports.size()), double(peakKiB) / KiBPerMiB);
}

// A station with devices swapped in turn; the record's durations per unit, and how long each
// device waited from being connected until its unit began.
void station(const QString &program, const QTemporaryDir &dir, bool knownLine)
{
    const Devsim::DeviceSettings fresh{knownLine ? Line19200 : Line38400, 0, 0};
    Devsim::DeviceSimulator device(fresh);
    QString error;
    if (!device.start(&error)) {
        std::printf("station: %s\n", qPrintable(error));
        return;
    }
    std::mutex mutex;
    std::vector<QDateTime> connected{QDateTime::currentDateTimeUtc()};
    device.setLogSink([&](const QString &line) {
        if (line.contains(QStringLiteral("connected:"))) {
            std::lock_guard lock(mutex);
            connected.push_back(QDateTime::currentDateTimeUtc());
        }
    });
    Devsim::Lineup lineup;
    for (int i = 0; i < StationUnits; ++i) {
        lineup.devices << fresh;
        lineup.order << i;
    }
    lineup.unplugAfterWriteMs = 1500;
    lineup.gapMs = 300;
    device.setLineup(lineup);

    QByteArray plan = "unit,address,channel,line\r\n";
    for (int i = 0; i < StationUnits; ++i)
        plan += QStringLiteral("S-%1,%2,5,19200-8N1\r\n").arg(i + 1).arg(500 + i).toUtf8();
    const QString planPath = dir.filePath(knownLine ? "station-known.csv" : "station-scan.csv");
    QFile file(planPath);
    file.open(QIODevice::WriteOnly);
    file.write(plan);
    file.close();
    QStringList arguments{"provision",   planPath,  "--port", device.portPath(),
                          "--auto-next", "--quiet", "--json"};
    if (knownLine)
        arguments << "--line" << KnownLine;
    const std::optional<Measure> measure = run(program, arguments);
    const QList<RecordEntry> record = Record::outcomes(Record::pathBeside(planPath));
    if (!measure || measure->exitCode != 0 || record.size() != StationUnits) {
        std::printf("station: the run failed (%d)\n", measure ? measure->exitCode : -1);
        return;
    }
    std::printf("station, %d units swapped in turn, %s:\n", StationUnits,
                knownLine ? "--line 19200-8N1 (the known line)"
                          : "no --line: the first found by the scan at 38400 8N1, the others "
                            "from where it answered");
    std::lock_guard lock(mutex);
    for (int i = 0; i < StationUnits; ++i) {
        const RecordEntry &entry = record[i];
        const QDateTime began = entry.time.addMSecs(-entry.durationMs);
        std::printf("  %s: %s in %lld ms (read, write and check); connected %lld ms before it "
                    "began\n",
                    qPrintable(entry.unit), qPrintable(Outcomes::name(entry.outcome)),
                    entry.durationMs,
                    i < int(connected.size()) ? connected[i].msecsTo(began) : -1LL);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The helpers are forked before anything starts a thread.
    FileLoad load(LoadFiles);
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s path/to/ostrel-cli path/to/ostrel-devsim\n", argv[0]);
        return 2;
    }
    if (!load.isReady()) {
        std::fprintf(stderr, "the processes to hold the files could not be started\n");
        return 1;
    }
    // A thousand devices and their programs' pipes.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString devsim = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    std::printf("ostrel-cli provision, %d runs of each, medians (min to max)\n", Runs);

    // Pseudo-terminals, every device at the known line.
    {
        std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
        QStringList ports;
        for (int i = 0; i < MostUnits; ++i) {
            devices.push_back(
                std::make_unique<Devsim::DeviceSimulator>(Devsim::DeviceSettings{Line19200, i, 0}));
            QString error;
            if (!devices.back()->start(&error)) {
                std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
                return 1;
            }
            ports << devices.back()->portPath();
        }
        for (int units : {64, 256, MostUnits})
            compare(program, dir, ports.mid(0, 1), ports.mid(0, units), "pseudo-terminals",
                    CpuPerUnitTargetLocalMs);
        underFileLoad(program, dir, ports.mid(0, LoadedUnits), load);
        silentRead(program, ports.mid(0, SilentReads));

        // A stop in the middle: from SIGINT to the end of the process, every port released.
        const QStringList stopPorts = ports.mid(0, 64);
        std::vector<double> stops;
        for (int i = 0; i < Runs; ++i) {
            const QString plan = writePlan(dir, stopPorts, 100 + i);
            const auto written = [&] {
                return std::any_of(devices.begin(), devices.begin() + 64, [](const auto &device) {
                    const QList<Devsim::FrameRecord> frames = device->frames();
                    return std::any_of(frames.begin(), frames.end(), [](const auto &frame) {
                        return frame.action == Devsim::FrameRecord::Action::Applied;
                    });
                });
            };
            for (const auto &device : devices)
                device->clearFrames();
            const std::optional<Measure> measure = run(program, provisionArguments(plan), written);
            if (measure && measure->exitCode == 130)
                stops.push_back(measure->afterStopMs);
        }
        if (!stops.empty())
            std::printf("Ctrl+C in the middle of 64 units (the first write out), to the "
                        "process's end, every port released and the record written: median "
                        "%.1f ms (%.1f to %.1f; sampled every %d ms)\n",
                        median(stops), *std::min_element(stops.begin(), stops.end()),
                        *std::max_element(stops.begin(), stops.end()), SampleMs);
    }

    // Device servers, each an ostrel-devsim process.
    {
        const DeviceServers servers(devsim, MostUnits);
        if (servers.ports().size() != MostUnits
            || servers.ports().contains(QStringLiteral("rfc2217://"))) {
            std::fprintf(stderr, "the device servers did not all start\n");
            return 1;
        }
        for (int units : {64, 256, LargeRun, MostUnits})
            compare(program, dir, servers.ports().mid(0, 1), servers.ports().mid(0, units),
                    "device servers (ostrel-devsim --rfc2217)", CpuPerUnitTargetRemoteMs);
    }

    station(program, dir, true);
    station(program, dir, false);
    return 0;
}
