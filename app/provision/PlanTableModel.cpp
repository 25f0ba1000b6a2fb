/*
 * Holds a plan as rows of text cells for a table view, followed by read-only columns with what a
 * run says of each unit. An edit ends in recheck(), which writes the rows as the file's bytes,
 * parses and checks them; indexChecked() then sorts the problems to the cells that data() colours
 * and explains. Marks and run views are kept by the unit's key and not by row, so they stay with
 * their unit when rows move. Rows count from 0 here, while problems carry spreadsheet rows, which
 * are two higher.
 */
#include "app/provision/PlanTableModel.h"

#include "app/provision/OutcomeLook.h"
#include "fleet/FleetMessages.h"
#include "fleet/PlanWriter.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <functional>

namespace {

// The header is the file's first row: the first unit is on the spreadsheet's row 2.
constexpr int FirstUnitRow = 2;

// Light enough for the text on it to stay readable in any theme's dark text.
const QColor ProblemColour = OutcomeLook::background(OutcomeLook::Kind::Failed);
const QColor BlankRowColour(255, 235, 170);

// Blanks count as empty. A row with no cells at all is blank too, so asking with m_rows.value()
// for a row that does not exist gives true.
bool isBlank(const QStringList &cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString &cell) { return cell.trimmed().isEmpty(); });
}

} // namespace

PlanTableModel::PlanTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Even with no rows, the table, the plan and the lookups are made to agree before a view asks
    // for anything.
    recheck();
}

void PlanTableModel::setPlan(const QStringList &header, const QList<QStringList> &rows)
{
    beginResetModel();
    m_header = header;
    m_rows = rows;
    // Marks belong to the plan they were made in: another plan's R-003 is another unit.
    m_marks.clear();
    // data() and setData() index a row by plan column without checking its length, so short rows
    // are filled up: with five headings, a row of three cells gets two empty ones.
    for (QStringList &row : m_rows) {
        while (row.size() < m_header.size())
            row << QString();
    }
    m_modified = false;
    // Done inside the reset, so that a view reading the new rows finds the new problems with them.
    recheck();
    endResetModel();
    emit planChanged();
}

// Opens a table that has been parsed already. When it is just what the window would save, it is
// checked as it stands; otherwise its rows go through the other setPlan(), which writes and parses
// them anew.
void PlanTableModel::setPlan(PlanTable table, const RecordContent &record)
{
    QStringList header = table.header;
    QList<QStringList> rows;
    rows.reserve(table.rows.size());
    // As read, the table is the file the window would save when its rows follow each other and
    // keep within the header; otherwise the rows as shown are checked as that file.
    bool asSaved = true;
    for (const PlanTable::Row &row : std::as_const(table.rows)) {
        // rows.size() is the number of rows taken so far, so the rows must be numbered 2, 3, 4 and
        // on. If row 3 is missing, the second row taken has number 4 where 2 + 1 = 3 is expected,
        // and the table no longer counts as the saved file.
        asSaved
            = asSaved && row.row == FirstUnitRow + rows.size() && row.cells.size() <= header.size();
        // A row longer than the header widens it with unnamed columns, so that its extra cells are
        // shown and not lost.
        while (header.size() < row.cells.size())
            header << QString();
        rows << row.cells;
    }
    // Set before the two ways part, since the check on either of them reads m_record.
    m_record = record;
    if (!asSaved) {
        // Lets go of the parsed table before the other setPlan() builds its own from the rows.
        table = {};
        setPlan(header, rows);
        return;
    }
    beginResetModel();
    m_header = header;
    // The rows hold the table's own cells: the plan is held once.
    m_rows = std::move(rows);
    for (QStringList &row : m_rows) {
        while (row.size() < m_header.size())
            row << QString();
    }
    m_marks.clear();
    // Checked as a table parsed from the window's bytes would be: by what it holds alone.
    table.path.clear();
    table.sha256.clear();
    ProvisionSetup setup = ProvisionSetup::of(table, m_record, {});
    m_problems = std::move(setup.problems);
    m_plan = std::move(setup.plan);
    m_table = std::move(table);
    m_modified = false;
    // The problems are known already, so this just builds the lookups; recheck() would write and
    // parse the whole plan again.
    indexChecked();
    endResetModel();
    emit planChanged();
}

