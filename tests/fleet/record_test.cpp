/*
 * Tests the record: an append-only file of JSON lines in which a header comes first and each later
 * line carries the SHA-256 of the line before it. Records are written through RecordFile, or
 * through the helper appendTo, then read back with Record::read, which yields the state of the
 * units and a check listing problems and the chain's head. The damage tests cut, swap or edit the
 * lines of a good record by hand and look at which line and which units the check names. Others
 * cover what an opening refuses, how older formats are continued, and how entries are filled in
 * and times parsed. Every test that touches files works in its own temporary directory.
 */
#include "fleet/FleetMessages.h"
#include "fleet/RecordContext.h"
#include "fleet/RecordFile.h"
#include "fleet/RecordJson.h"
#include "fleet/Report.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>

#include <sys/stat.h>

using namespace FleetTest;
using DeviceModel::Format;
using Kind = RecordProblem::Kind;

namespace {

// Splits at line feeds and drops the empty piece that follows a final one: "a\nb\n" gives a and b,
// and empty input gives an empty list. A last line without its line feed is kept, so a torn line
// can be seen. Only one empty piece is dropped, so a blank line at the end would still count.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The chain's hash as it stands in a line: lowercase hex, 64 characters, taken over the bytes
// without the line feed. Callers pass lines from linesOf, which has already removed it.
QByteArray sha(const QByteArray &line)
{
    return QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex();
}

// The facts of a write that went out at 9600 8E1 and was read back matching.
UnitFacts writtenFacts(const DeviceModel::DeviceSettings &target)
{
    UnitFacts facts;
    UpdateResult &update = facts.update;
    update.decision = UpdateResult::Decision::Written;
    update.read.ending = ReadResult::Ending::Answered;
    update.read.portOpened = true;
    // The search heard nothing at 19200 8N1 and got its answer at 9600 8E1, so the current
    // settings below have to repeat the second attempt, not the first.
    update.read.attempts = {{{19200, Format::None8N1}, AttemptOutcome::Silent, 0, {}},
                            {{9600, Format::Even8E1}, AttemptOutcome::Answered, 6, {}}};
    update.current = {9600, Format::Even8E1};
    update.target = target;
    update.write.ending = WriteResult::Ending::Sent;
    update.write.check = WriteResult::Check::Matched;
    return facts;
}

QList<RecordEntry> someEntries()
{
    RecordEntry intent = entry("R-016", Outcome::Verified, settings(116));
    intent.kind = EntryKind::Intent;
    intent.before = RecordSettings::of(settings(258, 3, 9600, Format::Even8E1));
    intent.target = RecordSettings::of(settings(116));
    // The write goes out under the settings the device still has, 9600 8E1, although the target is
    // 19200 8N1.
    intent.sentUnder = DeviceModel::LineSettings{9600, Format::Even8E1};
    // An intent is recorded before the outcome is known, so the settings that the helper filled in
    // as the result are taken out again.
    intent.after = {};
    RecordEntry verified = entry("R-016", Outcome::Verified, settings(116));
    verified.before = intent.before;
    verified.adapterSerial = QStringLiteral("A10K3QZ");
    verified.facts = std::make_shared<const UnitFacts>(writtenFacts(settings(116)));
    // The unit's name starts with a character outside ASCII, given as its three UTF-8 bytes, so
    // names also have to survive the way into the line and back.
    RecordEntry failed
        = entry("\xE6\xB8\xAC-2", Outcome::PortError, settings(117), "2026-05-03T10:33:00.250Z");
    failed.attempt = 2;
    // The port was not there at all, so the facts hold a read that never opened it and nothing
    // about a write. The sentence checked in the first test is made from this.
    UnitFacts notFound;
    notFound.update.read.ending = ReadResult::Ending::PortNotOpened;
    notFound.update.read.openFailure.kind = OpenFailure::Kind::NotFound;
    failed.facts = std::make_shared<const UnitFacts>(notFound);
    RecordEntry unchanged
        = entry("R-018", Outcome::Unchanged, settings(118, 31, 38400), "2026-05-03T10:34:00.000Z");
    unchanged.model = DeviceModel::Model::Kelvo915;
    return {intent, verified, failed, unchanged};
}

// A record of the four entries, as a run writes it; its lines.
QList<QByteArray> writeRecord(const QString &path,
                              const QList<RecordEntry> &entries = someEntries(),
                              const RecordHeader &made = header())
{
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one. A failure here is reported, but the caller
    // goes on with whatever lines there are.
    EXPECT_EQ(appendTo(path, entries, made), std::nullopt);
    return linesOf(readFile(path));
}

// Appends the entries one by one through a single open file and reads the record from outside
// after each, so the writer's head and the reader's are compared at every length and not just at
// the end.
TEST(Record, AHeaderStartsTheChainAndEachEntryFollowsTheOneBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("batch1.record.jsonl");
    const QList<RecordEntry> entries = someEntries();
    RecordFile file(path);
    ASSERT_EQ(openRecord(file), std::nullopt);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QList<RecordEntry> one{entries[i]};
        ASSERT_EQ(file.append(one), std::nullopt);
        // Another reader sees the whole line at once, and nothing but whole lines.
        const QByteArray bytes = readFile(path);
        EXPECT_TRUE(bytes.endsWith('\n'));
        // The header and i + 1 entries: two lines after the first append, five after the fourth.
        EXPECT_EQ(linesOf(bytes).size(), i + 2);
        const RecordContent read = Record::read(path);
        EXPECT_TRUE(read.check.problems.isEmpty());
        EXPECT_EQ(read.check.head.count, i + 1);
        EXPECT_EQ(read.check.head, file.head());
    }
    const QList<QByteArray> lines = linesOf(readFile(path));
    const std::optional<RecordHeader> header = RecordHeader::fromLine(lines[0]);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->recordVersion, RecordEntry::FormatVersion);
    EXPECT_EQ(header->tool, "ostrel-cli");
    EXPECT_EQ(header->planSha256, PlanSha);
    EXPECT_TRUE(header->previousSha256.isEmpty());
    // Each line names the SHA-256 of the line before; the head is the last line's.
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_EQ(RecordEntry::fromLine(lines[i])->previousSha256, sha(lines[i - 1]));
    // The header is part of the chain but not of the count, so five lines give a head of 4.
    EXPECT_EQ(file.head(), (LedgerHead{4, sha(lines.last())}));

    // Read back, every entry is what was appended: its kind, its values and its facts.
    const QList<RecordEntry> read = Record::entries(path);
    ASSERT_EQ(read.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        RecordEntry expected = entries[i];
        // The entries passed in carry no chain hash; it is given when they are appended. It is
        // copied over here so that the comparison of the two lines is about all the rest.
        expected.previousSha256 = read[i].previousSha256;
        EXPECT_EQ(read[i].toLine(), expected.toLine()) << i;
        EXPECT_EQ(read[i].sequence, i + 1);
    }
    EXPECT_EQ(read[0].kind, EntryKind::Intent);
    EXPECT_EQ(read[0].target, RecordSettings::of(settings(116)));
    // Facts, not sentences: the words are made when the entry is shown, in the reader's
    // language, and nothing of them is in the line.
    EXPECT_FALSE(lines[2].contains("message"));
    EXPECT_EQ(FleetMessages::recordedOutcome(read[1]),
              "wrote 19200 8N1, address 116, channel 5 (415 MHz), verified");
    EXPECT_EQ(FleetMessages::recordedOutcome(read[2]),
              "The serial port \"/dev/ttyUSB0\" does not exist. Nothing was written.");

    // The next run goes on from the end of the same chain.
    file.close();
    ASSERT_EQ(appendTo(path, {entries[3]}), std::nullopt);
    const RecordContent again = Record::read(path);
    EXPECT_TRUE(again.check.problems.isEmpty());
    EXPECT_EQ(again.check.head.count, 5);
}

