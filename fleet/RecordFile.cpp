#include "fleet/RecordFile.h"

#include "fleet/RecordReader.h"

#include "utils/Sha256.h"

#include <csignal>

namespace {

// Pieces a record is read in: large enough to read quickly, small enough to hold at once.
constexpr qint64 ReadPiece = 256 * 1024;

} // namespace

std::unique_ptr<Ledger> openLedgerAt(const QString &path)
{
    return std::make_unique<RecordFile>(path);
}

RecordFile::RecordFile(const QString &path)
    : m_path(path)
{ }

RecordFile::~RecordFile()
{
    close();
}

void RecordFile::close()
{
    m_appender.close();
}

RecordProblem RecordFile::problem(RecordProblem::Kind kind) const
{
    RecordProblem problem;
    problem.kind = kind;
    problem.path = m_path;
    return problem;
}

RecordProblem RecordFile::fileProblem(const RegularFile::Problem &file) const
{
    RecordProblem problem = this->problem(RecordProblem::Kind::File);
    problem.file = file;
    return problem;
}

std::optional<RecordProblem> RecordFile::fail(const RecordProblem &problem)
{
    if (!m_failure)
        m_failure = problem;
    return m_failure;
}

std::optional<RecordProblem> RecordFile::refuse(const RecordProblem &problem)
{
    m_appender.close();
    return problem;
}

namespace {

// Reads the record at path through reader; a problem when it cannot be read.
std::optional<RegularFile::Problem> readThrough(const QString &path, RecordReader &reader,
                                                bool &exists)
{
    RegularFile::Reader file;
    const RegularFile::Problem opened = file.open(path, RegularFile::Links::Refused);
    exists = opened.kind != RegularFile::Problem::Kind::Missing;
    if (!exists)
        return std::nullopt;
    if (!opened.isNone())
        return opened;
    RegularFile::Problem tooLarge;
    tooLarge.kind = RegularFile::Problem::Kind::TooLarge;
    tooLarge.path = path;
    tooLarge.limit = Record::MaxSize;
    if (file.size() > Record::MaxSize)
        return tooLarge;
    QByteArray piece(ReadPiece, Qt::Uninitialized);
    qint64 total = 0;
    while (!reader.isRefused()) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return file.problem();
        if (n == 0)
            break;
        // A file that grew past the limit since it was opened.
        total += n;
        if (total > Record::MaxSize)
            return tooLarge;
        reader.feed(piece.constData(), qsizetype(n));
    }
    return std::nullopt;
}

} // namespace

LedgerCheck RecordFile::stream(const std::function<void(const RecordEntry &)> &visit)
{
    RecordReader reader(m_path, visit);
    bool exists = false;
    if (const std::optional<RegularFile::Problem> failed = readThrough(m_path, reader, exists)) {
        LedgerCheck check;
        check.exists = true;
        check.problems << fileProblem(*failed);
        return check;
    }
    if (!exists)
        return {};
    return reader.finish();
}

