/*
 * Runs the plan and report commands of ostrel-cli as processes and checks their exit codes, both
 * output streams and the files they leave behind. The tests that need files make them in a
 * temporary directory: a plan is written, read through PlanReader and PlanCheck, and then used to
 * make record entries, which carry the hash of the plan text as it was at that moment. Expected
 * reports are built in the test process from the same record, so the command's bytes can be
 * compared with the library's. A refusal here means exit code 2 with the reason on standard error.
 */
#include "fleet/PlanCheck.h"
#include "fleet/Record.h"
#include "fleet/Report.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

#include <sys/stat.h>

using namespace CliTest;

namespace {

// Gives back the whole file as bytes, with no line-end translation, so BOMs and CRLFs can be
// compared. A file that does not open fails the test but does not stop it, since gtest's ASSERT
// macros cannot be used in a function that returns a value.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// Replaces a file of the same name, which the tests use to change a plan between two runs. The
// bytes are surely on disk only once the QFile is destroyed at the return, so start the process
// that reads them after this call, not inside it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// An entry as a run of this plan would leave it, with a fixed time so that it comes out the same
// on each test run. The unit must be one of the given plan's, because the entry takes its hash
// from the plan and its settings from the unit.
RecordEntry doneEntry(const Plan &plan, const PlanUnit &unit, Outcome outcome)
{
    RecordEntry entry;
    entry.time = QDateTime::fromString("2026-05-03T10:32:07.000Z", Qt::ISODateWithMs);
    entry.tool = QStringLiteral("ostrel-cli");
    entry.planFile = plan.path;
    entry.planSha256 = plan.sha256;
    entry.unit = unit.unit;
    entry.port = QStringLiteral("/dev/ttyUSB0");
    entry.planned = {unit.line, unit.address, unit.channel};
    // The device is said to hold the planned settings whatever the outcome, even for Mismatch or
    // NotFound; the tests here look at the outcome, not at the settings found.
    entry.after = entry.planned;
    entry.outcome = outcome;
    return entry;
}

TEST(CliPlan, TheWrittenPlanReadsBackWithThePlanReader)
{
    // The first address is given in hexadecimal with a dollar sign: $102 is 258, and 20 units in
    // steps of 2 end at 0x102 + 38 = 0x128.
    const QStringList arguments{"plan", "--units",        "20",       "--first-address",
                                "$102", "--address-step", "2",        "--unit-prefix",
                                "R-",   "--model",        "915",      "--set-frequency",
                                "905",  "--set-line",     "19200-8n1"};
    const CliRun run = runCli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.describe();
    EXPECT_TRUE(run.err.isEmpty()) << run.describe();
    // The plan starts with a UTF-8 byte order mark and its lines end in CRLF. The \xBF escape
    // stops before "unit" only because u is no hexadecimal digit; a heading starting with a to f
    // would need the literal split in two.
    EXPECT_TRUE(run.out.startsWith("\xEF\xBB\xBFunit,address,frequency,line,model,port\r\n"));

    const PlanCheckResult checked = PlanCheck::check(PlanReader::parse(run.out), {});
    // Fatal, as is the count after it, because the loop below indexes the units and would run past
    // the end of a shorter plan.
    ASSERT_TRUE(checked.isClean()) << run.describe();
    ASSERT_EQ(checked.plan.units.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const PlanUnit &unit = checked.plan.units[i];
        // The number is padded with zeros to three digits: i = 0 gives R-001 and i = 19 gives
        // R-020.
        EXPECT_EQ(unit.unit, QStringLiteral("R-%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(unit.address, 0x102 + 2 * i);
        EXPECT_EQ(unit.model, DeviceModel::Model::Kelvo915);
        // 905 MHz comes back as channel 5, the 915 model's band starting at 900 MHz.
        EXPECT_EQ(unit.channel, 5);
        EXPECT_EQ(unit.line, (DeviceModel::LineSettings{19200, DeviceModel::Format::None8N1}));
        EXPECT_TRUE(unit.port.isEmpty());
    }

    // --output writes the same into a new file, and never over an existing one or a link.
    QTemporaryDir dir;
    const QString output = dir.filePath("batch1.csv");
    const CliRun written = runCli(arguments + QStringList{"--output", output});
    ASSERT_EQ(written.exitCode, 0) << written.describe();
    EXPECT_TRUE(written.out.isEmpty());
    EXPECT_EQ(readFile(output), run.out);
    // The file gets contents the command would never write, so that an overwrite shows even though
    // the arguments are the same as before.
    writeFile(dir, "batch1.csv", "edited by hand\n");
    const CliRun again = runCli(arguments + QStringList{"--output", output});
    EXPECT_EQ(again.exitCode, 2) << again.describe();
    EXPECT_TRUE(again.err.contains("already exists")) << again.describe();
    EXPECT_EQ(readFile(output), "edited by hand\n");
    // The link points at a file that does not exist. A check that follows links would find nothing
    // there, and writing through the link would then create target.csv, which is what the last
    // expectation looks for.
    const QString link = dir.filePath("link.csv");
    ASSERT_TRUE(QFile::link(dir.filePath("target.csv"), link));
    const CliRun throughLink = runCli(arguments + QStringList{"--output", link});
    EXPECT_EQ(throughLink.exitCode, 2) << throughLink.describe();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("target.csv")));
}

TEST(CliPlan, CommandLinesThatMakeNoPlanAreRefused)
{
    // Command lines that must fail on their arguments alone, so no file named here has to exist.
    // The numbers sit just past a limit: 65537 units do not fit 65536 addresses, and three units
    // from 65530 in steps of 4 reach 65530 + 8 = 65538, beyond 65535. The last rows put the report
    // command to the same test.
    const struct
    {
        const char *name;
        QStringList arguments;
        // Pieces that must all occur in the one error line, in any order: the option at fault and,
        // where it helps, the value given or the range allowed.
        QStringList mentions;
    } rows[] = {
        {"no units", {"plan", "--first-address", "1"}, {"--units", "--first-address"}},
        {"no first address", {"plan", "--units", "3"}, {"--first-address"}},
        {"no units at all", {"plan", "--units", "0", "--first-address", "1"}, {"--units", "'0'"}},
        {"more units than addresses",
         {"plan", "--units", "65537", "--first-address", "0"},
         {"--units", "65536"}},
        {"an address past the range",
         {"plan", "--units", "2", "--first-address", "0x10000"},
         {"--first-address", "0x10000"}},
        {"a step of nothing",
         {"plan", "--units", "2", "--first-address", "1", "--address-step", "0"},
         {"--address-step", "1 to 65535"}},
        {"units stepping past the range",
         {"plan", "--units", "3", "--first-address", "65530", "--address-step", "4"},
         {"65538", "65535"}},
        {"a label a spreadsheet takes for a formula",
         {"plan", "--units", "2", "--first-address", "1", "--unit-prefix", "=cmd"},
         {"--unit-prefix", "=cmd"}},
        {"a frequency outside the model's band",
         {"plan", "--units", "2", "--first-address", "1", "--model", "915", "--set-frequency",
          "415"},
         {"--set-frequency", "900 to 931 MHz"}},
        {"a channel and a frequency",
         {"plan", "--units", "2", "--first-address", "1", "--set-channel", "3", "--set-frequency",
          "415"},
         {"--set-channel", "--set-frequency"}},
        {"an unknown model",
         {"plan", "--units", "2", "--first-address", "1", "--model", "868"},
         {"--model", "868"}},
        {"a line the device lacks",
         {"plan", "--units", "2", "--first-address", "1", "--set-line", "4800-8N1"},
         {"--set-line", "4800-8N1"}},
        {"an option of --check when writing",
         {"plan", "--units", "2", "--first-address", "1", "--redo", "U-001"},
         {"--redo", "--check"}},
        {"an option of writing with --check",
         {"plan", "--check", "plan.csv", "--output", "x.csv"},
         {"--output"}},
        {"an option without its value",
         {"plan", "--units", "2", "--first-address", "--output", "x.csv"},
         {"--first-address", "'--output'"}},
        {"a station when writing",
         {"plan", "--units", "2", "--first-address", "1", "--port", "ttyUSB0"},
         {"--port", "--check"}},
        {"an unknown option",
         {"plan", "--units", "2", "--first-address", "1", "--speed", "9600"},
         {"plan has no option --speed"}},
        {"a report without its record", {"report"}, {"record"}},
        {"a report in two forms", {"report", "r.record.jsonl", "--csv", "--json"}, {"--csv"}},
        {"a report of two records", {"report", "a.jsonl", "b.jsonl"}, {"'b.jsonl'"}},
    };
    for (const auto &row : rows) {
        // Puts the row's name on failures inside this pass; without it a failed expectation would
        // not tell which command line was run.
        SCOPED_TRACE(row.name);
        const CliRun run = runCli(row.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.describe();
        EXPECT_TRUE(run.out.isEmpty()) << run.describe();
        // Exactly one line, so a refusal brings no usage text with it. Being fatal, this also
        // guards the calls to first() below, and a failure here ends the test with the later rows
        // not run.
        ASSERT_EQ(run.errLines().size(), 1) << run.describe();
        EXPECT_TRUE(run.errLines().first().startsWith("ostrel-cli: ")) << run.describe();
        for (const QString &mention : row.mentions)
            EXPECT_TRUE(run.errLines().first().contains(mention))
                << mention.toStdString() << run.describe();
    }
}

// A station a run could use; the check opens no port.
const QString Station = QStringLiteral("rfc2217://127.0.0.1:1");

TEST(CliPlan, CheckListsEveryProblemWithItsRowAndColumn)
{
    QTemporaryDir dir;
    // Semicolons separate the cells here, and the heading counts as row 1. Row 2 is sound; row 3
    // repeats its unit and address and has a frequency outside the band; row 4 has no label and an
    // address above 65535. With the unknown heading in column D that makes 1 + 3 + 2 = 6 problems.
    const QString bad = writeFile(dir, "bad.csv",
                                  "unit;address;frequency;colour\r\n"
                                  "R-1;258;415;\r\n"
                                  "R-1;258;500;\r\n"
                                  ";70000;;\r\n");
    // The station is given so that units without a port of their own do not add a further line to
    // the count below.
    const CliRun run = runCli({"plan", "--check", bad, "--port", Station});
    EXPECT_EQ(run.exitCode, 2) << run.describe();
    EXPECT_TRUE(run.out.isEmpty()) << run.describe();
    const QStringList lines = run.errLines();
    // One line that names the plan and the total, then one for each of the 6 problems.
    ASSERT_EQ(lines.size(), 7) << run.describe();
    EXPECT_TRUE(lines[0].startsWith("ostrel-cli: the plan ")) << run.describe();
    EXPECT_TRUE(lines[0].endsWith("Problems found: 6")) << run.describe();
    // Problems are expected in reading order, by row and then by column. A repeated label or
    // address is reported on the later row, not on the one that had it first.
    const QStringList where{"Row 1, column D:",           "Row 3, column A (unit):",
                            "Row 3, column B (address):", "Row 3, column C (frequency):",
                            "Row 4, column A (unit):",    "Row 4, column B (address):"};
    for (int i = 0; i < where.size(); ++i)
        EXPECT_TRUE(lines[i + 1].startsWith("  " + where[i])) << lines[i + 1].toStdString();

    // A clean plan and its record: what is done and what is left.
    const QString planPath = writeFile(dir, "batch1.csv",
                                       "unit,address,frequency\r\nR-001,101,415\r\n"
                                       "R-002,102,415\r\nR-003,103,415\r\n");
    const PlanTable table = PlanReader::read(planPath);
    const Plan plan = PlanCheck::check(table, {}).plan;
    // The record goes where the command looks when no --record is given. The entry holds the hash
    // of the plan just read, so the plan file must not be rewritten before the run that expects a
    // match.
    ASSERT_EQ(FleetTest::appendTo(Record::pathBeside(planPath),
                                  {doneEntry(plan, plan.units[0], Outcome::Verified)}),
              std::nullopt);
    // The label is typed in lower case and still finds R-003. A unit to be redone counts under "to
    // do", hence 1 done and 2 to do, although R-003 has no entry in the record yet.
    const CliRun clean
        = runCli({"plan", "--check", planPath, "--redo", "r-003", "--port", Station});
    EXPECT_EQ(clean.exitCode, 0) << clean.describe();
    EXPECT_EQ(clean.outLines(),
              QStringList({"R-001  done   address 101, channel 5 (415 MHz)  at a station",
                           "R-002  to do  address 102, channel 5 (415 MHz)  at a station",
                           "R-003  redo   address 103, channel 5 (415 MHz)  at a station",
                           "Units: 3; done: 1, to do: 2."}))
        << clean.describe();

    // The plan changes: refused unless accepted.
    writeFile(dir, "batch1.csv",
              "unit,address,frequency\r\nR-001,101,415\r\nR-002,102,415\r\nR-003,103,416\r\n");
    // Only R-003's frequency differs, from 415 to 416, and R-003 was never recorded. The refusal
    // comes all the same: the entry for R-001 holds the hash of the whole earlier text.
    const CliRun changed = runCli({"plan", "--check", planPath, "--port", Station});
    EXPECT_EQ(changed.exitCode, 2) << changed.describe();
    EXPECT_TRUE(changed.err.contains("--plan-changed-ok")) << changed.describe();
    const CliRun accepted
        = runCli({"plan", "--check", planPath, "--plan-changed-ok", "--port", Station});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.describe();

    // A record that is a pipe is neither opened nor waited on.
    const QString fifo = dir.filePath("fifo.jsonl");
    // Nothing ever writes to this pipe, so opening it for reading in the usual way would block,
    // and the run would end only at the time limit of finish(). Mode 0600 lets the command open it
    // if it tried, so the refusal is not one of permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const CliRun pipe = runCli({"plan", "--check", planPath, "--record", fifo});
    // Other refusals end with 2 as well, so the message is what tells that the pipe was the
    // reason.
    EXPECT_EQ(pipe.exitCode, 2) << pipe.describe();
    EXPECT_TRUE(pipe.err.contains("named pipe")) << pipe.describe();
    // With a plan's problems, it is told with them.
    const CliRun both = runCli({"plan", "--check", bad, "--record", fifo, "--port", Station});
    EXPECT_EQ(both.exitCode, 2) << both.describe();
    // The 7 lines of the bad plan from the first run, and one more for the record, which comes
    // last.
    ASSERT_EQ(both.errLines().size(), 8) << both.describe();
    EXPECT_TRUE(both.errLines().last().contains("named pipe")) << both.describe();
}

// The check refuses what a run with the same options would refuse, all of it at once, in
// messages of bounded length, and says where each unit is to be connected.
TEST(CliPlan, CheckRefusesWhatARunWouldAllAtOnce)
{
    QTemporaryDir dir;
    // 130 rows with one problem each: a label starting with an equals sign, as a spreadsheet
    // formula does. The addresses 0 to 129 are valid and differ, so they add nothing to the count.
    QByteArray manyBad = "unit,address\r\n";
    for (int i = 0; i < 130; ++i)
        manyBad += "=U" + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
    // In the third row, ttyUSB0 and /dev/ttyUSB0 must be taken for the same port, and row 3's bad
    // address must not keep its port from being compared. The megabyte cell is 1024 * 1024 =
    // 1048576 nines, of which the message shows 80.
    const struct
    {
        const char *name;
        QByteArray plan;
        QStringList options;
        int exitCode;
        // Each line of standard error starts so, in order; standard output's last line.
        QStringList err;
        // Left empty where standard output is not looked at.
        QString lastOut;
    } rows[] = {
        {"units without a port and no station: they go to a station, and none is given",
         "unit,address,port\r\nB-1,1,ttyUSB0\r\nS-1,2,\r\nS-2,3,\r\n",
         {},
         2,
         {"ostrel-cli: 2 unit(s) of the plan have no port of their own (the first is S-1, on "
          "row 3): give --port PORT"},
         {}},
        {"with a station, each unit says where it goes",
         "unit,address,port\r\nB-1,1,ttyUSB0\r\nS-1,2,\r\n",
         {"--port", Station},
         0,
         {},
         "Units: 2; done: 0, to do: 2."},
        {"a port used twice on a row with another problem, and a station that is a unit's port",
         "unit,address,port\r\nB-1,1,ttyUSB0\r\nB-2,x,/dev/ttyUSB0\r\nS-1,3,\r\n",
         {"--port", "ttyUSB0"},
         2,
         {"ostrel-cli: the plan", "  Row 3, column B (address): \"x\" is not an address",
          "  Row 3, column C (port): the port \"/dev/ttyUSB0\" is on row 2 too",
          "ostrel-cli: --port ttyUSB0 is the port of B-1 (row 2) in the plan"},
         {}},
        {"a hundred problems and a count of the rest",
         manyBad,
         {"--port", Station},
         2,
         {"ostrel-cli: the plan"},
         {}},
        {"a cell of a megabyte is quoted by its start",
         "unit,address\r\nR-1," + QByteArray(1024 * 1024, '9') + "\r\n",
         {"--port", Station},
         2,
         {"ostrel-cli: the plan",
          "  Row 2, column B (address): \"" + QString(80, u'9')
              + "…\" (1048576 characters) is not"},
         {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The same file is rewritten for each row, and no record is put beside it, so no row
        // depends on the one before.
        const QString plan = writeFile(dir, "plan.csv", row.plan);
        const CliRun run = runCli(QStringList{"plan", "--check", plan} + row.options);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.describe();
        const QStringList err = run.errLines();
        // The row with 130 problems is known by its plan text and checked by count: the heading
        // line, 100 problems and the line for the other 30 make 102. It must leave the loop here,
        // because its err column lists only the first line.
        if (row.plan == manyBad) {
            ASSERT_EQ(err.size(), 102) << run.describe();
            EXPECT_TRUE(err[0].endsWith("Problems found: 130"));
            EXPECT_EQ(err.last(), "  and 30 more.");
            continue;
        }
        // Sizes are compared first and fatally, since the loop uses the same index for both lists.
        // An expected list that is empty thus also requires an empty standard error.
        ASSERT_EQ(err.size(), row.err.size()) << run.describe();
        // Only the start of a line is compared, so the table can leave out the temporary path and
        // the tail of a message.
        for (qsizetype i = 0; i < err.size(); ++i)
            EXPECT_TRUE(err[i].startsWith(row.err[i])) << err[i].toStdString();
        // The two checks on single units fit the one row that sets lastOut, with a unit on ttyUSB0
        // first and a unit without a port second. Another row with lastOut would need its units in
        // that order.
        if (!row.lastOut.isEmpty()) {
            EXPECT_EQ(run.outLines().last(), row.lastOut) << run.describe();
            EXPECT_TRUE(run.outLines()[0].endsWith("port ttyUSB0")) << run.describe();
            EXPECT_TRUE(run.outLines()[1].endsWith("at a station")) << run.describe();
        }
    }
}

// Ports given to rows on the command line, the plan file untouched: the rows are bound as if
// their port cells named them, and a binding that names no unit, or a unit the plan binds
// elsewhere or that is bound twice, is refused with the rest before anything opens.
TEST(CliPlan, BindGivesRowsTheirPortsWithoutTheFileEdited)
{
    QTemporaryDir dir;
    const QByteArray planText = "unit,address,port\r\nR-001,101,\r\nR-002,102,ttyUSB2\r\n"
                                "R-003,103,\r\n";
    const QString planPath = writeFile(dir, "bind.csv", planText);
    // Three cases in one run: r-001 finds R-001 despite its case and fills an empty cell, R-002 is
    // bound to the port the plan already gives it, which is accepted, and R-003 is left without a
    // port and so goes to the station.
    const CliRun bound = runCli({"plan", "--check", planPath, "--bind", "r-001=ttyUSB7", "--bind",
                                 "R-002=ttyUSB2", "--port", "ttyUSB9"});
    EXPECT_EQ(bound.exitCode, 0) << bound.describe();
    // Three units and the line of totals; fatal because the lines are indexed next.
    ASSERT_EQ(bound.outLines().size(), 4) << bound.describe();
    EXPECT_TRUE(bound.outLines()[0].endsWith("port ttyUSB7")) << bound.describe();
    EXPECT_TRUE(bound.outLines()[1].endsWith("port ttyUSB2")) << bound.describe();
    EXPECT_TRUE(bound.outLines()[2].endsWith("at a station")) << bound.describe();
    EXPECT_EQ(readFile(planPath), planText);

    // The first binding of R-001 is valid and brings no message; only the second is refused. The
    // messages follow the order of the options on the command line, not that of the rows.
    const CliRun refused
        = runCli({"plan", "--check", planPath, "--bind", "R-009=ttyUSB5", "--bind", "R-002=ttyUSB3",
                  "--bind", "R-001=ttyUSB4", "--bind", "R-001=ttyUSB6"});
    EXPECT_EQ(refused.exitCode, 2) << refused.describe();
    EXPECT_TRUE(refused.out.isEmpty()) << refused.describe();
    // Only the first three lines are compared, as this run gives no station and R-003 has no port
    // either.
    EXPECT_EQ(refused.errLines().mid(0, 3),
              QStringList({"ostrel-cli: --bind R-009=ttyUSB5: no unit of the plan is labelled "
                           "\"R-009\"",
                           "ostrel-cli: --bind R-002=ttyUSB3: the plan gives R-002 the port "
                           "ttyUSB2 (row 3); empty its port cell to bind it here",
                           "ostrel-cli: --bind R-001=ttyUSB6: R-001 is bound to ttyUSB4 already; "
                           "a unit takes one port"}))
        << refused.describe();
    // A value without an equals sign has no port part. It is given to provision here, so the
    // option's form is held to the same rule there as in the check.
    const CliRun malformed = runCli({"provision", planPath, "--bind", "R-001"});
    EXPECT_EQ(malformed.exitCode, 2) << malformed.describe();
    EXPECT_TRUE(malformed.err.contains("--bind takes a unit and its port, UNIT=PORT"))
        << malformed.describe();
}

TEST(CliReport, TheReportIsTheRecordsAsTheLibraryMakesIt)
{
    QTemporaryDir dir;
    const QString planPath = writeFile(dir, "batch1.csv",
                                       "unit,address,frequency\r\nR-001,101,415\r\n"
                                       "R-002,102,415\r\nR-003,103,415\r\n");
    const Plan plan = PlanCheck::check(PlanReader::read(planPath), {}).plan;
    const QString recordPath = Record::pathBeside(planPath);
    // Two of the three units get an entry. That gives one verified, one failed and, for R-003, one
    // not yet done, the totals the summaries below must show.
    ASSERT_EQ(FleetTest::appendTo(recordPath,
                                  {doneEntry(plan, plan.units[0], Outcome::Verified),
                                   doneEntry(plan, plan.units[1], Outcome::Mismatch)}),
              std::nullopt);
    // The plan is found beside the record; the CSV goes out byte for byte, the summary beside.
    const PlanTable table = PlanReader::read(planPath);
    // Built from the same files the command will read, and kept as the reference for the CSV, the
    // JSON, the page and the record head.
    const Report expected = Report::build(Record::read(recordPath), &table);
    const CliRun csv = runCli({"report", recordPath, "--csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.describe();
    // Standard output must hold the CSV and nothing else, so that it can be redirected into a
    // file; the summary and the head therefore go to standard error.
    EXPECT_EQ(csv.out, ReportFormat::csv(expected));
    EXPECT_TRUE(csv.out.startsWith("\xEF\xBB\xBFunit,outcome,"));
    EXPECT_EQ(
        csv.errLines(),
        QStringList({"ostrel-cli: Units: 3; verified: 1, unchanged: 0, failed: 1, not yet "
                     "done: 1.",
                     "ostrel-cli: record head: " + expected.check.head.text() + " (2 entries)"}));

    const CliRun json = runCli({"report", recordPath, "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.describe();
    EXPECT_EQ(json.out, ReportFormat::json(expected));
    // json() parses line by line, so a size of 1 also says that the report is one object on a
    // single line.
    ASSERT_EQ(json.json().size(), 1);

    const CliRun text = runCli({"report", recordPath});
    EXPECT_EQ(text.exitCode, 0) << text.describe();
    EXPECT_TRUE(text.outLines().last().startsWith("Units: 3;")) << text.describe();

    // Another plan named: the report counts its units and says it differs.
    const QString other = writeFile(dir, "other.csv", "unit,address\r\nR-009,109\r\n");
    // R-003 is in neither the record nor this plan, so the 3 units are R-001 and R-002 from the
    // record and R-009 from the plan.
    const CliRun named = runCli({"report", recordPath, "--plan", other, "--json"});
    EXPECT_EQ(named.exitCode, 0) << named.describe();
    ASSERT_EQ(named.json().size(), 1);
    EXPECT_TRUE(named.json().first().value("plan_changed").toBool());
    EXPECT_EQ(named.json().first().value("summary").toObject().value("units").toInt(), 3);
    EXPECT_TRUE(named.err.contains("The plan changed")) << named.describe();

    // The page to print: the same totals and head in the file, the summary and the head on
    // standard output; the CSV in semicolons on request, and separators refused otherwise.
    const QString pagePath = dir.filePath("batch1.html");
    const CliRun page = runCli({"report", recordPath, "--html", pagePath});
    EXPECT_EQ(page.exitCode, 0) << page.describe();
    EXPECT_EQ(page.outLines(),
              QStringList({"Units: 3; verified: 1, unchanged: 0, failed: 1, not yet done: 1.",
                           "Record head: " + expected.check.head.text() + " (2 entries)"}))
        << page.describe();
    const QString html = QString::fromUtf8(readFile(pagePath));
    EXPECT_TRUE(html.contains("<title>Provisioning report: batch1</title>"));
    EXPECT_TRUE(html.contains("Units: 3; verified: 1, unchanged: 0, failed: 1, not yet done: 1."));
    // The page carries the head as the option to type for a later check, not just as a bare hash.
    EXPECT_TRUE(html.contains("--expect-head " + expected.check.head.text()));
    const CliRun semicolons = runCli({"report", recordPath, "--csv", "--separator", ";"});
    EXPECT_EQ(semicolons.exitCode, 0) << semicolons.describe();
    EXPECT_EQ(semicolons.out, ReportFormat::csv(expected, u';'));
    // In turn: a separator that is not accepted, a separator without --csv, an empty page path,
    // and a directory in place of a page. The record itself is sound, so the refusal can only come
    // from these arguments.
    for (const QStringList &arguments :
         {QStringList{"--csv", "--separator", "|"}, QStringList{"--separator", ";"},
          QStringList{"--html", ""}, QStringList{"--html", dir.path()}}) {
        const CliRun refused = runCli(QStringList{"report", recordPath} + arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(u' ').toStdString() << refused.describe();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.describe();
    }

    // A record that is no file of its own is not read.
    const QString link = dir.filePath("link.record.jsonl");
    ASSERT_TRUE(QFile::link(recordPath, link));
    // The link leads to the very record that was read without trouble above, so it is refused for
    // being a link and not for its contents.
    for (const QString &path : {link, dir.filePath("missing.record.jsonl"), dir.path()}) {
        const CliRun refused = runCli({"report", path});
        EXPECT_EQ(refused.exitCode, 2) << refused.describe();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.describe();
    }
}

// The page as a browser prints it: Chromium from the system (headless, in a profile of its own,
// reaching for nothing on the network) prints the page of a 60-unit record to PDF, which poppler
// reads back: A4 portrait, the head on the last page, the columns' headings on every page.
TEST(CliReport, ThePagePrintsOnA4InABrowser)
{
    // The three programs are looked up on the PATH, and the test is skipped, not failed, when one
    // is absent.
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (chromium.isEmpty() || pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "chromium and poppler-utils (scripts/install-deps.sh) are not installed";
    QTemporaryDir dir;
    QByteArray planText = "unit,address,frequency,line\r\n";
    // R-001 to R-060 at addresses 101 to 160, enough rows to run over the end of a page.
    for (int i = 1; i <= 60; ++i)
        planText += QStringLiteral("R-%1,%2,415,19200-8N1\r\n")
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(100 + i)
                        .toLatin1();
    const QString planPath = writeFile(dir, "batch9.csv", planText);
    const Plan plan = PlanCheck::check(PlanReader::read(planPath), {}).plan;
    QList<RecordEntry> entries;
    // The multiples of 17 between 101 and 160 are 102, 119, 136 and 153, so R-002, R-019, R-036
    // and R-053 are recorded as not found and the other 56 as verified.
    for (const PlanUnit &unit : plan.units)
        entries << doneEntry(plan, unit,
                             unit.address % 17 == 0 ? Outcome::NotFound : Outcome::Verified);
    const QString recordPath = Record::pathBeside(planPath);
    ASSERT_EQ(FleetTest::appendTo(recordPath, entries), std::nullopt);
    const QString pagePath = dir.filePath("batch9.html");
    const CliRun page = runCli({"report", recordPath, "--html", pagePath});
    ASSERT_EQ(page.exitCode, 0) << page.describe();
    const LedgerHead head = Record::read(recordPath).check.head;

    const QString pdf = dir.filePath("batch9.pdf");
    // The profile lies in the temporary directory, so it goes away with the test and no profile of
    // the user is touched. Chromium's own header and footer are turned off because they would
    // print the page's title and address, and the text checks below could then match them instead
    // of the page.
    QStringList arguments{"--headless",
                          "--disable-gpu",
                          "--disable-background-networking",
                          "--disable-component-update",
                          "--disable-sync",
                          "--no-first-run",
                          "--user-data-dir=" + dir.filePath("profile"),
                          "--no-pdf-header-footer",
                          "--print-to-pdf=" + pdf,
                          QUrl::fromLocalFile(pagePath).toString()};
    // Chromium starts as root only without its sandbox.
    if (::geteuid() == 0)
        arguments.prepend("--no-sandbox");
    QProcess browser;
    browser.start(chromium, arguments);
    ASSERT_TRUE(browser.waitForFinished(FinishMs)) << "chromium did not end";
    // QFileInfo gives size 0 for a file that does not exist, so this catches both a missing and an
    // empty PDF, and shows what Chromium said about it.
    ASSERT_TRUE(QFileInfo(pdf).size() > 0) << browser.readAllStandardError().toStdString();

    QProcess info;
    info.start(pdfinfo, {pdf});
    ASSERT_TRUE(info.waitForFinished(FinishMs));
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo adds "(A4)" after the size in points for either orientation, about 595 x 842
    // upright. That is why the width and height are captured and compared separately.
    const QRegularExpressionMatch size
        = QRegularExpression("Page size: +([\\d.]+) x ([\\d.]+) pts \\(A4\\)").match(facts);
    ASSERT_TRUE(size.hasMatch()) << facts.toStdString();
    EXPECT_LT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "portrait";
    QProcess text;
    text.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(FinishMs));
    // pdftotext ends a page with a form feed, which makes it the place to split.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    ASSERT_GE(pages.size(), 2) << "60 units take more than one page";
    EXPECT_TRUE(pages.first().contains("Provisioning report: batch9"));
    EXPECT_TRUE(pages.first().contains("R-017")) << "failures first";
    // The hash is long enough to be wrapped in print. With the pages joined and the white space
    // removed, it is found even when it was broken over lines.
    QString all = pages.join(QString());
    all.remove(QRegularExpression("\\s"));
    EXPECT_TRUE(all.contains(QString::fromLatin1(head.sha256))) << "the head at the foot";
    // Labels run from R-001 to R-060, so "R-0" marks a page that has rows of the table. Blank
    // pieces, and a page with nothing but the foot, need no column headings.
    for (const QString &onePage : pages)
        if (!onePage.trimmed().isEmpty() && onePage.contains("R-0"))
            EXPECT_TRUE(onePage.contains("Technician")) << "headings on every page";
}

} // namespace