// The same writer that problemsOf() uses, so the bytes saved are the bytes that were checked.
QByteArray PlanTableModel::fileBytes() const
{
    return PlanWriter::write(m_header, m_rows);
}

void PlanTableModel::setRecord(const RecordContent &record)
{
    // The record changes what counts as a problem but not the plan, so m_modified stays and no
    // planChanged goes out.
    m_record = record;
    recheck();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Checks rows by writing them as a file and parsing that, so the window finds what a reader of the
// saved file would. It changes no member, which lets problemsIf() try out rows that are not the
// model's. plan may be null when just the problems are wanted.
QList<PlanProblem> PlanTableModel::problemsOf(const QList<QStringList> &rows, PlanTable *table,
                                              Plan *plan) const
{
    *table = PlanReader::parse(PlanWriter::write(m_header, rows));
    // The table's cells are the rows' own where they read the same, before the check makes its
    // own: a plan of tens of thousands of units is held once.
    for (PlanTable::Row &parsed : table->rows) {
        const int row = parsed.row - FirstUnitRow;
        // Assigning equal cells looks idle, but string lists share their data, so the parsed copy
        // is dropped for the one the rows hold.
        if (row >= 0 && row < rows.size() && parsed.cells == rows[row])
            parsed.cells = rows[row];
    }
    ProvisionSetup setup = ProvisionSetup::of(*table, m_record, {});
    if (plan)
        *plan = std::move(setup.plan);
    return setup.problems;
}

namespace {

// Where a problem is to be marked: its own cell and, for a duplicate, the earlier row's too,
// since either may be the one to mend.
QList<QPair<int, int>> cellsOf(const PlanProblem &problem, int columns)
{
    // An empty answer means that the problem names no cell of the table, and the caller must place
    // it otherwise. A duplicate address in column 1 with row 5 and other row 2 gives the cells (3,
    // 1) and (0, 1).
    QList<QPair<int, int>> cells;
    const int row = problem.row - FirstUnitRow;
    if (row < 0 || problem.column < 0 || problem.column >= columns)
        return cells;
    cells << qMakePair(row, problem.column);
    if (problem.otherRow >= FirstUnitRow
        && (problem.kind == PlanProblem::Kind::DuplicateUnit
            || problem.kind == PlanProblem::Kind::DuplicateAddress
            || problem.kind == PlanProblem::Kind::DuplicatePort))
        cells << qMakePair(problem.otherRow - FirstUnitRow, problem.column);
    return cells;
}

} // namespace

void PlanTableModel::recheck()
{
    // m_table has to be new before indexChecked() runs, which looks up the unit column in it.
    m_problems = problemsOf(m_rows, &m_table, &m_plan);
    indexChecked();
}

// Rebuilds what is derived from the rows and the problems: the lookup from unit key to row, the
// count of blank rows, and the words for each cell. m_rows, m_table and m_problems must already
// belong together.
void PlanTableModel::indexChecked()
{
    m_keyRows.clear();
    m_keyRows.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        const QString key = keyOfRow(row);
        // The lookup is handed keyOfRow() to ask for a row's key, here and in rowOfKey(), and that
        // reads m_rows and m_table as they are at the time. Rows without a label are left out.
        if (!key.isEmpty())
            m_keyRows.note(key, row, std::bind_front(&PlanTableModel::keyOfRow, this));
    }
    m_blankRows = int(std::count_if(m_rows.begin(), m_rows.end(), isBlank));
    m_cellProblems.clear();
    m_rowProblems.clear();
    for (const PlanProblem &problem : std::as_const(m_problems)) {
        const QString words = FleetMessages::planProblem(problem);
        const QList<QPair<int, int>> cells = cellsOf(problem, planColumns());
        for (const QPair<int, int> &cell : cells)
            m_cellProblems[cell] << words;
        // Leaves out what is marked already, and problems of the header or the file, which have no
        // unit's row to stand on.
        if (!cells.isEmpty() || problem.row < FirstUnitRow)
            continue;
        // A problem of the whole row (the record says otherwise) is marked on its unit.
        const int row = problem.row - FirstUnitRow;
        const int unit = m_table.indexOf(PlanColumn::Unit);
        // Without a unit column the words are kept for the row, and data() adds them to the tip of
        // each plan cell in it.
        if (unit >= 0)
            m_cellProblems[{row, unit}] << words;
        else
            m_rowProblems[row] << words;
    }
}

