/*
 * Runs ostrel-cli as a child process against simulated devices and checks its read command from
 * both ends: what the program reports, and what the device received. In the larger tables the
 * devices and processes are started first, then finished and checked by the same index, so waits
 * for silent or late devices overlap. The last two tests lower a resource limit in the child
 * before the program begins, which leaves the test process untouched.
 */
#include "tests/cli/CliTestSupport.h"

#include "link/Frames.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

// How long the terminal side is read for progress once the run has ended.
constexpr int TerminalDrainMs = 200;
constexpr int TerminalChunk = 4096;

// A pseudo-terminal standing in for the technician's screen: ostrel-cli's standard error goes to
// it, and the test reads what appeared there.
class Screen
{
public:
    // The path stays empty unless opening, granting and unlocking all succeed, so a caller can
    // detect a failure by testing path().
    Screen()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The other end can be opened only after the grant and the unlock. ptsname() may reuse its
        // buffer on a later call, so the name is copied at once.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    // Closing the master discards unread output, so a Screen must live until text() has been
    // called.
    ~Screen()
    {
        if (m_master >= 0)
            ::close(m_master);
    }

    QString path() const { return m_path; }
    // Collects output until the terminal has been quiet for TerminalDrainMs; the wait starts anew
    // after each chunk. Reading consumes the output, so a second call would return just what came
    // later.
    QString text() const
    {
        QByteArray text;
        pollfd waiting{m_master, POLLIN, 0};
        char chunk[TerminalChunk];
        while (::poll(&waiting, 1, TerminalDrainMs) > 0) {
            const ssize_t count = ::read(m_master, chunk, sizeof chunk);
            // Once the child's end is closed, poll() on Linux keeps reporting a hang-up while
            // read() fails. Without this break the loop would spin.
            if (count <= 0)
                break;
            text.append(chunk, count);
        }
        // A terminal by default turns "\n" into "\r\n", so the carriage returns are dropped.
        // Decoding waits until the chunks are joined, because a multi-byte character may be split
        // between two of them.
        return QString::fromLocal8Bit(text).remove(u'\r');
    }

private:
    int m_master = -1;
    QString m_path;
};

