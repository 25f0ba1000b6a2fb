#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long enough for a slow machine; a window that appears instead never ends by itself.
constexpr int FinishMs = 60000;

// A display number no X server answers on: neither its socket nor its lock file exists.
QString displayWithoutServer()
{
    for (int number = 97;; ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + n)
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return u':' + n;
    }
}

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program as a user would start it, without any display unless set says otherwise.
Outcome run(const QStringList &arguments, const std::map<QString, QString> &set = {})
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's debugging aids print by design; they are not the program's output.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "QT_DEBUG_PLUGINS", "QT_LOGGING_RULES"})
        environment.remove(QString::fromLatin1(name));
    // Should a window open after all, its settings go to a scratch home.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    for (const auto &[name, value] : set)
        environment.insert(name, value);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROGRAM), arguments);
    Outcome outcome;
    if (!program.waitForStarted() || !program.waitForFinished(FinishMs)) {
        program.kill();
        program.waitForFinished();
        outcome.err = QStringLiteral("did not end by itself");
        return outcome;
    }
    outcome.exitCode
        = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -program.exitCode();
    outcome.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(program.readAllStandardError());
    return outcome;
}

TEST(ProgramStart, WithoutADisplayItEndsWithOneLineNamingTheCommandLineProgram)
{
    const struct
    {
        const char *name;
        std::map<QString, QString> set;
    } rows[] = {
        {"no display at all", {}},
        {"a display no server answers on", {{QStringLiteral("DISPLAY"), displayWithoutServer()}}},
        {"a Wayland session whose socket is not there",
         {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("ostrel-no-such-socket")},
          {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run({}, row.set);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out;
        const QStringList lines = outcome.err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << outcome.err;
        EXPECT_TRUE(outcome.err.endsWith(u'\n'));
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("ostrel-programmer: ")))
            << lines.first();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("no display"))) << lines.first();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("ostrel-cli"))) << lines.first();
    }
}

