/*
 * Shows a provisioning plan as an editable table and drives runs over it, from opening or making a
 * plan to exporting the report. start gathers the options, checks them and hands the set-up to
 * m_session, whose signals come back to the slots on this thread. The slots keep the rows' views,
 * the station board, the prompt and the counts in step, and onRunFinished brings the window out of
 * the run. m_counts and m_categories change together: recount rebuilds both from the model's
 * record, and countOutcome moves one unit during a run. updateControls and updatePrompt derive
 * what the user sees and must follow a change of state.
 */
#include "app/provision/ProvisionWindow.h"

#include "app/FileDialog.h"
#include "app/provision/LabelSheet.h"
#include "app/provision/LedgerStationsView.h"
#include "app/provision/LedgerWatch.h"
#include "app/provision/PlanCellDelegate.h"
#include "app/provision/PlanGenerationDialog.h"
#include "app/provision/PlanTableModel.h"
#include "app/provision/PlanTableView.h"
#include "app/provision/ProvisionSession.h"
#include "app/provision/ProvisionTexts.h"
#ifdef OSTREL_PRINTING
#include "app/provision/ReportPrint.h"
#endif
#include "app/provision/StationBoard.h"
#include "app/provision/StationSetups.h"
#include "fleet/FleetMessages.h"
#include "fleet/RecordContext.h"
#include "fleet/Report.h"
#include "fleet/ReportPage.h"
#include "link/EngineText.h"
#include "utils/FileMessages.h"
#include "utils/RegularFile.h"
#include "utils/SerialPorts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>

#ifdef OSTREL_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#endif
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The prompt is read from across the bench: this much larger than the window's text.
constexpr qreal PromptScale = 1.6;
// Room for a plan's columns with the values before and after and what happened, and for the
// stations' tiles below the plan.
constexpr int WidthInChars = 230;
constexpr int HeightInLines = 52;
// The plan keeps this many rows in view when the stations' tiles come.
constexpr int RowsAlwaysShown = 8;
constexpr qreal ScreenShare = 0.9;
const QString ProblemStyle = QStringLiteral("color: #b00000");
const QString ToolName = QStringLiteral("ostrel-programmer");
const QString CsvFilter = QStringLiteral("*.csv");
const QString NewPlanName = QStringLiteral("plan");

// The button's caption without its mnemonic names it for screen readers.
QPushButton *button(const QString &caption, const QString &objectName, const QString &tip,
                    QWidget *parent)
{
    auto *made = new QPushButton(caption, parent);
    made->setObjectName(objectName);
    made->setAccessibleName(QString(caption).remove(u'&').remove(QStringLiteral("…")));
    made->setToolTip(tip);
    return made;
}

QStringList labelsOf(const QList<PlanUnit> &units)
{
    QStringList labels;
    labels.reserve(units.size());
    for (const PlanUnit &unit : units)
        labels << unit.unit;
    return labels;
}

} // namespace

// The parts are built in the order their pointers are needed: the table before the actions added
// to it, the bars before the tab order that names their buttons, and the labels and controls
// before the first setPlan, since the handler of planChanged writes to them. A new widget that
// this handler touches must be made above that call.
ProvisionWindow::ProvisionWindow(const QString &settingsFile, QWidget *parent)
    : QWidget(parent)
    , m_model(new PlanTableModel(this))
    , m_session(new ProvisionSession(this))
    , m_setups(new StationSetups(settingsFile, this))
    , m_watch(new LedgerWatch(this))
    , m_startFolder(QDir::currentPath())
{
    setObjectName(QStringLiteral("fmProvisioning"));
    setAccessibleName(tr("Ostrel-4.5 Provisioning"));

    m_table = new PlanTableView(this);
    m_table->setObjectName(QStringLiteral("tvPlan"));
    m_table->setAccessibleName(tr("Plan"));
    m_table->setToolTip(tr("One row per unit. Type into a cell to change it; a marked cell says "
                           "what is wrong with it when you point at it."));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new PlanCellDelegate(m_table));
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // Tab then leaves the table for the next control in the tab order set below; the arrow keys
    // move between cells.
    m_table->setTabKeyNavigation(false);
    // A row per line: the values are read along the row, their whole text when pointed at.
    m_table->setWordWrap(false);
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height()
                              + m_table->verticalHeader()->defaultSectionSize() * RowsAlwaysShown);
    auto *paste = new QAction(tr("Paste rows"), m_table);
    paste->setShortcut(QKeySequence::Paste);
    // Only while the table itself has the focus: a cell's editor and the other fields keep their
    // own Ctrl+V.
    paste->setShortcutContext(Qt::WidgetShortcut);
    connect(paste, &QAction::triggered, this, &ProvisionWindow::pasteFromClipboard);
    m_table->addAction(paste);
    // The row's menu and keys: redo a unit, or set it aside, in the run under way or the next.
    m_redoUnit = new QAction(m_table);
    m_redoUnit->setObjectName(QStringLiteral("acRedoUnit"));
    m_redoUnit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_skipUnit = new QAction(m_table);
    m_skipUnit->setObjectName(QStringLiteral("acSkipUnit"));
    m_skipUnit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    for (QAction *action : {m_redoUnit, m_skipUnit}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        m_table->addAction(action);
    }
    connect(m_redoUnit, &QAction::triggered, this,
            [this] { toggleMark(PlanTableModel::Mark::Redo); });
    connect(m_skipUnit, &QAction::triggered, this,
            [this] { toggleMark(PlanTableModel::Mark::Skip); });
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProvisionWindow::updateUnitActions);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ProvisionWindow::updateUnitActions);

    m_planLabel = new QLabel(this);
    m_planLabel->setObjectName(QStringLiteral("lbPlan"));
    m_planLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_planLabel->setWordWrap(true);
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("lbPlanProblems"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setStyleSheet(ProblemStyle);
    m_problemLabel->setAccessibleName(tr("Problems of the plan"));

    m_promptLabel = new QLabel(this);
    m_promptLabel->setObjectName(QStringLiteral("lbPrompt"));
    m_promptLabel->setAccessibleName(tr("Which unit to connect"));
    m_promptLabel->setWordWrap(true);
    m_promptLabel->setTextFormat(Qt::PlainText);
    QFont large = m_promptLabel->font();
    large.setPointSizeF(large.pointSizeF() * PromptScale);
    large.setBold(true);
    m_promptLabel->setFont(large);

    m_board = new StationBoard(this);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lbSummary"));
    m_summary->setAccessibleName(tr("Summary"));
    m_summary->setWordWrap(true);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbMessage"));
    m_message->setAccessibleName(tr("Message"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makePlanBar());
    layout->addWidget(m_planLabel);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_problemLabel);
    layout->addWidget(makeStationBar());
    // makeLedgerBar also creates m_ledgerStations, so it must be called before the next line adds
    // that view.
    layout->addWidget(makeLedgerBar());
    layout->addWidget(m_ledgerStations);
    layout->addWidget(m_board);
    layout->addWidget(m_promptLabel);
    layout->addWidget(makeRunBar());
    layout->addWidget(m_summary);
    layout->addWidget(m_message);

    // A recount during a run would go by the model's record, which lacks the units finished since,
    // and would drop what countOutcome added for them. The summary is therefore left to the run's
    // own slots until it ends.
    connect(m_model, &PlanTableModel::planChanged, this, [this] {
        updatePlanLabel();
        // The counts follow the table as it is edited, not only the plan as saved.
        if (!isRunning())
            updateSummary();
        updateControls();
        updatePrompt();
    });
    connectSession();
    // Tab follows the window's reading order: the plan's buttons, the plan, the station, the run.
    const QList<QWidget *> order{m_open,
                                 m_new,
                                 m_save,
                                 m_saveAs,
                                 m_paste,
                                 m_addRow,
                                 m_removeRow,
                                 m_export,
                                 m_exportPage,
                                 m_printReport,
                                 m_printLabels,
                                 m_table,
                                 m_stations.first(),
                                 m_addStation,
                                 m_readAt,
                                 m_technician,
                                 m_autoNext,
                                 m_recordChoice,
                                 m_ledgerField,
                                 m_preview,
                                 m_start,
                                 m_connected,
                                 m_stop};
    // A build without printing has no Print report.
    QList<QWidget *> present = order;
    present.removeAll(nullptr);
    // The chain is set pair by pair, so a new control must be put into the list above to have its
    // place in it. Station fields added later join through addStationField.
    for (qsizetype i = 1; i < present.size(); ++i)
        setTabOrder(present[i - 1], present[i]);
    m_model->setPlan(PlanWriter::header({}), {});
    updatePlanLabel();
    updatePrompt();
    updateSummary();
    updateControls();
    // Within the screen.
    const QSize wanted = sizeHint().expandedTo(QSize(
        fontMetrics().averageCharWidth() * WidthInChars, fontMetrics().height() * HeightInLines));
    // On a screen with 1920 by 1040 pixels free, the window opens no larger than 1728 by 936.
    resize(wanted.boundedTo(screen()->availableGeometry().size() * ScreenShare));
}

ProvisionWindow::~ProvisionWindow() = default;