// Each row has a device of its own and is checked on three sides: the program's exit, its single
// JSON report and what the device recorded.
TEST(CliRead, ReportsWhatEachAttemptFound)
{
    // Some rows expect silence at 19200 8E1 from a device at 19200 8N1, which differs in parity
    // alone, so they mean nothing without the parity preload.
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const struct
    {
        const char *name;
        Devsim::DeviceSettings device;
        const char *mode;
        QStringList arguments;
        int exitCode;
        QString error;
        // In the order tried. Without --line the scan rises in speed, with 8E1 before 8N1, so a
        // device at 19200 8N1 is met fourth, after 9600 8E1, 9600 8N1 and 19200 8E1.
        QStringList attempts;
        QString message; // %1: the port
        // Channel 5 is expected at 410 + 5 = 415 MHz, and with --model 915 channel 31 at 900 + 31
        // = 931 MHz.
        QJsonValue frequency;
    } rows[] = {
        {"finds 19200 8N1 on the fourth attempt",
         deviceAt(19200, Format::None8N1, 258, 5),
         "ok",
         {},
         0,
         {},
         {"9600 8E1 silent read", "9600 8N1 silent read", "19200 8E1 silent read",
          "19200 8N1 answered read"},
         "19200 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"a known line takes one attempt",
         deviceAt(19200, Format::None8N1, 258, 5),
         "ok",
         {"--line", "19200-8N1"},
         0,
         {},
         {"19200 8N1 answered read"},
         "19200 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"a right line hint takes one attempt",
         deviceAt(38400, Format::None8N1, 258, 5),
         "ok",
         {"--line-hint", "38400-8n1"},
         0,
         {},
         {"38400 8N1 answered read"},
         "38400 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"a wrong line hint goes first, then the usual order without it",
         deviceAt(9600, Format::None8N1, 258, 5),
         "ok",
         {"--line-hint", "19200-8E1"},
         0,
         {},
         {"19200 8E1 silent read", "9600 8E1 silent read", "9600 8N1 answered read"},
         "9600 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"the lines given, in their order, in the 915 band",
         deviceAt(38400, Format::Even8E1, 1000, 31),
         "ok",
         {"--line", "38400-8N1", "--line", "38400-8E1", "--model", "915"},
         0,
         {},
         {"38400 8N1 silent read", "38400 8E1 answered read"},
         "38400 8E1, address 1000, channel 31 (931 MHz)",
         931},
        {"a reply with a channel no band has is noise",
         deviceAt(9600, Format::Even8E1, 65535, 40),
         "ok",
         {"--line", "9600-8E1"},
         1,
         "no-answer",
         {"9600 8E1 garbled read"},
         "Bytes came back at 9600 8E1 but no reply: is another device or program on the line?",
         QJsonValue::Null},
        {"a late reply to the only attempt",
         deviceAt(19200, Format::None8N1, 258, 5),
         "late=400",
         {"--line", "19200-8N1"},
         0,
         {},
         {"19200 8N1 answered read"},
         "19200 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"one glitch byte before the reply",
         deviceAt(19200, Format::None8N1, 258, 5),
         "glitch=1",
         {"--line", "19200-8N1"},
         0,
         {},
         {"19200 8N1 answered read"},
         "19200 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"seven glitch bytes before the reply, at the last line of the scan",
         deviceAt(38400, Format::None8N1, 258, 5),
         "glitch=7",
         {},
         0,
         {},
         {"9600 8E1 silent read", "9600 8N1 silent read", "19200 8E1 silent read",
          "19200 8N1 silent read", "38400 8E1 silent read", "38400 8N1 answered read"},
         "38400 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"a late reply to the last attempt of the scan",
         deviceAt(38400, Format::None8N1, 258, 5),
         "late=400",
         {},
         0,
         {},
         {"9600 8E1 silent read", "9600 8N1 silent read", "19200 8E1 silent read",
          "19200 8N1 silent read", "38400 8E1 silent read", "38400 8N1 answered read"},
         "38400 8N1, address 258, channel 5 (415 MHz)",
         415},
        {"a silent device",
         deviceAt(9600, Format::Even8E1),
         "silent",
         {"--line", "9600-8E1"},
         1,
         "no-answer",
         {"9600 8E1 silent read"},
         "Nothing came back at 9600 8E1: check the cable, the device's power and the port.",
         QJsonValue::Null},
        {"a wrong marker",
         deviceAt(9600, Format::Even8E1),
         "wrong-marker",
         {"--line", "9600-8E1"},
         1,
         "no-answer",
         {"9600 8E1 garbled read"},
         "Bytes came back at 9600 8E1 but no reply: is another device or program on the line?",
         QJsonValue::Null},
        {"a reply cut short",
         deviceAt(9600, Format::Even8E1),
         "short",
         {"--line", "9600-8E1"},
         1,
         "no-answer",
         {"9600 8E1 short read"},
         "A reply came back cut short at 9600 8E1: check the cable and its connections.",
         QJsonValue::Null},
        {"a hang-up in the middle of the scan",
         deviceAt(38400, Format::None8N1),
         "hangup=2",
         {},
         3,
         "port-lost",
         {"9600 8E1 silent read", "9600 8N1 port-lost read"},
         "The serial port \"%1\" was disconnected during the scan: check the adapter and its "
         "cable, "
         "then read again.",
         QJsonValue::Null},
    };

    // Devices and processes come back in the order of the rows, so index i means the same row in
    // all three. The lambda takes the port as an argument because its path is not known when the
    // table is written.
    auto [devices, processes] = startSideBySide(rows, [&](std::size_t i, const QString &port) {
        return QStringList{"read", "--port", port, "--json"} + rows[i].arguments;
    });
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        const CliRun run = processes[i]->finish();
        const QString port = devices[i]->portPath();
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.describe();
        EXPECT_EQ(run.exitCode, row.exitCode) << run.describe();
        // With --json a failure is told in the report, so standard error stays empty in the
        // failing rows too.
        EXPECT_TRUE(run.err.isEmpty()) << run.describe();
        const QList<QJsonObject> reports = run.json();
        ASSERT_EQ(reports.size(), 1) << run.describe();
        const QJsonObject &report = reports.first();
        EXPECT_EQ(report.value("port").toString(), port);
        EXPECT_EQ(report.value("ok").toBool(), row.exitCode == 0);
        EXPECT_EQ(report.value("error").toString(), row.error);
        // toString() gives an empty string for a missing key as well, so the presence of the key
        // is checked separately.
        EXPECT_EQ(report.contains("error"), row.exitCode != 0);
        // arg() prints a warning when the text has no place marker, so it is called just for
        // messages that name the port.
        EXPECT_EQ(report.value("message").toString(),
                  row.message.contains("%1") ? row.message.arg(port) : row.message);
        EXPECT_EQ(attemptsOf(report), row.attempts);
        // A missing key reads as undefined, which does not equal null, so a failed read must still
        // write this field.
        EXPECT_EQ(report.value("frequency_mhz"), row.frequency);
        if (row.exitCode == 0) {
            EXPECT_EQ(report.value("line").toString(), row.device.line.toString());
            EXPECT_EQ(report.value("address").toInt(), row.device.address);
            EXPECT_EQ(report.value("channel").toInt(), row.device.channel);
        } else {
            // isNull() is false for a missing key: these fields must be present and null.
            for (const char *field : {"line", "address", "channel"})
                EXPECT_TRUE(report.value(field).isNull()) << field;
        }
        // A read never sends anything but read requests.
        for (const Devsim::FrameRecord &frame : devices[i]->frames())
            EXPECT_EQ(frame.bytes, Frames::readRequest());
        // This holds for failed reads too: a scan leaves the device's settings as they were.
        EXPECT_EQ(devices[i]->settings(), row.device);
        // A device that hung up, as in the "hangup=2" row, is left out of the check that the port
        // was released.
        if (!devices[i]->hungUp())
            EXPECT_TRUE(portFree(port));
    }
}

