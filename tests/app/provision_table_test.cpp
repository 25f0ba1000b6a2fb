// The provisioning window's plan table: cells checked as a run checks the plan, at every key of
// an edit, duplicates marked on both rows at once, the record held against the plan, rows pasted
// from a spreadsheet, and the file it saves; headings in the window's words with the file's
// names, what empty cells and rows will take, columns as wide as what they show, the counts
// while editing, and where a new plan is offered to be saved.
#include "app/provision/PlanCellDelegate.h"
#include "app/provision/PlanTableModel.h"
#include "app/provision/PlanTableView.h"
#include "app/provision/ProvisionWindow.h"
#include "fleet/FleetMessages.h"
#include "fleet/PlanWriter.h"
#include "tests/common/qt_printers.h"

#include <QBrush>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool marked(const PlanTableModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::BackgroundRole).isValid();
}

QString tip(const PlanTableModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::ToolTipRole).toString();
}

PlanTableModel *planOf(const QList<QStringList> &rows, QObject *parent = nullptr)
{
    auto *model = new PlanTableModel(parent);
    model->setPlan({"unit", "address", "channel", "line"}, rows);
    return model;
}

TEST(PlanTable, CellsAreMarkedAsARunWouldRefuseThem)
{
    std::unique_ptr<PlanTableModel> model(planOf({{"R-1", "117", "5", "19200-8N1"},
                                                  {"R-2", "118", "5", "19200-8N1"},
                                                  {"R-3", "119", "5", "19200-8N1"}}));
    EXPECT_TRUE(model->problems().isEmpty());
    const struct
    {
        const char *name;
        int row;
        int column;
        const char *text;
        // The cells marked then, as row and column.
        QList<QPair<int, int>> marked;
        const char *words;
    } rows[] = {
        {"an address past the last", 1, 1, "70000", {{1, 1}}, "\"70000\" is not an address"},
        {"hexadecimal is an address", 1, 1, "$76", {}, ""},
        {"a duplicate address, on both rows at once",
         2,
         1,
         "0x75",
         {{0, 1}, {2, 1}},
         "the address 117 is on row 2 too"},
        {"a duplicate label in another letter case",
         2,
         0,
         "r-1 ",
         {{0, 0}, {2, 0}},
         "is on row 2 too"},
        {"a channel beyond the band", 0, 2, "32", {{0, 2}}, "\"32\""},
        {"a line that is none", 0, 3, "115200-8N1", {{0, 3}}, "115200"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<PlanTableModel> edited(planOf(model->rows()));
        ASSERT_TRUE(edited->setData(edited->index(row.row, row.column), QString::fromUtf8(row.text),
                                    Qt::EditRole));
        EXPECT_TRUE(edited->isModified());
        for (int r = 0; r < edited->rowCount(); ++r) {
            for (int c = 0; c < edited->planColumns(); ++c) {
                const bool expected = row.marked.contains(qMakePair(r, c));
                EXPECT_EQ(marked(*edited, r, c), expected) << r << ',' << c;
                if (expected)
                    EXPECT_TRUE(tip(*edited, r, c).contains(QString::fromUtf8(row.words)))
                        << tip(*edited, r, c).toStdString();
            }
        }
        // The same words while the cell is being typed in, before it is committed.
        const QStringList typed
            = model->problemsIf(model->index(row.row, row.column), QString::fromUtf8(row.text));
        EXPECT_EQ(typed.isEmpty(), row.marked.isEmpty());
        if (!typed.isEmpty())
            EXPECT_TRUE(typed.join(u'\n').contains(QString::fromUtf8(row.words)));
    }
}

TEST(PlanTable, TheRecordIsHeldAgainstThePlan)
{
    std::unique_ptr<PlanTableModel> model(
        planOf({{"R-1", "117", "5", "19200-8N1"}, {"R-2", "118", "5", "19200-8N1"}}));
    RecordEntry given;
    given.time = QDateTime::currentDateTimeUtc();
    given.unit = QStringLiteral("R-1");
    given.planned = given.after
        = {DeviceModel::LineSettings{19200, DeviceModel::Format::None8N1}, 118, 5};
    given.outcome = Outcome::Verified;
    RecordContent record;
    record.state.add(given);
    model->setRecord(record);
    // R-1 was given 118, which the plan now gives R-2.
    EXPECT_TRUE(marked(*model, 0, 0));
    EXPECT_TRUE(tip(*model, 0, 0).contains("the record says R-1 was given"))
        << tip(*model, 0, 0).toStdString();
    EXPECT_TRUE(marked(*model, 1, 0));
    EXPECT_TRUE(tip(*model, 1, 0).contains("was given to R-1")) << tip(*model, 1, 0).toStdString();
}

// A plan opened from its file is checked once, as read; it must mark what the window's own
// saved form of it would, blank lines and cells beyond the header included.
TEST(PlanTable, APlanAsReadIsMarkedAsItsSavedFormWouldBe)
{
    const struct
    {
        const char *name;
        const char *file;
    } rows[] = {
        {"a plan with a duplicate address and a bad line",
         "unit,address,channel,line\r\nR-1,117,5,19200-8N1\r\nR-2,117,5,19200-9N1\r\n"},
        {"blank lines between the units",
         "unit,address,channel,line\r\nR-1,117,5,\r\n\r\n,,,\r\nR-1,118,x,\r\n"},
        {"a cell beyond the header", "unit,address\r\nR-1,117,5\r\nR-2,70000\r\n"},
        {"a row shorter than the header", "unit,address,channel,line\r\nR-1,117\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const PlanTable table = PlanReader::parse(QByteArray(row.file));
        PlanTableModel asRead;
        asRead.setPlan(table, {});
        // The window's rows of the same plan, checked through the file they would make.
        QStringList header = table.header;
        QList<QStringList> cells;
        for (const PlanTable::Row &tableRow : table.rows) {
            while (header.size() < tableRow.cells.size())
                header << QString();
            cells << tableRow.cells;
        }
        PlanTableModel asSaved;
        asSaved.setPlan(header, cells);
        ASSERT_EQ(asRead.rowCount(), asSaved.rowCount());
        ASSERT_EQ(asRead.columnCount(), asSaved.columnCount());
        QStringList readWords;
        QStringList savedWords;
        for (const PlanProblem &problem : asRead.problems())
            readWords << FleetMessages::planProblem(problem);
        for (const PlanProblem &problem : asSaved.problems())
            savedWords << FleetMessages::planProblem(problem);
        EXPECT_EQ(readWords, savedWords);
        for (int r = 0; r < asRead.rowCount(); ++r)
            for (int c = 0; c < asRead.planColumns(); ++c)
                EXPECT_EQ(tip(asRead, r, c), tip(asSaved, r, c)) << r << "," << c;
        // Every cell of the table takes an edit, a short row's missing ones too.
        const QModelIndex last = asRead.index(0, asRead.planColumns() - 1);
        EXPECT_TRUE(asRead.setData(last, QStringLiteral("19200-8N1"), Qt::EditRole));
        EXPECT_EQ(asRead.data(last, Qt::DisplayRole).toString(), "19200-8N1");
    }
}

// A run's updates reach the table together: units' views set one after another are told once,
// over the rows they are in, and a unit is found by its label however the plan was edited.
TEST(PlanTable, UnitViewsSetTogetherAreToldOnceAndFoundByLabel)
{
    std::unique_ptr<PlanTableModel> model(planOf({{"R-1", "117", "5", "19200-8N1"},
                                                  {"R-2", "118", "5", "19200-8N1"},
                                                  {"R-3", "119", "5", "19200-8N1"},
                                                  {"R-4", "120", "5", "19200-8N1"}}));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    PlanTableModel::UnitView working;
    working.working = true;
    working.status = QStringLiteral("reading");
    for (const char *unit : {"R-4", "r-2", "R-4"})
        model->setUnitView(QString::fromLatin1(unit), working);
    // Shown at once to whoever asks, told to the table when the events come round.
    const int outcome = model->stateColumn(PlanTableModel::StateColumn::Outcome);
    EXPECT_EQ(model->data(model->index(3, outcome), Qt::DisplayRole).toString(), "reading");
    EXPECT_EQ(changed.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model->index(1, model->planColumns()));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model->index(3, model->columnCount() - 1));

    EXPECT_EQ(model->rowOf(QStringLiteral("R-3")), 2);
    model->removeRowAt(0);
    model->setData(model->index(0, 0), QStringLiteral("R-9"), Qt::EditRole);
    EXPECT_EQ(model->rowOf(QStringLiteral("R-3")), 1);
    EXPECT_EQ(model->rowOf(QStringLiteral("R-9")), 0);
    EXPECT_EQ(model->rowOf(QStringLiteral("R-2")), -1);
    EXPECT_EQ(model->unitCount(), 3);
}

// A label written twice, whatever its case and the blanks around it, is one unit: found at its
// first row and counted once.
TEST(PlanTable, ALabelWrittenTwiceIsOneUnitAtItsFirstRow)
{
    std::unique_ptr<PlanTableModel> model(planOf({{"R-1", "117", "5", "19200-8N1"},
                                                  {"R-2", "118", "5", "19200-8N1"},
                                                  {" r-2 ", "119", "5", "19200-8N1"},
                                                  {"R-1", "120", "5", "19200-8N1"},
                                                  {"", "121", "5", "19200-8N1"}}));
    EXPECT_EQ(model->rowOf(QStringLiteral("r-2")), 1);
    EXPECT_EQ(model->rowOf(QStringLiteral("R-1")), 0);
    EXPECT_EQ(model->rowOf(QString()), -1);
    EXPECT_EQ(model->unitCount(), 2);
}

TEST(PlanTable, RowsPastedFromASpreadsheetGoIntoTheirColumns)
{
    std::unique_ptr<PlanTableModel> model(planOf({{"R-1", "117", "5", "19200-8N1"}}));
    // In the order of the model's columns from the cell pasted at.
    EXPECT_EQ(model->paste("R-2\t118\t6\r\nR-3\t119\t7\r\n", 1, 0), 2);
    // A header row says where the cells go, whatever their order.
    EXPECT_EQ(model->paste("address\tunit\n120\tR-4\n", 3, 2), 1);
    EXPECT_EQ(model->rows(),
              QList<QStringList>({{"R-1", "117", "5", "19200-8N1"},
                                  {"R-2", "118", "6", ""},
                                  {"R-3", "119", "7", ""},
                                  {"R-4", "120", "", ""}}));
    EXPECT_TRUE(model->problems().isEmpty());
    // The plan saved is the library's CSV of these cells.
    EXPECT_EQ(model->fileBytes(), PlanWriter::write(model->header(), model->rows()));
}

TEST(PlanTable, AnEditIsCheckedAtEveryKey)
{
    QTableView view;
    std::unique_ptr<PlanTableModel> model(planOf({{"R-1", "117", "5", "19200-8N1"}}));
    view.setModel(model.get());
    view.setItemDelegate(new PlanCellDelegate(&view));
    view.show();
    const QModelIndex address = model->index(0, 1);
    view.setCurrentIndex(address);
    view.edit(address);
    auto *editor = view.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->accessibleName(), "Address");
    editor->selectAll();
    QTest::keyClicks(editor, "7000");
    EXPECT_TRUE(editor->toolTip().isEmpty());
    QTest::keyClicks(editor, "0");
    EXPECT_TRUE(editor->toolTip().contains("\"70000\" is not an address"))
        << editor->toolTip().toStdString();
    EXPECT_FALSE(editor->styleSheet().isEmpty());
    EXPECT_EQ(editor->accessibleDescription(), editor->toolTip());
    // Nothing is committed while typing; the text stays as typed.
    EXPECT_EQ(model->rows()[0][1], "117");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_TRUE(editor->styleSheet().isEmpty());
    EXPECT_EQ(editor->text(), "7000");
}

