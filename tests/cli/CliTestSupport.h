#pragma once

#include "link/Frames.h"
#include "link/SerialLine.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DevsimTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// ostrel-cli run as a process, as a technician or a script runs it, beside simulated devices
// started in the test.
namespace CliTest {

// A write with its read-back and a full scan end well within this on a loaded machine.
constexpr int FinishMs = 60000;

// What one run left behind.
struct CliRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;

    QStringList outLines() const
    {
        return QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList errLines() const
    {
        return QString::fromLocal8Bit(err).split(u'\n', Qt::SkipEmptyParts);
    }
    // Each line of standard output as a JSON object; a line that is not one fails the test.
    QList<QJsonObject> json() const
    {
        QList<QJsonObject> objects;
        for (const QByteArray &line : out.split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            EXPECT_TRUE(document.isObject()) << line.toStdString();
            objects << document.object();
        }
        return objects;
    }
    std::string describe() const
    {
        return QStringLiteral("exit %1\nstdout:\n%2stderr:\n%3")
            .arg(exitCode)
            .arg(QString::fromLocal8Bit(out), QString::fromLocal8Bit(err))
            .toStdString();
    }
};

// One ostrel-cli process; several run side by side when each is started before any finishes.
class Process
{
public:
    explicit Process(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(OSTREL_CLI_PROGRAM), arguments);
        EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    }

    qint64 pid() const { return m_process.processId(); }

    CliRun finish(int timeoutMs = FinishMs)
    {
        CliRun run;
        EXPECT_TRUE(m_process.waitForFinished(timeoutMs)) << "ostrel-cli did not end";
        run.exitCode = m_process.exitCode();
        run.exitStatus = m_process.exitStatus();
        run.out = m_process.readAllStandardOutput();
        run.err = m_process.readAllStandardError();
        return run;
    }

private:
    QProcess m_process;
};

inline CliRun runCli(const QStringList &arguments)
{
    return Process(arguments).finish();
}

// A simulated device started for a test; the test fails at once when it cannot start.
inline std::unique_ptr<Devsim::DeviceSimulator> startDevice(const Devsim::DeviceSettings &settings,
                                                            const Devsim::Mode &mode = {})
{
    auto device = std::make_unique<Devsim::DeviceSimulator>(settings, mode);
    EXPECT_TRUE(DevsimTest::started(*device));
    return device;
}

inline Devsim::Mode mode(const char *text)
{
    const std::optional<Devsim::Mode> parsed = Devsim::Mode::parse(QString::fromLatin1(text));
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(Devsim::Mode{});
}

// A table's devices and ostrel-cli processes, one of each per row.
struct SideBySide
{
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    std::vector<std::unique_ptr<Process>> processes;
};

// Starts each row's device (its `device` settings in its `mode`) and an ostrel-cli process with
// argumentsFor(row index, the device's port), all before any is waited on.
template<typename Rows, typename ArgumentsFor>
SideBySide startSideBySide(const Rows &rows, ArgumentsFor argumentsFor)
{
    SideBySide runs;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        runs.devices.push_back(startDevice(rows[i].device, mode(rows[i].mode)));
        runs.processes.push_back(
            std::make_unique<Process>(argumentsFor(i, runs.devices.back()->portPath())));
    }
    return runs;
}

// "line outcome phase" for each attempt of a JSON report, for comparing with a table.
// "read 19200 8N1", "write 19200 8N1": what reached the device, under which line settings.
inline QStringList wire(const Devsim::DeviceCore &device)
{
    QStringList frames;
    for (const Devsim::FrameRecord &frame : device.frames()) {
        const QString kind = frame.bytes == Frames::readRequest() ? QStringLiteral("read")
            : Frames::isWriteRequest(frame.bytes)                 ? QStringLiteral("write")
                                                                  : QStringLiteral("other");
        frames << kind + u' ' + frame.line.text();
    }
    return frames;
}

inline QStringList attemptsOf(const QJsonObject &report)
{
    QStringList attempts;
    for (const QJsonValue &value : report.value(QStringLiteral("attempts")).toArray()) {
        const QJsonObject attempt = value.toObject();
        attempts << QStringLiteral("%1 %2 %3")
                        .arg(attempt.value(QStringLiteral("line")).toString(),
                             attempt.value(QStringLiteral("outcome")).toString(),
                             attempt.value(QStringLiteral("phase")).toString());
    }
    return attempts;
}

inline QList<Devsim::FrameRecord> framesWith(const Devsim::DeviceSimulator &device,
                                             Devsim::FrameRecord::Action action)
{
    QList<Devsim::FrameRecord> frames;
    for (const Devsim::FrameRecord &frame : device.frames())
        if (frame.action == action)
            frames << frame;
    return frames;
}

// Opening the port works only once ostrel-cli has let go of it: it opens ports exclusively.
inline bool portFree(const QString &port)
{
    SerialLine probe;
    return probe.open(port);
}

} // namespace CliTest
