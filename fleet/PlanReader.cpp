#include "fleet/PlanReader.h"

#include "fleet/Csv.h"
#include "utils/Utf8.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr QChar Quote = u'"';

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isBlankText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), isBlank);
}

PlanProblem problemAt(PlanProblem::Kind kind, int row, int column)
{
    PlanProblem problem;
    problem.kind = kind;
    problem.row = row;
    problem.column = column;
    return problem;
}

// The separator the header row uses first, outside quotes; ',' when it uses none.
QChar separatorOf(const QString &text)
{
    // A doubled quote flips this twice and so changes nothing: in "a,""b";c the comma is passed
    // over as quoted and ';' is returned.
    bool quoted = false;
    for (QChar c : text) {
        if (c == Quote)
            quoted = !quoted;
        else if (!quoted && (c == u',' || c == u';'))
            return c;
        else if (!quoted && isLineEnd(c))
            break;
    }
    return u',';
}

// Splits text into rows of cells. Quoted cells may span lines; a row's number counts rows,
// not lines, as the spreadsheet shows them.
class CsvScanner
{
public:
    CsvScanner(const QString &text, QChar separator)
        : m_text(text)
        , m_separator(separator)
    { }

    QList<PlanTable::Row> rows(QList<PlanProblem> &problems)
    {
        QList<PlanTable::Row> rows;
        // Reserved, not grown into: a plan of tens of thousands of rows is not held twice.
        rows.reserve(m_text.count(u'\n') + 1);
        PlanTable::Row row{1, {}};
        QStringList above;
        const qsizetype size = m_text.size();
        qsizetype i = 0;
        bool rowOpen = false;
        while (i < size) {
            rowOpen = true;
            QString cell;
            // A quote after blanks opens a quoted cell too; the blanks are no part of it.
            qsizetype start = i;
            while (start < size && isBlank(m_text[start]))
                ++start;
            if (start < size && m_text[start] == Quote) {
                i = start + 1;
                const int column = int(row.cells.size());
                bool closed = false;
                while (i < size) {
                    if (m_text[i] == Quote) {
                        if (i + 1 < size && m_text[i + 1] == Quote) {
                            cell += Quote;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    cell += m_text[i++];
                }
                if (!closed) {
                    // The rest of the file is inside the quote: nothing after it is a row.
                    problems << problemAt(PlanProblem::Kind::UnclosedQuote, row.row, column);
                    row.cells << Csv::restored(cell);
                    rows << row;
                    return rows;
                }
                while (i < size && isBlank(m_text[i]))
                    ++i;
                if (i < size && m_text[i] != m_separator && !isLineEnd(m_text[i])) {
                    problems << problemAt(PlanProblem::Kind::TextAfterQuote, row.row, column);
                    while (i < size && m_text[i] != m_separator && !isLineEnd(m_text[i]))
                        ++i;
                }
            } else {
                const qsizetype begin = i;
                while (i < size && m_text[i] != m_separator && !isLineEnd(m_text[i]))
                    ++i;
                // Of its own size: a plan of tens of thousands of units is held as it reads.
                cell = m_text.mid(begin, i - begin);
            }
            // A cell neutralised so that a spreadsheet would not run it reads as it was.
            cell = Csv::restored(cell);
            // A cell that reads as the one above shares its text: a column of one line or one
            // channel is held once, however many units the plan names.
            if (const qsizetype column = row.cells.size();
                column < above.size() && above[column] == cell)
                cell = above[column];
            row.cells << cell;
            if (i >= size)
                break;
            if (m_text[i] == m_separator) {
                ++i;
                // A separator at the very end still opens one more, empty cell.
                if (i >= size)
                    row.cells << QString();
                continue;
            }
            // A line end: CR LF counts once.
            if (m_text[i] == u'\r' && i + 1 < size && m_text[i + 1] == u'\n')
                ++i;
            ++i;
            rows << row;
            above = row.cells;
            row = PlanTable::Row{row.row + 1, {}};
            rowOpen = false;
        }
        if (rowOpen)
            rows << row;
        return rows;
    }

private:
    // A reference, not a copy: the text must outlive the scanner.
    const QString &m_text;
    QChar m_separator;
};

void readHeader(PlanTable &table, const PlanTable::Row &header)
{
    table.header = header.cells;
    for (int index = 0; index < header.cells.size(); ++index) {
        const QString name = PlanText::stripBlanks(header.cells[index]);
        if (name.isEmpty())
            continue;
        const std::optional<PlanColumn> column = PlanText::columnFromName(name);
        if (!column) {
            PlanProblem problem = problemAt(PlanProblem::Kind::UnknownColumn, 1, index);
            problem.text = name;
            table.problems << problem;
            continue;
        }
        // A reference into table.columns, where -1 means not yet named; the end of the loop stores
        // the index through it. With one name at indexes 0 and 2, the second is reported with
        // otherColumn 0 and lookups keep using 0.
        int &known = table.columns[size_t(*column)];
        if (known >= 0) {
            PlanProblem problem = problemAt(PlanProblem::Kind::DuplicateColumn, 1, index);
            problem.text = name;
            problem.otherColumn = known;
            table.problems << problem;
            continue;
        }
        known = index;
    }
    for (PlanColumn column : {PlanColumn::Unit, PlanColumn::Address}) {
        if (table.indexOf(column) < 0) {
            PlanProblem problem = problemAt(PlanProblem::Kind::MissingColumn, 1, -1);
            problem.text = PlanText::columnName(column);
            table.problems << problem;
        }
    }
}

void readUnits(PlanTable &table, const QList<PlanTable::Row> &rows)
{
    QList<bool> unnamedReported(table.header.size(), false);
    table.rows.reserve(rows.size() - 1);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const PlanTable::Row &row = rows[i];
        if (std::all_of(row.cells.begin(), row.cells.end(), isBlankText))
            continue;
        if (table.rows.size() == PlanReader::MaxUnits) {
            table.problems << problemAt(PlanProblem::Kind::TooManyUnits, row.row, -1);
            return;
        }
        for (int index = 0; index < row.cells.size(); ++index) {
            if (isBlankText(row.cells[index]))
                continue;
            if (index >= table.header.size()) {
                table.problems << problemAt(PlanProblem::Kind::CellBeyondHeader, row.row, index);
            } else if (PlanText::stripBlanks(table.header[index]).isEmpty()
                       && !unnamedReported[index]) {
                unnamedReported[index] = true;
                PlanProblem problem = problemAt(PlanProblem::Kind::UnnamedColumn, 1, index);
                problem.otherRow = row.row;
                table.problems << problem;
            }
        }
        table.rows << row;
    }
}

} // namespace

