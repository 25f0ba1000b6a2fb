// ostrel-cli provision at a station as a technician sees it in a terminal: tmux is the terminal
// (its screen read back as a person reads it), simulated devices the radios. The status line
// and the prompt stay at the bottom while the bound units report, the lines come in the plan's
// order, --quiet keeps the prompt, and --ask-label lets the scanned label pick the plan's row.
#include "fleet/Record.h"
#include "tests/cli/CliTestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

constexpr int ScreenMs = 90000;
constexpr int PollMs = 100;
constexpr int Columns = 120;
constexpr int Rows = 16;

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// A terminal of its own (a tmux server on a socket of the test's) running one ostrel-cli; the
// screen is kept when the program ends, with its exit status under it.
class Terminal
{
public:
    Terminal(const QTemporaryDir &dir, const QStringList &arguments)
        : m_socket(dir.filePath("tmux.socket"))
    {
        QString command = QStringLiteral("unset COLUMNS LINES; '%1'").arg(OSTREL_CLI_PROGRAM);
        for (const QString &argument : arguments)
            command += QStringLiteral(" '%1'").arg(argument);
        command += QStringLiteral("; echo \"[exit $?]\"");
        const QString script = writeFile(dir, "run.sh", command.toUtf8());
        const QString config = writeFile(dir, "tmux.conf", "set -g remain-on-exit on\n");
        tmux({"-f", config, "new-session", "-d", "-x", QString::number(Columns), "-y",
              QString::number(Rows), "sh", script});
    }
    ~Terminal() { tmux({"kill-server"}); }

