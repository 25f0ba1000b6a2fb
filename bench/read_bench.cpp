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

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double nominalAttemptMs = 500 + 500 + 345.6;
// After the last attempt the scan listens on as long as another attempt's two waits.
constexpr double lateListenMs = 500 + 500;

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

struct IdleRun
{
    double cpuMs = 0;
    double wallMs = 0;
};

// The window shown and left alone for ms: what its thread takes without an operation.
IdleRun idleFor(double ms)
{
    QTemporaryDir dir;
    MainWindow window(dir.filePath("bench.ini"));
    window.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    IdleRun run;
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    const double cpuBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const auto start = Clock::now();
    loop.exec();
    run.wallMs = msBetween(start, Clock::now());
    run.cpuMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    window.close();
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OstrelApplication app(argc, argv);

    const Devsim::DeviceSettings last{{38400, DeviceModel::Format::None8N1}, 258, 5};
    const Run found = readOnce(last, {});
    std::printf("Read of a device at 38400 8N1 (found on the sixth attempt): %s\n",
                qPrintable(found.message));
    std::printf("  attempt   duration ms   / nominal %.1f ms\n", nominalAttemptMs);
    for (size_t i = 0; i + 1 < found.attemptsMs.size(); ++i)
        std::printf("  %7zu   %11.1f   %.4f\n", i + 1, found.attemptsMs[i],
                    found.attemptsMs[i] / nominalAttemptMs);
    std::printf("  reply sent -> fields set: %.1f ms (target < 15 ms; 10 ms of it is the "
                "wait that lets the whole reply arrive)\n",
                found.replyToFieldsMs);

    const Run silent = readOnce(last, Devsim::Mode{Devsim::Mode::Kind::Silent, 0});
    const IdleRun idle = idleFor(silent.wallMs);
    double total = 0;
    double worst = 0;
    for (size_t i = 0; i < silent.attemptsMs.size(); ++i) {
        const double ms = silent.attemptsMs[i];
        const bool last = i + 1 == silent.attemptsMs.size();
        total += ms;
        worst = std::max(worst, ms / (nominalAttemptMs + (last ? lateListenMs : 0)));
    }
    std::printf("Scan without an answer: %zu attempts, %.1f ms (nominal %.1f ms with the last "
                "attempt's %.0f ms more), worst attempt / nominal %.4f (target <= 1.02)\n",
                silent.attemptsMs.size(), total, 6 * nominalAttemptMs + lateListenMs, lateListenMs,
                worst);
    std::printf("  CPU of the window's thread: %.1f ms in %.1f ms = %.2f %% of one core "
                "(target < 2 %%)\n",
                silent.cpuMs, silent.wallMs, 100.0 * silent.cpuMs / silent.wallMs);
    std::printf("  the same window idle as long: %.1f ms = %.2f %% of one core; the scan adds "
                "%.2f %% (target: the scan at most 0.3 %%)\n",
                idle.cpuMs, 100.0 * idle.cpuMs / idle.wallMs,
                100.0 * (silent.cpuMs / silent.wallMs - idle.cpuMs / idle.wallMs));
    std::printf("  CPU of the whole process (session thread and simulated device included): "
                "%.1f ms = %.2f %% of one core\n",
                silent.processCpuMs, 100.0 * silent.processCpuMs / silent.wallMs);

    // The same scans through a device server on loopback: what the line change round trip adds.
    const auto meanAttempt = [](const Run &run) {
        double total = 0;
        const size_t count = run.attemptsMs.size() - 1; // the last one listens on
        for (size_t i = 0; i < count; ++i)
            total += run.attemptsMs[i];
        return total / double(count);
    };
    FakeDeviceServer foundServer({FakeDeviceServer::Mode::Rfc2217, last});
    const Run remoteFound = readOnce(last, {}, &foundServer);
    // A device at a line the scan never tries is never answered.
    FakeDeviceServer silentServer(
        {FakeDeviceServer::Mode::Rfc2217, {{4800, DeviceModel::Format::None8N1}, 258, 5}});
    const Run remoteSilent = readOnce(last, {}, &silentServer);
    std::printf("Through a device server (RFC 2217 on loopback): %s\n",
                qPrintable(remoteFound.message.section(u'\n', 0, 0)));
    const double localMean = meanAttempt(silent);
    const double remoteMean = meanAttempt(remoteSilent);
    std::printf("  mean attempt without an answer: local %.1f ms, device server %.1f ms: "
                "%+.1f ms, ratio %.4f (target <= 20 ms more)\n",
                localMean, remoteMean, remoteMean - localMean, remoteMean / localMean);
    std::printf("  found on the sixth attempt: local %.1f ms, device server %.1f ms\n",
                found.wallMs, remoteFound.wallMs);
    return 0;
}
