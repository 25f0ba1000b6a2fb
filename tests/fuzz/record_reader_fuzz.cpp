// The record reader and its chain verification on any bytes, cut into pieces anywhere: read in
// one piece or in two, a record says the same (head, problems, entries); the head counts the
// chained entries read; damage is only ever found in a record; every problem can be worded;
// and a record a writer would make of the entries read verifies whole. Every line is also read
// both ways a line can be: in place (JsonView) and by QJsonDocument, which must agree on
// whether it is an entry or a header and on all it says; what JsonView is sure of,
// QJsonDocument reads alike. The chain's hash is Qt's, whatever the pieces it is given in.

#include "fleet/FleetMessages.h"
#include "fleet/LedgerState.h"
#include "fleet/RecordReader.h"
#include "utils/JsonView.h"
#include "utils/Sha256.h"

#include <QJsonDocument>

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

struct Reading
{
    LedgerCheck check;
    QList<QByteArray> lines;
    qint64 chained = 0;
};

Reading readIn(const QByteArray &data, qsizetype cut)
{
    Reading reading;
    RecordReader reader(QStringLiteral("fuzz.record.jsonl"), [&](const RecordEntry &entry) {
        reading.lines << entry.toLine();
        if (entry.sequence > 0) {
            check(entry.sequence == ++reading.chained, "chained entries are numbered in order");
            check(entry.sha256.size() == 64, "a chained entry knows its line's hash");
        }
    });
    reader.feed(data.constData(), cut);
    reader.feed(data.constData() + cut, data.size() - cut);
    reading.check = reader.finish();
    return reading;
}

QList<std::pair<int, int>> kindsAndLines(const LedgerCheck &check)
{
    QList<std::pair<int, int>> found;
    for (const RecordProblem &problem : check.problems)
        found << std::pair(int(problem.kind), problem.line);
    return found;
}

// The entries read, written again as a writer chains them after a new header.
QByteArray rechained(const QList<QByteArray> &lines)
{
    RecordHeader header;
    header.created = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QByteArray previous = header.toLine();
    QByteArray data = previous + '\n';
    for (const QByteArray &line : lines) {
        std::optional<RecordEntry> entry = RecordEntry::fromLine(line);
        if (!entry || entry->kind == EntryKind::Other)
            continue;
        entry->recordVersion = RecordEntry::FormatVersion;
        entry->previousSha256
            = QCryptographicHash::hash(previous, QCryptographicHash::Sha256).toHex();
        entry->setAsideSha256.clear();
        previous = entry->toLine();
        data += previous + '\n';
    }
    return data;
}

// The same entry or none, however the line was read.
void checkBothWays(const QByteArray &line)
{
    JsonView view;
    if (view.parse(line)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        check(error.error == QJsonParseError::NoError && document.isObject(),
              "what JsonView reads, QJsonDocument reads");
        check(view.root().toJson() == QJsonValue(document.object()),
              "JsonView reads a line as QJsonDocument does");
    }
    const std::optional<RecordEntry> fast = RecordEntry::fromLine(line);
    const std::optional<RecordEntry> whole = RecordEntry::fromWholeLine(line);
    check(fast.has_value() == whole.has_value(), "both readings take the same lines as entries");
    if (fast && whole) {
        check(fast->toLine() == whole->toLine(), "both readings find the same entry");
        check(fast->kindName == whole->kindName && fast->message == whole->message
                  && bool(fast->facts) == bool(whole->facts) && fast->time == whole->time
                  && fast->time.timeSpec() == whole->time.timeSpec(),
              "both readings find the same entry, unwritten parts too");
    }
    const std::optional<RecordHeader> fastHeader = RecordHeader::fromLine(line);
    const std::optional<RecordHeader> wholeHeader = RecordHeader::fromWholeLine(line);
    check(fastHeader.has_value() == wholeHeader.has_value(),
          "both readings take the same lines as headers");
    if (fastHeader && wholeHeader) {
        RecordHeader a = *fastHeader;
        RecordHeader b = *wholeHeader;
        // A newer version's header is read but not written as it came.
        check(a.recordVersion == b.recordVersion, "both readings find the same header version");
        a.recordVersion = b.recordVersion = RecordEntry::FormatVersion;
        check(a.toLine() == b.toLine(), "both readings find the same header");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray data(reinterpret_cast<const char *>(bytes + 1), qsizetype(size - 1));
    const qsizetype cut = data.isEmpty() ? 0 : qsizetype(bytes[0]) * data.size() / 255;

    for (const QByteArray &line : data.split('\n'))
        checkBothWays(line);
    Sha256 hashed;
    hashed.addData(QByteArrayView(data).first(cut));
    hashed.addData(QByteArrayView(data).sliced(cut));
    check(hashed.result() == QCryptographicHash::hash(data, QCryptographicHash::Sha256),
          "the chain's hash is SHA-256");

    const Reading whole = readIn(data, data.size());
    const Reading pieces = readIn(data, cut);
    check(whole.check.head == pieces.check.head, "the head does not depend on the pieces");
    check(kindsAndLines(whole.check) == kindsAndLines(pieces.check),
          "the problems do not depend on the pieces");
    check(whole.lines == pieces.lines, "the entries do not depend on the pieces");
    check(whole.check.head.count == whole.chained, "the head counts the chained entries");
    check(!whole.check.isDamaged() || whole.check.header || whole.check.legacyEntries > 0,
          "damage is only found in a record");
    check(whole.check.isUsable() || whole.lines.isEmpty() || whole.check.legacyEntries > 0
              || whole.check.head.count > 0,
          "a file refused at its first line gives no entries");
    for (const RecordProblem &problem : whole.check.problems)
        check(!FleetMessages::recordProblem(problem).isEmpty(), "every problem can be worded");

    LedgerState state;
    for (const QByteArray &line : whole.lines)
        if (const std::optional<RecordEntry> entry = RecordEntry::fromLine(line))
            state.add(*entry);

    // What a writer makes of the entries verifies whole.
    const QByteArray again = rechained(whole.lines);
    const Reading reread = readIn(again, again.size());
    check(!reread.check.isDamaged(), "a chain a writer makes verifies");
    check(reread.check.isUsable(), "a chain a writer makes is a record");
    return 0;
}