// Follows a torn line through three stages: found by a reader, set aside by the next append, and
// still reported afterwards without being damage. Setting it aside keeps its bytes in the file;
// the next entry carries their hash and chains past them.
TEST(Record, ALineCutShortIsSetAsideAndTheChainGoesOnFromTheLastWholeEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.record.jsonl");
    const QList<QByteArray> lines = writeRecord(path);
    const QByteArray whole = readFile(path);
    // The power went while a fifth line was written.
    const QByteArray torn = lines[3].left(57);
    writeFile(dir, "r.record.jsonl", whole + torn);

    RecordContent read = Record::read(path);
    EXPECT_TRUE(read.isUsable());
    EXPECT_FALSE(read.check.isDamaged());
    EXPECT_EQ(read.check.head.count, 4);
    ASSERT_EQ(read.check.problems.size(), 1);
    EXPECT_EQ(read.check.problems[0].kind, Kind::TornLine);
    EXPECT_EQ(read.check.problems[0].line, 6);
    EXPECT_TRUE(FleetMessages::recordProblem(read.check.problems[0]).startsWith("Line 6 of"));

    // The next run ends the torn line and names it as set aside in its first entry, chained to
    // the last whole one; the torn line never counts as damage.
    ASSERT_EQ(appendTo(path, {someEntries()[3]}), std::nullopt);
    const QList<QByteArray> after = linesOf(readFile(path));
    // Five whole lines, the torn one now closed by a line feed, and the new entry.
    ASSERT_EQ(after.size(), 7);
    EXPECT_EQ(after[5], torn);
    const std::optional<RecordEntry> next = RecordEntry::fromLine(after[6]);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->setAsideSha256, sha(torn));
    // lines[4] is the last whole entry. Chaining to the torn piece instead would make the chain
    // depend on bytes that were never an entry.
    EXPECT_EQ(next->previousSha256, sha(lines[4]));
    read = Record::read(path);
    EXPECT_FALSE(read.check.isDamaged());
    EXPECT_EQ(read.check.head.count, 5);
    ASSERT_EQ(read.check.problems.size(), 1);
    EXPECT_EQ(read.check.problems[0].kind, Kind::TornLine);

    // A whole entry that lost only its line end still counts.
    writeFile(dir, "u.record.jsonl", whole.chopped(1));
    EXPECT_EQ(Record::read(dir.filePath("u.record.jsonl")).check.head.count, 4);
    EXPECT_TRUE(Record::read(dir.filePath("u.record.jsonl")).check.problems.isEmpty());
}