    // The screen's lines, blank ones at the end dropped.
    QStringList screen() const
    {
        QStringList lines = QString::fromUtf8(tmux({"capture-pane", "-p"})).split(u'\n');
        // tmux's own word under a program that ended.
        lines.removeIf([](const QString &line) { return line.startsWith("Pane is dead"); });
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Waits until the screen is as wanted; the screen then.
    QStringList waitFor(const std::function<bool(const QStringList &)> &wanted) const
    {
        QDeadlineTimer deadline(ScreenMs);
        QStringList lines = screen();
        while (!wanted(lines) && !deadline.hasExpired()) {
            QThread::msleep(PollMs);
            lines = screen();
        }
        EXPECT_TRUE(wanted(lines)) << lines.join(u'\n').toStdString();
        return lines;
    }
    // The screen's last line ends with text (the prompt the cursor waits after).
    QStringList waitForPrompt(const QString &text) const
    {
        return waitFor([&](const QStringList &lines) {
            return !lines.isEmpty() && lines.last().trimmed().endsWith(text);
        });
    }
    void type(const QString &text) const
    {
        if (!text.isEmpty())
            tmux({"send-keys", "-l", text});
        tmux({"send-keys", "Enter"});
    }

private:
    QByteArray tmux(const QStringList &arguments) const
    {
        QProcess process;
        process.start(QStringLiteral("tmux"), QStringList{"-S", m_socket} + arguments);
        EXPECT_TRUE(process.waitForFinished(FinishMs));
        return process.readAllStandardOutput();
    }

    QString m_socket;
};

bool hasTmux()
{
    return !QStandardPaths::findExecutable(QStringLiteral("tmux")).isEmpty();
}

bool isExit(const QStringList &lines)
{
    return !lines.isEmpty() && lines.last().startsWith("[exit ");
}

// The lines that start with prefix, in screen order.
QStringList linesStarting(const QStringList &lines, const QString &prefix)
{
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            found << line.section(u' ', 0, 0);
    return found;
}

// Units that take their own time to answer, so that they end in another order than the plan's.
std::vector<std::unique_ptr<Devsim::DeviceSimulator>> boundDevices(int count)
{
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    for (int i = 0; i < count; ++i)
        devices.push_back(startDevice(deviceAt(19200, Format::None8N1, 0, 0),
                                      i == 0 ? mode("late=150") : Devsim::Mode{}));
    return devices;
}

TEST(CliTerminal, TheStatusLineAndThePromptStayInViewWhileBoundUnitsReport)
{
    if (!hasTmux())
        GTEST_SKIP() << "tmux (scripts/install-deps.sh) is not installed";
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    // More bound units than the terminal has rows: their lines scroll, the prompt stays.
    const auto bound = boundDevices(Rows);
    const Devsim::DeviceSettings fresh = deviceAt(19200, Format::None8N1, 0, 0);
    auto station = startDevice(fresh);
    Devsim::Lineup lineup;
    lineup.devices = {fresh, fresh};
    lineup.order = {0, 1};
    lineup.unplugAfterWriteMs = 200;
    lineup.gapMs = 200;
    station->setLineup(lineup);
    QByteArray plan = "unit,address,channel,line,port\r\n";
    plan += "S-001,401,5,19200-8N1,\r\n";
    for (std::size_t i = 0; i < bound.size(); ++i)
        plan += QStringLiteral("B-%1,%2,5,19200-8N1,%3\r\n")
                    .arg(i + 1, 2, 10, QLatin1Char('0'))
                    .arg(501 + int(i))
                    .arg(bound[i]->portPath())
                    .toUtf8();
    plan += "S-002,402,5,19200-8N1,\r\n";
    const QString planPath = writeFile(dir, "bench.csv", plan);
    const QString port = station->portPath();

    Terminal terminal(dir,
                      {"provision", planPath, "--port", port, "--line", "19200-8N1", "--operator",
                       "Ana Li", "--bell"});
    const QString prompt
        = port + ": connect S-001 (address 401), then press Enter (s and Enter: skip it).";
    // Every bound unit reported while the station waited: the status line above the prompt.
    QStringList screen = terminal.waitFor([&](const QStringList &lines) {
        return lines.size() >= 2 && lines.last() == prompt
            && lines.at(lines.size() - 2).contains(QStringLiteral("%1 done, 2 left").arg(Rows));
    });
    ASSERT_GE(screen.size(), 2);
    EXPECT_TRUE(screen.at(screen.size() - 2).startsWith(port + ": waiting for S-001  |  "))
        << screen.join(u'\n').toStdString();
    // The units' lines scrolled above them, in the plan's order (the first took longest).
    QStringList order = linesStarting(screen, "B-");
    EXPECT_EQ(order.size(), Rows - 2) << screen.join(u'\n').toStdString();
    QStringList expected;
    for (int i = Rows - int(order.size()) + 1; i <= Rows; ++i)
        expected << QStringLiteral("B-%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(order, expected);

    terminal.type({});
    terminal.waitForPrompt(
        port + ": connect S-002 (address 402), then press Enter (s and Enter: skip it).");
    terminal.type({});
    screen = terminal.waitFor(isExit);
    // The bottom lines are gone with the run; what was answered stays, each unit said once.
    EXPECT_EQ(screen.last(), "[exit 0]");
    EXPECT_EQ(screen.at(screen.size() - 2),
              QStringLiteral("Units: %1; verified: %1, unchanged: 0, failed: 0, not yet done: 0.")
                  .arg(Rows + 2));
    EXPECT_EQ(screen.filter(" done, ").size(), 0) << screen.join(u'\n').toStdString();
    EXPECT_EQ(screen.filter(prompt).size(), 1) << screen.join(u'\n').toStdString();
    EXPECT_EQ(linesStarting(screen, "S-"), QStringList({"S-001", "S-002"}));
    for (const RecordEntry &entry : Record::outcomes(Record::pathBeside(planPath)))
        EXPECT_EQ(entry.operatorName, "Ana Li") << entry.unit.toStdString();

    // A dry run says what each bound unit holds, in the plan's order too, with no terminal.
    const CliRun dry = runCli({"provision", planPath, "--dry-run", "--redo", "B-01", "--redo",
                               "B-02", "--redo", "B-03", "--line", "19200-8N1"});
    EXPECT_EQ(dry.exitCode, 0) << dry.describe();
    EXPECT_EQ(linesStarting(dry.outLines(), "B-"), QStringList({"B-01", "B-02", "B-03"}))
        << dry.describe();
}

TEST(CliTerminal, QuietKeepsThePromptAndDropsTheStatus)
{
    if (!hasTmux())
        GTEST_SKIP() << "tmux (scripts/install-deps.sh) is not installed";
    QTemporaryDir dir;
    auto station = startDevice(deviceAt(19200, Format::None8N1, 0, 0));
    const QString planPath
        = writeFile(dir, "one.csv", "unit,address,channel,line\r\nQ-1,601,5,19200-8N1\r\n");
    const QString port = station->portPath();
    Terminal terminal(dir, {"provision", planPath, "--port", port, "--quiet"});
    const QStringList screen = terminal.waitForPrompt(
        port + ": connect Q-1 (address 601), then press Enter (s and Enter: skip it).");
    EXPECT_EQ(screen.size(), 1) << screen.join(u'\n').toStdString();
    terminal.type({});
    const QStringList end = terminal.waitFor(isExit);
    EXPECT_EQ(end.last(), "[exit 0]");
    EXPECT_EQ(end.filter(" done, ").size(), 0) << end.join(u'\n').toStdString();
    EXPECT_EQ(end.filter(" trying ").size(), 0) << end.join(u'\n').toStdString();
    EXPECT_EQ(linesStarting(end, "Q-"), QStringList{"Q-1"});
}

// s and Enter at a station's request sets that unit aside: recorded as skipped, once, with no
// facts, and the station asks for the next one.
TEST(CliTerminal, SAndEnterSkipsTheUnitAskedFor)
{
    if (!hasTmux())
        GTEST_SKIP() << "tmux (scripts/install-deps.sh) is not installed";
    QTemporaryDir dir;
    auto station = startDevice(deviceAt(19200, Format::None8N1, 0, 0));
    const QString planPath = writeFile(dir, "skip.csv",
                                       "unit,address,channel,line\r\n"
                                       "U-002,302,5,19200-8N1\r\n"
                                       "U-003,303,5,19200-8N1\r\n");
    const QString port = station->portPath();
    Terminal terminal(dir, {"provision", planPath, "--port", port});
    terminal.waitForPrompt(port
                           + ": connect U-002 (address 302), then press Enter (s and Enter: "
                             "skip it).");
    terminal.type("s");
    QStringList screen = terminal.waitForPrompt(
        port + ": connect U-003 (address 303), then press Enter (s and Enter: skip it).");
    EXPECT_FALSE(screen.filter(port + ": U-002 skipped: recorded as set aside.").isEmpty())
        << screen.join(u'\n').toStdString();
    terminal.type({});
    screen = terminal.waitFor(isExit);
    // The plan is not finished: U-002 is still to do.
    EXPECT_EQ(screen.last(), "[exit 6]") << screen.join(u'\n').toStdString();
    const QList<RecordEntry> entries = Record::outcomes(Record::pathBeside(planPath));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].unit, "U-002");
    EXPECT_EQ(entries[0].outcome, Outcome::Skipped);
    EXPECT_FALSE(entries[0].facts);
    EXPECT_EQ(entries[1].unit, "U-003");
    EXPECT_EQ(entries[1].outcome, Outcome::Verified);
    EXPECT_EQ(station->settings(), deviceAt(19200, Format::None8N1, 303, 5));
}

