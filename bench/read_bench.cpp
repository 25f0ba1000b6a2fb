// Times a read through the main window against the simulated device: each attempt against the
// nominal 1345.6 ms, the delay from the device's reply to the fields being set, and the CPU the
// window's thread uses during a scan that finds no device.
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/OstrelApplication.h"
#include "tests/common/FakeDeviceServer.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QComboBox>
#include <QEventLoop>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double nominalAttemptMs = 500 + 500 + 345.6;
// After the last attempt the scan listens on as long as another attempt's two waits.
constexpr double lateListenMs = 500 + 500;
// Each run reads four times (found and not, on the pseudo-terminal and through a device
// server), about 35 s in all.
constexpr int Runs = 5;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times the moments of the real window's scan from what it shows: each attempt appears on the
// progress bar, the frequency is the last field a reply sets, and the bar goes when the scan
// ends; the message box is answered at once.
class ScanTimer : public QObject
{
public:
    explicit ScanTimer(MainWindow &window)
        : m_window(window)
    {
        auto *bar = window.findChild<QProgressBar *>(QStringLiteral("pbScan"));
        connect(bar, &QProgressBar::valueChanged, this,
                [this] { attemptStarts.push_back(Clock::now()); });
        bar->installEventFilter(this);
        connect(window.findChild<QComboBox *>(QStringLiteral("cbFreq")),
                &QComboBox::editTextChanged, this, [this] { fieldsSet = Clock::now(); });
        // Answered as it shows, so that nothing of the bench's own wakes the window's thread.
        m_window.messageDialog().installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window.messageDialog()) {
            if (event->type() == QEvent::Show)
                QTimer::singleShot(0, this, [this] {
                    MessageDialog &box = m_window.messageDialog();
                    message = box.text();
                    box.done(MessageDialog::OkResult);
                });
        } else if (event->type() == QEvent::Hide && !ended) {
            ended = Clock::now();
        }
        return QObject::eventFilter(watched, event);
    }

    std::vector<Clock::time_point> attemptStarts;
    Clock::time_point fieldsSet;
    std::optional<Clock::time_point> ended;
    QString message;

private:
    MainWindow &m_window;
};

struct Run
{
    std::vector<double> attemptsMs;
    double replyToFieldsMs = -1;
    double cpuMs = 0;
    double processCpuMs = 0;
    double wallMs = 0;
    QString message;
};

// A read through the window, of the simulated device on its pseudo-terminal or, given a server,
// of a device behind a device server on loopback.
Run readOnce(const Devsim::DeviceSettings &settings, const Devsim::Mode &mode,
             FakeDeviceServer *server = nullptr)
{
    Devsim::DeviceSimulator device(settings, mode);
    std::mutex lock;
    Clock::time_point replySent;
    device.setLogSink([&](const QString &line) {
        if (line.contains(QStringLiteral("answered"), Qt::CaseInsensitive)) {
            std::lock_guard guard(lock);
            replySent = Clock::now();
        }
    });
    QString error;
    if (!device.start(&error)) {
        std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
        std::exit(1);
    }

    QTemporaryDir dir;
    MainWindow window(dir.filePath("bench.ini"));
    ScanTimer timer(window);
    window.findChild<QComboBox *>(QStringLiteral("cbPort"))
        ->setEditText(server ? server->url() : device.portPath());
    window.show();

    Run run;
    QEventLoop loop;
    QObject::connect(&window, &MainWindow::operationFinished, &loop, &QEventLoop::quit);
    const double cpuBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = Clock::now();
    window.read();
    loop.exec();
    run.wallMs = msBetween(start, Clock::now());
    run.cpuMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    run.processCpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuBefore;
    run.message = timer.message;

    auto &starts = timer.attemptStarts;
    for (size_t i = 0; i < starts.size(); ++i) {
        const auto end = i + 1 < starts.size() ? starts[i + 1] : *timer.ended;
        run.attemptsMs.push_back(msBetween(starts[i], end));
    }
    if (timer.message.startsWith(QStringLiteral("Read Parameter OK")) && !server) {
        std::lock_guard guard(lock);
        run.replyToFieldsMs = msBetween(replySent, timer.fieldsSet);
    }
    window.close();
    return run;
}

// The window shown and left alone for ms: the share of a core its thread takes without an
// operation, in per cent.
double idleCpu(double ms)
{
    QTemporaryDir dir;
    MainWindow window(dir.filePath("bench.ini"));
    window.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    const double cpuBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const auto start = Clock::now();
    loop.exec();
    const double wallMs = msBetween(start, Clock::now());
    const double used = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    window.close();
    return 100.0 * used / wallMs;
}

// A figure over the runs: "median (min to max)".
class Spread
{
public:
    void add(double value) { m_values.push_back(value); }
    double median() const
    {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const { return *std::min_element(m_values.begin(), m_values.end()); }
    double max() const { return *std::max_element(m_values.begin(), m_values.end()); }
    // "1352.0 (1349.8 to 1355.1)" with the digits asked for.
    std::string text(int decimals = 1) const
    {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.*f (%.*f to %.*f)", decimals, median(), decimals,
                      min(), decimals, max());
        return buffer;
    }

private:
    std::vector<double> m_values;
};