// Tells what would be wrong with a cell if it held text, without changing the model. The whole
// plan is checked, since a duplicate shows only against the other rows. The copy of the rows
// shares their data, and just the edited row is duplicated.
QStringList PlanTableModel::problemsIf(const QModelIndex &index, const QString &text) const
{
    if (!index.isValid() || index.column() >= planColumns())
        return {};
    QList<QStringList> rows = m_rows;
    rows[index.row()][index.column()] = text;
    PlanTable table;
    QStringList words;
    for (const PlanProblem &problem : problemsOf(rows, &table)) {
        // For a duplicate, cellsOf() names both rows, so it is reported here as well when the
        // problem is filed under a later row than the one being typed in.
        if (cellsOf(problem, planColumns()).contains(qMakePair(index.row(), index.column())))
            words << FleetMessages::planProblem(problem);
    }
    return words;
}

// Puts tab-separated lines into the cells from row and column on, adding rows as needed, and
// returns how many rows were filled. A first line that names columns steers the cells to those
// columns instead.
int PlanTableModel::paste(const QString &text, int row, int column)
{
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = body.split(u'\n');
    // A spreadsheet ends its last row with a line break.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return 0;

    QList<int> targets;
    const QStringList first = lines.first().split(u'\t');
    // The first line is taken as headings only if each cell in it names a column that this plan
    // has; one other cell makes it data.
    const bool namesColumns = std::all_of(first.begin(), first.end(), [this](const QString &cell) {
        const std::optional<PlanColumn> named = PlanText::columnFromName(cell);
        return named && std::any_of(m_header.begin(), m_header.end(), [&](const QString &header) {
                   return PlanText::columnFromName(header) == named;
               });
    });
    if (namesColumns) {
        for (const QString &cell : first) {
            const auto column = PlanText::columnFromName(cell);
            // The search cannot miss, as the test above found each name in the header. In a plan
            // headed unit, address, line, a first line of line and unit gives the targets 2 and 0.
            targets << int(std::find_if(m_header.begin(), m_header.end(),
                                        [&](const QString &header) {
                                            return PlanText::columnFromName(header) == column;
                                        })
                           - m_header.begin());
        }
        lines.removeFirst();
    }

    beginResetModel();
    int pasted = 0;
    for (const QString &line : std::as_const(lines)) {
        const QStringList cells = line.split(u'\t');
        const int target = row + pasted;
        // Pasting three lines at row 9 of a plan of ten rows ends at row 11, so the plan grows to
        // twelve. The added rows have the header's width, like the others.
        while (m_rows.size() <= target)
            m_rows << QStringList(m_header.size(), QString());
        for (int i = 0; i < cells.size(); ++i) {
            // Under headings, a cell beyond the last heading gets -1 and is dropped; without them,
            // cells that would land past the last plan column are.
            const int at = namesColumns ? targets.value(i, -1) : column + i;
            if (at >= 0 && at < planColumns())
                m_rows[target][at] = cells[i];
        }
        ++pasted;
    }
    m_modified = true;
    recheck();
    endResetModel();
    emit planChanged();
    return pasted;
}

void PlanTableModel::appendRow()
{
    beginInsertRows({}, rowCount(), rowCount());
    // One empty cell for each heading, as data() expects; the row counts as blank until something
    // is typed in it.
    m_rows << QStringList(m_header.size(), QString());
    endInsertRows();
    m_modified = true;
    recheck();
    emit planChanged();
}

void PlanTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    m_modified = true;
    recheck();
    // The rows below have moved up, so the row numbers in the problems' words change, and a
    // duplicate may be gone. The whole table is therefore announced as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit planChanged();
}

QString PlanTableModel::unitKeyOf(const QString &label) const
{
    return PlanText::unitKey(label);
}

QString PlanTableModel::keyOfRow(int row) const
{
    return unitKeyOf(unitOfRow(row));
}

// Empty when the plan has no unit column or no such row, which in turn gives a key that the
// lookups treat as no unit.
QString PlanTableModel::unitOfRow(int row) const
{
    const int column = m_table.indexOf(PlanColumn::Unit);
    return column < 0 ? QString() : m_rows.value(row).value(column);
}

