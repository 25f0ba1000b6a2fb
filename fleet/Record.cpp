#include "fleet/Record.h"

#include <QFileInfo>

namespace {

const QString CsvSuffix = QStringLiteral(".csv");
const QString RecordSuffix = QStringLiteral(".record.jsonl");

} // namespace

bool RecordContent::isUsable() const
{
    return std::none_of(problems.begin(), problems.end(), [](const RecordProblem &problem) {
        return problem.kind == RecordProblem::Kind::File;
    });
}

namespace Record {

QString pathBeside(const QString &planPath)
{
    QString base = planPath;
    if (base.endsWith(CsvSuffix, Qt::CaseInsensitive))
        base.chop(CsvSuffix.size());
    return base + RecordSuffix;
}

RecordContent parse(const QByteArray &data, const QString &path)
{
    RecordContent content;
    content.path = path;
    content.exists = true;
    qsizetype start = 0;
    int number = 0;
    while (start < data.size()) {
        ++number;
        const qsizetype end = data.indexOf('\n', start);
        const bool ended = end >= 0;
        const QByteArray line = data.mid(start, (ended ? end : data.size()) - start);
        start = ended ? end + 1 : data.size();
        // A line left empty where a torn line was ended before the next was appended.
        if (line.trimmed().isEmpty())
            continue;
        std::optional<RecordEntry> entry;
        if (line.size() <= MaxLineLength)
            entry = RecordEntry::fromLine(line);
        // A whole entry counts even without its line end: only the line end was lost.
        if (entry) {
            content.entries << *entry;
            continue;
        }
        RecordProblem problem;
        // Only the last line can be cut short: any later line was appended after it was ended.
        problem.kind = ended ? RecordProblem::Kind::DamagedLine : RecordProblem::Kind::TornLine;
        problem.path = path;
        problem.line = number;
        content.problems << problem;
    }
    return content;
}

RecordContent read(const QString &path)
{
    const RegularFile::Content file = RegularFile::read(path, MaxSize, RegularFile::Links::Refused);
    if (file.isRead())
        return parse(file.data, path);
    RecordContent content;
    content.path = path;
    if (file.problem.kind == RegularFile::Problem::Kind::Missing)
        return content;
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::File;
    problem.path = path;
    problem.file = file.problem;
    content.problems << problem;
    return content;
}

} // namespace Record
