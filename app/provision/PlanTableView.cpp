/*
 * Keeps column widths in step with the model's text while measuring only some of the rows of a
 * long table. Model signals do no measuring: they record changed rows in m_changedRows or set
 * m_fitAll, then start m_fitLater. When that timer fires, fitChanged passes the collected rows to
 * growFor, which takes each column's width from widthOf. m_widths holds the widest result so far,
 * so columns only grow until a new model, a model reset or refitColumns clears it.
 */
#include "app/provision/PlanTableView.h"

#include "app/provision/PlanTableModel.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Of a whole column: the first rows, where a plan's layout shows, and the last, where rows
// were added.
constexpr int HeadRows = 200;
// HeadRows and TailRows together must stay below SampleRows: 200 + 100 of 600 leaves 300 for the
// rows on screen and the spread.
constexpr int TailRows = 100;
// A change of more rows than this is measured as the whole table is.
constexpr int ChangedRowsMeasured = 64;

} // namespace

PlanTableView::PlanTableView(QWidget *parent)
    : QTableView(parent)
{
    // Starting a running timer restarts it, so many changes within one pass of the event loop end
    // in a single fit.
    m_fitLater.setSingleShot(true);
    m_fitLater.setInterval(0);
    connect(&m_fitLater, &QTimer::timeout, this, &PlanTableView::fitChanged);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
}

void PlanTableView::setModel(QAbstractItemModel *model)
{
    // Must come before the base call: it cuts every connection from the model to this view, the
    // base class's included, and afterwards model() would already be the new one.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    m_widths.clear();
    if (!model)
        return;
    const auto fitAll = [this] {
        m_fitAll = true;
        m_fitLater.start();
    };
    connect(model, &QAbstractItemModel::modelReset, this, [this, fitAll] {
        // Another plan: its columns owe nothing to the one before.
        m_widths.clear();
        fitAll();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, fitAll);
    connect(model, &QAbstractItemModel::rowsRemoved, this, fitAll);
    connect(model, &QAbstractItemModel::layoutChanged, this, fitAll);
    connect(model, &QAbstractItemModel::headerDataChanged, this, fitAll);
    fitAll();
}

void PlanTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                const QList<int> &roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // Rows 0 to 63 are noted one by one; rows 0 to 64 differ by 64 and set m_fitAll instead.
    if (bottomRight.row() - topLeft.row() >= ChangedRowsMeasured) {
        m_fitAll = true;
    } else {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            m_changedRows.insert(row);
    }
    // Rows changed by the thousand before the window is idle again are measured as a sample.
    if (m_changedRows.size() > SampleRows) {
        m_changedRows.clear();
        m_fitAll = true;
    }
    m_fitLater.start();
}

QList<int> PlanTableView::sampleRows() const
{
    const int count = model() ? model()->rowCount() : 0;
    QList<int> rows;
    if (count <= SampleRows) {
        rows.reserve(count);
        for (int row = 0; row < count; ++row)
            rows << row;
        return rows;
    }
    for (int row = 0; row < HeadRows; ++row)
        rows << row;
    for (int row = count - TailRows; row < count; ++row)
        rows << row;
    // rowAt gives -1 where no row lies, as when the rows end above the viewport's bottom; both
    // ends then need a fallback.
    const int firstShown = std::max(0, rowAt(0));
    int lastShown = rowAt(viewport()->height() - 1);
    if (lastShown < 0)
        lastShown = std::min(count - 1, firstShown + 100);
    for (int row = firstShown; row <= lastShown; ++row)
        rows << row;
    // With 40 rows on screen, 340 are taken and 260 are spread: of 10000 rows, the first is 10000
    // * 1 / 261 = 38 and the last 9961, so never past the end. The 64-bit product cannot overflow.
    const int spread = SampleRows - int(rows.size());
    for (int i = 1; i <= spread; ++i)
        rows << int(qint64(count) * i / (spread + 1));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int PlanTableView::widthOf(int column, const QList<int> &rows) const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = -1;
    QModelIndex widestIndex;
    bool widestFitted = false;
    for (const int row : rows) {
        const QModelIndex index = model()->index(row, column);
        const QVariant fitted = index.data(PlanTableModel::FitRole);
        QString text
            = fitted.isValid() ? fitted.toString() : index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            text = index.data(PlanTableModel::PlaceholderRole).toString();
        if (text.isEmpty())
            continue;
        // Comparing advances is cheap, so the delegate's costlier size hint is asked for one cell
        // per column only.
        const int advance = metrics.horizontalAdvance(text);
        if (advance > widest) {
            widest = advance;
            widestIndex = index;
            widestFitted = fitted.isValid();
        }
    }
    if (!widestIndex.isValid())
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = itemDelegateForIndex(widestIndex)->sizeHint(option, widestIndex).width();
    // A cell fitted to part of its text: the delegate's margins and sign, and that part.
    if (widestFitted)
        width += widest - metrics.horizontalAdvance(widestIndex.data(Qt::DisplayRole).toString());
    return showGrid() ? width + 1 : width;
}

void PlanTableView::fitColumns()
{
    m_fitLater.stop();
    m_fitAll = false;
    m_changedRows.clear();
    if (model())
        growFor(sampleRows());
}

void PlanTableView::refitColumns()
{
    m_widths.clear();
    m_fitAll = true;
    m_fitLater.start();
}

void PlanTableView::growFor(const QList<int> &rows)
{
    const int columns = model()->columnCount();
    // New columns start at 0, and kept widths stay as a lower bound.
    m_widths.resize(columns, 0);
    for (int column = 0; column < columns; ++column)
        m_widths[column] = std::max(
            {m_widths[column], widthOf(column, rows), horizontalHeader()->sectionSizeHint(column)});
    // The last column stretches over the room left.
    for (int column = 0; column + 1 < columns; ++column)
        if (columnWidth(column) != m_widths[column])
            setColumnWidth(column, m_widths[column]);
}

void PlanTableView::fitChanged()
{
    // Setting a null model leaves a started timer running, so it can fire with nothing to measure.
    if (!model())
        return;
    QList<int> rows(m_changedRows.begin(), m_changedRows.end());
    // A change of the whole table comes with the cell changed, if one was.
    if (m_fitAll)
        rows << sampleRows();
    m_fitAll = false;
    m_changedRows.clear();
    growFor(rows);
}