const PlanUnit *PlanTableModel::checkedUnit(int row) const
{
    // The units are in the rows' order, so a row's unit is found by halving, with no index kept.
    const int planRow = row + FirstUnitRow;
    const auto found
        = std::lower_bound(m_plan.units.cbegin(), m_plan.units.cend(), planRow,
                           [](const PlanUnit &unit, int wanted) { return unit.row < wanted; });
    // The search stops at the first unit on this row or a later one, so the row has to be
    // compared. With units on rows 2, 3 and 5, index 2 means row 4, the search stops at 5, and the
    // answer is null. The pointer leads into m_plan and must not be kept past the next recheck.
    return found == m_plan.units.cend() || found->row != planRow ? nullptr : &*found;
}

void PlanTableModel::setMark(const QString &unit, Mark mark)
{
    const QString key = unitKeyOf(unit);
    // A unit without a label has nothing to keep a mark by, and an unchanged mark needs no
    // repaint.
    if (key.isEmpty() || this->mark(unit) == mark)
        return;
    if (mark == Mark::None)
        m_marks.remove(key);
    else
        m_marks.insert(key, mark);
    // The mark is kept even when no row has the unit. Marks are not part of the file, so
    // m_modified stays as it is.
    const int row = rowOf(unit);
    if (row >= 0)
        emit dataChanged(index(row, planColumns()), index(row, columnCount() - 1));
}

QStringList PlanTableModel::marked(Mark mark) const
{
    QStringList units;
    if (m_marks.isEmpty())
        return units;
    // Goes by the checked plan, so the units come in its order and a mark whose unit is not in it
    // is left out.
    for (const PlanUnit &unit : m_plan.units)
        if (m_marks.value(unitKeyOf(unit.unit)) == mark)
            units << unit.unit;
    return units;
}

// What an empty cell stands for, in words for the delegate, the tips and screen readers. It comes
// from the checked unit, so a row that gave no unit has no placeholder.
QString PlanTableModel::placeholder(int row, int column) const
{
    if (isBlank(m_rows.value(row))) {
        const int unit = m_table.indexOf(PlanColumn::Unit);
        // Said once in the row, in the unit column, or in the first column when indexOf() gives -1
        // for a plan without one.
        return column == std::max(unit, 0) ? tr("empty row: left out of the plan") : QString();
    }
    const PlanUnit *unit = checkedUnit(row);
    const std::optional<PlanColumn> named = PlanText::columnFromName(m_header.value(column));
    if (!unit || !named)
        return {};
    switch (*named) {
    case PlanColumn::Model:
        return PlanText::modelText(unit->model);
    case PlanColumn::Channel:
        return unit->channel ? QString::number(*unit->channel) : tr("keeps its own channel");
    case PlanColumn::Frequency:
        // A unit with a channel has a frequency in its band, so an empty frequency cell can show
        // the MHz that follow from the channel.
        if (const std::optional<int> mhz
            = unit->channel ? unit->band().frequencyOf(*unit->channel) : std::nullopt)
            return QString::number(*mhz);
        return tr("keeps its own channel");
    case PlanColumn::Line:
        return unit->line ? unit->line->toString() : tr("keeps its own line settings");
    case PlanColumn::Port:
        return tr("at a station");
    // Nothing stands in for a missing label or address.
    case PlanColumn::Unit:
    case PlanColumn::Address:
        break;
    }
    return {};
}

int PlanTableModel::rowOf(const QString &unit) const
{
    return rowOfKey(unitKeyOf(unit));
}

int PlanTableModel::rowOfKey(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    return m_keyRows.first(key, std::bind_front(&PlanTableModel::keyOfRow, this)).value_or(-1);
}

void PlanTableModel::setUnitView(const QString &unit, const UnitView &view)
{
    const QString key = unitKeyOf(unit);
    // Kept under the unit's key even if no row has it now, so stateData() finds it should such a
    // row appear.
    m_views.insert(key, view);
    const int row = rowOfKey(key);
    if (row < 0)
        return;
    // A negative m_changedFirst means that nothing is waiting to be published. The first change
    // queues one publishing, and those that follow before it runs just widen the range: changes to
    // rows 7, 3 and 12 become one signal for rows 3 to 12.
    if (m_changedFirst < 0)
        QMetaObject::invokeMethod(this, &PlanTableModel::publishUnitViews, Qt::QueuedConnection);
    m_changedFirst = m_changedFirst < 0 ? row : std::min(m_changedFirst, row);
    m_changedLast = std::max(m_changedLast, row);
}

