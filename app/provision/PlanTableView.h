#pragma once

#include <QSet>
#include <QTableView>
#include <QTimer>

// The plan's table, its columns as wide as what they hold: measured on a bounded sample of rows
// (the first and the last, those on screen, others spread between), so that a plan of any
// length opens and changes at once, and grown whenever a row changes to show something wider.
// Changes that come together are measured together, once the window is idle. The last column
// takes the room left; its cells are read whole in their tips.
class PlanTableView : public QTableView
{
    Q_OBJECT

public:
    // The rows measured for a whole column, at most.
    static constexpr int SampleRows = 600;

    explicit PlanTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Measures every column again now, from its heading and the sample of rows.
    void fitColumns();
    // Measures every column anew once the window is idle, from what the sample of rows holds
    // then: narrower too, where the rows held something wider before (a run's progress).
    void refitColumns();

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    // The rows a whole column is measured on.
    QList<int> sampleRows() const;
    // Widens the columns that rows need more room in.
    void growFor(const QList<int> &rows);
    void fitChanged();
    // How wide the cell at row and column needs to be: the widest text found by its advance,
    // then that cell measured by the delegate, with its icon and margins.
    int widthOf(int column, const QList<int> &rows) const;

    // Each column's width for what it held so far.
    QList<int> m_widths;
    QSet<int> m_changedRows;
    bool m_fitAll = false;
    QTimer m_fitLater;
};
