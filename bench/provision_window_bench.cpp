// The provisioning window at scale, offscreen: how long a plan of 65,536 rows takes to open and
// how much memory the window then holds (each in a child process of its own, against the empty
// window), and how late the window's events are handled while it works through a plan of
// 10,000 units behind device servers on loopback (servers of this process's own, on threads of
// their own). Prints the figures beside their targets; it judges nothing for the tests.
#include "app/OstrelApplication.h"
#include "app/provision/PlanTableModel.h"
#include "app/provision/ProvisionTexts.h"
#include "app/provision/ProvisionWindow.h"
#include "bench/ChildRun.h"
#include "tests/common/FakeDeviceServer.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

// Rows take their index as address, so this many rows run from address 0 to 65535.
constexpr int OpenRows = 65536;
constexpr double OpenTargetMs = 1000;
// Held against the child's whole peak, not against what the plan adds to the empty window; that
// figure is only printed beside it.
constexpr double OpenTargetMiB = 64;
constexpr int RunUnits = 10000;
constexpr int ServerThreads = 8;
constexpr int ProbeEveryMs = 5;
constexpr double LatencyTargetMs = 16;
constexpr double KiBPerMiB = 1024;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lets the window lay itself out and paint.
void settle(int ms)
{
    // A nested loop keeps events flowing on this thread while waiting, which a plain sleep would
    // not. The timer has the loop as its context, so it cannot fire into a loop that is gone.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Writes one row per unit: row 0 becomes "R-00001,0,5,19200-8N1", with ports[0] added when ports
// are given. Ports must then hold at least as many entries as there are rows, as they are taken by
// index.
QString writePlan(const QString &path, int rows, const QStringList &ports = {})
{
    QByteArray plan
        = ports.isEmpty() ? "unit,address,channel,line\r\n" : "unit,address,channel,line,port\r\n";
    for (int i = 0; i < rows; ++i) {
        plan += QStringLiteral("R-%1,%2,5,19200-8N1")
                    .arg(i + 1, 5, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
        if (!ports.isEmpty())
            plan += ',' + ports[i].toUtf8();
        plan += "\r\n";
    }
    // The file is flushed and closed as it goes out of scope, so the plan is complete on disk
    // before a caller opens it.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(plan);
    return path;
}

// The child's part: the window shown, then the plan opened (or none); writes the time the open
// took, to its first paint, into out.
int openInChild(const QString &planPath, const QString &out)
{
    ProvisionWindow window;
    window.show();
    // The window's own first layout and paint happen here, before the clock starts, so they are
    // not counted as part of opening the plan.
    settle(200);
    const Clock::time_point start = Clock::now();
    if (!planPath.isEmpty() && !window.openPlan(planPath))
        return 1;
    // Handles the paint that opening the plan has queued; without this pass the time would end
    // before anything is drawn.
    QCoreApplication::processEvents();
    const double ms = msSince(start);
    QFile file(out);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::number(ms, 'f', 1));
    return 0;
}

// The -1 values stand for "not measured". A failed child would otherwise pass a test of "at most
// the target", so main also asks for ms >= 0 and peakKiB > 0.
struct Opened
{
    double ms = -1;
    long peakKiB = -1;
};

// Starts this same program again with --open, which main hands to openInChild. A process's peak
// memory never falls, so the empty window and the opened plan each need a process of their own.
// The plan path is passed even when empty, since main counts the arguments.
Opened openAsChild(const QString &self, const QString &planPath)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const std::optional<ChildRun> run
        = ChildRun::of(self, {QStringLiteral("--open"), planPath, out});
    Opened opened;
    if (!run || run->exitCode != 0)
        return opened;
    QFile file(out);
    if (file.open(QIODevice::ReadOnly))
        opened.ms = file.readAll().trimmed().toDouble();
    opened.peakKiB = run->peakKiB;
    return opened;
}

// Sorts its own copy, so the caller's order stays. With 5 values a share of 0.5 gives index 2, the
// middle one; the cap at the last index covers a share of 1, which would point one past the end.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// Another thread asks the window's thread to note the time every few milliseconds; how late
// each note is taken is the event loop's latency.
class LatencyProbe
{
public:
    explicit LatencyProbe(QObject *receiver)
        : m_receiver(receiver)
    { }
    // Destroying a std::thread that was not joined ends the program, hence the stop here. Notes
    // still queued hold a pointer to the probe, so the receiver must handle no more events once
    // the probe is gone.
    ~LatencyProbe() { stop(); }

    void start()
    {
        // Set before the thread exists, or its loop could find false and end at once.
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                const Clock::time_point sent = Clock::now();
                // The sender does not wait for the note to be taken. If the window's thread is
                // held for 50 ms, about ten notes pile up, some 50, 45, 40 ms late and so on, so a
                // long stall weighs more in the percentiles than a short one.
                QMetaObject::invokeMethod(
                    m_receiver,
                    [this, sent] {
                        std::lock_guard lock(m_mutex);
                        const double late
                            = std::chrono::duration<double, std::milli>(Clock::now() - sent)
                                  .count();
                        if (late > m_worstMs) {
                            m_worstMs = late;
                            m_worstAt = sent;
                        }
                        m_latenciesMs.push_back(late);
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(ProbeEveryMs));
            }
        });
    }
    // May be called again, as the destructor does: after the first join the thread is no longer
    // joinable. The join can wait out one sleep of the sender.
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<double> latencies()
    {
        std::lock_guard lock(m_mutex);
        return m_latenciesMs;
    }
    // When the latest note was sent.
    Clock::time_point worstAt()
    {
        std::lock_guard lock(m_mutex);
        return m_worstAt;
    }