TEST(PlanTable, HeadingsAreTheWindowsWordsWithTheFilesNames)
{
    PlanTableModel model;
    model.setPlan({"unit", "ADDRESS", "frequency", "remark"}, {{"R-1", "117", "415", "spare"}});
    const auto heading = [&](int column, int role) {
        return model.headerData(column, Qt::Horizontal, role).toString();
    };
    EXPECT_EQ(heading(0, Qt::DisplayRole), "Unit");
    EXPECT_EQ(heading(1, Qt::DisplayRole), "Address");
    EXPECT_EQ(heading(1, Qt::ToolTipRole), "\"ADDRESS\" in the plan file");
    EXPECT_EQ(heading(2, Qt::DisplayRole), "Frequency (MHz)");
    // A column no plan has keeps the file's heading, and says a run leaves it aside.
    EXPECT_EQ(heading(3, Qt::DisplayRole), "remark");
    EXPECT_TRUE(heading(3, Qt::ToolTipRole).contains("leaves it aside"));
    EXPECT_EQ(heading(model.stateColumn(PlanTableModel::StateColumn::Detail), Qt::DisplayRole),
              "What happened");
    // The file keeps its own names.
    EXPECT_TRUE(model.fileBytes().contains("unit,ADDRESS,frequency,remark\r\n"))
        << model.fileBytes().toStdString();
}