// No device is needed, since the failure comes before any attempt. Exit code 3 also stands for a
// port lost during a scan; the error "port" instead of "port-lost" tells the two apart.
TEST(CliRead, PortsThatCannotBeOpened)
{
    const struct
    {
        QString port;
        QString message;
    } rows[] = {
        {"/nonexistent/ttyUSB9", "The serial port \"/nonexistent/ttyUSB9\" does not exist."},
        {"ostrel-no-such-port", "The serial port \"/dev/ostrel-no-such-port\" does not exist."},
        {"/dev/null", "\"/dev/null\" is not a serial port."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.port.toStdString());
        const CliRun run = runCli({"read", "--port", row.port, "--json"});
        EXPECT_EQ(run.exitCode, 3) << run.describe();
        const QList<QJsonObject> reports = run.json();
        ASSERT_EQ(reports.size(), 1) << run.describe();
        EXPECT_EQ(reports[0].value("error").toString(), "port");
        EXPECT_EQ(reports[0].value("message").toString(), row.message);
        EXPECT_TRUE(reports[0].value("attempts").toArray().isEmpty());
    }
}

// Standard error is a terminal and standard output a pipe, so progress and result are checked
// apart. The device answers at the second of the two lines given, hence the steps 1/2 and 2/2.
TEST(CliRead, ProgressOnATerminalNeverInTheOutput)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    // %1: the port.
    const struct
    {
        const char *name;
        QStringList options;
        QString progress;
    } rows[] = {
        {"progress", {}, "%1: trying 9600 8N1 (1/2)\n%1: trying 19200 8N1 (2/2)\n"},
        {"--quiet", {"--quiet"}, {}},
    };
    // The three lists share the row's index. Locals are destroyed in reverse order, so the
    // processes go before the screens and devices they use.
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    std::vector<std::unique_ptr<Screen>> screens;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const auto &row : rows) {
        devices.push_back(startDevice(deviceAt(19200, Format::None8N1, 258, 5)));
        screens.push_back(std::make_unique<Screen>());
        ASSERT_FALSE(screens.back()->path().isEmpty());
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setStandardErrorFile(screens.back()->path());
        processes.back()->start(OSTREL_CLI_PROGRAM,
                                QStringList{"read", "--port", devices.back()->portPath(), "--line",
                                            "9600-8N1", "--line", "19200-8N1"}
                                    + row.options);
    }
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const QString port = devices[i]->portPath();
        ASSERT_TRUE(processes[i]->waitForFinished(FinishMs));
        EXPECT_EQ(processes[i]->exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(processes[i]->readAllStandardOutput()),
                  port + ": 19200 8N1, address 258, channel 5 (415 MHz)\n");
        // Read after the process has ended, so what is left to collect is already in the
        // terminal's buffer.
        EXPECT_EQ(screens[i]->text(), QString(rows[i].progress).replace("%1", port));
    }
}

