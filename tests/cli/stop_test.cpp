#include "tests/cli/CliTestSupport.h"

#include "link/Frames.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;
using Action = Devsim::FrameRecord::Action;

namespace {

// Frames reach the device's record this long after their last byte.
constexpr int QuietMs = 4 * Devsim::DeviceSimulator::FrameGapMs;

// Longest a program may take to put its stop handling in place, many starting at once.
constexpr int StopHandlingMs = 10000;

// True once process pid catches SIGINT (its stop handling is in place) or has ended. A sanitized
// build starting among many others on a busy machine gets there later than a plain one.
bool catchesStopSignal(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("State:") && line.contains("zombie"))
            return true;
        if (line.startsWith("SigCgt:"))
            return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1) != 0;
    }
    return true;
}

// True once process pid has ended (it stays unreaped until the test waits for it).
bool hasEnded(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("State:"))
            return line.contains("zombie");
    }
    return true;
}

// The lines of a trace in their order, without time and heap figure.
QStringList traceTexts(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QStringList texts;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        texts << line.section(QChar(0xFF1A), 1).trimmed();
    return texts;
}

// The port's lines of a trace.
QStringList traceOf(const QString &path, const QString &port)
{
    QStringList texts;
    const QString prefix = port + QStringLiteral(": ");
    for (const QString &text : traceTexts(path))
        if (text.startsWith(prefix))
            texts << text.mid(prefix.size());
    return texts;
}

TEST(CliStop, SignalEndsTheWorkAndReleasesThePort)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        int signal;
        Devsim::DeviceSettings device;
        const char *mode;
        QStringList arguments;
        // Frames the device sees before the signal is sent.
        int framesBefore;
        QJsonValue written;
        QString message;
    } rows[] = {
        {"Ctrl+C in the middle of the scan",
         SIGINT,
         deviceAt(38400, Format::None8N1),
         "ok",
         {"read"},
         1,
         QJsonValue::Undefined,
         "stopped before the device answered."},
        {"SIGTERM in the middle of the scan",
         SIGTERM,
         deviceAt(38400, Format::None8N1),
         "ok",
         {"read"},
         2,
         QJsonValue::Undefined,
         "stopped before the device answered."},
        {"Ctrl+C while reading back",
         SIGINT,
         deviceAt(19200, Format::None8N1, 258, 5),
         "ignore-writes",
         {"write", "--line", "19200-8N1", "--set-line", "38400-8E1", "--verify-timeout", "60"},
         3,
         true,
         "wrote 38400 8E1, address 258, channel 5 (415 MHz), stopped before it was read back: "
         "read the device to see what it holds"},
    };

    auto [devices, processes] = startSideBySide(rows, [&](std::size_t i, const QString &port) {
        return rows[i].arguments
            + QStringList{"--port", port, "--json", "--trace", dir.filePath(QString::number(i))};
    });
    // Each signal as soon as its device has seen the frames, before any program's end is
    // waited for: the programs run side by side.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(devices[i]->waitForFrames(rows[i].framesBefore, FinishMs)) << rows[i].name;
        ASSERT_EQ(::kill(pid_t(processes[i]->pid()), rows[i].signal), 0) << rows[i].name;
    }
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        Devsim::DeviceSimulator &device = *devices[i];
        const CliRun run = processes[i]->finish();
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.describe();
        EXPECT_EQ(run.exitCode, 130) << run.describe();
        const QList<QJsonObject> reports = run.json();
        ASSERT_EQ(reports.size(), 1) << run.describe();
        EXPECT_EQ(reports[0].value("error").toString(), "interrupted");
        EXPECT_EQ(reports[0].value("message").toString(), row.message);
        EXPECT_EQ(reports[0].value("written"), row.written);
        EXPECT_EQ(reports[0].value("verified"),
                  row.written.isUndefined() ? QJsonValue::Undefined : QJsonValue::Null);
        // The work ended at once: no request went out once the program had the stop, and the
        // device saw every one sent before. The program's own trace tells the order, however
        // late a busy machine delivered the signal.
        const QStringList trace = traceTexts(dir.filePath(QString::number(i)));
        const qsizetype stop = trace.indexOf(
            QRegularExpression(QStringLiteral("^stop asked for \\(signal %1\\)$").arg(row.signal)));
        ASSERT_GE(stop, 0) << trace.join(u'\n').toStdString();
        const QString sent = device.portPath() + QStringLiteral(": sent ");
        const auto sentAmong = [&](qsizetype from, qsizetype to) {
            return int(std::count_if(trace.begin() + from, trace.begin() + to,
                                     [&](const QString &text) { return text.startsWith(sent); }));
        };
        EXPECT_EQ(sentAmong(stop, trace.size()), 0) << trace.join(u'\n').toStdString();
        const int sentBefore = sentAmong(0, stop);
        EXPECT_GE(sentBefore, row.framesBefore);
        EXPECT_TRUE(device.waitForFrames(sentBefore, FinishMs));
        EXPECT_EQ(device.frames().size(), sentBefore);
        // The port was closed by the program, not only by its end.
        EXPECT_EQ(traceOf(dir.filePath(QString::number(i)), device.portPath()).last(), "closed");
        EXPECT_TRUE(portFree(device.portPath()));
    }
}

