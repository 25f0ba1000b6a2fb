/*
 * Checks how a provisioning record and its plan are joined into one report, and how that report
 * comes out as CSV, JSON, plain text and a printable HTML page. Most tests take the entries of
 * morning(), pass them through recordOf(), which writes them to a real file and reads them back,
 * and give the result to Report::build with a plan or with nullptr. The plan's SHA-256 ties the
 * two together: it has to equal the one in the entries for the plan to count as unchanged.
 * Expected output is mostly spelled out as literal text, so a change to the fixtures changes what
 * several tests must expect.
 */
#include "fleet/FleetMessages.h"
#include "fleet/Report.h"
#include "fleet/ReportPage.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace FleetTest;

namespace {

// The rows differ on purpose. R-003 gives only an address, so its planned channel, frequency and
// line stay blank in the report. R-004 names a model and no line. R-005 has a quoted hexadecimal
// address and a lower-case line format, which must come out as 105 and 19200-8N1; morning() has no
// entry for it, so it is the unit not done.
const QByteArray Plan = "unit,address,frequency,line,model\r\n"
                        "R-001,101,415,19200-8N1,\r\n"
                        "R-002,102,415,19200-8N1,\r\n"
                        "R-003,103,,,\r\n"
                        "R-004,104,905,,915\r\n"
                        "R-005,\"0x69\",415,19200-8n1,\r\n";

QByteArray shaOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A morning's work on the plan above, and one unit of an earlier plan.
QList<RecordEntry> morning()
{
    // The entries carry the hash of the same bytes the tests parse, so a test that gives its plan
    // shaOf(Plan) has an unchanged plan, and one that hashes other bytes has a changed one.
    const QByteArray sha = shaOf(Plan);
    RecordEntry earlier
        = entry("X-9", Outcome::Verified, settings(999), "2026-05-03T09:00:00Z", OtherPlanSha);
    RecordEntry first
        = entry("R-001", Outcome::Verified, settings(101), "2026-05-03T10:32:07Z", sha);
    // R-002 has two entries. This older one must give way to the mismatch two minutes later, so
    // the unit takes one row and counts as failed once.
    RecordEntry absent
        = entry("R-002", Outcome::NotFound, settings(102), "2026-05-03T10:33:00Z", sha);
    RecordEntry mismatch
        = entry("R-002", Outcome::Mismatch, settings(102), "2026-05-03T10:35:00Z", sha);
    // The plan asks for address 102 and the unit reads back 112, so planned and read values can be
    // told apart in the output.
    mismatch.after.address = 112;
    mismatch.attempt = 2;
    RecordEntry lost
        = entry("R-003", Outcome::PortError, settings(103), "2026-05-03T10:36:00Z", sha);
    lost.port = QStringLiteral("rfc2217://gw:4001");
    // Only the address is planned, as in the plan's row for R-003; the empty line and channel must
    // become blank cells, not zeros.
    lost.planned = {std::nullopt, 103, std::nullopt};
    RecordEntry skipped
        = entry("R-004", Outcome::Skipped, settings(104), "2026-05-03T10:40:00Z", sha);
    // The model decides what a channel means: channel 5 is reported as 905 MHz here, but as 415
    // MHz for the units on 19200-8N1.
    skipped.model = DeviceModel::Model::Kelvo915;
    skipped.planned = {std::nullopt, 104, 5};
    return {earlier, first, absent, mismatch, lost, skipped};
}

// The record of entries, written as a run writes it (at path, or in a folder of the test's).
RecordContent recordOf(const QList<RecordEntry> &entries, const QString &path = {})
{
    // Static, so the folder outlives the call and calls without a path share one file in it. The
    // page test relies on that file's name, r.record.jsonl.
    static QTemporaryDir dir;
    const QString file = path.isEmpty() ? dir.filePath("r.record.jsonl") : path;
    // An earlier call may have left a record here, and its entries must not be counted with the
    // new ones.
    QFile::remove(file);
    // No value means the write succeeded. The check is a non-fatal one because the ASSERT macros
    // can't be used in a function that returns a value.
    EXPECT_EQ(appendTo(file, entries), std::nullopt);
    return Record::read(file);
}

// The CSV's table and its last row, the head, apart.
std::pair<QByteArray, QByteArray> tableAndHead(const QByteArray &csv)
{
    // The search starts at size - 3 to pass over the line end that closes the file, which begins
    // at size - 2. For "a\r\nb\r\n", 6 bytes long, it starts at 3, finds the line end at 1 and
    // splits into "a\r\n" and "b\r\n". The text needs at least two line ends; with one, nothing is
    // found and the split falls in the wrong place.
    const qsizetype last = csv.lastIndexOf("\r\n", csv.size() - 3);
    return {csv.left(last + 2), csv.mid(last + 2)};
}

TEST(Report, CsvOfAKnownRecordOpensInASpreadsheetAsItIs)
{
    const PlanTable plan = PlanReader::parse(Plan);
    PlanTable withSha = plan;
    withSha.sha256 = shaOf(Plan);
    withSha.path = QStringLiteral("/plans/batch1.csv");
    const Report report = Report::build(recordOf(morning()), &withSha);
    // Units in the plan come first, in its order, and X-9, which only the record knows, comes
    // last. R-002 shows its later attempt. R-005 has planned values but no time, port or read
    // values, and 0 attempts. The blank row at the end belongs to the table half of the split,
    // since it sits between the units and the head.
    const QByteArray expected
        = "\xEF\xBB\xBF"
          "unit,outcome,time_utc,port,address,channel,frequency_mhz,line,read_address,"
          "read_channel,read_frequency_mhz,read_line,attempts,in_plan,plan_changed,written_utc,"
          "vouched,operator,adapter_serial\r\n"
          "R-001,verified,2026-05-03 10:32:07,/dev/ttyUSB0,101,5,415,19200-8N1,101,5,415,"
          "19200-8N1,1,yes,no,,yes,,\r\n"
          "R-002,mismatch,2026-05-03 10:35:00,/dev/ttyUSB0,102,5,415,19200-8N1,112,5,415,"
          "19200-8N1,2,yes,no,,yes,,\r\n"
          "R-003,port-error,2026-05-03 10:36:00,rfc2217://gw:4001,103,,,,,,,,1,yes,no,,yes,,\r\n"
          "R-004,skipped,2026-05-03 10:40:00,/dev/ttyUSB0,104,5,905,,,,,,1,yes,no,,yes,,\r\n"
          "R-005,not-done,,,105,5,415,19200-8N1,,,,,0,yes,no,,yes,,\r\n"
          "X-9,verified,2026-05-03 09:00:00,/dev/ttyUSB0,999,5,415,19200-8N1,999,5,415,"
          "19200-8N1,1,no,yes,,yes,,\r\n"
          "\r\n";
    const auto [table, head] = tableAndHead(ReportFormat::csv(report));
    EXPECT_EQ(table, expected);
    // The head closes the file, so a kept report says how far the record went.
    EXPECT_EQ(head, "record_head," + report.check.head.text().toLatin1() + "\r\n");
    EXPECT_EQ(report.check.head.count, 6);

    // Verified are R-001 and X-9; failed are R-002 and R-003. A skipped unit counts as not done,
    // so R-004 joins R-005 there. Both entries of R-002 add one unit, which makes 6.
    EXPECT_EQ(report.summary.units, 6);
    EXPECT_EQ(report.summary.verified, 2);
    EXPECT_EQ(report.summary.unchanged, 0);
    EXPECT_EQ(report.summary.failed, 2);
    EXPECT_EQ(report.summary.notDone, 2);
    EXPECT_FALSE(report.planChanged);
    // Counts the plans the entries were made under: this one and the earlier one of X-9. The plan
    // as a whole is still unchanged, though the row of X-9 says its own plan was another.
    EXPECT_EQ(report.planVersions, 2);
}

TEST(Report, AUnitThatHeldItsValuesShowsWhatItWasReadToHold)
{
    RecordEntry unchanged = entry("R-001", Outcome::Unchanged, settings(101));
    unchanged.before = unchanged.planned;
    // Nothing is recorded as read afterwards, so the read columns have to be filled from what the
    // entry does hold; left as it is, they would be blank for a unit known to hold its values.
    unchanged.after = {};
    const Report report = Report::build(recordOf({unchanged}), nullptr);
    ASSERT_EQ(report.rows.size(), 1);
    EXPECT_EQ(report.rows[0].after, unchanged.planned);
    EXPECT_TRUE(ReportFormat::csv(report).contains(
        "R-001,unchanged,2026-05-03 10:32:07,/dev/ttyUSB0,101,5,415,19200-8N1,101,5,415,"
        "19200-8N1,1,"));
}

TEST(Report, AUnitWrittenByAnEarlierRunAndCheckedLaterShowsBothTimes)
{
    RecordEntry checked = entry("R-001", Outcome::Verified, settings(101), "2026-05-03T10:40:00Z");
    // A write time apart from the check time fills written_utc, which is blank in the other rows.
    // The expected row ending covers that column up to the last one, so the check time in time_utc
    // can't satisfy it by mistake.
    checked.writtenAt = at("2026-05-03T10:32:07Z");
    const Report report = Report::build(recordOf({checked}), nullptr);
    EXPECT_TRUE(ReportFormat::csv(report).contains(",2026-05-03 10:32:07,yes,,\r\n"));
    EXPECT_TRUE(ReportFormat::text(report).contains(
        "; written 2026-05-03 10:32:07 UTC by an earlier run, checked 2026-05-03 10:40:00 UTC"))
        << ReportFormat::text(report);
    const QJsonObject unit = QJsonDocument::fromJson(ReportFormat::json(report))
                                 .object()
                                 .value("units")
                                 .toArray()[0]
                                 .toObject();
    EXPECT_EQ(unit.value("written_time").toString(), "2026-05-03T10:32:07.000Z");
    EXPECT_EQ(unit.value("time").toString(), "2026-05-03T10:40:00.000Z");
}

// A label or a port that a spreadsheet would run (a record of an older version may hold any)
// is written as text; JSON and the text report show it as it is.
TEST(Report, CsvCellsASpreadsheetWouldRunAreWrittenAsText)
{
    // The qualified name is needed: inside its own initializer, entry already means the new
    // variable and hides the helper.
    RecordEntry entry = FleetTest::entry("@SUM(1)", Outcome::Verified, settings(101));
    entry.port = QStringLiteral("=HYPERLINK(\"http://x\",\"y\")");
    const Report report = Report::build(recordOf({entry}), nullptr);
    const QByteArray csv = ReportFormat::csv(report);
    // Two steps apply in order. The apostrophe goes in front of the value first, then the cell is
    // quoted for its commas and quotes, with inner quotes doubled. The label has neither, so it
    // gets only the apostrophe.
    EXPECT_TRUE(csv.contains("\r\n'@SUM(1),verified,2026-05-03 10:32:07,"
                             "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",101,"))
        << csv.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(ReportFormat::json(report))
                  .object()
                  .value("units")
                  .toArray()[0]
                  .toObject()
                  .value("unit")
                  .toString(),
              "@SUM(1)");
}

// The separator a spreadsheet of the user's locale expects; a cell holding either separator is
// quoted, so it reads back whole whichever the reader takes.
TEST(Report, CsvWithSemicolons)
{
    RecordEntry entry = FleetTest::entry("R-001", Outcome::Verified, settings(101));
    entry.operatorName = QStringLiteral("Li; Ana");
    const QByteArray csv = ReportFormat::csv(Report::build(recordOf({entry}), nullptr), u';');
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFunit;outcome;time_utc;port;address;")) << csv.data();
    // Without a plan in_plan is blank, neither yes nor no, which gives the two separators after
    // the attempts.
    EXPECT_TRUE(csv.contains("\r\nR-001;verified;2026-05-03 10:32:07;/dev/ttyUSB0;101;5;415;"
                             "19200-8N1;101;5;415;19200-8N1;1;;no;;yes;\"Li; Ana\";\r\n"))
        << csv.data();
    EXPECT_TRUE(csv.contains("\r\n\r\nrecord_head;1:")) << csv.data();
}

// The page a manager prints: who, where, when, the totals, every unit with failures first and
// their reasons, the head to check the record against later; nothing fetched from elsewhere.
TEST(Report, ThePageOfAKnownRecord)
{
    QList<RecordEntry> entries = morning();
    entries[1].operatorName = QStringLiteral("Ana Li");
    // Equal values before and after make the page say "no change", unlike R-003, where nothing was
    // read and the change is empty.
    entries[1].before = entries[1].after;
    entries[3].operatorName = QStringLiteral("Bo <Chen>");
    // Differs from what was read back in line, address and channel, so all three parts of the
    // change text appear.
    entries[3].before = {DeviceModel::LineSettings{9600, DeviceModel::Format::Even8E1}, 1, 3};
    UnitFacts mismatched;
    mismatched.update.decision = UpdateResult::Decision::Written;
    mismatched.update.target = settings(102);
    mismatched.update.write.ending = WriteResult::Ending::Sent;
    mismatched.update.write.check = WriteResult::Check::Mismatched;
    entries[3].facts = std::make_shared<const UnitFacts>(mismatched);
    entries[4].host = QStringLiteral("bench-4");
    PlanTable plan = PlanReader::parse(Plan);
    plan.sha256 = shaOf(Plan);
    plan.path = QStringLiteral("/plans/batch1.csv");
    const Report report = Report::build(recordOf(entries), &plan);
    const QString page = QString::fromUtf8(ReportPage::html(report));

    const ReportPage::Origin origin = ReportPage::Origin::of(report);
    // The record is called r.record.jsonl, so this name can only come from the plan's path.
    EXPECT_EQ(origin.batch, "batch1");
    EXPECT_EQ(origin.technicians, (QStringList{"Ana Li", "Bo <Chen>"}));
    EXPECT_EQ(origin.hosts, (QStringList{"bench-3", "bench-4"}));
    EXPECT_EQ(origin.tools, QStringList{"ostrel-cli 4.5.2.0"});
    EXPECT_EQ(origin.last, at("2026-05-03T10:40:00Z"));

    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>")) << page.left(200).toStdString();
    EXPECT_TRUE(page.contains("<title>Provisioning report: batch1</title>"));
    EXPECT_TRUE(page.contains("@page { size: A4 portrait;"));
    EXPECT_TRUE(page.contains("Ana Li, Bo &lt;Chen&gt;")) << "text is escaped";
    EXPECT_TRUE(page.contains("bench-3, bench-4"));
    EXPECT_TRUE(page.contains(ReportFormat::summaryText(report.summary).toHtmlEscaped()));
    // The span covers the whole record, so it starts with X-9 of the earlier plan.
    EXPECT_TRUE(page.contains("2026-05-03 09:00 to 2026-05-03 10:40 UTC")) << "the time span";
    EXPECT_TRUE(page.contains(report.check.head.text())) << "the head at the foot";
    EXPECT_TRUE(page.contains(QStringLiteral("Record head: 6 entries, the last with SHA-256 %1.")
                                  .arg(QString::fromLatin1(report.check.head.sha256))));
    for (const char *fetched : {"<script", "src=", "href=", "url(", "@import", "http:", "https:"})
        EXPECT_FALSE(page.contains(QLatin1String(fetched))) << fetched;
    // The command gives the record's bare file name, without its folder.
    EXPECT_TRUE(
        page.contains("ostrel-cli report r.record.jsonl --expect-head " + report.check.head.text()))
        << "the command that checks the record, naming it";
    // Only the path changes, so the command is the part under test. In a shell an apostrophe can't
    // stand inside single quotes: the quotes are closed, an escaped apostrophe is added and they
    // are opened again, so Ana's becomes Ana'\''s.
    Report renamed = report;
    renamed.recordPath = QStringLiteral("/records/batch 1 (Ana's).record.jsonl");
    EXPECT_TRUE(
        QString::fromUtf8(ReportPage::html(renamed))
            .contains(QStringLiteral(
                          "ostrel-cli report 'batch 1 (Ana'\\''s).record.jsonl' --expect-head ")
                          .toHtmlEscaped()))
        << "a name a shell would split is quoted";

    // Failures first, each followed by its reason; then the others in the plan's order.
    QStringList order;
    for (const ReportRow *row : ReportPage::pageOrder(report))
        order << row->unit;
    // Skipped and not-done units aren't failures here: R-004 and R-005 keep their places after
    // R-001.
    EXPECT_EQ(order, (QStringList{"R-002", "R-003", "R-001", "R-004", "R-005", "X-9"}));
    // From here on this hides the helper at() that makes times. A missing text gives -1, which
    // would pass as "before" anything in the comparisons below, so absence is checked on its own.
    const auto at = [&](const QString &text) {
        const qsizetype index = page.indexOf(text);
        EXPECT_GE(index, 0) << text.toStdString();
        return index;
    };
    // Rows stay in the plan's order, whatever order the page prints, so index 1 is R-002.
    const QString mismatchReason
        = FleetMessages::recordedOutcome(*report.rows[1].last).toHtmlEscaped();
    EXPECT_LT(at("<td>R-002</td>"), at(mismatchReason));
    EXPECT_LT(at(mismatchReason), at("<td>R-003</td>"));
    EXPECT_LT(at("<td>R-003</td>"), at("<td>R-001</td>"));
    EXPECT_LT(at("<td>R-005</td>"), at("<td>X-9</td>"));
    // The line as the plan writes it; what the attempt changed.
    EXPECT_TRUE(page.contains("<td>19200-8N1</td>"));
    // The change runs from the values before to those read back, not to the planned ones: the
    // address ends at 112, though 102 was planned.
    EXPECT_EQ(ReportPage::change(report.rows[1]),
              QString::fromUtf8("line 9600-8E1 → 19200-8N1, address 1 → 112, 413 MHz → 415 MHz"));
    EXPECT_EQ(ReportPage::change(report.rows[0]), "no change");
    EXPECT_TRUE(ReportPage::change(report.rows[2]).isEmpty()) << "nothing read";
}

TEST(Report, JsonAndTextSayTheSame)
{
    PlanTable plan = PlanReader::parse(Plan);
    // Matches no entry's hash, so the plan counts as changed since the last entry.
    plan.sha256 = shaOf(Plan + "edited");
    plan.path = QStringLiteral("/plans/batch1.csv");
    const Report report = Report::build(recordOf(morning()), &plan);
    EXPECT_TRUE(report.planChanged);

    const QByteArray json = ReportFormat::json(report);
    EXPECT_TRUE(json.endsWith("}\n"));
    // The whole object stands on one line; the only line end is the one that closes it.
    EXPECT_EQ(json.count('\n'), 1);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.value("plan").toString(), "/plans/batch1.csv");
    EXPECT_TRUE(object.value("plan_changed").toBool());
    // Still 2, though the edited plan has a third hash: only plans that entries were made under
    // count.
    EXPECT_EQ(object.value("plan_versions").toInt(), 2);
    const QJsonObject summary = object.value("summary").toObject();
    EXPECT_EQ(summary.value("units").toInt(), 6);
    EXPECT_EQ(summary.value("verified").toInt(), 2);
    EXPECT_EQ(summary.value("failed").toInt(), 2);
    EXPECT_EQ(summary.value("not_done").toInt(), 2);
    const QJsonArray units = object.value("units").toArray();
    ASSERT_EQ(units.size(), 6);
    const QJsonObject second = units[1].toObject();
    EXPECT_EQ(second.value("unit").toString(), "R-002");
    EXPECT_EQ(second.value("outcome").toString(), "mismatch");
    EXPECT_EQ(second.value("time").toString(), "2026-05-03T10:35:00.000Z");
    EXPECT_EQ(second.value("attempts").toInt(), 2);
    EXPECT_EQ(second.value("after").toObject().value("address").toInt(), 112);
    EXPECT_EQ(second.value("planned").toObject().value("frequency_mhz").toInt(), 415);
    EXPECT_TRUE(second.value("plan_changed").toBool());
    EXPECT_EQ(units[4].toObject().value("outcome").toString(), "not-done");
    // A unit without an attempt has a null time, not an empty string.
    EXPECT_TRUE(units[4].toObject().value("time").isNull());

    const QString text = ReportFormat::text(report);
    EXPECT_TRUE(text.contains("Plan: /plans/batch1.csv\n")) << text;
    EXPECT_TRUE(text.contains("The plan changed after the record's last entry was made")) << text;
    // The text form has its own spelling: a space in "19200 8N1", the channel before its
    // frequency, and "not done" where CSV and JSON say "not-done".
    EXPECT_TRUE(text.contains("R-002  mismatch    2026-05-03 10:35:00 UTC  /dev/ttyUSB0       "
                              "19200 8N1, address 102, channel 5 (415 MHz); read back: 19200 "
                              "8N1, address 112, channel 5 (415 MHz)\n"))
        << text;
    EXPECT_TRUE(text.contains("R-005  not done"));
    EXPECT_TRUE(
        text.endsWith("\nUnits: 6; verified: 2, unchanged: 0, failed: 2, not yet done: 2.\n"))
        << text;
    // Every form says the head.
    EXPECT_TRUE(text.contains("Record head: " + report.check.head.text() + " (6 entries)")) << text;
    EXPECT_EQ(object.value("head").toObject().value("count").toInt(), 6);
    EXPECT_EQ(object.value("head").toObject().value("sha256").toString().toLatin1(),
              report.check.head.sha256);
}

TEST(Report, WithoutThePlanTheRecordsUnitsAreReported)
{
    const Report report = Report::build(recordOf(morning()), nullptr);
    EXPECT_TRUE(report.planPath.isEmpty());
    // Five units from six entries, as R-002 has two. R-005 is known only from the plan, so it is
    // gone, and R-004 is left as the one unit not done.
    ASSERT_EQ(report.rows.size(), 5);
    // The record's order; the unit of the earlier plan is the one made under another plan.
    EXPECT_EQ(report.rows[0].unit, "X-9");
    EXPECT_TRUE(report.rows[0].planChanged);
    EXPECT_FALSE(report.rows[1].planChanged);
    // Without a plan the question has no answer, which is kept apart from "no" and written as a
    // blank cell.
    EXPECT_EQ(report.rows[0].inPlan, std::nullopt);
    EXPECT_EQ(report.summary.notDone, 1);
    EXPECT_TRUE(ReportFormat::csv(report).contains("\r\nX-9,verified,2026-05-03 09:00:00,"
                                                   "/dev/ttyUSB0,999,5,415,19200-8N1,999,5,415,"
                                                   "19200-8N1,1,,yes,,yes,,\r\n"));
    EXPECT_TRUE(ReportFormat::text(report).contains("Plan: none found"));
}

TEST(Report, ThePlanIsFoundFromTheRecord)
{
    QTemporaryDir dir;
    // Both files hold the same bytes, so only the returned path tells which one was chosen.
    const QString beside = writeFile(dir, "batch1.csv", Plan);
    const QString named = writeFile(dir, "elsewhere.csv", Plan);
    const QString recordPath = dir.filePath("batch1.record.jsonl");

    QList<RecordEntry> entries = morning();
    entries.last().planFile = named;
    // The path named in the record wins, even though batch1.csv lies beside the record.
    EXPECT_EQ(Report::findPlan(recordOf(entries, recordPath)), named);
    entries.last().planFile = dir.filePath("moved-away.csv");
    // The named file doesn't exist, so the search falls back to the record's own name:
    // batch1.record.jsonl leads to batch1.csv in the same folder.
    EXPECT_EQ(Report::findPlan(recordOf(entries, recordPath)), beside);
    // Neither way finds a file here, as there is no other.csv; the answer is an empty path.
    EXPECT_EQ(Report::findPlan(recordOf(entries, dir.filePath("other.record.jsonl"))), QString());
    // A record without entries names no plan, yet the file beside it is still found.
    EXPECT_EQ(Report::findPlan(recordOf({}, dir.filePath("batch1.record.jsonl"))), beside);
}

} // namespace