QWidget *ProvisionWindow::makePlanBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_open = button(tr("&Open plan…"), QStringLiteral("btOpenPlan"),
                    tr("Opens a plan file (CSV) and shows each unit's last outcome from its "
                       "record."),
                    bar);
    m_open->setShortcut(QKeySequence::Open);
    m_new = button(tr("&New plan…"), QStringLiteral("btNewPlan"),
                   tr("Makes a plan: how many units, the first address, the step, the labels "
                      "and the values they share."),
                   bar);
    m_new->setShortcut(QKeySequence::New);
    m_save = button(tr("Save"), QStringLiteral("btSavePlan"),
                    tr("Saves the plan as CSV, as a spreadsheet opens it (Ctrl+S)."), bar);
    m_save->setShortcut(QKeySequence::Save);
    m_saveAs = button(tr("Save &as…"), QStringLiteral("btSavePlanAs"),
                      tr("Saves the plan in another file; its record is the one beside it."), bar);
    m_paste = button(tr("Paste ro&ws"), QStringLiteral("btPasteRows"),
                     tr("Pastes rows copied from a spreadsheet at the current cell (Ctrl+V in "
                        "the table). A first row naming columns says where the cells go."),
                     bar);
    m_addRow = button(tr("A&dd row"), QStringLiteral("btAddRow"),
                      tr("Adds an empty row at the end of the plan."), bar);
    m_removeRow = button(tr("Re&move row"), QStringLiteral("btRemoveRow"),
                         tr("Removes the current row from the plan."), bar);
    m_export = button(tr("&Export report…"), QStringLiteral("btExportReport"),
                      tr("Writes the report of the plan's record as CSV, the same as ostrel-cli "
                         "report --csv."),
                      bar);
    m_exportPage = button(tr("Export page…"), QStringLiteral("btExportPage"),
                          tr("Writes the report as one page to print and hand on (HTML, A4), "
                             "the same as ostrel-cli report --html."),
                          bar);
#ifdef OSTREL_PRINTING
    m_printReport = button(tr("Print report…"), QStringLiteral("btPrintReport"),
                           tr("Prints the report's page."), bar);
#endif
    m_printLabels = button(tr("Print labels…"), QStringLiteral("btPrintLabels"),
                           tr("Makes a PDF of labels for the verified units, on a sheet of A4 "
                              "labels: each with the unit, its address, frequency and line, and "
                              "a QR code of them."),
                           bar);
    for (QPushButton *each : {m_open, m_new, m_save, m_saveAs, m_paste, m_addRow, m_removeRow})
        row->addWidget(each);
    row->addStretch(1);
    // m_printReport is null in a build without printing, so it is tested before use here and
    // below.
    for (QPushButton *each : {m_export, m_exportPage, m_printReport, m_printLabels})
        if (each)
            row->addWidget(each);

    connect(m_open, &QPushButton::clicked, this, &ProvisionWindow::askOpen);
    connect(m_new, &QPushButton::clicked, this, &ProvisionWindow::askNew);
    // savePlan without a path has no file to write for a plan never saved, so such a plan is sent
    // to the dialog.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_planPath.isEmpty())
            askSaveAs();
        else
            savePlan();
    });
    connect(m_saveAs, &QPushButton::clicked, this, &ProvisionWindow::askSaveAs);
    connect(m_paste, &QPushButton::clicked, this, &ProvisionWindow::pasteFromClipboard);
    connect(m_addRow, &QPushButton::clicked, this, [this] {
        m_model->appendRow();
        // The new row is the last one; making it current lets the technician type at once.
        m_table->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
        m_table->setFocus();
    });
    connect(m_removeRow, &QPushButton::clicked, this,
            [this] { m_model->removeRowAt(m_table->currentIndex().row()); });
    connect(m_export, &QPushButton::clicked, this, &ProvisionWindow::askExport);
    connect(m_exportPage, &QPushButton::clicked, this, &ProvisionWindow::askExportPage);
    if (m_printReport)
        connect(m_printReport, &QPushButton::clicked, this, &ProvisionWindow::askPrintReport);
    connect(m_printLabels, &QPushButton::clicked, this, &ProvisionWindow::askExportLabels);
    return bar;
}

QWidget *ProvisionWindow::makeStationBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("S&tation ports:"), bar);
    row->addWidget(label);
    // Must exist before addStationField, which puts its field into this layout. The first field is
    // made here, so m_stations has an entry when the constructor sets the tab order.
    m_stationFields = new QHBoxLayout;
    row->addLayout(m_stationFields, 1);
    label->setBuddy(addStationField());
    m_addStation = button(tr("Add stat&ion"), QStringLiteral("btAddStation"),
                          tr("Adds a field for another station's port; units are taken in the "
                             "plan's order at whichever station is free."),
                          bar);
    connect(m_addStation, &QPushButton::clicked, this, [this] { addStationField()->setFocus(); });
    row->addWidget(m_addStation);

    auto *readAtLabel = new QLabel(tr("&Read at:"), bar);
    m_readAt = new QComboBox(bar);
    m_readAt->setObjectName(QStringLiteral("cbReadAt"));
    m_readAt->setAccessibleName(tr("Read at"));
    m_readAt->setToolTip(tr("The line settings the units are read at: all of them in the usual "
                            "order, or only the one a batch of new units is known to use, "
                            "which finds each unit at once."));
    // Entry 0 stands for all line settings, so the line at position i of scanOrder is entry i + 1.
    // readAt and setReadAt count on this shift.
    m_readAt->addItem(tr("every line setting"));
    for (const DeviceModel::LineSettings &line : DeviceModel::scanOrder())
        m_readAt->addItem(line.toString(), QVariant::fromValue(line.toString()));
    readAtLabel->setBuddy(m_readAt);
    // A line chosen by hand is kept with the plan; otherwise the record's usual line is taken.
    connect(m_readAt, &QComboBox::activated, this, [this] { m_readAtChosen = true; });
    row->addWidget(readAtLabel);
    row->addWidget(m_readAt);

    auto *technicianLabel = new QLabel(tr("Tec&hnician:"), bar);
    m_technician = new QLineEdit(m_setups->technician(), bar);
    m_technician->setObjectName(QStringLiteral("edTechnician"));
    m_technician->setAccessibleName(tr("Technician"));
    m_technician->setMaxLength(RecordContext::MaxOperatorLength);
    m_technician->setToolTip(tr("Who works the units: recorded with every entry beside the "
                                "system's user, and named in the report."));
    technicianLabel->setBuddy(m_technician);
    row->addWidget(technicianLabel);
    row->addWidget(m_technician);

    m_autoNext = new QCheckBox(tr("A&utomatic next"), bar);
    m_autoNext->setObjectName(QStringLiteral("chAutoNext"));
    m_autoNext->setAccessibleName(tr("Automatic next"));
    m_autoNext->setToolTip(tr("Each station takes the next unit as soon as a new device answers "
                              "there, without waiting for Enter."));
    row->addWidget(m_autoNext);
    return bar;
}

QWidget *ProvisionWindow::makeLedgerBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("Record he&ld in:"), bar);
    m_recordChoice = new QComboBox(bar);
    m_recordChoice->setObjectName(QStringLiteral("cbRecord"));
    m_recordChoice->setAccessibleName(tr("Record held in"));
    m_recordChoice->setToolTip(tr("Where the plan's record is: the file beside the plan, for "
                                  "one machine, or a ledger on a PostgreSQL server that several "
                                  "stations share, so that no unit is worked twice and no "
                                  "address given twice."));
    m_recordChoice->addItem(tr("the file beside the plan"));
    m_recordChoice->addItem(tr("a ledger on a PostgreSQL server"));
    label->setBuddy(m_recordChoice);
    m_ledgerField = new QLineEdit(bar);
    m_ledgerField->setObjectName(QStringLiteral("edLedger"));
    m_ledgerField->setAccessibleName(tr("Ledger"));
    m_ledgerField->setPlaceholderText(tr("postgresql://HOST/DATABASE or service=NAME"));
    m_ledgerField->setToolTip(tr("The ledger's server as libpq takes it: a URL or keyword text. "
                                 "The password comes from PGPASSWORD, ~/.pgpass or the service "
                                 "file, never from here."));
    m_ledgerField->setEnabled(false);
    m_ledgerStations = new LedgerStationsView(this);
    m_ledgerStations->hide();
    // As with the read-at box, a choice set by showLedgerChoice does not come here. Going back to
    // the file clears the connection text; then the record is read from its new place before the
    // watch and the label follow.
    connect(m_recordChoice, &QComboBox::activated, this, [this](int index) {
        m_ledgerField->setEnabled(index == 1);
        if (index == 1)
            m_ledgerField->setFocus();
        else
            m_ledgerField->clear();
        showRecord();
        watchLedger();
        updatePlanLabel();
    });
    // editingFinished comes on Enter or when the focus leaves, so a half-typed server is not tried
    // at each key.
    connect(m_ledgerField, &QLineEdit::editingFinished, this, [this] {
        showRecord();
        watchLedger();
        updatePlanLabel();
    });
    // An answer may come after the choice went back to the file; the stations are shown only if a
    // ledger is still named.
    connect(m_watch, &LedgerWatch::stationsRead, this, [this](const QList<LedgerStation> &list) {
        m_ledgerStations->setStations(list);
        m_ledgerStations->setVisible(!ledger().isEmpty());
    });
    connect(m_watch, &LedgerWatch::recordRead, this, &ProvisionWindow::showOutcomes);
    row->addWidget(label);
    row->addWidget(m_recordChoice);
    row->addWidget(m_ledgerField, 1);
    return bar;
}