std::optional<RecordProblem> RecordFile::open(const RecordHeader &given,
                                              const LedgerOpening &opening)
{
    // Every header this file makes is its record's own.
    RecordHeader header = given;
    if (header.id.isNull())
        header.id = QUuid::createUuid();
#ifdef SIGXFSZ
    // A record that reaches the file size limit fails its write, which the run reports; the
    // signal would end the program with the units' outcomes unsaid.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    close();
    m_failure.reset();
    // A run asks its state what a unit holds, never for the words of an outcome.
    m_state = LedgerState(LedgerState::Facts::Dropped);
    m_setAside.clear();

    // What stands at the path is looked at first: only nothing there makes a new record, and
    // one is never found without its header, for it is made whole under another name.
    bool created = false;
    RegularFile::Reader looked;
    if (const RegularFile::Problem there = looked.open(m_path, RegularFile::Links::Refused);
        there.kind == RegularFile::Problem::Kind::Missing) {
        const RegularFile::Problem made = RegularFile::createWhole(m_path, header.toLine() + '\n');
        if (made.isNone())
            created = true;
        else if (made.kind != RegularFile::Problem::Kind::Exists)
            return fileProblem(made);
    } else if (!there.isNone()) {
        return fileProblem(there);
    }
    looked.close();

    if (const RegularFile::Problem opened = m_appender.open(m_path, Record::MaxSize);
        !opened.isNone())
        return refuse(fileProblem(opened));

    // Read through again under the lock: what the run goes on from is what is there now.
    RecordReader reader(m_path, [this](const RecordEntry &entry) { m_state.add(entry); });
    bool exists = false;
    if (const std::optional<RegularFile::Problem> failed = readThrough(m_path, reader, exists))
        return refuse(fileProblem(*failed));
    const LedgerCheck check = reader.finish();
    for (const RecordProblem &found : check.problems) {
        if (found.kind == RecordProblem::Kind::NotARecord
            || found.kind == RecordProblem::Kind::NewerVersion
            || found.kind == RecordProblem::Kind::UnknownKinds
            || (found.isDamage() && !opening.damageOk))
            return refuse(found);
    }
    if (!created
        && (check.head != opening.expected || check.legacyEntries != opening.expectedLegacyEntries))
        return refuse(problem(RecordProblem::Kind::Changed));
    if (!m_appender.isAtPath())
        return refuse(problem(RecordProblem::Kind::Replaced));

    m_head = check.head;
    if (!check.header) {
        // A record of the format before the chain, or an empty file: the header comes now,
        // covering every line before it.
        RecordHeader continued = header;
        if (reader.hasLinesBeforeChain()) {
            continued.previousSha256 = reader.legacySha256(reader.lastLineOpen());
            continued.legacyLines = reader.legacyLines();
        }
        const QByteArray line = continued.toLine();
        if (const RegularFile::Problem written = m_appender.append(line + '\n'); !written.isNone())
            return refuse(fileProblem(written));
        m_head = {0, Sha256::hash(line).toHex()};
    } else {
        m_setAside = reader.tornSha256();
    }
    return std::nullopt;
}

std::optional<RecordProblem> RecordFile::stillHere()
{
    if (m_failure)
        return m_failure;
    if (!m_appender.isOpen())
        return fail(fileProblem({RegularFile::Problem::Kind::WriteFailed, m_path, 0, {}}));
    if (!m_appender.isAtPath())
        return fail(problem(RecordProblem::Kind::Replaced));
    return std::nullopt;
}

std::optional<RecordProblem> RecordFile::claim(const PlanUnit &unit, const QString &port)
{
    Q_UNUSED(unit);
    Q_UNUSED(port);
    return stillHere();
}

std::optional<RecordProblem> RecordFile::append(QList<RecordEntry> &entries)
{
    if (const std::optional<RecordProblem> gone = stillHere())
        return gone;
    LedgerHead head = m_head;
    QByteArray setAside = m_setAside;
    QByteArray lines;
    for (RecordEntry &entry : entries) {
        entry.recordVersion = RecordEntry::FormatVersion;
        entry.previousSha256 = head.sha256;
        entry.setAsideSha256 = std::exchange(setAside, {});
        const QByteArray line = entry.toLine();
        entry.sha256 = Sha256::hash(line).toHex();
        entry.sequence = ++head.count;
        head.sha256 = entry.sha256;
        lines += line + '\n';
    }
    if (const RegularFile::Problem written = m_appender.append(lines); !written.isNone())
        return fail(fileProblem(written));
    // The lines went into the file that was opened: whether it is still the record is known
    // only now.
    if (!m_appender.isAtPath())
        return fail(problem(RecordProblem::Kind::Replaced));
    m_head = head;
    m_setAside.clear();
    for (const RecordEntry &entry : std::as_const(entries))
        m_state.add(entry);
    return std::nullopt;
}
