/*
 * Runs ostrel-cli through runCli and judges it from outside, by exit code, standard output and
 * standard error: which command lines it refuses, how a refusal is worded, and what help, version
 * and the port list print. Tables of rows drive most tests, each row being one run, and
 * expectWordedAsUsageError is the shared check on a refusal's wording. Tests that must show that a
 * port was left alone start simulated devices, run their rows, then wait QuietMs before they look
 * for frames, because a late frame would otherwise be missed. The Windows read-me goes through the
 * same program, so its examples are held to the same grammar.
 */
#include "link/EngineText.h"
#include "link/Frames.h"
#include "link/PortAddress.h"
#include "link/ValueText.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/common/TypedValueRows.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

// Frames arrive at the device this long after the last byte; none may come after the runs.
constexpr int QuietMs = 4 * Devsim::DeviceSimulator::FrameGapMs;

// Every usage error reads alike: one clause in lower case, without a closing full stop, and
// nothing in it said twice (no run of four words repeated).
void expectWordedAsUsageError(const QString &message)
{
    // front() needs at least one character, so an empty message must end the check here. The
    // ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.front().isUpper()) << message;
    EXPECT_FALSE(message.endsWith(u'.')) << message;
    // Runs of spaces give no empty words, so a doubled space can't hide a repeated phrase.
    const QStringList words = message.split(u' ', Qt::SkipEmptyParts);
    constexpr int PhraseWords = 4;
    QSet<QString> phrases;
    // A window of four words moves on one word at a time: six words give three phrases, starting
    // at words 0, 1 and 2. A message of fewer than four words gives none and passes.
    for (qsizetype i = 0; i + PhraseWords <= words.size(); ++i) {
        const QString phrase = words.mid(i, PhraseWords).join(u' ');
        EXPECT_FALSE(phrases.contains(phrase)) << "\"" << phrase << "\" twice in " << message;
        // Inserted after the lookup, since a phrase put in first would be found as its own repeat.
        phrases.insert(phrase);
    }
}