// The one place that tells where the record is held: a connection text means the ledger, an empty
// text the file beside the plan. A ledger chosen with a blank field therefore counts as the file.
QString ProvisionWindow::ledger() const
{
    return m_recordChoice->currentIndex() == 1 ? m_ledgerField->text().trimmed() : QString();
}

void ProvisionWindow::setLedger(const QString &connection)
{
    showLedgerChoice(connection);
    watchLedger();
    updatePlanLabel();
}

// Changes the controls alone, with no reading and no watching. openPlan needs that: it must know
// the ledger before it reads the record, while the plan is not in the model yet. setLedger is the
// full change.
void ProvisionWindow::showLedgerChoice(const QString &connection)
{
    m_recordChoice->setCurrentIndex(connection.isEmpty() ? 0 : 1);
    m_ledgerField->setEnabled(!connection.isEmpty());
    m_ledgerField->setText(connection);
}

// A ledger is asked by the plan's name, which is taken from its path, so a plan not saved yet has
// nothing to watch.
void ProvisionWindow::watchLedger()
{
    if (ledger().isEmpty() || m_planPath.isEmpty()) {
        m_watch->stop();
        m_ledgerStations->hide();
        return;
    }
    m_watch->watch(ledger(), LedgerServer::planName(m_planPath), m_model->table().sha256);
}

// Reads from the ledger when one is named and the plan has a path, else from the file beside the
// plan, else gives an empty record. planSha256 serves the ledger's read only; it is passed in
// because openPlan reads the record before the table is in the model.
RecordContent ProvisionWindow::readRecord(const QByteArray &planSha256) const
{
    if (!ledger().isEmpty() && !m_planPath.isEmpty())
        return LedgerServer::readPlan(ledger(), ToolName, LedgerServer::planName(m_planPath),
                                      planSha256, false)
            .record;
    return m_recordPath.isEmpty() ? RecordContent{} : Record::read(m_recordPath);
}

// Takes a record the watch has read, which can happen in the middle of a run. The counts are
// rebuilt from it, but a unit being worked keeps its live view, or its progress would be
// overwritten by its last entry.
void ProvisionWindow::showOutcomes(const RecordContent &record)
{
    m_model->setRecord(record);
    recount([this](const ReportRow &row) {
        // What a unit of this run is at now is said as it goes.
        if (row.last && !m_model->unitView(row.unit).working)
            m_model->setUnitView(row.unit, ProvisionTexts::recorded(row));
    });
    showSummary();
    m_board->setDone(m_counts.verified + m_counts.unchanged);
}

// Fields are numbered from 1 in their object and accessible names. They are added but never
// removed; setStationPorts clears those it does not need.
QLineEdit *ProvisionWindow::addStationField(const QString &text)
{
    auto *field = new QLineEdit(text, this);
    const int number = int(m_stations.size()) + 1;
    field->setObjectName(QStringLiteral("edStation%1").arg(number));
    field->setAccessibleName(tr("Station port %1").arg(number));
    field->setPlaceholderText(tr("%1 or rfc2217://HOST:PORT").arg(examplePortName()));
    field->setToolTip(stationFieldTip());
    connect(field, &QLineEdit::textChanged, this, [this, field] {
        markStationField(field);
        updatePrompt();
    });
    m_stationFields->addWidget(field, 1);
    // Puts the new field right after the last one in the tab order, ahead of the Add station
    // button.
    if (!m_stations.isEmpty())
        setTabOrder(m_stations.last(), field);
    m_stations << field;
    return field;
}

QString ProvisionWindow::stationFieldTip()
{
    return tr("The port where units are connected in turn: a port name such as %1, a path, or "
              "rfc2217://HOST:PORT or tcp://HOST:PORT.")
        .arg(examplePortName());
}

void ProvisionWindow::markStationField(QLineEdit *field)
{
    const QString text = field->text();
    const PortAddress address = PortAddress::parse(text);
    // A blank field is not an error: it means no station, and start leaves it out.
    const bool bad = !text.trimmed().isEmpty() && !address.isValid();
    // The problem is told by colour, by tool tip and to screen readers; all three go back together
    // once the text is a valid address or blank.
    field->setStyleSheet(bad ? QStringLiteral("background: #ffcdcd; color: black") : QString());
    field->setAccessibleDescription(bad ? EngineText::addressProblem(address) : QString());
    field->setToolTip(bad ? EngineText::addressProblem(address) : stationFieldTip());
}

QWidget *ProvisionWindow::makeRunBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_preview = button(tr("Pre&view"), QStringLiteral("btPreview"),
                       tr("Reads the units at their own ports and shows what a run would change; "
                          "nothing is sent and nothing is recorded."),
                       bar);
    m_start = button(tr("&Start"), QStringLiteral("btStart"),
                     tr("Saves the plan and works through it: units at their own ports all at "
                        "once, the others in turn at the stations."),
                     bar);
    m_connected = button(tr("&Connected (Enter)"), QStringLiteral("btConnected"),
                         tr("The unit the prompt names is connected: read it and write it."), bar);
    m_stop = button(tr("Sto&p (Esc)"), QStringLiteral("btStop"),
                    tr("Stops at once and releases every port; what each unit came to is "
                       "recorded."),
                    bar);
    row->addWidget(m_preview);
    row->addWidget(m_start);
    row->addStretch(1);
    row->addWidget(m_connected);
    row->addWidget(m_stop);
    connect(m_preview, &QPushButton::clicked, this, &ProvisionWindow::startPreview);
    connect(m_start, &QPushButton::clicked, this, &ProvisionWindow::startRun);
    connect(m_connected, &QPushButton::clicked, this, &ProvisionWindow::confirmConnected);
    connect(m_stop, &QPushButton::clicked, this, &ProvisionWindow::stopRun);
    return bar;
}

void ProvisionWindow::connectSession()
{
    // The session signals on this thread, in the order the run's calls came.
    connect(m_session, &ProvisionSession::unitStarted, this, &ProvisionWindow::onUnitStarted);
    connect(m_session, &ProvisionSession::unitAttempt, this, &ProvisionWindow::onUnitAttempt);
    connect(m_session, &ProvisionSession::unitWriting, this, &ProvisionWindow::onUnitWriting);
    connect(m_session, &ProvisionSession::unitFinished, this, &ProvisionWindow::onUnitFinished);
    connect(m_session, &ProvisionSession::connectRequested, this,
            &ProvisionWindow::onConnectRequested);
    connect(m_session, &ProvisionSession::sameUnitAgain, this, &ProvisionWindow::onSameUnitAgain);
    connect(m_session, &ProvisionSession::stationPortFailed, this,
            &ProvisionWindow::onStationPortFailed);
    connect(m_session, &ProvisionSession::stationPortBack, this,
            &ProvisionWindow::onStationPortBack);
    connect(m_session, &ProvisionSession::staleLockRemoved, this,
            [this](const QString &port, const StaleLock &lock) {
                showMessage(tr("%1: %2", "a port, and what was done at it")
                                .arg(port, EngineText::staleLockRemoved(lock)),
                            false);
            });
    connect(m_session, &ProvisionSession::finished, this, &ProvisionWindow::onRunFinished);
}

bool ProvisionWindow::isRunning() const
{
    return m_session->isRunning();
}

// Gives the fields as typed, blanks included; start and rememberSetup trim the texts and drop the
// empty ones.
QStringList ProvisionWindow::stationPorts() const
{
    QStringList ports;
    for (const QLineEdit *field : m_stations)
        ports << field->text();
    return ports;
}

// Adds fields when there are too few and clears the spare ones: one port set over three fields
// fills the first and empties the other two. A text that changes here is marked and brings the
// prompt up to date through textChanged.
void ProvisionWindow::setStationPorts(const QStringList &ports)
{
    for (int i = 0; i < ports.size(); ++i) {
        if (i >= m_stations.size())
            addStationField();
        m_stations[i]->setText(ports[i]);
    }
    for (qsizetype i = ports.size(); i < m_stations.size(); ++i)
        m_stations[i]->clear();
}

std::optional<DeviceModel::LineSettings> ProvisionWindow::readAt() const
{
    if (m_readAt->currentIndex() <= 0)
        return std::nullopt;
    return DeviceModel::scanOrder().value(m_readAt->currentIndex() - 1);
}

void ProvisionWindow::setReadAt(const std::optional<DeviceModel::LineSettings> &line)
{
    // indexOf gives -1 for a line that scanOrder does not hold, and -1 + 1 = 0 selects every line
    // setting; the line at position 2 becomes entry 3.
    m_readAt->setCurrentIndex(line ? int(DeviceModel::scanOrder().indexOf(*line)) + 1 : 0);
}