void PlanTableModel::publishUnitViews()
{
    const int first = m_changedFirst;
    // Rows may have been removed since the call was queued, so the range is cut to those that
    // still exist.
    const int last = std::min(m_changedLast, rowCount() - 1);
    // Reset before the signal, so that a view set in answer to it queues a publishing of its own.
    m_changedFirst = m_changedLast = -1;
    if (first >= 0 && first <= last)
        emit dataChanged(index(first, planColumns()), index(last, columnCount() - 1));
}

void PlanTableModel::clearUnitViews()
{
    // The marks stay, so a unit to redo or to skip still says so.
    m_views.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, planColumns()), index(rowCount() - 1, columnCount() - 1));
}

int PlanTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlanTableModel::columnCount(const QModelIndex &parent) const
{
    // The plan's columns come first and the state columns follow, which is why planColumns() is
    // subtracted wherever a state column is told from its number.
    return parent.isValid() ? 0 : planColumns() + StateColumns;
}

QVariant PlanTableModel::stateData(int row, StateColumn column, int role) const
{
    if (isBlank(m_rows.value(row)))
        return {};
    const QString key = unitKeyOf(unitOfRow(row));
    const auto found = m_views.constFind(key);
    const Mark mark = m_marks.value(key, Mark::None);
    // A mark alone is enough to go on: with an empty view the outcome then reads just "to redo" or
    // "to skip".
    if (found == m_views.constEnd() && mark == Mark::None)
        return {};
    const UnitView view = found == m_views.constEnd() ? UnitView{} : *found;
    const OutcomeLook::Kind kind = OutcomeLook::kindOf(view.outcome, view.working);
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case StateColumn::Outcome:
            if (mark == Mark::Redo)
                return view.status.isEmpty()
                    ? tr("to redo")
                    : tr("%1, to redo", "an outcome, then what the next run does").arg(view.status);
            if (mark == Mark::Skip)
                return view.status.isEmpty()
                    ? tr("to skip")
                    : tr("%1, to skip", "an outcome, then what the next run does").arg(view.status);
            return view.status;
        case StateColumn::Before:
            return view.before;
        case StateColumn::After:
            return view.after;
        case StateColumn::Detail:
            // At least one of the two is empty here, so joining them gives the other without a
            // dash.
            if (view.nextStep.isEmpty() || view.detail.isEmpty())
                return view.detail + view.nextStep;
            return tr("%1 — %2", "what happened — what to do next").arg(view.detail, view.nextStep);
        }
        return {};
    case FitRole:
        if (column == StateColumn::Outcome && view.working && mark == Mark::None)
            return view.status.left(FittedProgress);
        return {};
    case Qt::ToolTipRole: {
        QStringList lines;
        for (const QString &line : {view.detail, view.nextStep})
            if (!line.isEmpty())
                lines << line;
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
    }
    case Qt::DecorationRole:
        // Colour is never the only sign: the outcome has its icon beside its words.
        return column == StateColumn::Outcome ? QVariant(OutcomeLook::icon(kind, nullptr))
                                              : QVariant();
    case Qt::BackgroundRole:
        // The colour for None is invalid, so no brush is made of it and the view keeps its own
        // background.
        if (column != StateColumn::Outcome || kind == OutcomeLook::Kind::None)
            return {};
        return QBrush(OutcomeLook::background(kind));
    case Qt::ForegroundRole:
        // Dark text on the light marks whatever the theme's text colour is.
        return kind != OutcomeLook::Kind::None && column == StateColumn::Outcome
            ? QVariant(QBrush(Qt::black))
            : QVariant();
    default:
        return {};
    }
}