// Each row builds a file from lines of good records and states where the first damage must be
// reported. A changed line still names its predecessor correctly, so an edit shows one line later,
// when the next line's hash does not fit. A line that is removed, moved or brought in shows at its
// own place.
TEST(Record, DamageIsNamedWhereTheChainStopsFollowing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("good.record.jsonl");
    // Made at one moment by one program for one plan, the same entries in both: only the
    // records' own identities tell them apart.
    const RecordHeader moment = header();
    const QList<QByteArray> lines = writeRecord(path, someEntries(), moment);
    const QList<QByteArray> twin
        = writeRecord(dir.filePath("twin.record.jsonl"), someEntries(), moment);
    // The entries themselves differ here, through their plan's hash, while the twin record above
    // has equal entries and differs through its header's identity alone.
    QList<RecordEntry> otherPlan = someEntries();
    for (RecordEntry &entry : otherPlan)
        entry.planSha256 = QByteArray(64, 'e');
    const QList<QByteArray> foreign = writeRecord(dir.filePath("other.record.jsonl"), otherPlan);
    // The reverse of linesOf. The last line feed matters: without it the final line would count as
    // possibly cut short, which is a different case from damage.
    const auto joined = [](const QList<QByteArray> &parts) {
        return parts.join('\n') + '\n';
    };
    QByteArray edited = lines[2];
    edited.replace("\"verified\"", "\"unchanged\"");
    QByteArray renamed = lines[2];
    renamed.replace("R-016", "R-061");
    QByteArray nul = lines[3];
    // The length is given because the string has a NUL inside: a quote, p, o, NUL, r, t and a
    // quote are 7 bytes. Without it the array would end at the NUL.
    nul.replace("\"port\"", QByteArray("\"po\0rt\"", 7));
    const struct
    {
        const char *name;
        QList<QByteArray> lines;
        Kind kind;
        int line;
        // The units the record can no longer vouch for.
        QStringList unvouched;
    } rows[] = {
        {"an outcome edited",
         {lines[0], lines[1], edited, lines[3], lines[4]},
         Kind::ChainBroken,
         4,
         {"R-018", "\xE6\xB8\xAC-2"}},
        {"a unit renamed",
         {lines[0], lines[1], renamed, lines[3], lines[4]},
         Kind::ChainBroken,
         4,
         {"R-018", "\xE6\xB8\xAC-2"}},
        {"an entry removed",
         {lines[0], lines[1], lines[3], lines[4]},
         Kind::ChainBroken,
         3,
         {"R-018", "\xE6\xB8\xAC-2"}},
        {"two entries swapped",
         {lines[0], lines[1], lines[3], lines[2], lines[4]},
         Kind::ChainBroken,
         3,
         {"R-016", "R-018", "\xE6\xB8\xAC-2"}},
        {"another record's line in the middle",
         {lines[0], lines[1], foreign[2], lines[2], lines[3]},
         Kind::ChainBroken,
         3,
         {"R-016", "\xE6\xB8\xAC-2"}},
        {"the same line of another record of the plan made at the same moment",
         {lines[0], lines[1], twin[2], lines[3], lines[4]},
         Kind::ChainBroken,
         3,
         {"R-016", "R-018", "\xE6\xB8\xAC-2"}},
        {"NUL bytes inside a key",
         {lines[0], lines[1], lines[2], nul, lines[4]},
         Kind::NotAnEntry,
         4,
         {"R-018"}},
        {"a line of text added",
         {lines[0], lines[1], "checked by hand", lines[2]},
         Kind::NotAnEntry,
         3,
         {"R-016"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString damaged = writeFile(dir, "damaged.record.jsonl", joined(row.lines));
        const RecordContent read = Record::read(damaged);
        EXPECT_TRUE(read.isUsable());
        EXPECT_TRUE(read.check.isDamaged());
        ASSERT_FALSE(read.check.problems.isEmpty());
        // The list of problems may also hold ones that are not damage, so the first that is damage
        // is looked up and not simply the first.
        const auto first = std::find_if(read.check.problems.begin(), read.check.problems.end(),
                                        [](const RecordProblem &p) { return p.isDamage(); });
        ASSERT_NE(first, read.check.problems.end());
        EXPECT_EQ(first->kind, row.kind);
        EXPECT_EQ(first->line, row.line);
        EXPECT_TRUE(FleetMessages::recordProblem(*first).startsWith("Damage in the record"));
        QStringList unvouched = read.check.unvouched;
        // Sorted so that the comparison does not depend on the order in which the check lists the
        // units. The expected lists are written in sorted order.
        unvouched.sort();
        EXPECT_EQ(unvouched, row.unvouched);
        // A run does not go on over damage unless told to.
        RecordFile file(damaged);
        const std::optional<RecordProblem> refused = openRecord(file);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->isDamage());
        // A refused opening must leave the file byte for byte as it was.
        EXPECT_EQ(readFile(damaged), joined(row.lines));
        RecordFile past(damaged);
        // The refused object is still alive at this point, so a refusal must also not leave the
        // record held as in use. The second argument is what lets the opening go on over damage.
        EXPECT_EQ(openRecord(past, true), std::nullopt);
    }

    // Cut from the end, or changed at the end: only a kept head shows it.
    const LedgerHead kept = Record::read(path).check.head;
    // The header and the first three entries. What is left is a sound chain, so nothing inside the
    // file tells that a fourth entry existed.
    const QString cut = writeFile(dir, "cut.record.jsonl", joined(lines.mid(0, 4)));
    EXPECT_FALSE(Record::read(cut).check.isDamaged());
    RecordContent against = Record::read(cut, kept);
    EXPECT_TRUE(against.check.isDamaged());
    EXPECT_EQ(against.check.problems.last().kind, Kind::HeadBeyondEnd);
    // The number is that of the entries found, 3, against the 4 of the kept head.
    EXPECT_EQ(against.check.problems.last().number, 3);
    // No line follows the last one to hold its hash, so this edit leaves the chain whole. The
    // count still agrees with the kept head and only the hash differs, hence a different kind than
    // for the cut file.
    QByteArray lastEdited = lines[4];
    lastEdited.replace("\"unchanged\"", "\"verified\"");
    const QString changed
        = writeFile(dir, "changed.record.jsonl", joined(lines.mid(0, 4) << lastEdited));
    against = Record::read(changed, kept);
    EXPECT_EQ(against.check.problems.last().kind, Kind::HeadDiffers);
    // The record that grew since still holds the head kept from it.
    ASSERT_EQ(appendTo(path, {someEntries()[3]}), std::nullopt);
    // The record now has five entries, but the kept head is compared at its own place, the fourth,
    // where the hash still fits.
    EXPECT_FALSE(Record::read(path, kept).check.isDamaged());
    EXPECT_EQ(LedgerHead::fromText(kept.text()), kept);
    EXPECT_EQ(LedgerHead::fromText("4:abc"), std::nullopt);
}

TEST(Record, EveryRecordHasAnIdentityOfItsOwn)
{
    QTemporaryDir dir;
    const RecordHeader moment = header();
    // The empty list leaves a record of its header alone, so the two files can differ in nothing
    // but that line.
    const QList<QByteArray> first = writeRecord(dir.filePath("a.record.jsonl"), {}, moment);
    const QList<QByteArray> second = writeRecord(dir.filePath("b.record.jsonl"), {}, moment);
    const std::optional<RecordHeader> a = RecordHeader::fromLine(first[0]);
    const std::optional<RecordHeader> b = RecordHeader::fromLine(second[0]);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->id.isNull());
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(a->id.version(), QUuid::Random);
    EXPECT_NE(first[0], second[0]);
    // Nothing else tells the two headers apart.
    QByteArray unnamed = first[0];
    unnamed.replace(a->id.toString(QUuid::WithoutBraces).toLatin1(),
                    b->id.toString(QUuid::WithoutBraces).toLatin1());
    EXPECT_EQ(unnamed, second[0]);

    // A header made before records had identities is read as it is and continued.
    RecordHeader old = moment;
    // A null identity is left out of the line altogether, which gives the form of a header from
    // before the field.
    old.id = QUuid();
    const QByteArray oldLine = old.toLine();
    EXPECT_FALSE(oldLine.contains("record_id"));
    const QString oldPath = writeFile(dir, "old.record.jsonl", oldLine + '\n');
    // The header already in the file stays the header of the record; the one that comes with this
    // append must not replace it or be added after it.
    ASSERT_EQ(appendTo(oldPath, someEntries()), std::nullopt);
    const RecordContent read = Record::read(oldPath);
    EXPECT_TRUE(read.check.problems.isEmpty());
    EXPECT_EQ(read.check.head.count, 4);
    ASSERT_TRUE(read.check.header);
    EXPECT_TRUE(read.check.header->id.isNull());
    EXPECT_TRUE(readFile(oldPath).startsWith(oldLine + '\n'));

    // An identity that is none makes the line no header.
    for (const QByteArray &id :
         {QByteArray("\"record_id\":\"R-016\""), QByteArray("\"record_id\":5")}) {
        QByteArray line = first[0];
        // The whole key and value are replaced, quotes included, so that the second case can put a
        // number where a string belongs.
        line.replace(QByteArray("\"record_id\":\"")
                         + a->id.toString(QUuid::WithoutBraces).toLatin1() + '"',
                     id);
        EXPECT_FALSE(RecordHeader::fromLine(line)) << line.constData();
    }
}