// Puts each row of the shared table through the option that takes its kind of field and reads the
// verdict from the exit code alone. A second part then checks on a real request that accepted
// spellings are also read as the right numbers.
TEST(CliUsage, TypedValuesFollowTheWindowsGrammar)
{
    // The same table as the engine's and the window's. A port that does not exist: a value
    // accepted gets as far as the port (exit 3), a value refused is a usage error (exit 2).
    using TypedValueRows::Field;
    // The path must not exist: a port that did open would end accepted rows with some other code
    // than 3.
    const QString absent = QStringLiteral("/nonexistent/ttyDEV");
    for (const TypedValueRows::Row &row : TypedValueRows::Rows) {
        const QString text = QString::fromLatin1(row.text);
        QStringList arguments{"write", "--port", absent, "--no-verify"};
        // A line setting has two halves, so a speed row gets a good format added and a format row
        // a good speed in front. The text \"9600\" in a speed row becomes 9600-8N1, and a refusal
        // can then only be due to the half under test.
        switch (row.field) {
        case Field::Speed:
            arguments << "--set-line" << text + "-8N1";
            break;
        case Field::Format:
            arguments << "--set-line"
                      << "19200-" + text;
            break;
        case Field::Address:
            arguments << "--set-address" << text;
            break;
        case Field::Channel:
            arguments << "--set-channel" << text;
            break;
        case Field::Frequency433:
            arguments << "--set-frequency" << text;
            break;
        }
        // The value under test is the last argument in each case above, which the check on the
        // error text below relies on.
        const CliRun run = runCli(arguments);
        const std::string what
            = std::string(TypedValueRows::fieldName(row.field)) + " \"" + row.text + "\"";
        // row.value tells whether the grammar accepts the text, so the same table gives both the
        // accepted and the refused rows.
        EXPECT_EQ(run.exitCode, row.value ? 3 : 2) << what << '\n' << run.describe();
        if (!row.value) {
            // The refusal has to quote the whole argument as passed, including the half of a line
            // setting that was added here.
            EXPECT_TRUE(run.err.contains(arguments.last().toUtf8())) << what << run.describe();
            // The trim takes off the line end, which would otherwise hide a closing full stop from
            // the check. section drops the first word, the program's name, so that the clause
            // itself is judged.
            expectWordedAsUsageError(QString::fromUtf8(run.err).trimmed().section(u' ', 1));
        }
    }

    // The values reach the request as the grammar reads them.
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    // The device starts at the very line that --line names below, but with another address than
    // the one to be set, so 31 in the request can only come from the option.
    const auto device = startDevice(deviceAt(19200, Format::None8N1, 258, 5));
    // Spaces, lower case, a hexadecimal address and a frequency in place of a channel are mixed on
    // purpose. 0x1f is 31, and 415 MHz is channel 5 because the 433 band starts at 410 MHz.
    const CliRun run = runCli({"write", "--port", device->portPath(), "--line", " 19200 - 8n1 ",
                               "--set-line", "38400-8e1", "--set-address", "0x1f",
                               "--set-frequency", " 415 ", "--dry-run", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.describe();
    // Exactly one report is needed before first() may be called on the list.
    ASSERT_EQ(run.json().size(), 1);
    // The expected request is built by the library's own Frames::writeRequest from plain numbers,
    // so what is compared is how the command line was read, not how a frame is laid out.
    EXPECT_EQ(run.json().first().value("request").toString(),
              ValueText::hex(Frames::writeRequest({{38400, Format::Even8E1}, 31, 5})));
}

// Each row is a command line with one mistake, run against live devices so that a port opened too
// early would leave a trace in their frames or settings. The refusal must come as exit code 2 with
// one line on standard error and an empty standard output.
TEST(CliUsage, BadInputIsRefusedBeforeAnyPortIsOpened)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const Devsim::DeviceSettings settings = deviceAt(19200, Format::None8N1, 258, 5);
    const auto device = startDevice(settings);
    // Both devices start from the same settings, so one value serves for the comparison at the
    // end.
    const auto other = startDevice(settings);
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyLINK");
    // The link gives one device a second name, which lets a row name the same port twice without
    // the two texts being equal.
    ASSERT_TRUE(QFile::link(device->portPath(), link));
    const QString trace = dir.filePath("trace.log");

    // %1: a device's port, %2: another device's port, %3: a link to the first; every row asks for
    // a trace, which is started only once the command line is accepted.
    const struct
    {
        const char *name;
        // May hold the placeholders %1 to %3, filled in just before the run because the port paths
        // are known only once the devices have started.
        QStringList arguments;
        // Pieces of text that must each occur in the one error line. Some are worked out from the
        // input: with a first address of 65530 and a step of 10, the second port would get 65540,
        // and the message has to name that number; 0x64 has to come back as typed and as 100.
        QStringList mentions;
    } rows[] = {
        {"no command",
         {},
         {"give a command", "ports, read, write, plan, provision, report or ledger"}},
        {"an unknown command",
         {"erase", "--port", "%1"},
         {"'erase'", "ports, read, write, plan, provision, report and ledger"}},
        {"an option before the command",
         {"--quiet", "read", "--port", "%1"},
         {"command comes first"}},
        {"an unknown option",
         {"read", "--port", "%1", "--baud", "9600"},
         {"--baud", "read --help"}},
        {"a write option on read",
         {"read", "--port", "%1", "--set-address", "7"},
         {"--set-address"}},
        {"an argument left over", {"read", "--port", "%1", "ttyUSB1"}, {"'ttyUSB1'"}},
        {"no port", {"read", "--line", "9600-8E1"}, {"--port", "ttyUSB0"}},
        {"a port without its name",
         {"read", "--port", "--quiet"},
         {"--port takes a port name such as ttyUSB0", "'--quiet'"}},
        {"a port at the end without its name",
         {"read", "--port"},
         {"--port takes a port name such as ttyUSB0", "nothing was given"}},
        {"an address at the end without its value",
         {"write", "--port", "%1", "--set-address"},
         {"--set-address takes an address from 0 to 65535", "nothing was given"}},
        {"a value given to a switch",
         {"read", "--port", "%1", "--quiet=yes"},
         {"--quiet takes no value", "'yes'"}},
        {"an empty port name", {"read", "--port", ""}, {"--port", "ttyUSB0"}},
        {"a format the device lacks",
         {"read", "--port", "%1", "--line", "19200-8O1"},
         {"--line", "19200-8O1", "9600, 19200, 38400", "8E1 or 8N1"}},
        {"a speed the device lacks",
         {"read", "--port", "%1", "--line", "4800-8N1"},
         {"--line", "4800-8N1", "19200-8N1"}},
        {"a line setting given twice",
         {"read", "--port", "%1", "--line", "9600-8E1", "--line", "9600-8E1"},
         {"--line 9600-8E1", "twice"}},
        {"a line hint the device lacks",
         {"read", "--port", "%1", "--line-hint", "4800-8N1"},
         {"--line-hint", "4800-8N1", "19200-8N1"}},
        {"a line hint with lines given",
         {"read", "--port", "%1", "--line", "9600-8E1", "--line-hint", "9600-8N1"},
         {"--line-hint", "--line", "one of them"}},
        {"a line hint given twice",
         {"read", "--port", "%1", "--line-hint", "9600-8E1", "--line-hint", "9600-8N1"},
         {"--line-hint", "more than once"}},
        {"a line hint on write",
         {"write", "--port", "%1", "--set-address", "7", "--line-hint", "9600-8E1"},
         {"write has no option --line-hint"}},
        {"an unknown model", {"read", "--port", "%1", "--model", "868"}, {"--model", "433 or 915"}},
        {"a malformed new line",
         {"write", "--port", "%1", "--set-line", "19200"},
         {"--set-line", "SPEED-FORMAT"}},
        {"an address past 65535",
         {"write", "--port", "%1", "--set-address", "65536"},
         {"--set-address", "0 to 65535", "65536"}},
        {"a raw TCP port's write that names no line settings, which nobody knows there",
         {"write", "--port", "tcp://127.0.0.1:4002", "--set-address", "7"},
         {"tcp://127.0.0.1:4002", "raw TCP port", "--set-line"}},
        {"a negative address",
         {"write", "--port", "%1", "--set-address", "-1"},
         {"--set-address", "0 to 65535", "'-1'"}},
        {"a hexadecimal address past 65535",
         {"write", "--port", "%1", "--set-address", "0x10000"},
         {"--set-address", "0 to 65535", "0x10000"}},
        {"a channel past 31",
         {"write", "--port", "%1", "--set-channel", "32"},
         {"--set-channel", "0 to 31"}},
        {"a frequency outside the 433 band",
         {"write", "--port", "%1", "--set-frequency", "905"},
         {"--set-frequency", "410 to 441 MHz"}},
        {"a frequency outside the 915 band",
         {"write", "--port", "%1", "--model", "915", "--set-frequency", "415"},
         {"--set-frequency", "900 to 931 MHz"}},
        {"a channel and a frequency",
         {"write", "--port", "%1", "--set-channel", "5", "--set-frequency", "415"},
         {"--set-channel", "--set-frequency", "one of them"}},
        {"a value given twice",
         {"write", "--port", "%1", "--set-address", "1", "--set-address", "2"},
         {"--set-address", "more than once"}},
        {"a write with nothing to set",
         {"write", "--port", "%1", "--line", "9600-8E1"},
         {"--set-line", "--set-address", "--set-channel", "--set-frequency"}},
        {"an address step past 65535",
         {"write", "--port", "%1", "--port", "%2", "--set-address", "65530", "--address-step",
          "10"},
         {"--address-step", "65540", "65535"}},
        {"an address step without an address",
         {"write", "--port", "%1", "--set-channel", "3", "--address-step", "1"},
         {"--address-step", "--set-address"}},
        {"several ports given one address",
         {"write", "--port", "%1", "--port", "%2", "--set-address", "0x64"},
         {"--set-address 0x64 without --address-step", "each of the 2 ports the address 100",
          "--allow-same-address"}},
        {"several ports given one address by a step of 0",
         {"write", "--port", "%1", "--port", "%2", "--set-address", "100", "--address-step", "0"},
         {"--address-step 0", "each of the 2 ports the address 100", "--allow-same-address"}},
        {"a negative address step",
         {"write", "--port", "%1", "--set-address", "3", "--address-step", "-1"},
         {"--address-step", "0 to 65535"}},
        {"the same port twice", {"read", "--port", "%1", "--port", "%1"}, {"--port", "twice"}},
        {"one port under two names",
         {"read", "--port", "%1", "--port", "%3"},
         {"--port", "same port"}},
        {"a verify timeout that is no number",
         {"write", "--port", "%1", "--set-address", "7", "--verify-timeout", "soon"},
         {"--verify-timeout", "seconds"}},
        {"a verify timeout of nothing",
         {"write", "--port", "%1", "--set-address", "7", "--verify-timeout", "0"},
         {"--verify-timeout", "more than 0"}},
        {"a verify timeout with no read-back",
         {"write", "--port", "%1", "--set-address", "7", "--no-verify", "--verify-timeout", "2"},
         {"--verify-timeout", "--no-verify"}},
        {"options of no command", {"ports", "--port", "%1"}, {"ports has no option --port"}},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QStringList arguments;
        // The argument is taken by value because replace changes the string in place and the table
        // is const.
        for (QString argument : row.arguments)
            arguments << argument.replace("%1", device->portPath())
                             .replace("%2", other->portPath())
                             .replace("%3", link);
        // After the command, so that a row's last option stays last.
        if (!arguments.isEmpty() && arguments.first() != "ports")
            arguments = arguments.first(1) + QStringList{"--trace", trace} + arguments.mid(1);
        // The row without arguments and the ports row run without --trace. The first has no
        // command to insert it after, and first(1) needs an element to take.
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.describe();
        EXPECT_TRUE(run.out.isEmpty()) << run.describe();
        const QStringList lines = run.errLines();
        // An ASSERT, since the checks below call first() on these lines.
        ASSERT_EQ(lines.size(), 1) << run.describe();
        EXPECT_TRUE(lines.first().startsWith("ostrel-cli: ")) << run.describe();
        for (const QString &mention : row.mentions)
            EXPECT_TRUE(lines.first().contains(mention)) << mention << " in " << lines.first();
        // Only the clause after the program's name is judged; the whole line would begin with the
        // name instead of the clause's first word.
        expectWordedAsUsageError(lines.first().mid(QStringLiteral("ostrel-cli: ").size()));
        // The rows share this path and nothing deletes the file, so once a run has made it, the
        // rows after it fail here as well. The first failing row is the one to look at.
        EXPECT_FALSE(QFileInfo::exists(trace)) << "the trace was started";
    }

    // Nothing reached either device, and nothing came later.
    for (const auto &target : {device.get(), other.get()}) {
        // Returns false when no frame came within QuietMs, so this check is also the wait that
        // catches a late one.
        EXPECT_FALSE(target->waitForFrames(1, QuietMs));
        EXPECT_EQ(target->settings(), settings);
    }
}

// With --json a refusal is told twice: as one report on standard output for a program and as the
// usual line on standard error for a person. Both must carry the same words.
TEST(CliUsage, RefusalAsJsonWhenAskedFor)
{
    const CliRun run
        = runCli({"write", "--port", "/nonexistent/ttyUSB0", "--set-channel", "99", "--json"});
    // The port does not exist either, so 2 instead of 3 shows that the channel was refused before
    // the port was tried.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errLines().size(), 1);
    const QList<QJsonObject> reports = run.json();
    ASSERT_EQ(reports.size(), 1) << run.describe();
    // The default of true makes a report without an \"ok\" field fail, where the usual default of
    // false would let it pass.
    EXPECT_FALSE(reports[0].value("ok").toBool(true));
    EXPECT_EQ(reports[0].value("error").toString(), "usage");
    // A missing key reads as undefined, not as null, so the field has to be there and hold null.
    EXPECT_TRUE(reports[0].value("port").isNull());
    EXPECT_EQ("ostrel-cli: " + reports[0].value("message").toString(), run.errLines().first());
}

// A trace file is written to, so a path that leads to a device, a pipe or a folder must be refused
// before it is opened for writing. The rows go through the kinds of path, and the two devices show
// that neither line was touched.
TEST(CliUsage, TraceGoesOnlyToARegularFile)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const auto device = startDevice(deviceAt(9600, Format::Even8E1, 1, 1));
    // Its port serves as a trace path in one row. Trace text written there would go out on this
    // device's line.
    const auto bystander = startDevice(deviceAt(9600, Format::Even8E1, 2, 2));
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // Opening a pipe for writing waits until somebody reads from it, and nobody does here, so a
    // program that simply opened the path would hang in that row.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Each refusal comes before any port is opened: the device sees no frame.
    const struct
    {
        const char *name;
        QString trace;
        QString mention;
    } rows[] = {
        {"a missing folder, which is not made", dir.filePath("missing/trace.log"),
         "folder does not exist"},
        {"a folder", dir.path(), "a folder"},
        {"a named pipe", fifo, "a named pipe"},
        {"another device's line", bystander->portPath(), "a device"},
        {"the port itself", device->portPath(), "a device"},
        {"a device that takes nothing", "/dev/full", "a device"},
        {"a file that takes no writing", "/proc/version", "cannot be written"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The line given is the one the device is set to, so a read that did go out would show up
        // in its frames.
        const CliRun run = runCli(
            {"read", "--port", device->portPath(), "--line", "9600-8E1", "--trace", row.trace});
        EXPECT_EQ(run.exitCode, 2) << run.describe();
        ASSERT_EQ(run.errLines().size(), 1) << run.describe();
        // The message must name the option and then the path as given; the space at the end makes
        // sure that the path stops there.
        EXPECT_TRUE(run.errLines().first().startsWith("ostrel-cli: --trace: " + row.trace + " "))
            << run.describe();
        EXPECT_TRUE(run.errLines().first().contains(row.mention)) << run.describe();
        EXPECT_TRUE(run.out.isEmpty()) << run.describe();
    }
    // One wait after the loop covers all the rows, since frames() returns at once and would miss a
    // frame still on its way.
    QThread::msleep(QuietMs);
    EXPECT_TRUE(device->frames().isEmpty());
    EXPECT_TRUE(bystander->frames().isEmpty()) << "nothing was written on its line";
    // The program must not make the folder that the first row names.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// Help and version must go to standard output with exit code 0 and leave standard error empty.
// --version is also tried after a command and after other options, where it must still win over
// the command.
TEST(CliUsage, HelpAndVersion)
{
    // Listing ports talks to no device: its help lists only the codes it can end with.
    const QStringList allCodes{"0", "1", "2", "3", "4", "5", "130"};
    // The program's own help lists every command's, provision's "plan not finished" and
    // "record failed" and report's "record damaged" among them.
    const QStringList generalCodes{"0", "1", "2", "3", "4", "5", "6", "7", "8", "130"};
    const QStringList portsCodes{"0", "2", "3"};
    // Holds the line end as well, because the output is compared as a whole; the number has to
    // change with the program's version.
    const QString version = QStringLiteral("ostrel-cli 4.5.2.0\n");
    const struct
    {
        QStringList arguments;
        QStringList mentions;
        // The codes in the order the help lists them. An empty list marks a row that prints the
        // version instead of a help text.
        QStringList exitCodes;
    } rows[] = {
        {{"--help"},
         {"ports", "read", "write", "plan  --units", "plan  --check", "provision PLAN",
          "report RECORD", "[COMMAND] --help | --version"},
         generalCodes},
        {{"-h"}, {"Usage: ostrel-cli COMMAND"}, generalCodes},
        {{"read", "--help"},
         {"--port", "--line", "--line-hint", "--model", "--trace", "--quiet", "--json",
          "--version"},
         allCodes},
        {{"write", "--help"},
         {"--set-line", "--set-address", "--set-channel", "--set-frequency", "--address-step",
          "--allow-same-address", "--no-verify", "--verify-timeout", "--force", "--dry-run"},
         allCodes},
        {{"ports", "--help"}, {"--json", "Opens no port", "list of serial ports"}, portsCodes},
        {{"--version"}, {version}, {}},
        {{"-v"}, {version}, {}},
        {{"read", "--version"}, {version}, {}},
        {{"write", "--port", "ttyUSB0", "--version"}, {version}, {}},
        {{"ports", "-v"}, {version}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const CliRun run = runCli(row.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.describe();
        EXPECT_TRUE(run.err.isEmpty()) << run.describe();
        const QString text = QString::fromLocal8Bit(run.out);
        for (const QString &mention : row.mentions)
            EXPECT_TRUE(text.contains(mention)) << mention;
        // Version rows end here: their output is the version line and nothing else, so the checks
        // on a help text would fail.
        if (row.exitCodes.isEmpty()) {
            EXPECT_EQ(text, version);
            continue;
        }
        // Named as the user calls it, not by its path, and only its own options.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Usage: ostrel-cli "))) << text;
        // Qt's command line parser adds this option to a help text of its own making, and it is
        // not one of the program's.
        EXPECT_FALSE(text.contains(QStringLiteral("--help-all"))) << text;
        // Takes all the text after the first \"Exit codes\" and drops the rest of that heading's
        // line. The list must therefore stay the last part of the help.
        const QStringList listed
            = text.section(QStringLiteral("Exit codes"), 1).split(u'\n').mid(1);
        // The first word of each line that isn't blank counts as a code, so an explanation that
        // ran on to a second line would add a false one. Without the heading the list stays empty
        // and the comparison fails.
        QStringList codes;
        for (const QString &line : listed)
            if (!line.trimmed().isEmpty())
                codes << line.trimmed().section(u' ', 0, 0);
        EXPECT_EQ(codes, row.exitCodes) << text;
    }
}

// Every option a command's usage names is explained in its list of options, so that whoever
// reads "[--set-line LINE]" there finds what it does.
TEST(CliUsage, EveryOptionOfAUsageIsExplained)
{
    // A name ends at the first character that is neither a small letter nor a hyphen, so
    // \"[--set-line LINE]\" yields --set-line.
    static const QRegularExpression optionName(QStringLiteral("--[a-z][a-z-]*"));
    for (const char *command : {"ports", "read", "write", "plan", "provision", "report"}) {
        SCOPED_TRACE(command);
        const CliRun run = runCli({command, "--help"});
        ASSERT_EQ(run.exitCode, 0) << run.describe();
        const QString text = QString::fromUtf8(run.out);
        // The usage is the first paragraph, up to the first blank line. The options run from their
        // heading to the next blank line, so a blank line inside that list would hide the entries
        // after it.
        const QString usage = text.section(QStringLiteral("\n\n"), 0, 0);
        const QString options
            = text.section(QStringLiteral("Options:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        ASSERT_FALSE(options.isEmpty()) << text.toStdString();
        QRegularExpressionMatchIterator names = optionName.globalMatch(usage);
        // Without a single name in the usage, the loop below would check nothing and the test
        // would pass.
        ASSERT_TRUE(names.hasNext()) << usage.toStdString();
        while (names.hasNext()) {
            const QString name = names.next().captured();
            // An entry starts a line with two spaces, then perhaps a short form, as in \"  -h,
            // --help\". The space or line end after the name keeps --line from being found in the
            // entry of --line-hint, and MultilineOption makes ^ and $ work line by line.
            const QRegularExpression entry(
                QStringLiteral("^  (-[a-z], )?%1( |$)").arg(QRegularExpression::escape(name)),
                QRegularExpression::MultilineOption);
            EXPECT_TRUE(entry.match(options).hasMatch())
                << name.toStdString() << " is not explained in:\n"
                << options.toStdString();
        }
    }
}

// The read-me of the Windows packages shows device servers' ports only in forms the programs
// take as such (a bare HOST:PORT is a local port's name to them), and its ostrel-cli examples
// get past the command line.
TEST(CliUsage, WindowsReadMeShowsWhatTheProgramsTake)
{
    QFile file(QStringLiteral(OSTREL_SOURCE_DIR "/resources/windows/README.txt"));
    // Text mode turns Windows line ends into plain ones, so the split into lines below leaves no
    // carriage return on an example.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());

    for (const char *form : {"rfc2217://HOST:PORT", "tcp://HOST:PORT"})
        EXPECT_TRUE(text.contains(QLatin1String(form))) << form << " is not named";

    // Each form, its placeholders filled in, and each example is a device server's port.
    static const QRegularExpression networkPort(QStringLiteral(R"((?:rfc2217|tcp)://[^\s,;]+)"));
    QStringList shown;
    for (const QRegularExpressionMatch &match : networkPort.globalMatch(text)) {
        QString port = match.captured();
        // A full stop that closes a sentence is caught by the pattern too, and is taken off here;
        // dots within a host name stay.
        while (port.endsWith(u'.'))
            port.chop(1);
        // Kept as the read-me has it, before the placeholders are filled in, so that a failure
        // shows the text to look for.
        shown << port;
        port.replace(QStringLiteral("HOST"), QStringLiteral("gateway"))
            .replace(QStringLiteral("PORT"), QStringLiteral("4001"));
        const PortAddress address = PortAddress::parse(port);
        EXPECT_TRUE(address.isNetwork() && address.isValid())
            << port << ": " << EngineText::addressProblem(address);
    }
    // Guards against a pattern that stops matching, which would leave the loop above with nothing
    // to check.
    EXPECT_GE(shown.size(), 4) << shown.join(u' ');
    // What is left holds no host and port without a scheme.
    const QString rest = QString(text).remove(networkPort);
    // Matches a name or an IPv4 address, or an IPv6 address in brackets, followed by a colon and
    // digits. A time of day such as 12:30 in the read-me would match too.
    static const QRegularExpression bareHostPort(
        QStringLiteral(R"((?:\[[0-9A-Fa-f:]*\]|[\w.-]+):\d+)"));
    for (const QRegularExpressionMatch &match : bareHostPort.globalMatch(rest))
        ADD_FAILURE() << "\"" << match.captured() << "\" would be taken as a local port";

    // Every ostrel-cli example is taken as typed (exit 2 is a usage error), with its ports
    // leading nowhere: a file that does not exist, a closed port on loopback.
    QTemporaryDir dir;
    int examples = 0;
    for (const QString &line : text.split(u'\n')) {
        const QString command = line.trimmed();
        if (!command.startsWith(QStringLiteral("ostrel-cli ")))
            continue;
        // splitCommand keeps text in double quotes together as one argument; mid(1) drops the
        // program's name.
        QStringList arguments = QProcess::splitCommand(command).mid(1);
        // Starts at 1 because each argument is judged by the one before it. Only a port written as
        // a word of its own after --port is replaced; one written as --port=NAME would be run as
        // it stands.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            if (arguments[i - 1] == QStringLiteral("--port"))
                arguments[i] = PortAddress::parse(arguments[i]).isNetwork()
                    ? QStringLiteral("rfc2217://127.0.0.1:1")
                    : dir.filePath(arguments[i]);
        }
        const CliRun run = runCli(arguments);
        // Any other code will do: with ports that lead nowhere the command is expected to fail,
        // only not over its wording.
        EXPECT_NE(run.exitCode, 2) << command << '\n' << run.describe();
        ++examples;
    }
    // Fails when the examples are no longer found, for instance because they begin with something
    // else than the program's name.
    EXPECT_GE(examples, 5);
}

// Compares two separate runs line by line, so it relies on both seeing the same ports in the same
// order. A port that comes or goes between them makes the test fail.
TEST(CliUsage, PortsListedAsTextAndAsJson)
{
    const CliRun text = runCli({"ports"});
    const CliRun json = runCli({"ports", "--json"});
    EXPECT_EQ(text.exitCode, 0) << text.describe();
    EXPECT_EQ(json.exitCode, 0) << json.describe();
    const QList<QJsonObject> ports = json.json();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(ports.size(), text.outLines().size());
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const QJsonObject &port = ports[i];
        // Only the presence of each key is checked, so a port whose maker or serial number is not
        // known may carry an empty or null value.
        for (const char *field : {"port", "name", "description", "manufacturer", "serial_number",
                                  "vendor_id", "product_id"})
            EXPECT_TRUE(port.contains(field)) << field;
        EXPECT_TRUE(text.outLines()[i].startsWith(port.value("port").toString()));
    }
}

} // namespace
