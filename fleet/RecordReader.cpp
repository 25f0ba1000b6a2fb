#include "fleet/RecordReader.h"

#include "fleet/Plan.h"

#include <cstring>

namespace {

// More units than a plan holds; a damaged record names at most this many it cannot vouch for.
constexpr qsizetype MaxUnvouched = 65536;
// A record's first lines are whole but for one cut short; more that are no entry make no record.
constexpr qsizetype MaxStartLines = 16;

bool isBlank(const QByteArray &line)
{
    return line.trimmed().isEmpty();
}

} // namespace

RecordReader::RecordReader(const QString &path, Visit visit)
    : m_path(path)
    , m_visit(std::move(visit))
{
    m_check.exists = true;
}

void RecordReader::feed(const char *data, qsizetype size)
{
    qsizetype start = 0;
    while (start < size && !m_refused) {
        const char *end = static_cast<const char *>(std::memchr(data + start, '\n', size - start));
        const qsizetype stop = end ? end - data : size;
        const qsizetype length = stop - start;
        m_lineHash.addData(QByteArrayView(data + start, length));
        if (!m_overlong) {
            if (m_line.size() + length > Record::MaxLineLength) {
                // Too long for an entry: hashed on, never kept. Before the chain its bytes
                // still belong to what the header will cover.
                m_overlong = true;
                if (m_phase != Phase::Chained) {
                    m_legacyHash.addData(m_line);
                    m_legacyHash.addData(QByteArrayView(data + start, length));
                }
                m_line.clear();
            } else {
                m_line.append(data + start, length);
            }
        } else if (m_phase != Phase::Chained) {
            m_legacyHash.addData(QByteArrayView(data + start, length));
        }
        m_lineOpen = true;
        start = stop;
        if (end) {
            endLine(true);
            ++start;
        }
    }
}

LedgerCheck RecordReader::finish()
{
    if (!m_refused && m_lineOpen)
        endLine(false);
    if (!m_refused && m_phase == Phase::Start)
        settleStart(false);
    if (!m_refused)
        settlePending(nullptr);
    if (!m_refused && m_unknownKinds > 0)
        problem(RecordProblem::Kind::UnknownKinds, m_firstUnknownLine, m_unknownKinds);
    m_check.head.sha256 = m_lastSha256;
    m_check.unvouched.sort();
    return m_check;
}

QByteArray RecordReader::legacySha256(bool openLineEnded)
{
    if (openLineEnded)
        m_legacyHash.addData("\n");
    return m_legacyHash.result().toHex();
}

void RecordReader::endLine(bool ended)
{
    ++m_lineNumber;
    const QByteArray sha = m_lineHash.result().toHex();
    m_lineHash.reset();
    const QByteArray line = std::exchange(m_line, {});
    const bool overlong = std::exchange(m_overlong, false);
    // The last line stays open unless its line end came.
    m_lineOpen = !ended;
    if (overlong) {
        // No entry, whatever it holds.
        if (m_phase == Phase::Chained) {
            lineInChain({}, sha, ended, true);
            return;
        }
        if (ended)
            m_legacyHash.addData("\n");
        if (m_phase == Phase::Start && m_startLines.isEmpty())
            return refuse(RecordProblem::Kind::NotARecord);
        if (m_phase == Phase::Start) {
            m_startLines << std::pair(m_lineNumber, ended);
            m_linesBeforeChain = true;
            return;
        }
        problem(ended ? RecordProblem::Kind::DamagedLine : RecordProblem::Kind::TornLine,
                m_lineNumber);
        return;
    }
    if (m_phase == Phase::Chained) {
        lineInChain(line, sha, ended, false);
        return;
    }
    lineBeforeChain(line, sha, ended);
}

void RecordReader::lineBeforeChain(const QByteArray &line, const QByteArray &sha, bool ended)
{
    const auto coverLine = [&] {
        m_legacyHash.addData(line);
        if (ended)
            m_legacyHash.addData("\n");
    };
    if (isBlank(line)) {
        coverLine();
        return;
    }
    if (const std::optional<RecordHeader> header = RecordHeader::fromLine(line)) {
        if (header->recordVersion > RecordEntry::FormatVersion)
            return refuse(RecordProblem::Kind::NewerVersion, header->recordVersion);
        settleStart(true);
        m_check.header = header;
        m_check.headerSha256 = sha;
        const QByteArray covered
            = m_linesBeforeChain ? m_legacyHash.result().toHex() : QByteArray();
        // The header names what came before it: nothing for a record started new.
        if (header->previousSha256 != covered || header->legacyLines != m_legacyLines)
            damage(RecordProblem::Kind::ChainBroken, m_lineNumber);
        m_phase = Phase::Chained;
        m_lastSha256 = sha;
        m_lastLine = m_lineNumber;
        return;
    }
    std::optional<RecordEntry> entry = RecordEntry::fromLine(line);
    if (entry && entry->recordVersion == RecordEntry::LegacyVersion) {
        settleStart(true);
        coverLine();
        m_phase = Phase::Legacy;
        m_linesBeforeChain = true;
        ++m_legacyLines;
        ++m_check.legacyEntries;
        m_visit(*entry);
        return;
    }
    coverLine();
    if (m_phase == Phase::Start) {
        // A line that may be a record's, cut short or damaged: whether the file is a record at
        // all is known from its first whole entry or header.
        if (!line.startsWith('{') || entry || m_startLines.size() >= MaxStartLines)
            return refuse(RecordProblem::Kind::NotARecord);
        m_startLines << std::pair(m_lineNumber, ended);
        m_linesBeforeChain = true;
        return;
    }
    // An entry of the chain before its header: the header was removed.
    if (entry)
        damage(RecordProblem::Kind::NotAnEntry, m_lineNumber);
    else
        problem(ended ? RecordProblem::Kind::DamagedLine : RecordProblem::Kind::TornLine,
                m_lineNumber);
}