// Each row is refused both by the reader and by an opening for writing, with the same kind, and
// its bytes are compared afterwards. This keeps a mistyped path from turning some other file into
// a record.
TEST(Record, AFileThatIsNoRecordIsRefusedAndNeverWritten)
{
    QTemporaryDir dir;
    // A fixed pattern and not real random data, so a failure repeats. As 251 is prime and does not
    // divide 7919, each run of 251 bytes holds every value from 0 to 250 once, starting 13, 151;
    // NUL bytes and line feeds are therefore among them.
    QByteArray random(4096, '\0');
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    const QByteArray newer
        = header().toLine().replace("\"record_version\":2", "\"record_version\":3") + '\n';
    // Entries of the present format need their header. Only lines of the format before it may
    // stand without one, as the next test shows.
    const QList<QByteArray> recordLines = writeRecord(dir.filePath("whole.record.jsonl"));
    const struct
    {
        const char *name;
        QByteArray bytes;
        Kind kind;
    } rows[] = {
        {"random bytes", random, Kind::NotARecord},
        {"a CSV plan", "unit,address\r\nR-001,101\r\n", Kind::NotARecord},
        {"another program's JSON lines", "{\"event\":\"start\"}\n{\"event\":\"stop\"}\n",
         Kind::NotARecord},
        {"a record of a newer version", newer, Kind::NewerVersion},
        {"a record whose header was removed", recordLines.mid(1).join('\n') + '\n',
         Kind::NotARecord},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = writeFile(dir, "x.record.jsonl", row.bytes);
        const RecordContent read = Record::read(path);
        EXPECT_FALSE(read.isUsable());
        ASSERT_EQ(read.check.problems.size(), 1);
        EXPECT_EQ(read.check.problems[0].kind, row.kind);
        RecordFile file(path);
        const std::optional<RecordProblem> refused = openRecord(file);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->kind, row.kind);
        EXPECT_EQ(readFile(path), row.bytes);
    }
}