TEST(ProgramStart, OptionsWorkWithoutADisplay)
{
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QRegularExpression out;
        QRegularExpression err;
    } rows[] = {
        {"help",
         {QStringLiteral("--help")},
         0,
         // Named as the user calls it, and only its own options.
         QRegularExpression(
             QStringLiteral(
                 "^(?!.*--help-all)Usage: ostrel-programmer .*--version.*--trace.*--port"),
             QRegularExpression::DotMatchesEverythingOption),
         QRegularExpression(QStringLiteral("^$"))},
        {"short help",
         {QStringLiteral("-h")},
         0,
         QRegularExpression(QStringLiteral("^Usage: ")),
         QRegularExpression(QStringLiteral("^$"))},
        {"version",
         {QStringLiteral("--version")},
         0,
         QRegularExpression(QStringLiteral("^ostrel-programmer \\d+(\\.\\d+)+\\n$")),
         QRegularExpression(QStringLiteral("^$"))},
        {"unknown option",
         {QStringLiteral("--bogus")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral(
             "^ostrel-programmer: .*bogus.*\\nTry 'ostrel-programmer --help'\\.\\n$"))},
        {"unexpected argument",
         {QStringLiteral("ttyUSB0")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral("^ostrel-programmer: unexpected argument 'ttyUSB0'"))},
        {"trace without its file",
         {QStringLiteral("--trace")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral(
             "^ostrel-programmer: --trace takes the name of the file to write, but nothing"))},
        {"port without its name",
         {QStringLiteral("--port")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral(
             "^ostrel-programmer: --port takes a port name such as ttyUSB0.*, but nothing"))},
        {"an empty port",
         {QStringLiteral("--port"), QStringLiteral(" ")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral("^ostrel-programmer: --port takes .*not an empty"))},
        {"help for the provisioning window",
         {QStringLiteral("--help")},
         0,
         QRegularExpression(QStringLiteral("ostrel-programmer --provision \\[PLAN\\]\\n.*"
                                           "--provision.*Open the provisioning window"),
                            QRegularExpression::DotMatchesEverythingOption),
         QRegularExpression(QStringLiteral("^$"))},
        {"two plans",
         {QStringLiteral("--provision"), QStringLiteral("a.csv"), QStringLiteral("b.csv")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(
             QStringLiteral("^ostrel-programmer: --provision takes one plan file, not also "
                            "'b.csv'"))},
        {"a port for the provisioning window",
         {QStringLiteral("--provision"), QStringLiteral("--port"), QStringLiteral("ttyUSB0")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral("^ostrel-programmer: --port is for the main window"))},
        {"an option for a port",
         {QStringLiteral("--port"), QStringLiteral("--trace"), QStringLiteral("t.log")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral("^ostrel-programmer: --port takes .*'--trace'"))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err;
        EXPECT_TRUE(row.out.match(outcome.out).hasMatch()) << outcome.out;
        EXPECT_TRUE(row.err.match(outcome.err).hasMatch()) << outcome.err;
    }
}

// The program copied into a portable folder of its own, so that its settings file sits beside
// it, started on the offscreen platform with a trace that tells when its window is up.
class RunningWindow
{
public:
    explicit RunningWindow(const QStringList &extraArguments = {}, qint64 fileSizeLimit = 0)
    {
        EXPECT_TRUE(m_folder.isValid());
        m_program = m_folder.filePath(QStringLiteral("ostrel-programmer"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(PROGRAM), m_program));
        m_trace = m_folder.filePath(QStringLiteral("trace.log"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.path());
        m_process.setProcessEnvironment(environment);
        if (fileSizeLimit > 0) {
            m_process.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        m_arguments = extraArguments;
        if (!m_arguments.contains(QStringLiteral("--trace")))
            m_arguments << QStringLiteral("--trace") << m_trace;
    }
    ~RunningWindow()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString settingsFile() const
    {
        return m_folder.filePath(QStringLiteral("ostrel-programmer.ini"));
    }
    QString folder() const { return m_folder.path(); }
    QString traceFile() const { return m_trace; }

    void start() { m_process.start(m_program, m_arguments); }

    // Until the window is shown, as its trace says.
    bool waitUntilShown()
    {
        return waitFor([this] {
            QFile trace(m_trace);
            return trace.open(QIODevice::ReadOnly) && trace.readAll().contains("：window shown ");
        });
    }
    // Until standard error holds text.
    bool waitForError(const QString &text)
    {
        return waitFor([this, &text] {
            m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
            return m_err.contains(text);
        });
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool waitForEnd(int ms)
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }
    bool endedNormally() const
    {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    QString err()
    {
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_err;
    }

private:
    template<typename Condition>
    bool waitFor(Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > FinishMs || m_process.state() == QProcess::NotRunning)
                return condition();
            m_process.waitForReadyRead(PollMs);
        }
        return true;
    }

    static constexpr int PollMs = 50;
    QTemporaryDir m_folder;
    QString m_program;
    QString m_trace;
    QStringList m_arguments;
    QProcess m_process;
    QString m_err;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A request to end closes the window as its close box does, and the settings are kept.
TEST(ProgramSignals, EndingTheProgramClosesTheWindowAndKeepsItsSettings)
{
    // Well inside the five seconds after which a stopped session kills what is left.
    constexpr int PromptMs = 4000;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(number));
        RunningWindow window;
        window.start();
        ASSERT_TRUE(window.waitUntilShown()) << window.err().toStdString();
        window.signal(number);
        EXPECT_TRUE(window.waitForEnd(PromptMs)) << "the window did not close promptly";
        EXPECT_TRUE(window.endedNormally()) << window.err().toStdString();
        EXPECT_TRUE(contentOf(window.settingsFile()).startsWith("[Last]\r\nfmOstrelSetting_Left="))
            << contentOf(window.settingsFile()).toStdString();
    }
}

TEST(ProgramSignals, SaveBeyondTheFileSizeLimitKeepsTheOldFileAndSaysSo)
{
    // Other sections make the file larger than the limit, so a new copy cannot be written whole.
    QByteArray before = "[Other]\r\n";
    while (before.size() < 8192)
        before += "key=0123456789abcdef\r\n";
    before += "[Last]\r\ncbPort_Text=COM7\r\n";
    RunningWindow window({}, 4096);
    QFile file(window.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(before), before.size());
    file.close();

    window.start();
    ASSERT_TRUE(window.waitUntilShown()) << window.err().toStdString();
    window.signal(SIGTERM);
    // Nobody may be there to answer a box: the failure is told on standard error and the one
    // request ends the program.
    ASSERT_TRUE(window.waitForEnd(FinishMs)) << "a box kept the program from ending";
    EXPECT_TRUE(window.err().contains(QStringLiteral("cannot be saved")))
        << window.err().toStdString();
    EXPECT_TRUE(window.err().contains(window.settingsFile())) << window.err().toStdString();
    EXPECT_TRUE(window.err().contains(QString::fromLocal8Bit(::strerror(EFBIG))))
        << window.err().toStdString();
    EXPECT_TRUE(contentOf(window.traceFile()).contains("cannot be saved")) << "not in the trace";
    EXPECT_TRUE(window.endedNormally()) << window.err().toStdString();
    EXPECT_TRUE(contentOf(window.settingsFile()) == before) << "the old file is not whole";
    EXPECT_EQ(window.err().count(QStringLiteral("cannot be saved")), 1) << "told once";
    EXPECT_EQ(QDir(window.folder()).entryList(QDir::Files).size(), 3)
        << "program, settings and trace only: "
        << QDir(window.folder()).entryList().join(' ').toStdString();
}

// --port puts a port into the field over the one the settings file holds, as if typed there:
// the close saves it. Without it, the saved port, or COM1 at the first start; the machine's
// ports never fill the field by themselves.
TEST(ProgramSignals, PortOptionFillsThePortField)
{
    const QString devicePort = QStringLiteral("/tmp/ostrel-devsim/ttyDEV");
    const QString serverPort = QStringLiteral("rfc2217://127.0.0.1:4001");
    const struct
    {
        const char *name;
        QStringList arguments;
        QByteArray savedBefore;
        QString expected;
    } rows[] = {
        {"the saved port", {}, "COM7", QStringLiteral("COM7")},
        {"the option over the saved port",
         {QStringLiteral("--port"), devicePort},
         "COM7",
         devicePort},
        {"the first start", {}, {}, QStringLiteral("COM1")},
        {"the option at the first start", {QStringLiteral("--port"), serverPort}, {}, serverPort},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RunningWindow window(row.arguments);
        if (!row.savedBefore.isEmpty()) {
            QFile file(window.settingsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Last]\r\ncbPort_Text=" + row.savedBefore + "\r\n");
        }
        window.start();
        ASSERT_TRUE(window.waitUntilShown()) << window.err().toStdString();
        window.signal(SIGTERM);
        ASSERT_TRUE(window.waitForEnd(FinishMs));
        EXPECT_TRUE(window.endedNormally()) << window.err().toStdString();
        const QByteArray saved = contentOf(window.settingsFile());
        EXPECT_TRUE(saved.contains("\r\ncbPort_Text=" + row.expected.toUtf8() + "\r\n"))
            << saved.toStdString();
    }
}

// A trace file that cannot be written is reported at the start; the window works without it.
TEST(ProgramSignals, TraceRefusedAtTheStartAndTheWindowGoesOn)
{
    constexpr int RetryMs = 3000;
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A trace already as large as the file size limit ("ulimit -f") takes no line either.
    const QString full = dir.filePath(QStringLiteral("full.log"));
    // Larger than the settings file, which must still be saved.
    constexpr qint64 FullSize = 64 * 1024;
    {
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(FullSize - 1, 'x') + '\n'), FullSize);
    }
    const struct
    {
        const char *name;
        QString trace;
        QString mention;
        qint64 fileSizeLimit; // 0: none
    } rows[] = {
        {"a missing folder", dir.filePath(QStringLiteral("missing/trace.log")),
         QStringLiteral("folder does not exist"), 0},
        {"a named pipe", fifo, QStringLiteral("a named pipe"), 0},
        {"a device that takes nothing", QStringLiteral("/dev/full"), QStringLiteral("a device"), 0},
        {"a file at the file size limit", full, QString::fromLocal8Bit(::strerror(EFBIG)),
         FullSize},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RunningWindow window({QStringLiteral("--trace"), row.trace}, row.fileSizeLimit);
        window.start();
        ASSERT_TRUE(
            window.waitForError(QStringLiteral("The trace cannot be written: ") + row.trace))
            << window.err().toStdString();
        EXPECT_TRUE(window.err().contains(row.mention)) << window.err().toStdString();
        // The box at the start, then the window: both close on request, and the window saves.
        // Should the request come before the box, the box's own request follows.
        window.signal(SIGTERM);
        if (!window.waitForEnd(RetryMs))
            window.signal(SIGTERM);
        ASSERT_TRUE(window.waitForEnd(FinishMs));
        EXPECT_TRUE(window.endedNormally()) << window.err().toStdString();
        EXPECT_TRUE(contentOf(window.settingsFile()).startsWith("[Last]\r\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(QFileInfo(full).size(), FullSize) << "a part of a line was left in the trace";
}

} // namespace

// The provisioning window, started with a plan, closes at a request to end and, with nothing of
// its stations' set-up chosen, keeps no settings file: its plan and record are the only files it
// writes.
TEST(ProgramSignals, TheProvisioningWindowClosesAtARequestToEndAndWritesNoSettings)
{
    QTemporaryDir plans;
    const QString plan = plans.filePath(QStringLiteral("batch.csv"));
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("unit,address\r\nU-001,1\r\n");
    file.close();
    RunningWindow window({QStringLiteral("--provision"), plan});
    window.start();
    ASSERT_TRUE(window.waitUntilShown()) << window.err().toStdString();
    window.signal(SIGTERM);
    EXPECT_TRUE(window.waitForEnd(FinishMs)) << "the window did not close";
    EXPECT_TRUE(window.endedNormally()) << window.err().toStdString();
    EXPECT_FALSE(QFile::exists(window.settingsFile()));
    EXPECT_EQ(QDir(plans.path()).entryList(QDir::Files), QStringList{"batch.csv"});
}
