#include "fleet/FleetMessages.h"
#include "fleet/RecordContext.h"
#include "fleet/RecordWriter.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QDir>
#include <QJsonDocument>

#include <sys/stat.h>

using namespace FleetTest;
using DeviceModel::Format;

namespace {

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<RecordEntry> someEntries()
{
    RecordEntry verified = entry("R-016", Outcome::Verified, settings(116));
    verified.before = RecordSettings::of(settings(258, 3, 9600, Format::Even8E1));
    verified.adapterSerial = QStringLiteral("A10K3QZ");
    RecordEntry failed
        = entry("\xE6\xB8\xAC-2", Outcome::PortError, settings(117), "2026-05-03T10:33:00.250Z");
    failed.message = QStringLiteral("The serial port \"/dev/ttyUSB0\" does not exist.");
    failed.attempt = 2;
    RecordEntry unchanged
        = entry("R-018", Outcome::Unchanged, settings(118, 31, 38400), "2026-05-03T10:34:00.000Z");
    unchanged.model = DeviceModel::Model::Kelvo915;
    return {verified, failed, unchanged};
}

TEST(Record, EachEntryIsOneWholeLineOnDiskBeforeTheNextStarts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("batch1.record.jsonl");
    const QList<RecordEntry> entries = someEntries();
    RecordWriter writer;
    ASSERT_EQ(writer.open(path), std::nullopt);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(writer.append(entries[i]), std::nullopt);
        // Another reader sees the whole line at once, and nothing but whole lines.
        const QByteArray bytes = readFile(path);
        EXPECT_TRUE(bytes.endsWith('\n'));
        EXPECT_EQ(linesOf(bytes).size(), i + 1);
        const RecordContent read = Record::read(path);
        EXPECT_TRUE(read.problems.isEmpty());
        ASSERT_EQ(read.entries.size(), i + 1);
        EXPECT_EQ(read.entries.last().toJson(), entries[i].toJson());
    }

    // The line's form: snake_case keys, device values as ostrel-cli --json writes them.
    EXPECT_EQ(linesOf(readFile(path)).first(),
              "{\"adapter_serial\":\"A10K3QZ\",\"after\":{\"address\":116,\"channel\":5,"
              "\"frequency_mhz\":415,\"line\":\"19200 8N1\"},\"attempt\":1,\"before\":{"
              "\"address\":258,\"channel\":3,\"frequency_mhz\":413,\"line\":\"9600 8E1\"},"
              "\"duration_ms\":2310,\"host\":\"bench-3\",\"message\":null,\"model\":\"Kelvo-433\","
              "\"outcome\":\"verified\",\"plan_file\":\"/plans/batch1.csv\",\"plan_sha256\":\""
                  + PlanSha
                  + "\",\"planned\":{\"address\":116,\"channel\":5,\"frequency_mhz\":415,"
                    "\"line\":\"19200 8N1\"},\"port\":\"/dev/ttyUSB0\",\"record_version\":1,"
                    "\"time\":\"2026-05-03T10:32:07.000Z\",\"tool\":\"ostrel-cli\","
                    "\"tool_version\":\"4.5.2.0\",\"unit\":\"R-016\",\"user\":\"tech\"}");

    // A record is only ever appended to: a second run adds after the first run's lines.
    writer.close();
    RecordWriter again;
    ASSERT_EQ(again.open(path), std::nullopt);
    ASSERT_EQ(again.append(entries.first()), std::nullopt);
    EXPECT_EQ(Record::read(path).entries.size(), entries.size() + 1);
}

TEST(Record, ATornLastLineIsReportedAndSkippedNeverFatal)
{
    QTemporaryDir dir;
    const QList<RecordEntry> entries = someEntries();
    const QByteArray whole = entries[0].toLine() + entries[1].toLine();
    const QByteArray torn = entries[2].toLine().left(57);
    const QString path = writeFile(dir, "r.record.jsonl", whole + torn);

    RecordContent read = Record::read(path);
    EXPECT_TRUE(read.isUsable());
    ASSERT_EQ(read.entries.size(), 2);
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_EQ(read.problems[0].kind, RecordProblem::Kind::TornLine);
    EXPECT_EQ(read.problems[0].line, 3);
    EXPECT_TRUE(FleetMessages::recordProblem(read.problems[0]).startsWith("Line 3 of the record"));

    // The next run ends the torn line before its own, so its entry is whole.
    RecordWriter writer;
    ASSERT_EQ(writer.open(path), std::nullopt);
    ASSERT_EQ(writer.append(entries[2]), std::nullopt);
    EXPECT_EQ(readFile(path), whole + torn + '\n' + entries[2].toLine());
    read = Record::read(path);
    ASSERT_EQ(read.entries.size(), 3);
    EXPECT_EQ(read.entries[2].toJson(), entries[2].toJson());
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_EQ(read.problems[0].kind, RecordProblem::Kind::DamagedLine);
    EXPECT_EQ(read.problems[0].line, 3);

    // A whole entry that lost only its line end still counts.
    const QString unended
        = writeFile(dir, "u.record.jsonl", whole + entries[2].toLine().chopped(1));
    read = Record::read(unended);
    EXPECT_EQ(read.entries.size(), 3);
    EXPECT_TRUE(read.problems.isEmpty());
}