TEST(Record, ARecordOfTheFormatBeforeTheChainIsReadAndContinued)
{
    // Lines as the format before the header wrote them, one skipped as damaged.
    RecordEntry old = entry("R-016", Outcome::Verified, settings(116));
    old.recordVersion = RecordEntry::LegacyVersion;
    old.message = QStringLiteral("wrote 19200 8N1, address 116, verified");
    RecordEntry stopped = entry("R-017", Outcome::NotVerified, settings(117));
    stopped.recordVersion = RecordEntry::LegacyVersion;
    // The write could not be verified, so the entry claims no settings for the unit afterwards.
    // This is what leaves the unit unsettled below.
    stopped.after = {};
    const QByteArray legacy = old.toLine() + '\n' + "garbage\n" + stopped.toLine() + '\n';
    QTemporaryDir dir;
    const QString path = writeFile(dir, "old.record.jsonl", legacy);

    RecordContent read = Record::read(path);
    EXPECT_TRUE(read.isUsable());
    EXPECT_FALSE(read.check.header);
    EXPECT_EQ(read.check.legacyEntries, 2);
    // Old lines carry no hashes, so there is no head until a header starts a chain.
    EXPECT_TRUE(read.check.head.isEmpty());
    ASSERT_EQ(read.check.problems.size(), 1);
    EXPECT_EQ(read.check.problems[0].kind, Kind::DamagedLine);
    // Its message is shown as it stands.
    EXPECT_EQ(FleetMessages::recordedOutcome(*read.state.unit("R-016")->last), old.message);
    // A write the old format recorded unconfirmed is a write this tool may have made.
    ASSERT_TRUE(read.state.unit("R-017")->unsettled);

    // Continued: a header after the old lines covers them, and the chain starts there.
    ASSERT_EQ(appendTo(path, {someEntries()[3]}), std::nullopt);
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith(legacy));
    const QList<QByteArray> lines = linesOf(bytes);
    const std::optional<RecordHeader> header = RecordHeader::fromLine(lines[3]);
    ASSERT_TRUE(header);
    // Here the hash covers all the bytes before the header, line feeds and the garbage line
    // included, and not just the one line before.
    EXPECT_EQ(header->previousSha256, sha(legacy));
    // Counts the lines that could be read as entries: three lines stand before the header, and the
    // garbage one is left out.
    EXPECT_EQ(header->legacyLines, 2);
    read = Record::read(path);
    EXPECT_FALSE(read.check.isDamaged());
    EXPECT_EQ(read.check.legacyEntries, 2);
    EXPECT_EQ(read.check.head.count, 1);
    EXPECT_EQ(read.state.unit("R-018")->last->outcome, Outcome::Unchanged);

    // From then on an edit of the old lines shows too.
    QByteArray edited = bytes;
    // The text sits in the stored message of the first old entry. The swap keeps the length and
    // leaves valid JSON, so only the hash in the header can show it.
    edited.replace("address 116", "address 161");
    EXPECT_TRUE(Record::parse(edited, path).check.isDamaged());
}

