// The provisioning window's plan table: cells checked as a run checks the plan, at every key of
// an edit, duplicates marked on both rows at once, the record held against the plan, rows pasted
// from a spreadsheet, and the file it saves.
#include "app/provision/PlanCellDelegate.h"
#include "app/provision/PlanTableModel.h"
#include "fleet/FleetMessages.h"
#include "fleet/PlanWriter.h"
#include "tests/common/qt_printers.h"

#include <QBrush>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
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
    EXPECT_EQ(editor->accessibleName(), "address");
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

} // namespace
