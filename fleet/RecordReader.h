#pragma once

#include "fleet/Record.h"

#include "utils/Sha256.h"

#include <functional>

// Reads a record's bytes as they come, a piece at a time, and verifies its chain on the way:
// each line is hashed, each entry's previousSha256 held against the line before it, lines cut
// short and set aside told from damage. Only the line being read is held, at most
// Record::MaxLineLength of it; a longer line is hashed and counted, never kept.
class RecordReader
{
public:
    // visit is called for each whole entry in the record's order (the header aside), its
    // sequence and sha256 set (none for an entry of the format before the chain).
    using Visit = std::function<void(const RecordEntry &entry)>;

    RecordReader(const QString &path, Visit visit);

    void feed(const char *data, qsizetype size);
    // The end of the file: what the check found.
    LedgerCheck finish();
    // The file is of no use: nothing more is read from it.
    bool isRefused() const { return m_refused; }

    // For a writer that goes on from the end, once finished: the last line has no line end,
    // and (when it is a line cut short within the chain) the SHA-256 of what there is of it.
    bool lastLineOpen() const { return m_lineOpen; }
    QByteArray tornSha256() const { return m_tornSha256; }
    // No header yet: the SHA-256 of every byte read, and how many lines of the format before
    // the chain there are, for the header that continues them.
    // openLineEnded: the writer ends the open last line first, and the header covers that too.
    QByteArray legacySha256(bool openLineEnded);
    qint64 legacyLines() const { return m_legacyLines; }
    // Lines of a record came before the header (or there is none yet): the header covers them.
    bool hasLinesBeforeChain() const { return m_linesBeforeChain; }

private:
    enum class Phase { Start, Legacy, Chained };

    void endLine(bool ended);
    void lineBeforeChain(const QByteArray &line, const QByteArray &sha, bool ended);
    void lineInChain(const QByteArray &line, const QByteArray &sha, bool ended, bool overlong);
    // A line within the chain that is no entry of it: set aside by the next entry, or damage.
    void settlePending(const RecordEntry *next);
    // Lines at the start that may be a record's: told as lines skipped once the file shows it
    // is one, or the file refused.
    void settleStart(bool isRecord);
    void damage(RecordProblem::Kind kind, int line, int otherLine = 0);
    void problem(RecordProblem::Kind kind, int line, qint64 number = 0);
    void refuse(RecordProblem::Kind kind, qint64 number = 0);

    QString m_path;
    Visit m_visit;
    LedgerCheck m_check;
    Phase m_phase = Phase::Start;
    bool m_refused = false;

    // The line being read: its bytes (up to the limit), its hash, its number.
    QByteArray m_line;
    bool m_overlong = false;
    Sha256 m_lineHash;
    int m_lineNumber = 0;
    bool m_lineOpen = false;

    Sha256 m_legacyHash;
    qint64 m_legacyLines = 0;
    bool m_linesBeforeChain = false;

    // The last whole line of the chain (header or entry): its hash and number.
    QByteArray m_lastSha256;
    int m_lastLine = 0;
    // A line within the chain that is no entry, until the next entry says whether it was set
    // aside.
    struct Pending
    {
        int line = 0;
        QByteArray sha256;
    };
    std::optional<Pending> m_pending;
    QByteArray m_tornSha256;
    bool m_damaged = false;
    qint64 m_unknownKinds = 0;
    int m_firstUnknownLine = 0;
    QSet<QString> m_unvouched;
    // The lines before the first entry or header that may be a record's: number and ended.
    QList<std::pair<int, bool>> m_startLines;
};
