#pragma once

#include "fleet/ProvisionSetup.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

// A plan as the provisioning window shows and edits it: the plan's own columns, headed in the
// window's language with the file's own name beside, cell by cell as typed, and after them each
// unit's outcome, its values before and after, and what happened with what to do next.
// Every change is checked at once by the provisioning library's own reading of the file it would
// save and its check of a plan against its record (ProvisionSetup::of), so a cell is marked
// exactly when a run would refuse it; a cell being typed in is checked at every key. The outcome
// columns are the window's view of the record and of the run under way; they are never saved into
// the plan.
class PlanTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the window shows of one unit, by its label (PlanText::unitKey).
    struct UnitView
    {
        // The outcome column: the outcome, or what the run does with the unit now.
        QString status;
        std::optional<Outcome> outcome;
        QString before;
        QString after;
        // What happened in a whole sentence, and what the technician does about it.
        QString detail;
        QString nextStep;
        bool working = false;
    };

    // What the technician asked the next run to do with a unit.
    enum class Mark : quint8 { None, Redo, Skip };

    enum class StateColumn { Outcome, Before, After, Detail };
    static constexpr int StateColumns = 4;

    // What an empty cell will take (the model's default, the channel its frequency gives, or
    // that the unit keeps its own value), for the delegate to show in its place.
    static constexpr int PlaceholderRole = Qt::UserRole + 1;
    // The text a column is fitted to where it is not the one shown: a unit's progress, which
    // names its port and may be long, counts by its first characters only, so that it never
    // pushes Before, After and What happened out of view (the cell is cut short, the station's
    // tile shows it whole).
    static constexpr int FitRole = Qt::UserRole + 2;
    static constexpr int FittedProgress = 32;

    explicit PlanTableModel(QObject *parent = nullptr);

    // The column's heading in the window's language ("Address").
    static QString columnHeading(PlanColumn column);

    // Replaces the plan: header cells as the file names its columns, rows of cells; the marks
    // of the plan before are dropped.
    void setPlan(const QStringList &header, const QList<QStringList> &rows);
    // Replaces the plan with the one read from its file, checked once as read, against its
    // record (empty when it has none). Cells beyond the header keep a column of their own, so
    // the check's words for them have a cell.
    void setPlan(PlanTable table, const RecordContent &record);
    const QStringList &header() const { return m_header; }
    const QList<QStringList> &rows() const { return m_rows; }
    int planColumns() const { return int(m_header.size()); }
    // The model's column of a state column.
    int stateColumn(StateColumn column) const { return planColumns() + int(column); }

    // The plan as its file would hold it, with the SHA-256 and path left empty.
    QByteArray fileBytes() const;
    const PlanTable &table() const { return m_table; }
    // The units a run would take (the rows without a problem).
    const Plan &plan() const { return m_plan; }
    // Every problem a run would refuse the plan for, the record's included, by row.
    const QList<PlanProblem> &problems() const { return m_problems; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The record, held against the plan as a run holds it.
    void setRecord(const RecordContent &record);
    const RecordContent &record() const { return m_record; }
    // The rows with every cell empty, which the plan leaves out.
    int blankRows() const { return m_blankRows; }

    // What would be wrong with the cell at index if it held text: the words for each problem
    // a run would find in it (a duplicate included), none when it is a value.
    QStringList problemsIf(const QModelIndex &index, const QString &text) const;

    // Pastes rows of tab-separated cells (a spreadsheet's clipboard) from row on, the first cell
    // into column. Rows beyond the plan are added. A first row that names plan columns only is
    // the spreadsheet's header: the cells below go into the columns it names. Returns the rows
    // pasted.
    int paste(const QString &text, int row, int column);
    // Adds an empty row at the end.
    void appendRow();
    void removeRowAt(int row);

    // The model's row of the unit (PlanText::unitKey of its cell), or -1.
    int rowOf(const QString &unit) const;
    // How many units the plan names, each label once.
    int unitCount() const { return int(m_keyRows.size()); }
    // The view is there at once; the table hears of all views set meanwhile together, once the
    // window's events come round again, so that a run's many updates repaint it once.
    void setUnitView(const QString &unit, const UnitView &view);
    UnitView unitView(const QString &unit) const { return m_views.value(unitKeyOf(unit)); }
    void clearUnitViews();
    // The unit of the row, as its label is typed; empty for a row without one.
    QString unitOfRow(int row) const;

    void setMark(const QString &unit, Mark mark);
    Mark mark(const QString &unit) const { return m_marks.value(unitKeyOf(unit), Mark::None); }
    // The labels marked so, in the plan's order.
    QStringList marked(Mark mark) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The cells changed; the problems are checked again.
    void planChanged();

private:
    void recheck();
    // The problems' marks, the plan's index and the rows' units, for m_problems, m_table and
    // m_plan as they are now.
    void indexChecked();
    // Tells the table of the views set since it was last told.
    void publishUnitViews();
    // The problems a run would find in the plan of rows, with this model's header and record;
    // the plan of the rows without a problem in plan.
    QList<PlanProblem> problemsOf(const QList<QStringList> &rows, PlanTable *table,
                                  Plan *plan = nullptr) const;
    QString unitKeyOf(const QString &label) const;
    // The first row whose unit has the key, or -1.
    int rowOfKey(const QString &key) const;
    QString keyOfRow(int row) const;
    QVariant stateData(int row, StateColumn column, int role) const;
    QString placeholder(int row, int column) const;
    // The checked unit of a model row, or nullptr when the row has a problem.
    const PlanUnit *checkedUnit(int row) const;

    QStringList m_header;
    QList<QStringList> m_rows;
    RecordContent m_record;
    PlanTable m_table;
    // The rows a run would take, in the rows' order.
    Plan m_plan;
    int m_blankRows = 0;
    QList<PlanProblem> m_problems;
    // The problems' words by the cell they are in (row and column of the model), and by row for
    // those of a whole row.
    QHash<QPair<int, int>, QStringList> m_cellProblems;
    QHash<int, QStringList> m_rowProblems;
    QHash<QString, UnitView> m_views;
    QHash<QString, Mark> m_marks;
    // The first row of each unit key, as of the last check.
    UnitKeyRows m_keyRows;
    // The rows whose views changed since the table was last told, first and last.
    int m_changedFirst = -1;
    int m_changedLast = -1;
    bool m_modified = false;
};
