// Times ostrel-cli as a user runs it, against simulated devices: a read of a known line from
// process start to exit, four ports read at once against one alone, sixteen ports read while
// other programs hold tens of thousands of files open against the same read on an idle machine,
// the peak resident memory of a read, and a read of a device server that floods the line.
// Prints the figures beside their targets; it judges nothing for the tests.
#include "bench/ChildRun.h"
#include "bench/FileLoad.h"
#include "tests/common/HostileDeviceServer.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr int ParallelPorts = 4;
constexpr int ManyPorts = 16;
// Other programs' open files during the loaded runs: a busy desktop has that many.
constexpr int LoadFiles = 50000;
constexpr double NominalAttemptMs = 500 + 500 + 345.6;
constexpr double WallFactor = 1.05;
constexpr double WallAllowanceMs = 50;
constexpr double ParallelRatioTarget = 1.10;
constexpr double LoadRatioTarget = 1.10;
constexpr double MemoryTargetMiB = 15;
// A scan takes about 9.1 s whatever arrives; a flood without bounds takes twice that or never
// ends, and one kept in memory passes hundreds of MiB within seconds.
constexpr double FloodTargetMs = 15000;
constexpr double FloodMemoryTargetMiB = 96;
// ostrel-cli's exit code when no device answered.
constexpr int NoAnswer = 1;
constexpr double KiBPerMiB = 1024;
const QString KnownLine = QStringLiteral("19200-8N1");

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

    void add(const std::optional<ChildRun> &run, int exitCode = 0)
    {
        if (!run || run->exitCode != exitCode) {
            failed = true;
            return;
        }
        wallMs.push_back(run->wallMs);
        peakKiB = std::max(peakKiB, run->peakKiB);
    }
    double medianMs() const { return median(wallMs); }
    double minMs() const { return *std::min_element(wallMs.begin(), wallMs.end()); }
    double maxMs() const { return *std::max_element(wallMs.begin(), wallMs.end()); }
    double peakMiB() const { return double(peakKiB) / KiBPerMiB; }
};