TEST(CliStop, StopAtAnyMomentNeverCutsAWriteRequest)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    // The write request goes out some 2.1 to 2.4 s after the start (a known-line read, then the
    // write's waits; later when many programs start at once) and the program ends some 50 ms
    // later. The signals sweep that moment; the first comes long before (once the program has
    // started), the last after the end, however late a busy machine makes it.
    // At 9600 baud the request is longest on the wire.
    const int delaysMs[] = {500, 1800, 2000, 2050, 2100, 2150, 2200, 2250, 2300, 2350, 2400, 4000};
    const Devsim::DeviceSettings settings = deviceAt(9600, Format::Even8E1, 258, 5);

    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    std::vector<std::unique_ptr<Process>> processes;
    for (std::size_t i = 0; i < std::size(delaysMs); ++i)
        devices.push_back(startDevice(settings));
    QElapsedTimer clock;
    clock.start();
    for (const auto &device : devices)
        processes.push_back(std::make_unique<Process>(
            QStringList{"write", "--port", device->portPath(), "--line", "9600-8E1",
                        "--set-address", "7", "--no-verify", "--json"}));
    for (std::size_t i = 0; i < std::size(delaysMs); ++i) {
        QThread::msleep(ulong(std::max<qint64>(0, delaysMs[i] - clock.elapsed())));
        const pid_t pid = pid_t(processes[i]->pid());
        QElapsedTimer starting;
        starting.start();
        while (!catchesStopSignal(pid) && starting.elapsed() < StopHandlingMs)
            QThread::msleep(1);
        if (i + 1 == std::size(delaysMs))
            EXPECT_TRUE(DevsimTest::waitUntil([pid] { return hasEnded(pid); }, FinishMs));
        // A process already ended stays unreaped until finish(), so the signal cannot go astray.
        ::kill(pid, SIGINT);
    }

    int stoppedBefore = 0;
    int stoppedAfter = 0;
    for (std::size_t i = 0; i < std::size(delaysMs); ++i) {
        SCOPED_TRACE(delaysMs[i]);
        const CliRun run = processes[i]->finish();
        Devsim::DeviceSimulator &device = *devices[i];
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.describe();
        const QList<QJsonObject> reports = run.json();
        ASSERT_EQ(reports.size(), 1) << run.describe();
        const bool written = reports[0].value("written").toBool();
        // A signal that comes once the work is done changes nothing of its outcome.
        const bool stopped = reports[0].value("error").toString() == "interrupted";
        EXPECT_EQ(run.exitCode, stopped ? 130 : 0) << run.describe();
        EXPECT_TRUE(stopped || reports[0].value("ok").toBool()) << run.describe();
        QThread::msleep(QuietMs);

        // The request is on the wire whole, or not at all, as the report says.
        const QList<Devsim::FrameRecord> frames = device.frames();
        for (const Devsim::FrameRecord &frame : frames)
            EXPECT_TRUE(frame.bytes == Frames::readRequest() || Frames::isWriteRequest(frame.bytes))
                << frame.logLine();
        EXPECT_EQ(framesWith(device, Action::Applied).size(), written ? 1 : 0) << run.describe();
        EXPECT_EQ(device.settings().address, written ? 7 : 258);
        ++(written ? stoppedAfter : stoppedBefore);
    }
    // The moments chosen cover both sides of the request going out.
    EXPECT_GT(stoppedBefore, 0);
    EXPECT_GT(stoppedAfter, 0);
}

TEST(CliStop, AReaderThatGoesAwayStopsNoWrite)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    // The first device is done while the second, found at the second line, is still at work.
    const auto first = startDevice(deviceAt(9600, Format::Even8E1, 258, 5));
    const auto second = startDevice(deviceAt(38400, Format::None8N1, 258, 5));
    QTemporaryDir dir;
    const QString trace = dir.filePath("trace.log");

    // Standard output is a pipe whose reader leaves as soon as the program has started.
    const QString fifo = dir.filePath("output");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), S_IRUSR | S_IWUSR), 0);
    const int reader
        = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    QProcess process;
    process.setStandardOutputFile(fifo);
    process.start(OSTREL_CLI_PROGRAM,
                  {"write", "--port", first->portPath(), "--port", second->portPath(), "--line",
                   "9600-8E1", "--line", "38400-8N1", "--set-address", "7", "--allow-same-address",
                   "--trace", trace});
    ASSERT_TRUE(process.waitForStarted());
    ::close(reader);
    ASSERT_TRUE(process.waitForFinished(FinishMs));

    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit)
        << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0);
    for (const auto &device : {first.get(), second.get()}) {
        EXPECT_EQ(device->settings().address, 7);
        EXPECT_EQ(framesWith(*device, Action::Applied).size(), 1);
        EXPECT_EQ(traceOf(trace, device->portPath()).last(), "closed");
    }
}

} // namespace