// Differs from a tear further down: no chain exists yet whose first new entry could set the piece
// aside. It is reported as torn while it is the end of the file, and as a damaged line of the old
// kind once the append has closed it; neither counts as damage to the chain.
TEST(Record, ARecordCutShortInItsFirstLineIsContinued)
{
    QTemporaryDir dir;
    const QByteArray torn = "{\"record_version\":1,\"time\":\"2026-05-03T10:";
    const QString path = writeFile(dir, "r.record.jsonl", torn);
    RecordContent read = Record::read(path);
    EXPECT_TRUE(read.isUsable());
    ASSERT_EQ(read.check.problems.size(), 1);
    EXPECT_EQ(read.check.problems[0].kind, Kind::TornLine);
    ASSERT_EQ(appendTo(path, {someEntries()[3]}), std::nullopt);
    read = Record::read(path);
    EXPECT_FALSE(read.check.isDamaged());
    EXPECT_EQ(read.check.head.count, 1);
    ASSERT_EQ(read.check.problems.size(), 1);
    EXPECT_EQ(read.check.problems[0].kind, Kind::DamagedLine);
}

TEST(Record, EntriesOfKindsALaterVersionAddsArePassedOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.record.jsonl");
    const QList<QByteArray> lines = writeRecord(path);
    // An operator's entry of a later version, chained like any other.
    QJsonObject other{{"kind", "operator"},
                      {"record_version", 2},
                      {"time", "2026-05-03T11:00:00.000Z"},
                      {"prev", QString::fromLatin1(sha(lines.last()))},
                      {"operator", "J. Doe"}};
    // The compact form has no line breaks, which a record of one entry per line depends on.
    const QByteArray line = QJsonDocument(other).toJson(QJsonDocument::Compact);
    QByteArray bytes = readFile(path) + line + '\n';
    writeFile(dir, "r.record.jsonl", bytes);
    const RecordContent read = Record::read(path);
    EXPECT_TRUE(read.isUsable());
    EXPECT_FALSE(read.check.isDamaged());
    // An entry of an unknown kind still counts in the chain, so the head moves on to it as the
    // fifth.
    EXPECT_EQ(read.check.head, (LedgerHead{5, sha(line)}));
    EXPECT_TRUE(read.check.hasUnknownKinds());
    // One row per unit: the intent and the outcome of R-016 share one, and the unknown entry adds
    // none.
    EXPECT_EQ(Report::build(read, nullptr).rows.size(), 3);
    // Only the version that knows them goes on with the record.
    RecordFile file(path);
    const std::optional<RecordProblem> refused = openRecord(file);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, Kind::UnknownKinds);
    EXPECT_EQ(readFile(path), bytes);
}

