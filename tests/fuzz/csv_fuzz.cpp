// The CSV writer on any cells: a row written and read back by the plan reader holds the same
// cells, and no cell of the file, as a spreadsheet sees it, begins with what would make it a
// formula. The file is split here by the plain rules of CSV, not by the reader under test.

#include "fleet/Csv.h"
#include "fleet/PlanReader.h"
#include "utils/Utf8.h"

#include <QRegularExpression>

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

// The cells of one written row, each as a spreadsheet takes it: quotes around it taken away,
// doubled quotes made single.
QStringList fieldsOf(const QString &row, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row[i];
        if (quoted) {
            if (c == u'"' && i + 1 < row.size() && row[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

bool isFormulaMark(QChar c)
{
    return QStringLiteral("=+-@\t\r\n\uFF1D\uFF0B\uFF0D\uFF20").contains(c);
}

// "-3", "+0.5": what a spreadsheet reads as a number, whatever its sign.
bool isPlainNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("\\A[+-]?[0-9]+(\\.[0-9]+)?\\z"));
    return number.match(field).hasMatch();
}

bool runsAsFormula(const QString &field)
{
    for (QChar c : field) {
        if (isFormulaMark(c))
            return !isPlainNumber(field);
        if (!c.isSpace())
            return false;
    }
    return false;
}

bool isBlankOnly(const QStringList &cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString &cell) {
        return std::all_of(cell.begin(), cell.end(),
                           [](QChar c) { return c == u' ' || c == u'\t'; });
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QChar separator = data[0] % 2 == 0 ? u',' : u';';
    // Cells parted by NUL, which no plan holds; invalid UTF-8 becomes a replacement character.
    QStringList cells;
    for (const QByteArray &part :
         QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)).split('\0'))
        cells << QString::fromUtf8(part);

    const QByteArray row = Csv::row(cells, separator);
    check(row.endsWith("\r\n"), "a row ends with CR LF");
    const QString written = QString::fromUtf8(row.chopped(2));
    const QStringList fields = fieldsOf(written, separator);
    check(fields.size() == cells.size(), "one field per cell");
    for (qsizetype i = 0; i < cells.size(); ++i) {
        check(!runsAsFormula(fields[i]), "no cell is written as a formula");
        check(Csv::restored(fields[i]) == cells[i], "a written cell restores to itself");
        check(fields[i] == cells[i] || fields[i] == u'\'' + cells[i], "at most an apostrophe");
    }

    // The same row as a plan's header and its one unit.
    const PlanTable table = PlanReader::parse(Utf8::ByteOrderMark + row + row);
    if (isBlankOnly(cells))
        return 0;
    check(table.header == cells, "the header reads back");
    check(table.rows.size() == 1 && table.rows.first().cells == cells, "the cells read back");
    return 0;
}
