/*
 * Reads a record's entries one by one into a LedgerState and sorts what the check found into
 * damage, passing trouble and refusal. read() offers a RecordFile as a stream to readThrough(),
 * which can also look for a head kept earlier; parse() feeds bytes in hand to a RecordReader.
 * entries() and outcomes() return lists instead of a state.
 */
#include "fleet/Record.h"

#include "fleet/RecordFile.h"
#include "fleet/RecordReader.h"

namespace {

const QString CsvSuffix = QStringLiteral(".csv");
const QString RecordSuffix = QStringLiteral(".record.jsonl");
constexpr int Sha256HexLength = 64;

} // namespace

QString LedgerHead::text() const
{
    return QStringLiteral("%1:%2").arg(count).arg(QString::fromLatin1(sha256));
}

std::optional<LedgerHead> LedgerHead::fromText(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    // Covers both a missing colon (-1) and a missing count (0).
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    LedgerHead head;
    head.count = text.left(colon).toLongLong(&ok);
    // Lower case matters: readThrough() compares the hash byte for byte with the entry's.
    const QString sha = text.mid(colon + 1).trimmed().toLower();
    // A count that is no number or overflows leaves ok false. The text of a head without a hash,
    // "0:", is not read back, since its hash part is empty.
    if (!ok || head.count < 0 || sha.size() != Sha256HexLength
        || !std::all_of(sha.begin(), sha.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           }))
        return std::nullopt;
    head.sha256 = sha.toLatin1();
    return head;
}

bool RecordProblem::isDamage() const
{
    return kind == Kind::ChainBroken || kind == Kind::NotAnEntry || kind == Kind::HeadBeyondEnd
        || kind == Kind::HeadDiffers;
}

bool RecordProblem::isUnreachable() const
{
    return kind == Kind::Server && server.isUnreachable();
}

bool RecordProblem::isPassing() const
{
    return kind == Kind::Taken || kind == Kind::ClaimLost || isUnreachable();
}

bool RecordProblem::refusesRecord() const
{
    // Server refuses the record even when isPassing() holds for it. A new kind that makes a record
    // unusable must be listed here, or the default lets it through.
    switch (kind) {
    case Kind::File:
    case Kind::NotARecord:
    case Kind::NewerVersion:
    case Kind::UnknownKinds:
    case Kind::Connection:
    case Kind::ModuleMissing:
    case Kind::Server:
    case Kind::Schema:
    case Kind::PlanUnknown:
        return true;
    default:
        return false;
    }
}

bool LedgerCheck::isUsable() const
{
    // Entries of kinds a newer version wrote are passed over by a report; only a run refuses.
    return std::none_of(problems.begin(), problems.end(), [](const RecordProblem &problem) {
        return problem.refusesRecord() && problem.kind != RecordProblem::Kind::UnknownKinds;
    });
}

// Kept apart from isUsable() so that a run can refuse what a report accepts;
// ProvisionSetup::recordRefused() asks both.
bool LedgerCheck::hasUnknownKinds() const
{
    return std::any_of(problems.begin(), problems.end(), [](const RecordProblem &problem) {
        return problem.kind == RecordProblem::Kind::UnknownKinds;
    });
}

namespace Record {

QString pathBeside(const QString &planPath)
{
    QString base = planPath;
    // Only one ending is cut: "batch1.v2" becomes "batch1.v2.record.jsonl".
    if (base.endsWith(CsvSuffix, Qt::CaseInsensitive))
        base.chop(CsvSuffix.size());
    return base + RecordSuffix;
}

RecordContent read(const QString &path, const std::optional<LedgerHead> &expect,
                   LedgerState::Facts facts)
{
    RecordFile file(path);
    return readThrough(
        path,
        [&file](const std::function<void(const RecordEntry &)> &visit) {
            return file.stream(visit);
        },
        expect, facts);
}

RecordContent readThrough(const QString &path, const Stream &stream,
                          const std::optional<LedgerHead> &expect, LedgerState::Facts facts)
{
    RecordContent content;
    content.path = path;
    content.state = LedgerState(facts);
    QByteArray kept;
    content.check = stream([&](const RecordEntry &entry) {
        content.state.add(entry);
        // The record may have grown since the head was kept. For a head of 12 in a record of 15
        // entries, the hash of entry 12 is the one to compare, not the last.
        if (expect && entry.sequence == expect->count)
            kept = entry.sha256;
    });
    if (!expect || !content.check.isUsable())
        return content;
    // No entry stands for a count of 0; such a head names the header's line.
    if (expect->count == 0)
        kept = content.check.headerSha256;
    RecordProblem problem;
    problem.path = path;
    problem.head = *expect;
    // Tested before the hash: in a shorter record kept is still empty and would be reported as
    // HeadDiffers.
    if (content.check.head.count < expect->count) {
        problem.kind = RecordProblem::Kind::HeadBeyondEnd;
        problem.number = content.check.head.count;
    } else if (kept != expect->sha256) {
        problem.kind = RecordProblem::Kind::HeadDiffers;
    } else {
        return content;
    }
    // isDamaged() looks at the count, not the list, so both must change together. The record stays
    // usable, as neither kind refuses it.
    ++content.check.damageCount;
    content.check.problems << problem;
    return content;
}

RecordContent parse(const QByteArray &data, const QString &path)
{
    RecordContent content;
    content.path = path;
    RecordReader reader(path, [&](const RecordEntry &entry) { content.state.add(entry); });
    reader.feed(data.constData(), data.size());
    content.check = reader.finish();
    return content;
}

QList<RecordEntry> entries(const QString &path, LedgerCheck *check)
{
    QList<RecordEntry> all;
    RecordFile file(path);
    // The entries are gathered whether or not the record is usable; a caller that passes no check
    // cannot tell an empty record from a refused one.
    const LedgerCheck found = file.stream([&](const RecordEntry &entry) { all << entry; });
    if (check)
        *check = found;
    return all;
}

QList<RecordEntry> outcomes(const QString &path)
{
    QList<RecordEntry> all;
    // The list lives only for this loop, so its entries can be moved out instead of copied.
    for (RecordEntry &entry : entries(path))
        if (entry.kind == EntryKind::Outcome)
            all << std::move(entry);
    return all;
}

} // namespace Record