QString PlanTable::cell(const Row &row, PlanColumn column) const
{
    const int index = indexOf(column);
    // value() gives an empty string when the row has fewer cells than the header.
    return index < 0 ? QString() : row.cells.value(index);
}

QString PlanTable::headerName(PlanColumn column) const
{
    const int index = indexOf(column);
    return index < 0 ? PlanText::columnName(column) : PlanText::stripBlanks(header.value(index));
}

namespace PlanReader {

PlanTable parse(const QByteArray &bytes)
{
    PlanTable table;
    const QByteArray body
        = bytes.startsWith(Utf8::ByteOrderMark) ? bytes.mid(Utf8::ByteOrderMark.size()) : bytes;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInvalidToNull);
    const QString text = decoder.decode(body);
    // A byte that is no UTF-8 became a null character; a null byte is no text either (a file
    // saved as UTF-16 is full of them).
    if (const qsizetype bad = text.indexOf(QChar(0)); bad >= 0 || decoder.hasError()) {
        PlanProblem problem;
        problem.kind = PlanProblem::Kind::NotUtf8;
        problem.row = bad < 0 ? 1 : int(QStringView(text).left(bad).count(u'\n')) + 1;
        table.problems << problem;
        return table;
    }

    table.separator = separatorOf(text);
    const QList<PlanTable::Row> rows = CsvScanner(text, table.separator).rows(table.problems);
    if (rows.isEmpty()
        || std::all_of(rows.first().cells.begin(), rows.first().cells.end(), isBlankText)) {
        PlanProblem problem;
        problem.kind = PlanProblem::Kind::NoHeader;
        problem.row = 1;
        table.problems << problem;
        return table;
    }
    readHeader(table, rows.first());
    readUnits(table, rows);
    if (table.rows.isEmpty()) {
        PlanProblem problem;
        problem.kind = PlanProblem::Kind::NoUnits;
        table.problems << problem;
    }
    sortPlanProblems(table.problems);
    return table;
}

PlanTable read(const QString &path, QByteArray *bytes)
{
    const RegularFile::Content content
        = RegularFile::read(path, MaxSize, RegularFile::Links::Followed);
    PlanTable table;
    if (content.isRead())
        table = parse(content.data);
    else {
        PlanProblem problem;
        problem.kind = PlanProblem::Kind::File;
        problem.file = content.problem;
        table.problems << problem;
    }
    table.path = QFileInfo(path).absoluteFilePath();
    if (content.isRead())
        table.sha256 = QCryptographicHash::hash(content.data, QCryptographicHash::Sha256).toHex();
    if (bytes)
        *bytes = content.data;
    return table;
}

} // namespace PlanReader