// Two stations asking for labels: each station's state is said as it comes, and a station left
// with nothing to ask for (the other took the last label) asks for no label any more.
TEST(CliTerminal, TwoStationsAskingForLabelsLeaveNoStalePrompt)
{
    if (!hasTmux())
        GTEST_SKIP() << "tmux (scripts/install-deps.sh) is not installed";
    QTemporaryDir dir;
    const Devsim::DeviceSettings fresh = deviceAt(19200, Format::None8N1, 0, 0);
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> stations;
    for (int i = 0; i < 2; ++i) {
        stations.push_back(startDevice(fresh));
        Devsim::Lineup lineup;
        lineup.devices = {fresh, fresh};
        lineup.order = {0, 1};
        // The next radio comes a while after the last is taken away: what the bottom of the
        // terminal says meanwhile stays in view.
        lineup.unplugAfterWriteMs = 200;
        lineup.gapMs = 1500;
        stations.back()->setLineup(lineup);
    }
    const QString planPath = writeFile(dir, "two.csv",
                                       "unit,address,channel,line\r\n"
                                       "L-001,701,5,19200-8N1\r\n"
                                       "L-002,702,5,19200-8N1\r\n"
                                       "L-003,703,5,19200-8N1\r\n");
    const QString first = stations[0]->portPath();
    const QString second = stations[1]->portPath();
    Terminal terminal(dir,
                      {"provision", planPath, "--port", first, "--port", second, "--auto-next",
                       "--ask-label", "--line", "19200-8N1"});
    const QString ask = ": scan the label of the unit connected here (or type it), then Enter:";
    // The station asking: the stations ask in whatever order their threads come.
    const auto askingAt = [&](const QStringList &lines) {
        return !lines.isEmpty() && lines.last().trimmed().endsWith(ask.trimmed())
            ? lines.last().section(ask, 0, 0)
            : QString();
    };
    const QString one = askingAt(
        terminal.waitFor([&](const QStringList &lines) { return !askingAt(lines).isEmpty(); }));
    ASSERT_TRUE(one == first || one == second) << one.toStdString();
    const QString other = one == first ? second : first;
    terminal.type("L-001");
    terminal.waitFor([&](const QStringList &lines) { return askingAt(lines) == other; });
    terminal.type("L-002");
    // Both done and both asking again: one request is shown, and the status line says of both
    // stations that they wait for a label, not for the unit they had.
    QStringList screen = terminal.waitFor([&](const QStringList &lines) {
        return lines.size() >= 2 && !askingAt(lines).isEmpty()
            && lines.at(lines.size() - 2).contains(one + ": L-001 verified; scan the next label")
            && lines.at(lines.size() - 2).contains(other + ": L-002 verified; scan the next label");
    });
    terminal.type("L-003");
    // The other station has nothing left to ask for: its request is gone from the bottom.
    screen = terminal.waitFor([&](const QStringList &lines) {
        return !lines.isEmpty() && lines.last().contains(" verified; nothing left");
    });
    screen = terminal.waitFor(isExit);
    EXPECT_EQ(screen.last(), "[exit 0]") << screen.join(u'\n').toStdString();
    EXPECT_EQ(linesStarting(screen, "L-"), QStringList({"L-001", "L-002", "L-003"}));
}

