// Times ostrel-cli as a user runs it, against simulated devices: a read of a known line from
// process start to exit, four ports read at once against one alone, and the peak resident
// memory of a read. Prints the figures beside their targets; it judges nothing for the tests.
#include "DeviceSimulator.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int Runs = 7;
constexpr int ParallelPorts = 4;
constexpr double NominalAttemptMs = 500 + 500 + 345.6;
constexpr double WallFactor = 1.05;
constexpr double WallAllowanceMs = 50;
constexpr double ParallelRatioTarget = 1.10;
constexpr double MemoryTargetMiB = 15;
constexpr double KiBPerMiB = 1024;
constexpr double MsPerSecond = 1000;
constexpr double NsPerMs = 1e6;
const QString KnownLine = QStringLiteral("19200-8N1");

struct Measure
{
    double wallMs = 0;
    long peakKiB = 0;
    int exitCode = -1;
};

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * MsPerSecond + double(t.tv_nsec) / NsPerMs;
}

// Runs the program to its end; the wall time counts from just before the spawn to the moment
// the process is reaped, and the memory is the child's own peak.
std::optional<Measure> run(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : storage)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Measure measure;
    const double start = nowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return std::nullopt;
    measure.wallMs = nowMs() - start;
    measure.peakKiB = usage.ru_maxrss;
    measure.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return measure;
}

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
    long peakKiB = 0;
    bool failed = false;

    void add(const std::optional<Measure> &measure)
    {
        if (!measure || measure->exitCode != 0) {
            failed = true;
            return;
        }
        wallMs.push_back(measure->wallMs);
        peakKiB = std::max(peakKiB, measure->peakKiB);
    }
    double medianMs() const { return median(wallMs); }
    double minMs() const { return *std::min_element(wallMs.begin(), wallMs.end()); }
    double maxMs() const { return *std::max_element(wallMs.begin(), wallMs.end()); }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/ostrel-cli\n", argv[0]);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);

    // Every device on its own pseudo-terminal, all at the known line.
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    for (int i = 0; i < ParallelPorts; ++i) {
        devices.push_back(std::make_unique<Devsim::DeviceSimulator>(
            Devsim::DeviceSettings{{19200, DeviceModel::Format::None8N1}, 258 + i, 5}));
        QString error;
        if (!devices.back()->start(&error)) {
            std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
            return 1;
        }
    }
    // Quiet, so that a bench run on a terminal times no progress lines.
    const QStringList alone{"read",   "--quiet", "--port", devices[0]->portPath(),
                            "--line", KnownLine};
    QStringList together{"read", "--quiet", "--line", KnownLine};
    for (const auto &device : devices)
        together << "--port" << device->portPath();

    // Alternating runs, so a machine busier at one moment weighs on both alike.
    Series one;
    Series four;
    Series version;
    for (int i = 0; i < Runs; ++i) {
        one.add(run(program, alone));
        four.add(run(program, together));
        version.add(run(program, {"--version"}));
    }
    if (one.failed || four.failed || version.failed) {
        std::fprintf(stderr, "a run of ostrel-cli failed; is the parity preload in place?\n");
        return 1;
    }

    const double wallTarget = WallFactor * NominalAttemptMs + WallAllowanceMs;
    const double ratio = four.medianMs() / one.medianMs();
    const double peakMiB = double(std::max(one.peakKiB, four.peakKiB)) / KiBPerMiB;
    std::printf("ostrel-cli, %d runs of each, medians (min to max)\n", Runs);
    std::printf("read --line %s of one device, process start to exit:\n", qPrintable(KnownLine));
    std::printf("  %.1f ms (%.1f to %.1f); target <= %.1f ms (%.2f x nominal %.1f + %.0f): %s\n",
                one.medianMs(), one.minMs(), one.maxMs(), wallTarget, WallFactor, NominalAttemptMs,
                WallAllowanceMs, verdict(one.medianMs() <= wallTarget));
    std::printf("four devices read at once, one read with four --port:\n");
    std::printf("  %.1f ms (%.1f to %.1f) against %.1f ms alone: ratio %.3f; target <= %.2f: %s\n",
                four.medianMs(), four.minMs(), four.maxMs(), one.medianMs(), ratio,
                ParallelRatioTarget, verdict(ratio <= ParallelRatioTarget));
    std::printf("peak resident memory of a read (getrusage of the child):\n");
    std::printf("  one port %.1f MiB, four ports %.1f MiB; target <= %.0f MiB: %s\n",
                double(one.peakKiB) / KiBPerMiB, double(four.peakKiB) / KiBPerMiB, MemoryTargetMiB,
                verdict(peakMiB <= MemoryTargetMiB));
    std::printf("  the program loaded and doing nothing (--version): %.1f MiB, %.1f ms\n",
                double(version.peakKiB) / KiBPerMiB, version.medianMs());
    return 0;
}