QStringList readOf(const std::vector<std::unique_ptr<Devsim::DeviceSimulator>> &devices, int count)
{
    // Quiet, so that a bench run on a terminal times no progress lines.
    QStringList arguments{"read", "--quiet", "--line", KnownLine};
    for (int i = 0; i < count; ++i)
        arguments << "--port" << devices[size_t(i)]->portPath();
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // The helpers are forked before anything starts a thread.
    FileLoad load(LoadFiles);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/ostrel-cli\n", argv[0]);
        return 2;
    }
    if (!load.isReady()) {
        std::fprintf(stderr, "the processes to hold the files could not be started\n");
        return 1;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);

    // Every device on its own pseudo-terminal, all at the known line.
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    for (int i = 0; i < ManyPorts; ++i) {
        devices.push_back(std::make_unique<Devsim::DeviceSimulator>(
            Devsim::DeviceSettings{{19200, DeviceModel::Format::None8N1}, 258 + i, 5}));
        QString error;
        if (!devices.back()->start(&error)) {
            std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
            return 1;
        }
    }

    // Alternating runs, so a machine busier at one moment weighs on all alike.
    Series one;
    Series four;
    Series version;
    Series many;
    Series manyLoaded;
    for (int i = 0; i < Runs; ++i) {
        one.add(ChildRun::of(program, readOf(devices, 1)));
        four.add(ChildRun::of(program, readOf(devices, ParallelPorts)));
        version.add(ChildRun::of(program, {"--version"}));
        many.add(ChildRun::of(program, readOf(devices, ManyPorts)));
        if (!load.hold()) {
            std::fprintf(stderr, "the helpers could not open %d files\n", load.files());
            return 1;
        }
        manyLoaded.add(ChildRun::of(program, readOf(devices, ManyPorts)));
        load.release();
    }
    // A device server that floods the line once it has confirmed each line setting: the read
    // finds no device, in the time of a scan.
    Series flooded;
    for (int i = 0; i < Runs; ++i) {
        Hostile::DeviceServer server(Hostile::DeviceServer::Mode::FloodAfterConfirmation);
        if (!server.ok) {
            std::fprintf(stderr, "the flooding device server did not start\n");
            return 1;
        }
        flooded.add(ChildRun::of(program, {"read", "--quiet", "--port", server.url()}), NoAnswer);
    }
    if (one.failed || four.failed || version.failed || many.failed || manyLoaded.failed
        || flooded.failed) {
        std::fprintf(stderr, "a run of ostrel-cli failed; is the parity preload in place?\n");
        return 1;
    }

    const double wallTarget = WallFactor * NominalAttemptMs + WallAllowanceMs;
    const double ratio = four.medianMs() / one.medianMs();
    const double loadRatio = manyLoaded.medianMs() / many.medianMs();
    const double peakMiB = std::max({one.peakMiB(), four.peakMiB(), many.peakMiB()});
    std::printf("ostrel-cli, %d runs of each, medians (min to max)\n", Runs);
    std::printf("read --line %s of one device, process start to exit:\n", qPrintable(KnownLine));
    std::printf("  %.1f ms (%.1f to %.1f); target <= %.1f ms (%.2f x nominal %.1f + %.0f): %s\n",
                one.medianMs(), one.minMs(), one.maxMs(), wallTarget, WallFactor, NominalAttemptMs,
                WallAllowanceMs, verdict(one.medianMs() <= wallTarget));
    std::printf("four devices read at once, one read with four --port:\n");
    std::printf("  %.1f ms (%.1f to %.1f) against %.1f ms alone: ratio %.3f; target <= %.2f: %s\n",
                four.medianMs(), four.minMs(), four.maxMs(), one.medianMs(), ratio,
                ParallelRatioTarget, verdict(ratio <= ParallelRatioTarget));
    std::printf("sixteen devices read at once while %d other processes hold %d files open:\n",
                load.helpers(), load.files());
    std::printf("  %.1f ms (%.1f to %.1f) against %.1f ms (%.1f to %.1f) with those files closed: "
                "ratio %.3f; target <= %.2f: %s\n",
                manyLoaded.medianMs(), manyLoaded.minMs(), manyLoaded.maxMs(), many.medianMs(),
                many.minMs(), many.maxMs(), loadRatio, LoadRatioTarget,
                verdict(loadRatio <= LoadRatioTarget));
    std::printf("read of a device server that floods once it has confirmed each line setting:\n");
    std::printf("  %.1f ms (%.1f to %.1f), no device found; target <= %.0f ms: %s\n",
                flooded.medianMs(), flooded.minMs(), flooded.maxMs(), FloodTargetMs,
                verdict(flooded.medianMs() <= FloodTargetMs));
    std::printf("peak resident memory of a read (the child's own VmHWM):\n");
    if (peakMiB < 0) {
        std::printf("  not measured: the system does not let this benchmark look at its child\n");
        return 0;
    }
    std::printf("  one port %.1f MiB, four ports %.1f MiB, sixteen ports %.1f MiB (%.1f MiB with "
                "the files held); target <= %.0f MiB: %s\n",
                one.peakMiB(), four.peakMiB(), many.peakMiB(), manyLoaded.peakMiB(),
                MemoryTargetMiB, verdict(peakMiB <= MemoryTargetMiB));
    std::printf("  the program loaded and doing nothing (--version): %.1f MiB, %.1f ms\n",
                version.peakMiB(), version.medianMs());
    std::printf("  a read in a flood: %.1f MiB; target <= %.0f MiB: %s\n", flooded.peakMiB(),
                FloodMemoryTargetMiB, verdict(flooded.peakMiB() <= FloodMemoryTargetMiB));
    return 0;
}
