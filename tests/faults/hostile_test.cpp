// Lines that never stop sending, against the programs as users run them:
// ostrel-cli and the window, each a process of its own whose peak memory is
// read from the system while it runs. Whatever arrives, memory stays bounded,
// every operation ends by itself as it ends without a flood, noise is never taken
// for a reply and nothing read from noise is ever written back. How long a read
// in a flood takes is the benchmark's (bench/cli_bench.cpp): a bound a busy
// machine can miss says nothing of the program.

#include "tests/common/HostileDeviceServer.h"
#include "tests/common/qt_printers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <variant>

namespace {

using Server = Hostile::DeviceServer::Mode;
// A pseudo-terminal flooded from its far side.
struct Terminal
{
};
using Source = std::variant<Server, Terminal>;

constexpr int CheckSeconds = 8;
// A run that has not ended by then never ends: a scan takes about 9.1 s and a
// check its time plus an attempt, whatever arrives.
constexpr int GiveUpMs = 120000;
// Either program reads its line in well under this; a flood kept in memory
// passes hundreds of MiB within seconds.
constexpr qint64 MemoryBoundKiB = 96 * 1024;
#ifdef __SANITIZE_ADDRESS__
// The address sanitizer keeps freed memory in its quarantine (256 MiB) and maps shadow memory,
// so a bound on the peak says nothing there: the plain build checks it.
constexpr bool PeakIsMeaningful = false;
#else
constexpr bool PeakIsMeaningful = true;
#endif
constexpr int PollMs = 20;

// Exit codes of ostrel-cli.
constexpr int NoAnswer = 1;
constexpr int PortFailure = 3;
constexpr int NotVerified = 4;

// The process's peak resident memory so far, from the system; 0 once it has
// gone.
qint64 peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct WatchedRun
{
    int exitCode = -1;
    bool finished = false;
    qint64 peakKiB = 0;
    QByteArray out;
    QByteArray err;
};

// Runs program to its end, reading its peak memory while it lives (before it is
// reaped).
WatchedRun runWatched(const QString &program, const QStringList &arguments)
{
    WatchedRun run;
    QProcess process;
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return run;
    const qint64 pid = process.processId();
    while (!run.finished && elapsed.elapsed() < GiveUpMs) {
        run.peakKiB = std::max(run.peakKiB, peakKiB(pid));
        run.finished = process.waitForFinished(PollMs);
    }
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QStringList outcomesOf(const QJsonObject &report)
{
    QStringList outcomes;
    for (const QJsonValue &attempt : report.value("attempts").toArray())
        outcomes << attempt.toObject().value("outcome").toString();
    return outcomes;
}

const QString EverySetting = "9600 8E1, 9600 8N1, 19200 8E1, 19200 8N1, 38400 8E1, 38400 8N1";

TEST(HostileLine, FloodsAreBoundedInMemoryAndTimeAndNeverAnswer)
{
    const struct Row
    {
        const char *name;
        Source source;
        // ostrel-cli's arguments after --port PORT --json; empty: the window reads.
        QStringList arguments;
        int exitCode;
        const char *error; // ostrel-cli's error name
        QString message; // what the run ends with (the window's whole message)
        const char *outcome; // every attempt's, when given
    } rows[] = {
        {"a device server floods once it has confirmed the line",
         Server::FloodAfterConfirmation,
         {"read"},
         NoAnswer,
         "no-answer",
         "Bytes kept coming at " + EverySetting
             + " without a reply: is another device or program sending on the "
               "line, or a "
               "device at another speed?",
         "flooded"},
        {"the window reads the same server",
         Server::FloodAfterConfirmation,
         {},
         0,
         nullptr,
         "Read Parameter Error !\nBytes kept coming at " + EverySetting
             + " without a reply: is another device or program sending on the "
               "line, or a "
               "device at another speed?",
         nullptr},
        {"a write's check in a flood ends when its time is up",
         Server::FloodAfterConfirmation,
         {"write", "--line", "19200-8N1", "--set-line", "19200-8N1", "--set-address", "7",
          "--set-channel", "5", "--verify-timeout", QString::number(CheckSeconds)},
         NotVerified,
         "not-verified",
         "but nothing answered at 19200 8N1 within",
         nullptr},
        {"noise full of markers through RFC 2217 is never an answer",
         Server::EndlessNoise,
         {"write", "--set-address", "7", "--no-verify"},
         NoAnswer,
         "no-answer",
         "Bytes kept coming at " + EverySetting,
         "flooded"},
        {"noise full of markers on a raw port is never an answer",
         Server::RawNoise,
         {"write", "--set-line", "19200-8N1", "--set-address", "7", "--no-verify"},
         NoAnswer,
         "no-answer",
         "Bytes kept coming through the device server",
         "flooded"},
        {"a subnegotiation that never ends loses the connection",
         Server::EndlessSubnegotiation,
         {"read"},
         PortFailure,
         "port-lost",
         "broke the Telnet protocol during the scan",
         nullptr},
        {"a local line floods from the start",
         Terminal{},
         {"read"},
         NoAnswer,
         "no-answer",
         "Bytes kept coming at " + EverySetting,
         "flooded"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Hostile::Flooder> line;
        QString port;
        if (const Server *mode = std::get_if<Server>(&row.source)) {
            auto server = std::make_unique<Hostile::DeviceServer>(*mode);
            port = server->url();
            line = std::move(server);
        } else {
            auto terminal = std::make_unique<Hostile::FloodingTerminal>();
            port = terminal->portPath();
            line = std::move(terminal);
        }
        ASSERT_TRUE(line->ok);

        const bool window = row.arguments.isEmpty();
        const WatchedRun run = window
            ? runWatched(QStringLiteral(READ_PROBE), {port})
            : runWatched(QStringLiteral(OSTREL_CLI_PROGRAM),
                         QStringList{row.arguments.first(), "--port", port, "--json"}
                             + row.arguments.mid(1));
        ASSERT_TRUE(run.finished) << "it never ended";
        EXPECT_GT(run.peakKiB, 0);
        if (PeakIsMeaningful)
            EXPECT_LT(run.peakKiB, MemoryBoundKiB);
        EXPECT_GT(line->bytesSent(), 0) << "the line never flooded";
        // Only a write that needs no read first sends its request in a flood.
        const bool wroteRequest
            = row.arguments.contains("--line") && row.arguments.contains("--set-line");
        EXPECT_EQ(line->writeRequestsSeen(), wroteRequest ? 1 : 0)
            << "nothing read from noise goes into a write";
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.constData();

        if (window) {
            EXPECT_EQ(QString::fromUtf8(run.out).trimmed(), row.message);
            continue;
        }
        const QJsonObject report = QJsonDocument::fromJson(run.out).object();
        EXPECT_FALSE(report.value("ok").toBool());
        EXPECT_EQ(report.value("error").toString(), QString::fromLatin1(row.error));
        EXPECT_TRUE(report.value("message").toString().contains(row.message))
            << report.value("message").toString();
        EXPECT_EQ(report.value("address"), QJsonValue(QJsonValue::Null)) << "no device was found";
        if (row.outcome) {
            const QStringList outcomes = outcomesOf(report);
            EXPECT_FALSE(outcomes.isEmpty());
            EXPECT_EQ(outcomes.count(QString::fromLatin1(row.outcome)), outcomes.size())
                << outcomes.join(", ");
        }
    }
}

} // namespace