void RecordReader::settleStart(bool isRecord)
{
    const QList<std::pair<int, bool>> lines = std::exchange(m_startLines, {});
    if (!isRecord) {
        // A file that is one line cut short as it was written is a record begun, not yet whole.
        if (lines.size() == 1 && !lines.first().second) {
            problem(RecordProblem::Kind::TornLine, lines.first().first);
            return;
        }
        if (!lines.isEmpty())
            refuse(RecordProblem::Kind::NotARecord);
        return;
    }
    for (const auto &[number, ended] : lines)
        problem(ended ? RecordProblem::Kind::DamagedLine : RecordProblem::Kind::TornLine, number);
}

void RecordReader::lineInChain(const QByteArray &line, const QByteArray &sha, bool ended,
                               bool overlong)
{
    if (!overlong && isBlank(line))
        return;
    std::optional<RecordEntry> entry;
    if (!overlong)
        entry = RecordEntry::fromLine(line);
    if (!entry || entry->recordVersion == RecordEntry::LegacyVersion) {
        settlePending(nullptr);
        if (!ended) {
            // The last line, cut short as it was written: set aside, no damage.
            problem(RecordProblem::Kind::TornLine, m_lineNumber);
            m_tornSha256 = sha;
            return;
        }
        m_pending = Pending{m_lineNumber, sha};
        return;
    }
    const bool follows = entry->previousSha256 == m_lastSha256;
    const bool setAside = m_pending && entry->setAsideSha256 == m_pending->sha256;
    settlePending(&*entry);
    if (!follows || (!entry->setAsideSha256.isEmpty() && !setAside))
        damage(RecordProblem::Kind::ChainBroken, m_lineNumber, m_lastLine);
    m_lastSha256 = sha;
    m_lastLine = m_lineNumber;
    const qint64 sequence = ++m_check.head.count;
    if (entry->kind == EntryKind::Other) {
        if (m_unknownKinds++ == 0)
            m_firstUnknownLine = m_lineNumber;
    } else if (m_damaged) {
        const QString key = PlanText::unitKey(entry->unit);
        if (m_unvouched.size() < MaxUnvouched && !m_unvouched.contains(key)) {
            m_unvouched.insert(key);
            m_check.unvouched << entry->unit;
        }
    }
    entry->sequence = sequence;
    entry->sha256 = sha;
    m_visit(*entry);
}

void RecordReader::settlePending(const RecordEntry *next)
{
    if (!m_pending)
        return;
    const Pending pending = *std::exchange(m_pending, std::nullopt);
    if (next && next->setAsideSha256 == pending.sha256 && next->previousSha256 == m_lastSha256) {
        problem(RecordProblem::Kind::TornLine, pending.line);
        return;
    }
    damage(RecordProblem::Kind::NotAnEntry, pending.line);
}

void RecordReader::damage(RecordProblem::Kind kind, int line, int otherLine)
{
    m_damaged = true;
    if (m_check.damageCount++ >= LedgerCheck::MaxListedDamage)
        return;
    RecordProblem problem;
    problem.kind = kind;
    problem.path = m_path;
    problem.line = line;
    problem.otherLine = otherLine;
    m_check.problems << problem;
}

void RecordReader::problem(RecordProblem::Kind kind, int line, qint64 number)
{
    // Lines set aside and skipped are listed no further than damage is.
    if (kind != RecordProblem::Kind::UnknownKinds
        && m_check.problems.size() >= 2 * LedgerCheck::MaxListedDamage)
        return;
    RecordProblem problem;
    problem.kind = kind;
    problem.path = m_path;
    problem.line = line;
    problem.number = number;
    m_check.problems << problem;
}

void RecordReader::refuse(RecordProblem::Kind kind, qint64 number)
{
    m_refused = true;
    m_check.problems.clear();
    m_check.damageCount = 0;
    m_check.unvouched.clear();
    problem(kind, m_lineNumber, number);
}