TEST(Record, LinesThatAreNoEntryAreSkipped)
{
    const QJsonObject good = someEntries().first().toJson();
    const auto changed = [&good](const char *key, const QJsonValue &value) {
        QJsonObject object = good;
        if (value.isUndefined())
            object.remove(QString::fromLatin1(key));
        else
            object.insert(QString::fromLatin1(key), value);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    QJsonObject badAfter = good.value("after").toObject();
    badAfter.insert("address", 70000);
    QJsonObject badLine = good.value("after").toObject();
    badLine.insert("line", "115200 8N1");

    const struct
    {
        const char *name;
        QByteArray line;
    } rows[] = {
        {"not JSON", "verified R-016"},
        {"a JSON array", "[1,2]"},
        {"a newer format", changed("record_version", 2)},
        {"no format", changed("record_version", QJsonValue::Undefined)},
        {"no time", changed("time", QJsonValue::Undefined)},
        {"a time without its zone", changed("time", "2026-05-03T10:32:07")},
        {"a time that is none", changed("time", "yesterday")},
        {"an unknown outcome", changed("outcome", "done")},
        {"no unit", changed("unit", "")},
        {"a unit that is a number", changed("unit", 16)},
        {"a plan digest that is none", changed("plan_sha256", "abc")},
        {"an address beyond the range", changed("after", badAfter)},
        {"a line the device lacks", changed("after", badLine)},
        {"an attempt as text", changed("attempt", "1")},
        {"an unknown model", changed("model", "Kelvo-868")},
        {"settings that are no object", changed("before", "none")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RecordEntry::fromLine(row.line), std::nullopt) << row.name;

    const std::optional<RecordEntry> read
        = RecordEntry::fromLine(QJsonDocument(good).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), good);

    // Between good lines, a damaged one is skipped and named; the rest is read.
    QTemporaryDir dir;
    const QList<RecordEntry> entries = someEntries();
    const QString path = writeFile(
        dir, "r.record.jsonl", entries[0].toLine() + rows[7].line + "\n\n" + entries[1].toLine());
    const RecordContent content = Record::read(path);
    EXPECT_EQ(content.entries.size(), 2);
    ASSERT_EQ(content.problems.size(), 1);
    EXPECT_EQ(content.problems[0].kind, RecordProblem::Kind::DamagedLine);
    EXPECT_EQ(content.problems[0].line, 2);
}

TEST(Record, OneRunAtATimeAppends)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.record.jsonl");
    RecordWriter first;
    ASSERT_EQ(first.open(path), std::nullopt);
    RecordWriter second;
    const std::optional<RecordProblem> refused = second.open(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->file.kind, RegularFile::Problem::Kind::InUse);
    first.close();
    EXPECT_EQ(second.open(path), std::nullopt);
}

TEST(Record, EveryLineOfARunSaysWhereWhenAndByWhom)
{
    Plan plan;
    plan.path = QStringLiteral("/plans/batch1.csv");
    plan.sha256 = PlanSha;
    PlanUnit unit;
    unit.unit = QStringLiteral("R-016");
    unit.address = 116;
    unit.line = DeviceModel::LineSettings{19200, Format::None8N1};
    unit.model = DeviceModel::Model::Kelvo915;
    const RecordContext context = RecordContext::current(QStringLiteral("ostrel-cli"), plan);
    EXPECT_EQ(context.toolVersion, "4.5.2.0");
    EXPECT_FALSE(context.host.isEmpty());
    EXPECT_FALSE(context.user.isEmpty());

    const RecordEntry entry = context.entryFor(unit, QStringLiteral("ttyUSB1"), 3);
    EXPECT_EQ(entry.tool, "ostrel-cli");
    EXPECT_EQ(entry.planFile, plan.path);
    EXPECT_EQ(entry.planSha256, PlanSha);
    EXPECT_EQ(entry.unit, "R-016");
    EXPECT_EQ(entry.attempt, 3);
    EXPECT_EQ(entry.port, "ttyUSB1");
    EXPECT_EQ(entry.model, DeviceModel::Model::Kelvo915);
    // The channel the plan leaves to the device is not planned.
    EXPECT_EQ(entry.planned, (RecordSettings{unit.line, 116, std::nullopt}));
    EXPECT_TRUE(entry.before.isEmpty());
    EXPECT_TRUE(entry.after.isEmpty());
    // A device server's port has no adapter on this machine.
    EXPECT_TRUE(RecordContext::adapterSerialOf(QStringLiteral("rfc2217://gw:4001")).isEmpty());
}

TEST(Record, TheDefaultRecordStandsBesideThePlan)
{
    const struct
    {
        const char *plan;
        const char *record;
    } rows[] = {
        {"/plans/batch1.csv", "/plans/batch1.record.jsonl"},
        {"batch2.CSV", "batch2.record.jsonl"},
        {"plan", "plan.record.jsonl"},
        {"a.csv.txt", "a.csv.txt.record.jsonl"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Record::pathBeside(row.plan), row.record);
}

} // namespace