private:
    QObject *m_receiver;
    std::atomic_bool m_running = false;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<double> m_latenciesMs;
    double m_worstMs = 0;
    Clock::time_point m_worstAt;
};

// Starts the servers, writes a plan naming their ports, opens it in a window and runs it with the
// probe beside it, until runFinished ends the local loop.
void runAtScale(const QTemporaryDir &dir)
{
    // Servers and window share this process, so both ends of every connection count against its
    // one limit of open files.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    // The servers' work is kept off the window's thread, where it would show up as latency of the
    // window.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < ServerThreads; ++i) {
        threads.push_back(std::make_unique<QThread>());
        threads.back()->start();
    }
    std::vector<std::unique_ptr<FakeDeviceServer>> servers;
    QStringList ports;
    for (int i = 0; i < RunUnits; ++i) {
        // Unit i starts at 30000 + i and 3 where the plan asks for i and 5, so no device already
        // matches its row. Servers are dealt out in turn: with 8 threads, server 9 goes to thread
        // 1.
        servers.push_back(std::make_unique<FakeDeviceServer>(
            FakeDeviceServer::Script{FakeDeviceServer::Mode::Rfc2217,
                                     {{19200, DeviceModel::Format::None8N1}, 30000 + i, 3}},
            threads[std::size_t(i) % threads.size()].get()));
        ports << servers.back()->url();
    }
    const QString planPath = writePlan(dir.filePath(QStringLiteral("run.csv")), RunUnits, ports);

    ProvisionWindow window;
    window.show();
    settle(200);
    if (!window.openPlan(planPath)) {
        std::printf("window at scale: the plan did not open\n");
        return;
    }
    // Read at 19200 8N1 only, where the devices are.
    auto *readAt = window.findChild<QComboBox *>(QStringLiteral("cbReadAt"));
    readAt->setCurrentIndex(readAt->findText(QStringLiteral("19200 8N1")));
    settle(200);

    LatencyProbe probe(&window);
    QEventLoop loop;
    QHash<QString, int> failures;
    QObject::connect(&window, &ProvisionWindow::runFinished, &loop, [&](const RunResult &result) {
        for (const UnitState &state : result.units)
            if (state.last && !Outcomes::isDone(state.last->entry.outcome))
                ++failures[ProvisionTexts::finished(*state.last).detail];
        loop.quit();
    });
    // Started ahead of startRun, so that time the call itself spends on the window's thread is
    // caught as lateness too.
    probe.start();
    const Clock::time_point start = Clock::now();
    window.startRun();
    loop.exec();
    const double runMs = msSince(start);
    probe.stop();
    const std::vector<double> latencies = probe.latencies();
    const double p99 = percentile(latencies, 0.99);
    std::printf("provisioning window, %d units behind device servers, read at 19200 8N1, "
                "%.1f s to the run's end (%s):\n",
                RunUnits, runMs / 1000,
                qPrintable(window.findChild<QLabel *>("lbSummary")->text()));
    std::printf("  event loop latency, a note every %d ms from another thread: median %.2f ms, "
                "p99 %.2f ms, worst %.1f ms (%zu notes); target p99 <= %.0f ms: %s\n",
                ProbeEveryMs, percentile(latencies, 0.5), p99,
                latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()),
                latencies.size(), LatencyTargetMs, p99 <= LatencyTargetMs ? "met" : "NOT MET");
    // Can come out slightly negative, as the probe sends its first notes just before the start
    // time is taken.
    std::printf("  the worst note was sent %.0f ms after Start\n",
                std::chrono::duration<double, std::milli>(probe.worstAt() - start).count());
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        std::printf("  %d units: %s\n", it.value(), qPrintable(it.key()));
    window.close();
    // The servers go while their threads still run; each thread is then ended and waited for,
    // because a QThread must not be destroyed while running.
    servers.clear();
    for (const auto &thread : threads) {
        thread->quit();
        thread->wait();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform plugin as it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OstrelApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Four arguments counting the program's name: --open, the plan's path and the file for the
    // result. The child returns here, so it never starts children of its own.
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--open"))
        return openInChild(arguments[2], arguments[3]);

    // Each figure as soon as it is known, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    const QString self = QCoreApplication::applicationFilePath();
    const QString planPath = writePlan(dir.filePath(QStringLiteral("open.csv")), OpenRows);
    const Opened empty = openAsChild(self, QString());
    const Opened opened = openAsChild(self, planPath);
    std::printf("provisioning window, a plan of %d rows opened, to its first paint: %.1f ms; "
                "target <= %.0f ms: %s\n",
                OpenRows, opened.ms, OpenTargetMs,
                opened.ms >= 0 && opened.ms <= OpenTargetMs ? "met" : "NOT MET");
    std::printf(
        "  peak memory (VmHWM of the child): %.1f MiB, the empty window %.1f MiB; "
        "target <= %.0f MiB: %s\n",
        double(opened.peakKiB) / KiBPerMiB, double(empty.peakKiB) / KiBPerMiB, OpenTargetMiB,
        opened.peakKiB > 0 && double(opened.peakKiB) / KiBPerMiB <= OpenTargetMiB ? "met"
                                                                                  : "NOT MET");

    runAtScale(dir);
    return 0;
}