// Needs m_planPath set and the plan and record in the model, as usualLine looks at both. Without a
// remembered set-up the station ports and automatic next stay as they are, while the record goes
// back to the file and the line to read at is worked out from the record.
void ProvisionWindow::applyRememberedSetup()
{
    const std::optional<StationSetups::Setup> setup = m_setups->of(m_planPath);
    if (setup) {
        setStationPorts(setup->stations);
        m_autoNext->setChecked(setup->autoNext);
    }
    setLedger(setup ? setup->ledger : QString());
    m_readAtChosen = setup && setup->readAtChosen;
    // setup is looked into here only when m_readAtChosen is true, which the line above allows only
    // with a set-up.
    setReadAt(m_readAtChosen ? setup->readAt
                             : StationSetups::usualLine(m_model->record(), m_model->table()));
}

void ProvisionWindow::rememberSetup()
{
    StationSetups::Setup setup;
    for (const QString &port : stationPorts())
        if (!port.trimmed().isEmpty())
            setup.stations << port.trimmed();
    setup.autoNext = m_autoNext->isChecked();
    setup.ledger = ledger();
    setup.readAtChosen = m_readAtChosen;
    // The line is stored only if it was chosen by hand; one derived from the record is derived
    // anew at the next opening.
    if (m_readAtChosen)
        setup.readAt = readAt();
    // Only a set-up chosen is written: the settings file stays as it is for nothing new.
    const std::optional<StationSetups::Setup> kept = m_setups->of(m_planPath);
    // With a set-up kept, nothing is written if it equals the new one; with none kept, nothing is
    // written if the new one is all defaults. A change back to the defaults is written, since the
    // kept one differs.
    if (kept ? *kept == setup : setup == StationSetups::Setup{})
        return;
    m_setups->remember(m_planPath, setup);
}

// One label carries the latest message: a new text replaces the old, and an empty one hides the
// label.
void ProvisionWindow::showMessage(const QString &text, bool problem)
{
    m_message->setText(text);
    m_message->setStyleSheet(problem ? ProblemStyle : QString());
    m_message->setVisible(!text.isEmpty());
}

// Leaves the plan on show as it is when the file cannot be read or is not UTF-8; other problems
// are let in, to be mended in the table. The steps after that depend on their order: the paths,
// the ledger's choice, the record read from there, the model, and then what is derived from the
// model.
bool ProvisionWindow::openPlan(const QString &path)
{
    if (isRunning())
        return false;
    PlanTable table = PlanReader::read(path);
    for (const PlanProblem &problem : table.problems) {
        if (problem.kind == PlanProblem::Kind::File || problem.kind == PlanProblem::Kind::NotUtf8) {
            showMessage(
                tr("The plan %1 cannot be opened: %2")
                    .arg(QDir::toNativeSeparators(path), FleetMessages::planProblem(problem)));
            return false;
        }
    }
    // Absolute, because the remembered set-up is looked up by this path and must not depend on the
    // current folder.
    m_planPath = QFileInfo(path).absoluteFilePath();
    m_recordPath = Record::pathBeside(m_planPath);
    // The record is read where the plan's set-up says it is, and the plan checked once, as
    // read, against it.
    const std::optional<StationSetups::Setup> remembered = m_setups->of(m_planPath);
    showLedgerChoice(remembered ? remembered->ledger : QString());
    const RecordContent record = readRecord(table.sha256);
    m_model->clearUnitViews();
    m_model->setPlan(std::move(table), record);
    forgetLastRun();
    // Clears the old message before showRecordOutcomes, which may put the record's problems in its
    // place.
    showMessage({});
    showRecordOutcomes();
    applyRememberedSetup();
    m_table->fitColumns();
    return true;
}

// Reads the record anew for the plan on show, after the choice of ledger changed or the plan moved
// to another file.
void ProvisionWindow::showRecord()
{
    m_model->setRecord(readRecord(m_model->table().sha256));
    showRecordOutcomes();
}

// Builds the rows' views from nothing but the model's record: old views are cleared first, so a
// unit without an entry ends up with none. The message is touched only if the record has problems.
void ProvisionWindow::showRecordOutcomes()
{
    const RecordContent &record = m_model->record();
    m_model->clearUnitViews();
    QStringList notes;
    for (const RecordProblem &problem : record.check.problems)
        notes << FleetMessages::recordProblem(problem);
    recount([this](const ReportRow &row) {
        if (row.last)
            m_model->setUnitView(row.unit, ProvisionTexts::recorded(row));
    });
    if (!notes.isEmpty())
        showMessage(notes.join(u'\n'));
    showSummary();
}

// Rebuilds m_counts and m_categories from the model's record and hands each report row to visit,
// which spares callers a second pass. The keys come from PlanText::unitKey; countOutcome and
// isDone must use the same, or a unit would be taken as not done.
void ProvisionWindow::recount(const std::function<void(const ReportRow &)> &visit)
{
    m_categories.clear();
    m_counts = {};
    const RecordContent &record = m_model->record();
    // Without a record every unit of the plan is still to do, and none has an entry to show.
    if (record.state.order().isEmpty()) {
        // m_categories stays empty here, which fits: a unit missing from it counts as NotDone in
        // countOutcome and isDone.
        m_counts.units = m_counts.notDone = m_model->unitCount();
        return;
    }
    m_counts = Report::visit(record, &m_model->table(), [&](const ReportRow &row) {
        m_categories.insert(PlanText::unitKey(row.unit), row.category());
        if (visit)
            visit(row);
    });
}

// Keeps the counts right during a run without a pass over the plan: the unit leaves its old
// category and enters the new one, so the total stays the same. With 4 units not done and 6
// verified, one of the 4 that ends verified gives 3 and 7. A result that was not recorded changes
// nothing, so the summary never runs ahead of the record.
void ProvisionWindow::countOutcome(const UnitResult &result)
{
    if (!result.recorded)
        return;
    const QString key = PlanText::unitKey(result.unit.unit);
    const ReportRow::Category now = ReportRow::categoryOf(result.entry.outcome);
    --m_counts.of(m_categories.value(key, ReportRow::Category::NotDone));
    ++m_counts.of(now);
    m_categories.insert(key, now);
}

void ProvisionWindow::newPlan(const PlanGeneration &generation)
{
    if (isRunning())
        return;
    // Remembered for suggestedPlanPath, so that the new plan is offered a place in the same
    // folder.
    if (!m_planPath.isEmpty())
        m_madeBeside = m_planPath;
    m_planPath.clear();
    m_recordPath.clear();
    m_model->clearUnitViews();
    // Checked once, with no record.
    m_model->setPlan(PlanReader::parse(PlanWriter::generate(generation)), {});
    // A generated plan is in no file yet; marked as modified, it makes closeEvent ask before it is
    // lost.
    m_model->setModified(true);
    forgetLastRun();
    showMessage({});
    updatePlanLabel();
    updateSummary();
    m_table->fitColumns();
}

// An empty path means the plan's own file. The bytes go through QSaveFile, which replaces the
// target only at commit, so a failed save leaves the former file whole, and the paths and the
// modified mark stay as they were.
bool ProvisionWindow::savePlan(const QString &path)
{
    const QString target = path.isEmpty() ? m_planPath : QFileInfo(path).absoluteFilePath();
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_model->fileBytes()) < 0
        || !file.commit()) {
        showMessage(tr("The plan cannot be saved as %1: %2")
                        .arg(QDir::toNativeSeparators(target), file.errorString()));
        return false;
    }
    // True for a first save as well, when m_planPath is empty. The record goes with the path, so a
    // plan at a new path is shown with the record found there.
    const bool moved = target != m_planPath;
    m_planPath = target;
    m_recordPath = Record::pathBeside(target);
    m_model->setModified(false);
    if (moved)
        showRecord();
    updatePlanLabel();
    updateControls();
    return true;
}

// Reads the plan's file and the record again, so a report tells what is saved and not the edits
// still in the table. An empty m_recordPath means that the plan has no file yet; the callers give
// up when they get nothing, as the message is already shown.
std::optional<Report> ProvisionWindow::currentReport()
{
    if (m_recordPath.isEmpty()) {
        showMessage(tr("The plan has no record yet: save the plan and work on it first."));
        return std::nullopt;
    }
    const PlanTable plan = PlanReader::read(m_planPath);
    Report report = Report::build(readRecord(plan.sha256), &plan);
    report.shared = !ledger().isEmpty();
    return report;
}

QString ProvisionWindow::technician() const
{
    return m_technician->text();
}

void ProvisionWindow::setTechnician(const QString &name)
{
    m_technician->setText(name);
}

bool ProvisionWindow::exportPage(const QString &path)
{
    const std::optional<Report> report = currentReport();
    if (!report)
        return false;
    if (const RegularFile::Problem problem = RegularFile::replace(path, ReportPage::html(*report));
        !problem.isNone()) {
        showMessage(FileMessages::problem(problem));
        return false;
    }
    showMessage(tr("The report's page is in %1.").arg(QDir::toNativeSeparators(path)), false);
    return true;
}