// The attempts before the last, which listens on for a late reply.
double meanAttempt(const Run &run)
{
    double total = 0;
    const size_t count = run.attemptsMs.size() - 1;
    for (size_t i = 0; i < count; ++i)
        total += run.attemptsMs[i];
    return total / double(count);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OstrelApplication app(argc, argv);

    const Devsim::DeviceSettings last{{38400, DeviceModel::Format::None8N1}, 258, 5};
    // A device at a line the scan never tries is never answered.
    const Devsim::DeviceSettings unreachable{{4800, DeviceModel::Format::None8N1}, 258, 5};
    Spread attemptRatio;
    Spread replyToFields;
    Spread silentScan;
    Spread worstRatio;
    Spread threadCpu;
    Spread idleThreadCpu;
    Spread processCpu;
    Spread localAttempt;
    Spread remoteAttempt;
    Spread localFound;
    Spread remoteFound;
    QString foundMessage;
    QString remoteMessage;
    // Each run reads once of each kind in turn, so a machine busier at one moment weighs on all.
    for (int i = 0; i < Runs; ++i) {
        const Run found = readOnce(last, {});
        foundMessage = found.message;
        for (size_t a = 0; a + 1 < found.attemptsMs.size(); ++a)
            attemptRatio.add(found.attemptsMs[a] / nominalAttemptMs);
        replyToFields.add(found.replyToFieldsMs);
        localFound.add(found.wallMs);

        const Run silent = readOnce(last, Devsim::Mode{Devsim::Mode::Kind::Silent, 0});
        double total = 0;
        double worst = 0;
        for (size_t a = 0; a < silent.attemptsMs.size(); ++a) {
            const double ms = silent.attemptsMs[a];
            const bool isLast = a + 1 == silent.attemptsMs.size();
            total += ms;
            worst = std::max(worst, ms / (nominalAttemptMs + (isLast ? lateListenMs : 0)));
        }
        silentScan.add(total);
        worstRatio.add(worst);
        threadCpu.add(100.0 * silent.cpuMs / silent.wallMs);
        idleThreadCpu.add(idleCpu(silent.wallMs));
        processCpu.add(100.0 * silent.processCpuMs / silent.wallMs);
        localAttempt.add(meanAttempt(silent));

        // The same scans through a device server on loopback: what the line change round trip
        // adds.
        FakeDeviceServer foundServer({FakeDeviceServer::Mode::Rfc2217, last});
        const Run remote = readOnce(last, {}, &foundServer);
        remoteMessage = remote.message.section(u'\n', 0, 0);
        remoteFound.add(remote.wallMs);
        FakeDeviceServer silentServer({FakeDeviceServer::Mode::Rfc2217, unreachable});
        remoteAttempt.add(meanAttempt(readOnce(last, {}, &silentServer)));
    }

    std::printf("%d runs of each read; figures are medians (min to max) over the runs\n", Runs);
    std::printf("Read of a device at 38400 8N1 (found on the sixth attempt): %s\n",
                qPrintable(foundMessage));
    std::printf("  attempt duration / nominal %.1f ms, each of the first five attempts: %s "
                "(target <= 1.02)\n",
                nominalAttemptMs, attemptRatio.text(3).c_str());
    std::printf("  reply sent -> fields set: %s ms (target < 15 ms; 10 ms of it is the wait that "
                "lets the whole reply arrive)\n",
                replyToFields.text().c_str());
    std::printf("Scan without an answer: %s ms (nominal %.1f ms with the last attempt's %.0f ms "
                "more), worst attempt / nominal %s (target <= 1.02)\n",
                silentScan.text().c_str(), 6 * nominalAttemptMs + lateListenMs, lateListenMs,
                worstRatio.text(4).c_str());
    std::printf("  CPU of the window's thread: %s %% of one core (target <= 0.3 %%); the same "
                "window idle as long: %s %%\n",
                threadCpu.text(2).c_str(), idleThreadCpu.text(2).c_str());
    std::printf("  CPU of the whole process (session thread and simulated device included): %s "
                "%% of one core\n",
                processCpu.text(2).c_str());
    std::printf("Through a device server (RFC 2217 on loopback): %s\n", qPrintable(remoteMessage));
    std::printf("  mean attempt without an answer: local %s ms, device server %s ms: %+.1f ms, "
                "ratio %.4f of the medians (target <= 20 ms more)\n",
                localAttempt.text().c_str(), remoteAttempt.text().c_str(),
                remoteAttempt.median() - localAttempt.median(),
                remoteAttempt.median() / localAttempt.median());
    std::printf("  found on the sixth attempt: local %s ms, device server %s ms\n",
                localFound.text().c_str(), remoteFound.text().c_str());
    return 0;
}