TEST(PlanTable, EmptyCellsAndRowsSayWhatTheyTake)
{
    PlanTableModel model;
    model.setPlan({"unit", "address", "frequency", "channel", "line", "model", "port"},
                  {{"R-1", "117", "", "5", "", "", ""},
                   {"R-2", "118", "420", "", "19200-8N1", "433", "ttyUSB3"},
                   {"", "", "", "", "", "", ""}});
    // Pasted rows show the same as typed ones.
    ASSERT_EQ(model.paste("R-3\t119\n", 3, 0), 1);
    const auto taken = [&](int row, int column) {
        return model.data(model.index(row, column), PlanTableModel::PlaceholderRole).toString();
    };
    const struct
    {
        const char *name;
        int row;
        int column;
        const char *placeholder;
    } rows[] = {
        {"a frequency given by its channel", 0, 2, "415"},
        {"a channel given by its frequency, in the model's band", 1, 3, "10"},
        {"the model nobody typed", 0, 5, "433"},
        {"a line left to the device", 0, 4, "keeps its own line settings"},
        {"a channel left to the device", 3, 3, "keeps its own channel"},
        {"a unit taken at a station", 3, 6, "at a station"},
        {"a cell with a value shows only it", 1, 6, ""},
        {"the empty row, on its first cell", 2, 0, "empty row: left out of the plan"},
        {"the empty row's other cells", 2, 1, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(taken(row.row, row.column), QString::fromUtf8(row.placeholder));
        EXPECT_EQ(
            model.data(model.index(row.row, row.column), Qt::DisplayRole).toString().isEmpty(),
            row.row != 1 || row.column != 6);
        if (row.row != 2 && *row.placeholder)
            EXPECT_EQ(model.data(model.index(row.row, row.column), Qt::ToolTipRole).toString(),
                      QStringLiteral("Empty: %1").arg(QString::fromUtf8(row.placeholder)));
    }
    // The empty row is flagged on every cell, not only by colour.
    EXPECT_EQ(model.blankRows(), 1);
    EXPECT_TRUE(model.data(model.index(2, 3), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(2, 3), Qt::ToolTipRole)
                    .toString()
                    .contains("Every cell of this row is empty"));
    EXPECT_TRUE(model.problems().isEmpty());
}

// Whether the whole text of the cell fits its column, as the delegate measures it.
bool shownWhole(const QTableView &view, int row, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    const QModelIndex index = view.model()->index(row, column);
    return view.itemDelegateForIndex(index)->sizeHint(option, index).width()
        <= view.columnWidth(column);
}

TEST(PlanTable, ColumnsAreAsWideAsWhatTheyShowWhereverItChanges)
{
    // More rows than the columns are measured on at once.
    QList<QStringList> rows;
    for (int i = 0; i < 3 * PlanTableView::SampleRows; ++i)
        rows << QStringList{QStringLiteral("R-%1").arg(i + 1), QString::number(i + 1), "5", ""};
    PlanTableModel model;
    model.setPlan({"unit", "address", "channel", "port"}, rows);
    PlanTableView view;
    view.setModel(&model);
    view.setItemDelegate(new PlanCellDelegate(&view));
    view.resize(1600, 600);
    view.show();
    view.fitColumns();
    const int last = 3 * PlanTableView::SampleRows - 1;
    EXPECT_TRUE(shownWhole(view, last, 0));
    EXPECT_TRUE(shownWhole(view, last, 3)) << "the placeholder of an empty port";
    const int before = model.stateColumn(PlanTableModel::StateColumn::Before);
    const int after = model.stateColumn(PlanTableModel::StateColumn::After);
    const int outcome = model.stateColumn(PlanTableModel::StateColumn::Outcome);

    // A unit worked on far down the plan, then a cell typed into: each is shown whole once the
    // window is idle again.
    PlanTableModel::UnitView shown;
    shown.status = "checking 38400 8E1 (99)";
    shown.before = "38400 8E1, address 65535, channel 31 (441 MHz)";
    shown.after = "38400 8E1, address 65535, channel 31 (441 MHz), and then some";
    const int far = 2 * PlanTableView::SampleRows + 17;
    model.setUnitView(QStringLiteral("R-%1").arg(far + 1), shown);
    ASSERT_TRUE(
        model.setData(model.index(far - 1, 3), "rfc2217://gateway.example:4001", Qt::EditRole));
    QCoreApplication::processEvents();
    for (const int column : {outcome, before, after, 3})
        EXPECT_TRUE(shownWhole(view, column == 3 ? far - 1 : far, column)) << column;
    // The values before and after are in view beside the plan's columns.
    EXPECT_LE(view.columnViewportPosition(after) + view.columnWidth(after),
              view.viewport()->width());

    // A unit at work whose progress names a long port widens its column by the progress's
    // first characters only: the columns after it stay in view.
    const int outcomeWidth = view.columnWidth(outcome);
    PlanTableModel::UnitView working;
    working.working = true;
    working.status = QStringLiteral("connecting to rfc2217://") + QString(300, u'x')
        + QStringLiteral(".example:4002");
    model.setUnitView(QStringLiteral("R-%1").arg(far + 2), working);
    QCoreApplication::processEvents();
    EXPECT_LE(view.columnWidth(outcome),
              std::max(outcomeWidth,
                       view.fontMetrics().horizontalAdvance(
                           working.status.left(PlanTableModel::FittedProgress))
                           + 64));
    EXPECT_LE(view.columnViewportPosition(after) + view.columnWidth(after),
              view.viewport()->width());
}

TEST(PlanTable, MarksAreForTheNextRunOfTheirOwnPlan)
{
    std::unique_ptr<PlanTableModel> model(planOf({{"R-1", "117", "5", "19200-8N1"},
                                                  {"R-2", "117", "5", "19200-8N1"},
                                                  {"R-3", "119", "5", "19200-8N1"}}));
    model->setMark("r-3", PlanTableModel::Mark::Skip);
    model->setMark("R-1", PlanTableModel::Mark::Redo);
    // A row with a problem is no unit a run takes.
    model->setMark("R-2", PlanTableModel::Mark::Skip);
    EXPECT_EQ(model->marked(PlanTableModel::Mark::Skip), QStringList{"R-3"});
    EXPECT_EQ(model->marked(PlanTableModel::Mark::Redo), QStringList{"R-1"});
    EXPECT_EQ(
        model->index(2, model->stateColumn(PlanTableModel::StateColumn::Outcome)).data().toString(),
        "to skip");
    // Another plan with the same labels is other units.
    model->setPlan(model->header(), model->rows());
    EXPECT_TRUE(model->marked(PlanTableModel::Mark::Skip).isEmpty());
    EXPECT_EQ(model->mark("R-1"), PlanTableModel::Mark::None);
}

TEST(PlanTable, TheCountsFollowTheTableAsItIsEdited)
{
    ProvisionWindow window;
    PlanGeneration generation;
    generation.units = 3;
    generation.firstAddress = 100;
    window.newPlan(generation);
    const auto *summary = window.findChild<QLabel *>(QStringLiteral("lbSummary"));
    EXPECT_TRUE(summary->text().startsWith("Units: 3;")) << summary->text();
    window.pasteRows("U-004\t103\nU-005\t104\n");
    EXPECT_TRUE(summary->text().startsWith("Units: 5;")) << summary->text();
    const auto *problems = window.findChild<QLabel *>(QStringLiteral("lbPlanProblems"));
    window.model().appendRow();
    EXPECT_TRUE(problems->isVisibleTo(&window));
    EXPECT_TRUE(problems->text().contains("1 row(s) of the table are empty")) << problems->text();
}

TEST(PlanTable, ANewPlanIsOfferedBesideThePlanItCameFromOrWhereTheWindowStarted)
{
    QTemporaryDir started;
    QTemporaryDir other;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    ProvisionWindow window;
    QDir::setCurrent(before);
    PlanGeneration generation;
    window.newPlan(generation);
    EXPECT_EQ(window.suggestedPlanPath(), QDir(started.path()).filePath("plan.csv"));
    // Saved and made anew: the next one goes beside it, under a name not taken.
    ASSERT_TRUE(window.savePlan(QDir(other.path()).filePath("plan.csv")));
    EXPECT_EQ(window.suggestedPlanPath(), QDir(other.path()).filePath("plan.csv"));
    window.newPlan(generation);
    EXPECT_EQ(window.suggestedPlanPath(), QDir(other.path()).filePath("plan-2.csv"));
}

} // namespace