// The kind of file is checked before its content. Each row must be refused by reading and by
// opening alike, with an empty state and no file left open.
TEST(Record, OnlyARegularFileOfItsOwnIsTaken)
{
    using FileKind = RegularFile::Problem::Kind;
    QTemporaryDir dir;
    const QString target = dir.filePath("target.jsonl");
    writeRecord(target);
    const QByteArray good = readFile(target);
    const QString link = dir.filePath("link.record.jsonl");
    ASSERT_TRUE(QFile::link(target, link));
    const QString fifo = dir.filePath("fifo.record.jsonl");
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it plainly before looking at its kind would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.record.jsonl");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Sparse: as large as the limit allows and one byte more, without the disk space.
    const QString large = dir.filePath("large.record.jsonl");
    {
        // The file starts with the content of a good record, so its size is the reason for the
        // refusal. The inner block closes it, which also flushes the written bytes, before the
        // rows read it.
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write(good) == good.size());
        ASSERT_TRUE(file.resize(Record::MaxSize + 1));
    }

    const struct
    {
        const char *name;
        QString path;
        FileKind kind;
    } rows[] = {
        {"a symbolic link to a record", link, FileKind::SymbolicLink},
        {"a named pipe", fifo, FileKind::Pipe},
        {"a device", QStringLiteral("/dev/null"), FileKind::Device},
        {"a folder", folder, FileKind::Folder},
        {"a file beyond the size limit", large, FileKind::TooLarge},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const RecordContent content = Record::read(row.path);
        EXPECT_FALSE(content.isUsable());
        EXPECT_TRUE(content.state.isEmpty());
        ASSERT_EQ(content.check.problems.size(), 1);
        EXPECT_EQ(content.check.problems[0].file.kind, row.kind);
        EXPECT_FALSE(FleetMessages::recordProblem(content.check.problems[0]).isEmpty());

        RecordFile file(row.path);
        const std::optional<RecordProblem> refused = openRecord(file);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->file.kind, row.kind);
        EXPECT_FALSE(file.isOpen());
    }
    // Nothing went through the link.
    EXPECT_EQ(readFile(target), good);

    // Nothing at the path yet: a record to be started, whole with its header from the start.
    const QString fresh = dir.filePath("new.record.jsonl");
    EXPECT_TRUE(Record::read(fresh).isUsable());
    EXPECT_FALSE(Record::read(fresh).exists());
    RecordFile file(fresh);
    ASSERT_EQ(openRecord(file), std::nullopt);
    EXPECT_TRUE(RecordHeader::fromLine(readFile(fresh).chopped(1)));
}

// Covers two runs at once and two runs in turn. The first is refused because the record is held
// open, the second because its head has moved since it was read.
TEST(Record, OneRunAtATimeAndOnlyTheRecordItRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.record.jsonl");
    RecordFile first(path);
    ASSERT_EQ(openRecord(first), std::nullopt);
    RecordFile second(path);
    // Both objects live in one process, so the exclusion has to work between two openings and not
    // just between two processes; a lock that belongs to the process would let this one through.
    const std::optional<RecordProblem> refused = openRecord(second);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->file.kind, RegularFile::Problem::Kind::InUse);
    first.close();

    // Appended to after the set-up read it: another run was there.
    const LedgerCheck before = Record::read(path).check;
    ASSERT_EQ(appendTo(path, {someEntries()[3]}), std::nullopt);
    LedgerOpening opening;
    // The head as it was read when the record had no entry. One has been added since, so the head
    // found at opening is another and the run would be working from an outdated state.
    opening.expected = before.head;
    RecordFile late(path);
    const std::optional<RecordProblem> changed = late.open(header(), opening);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->kind, Kind::Changed);
}

// On Unix an open file can still be written after its name is gone or points elsewhere, so entries
// could vanish without any error. The record therefore has to compare the file at the path with
// the one it holds. The last row shows why it is not enough that something exists there.
TEST(Record, ARecordThatIsNoLongerThereTakesNothingMore)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("records");
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct
    {
        const char *name;
        // Does its harm to the record at the given path while a RecordFile still has it open.
        std::function<void(const QString &)> fault;
    } rows[] = {
        {"the record removed",
         [](const QString &path) {
             QFile::remove(path);
         }},
        {"the record renamed",
         [](const QString &path) {
             QFile::rename(path, path + QStringLiteral(".old"));
         }},
        {"its folder removed",
         [folder](const QString &) {
             QDir(folder).removeRecursively();
         }},
        {"another file put in its place",
         [](const QString &path) {
             QFile::remove(path);
             QFile file(path);
             file.open(QIODevice::WriteOnly);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one folder and one path. The folder is made again because the third row
        // removes it, and a file left by the row before is removed so that each starts with a new
        // record.
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/r.record.jsonl");
        QFile::remove(path);
        RecordFile file(path);
        ASSERT_EQ(openRecord(file), std::nullopt);
        QList<RecordEntry> entries{someEntries()[3]};
        // One append succeeds before the fault, so the refusals afterwards come from the fault and
        // not from the setting up.
        ASSERT_EQ(file.append(entries), std::nullopt);
        row.fault(path);
        // Before the next unit: the claim says so, and so does every append after it.
        const std::optional<RecordProblem> claim = file.claim(PlanUnit{}, QString());
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->kind, Kind::Replaced);
        // append returns a problem when it fails, so true means that the entry was refused.
        EXPECT_TRUE(file.append(entries));
        EXPECT_TRUE(FleetMessages::recordProblem(*claim).contains("no longer the file"));
    }
}