// grid is a position in LabelSheet::grids(), the same order in which askExportLabels offers the
// names.
bool ProvisionWindow::exportLabels(const QString &path, int grid)
{
    const std::optional<Report> report = currentReport();
    if (!report)
        return false;
    const QList<LabelSheet::Label> labels = LabelSheet::labelsOf(*report);
    if (labels.isEmpty()) {
        showMessage(tr("No unit of the plan is verified yet: there is no label to print."));
        return false;
    }
    QString error;
    if (!LabelSheet::writePdf(labels, LabelSheet::grids().value(grid), path, &error)) {
        showMessage(tr("The labels cannot be written to %1: %2")
                        .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    showMessage(tr("%n label(s) are in %1.", nullptr, int(labels.size()))
                    .arg(QDir::toNativeSeparators(path)),
                false);
    return true;
}

bool ProvisionWindow::exportReport(const QString &path)
{
    const std::optional<Report> found = currentReport();
    if (!found)
        return false;
    const Report &report = *found;
    QSaveFile file(path);
    // As in savePlan, a report already there is replaced only when commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(ReportFormat::csv(report)) < 0
        || !file.commit()) {
        showMessage(tr("The report cannot be written to %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    showMessage(tr("The report is in %1.").arg(QDir::toNativeSeparators(path)), false);
    return true;
}

void ProvisionWindow::pasteRows(const QString &text)
{
    if (isRunning())
        return;
    const QModelIndex at = m_table->currentIndex();
    const int row = at.isValid() ? at.row() : m_model->rowCount();
    // The table has further columns after the plan's own, so the start is held to the last plan
    // column: with 8 plan columns, a current cell in column 10 pastes at 7. Without a current cell
    // the rows go below the last one, from column 0.
    const int column = at.isValid() ? std::min(at.column(), m_model->planColumns() - 1) : 0;
    const int pasted = m_model->paste(text, row, column);
    // The current cell ends on the last row pasted: 3 rows pasted at row 4 fill rows 4 to 6, and 4
    // + 3 - 1 = 6.
    if (pasted > 0)
        m_table->setCurrentIndex(m_model->index(row + pasted - 1, column));
}

void ProvisionWindow::pasteFromClipboard()
{
    pasteRows(QGuiApplication::clipboard()->text());
}

void ProvisionWindow::askOpen()
{
    const QString path
        = FileDialog::openFileName(this, tr("Open plan"), QFileInfo(m_planPath).absolutePath(),
                                   tr("Plans (%1);;All files (*)").arg(CsvFilter));
    if (!path.isEmpty())
        openPlan(path);
}

void ProvisionWindow::askNew()
{
    PlanGenerationDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        newPlan(dialog.generation());
}

void ProvisionWindow::askSaveAs()
{
    const QString path = FileDialog::saveFileName(this, tr("Save plan"), suggestedPlanPath(),
                                                  tr("Plans (%1)").arg(CsvFilter));
    if (!path.isEmpty())
        savePlan(path);
}

QString ProvisionWindow::suggestedPlanPath() const
{
    if (!m_planPath.isEmpty())
        return m_planPath;
    // A new plan goes beside the plan it was made after, or where the window was started.
    const QDir folder(m_madeBeside.isEmpty() ? m_startFolder
                                             : QFileInfo(m_madeBeside).absolutePath());
    // The first name not taken in the folder is offered: plan.csv, then plan-2.csv, then
    // plan-3.csv.
    QString name = NewPlanName + QStringLiteral(".csv");
    for (int number = 2; QFileInfo::exists(folder.filePath(name)); ++number)
        name = NewPlanName + QStringLiteral("-%1.csv").arg(number);
    return folder.filePath(name);
}

void ProvisionWindow::askExport()
{
    const QFileInfo plan(m_planPath);
    // completeBaseName drops just the last suffix: hall.v2.csv suggests hall.v2-report.csv, beside
    // the plan.
    const QString suggested
        = plan.absoluteDir().filePath(plan.completeBaseName() + QStringLiteral("-report.csv"));
    const QString path = FileDialog::saveFileName(this, tr("Export report"), suggested,
                                                  tr("Reports (%1)").arg(CsvFilter));
    if (!path.isEmpty())
        exportReport(path);
}

void ProvisionWindow::askExportPage()
{
    const QFileInfo plan(m_planPath);
    const QString suggested
        = plan.absoluteDir().filePath(plan.completeBaseName() + QStringLiteral("-report.html"));
    const QString path
        = FileDialog::saveFileName(this, tr("Export page"), suggested, tr("Pages (*.html)"));
    if (!path.isEmpty())
        exportPage(path);
}

void ProvisionWindow::askPrintReport()
{
#ifdef OSTREL_PRINTING
    // The report is built before the dialog, so a plan without one gives its message and no
    // dialog.
    const std::optional<Report> report = currentReport();
    if (!report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        ReportPrint::print(*report, printer);
#endif
}

void ProvisionWindow::askExportLabels()
{
    QStringList grids;
    for (const LabelSheet::Grid &grid : LabelSheet::grids())
        grids << grid.name();
    bool chosen = false;
    const QString grid = QInputDialog::getItem(this, tr("Print labels"), tr("The sheet of labels:"),
                                               grids, 0, false, &chosen);
    if (!chosen)
        return;
    const QFileInfo plan(m_planPath);
    const QString suggested
        = plan.absoluteDir().filePath(plan.completeBaseName() + QStringLiteral("-labels.pdf"));
    const QString path
        = FileDialog::saveFileName(this, tr("Print labels"), suggested, tr("PDF (*.pdf)"));
    if (!path.isEmpty())
        exportLabels(path, int(grids.indexOf(grid)));
}

// Judged by the result, not by the answers given: a cancelled dialog leaves the path empty and a
// failed save leaves the plan modified, and both give false. closeEvent relies on this too.
bool ProvisionWindow::saveBeforeRun()
{
    if (m_planPath.isEmpty())
        askSaveAs();
    else if (m_model->isModified())
        savePlan();
    return !m_planPath.isEmpty() && !m_model->isModified();
}

void ProvisionWindow::startRun()
{
    start(false);
}

void ProvisionWindow::startPreview()
{
    start(true);
}

// Collects the options, then passes a series of gates: problems in the table, saving the plan,
// problems found by prepare and check, consent to a damaged record, consent to a changed plan, and
// whether a unit is left to do. A gate that fails returns with the session untouched; only after
// the last one are the prompt and the board reset and the run started. A preview goes the same
// way, but without a technician, automatic next or the making of tables.
void ProvisionWindow::start(bool dryRun)
{
    if (isRunning())
        return;
    ProvisionOptions options;
    options.tool = ToolName;
    options.dryRun = dryRun;
    // updateUnitActions reads this during the run to keep redo and skip off in a preview.
    m_previewing = dryRun;
    options.autoNext = !dryRun && m_autoNext->isChecked();
    options.skip = m_model->marked(PlanTableModel::Mark::Skip);
    const QString technician = PlanText::stripBlanks(m_technician->text());
    if (!technician.isEmpty() && !dryRun) {
        if (!RecordContext::isUsableOperator(technician)) {
            showMessage(tr("The technician's name cannot stand in the record as it is: at most "
                           "%1 characters, no control characters, not beginning with = + - or @.")
                            .arg(RecordContext::MaxOperatorLength));
            return;
        }
        options.operatorName = technician;
        m_setups->rememberTechnician(technician);
    }
    for (const QString &port : stationPorts())
        if (!port.trimmed().isEmpty())
            options.stationPorts << port.trimmed();
    // options.lines is narrowed to a single line only if one is selected in the read-at box.
    if (const std::optional<DeviceModel::LineSettings> line = readAt())
        options.lines = {*line};
    // Everything that keeps the run from starting is told at once, so that all is mended at once.
    if (!m_model->problems().isEmpty()) {
        QStringList words{tr("The plan has %n problem(s); the marked cells say what they are. "
                             "Nothing was opened and nothing was sent.",
                             nullptr, int(m_model->problems().size()))};
        // Built from the table as edited, unsaved, only so that ProvisionRun::check can add the
        // run's own problems to the same message.
        const ProvisionSetup asEdited
            = ProvisionSetup::of(m_model->table(), m_model->record(), PlanDefaults{});
        for (const RunProblem &problem : ProvisionRun::check(asEdited, options))
            words << ProvisionTexts::runProblem(problem);
        showMessage(words.join(u'\n'));
        return;
    }
    // The set-up is prepared from the plan's file, so what is on screen must be there first.
    if (!saveBeforeRun())
        return;

    ProvisionRequest request;
    request.planPath = m_planPath;
    request.recordPath = m_recordPath;
    request.ledger = ledger();
    // The first run on a ledger makes its tables; a preview changes nothing.
    request.makeTables = !dryRun;
    request.redo = m_model->marked(PlanTableModel::Mark::Redo);
    // prepare is called again after each consent below, with a flag added to the request, because
    // the set-up is made from the request as a whole. The last one prepared is the one that
    // starts.
    ProvisionSetup setup = ProvisionSetup::prepare(request);
    QStringList problems = FleetMessages::planProblems(setup.problems);
    for (const RunProblem &problem : ProvisionRun::check(setup, options))
        problems << ProvisionTexts::runProblem(problem);
    // Problems that refuse the record end the start here; damage is put to the user below.
    for (const RecordProblem &problem : setup.recordProblems)
        if (problem.refusesRecord())
            problems << FleetMessages::recordProblem(problem);
    if (!problems.isEmpty()) {
        showMessage(tr("Nothing was opened and nothing was sent:") + u'\n' + problems.join(u'\n'));
        return;
    }
    if (setup.recordDamaged()) {
        QStringList damage;
        for (const RecordProblem &problem : setup.recordProblems)
            if (problem.isDamage())
                damage << FleetMessages::recordProblem(problem);
        const QString units = setup.record.check.unvouched.join(QStringLiteral(", "));
        const auto answer = QMessageBox::question(
            this, tr("Ostrel-4.5 Provisioning"),
            damage.join(u'\n') + u'\n'
                + (units.isEmpty()
                       ? tr("Go on with the record's entries as they stand?")
                       : tr("The record can no longer vouch for %1. Go on with its entries as "
                            "they stand?")
                             .arg(units)));
        if (answer != QMessageBox::Yes)
            return;
        request.damageOk = true;
        setup = ProvisionSetup::prepare(request);
    }
    if (setup.planChanged) {
        // Asked once for each change: the versions of the plan the record and the file have.
        const QByteArray change = setup.resume.recordedPlanSha256() + '>' + setup.plan.sha256;
        // Keyed by both versions of the plan: a consent given for a preview, or before a stop,
        // holds for the next start with the same two, while another edit of the file gives a new
        // key and a new question.
        if (!m_acceptedChanges.contains(change)) {
            const auto answer = QMessageBox::question(
                this, tr("Ostrel-4.5 Provisioning"),
                ProvisionTexts::planChangedQuestion(setup.unitsPlannedOtherwise()));
            if (answer != QMessageBox::Yes)
                return;
            m_acceptedChanges.insert(change);
        }
        request.planChangedOk = true;
        setup = ProvisionSetup::prepare(request);
        if (!setup.canStart())
            return;
    }

    // Bound units are worked at their own ports, the others in turn at the stations. With both
    // lists empty there is nothing to run, and the message depends on whether a preview was asked
    // for.
    const ProvisionRun::Units units = ProvisionRun::unitsOf(setup, options);
    if (units.bound.isEmpty() && units.atStations.isEmpty()) {
        showMessage(dryRun ? tr("No unit left to do has a port of its own: a preview reads those "
                                "only, for the others are connected in turn.")
                           : tr("Every unit of the plan is done; the record says so."),
                    false);
        return;
    }

    // From here the start is no longer refused, so the traces of the former run are removed.
    m_prompt.clear();
    m_checks.clear();
    m_lastRun = LastRun::None;
    QStringList said;
    if (setup.shared && setup.shared->madeTables)
        said << tr("The ledger's tables (schema \"ostrel\") were made in %1.")
                    .arg(setup.shared->location);
    if (dryRun)
        said << tr("Preview: the units at their own ports are read; nothing is sent.");
    showMessage(said.join(u'\n'), false);
    // Without units for the stations the board is given an empty list of ports, whatever is typed
    // in the fields.
    m_board->start(units.atStations.isEmpty() ? QStringList() : options.stationPorts,
                   int(units.bound.size()), int(setup.resume.done().size()),
                   int(setup.plan.units.size()), labelsOf(units.bound) + labelsOf(units.atStations),
                   dryRun);
    // The session posts its signals to this thread's event loop, so no slot runs before this
    // method has returned, and the lines below still find the state set above.
    m_session->start(setup, options);
    rememberSetup();
    // The units to redo are being redone; those set aside stay so.
    if (!dryRun)
        for (const QString &unit : std::as_const(request.redo))
            m_model->setMark(unit, PlanTableModel::Mark::None);
    updateControls();
    updatePrompt();
}

void ProvisionWindow::stopRun()
{
    // Only asks: the run ends on its own threads, and onRunFinished sets the window right when the
    // session reports the end.
    m_session->stop();
}

// Takes the oldest waiting request from the prompt and gives its station to the session. With two
// stations waiting, Enter must be pressed twice; after each press the prompt names the unit being
// read.
void ProvisionWindow::confirmConnected()
{
    if (!isRunning())
        return;
    if (const std::optional<ConnectRequest> request = m_prompt.confirmFirst()) {
        m_session->confirmConnected(request->station);
        updatePrompt();
        updateControls();
    }
}

void ProvisionWindow::setWorking(const PlanUnit &unit, const QString &status, const QString &detail)
{
    m_board->unitStep(unit, detail.isEmpty() ? status : detail);
    // The present view is altered, not replaced, so the values it already shows stay; the outcome
    // is reset, as it would belong to an earlier attempt.
    PlanTableModel::UnitView view = m_model->unitView(unit.unit);
    view.working = true;
    view.status = status;
    view.detail = detail;
    view.outcome.reset();
    m_model->setUnitView(unit.unit, view);
}

void ProvisionWindow::onUnitStarted(const PlanUnit &unit, const QString &port)
{
    m_checks.remove(PlanText::unitKey(unit.unit));
    // Kept until onUnitFinished: if the device at the station proves to be another unit's, this
    // row gets back what it said before.
    m_viewsBefore.insert(PlanText::unitKey(unit.unit), m_model->unitView(unit.unit));
    PlanTableModel::UnitView view;
    view.working = true;
    view.status = ProvisionTexts::readingAt(port);
    m_model->setUnitView(unit.unit, view);
    // rowOf gives a negative number for a unit without a row; the table is then not scrolled for
    // it.
    if (const int row = m_model->rowOf(unit.unit); row >= 0)
        m_lastStartedRow = row;
    m_prompt.started(unit, port);
    m_board->unitStarted(unit, port);
    scheduleRefresh();
}

// Many units can start or finish in one slice of signals. The first call posts a refresh and the
// others find it posted, so 40 units cost one scroll, one summary and one prompt, not 40 of each.
void ProvisionWindow::scheduleRefresh()
{
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    QMetaObject::invokeMethod(this, &ProvisionWindow::refresh, Qt::QueuedConnection);
}

void ProvisionWindow::refresh()
{
    // Cleared first, so that whatever the work below sets off can post the next refresh.
    m_refreshPosted = false;
    // The unit begun last is in sight.
    if (m_lastStartedRow >= 0 && m_lastStartedRow < m_model->rowCount())
        m_table->scrollTo(m_model->index(m_lastStartedRow, 0));
    // Forgotten once shown, or each later refresh would pull the table back from where the user
    // scrolled.
    m_lastStartedRow = -1;
    showSummary();
    updatePrompt();
    // What the row's menu can do follows the units' work.
    updateUnitActions();
}

void ProvisionWindow::onUnitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number,
                                    int count, const DeviceModel::LineSettings &line)
{
    // Checks are numbered here, unit by unit: onUnitStarted removes the entry in m_checks, a
    // missing entry counts as 0, and so the first check shows 1. The number and count that come
    // with the signal are used for the other phases.
    if (phase == JobObserver::Phase::Check)
        setWorking(unit, ProvisionTexts::checking(line, ++m_checks[PlanText::unitKey(unit.unit)]));
    else
        setWorking(unit, ProvisionTexts::reading(line, number, count));
}

void ProvisionWindow::onUnitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                                    const DeviceModel::DeviceSettings &target)
{
    setWorking(unit, ProvisionTexts::writingAt(current),
               ProvisionTexts::writing(unit, current, target));
}

void ProvisionWindow::onUnitFinished(const UnitResult &result)
{
    // take removes the kept view whether it is used or not, so nothing is left behind for the
    // unit's next attempt.
    const PlanTableModel::UnitView before = m_viewsBefore.take(PlanText::unitKey(result.unit.unit));
    if (result.again && result.station >= 0) {
        // Another unit's device at the station: nothing of it is the unit's, which is asked for
        // again; its row says so beside what it said before.
        PlanTableModel::UnitView view = before;
        view.detail = FleetMessages::unitOutcome(result);
        view.nextStep = ProvisionTexts::nextStep(result);
        m_model->setUnitView(result.unit.unit, view);
    } else {
        m_model->setUnitView(result.unit.unit, ProvisionTexts::finished(result));
    }
    m_prompt.finished(result);
    m_board->unitFinished(result);
    // A problem that is not passing gets a message of its own besides the unit's row.
    // onRunFinished makes the same test so as not to replace it.
    if (result.recordProblem && !result.recordProblem->isPassing())
        showMessage(FleetMessages::recordStopsTheRun(FleetMessages::recordFailure(result)));
    countOutcome(result);
    scheduleRefresh();
}

void ProvisionWindow::onConnectRequested(const ConnectRequest &request)
{
    m_prompt.asked(request);
    m_board->connectRequested(request);
    updatePrompt();
    // Before setFocus, since updateControls enables the Connected button and a disabled button
    // cannot take the focus.
    updateControls();
    // The operator's next key is Enter, wherever the focus was, unless a field is being typed in.
    if (!request.autoNext && !qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        m_connected->setFocus();
}

void ProvisionWindow::onSameUnitAgain(const ConnectRequest &request,
                                      const ResumeState::Given &given)
{
    // The prompt adds its note and keeps the request, as the right unit is still to come; the
    // board gets the finding alone, without the advice to connect another.
    m_prompt.sameUnitAgain(request, given);
    m_board->stationNote(request.station,
                         FleetMessages::sameUnitAgain(given, request.unit.model, request.lastUnit));
    updatePrompt();
}

void ProvisionWindow::onStationPortFailed(const ConnectRequest &request, const ReadResult &read)
{
    m_prompt.portFailed(request, read);
    m_board->stationNote(request.station, EngineText::readFailure(read));
    updatePrompt();
}

// The prompt keeps the request beside the note that the port works, and the board is given the
// request again to follow the note of the failure.
void ProvisionWindow::onStationPortBack(const ConnectRequest &request)
{
    m_prompt.portBack(request);
    m_board->connectRequested(request);
    updatePrompt();
}

QString ProvisionWindow::recordStopsTheRun(const RecordProblem &problem) const
{
    return FleetMessages::recordStopsTheRun(FleetMessages::recordProblem(problem));
}

// The session has already cleared its running flag, so isRunning is false here and updateControls
// unlocks the window. The counts must be brought up to the run's record before updatePrompt,
// because nextAfterRun works out from them how many units are left.
void ProvisionWindow::onRunFinished(const RunResult &result)
{
    m_prompt.clear();
    m_board->finished(result);
    // A stopped preview counts as stopped, so the prompt does not call it done.
    m_lastRun = result.stopped ? LastRun::Stopped
        : result.dryRun        ? LastRun::Preview
                               : LastRun::Over;
    // Units the run had begun and did not finish keep no working mark.
    for (const UnitState &state : result.units) {
        PlanTableModel::UnitView view = m_model->unitView(state.unit.unit);
        if (view.working) {
            view.working = false;
            view.status = FleetMessages::outcome(Outcome::Stopped);
            m_model->setUnitView(state.unit.unit, view);
        }
    }
    // The plan is held against the record as the run left it (what it read before it began and
    // what it appended, not read again); the units it skipped show their entries.
    if (!result.dryRun) {
        // A copy in which just the state is replaced: what was found when the record was read,
        // such as its problems, is kept.
        RecordContent record = m_model->record();
        record.state = result.ledger;
        m_model->setRecord(record);
        // recount also renews m_counts and m_categories in place of what countOutcome kept during
        // the run; rows other than the skipped ones keep the view they have.
        recount([this](const ReportRow &row) {
            if (row.last && row.last->outcome == Outcome::Skipped
                && m_model->mark(row.unit) == PlanTableModel::Mark::Skip)
                m_model->setUnitView(row.unit, ProvisionTexts::recorded(row));
        });
        showSummary();
    }
    // True if onUnitFinished has already shown such a problem together with its unit. If the run
    // reports a problem too, no general message below replaces that one.
    const bool toldWithItsUnit
        = std::any_of(result.units.begin(), result.units.end(), [](const UnitState &state) {
              return state.last && state.last->recordProblem
                  && !state.last->recordProblem->isPassing();
          });
    if (result.recordProblem && !toldWithItsUnit)
        showMessage(recordStopsTheRun(*result.recordProblem));
    else if (!result.recordProblem)
        showMessage(
            result.stopped ? tr("Stopped. Every port is released.")
                : result.dryRun
                ? tr("Preview done: nothing was sent. Point at a unit's outcome to see what "
                     "would change.")
                : tr("The run is over. Every port is released."),
            false);
    // The run's progress no longer widens the columns: Before and After come back in view.
    m_table->refitColumns();
    updatePrompt();
    updateControls();
    // Emitted once the window is up to date, so that a listener finds the prompt and the controls
    // as they are after the run.
    emit runFinished(result);
    // closeEvent refused the first close and set this flag; with the run over, this second close
    // goes through.
    if (m_closeWhenStopped)
        close();
}

// Writes where the plan and its record are, the window's title and the plan's problems. A ledger
// is named in place of the record's file, and a plan without a path names neither, as it has no
// record yet.
void ProvisionWindow::updatePlanLabel()
{
    const QString plan = m_planPath.isEmpty() ? tr("a new plan, not saved yet")
                                              : QDir::toNativeSeparators(m_planPath);
    QString text = m_model->isModified() && !m_planPath.isEmpty()
        ? tr("Plan: %1 (changed, not saved)").arg(plan)
        : FleetMessages::planLine(plan);
    if (!ledger().isEmpty() && !m_planPath.isEmpty())
        text += u'\n'
            + tr("Ledger: %1, plan %2")
                  .arg(LedgerServer::shownText(ledger()), LedgerServer::planName(m_planPath));
    else if (!m_recordPath.isEmpty())
        text += u'\n' + FleetMessages::recordLine(QDir::toNativeSeparators(m_recordPath));
    m_planLabel->setText(text);
    const QString name = m_planPath.isEmpty() ? tr("New plan") : QFileInfo(m_planPath).fileName();
    setWindowTitle(tr("%1 — Ostrel-4.5 Provisioning").arg(name));

    const QList<PlanProblem> &problems = m_model->problems();
    QStringList lines;
    // Lists up to three: the first problem whatever its row, then those with a row below 2.
    // Problems at rows 5, 0, 9 and 1 give those of rows 5, 0 and 1, while the count above them
    // says 4.
    for (const PlanProblem &problem : problems) {
        // Problems of the file as a whole have no cell to be marked in.
        if (problem.row < 2 || lines.isEmpty())
            lines << FleetMessages::planProblem(problem);
        if (lines.size() == 3)
            break;
    }
    QStringList shown;
    if (!problems.isEmpty())
        shown << tr("%n problem(s) in the plan; the first:", nullptr, int(problems.size()))
              << lines;
    if (const int blank = m_model->blankRows(); blank > 0)
        shown << tr("%n row(s) of the table are empty: a run leaves them out. Fill them in or "
                    "remove them.",
                    nullptr, blank);
    m_problemLabel->setText(shown.join(u'\n'));
    // An empty table is a plan still to be made, not one with a problem to point out.
    m_problemLabel->setVisible(!shown.isEmpty() && m_model->rowCount() > 0);
}

// For when the plan or the record may have changed: counts the units anew. showSummary alone
// prints the counts already kept, which is enough for the slots of a run.
void ProvisionWindow::updateSummary()
{
    recount();
    showSummary();
}

void ProvisionWindow::showSummary()
{
    m_summary->setText(ReportFormat::summaryText(m_counts));
}

// For a plan newly opened or made: the advice after a run and the board's tiles belong to the plan
// before.
void ProvisionWindow::forgetLastRun()
{
    m_lastRun = LastRun::None;
    m_board->hide();
    updatePrompt();
}

QString ProvisionWindow::nextAfterRun() const
{
    // Whatever is neither verified nor unchanged counts as left, skipped units too: 20 units with
    // 15 verified and 2 unchanged leave 3.
    const int left = m_counts.units - m_counts.verified - m_counts.unchanged;
    switch (m_lastRun) {
    case LastRun::None:
        break;
    case LastRun::Preview:
        return tr("Preview done: press Start to work on the plan.");
    case LastRun::Stopped:
        return tr("Stopped with %n unit(s) left: press Start to go on, or export the report.",
                  nullptr, left);
    case LastRun::Over:
        if (left == 0)
            return tr("All done: export the report.");
        return tr("The run is over with %n unit(s) not done: redo them from their rows, or "
                  "export the report.",
                  nullptr, left);
    }
    // No run yet for this plan: the prompt says what is missing before Start.
    return whatStartNeeds();
}

// Follows the current run too, as countOutcome updates m_categories when a result is recorded; a
// unit without an entry is not done.
bool ProvisionWindow::isDone(const QString &unit) const
{
    const ReportRow::Category category
        = m_categories.value(PlanText::unitKey(unit), ReportRow::Category::NotDone);
    return category == ReportRow::Category::Verified || category == ReportRow::Category::Unchanged;
}

// Names the first thing missing, in the order the technician has to supply it: a plan, cells
// without problems, a unit still to do, a station's port. The later tests lean on the earlier
// ones: all_of is true for an empty list, so a plan without units must be caught first.
QString ProvisionWindow::whatStartNeeds() const
{
    const bool stationTyped
        = std::any_of(m_stations.begin(), m_stations.end(),
                      [](QLineEdit *field) { return !field->text().trimmed().isEmpty(); });
    if (m_model->unitCount() == 0)
        return stationTyped ? tr("Open or make a plan, then press Start.")
                            : tr("Open or make a plan, type the station's port, and press Start.");
    if (!m_model->problems().isEmpty())
        return tr("Put right the cells marked in the plan, then press Start.");
    const auto done = [this](const PlanUnit &unit) {
        return isDone(unit.unit);
    };
    const QList<PlanUnit> &units = m_model->plan().units;
    if (std::all_of(units.begin(), units.end(), done))
        return tr("Every unit of the plan is done; the record says so.");
    // Units connected in turn need a station.
    const bool atStations = std::any_of(units.begin(), units.end(), [&](const PlanUnit &unit) {
        // A done unit needs no station, so a plan whose open units have their own ports can start
        // without one.
        return unit.port.isEmpty() && !done(unit);
    });
    if (atStations && !stationTyped)
        return tr("Type the station's port, then press Start.");
    return tr("Press Start.");
}

void ProvisionWindow::updatePrompt()
{
    // The ports are named once there is more than one station field, filled or not.
    QStringList lines = m_prompt.lines(m_stations.size() > 1);
    if (lines.isEmpty())
        lines << (isRunning() ? tr("Working on the units at their own ports…") : nextAfterRun());
    const QString text = lines.join(u'\n');
    // promptShown goes out only for a new text, so calls that change nothing stay silent.
    if (text == m_promptLabel->text())
        return;
    m_promptLabel->setText(text);
    emit promptShown(text);
}

// Derives the state of the controls from isRunning, the record's path and the prompt's queue, so
// it must be called after a change to one of them. The ports and the ledger are made read-only
// instead of disabled: their text can still be selected and copied during a run.
void ProvisionWindow::updateControls()
{
    const bool running = isRunning();
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget *widget : {static_cast<QWidget *>(m_open), static_cast<QWidget *>(m_new),
                            static_cast<QWidget *>(m_save), static_cast<QWidget *>(m_saveAs),
                            static_cast<QWidget *>(m_paste), static_cast<QWidget *>(m_addRow),
                            static_cast<QWidget *>(m_removeRow), static_cast<QWidget *>(m_preview),
                            static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_addStation),
                            static_cast<QWidget *>(m_readAt), static_cast<QWidget *>(m_autoNext),
                            static_cast<QWidget *>(m_recordChoice)})
        widget->setEnabled(!running);
    for (QLineEdit *field : std::as_const(m_stations))
        field->setReadOnly(running);
    m_ledgerField->setReadOnly(running);
    m_export->setEnabled(!running && !m_recordPath.isEmpty());
    for (QPushButton *each : {m_exportPage, m_printReport, m_printLabels})
        if (each)
            each->setEnabled(m_export->isEnabled());
    m_technician->setEnabled(!running);
    m_table->setEditTriggers(running ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked
                                     | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
    m_connected->setEnabled(running && m_prompt.isWaiting());
    m_stop->setEnabled(running);
    updateUnitActions();
}

QStringList ProvisionWindow::chosenUnits() const
{
    // By the selection's ranges: a whole plan selected is a few ranges, not every cell.
    QList<int> rows;
    for (const QItemSelectionRange &range : m_table->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    // Without a selection the row of the current cell stands in for it.
    if (rows.isEmpty() && m_table->currentIndex().isValid())
        rows << m_table->currentIndex().row();
    // A row can lie in several ranges when single cells are selected: rows 4, 2, 4 become 2, 4, so
    // a unit is acted on once and in the plan's order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList units;
    // Rows without a label are passed over, since marks and changes go by the unit's label.
    for (const int row : std::as_const(rows))
        if (const QString unit = m_model->unitOfRow(row).trimmed(); !unit.isEmpty())
            units << unit;
    return units;
}

void ProvisionWindow::updateUnitActions()
{
    const QStringList units = chosenUnits();
    const auto allMarked = [&](PlanTableModel::Mark mark) {
        // False for an empty choice, where all_of alone would be true and offer to take a mark
        // away.
        return !units.isEmpty()
            && std::all_of(units.begin(), units.end(),
                           [&](const QString &unit) { return m_model->mark(unit) == mark; });
    };
    const int count = int(units.size());
    const QString which = units.value(0);
    if (isRunning()) {
        // Now, in the run under way: not for a unit worked now, nor a skip of a done one.
        m_redoUnit->setText(count <= 1 ? tr("&Redo %1 in this run").arg(which)
                                       : tr("&Redo these %n units in this run", nullptr, count));
        m_skipUnit->setText(count <= 1 ? tr("S&kip %1 in this run").arg(which)
                                       : tr("S&kip these %n units in this run", nullptr, count));
        const bool working = std::any_of(units.begin(), units.end(), [&](const QString &unit) {
            return m_model->unitView(unit).working;
        });
        const bool done = std::any_of(units.begin(), units.end(),
                                      [&](const QString &unit) { return isDone(unit); });
        // One unit being worked turns both actions off for the whole choice, and one done unit
        // turns off the skip. With a ledger, or in a preview, neither is offered during the run.
        const bool now = count > 0 && !working && ledger().isEmpty() && !m_previewing;
        m_redoUnit->setEnabled(now);
        m_skipUnit->setEnabled(now && !done);
        return;
    }
    // The text must match what toggleMark does: it takes marks away only if all chosen units carry
    // them.
    if (allMarked(PlanTableModel::Mark::Redo))
        m_redoUnit->setText(count == 1 ? tr("Do not redo %1").arg(which)
                                       : tr("Do not redo these %n units", nullptr, count));
    else
        m_redoUnit->setText(count <= 1
                                ? tr("&Redo %1 in the next run").arg(which)
                                : tr("&Redo these %n units in the next run", nullptr, count));
    if (allMarked(PlanTableModel::Mark::Skip))
        m_skipUnit->setText(count == 1 ? tr("Do not skip %1").arg(which)
                                       : tr("Do not skip these %n units", nullptr, count));
    else
        m_skipUnit->setText(count <= 1 ? tr("S&kip %1 in the runs").arg(which)
                                       : tr("S&kip these %n units in the runs", nullptr, count));
    for (QAction *action : {m_redoUnit, m_skipUnit})
        action->setEnabled(count > 0);
}

// Asks the session about the chosen units one by one, so some can be accepted while others are
// refused; the message at the end names the units of each group. A redo that comes too late for
// this run becomes a mark for the next one, whereas a refused skip stays a refusal.
void ProvisionWindow::changeNow(PlanTableModel::Mark mark)
{
    QStringList changed;
    QStringList forNextRun;
    QStringList refusals;
    for (const QString &unit : chosenUnits()) {
        const std::optional<UnitChangeRefusal> refused = mark == PlanTableModel::Mark::Redo
            ? m_session->redoUnit(unit)
            : m_session->skipUnit(unit);
        if (!refused) {
            changed << unit;
            if (mark == PlanTableModel::Mark::Redo)
                m_board->unitRedone(unit);
            continue;
        }
        // The stations have finished: the unit is redone in the next run.
        if (mark == PlanTableModel::Mark::Redo
            && (refused->kind == UnitChangeRefusal::Kind::NoStation
                || refused->kind == UnitChangeRefusal::Kind::NotNow)) {
            // NotNow also comes from the session when no run is going, so the mark is set here as
            // toggleMark would have done.
            m_model->setMark(unit, PlanTableModel::Mark::Redo);
            forNextRun << unit;
            continue;
        }
        refusals << ProvisionTexts::changeRefused(*refused, mark == PlanTableModel::Mark::Redo);
    }
    QStringList said;
    if (!changed.isEmpty())
        said << (mark == PlanTableModel::Mark::Redo
                     ? tr("%1: worked on again in this run.").arg(EngineText::list(changed))
                     : tr("%1: set aside, recorded as skipped.").arg(EngineText::list(changed)));
    if (!forNextRun.isEmpty())
        said << tr("%1: no station is left in this run; worked on again in the next run (Start).")
                    .arg(EngineText::list(forNextRun));
    said << refusals;
    // Shown as a problem as soon as one unit was refused, even if others were changed.
    showMessage(said.join(u'\n'), !refusals.isEmpty());
    updateUnitActions();
}

// During a run the change goes to the run; otherwise it is a mark in the model, which start reads.
// A mixed choice is first made uniform: with 2 of 3 units marked, all 3 get the mark, and the next
// call takes it from all 3.
void ProvisionWindow::toggleMark(PlanTableModel::Mark mark)
{
    if (isRunning()) {
        changeNow(mark);
        return;
    }
    const QStringList units = chosenUnits();
    if (units.isEmpty())
        return;
    const bool unmark = std::all_of(units.begin(), units.end(), [&](const QString &unit) {
        return m_model->mark(unit) == mark;
    });
    for (const QString &unit : units)
        m_model->setMark(unit, unmark ? PlanTableModel::Mark::None : mark);
    const QString names = EngineText::list(units);
    if (unmark)
        showMessage({}, false);
    else if (mark == PlanTableModel::Mark::Redo)
        showMessage(tr("%1: worked on again in the next run, done or not (Start).").arg(names),
                    false);
    else
        showMessage(
            tr("%1: skipped by the runs until the mark is taken away (Ctrl+K again).").arg(names),
            false);
    updateUnitActions();
}

// Qt passes a key up to the parent when the focused widget leaves it unhandled. Enter acts only
// while a request waits and Escape only during a run; otherwise the base class gets the key, so
// both keep their usual meaning.
void ProvisionWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches here from any control that does not take it itself: the table outside an
    // edit, the fields, the buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_prompt.isWaiting()) {
        confirmConnected();
        return;
    }
    if (event->key() == Qt::Key_Escape && isRunning()) {
        stopRun();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProvisionWindow::closeEvent(QCloseEvent *event)
{
    // A run is stopped the safe way: every port released and the record complete, then the
    // window closes by itself. Nothing is asked meanwhile.
    if (isRunning()) {
        // onRunFinished sees the flag and calls close again; the flag also keeps the question
        // below from holding up that second close.
        m_closeWhenStopped = true;
        stopRun();
        event->ignore();
        return;
    }
    if (m_model->isModified() && !m_closeWhenStopped) {
        const auto answer = QMessageBox::question(
            this, tr("Ostrel-4.5 Provisioning"),
            tr("The plan has changes that are not saved. Save them before closing?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Save leads to closing only if it worked: a cancelled dialog or a failed write keeps the
        // window open with the changes.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !saveBeforeRun())) {
            event->ignore();
            return;
        }
    }
    // The set-up is filed under the plan's path, so a plan never saved has none to keep.
    if (!m_planPath.isEmpty())
        rememberSetup();
    event->accept();
}
