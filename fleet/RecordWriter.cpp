/*
 * Turns record entries into lines and passes them to the locked, append-only file in m_file,
 * translating its failures into record problems; open must succeed before append, which otherwise
 * reports a failed write.
 */
#include "fleet/RecordWriter.h"

namespace {
// Every line stays far within Record::MaxLineLength, so it can be read back.
constexpr qsizetype MaxMessageLength = 4096;
} // namespace

RecordProblem RecordWriter::problem(const RegularFile::Problem &file) const
{
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::File;
    // The path is set beside the nested file problem, so either can be read alone.
    problem.path = file.path;
    problem.file = file;
    return problem;
}

std::optional<RecordProblem> RecordWriter::open(const QString &path)
{
    if (const RegularFile::Problem opened = m_file.open(path, Record::MaxSize); !opened.isNone())
        return problem(opened);
    return std::nullopt;
}

std::optional<RecordProblem> RecordWriter::append(const RecordEntry &entry)
{
    return append(QList<RecordEntry>{entry});
}

std::optional<RecordProblem> RecordWriter::append(const QList<RecordEntry> &entries)
{
    QByteArray lines;
    for (const RecordEntry &entry : entries) {
        // Works on a copy, since the caller's entries stay unstamped and untruncated.
        RecordEntry stamped = entry;
        if (!stamped.time.isValid())
            stamped.time = QDateTime::currentDateTimeUtc();
        stamped.message.truncate(MaxMessageLength);
        lines += stamped.toLine();
    }
    if (const RegularFile::Problem written = m_file.append(lines); !written.isNone())
        return problem(written);
    return std::nullopt;
}