TEST(Record, EveryEntryOfARunSaysWhereWhenAndByWhom)
{
    Plan plan;
    plan.path = QStringLiteral("/plans/batch1.csv");
    plan.sha256 = PlanSha;
    // The unit's channel is left unset on purpose, so the planned settings below have none.
    PlanUnit unit;
    unit.unit = QStringLiteral("R-016");
    unit.address = 116;
    unit.line = DeviceModel::LineSettings{19200, Format::None8N1};
    unit.model = DeviceModel::Model::Kelvo915;
    const RecordContext context
        = RecordContext::current(QStringLiteral("ostrel-cli"), plan, QStringLiteral("Ana Li"));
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

    // The technician beside the system's user, in the line and read back from it; a line of the
    // version before the field, without it, reads as one without a technician.
    EXPECT_EQ(entry.operatorName, "Ana Li");
    RecordEntry outcome = entry;
    // This line is made without a RecordFile, so the hash that an append would give is set by
    // hand. Any well-formed one will do, since no chain is checked here.
    outcome.previousSha256 = PlanSha;
    outcome.time = at("2026-05-03T10:32:07Z");
    const QByteArray line = outcome.toLine();
    EXPECT_TRUE(line.contains(",\"operator\":\"Ana Li\",")) << line.toStdString();
    // The fallback to an empty entry makes a line that cannot be read fail the comparison instead
    // of dereferencing an empty optional.
    EXPECT_EQ(RecordEntry::fromLine(line).value_or(RecordEntry{}).operatorName, "Ana Li");
    QByteArray before = line;
    // The field is cut out with the comma before it, which leaves valid JSON because it stands
    // between other fields.
    before.replace(",\"operator\":\"Ana Li\"", "");
    const std::optional<RecordEntry> older = RecordEntry::fromLine(before);
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->operatorName.isEmpty());
    EXPECT_EQ(older->user, entry.user);

    // A name is taken as the technician typed it, within what a report can show as text.
    for (const char *name : {"Ana Li", "李安娜", "T-7"})
        EXPECT_TRUE(RecordContext::isUsableOperator(QString::fromUtf8(name))) << name;
    // Refused are empty and blank names, a leading space, a tab, names starting with = or @, which
    // spreadsheets can take for a formula, and a name of 67 characters, over the limit of 64.
    for (const char *name : {"", " ", "=cmd()", "@me", "Ana\tLi", " Ana",
                             "a-name-longer-than-sixty-four-characters-is-no-name-for-a-report-xx"})
        EXPECT_FALSE(RecordContext::isUsableOperator(QString::fromUtf8(name))) << name;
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

// Holds the fast parser to Qt's own result. It may decline a text, which leaves it to Qt, but must
// not give a different time. The accepted form is strict: UTC with Z, a T between date and time,
// exactly three digits of milliseconds, and no date before 1970.
TEST(Record, TimesInTheRecordsOwnFormAreReadAtOnceAsQtReadsThem)
{
    // Every day of years around the calendar's leap rules, at both ends of the day.
    for (const int year : {1970, 1999, 2000, 2024, 2026, 2100, 2400, 9999}) {
        // Among the years, 2000 and 2400 are leap years as multiples of 400, 2100 is not although
        // 4 divides it, and 1999 is a common year. The loop ends when adding a day leaves the
        // year. In all 2923 days are tried at three times each; the ASSERTs stop at the first
        // mismatch and so avoid thousands of messages.
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            for (const char *clock : {"00:00:00.000", "23:59:59.999", "10:32:07.412"}) {
                const QByteArray text = day.toString(Qt::ISODate).toLatin1() + 'T' + clock + 'Z';
                const std::optional<QDateTime> fast = RecordJson::exactTime(text);
                ASSERT_TRUE(fast) << text.constData();
                const QDateTime qt
                    = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
                ASSERT_EQ(*fast, qt) << text.constData();
                // Two QDateTime values compare equal when they mean the same moment, even if one
                // is local and the other UTC, so the time spec needs its own check.
                ASSERT_EQ(fast->timeSpec(), qt.timeSpec()) << text.constData();
            }
        }
    }
    // Whatever is not that form, or no day of the calendar, is left to Qt.
    for (const char *text :
         {"2026-02-29T10:00:00.000Z", "2100-02-29T10:00:00.000Z", "2026-04-31T10:00:00.000Z",
          "2026-05-03T24:00:00.000Z", "2026-05-03T10:60:00.000Z", "2026-05-03T10:00:60.000Z",
          "2026-13-03T10:00:00.000Z", "2026-05-00T10:00:00.000Z", "1969-12-31T23:59:59.999Z",
          "2026-05-03T10:32:07.412+02:00", "2026-05-03T10:32:07Z", "2026-05-03 10:32:07.412Z",
          "2026-05-03T10:32:07.41xZ", "+026-05-03T10:32:07.412Z"})
        EXPECT_FALSE(RecordJson::exactTime(QByteArrayView(text, qsizetype(std::strlen(text)))))
            << text;
}