// The scanned (here typed) label picks the row: a label not in the plan and one of a unit done
// are refused with their reasons, and the radio connected becomes the unit whose label was
// given, whatever the plan's order.
TEST(CliTerminal, TheLabelScannedPicksThePlansRow)
{
    if (!hasTmux())
        GTEST_SKIP() << "tmux (scripts/install-deps.sh) is not installed";
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    QTemporaryDir dir;
    const Devsim::DeviceSettings fresh = deviceAt(9600, Format::Even8E1, 0, 0);
    auto station = startDevice(fresh);
    Devsim::Lineup lineup;
    lineup.devices = {fresh, fresh};
    lineup.order = {0, 1};
    lineup.unplugAfterWriteMs = 200;
    lineup.gapMs = 200;
    station->setLineup(lineup);
    const QString planPath = writeFile(dir, "labels.csv",
                                       "unit,address,channel,line\r\n"
                                       "L-001,701,5,19200-8N1\r\n"
                                       "L-002,702,5,19200-8N1\r\n");
    const QString port = station->portPath();
    Terminal terminal(dir,
                      {"provision", planPath, "--port", port, "--auto-next", "--ask-label",
                       "--line", "9600-8E1", "--line", "19200-8N1"});
    const QString ask
        = port + ": scan the label of the unit connected here (or type it), then Enter:";
    terminal.waitForPrompt(ask);
    terminal.type("Z-9");
    QStringList screen = terminal.waitFor([&](const QStringList &lines) {
        return !lines.filter("no unit of the plan is labelled \"Z-9\"").isEmpty()
            && lines.last().trimmed().endsWith(ask.trimmed());
    });
    terminal.type("l-002");
    terminal.waitFor([&](const QStringList &lines) {
        return !lines.filter(QRegularExpression("^L-002 .*verified$")).isEmpty()
            && lines.last().trimmed().endsWith(ask.trimmed());
    });
    terminal.type("L-002");
    screen = terminal.waitFor([&](const QStringList &lines) {
        return !lines.filter("L-002 is done already (verified, ").isEmpty()
            && lines.last().trimmed().endsWith(ask.trimmed());
    });
    terminal.type("L-001");
    screen = terminal.waitFor(isExit);
    EXPECT_EQ(screen.last(), "[exit 0]") << screen.join(u'\n').toStdString();
    EXPECT_EQ(linesStarting(screen, "L-"), QStringList({"L-002", "L-001"}));
    // The first radio connected is the one the label L-002 was given to.
    EXPECT_EQ(station->lineupDevices(),
              QList<Devsim::DeviceSettings>({deviceAt(19200, Format::None8N1, 702, 5),
                                             deviceAt(19200, Format::None8N1, 701, 5)}));
}

} // namespace
