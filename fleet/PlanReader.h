#pragma once

#include "fleet/Plan.h"
#include "fleet/PlanProblem.h"

#include <QList>
#include <QStringList>

// A plan file as a spreadsheet writes it: CSV in UTF-8 (a byte-order mark accepted), cells
// separated by ',' or ';' (whichever the header row uses first), rows ended by CR LF, LF or CR,
// a cell in double quotes holding separators, line breaks and doubled quotes. The header row
// names the columns; each row below it is a unit. Rows with every cell empty are left out, as
// are unnamed columns without a value, which spreadsheets add.
struct PlanTable
{
    struct Row
    {
        // The spreadsheet's row number: the header is row 1.
        int row = 0;
        QStringList cells;
    };

    // The file's absolute path and the SHA-256 of its bytes (lower-case hexadecimal); empty for
    // a table parsed from bytes.
    QString path;
    QByteArray sha256;
    QChar separator = u',';
    // The header cells as typed.
    QStringList header;
    QList<Row> rows;
    // What makes the file no plan, by row and column; the rows above are what could be read.
    QList<PlanProblem> problems;

    // The column's index in the rows' cells, or -1 when the header does not name it.
    int indexOf(PlanColumn column) const { return columns[size_t(column)]; }
    // The cell of row in column as typed; empty where the row has none.
    QString cell(const Row &row, PlanColumn column) const;
    // The column's name as the header has it.
    QString headerName(PlanColumn column) const;

    // Each column's index in the rows' cells, in PlanColumns' order; -1 for a missing one.
    std::array<int, PlanColumns.size()> columns = {-1, -1, -1, -1, -1, -1, -1};
};

namespace PlanReader {

// A plan is a spreadsheet of at most one unit per address; its file is far below this.
constexpr qint64 MaxSize = 8 * 1024 * 1024;
// Every unit has its own address, so no plan has more units than addresses.
constexpr int MaxUnits = DeviceModel::MaxAddress + 1;

PlanTable parse(const QByteArray &bytes);
// The plan file at path (a link is followed to a regular file; a pipe, device or folder is
// refused); its problems include a file that cannot be read. bytes, if given, takes the file's
// bytes as they were read.
PlanTable read(const QString &path, QByteArray *bytes = nullptr);

} // namespace PlanReader