// One run reads two ports into one trace, where their lines may be mixed. The test picks out the
// lines of each port, which must run from "opened" to "closed".
TEST(CliRead, TraceNamesThePortOnEachLine)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const auto first = startDevice(deviceAt(9600, Format::Even8E1, 1, 1));
    const auto second = startDevice(deviceAt(9600, Format::Even8E1, 2, 2));
    QTemporaryDir dir;
    const QString tracePath = dir.filePath("trace.log");
    const CliRun run = runCli({"read", "--port", first->portPath(), "--port", second->portPath(),
                               "--line", "9600-8E1", "--trace", tracePath});
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    EXPECT_EQ(run.outLines().size(), 2) << run.describe();

    QFile trace(tracePath);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    // The final newline would otherwise leave an empty last entry, which names no port and would
    // fail the last loop.
    const QStringList lines = QString::fromUtf8(trace.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(" ostrel-cli 4.5.2.0 on ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("：read --port ")) << lines[1].toStdString();
    for (const auto &device : {first.get(), second.get()}) {
        QStringList texts;
        // A line ending in "：/dev/pts/4: opened" is reduced to "opened". The ": " in the prefix
        // keeps /dev/pts/4 from matching the lines of /dev/pts/42.
        const QString prefix = device->portPath() + ": ";
        for (const QString &line : lines) {
            // After the time and the heap figure, up to the full-width colon.
            const QString text = line.section(QChar(0xFF1A), 1).trimmed();
            if (text.startsWith(prefix))
                texts << text.mid(prefix.size());
        }
        EXPECT_EQ(texts.first(), "opened");
        // contains() on a list compares whole entries, so the request must appear in exactly this
        // form; the received lines are matched by their beginning alone.
        EXPECT_TRUE(texts.contains("sent 12 24 36 48 03")) << texts.join('\n').toStdString();
        EXPECT_FALSE(texts.filter(QRegularExpression("^received ")).isEmpty())
            << texts.join('\n').toStdString();
        EXPECT_EQ(texts.last(), "closed");
    }
    for (const QString &line : lines.mid(2)) {
        const QString text = line.section(QChar(0xFF1A), 1);
        EXPECT_TRUE(text.startsWith(first->portPath() + ": ")
                    || text.startsWith(second->portPath() + ": "))
            << line.toStdString();
    }
}

// An unlimited run measures the first two lines of the trace, then each row repeats the command
// with a limit that falls inside a chosen line.
TEST(CliRead, TraceThatReachesAFileSizeLimitIsReportedOnce)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const auto device = startDevice(deviceAt(9600, Format::Even8E1, 3, 3));
    QTemporaryDir dir;
    const QString tracePath = dir.filePath("trace.log");
    const QStringList arguments{"read",     "--port",  device->portPath(), "--line",
                                "9600-8E1", "--trace", tracePath};
    // The first two lines (the header and the command line) as a run writes them.
    ASSERT_EQ(runCli(arguments).exitCode, 0);
    QFile first(tracePath);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = first.readAll().split('\n');
    // Three newlines give four pieces, the last one empty, so this asks for the two opening lines
    // and at least one more.
    ASSERT_GT(lines.size(), 3);
    const qint64 headerSize = lines[0].size() + 1;
    const qint64 startSize = headerSize + lines[1].size() + 1;
    first.close();

    // The limit is the shell's "ulimit -f": the program must neither die of it nor let the
    // trace change its result.
    const struct
    {
        const char *name;
        qint64 limit;
        // A trace that cannot take even its first line stops the run with 2; one that breaks off
        // later leaves the read successful.
        int exitCode;
        QString err; // the one line on standard error begins so
        int keptLines;
    } rows[] = {
        {"the first line does not fit: a trace that takes no writing", headerSize - 10, 2,
         "ostrel-cli: --trace: " + tracePath + " cannot be written: ", 0},
        {"the command line does not fit", headerSize + 10, 0,
         "ostrel-cli: the trace " + tracePath + " is incomplete: ", 1},
        {"the port's lines do not fit", startSize + 10, 0,
         "ostrel-cli: the trace " + tracePath + " is incomplete: ", 2},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(QFile::remove(tracePath)) << row.name;
        QProcess process;
        const rlim_t bytes = rlim_t(row.limit);
        // Runs in the child between fork and exec, so the program inherits the limit and the test
        // keeps its own. The number is prepared beforehand because little more than plain system
        // calls is allowed here.
        process.setChildProcessModifier([bytes] {
            // With soft and hard equal, an unprivileged program cannot raise the limit again. It
            // applies to files, so the output pipes still work.
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QStringLiteral(OSTREL_CLI_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForFinished(FinishMs)) << row.name;
        // Writing past the limit raises SIGXFSZ, which ends a process by default. If the signal is
        // ignored or handled, write() fails with EFBIG, the "File too large" expected below.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << row.name << ": not ended by the size limit";
        EXPECT_EQ(process.exitCode(), row.exitCode) << row.name;
        const QStringList out = QString::fromLocal8Bit(process.readAllStandardOutput())
                                    .split('\n', Qt::SkipEmptyParts);
        if (row.exitCode == 0) {
            ASSERT_EQ(out.size(), 1) << row.name;
            EXPECT_TRUE(out[0].endsWith("address 3, channel 3 (413 MHz)"))
                << row.name << ": " << out[0].toStdString();
        } else {
            EXPECT_TRUE(out.isEmpty()) << row.name;
        }
        const QStringList err = QString::fromLocal8Bit(process.readAllStandardError())
                                    .split('\n', Qt::SkipEmptyParts);
        // Later trace lines cannot be written either, yet the failure is told once.
        ASSERT_EQ(err.size(), 1) << row.name << ": " << err.join('\n').toStdString();
        EXPECT_TRUE(err[0].startsWith(row.err)) << row.name << ": " << err[0].toStdString();
        EXPECT_TRUE(err[0].contains("File too large")) << row.name;
        QFile limited(tracePath);
        ASSERT_TRUE(limited.open(QIODevice::ReadOnly)) << row.name;
        const QByteArray kept = limited.readAll();
        EXPECT_EQ(kept.count('\n'), row.keptLines) << row.name << ": " << kept.toStdString();
        // A write that meets the limit may store the part that fits. In the second row about ten
        // bytes of the command line would fit, and they must not remain.
        EXPECT_TRUE(kept.isEmpty() || kept.endsWith('\n'))
            << row.name << ": only whole lines stay in the file";
    }
}

} // namespace

namespace {

// ostrel-cli started with the given open-file limits, as "ulimit -n" leaves them.
CliRun runCliWithFileLimit(const QStringList &arguments, rlim_t soft, rlim_t hard)
{
    QProcess process;
    process.setChildProcessModifier([soft, hard] {
        const rlimit limit{soft, hard};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    process.start(QStringLiteral(OSTREL_CLI_PROGRAM), arguments);
    CliRun run;
    // EXPECT rather than ASSERT, because a fatal check returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    EXPECT_TRUE(process.waitForFinished(FinishMs)) << "ostrel-cli did not end";
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// Both rows start with the same soft limit and six ports; the hard limit decides whether the
// program can make room or must refuse.
TEST(CliRead, MorePortsThanTheOpenFileLimitAllows)
{
    constexpr int Ports = 6;
    constexpr rlim_t LowLimit = 24;
    constexpr rlim_t RoomyLimit = 4096;
    const struct
    {
        const char *name;
        rlim_t hard;
        int exitCode;
    } rows[] = {
        {"the hard limit is as low: refused, nothing sent", LowLimit, 2},
        {"the hard limit has room: the soft one is raised", RoomyLimit, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
        QStringList arguments = {"read", "--line", "19200-8N1"};
        for (int i = 0; i < Ports; ++i) {
            devices.push_back(startDevice(deviceAt(19200, Format::None8N1)));
            arguments << "--port" << devices.back()->portPath();
        }
        const CliRun run = runCliWithFileLimit(arguments, LowLimit, row.hard);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.describe();
        EXPECT_EQ(run.exitCode, row.exitCode) << run.describe();
        if (row.exitCode == 2) {
            EXPECT_EQ(run.errLines(),
                      QStringList(QStringLiteral("ostrel-cli: too many ports for this system's "
                                                 "open-file limit (%1)")
                                      .arg(LowLimit)))
                << run.describe();
            EXPECT_TRUE(run.out.isEmpty()) << run.describe();
        }
        // A refusal must come before any port gets a request. With a single line given, a
        // successful run sends one request to each device.
        for (const auto &device : devices)
            EXPECT_EQ(device->frames().size(), row.exitCode == 2 ? 0 : 1) << run.describe();
    }
}