QVariant PlanTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // In a plan of five columns, column 6 is state column 1.
    if (index.column() >= planColumns())
        return stateData(index.row(), StateColumn(index.column() - planColumns()), role);
    const QPair<int, int> cell{index.row(), index.column()};
    const QString &text = m_rows[index.row()][index.column()];
    const bool blankRow = isBlank(m_rows[index.row()]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case PlaceholderRole:
        return text.isEmpty() ? placeholder(index.row(), index.column()) : QString();
    case Qt::ToolTipRole: {
        QStringList words = m_cellProblems.value(cell);
        words << m_rowProblems.value(index.row());
        // A blank row gets its own advice in place of the note on what an empty cell takes.
        if (blankRow)
            words << tr("Every cell of this row is empty: a run leaves it out. Fill it in or "
                        "remove it.");
        else if (const QString taken = placeholder(index.row(), index.column());
                 text.isEmpty() && !taken.isEmpty())
            words << tr("Empty: %1", "what an empty cell of the plan takes").arg(taken);
        return words.isEmpty() ? QVariant() : QVariant(words.join(u'\n'));
    }
    case Qt::BackgroundRole:
        // A problem's colour goes before the blank row's, so a blank row that is also at fault
        // shows the fault.
        if (m_cellProblems.contains(cell))
            return QBrush(ProblemColour);
        return blankRow ? QVariant(QBrush(BlankRowColour)) : QVariant();
    case Qt::ForegroundRole:
        return m_cellProblems.contains(cell) || blankRow ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::AccessibleDescriptionRole: {
        QStringList words = m_cellProblems.value(cell);
        // The placeholder is painted and is not the cell's text, so it is given here for a screen
        // reader to tell.
        if (const QString taken = placeholder(index.row(), index.column());
            text.isEmpty() && !taken.isEmpty())
            words << taken;
        return words.isEmpty() ? QVariant() : QVariant(words.join(u'\n'));
    }
    default:
        return {};
    }
}

bool PlanTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() >= planColumns())
        return false;
    QString &cell = m_rows[index.row()][index.column()];
    // Leaving an editor without a change lands here: it counts as accepted, but neither marks the
    // plan modified nor checks it again.
    if (cell == value.toString())
        return true;
    cell = value.toString();
    m_modified = true;
    recheck();
    emit dataChanged(index, index);
    // A duplicate found or mended anywhere changes the marks of other rows too.
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
    emit planChanged();
    return true;
}

QString PlanTableModel::columnHeading(PlanColumn column)
{
    switch (column) {
    case PlanColumn::Unit:
        return tr("Unit", "a plan's column");
    case PlanColumn::Address:
        return tr("Address", "a plan's column");
    case PlanColumn::Frequency:
        return tr("Frequency (MHz)", "a plan's column");
    case PlanColumn::Channel:
        return tr("Channel", "a plan's column");
    case PlanColumn::Line:
        return tr("Line settings", "a plan's column");
    case PlanColumn::Model:
        return tr("Model", "a plan's column");
    case PlanColumn::Port:
        return tr("Port", "a plan's column");
    }
    return {};
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The spreadsheet's row numbers, which every problem names.
        if (role == Qt::DisplayRole)
            return section + FirstUnitRow;
        if (role == Qt::ToolTipRole && isBlank(m_rows.value(section)))
            return tr("Every cell of this row is empty: a run leaves it out.");
        // Takes the numbers of the rows from the base for the other roles, which have no need of
        // the spreadsheet's count.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < planColumns()) {
        // The file keeps its own names; the window heads the column in its language, with the
        // file's name beside where the two differ.
        const QString name = m_header[section];
        const std::optional<PlanColumn> column = PlanText::columnFromName(name);
        if (role == Qt::ToolTipRole && !name.trimmed().isEmpty())
            return column ? tr("\"%1\" in the plan file").arg(name.trimmed())
                          : tr("\"%1\" in the plan file, which is no column of a plan: a run "
                               "leaves it aside")
                                .arg(name.trimmed());
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (!column)
            return name;
        const QString heading = columnHeading(*column);
        // The file's name is added only when the heading does not already begin with it. In
        // English, a line column named "line" is headed "Line settings" alone, while a name that
        // differs follows the heading in brackets.
        return heading.compare(name.trimmed(), Qt::CaseInsensitive) == 0
                || heading.startsWith(name.trimmed(), Qt::CaseInsensitive)
            ? heading
            : tr("%1 (%2)", "a column's heading, then its name in the plan file")
                  .arg(heading, name.trimmed());
    }
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (StateColumn(section - planColumns())) {
    case StateColumn::Outcome:
        return tr("Outcome");
    case StateColumn::Before:
        return tr("Before");
    case StateColumn::After:
        return tr("After");
    case StateColumn::Detail:
        return tr("What happened");
    }
    return {};
}

Qt::ItemFlags PlanTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The state columns are left without the flag, in step with setData(), which refuses them.
    if (index.isValid() && index.column() < planColumns())
        flags |= Qt::ItemIsEditable;
    return flags;
}
