// The provisioning window against simulated devices on pseudo-terminals: a station taking units
// in turn, by itself and at the operator's Enter, a unit connected twice, bound units previewed
// and worked at once, a unit that ignores writes, a stop and a close during a run, the record
// shown again when the plan is reopened, and the exported report; a failure's reason and next
// step in its row and on its station's tile, a unit redone and one skipped from their rows, what
// the prompt says once the run is over, the station set-up kept with the plan, a changed plan
// asked about once, and the values before and after shown whole (in the language and at the
// scale of the test's run: OSTREL_LANGUAGE, QT_SCALE_FACTOR).
#include "app/OstrelApplication.h"
#include "app/provision/PlanGenerationDialog.h"
#include "app/provision/PlanTableModel.h"
#include "app/provision/PlanTableView.h"
#include "app/provision/ProvisionWindow.h"
#include "fleet/FleetMessages.h"
#include "fleet/Report.h"
#include "fleet/ReportPage.h"
#include "link/SerialLine.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DevsimTestSupport.h"
#include "utils/Language.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/resource.h>

namespace {

// The window speaks the language of the run when one is asked for.
class LanguageEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("OSTREL_LANGUAGE"))
            return;
        const QString language = Language::choose().language;
        ASSERT_TRUE(Language::install(language,
                                      {QStringLiteral("engine"), QStringLiteral("fleet"),
                                       QStringLiteral("window")})
                        .isEmpty());
        OstrelApplication::useFontsFor(language);
    }
};

[[maybe_unused]] const auto *const environment
    = ::testing::AddGlobalTestEnvironment(new LanguageEnvironment);

using Action = Devsim::FrameRecord::Action;
using DeviceModel::Format;

// A run of a few units with their writes and checks ends well within this on a loaded machine.
constexpr int RunPatienceMs = 120000;
// The line the simulated devices start at: read there, nothing needs a scan.
const DeviceModel::LineSettings KnownLine{19200, Format::None8N1};
constexpr rlim_t SmallFileLimit = 128;

// A channel stands for 410 MHz plus its number, as the texts expected below show: the default 5 is
// 415 MHz, and 10 is 420 MHz.
DeviceModel::DeviceSettings settings(int address, int channel = 5, int baud = 19200)
{
    return {{baud, Format::None8N1}, address, channel};
}

// Returns a running device that holds the given settings. A mode text that does not parse gives a
// default Mode. A failed start is reported with EXPECT, as ASSERT cannot leave a function that
// returns a value.
std::unique_ptr<Devsim::DeviceSimulator> startDevice(const DeviceModel::DeviceSettings &held,
                                                     const char *mode = "ok")
{
    auto device = std::make_unique<Devsim::DeviceSimulator>(
        held, Devsim::Mode::parse(QString::fromLatin1(mode)).value_or(Devsim::Mode{}));
    EXPECT_TRUE(DevsimTest::started(*device));
    return device;
}

// Counts the frames the device logged with exactly this action. With Applied it tells how many
// writes the device took, which the window's own texts could not prove.
int framesWith(const Devsim::DeviceCore &device, Action action)
{
    int count = 0;
    for (const Devsim::FrameRecord &frame : device.frames())
        count += frame.action == action ? 1 : 0;
    return count;
}

// Tests for a free port by opening it: a port still held by a run is refused. Call it after the
// run has ended, or the probe competes with the run for the port.
bool portFree(const QString &port)
{
    SerialLine probe;
    return probe.open(PortAddress::parse(port));
}

// The QFile goes out of scope on return, which flushes and closes it, so the caller can open the
// path at once.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Opened without the Text flag, so line endings come back as stored and a comparison is byte for
// byte.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Answers every question the window asks with Yes, and keeps what it asked.
class QuestionAnswerer
{
public:
    QuestionAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (!box || !box->isVisible())
                    continue;
                asked << box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        m_timer.start();
    }

    QStringList asked;

private:
    QTimer m_timer;
};

QStringList outcomesOf(const QString &recordPath)
{
    QStringList outcomes;
    for (const RecordEntry &entry : Record::outcomes(recordPath))
        outcomes << QStringLiteral("%1 %2 %3")
                        .arg(entry.unit, QString::number(entry.attempt),
                             Outcomes::name(entry.outcome));
    outcomes.sort();
    return outcomes;
}

class ProvisionWindowTest : public ::testing::Test
{
protected:
    // These checks are fatal, so a test body does not run without the parity preload or the
    // folder. The window is shown here because later checks ask whether its parts are visible.
    void SetUp() override
    {
        ASSERT_TRUE(DevsimTest::parityPreloadActive());
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<ProvisionWindow>();
        window->show();
    }

    // Finds a widget by its object name and type. Renaming a widget in the form therefore breaks
    // these tests at run time, with the missing name in the failure, and not at compile time.
    template<typename T = QWidget>
    T *get(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Reads the units at the devices' own line, as a batch of new units is known to be.
    void readAtKnownLine() const
    {
        // findText gives -1 for a line the list lacks. Asking for more than 0 refuses that and
        // also the first entry, so the test goes on only with a line picked from further down the
        // list.
        QComboBox *readAt = get<QComboBox>("cbReadAt");
        readAt->setCurrentIndex(readAt->findText(KnownLine.toString()));
        ASSERT_GT(readAt->currentIndex(), 0);
    }

    // Waits for the run under way to end; its result.
    RunResult waitForRun(QSignalSpy &finished) const
    {
        // The count is looked at first because wait() waits for a new emission: a run that ended
        // before this call would otherwise use up the whole patience and fail.
        EXPECT_TRUE(finished.count() > 0 || finished.wait(RunPatienceMs));
        EXPECT_FALSE(window->isRunning());
        // Taking the emission out empties the spy, so one spy can serve two runs in a row, as the
        // preview and the real run do below. If nothing came, a default result is returned and the
        // failed EXPECT above tells why.
        return finished.isEmpty() ? RunResult{} : finished.takeFirst().at(0).value<RunResult>();
    }

    // Returns the view by value, so it shows the unit at the moment of the call. Loops that wait
    // for a change must call it again each time.
    PlanTableModel::UnitView view(const char *unit) const
    {
        return window->model().unitView(QString::fromLatin1(unit));
    }

    // The text the table shows in the unit's row, in one of the state columns.
    QString shown(const char *unit, PlanTableModel::StateColumn column) const
    {
        const PlanTableModel &model = window->model();
        return model.index(model.rowOf(QString::fromLatin1(unit)), model.stateColumn(column))
            .data()
            .toString();
    }

    // The text of a label on the first station's tile.
    QString onTile(const char *name) const
    {
        auto *tile = get<QWidget>("frStation1");
        auto *label = tile ? tile->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    bool waitForPrompt(const QString &part) const
    {
        return DevsimTest::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return get<QLabel>("lbPrompt")->text().contains(part);
            },
            RunPatienceMs);
    }

    // Clicks the unit's row, as the technician would.
    void clickRow(const char *unit, int column = 0) const
    {
        auto *table = get<QTableView>("tvPlan");
        const QModelIndex cell
            = window->model().index(window->model().rowOf(QString::fromLatin1(unit)), column);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    }

    // Clicks the unit's row and presses Ctrl and the key there.
    void pressOnRow(const char *unit, int key) const
    {
        // Keys of a window's actions reach it while it is the active one.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickRow(unit);
        QTest::keyClick(get<QTableView>("tvPlan"), Qt::Key(key), Qt::ControlModifier);
    }

    // Declared before the window: members are destroyed in reverse order, so the window goes first
    // and its files' folder is still there while it closes.
    QTemporaryDir dir;
    std::unique_ptr<ProvisionWindow> window;
};

TEST_F(ProvisionWindowTest, AGeneratedPlanIsWorkedThroughOneStationWithAutomaticNext)
{
    // Three new units, connected one after another and taken away once checked.
    Devsim::Lineup lineup;
    lineup.devices = {settings(0, 0), settings(0, 0), settings(0, 0)};
    lineup.order = {0, 1, 2};
    lineup.unplugAfterWriteMs = 600;
    lineup.gapMs = 300;
    auto station = startDevice(settings(0, 0));
    station->setLineup(lineup);

    PlanGeneration generation;
    generation.units = 3;
    generation.firstAddress = 117;
    generation.unitPrefix = QStringLiteral("R-");
    generation.values.frequencyMhz = 420;
    generation.values.line = KnownLine;
    window->newPlan(generation);
    EXPECT_TRUE(window->model().problems().isEmpty());
    const QString planPath = dir.filePath(QStringLiteral("batch.csv"));
    ASSERT_TRUE(window->savePlan(planPath));
    EXPECT_EQ(window->recordPath(), dir.filePath(QStringLiteral("batch.record.jsonl")));

    window->setStationPorts({station->portPath()});
    readAtKnownLine();
    get<QCheckBox>("chAutoNext")->setChecked(true);
    QStringList prompts;
    QObject::connect(window.get(), &ProvisionWindow::promptShown,
                     [&](const QString &text) { prompts << text; });
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);
    QTest::mouseClick(get<QPushButton>("btStart"), Qt::LeftButton);
    ASSERT_TRUE(window->isRunning());
    const RunResult result = waitForRun(finished);

    EXPECT_FALSE(result.stopped);
    for (const char *unit : {"R-001", "R-002", "R-003"}) {
        EXPECT_EQ(view(unit).outcome, Outcome::Verified) << unit;
        EXPECT_EQ(view(unit).status, FleetMessages::outcome(Outcome::Verified));
        EXPECT_EQ(view(unit).before, "19200 8N1, address 0, channel 0 (410 MHz)") << unit;
    }
    EXPECT_EQ(view("R-002").after, "19200 8N1, address 118, channel 10 (420 MHz)");
    EXPECT_EQ(station->lineupDevices(),
              QList<DeviceModel::DeviceSettings>(
                  {settings(117, 10), settings(118, 10), settings(119, 10)}));
    // The operator was told each unit and what it gets, in the plan's order.
    for (const char *prompt :
         {"Connect R-001 — address 117, 420 MHz. It is worked on as soon as it answers.",
          "Connect R-002 — address 118, 420 MHz. It is worked on as soon as it answers.",
          "Connect R-003 — address 119, 420 MHz. It is worked on as soon as it answers."})
        EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [&](const QString &shown) {
            return shown.split(u'\n').contains(QString::fromUtf8(prompt));
        })) << prompt;
    // Under the next unit's prompt, what became of the last one.
    EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [](const QString &shown) {
        return shown.startsWith("R-001: wrote ") && shown.contains("verified");
    })) << prompts.join(" | ").toStdString();
    EXPECT_EQ(get<QLabel>("lbSummary")->text(),
              "Units: 3; verified: 3, unchanged: 0, failed: 0, not yet done: 0.");
    const QList<RecordEntry> outcomes = Record::outcomes(window->recordPath());
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_EQ(outcomes[0].tool, "ostrel-programmer");
    EXPECT_TRUE(portFree(station->portPath()));
}

// At one station, by the operator's Enter: a unit set aside and one redone from their rows while
// the run goes on, and the radio of the unit just finished, still connected when the next is
// asked for, named as that unit: "skipped" is recorded on the unit set aside only.
TEST_F(ProvisionWindowTest, EnterTakesTheNextUnitAndTheRowsRedoAndSkipActDuringTheRun)
{
    auto station = startDevice(settings(0, 0));
    const QString planPath = writeFile(dir, QStringLiteral("confirm.csv"),
                                       "unit,address,channel,line\r\n"
                                       "R-007,307,4,19200-8N1\r\n"
                                       "R-008,308,4,19200-8N1\r\n"
                                       "R-009,309,4,19200-8N1\r\n");
    ASSERT_TRUE(window->openPlan(planPath));
    window->setStationPorts({station->portPath()});
    readAtKnownLine();
    const auto promptWaiting = [&](const char *unit) {
        return DevsimTest::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return get<QPushButton>("btConnected")->isEnabled()
                    && get<QLabel>("lbPrompt")
                           ->text()
                           .contains(QStringLiteral("Connect %1 ").arg(QString::fromLatin1(unit)));
            },
            RunPatienceMs);
    };
    const auto entries = [&] {
        QStringList outcomes;
        for (const RecordEntry &entry : Record::outcomes(window->recordPath()))
            outcomes << entry.unit + u' ' + Outcomes::name(entry.outcome);
        return outcomes;
    };
    auto *table = get<QTableView>("tvPlan");
    QAction *redo = table->findChild<QAction *>(QStringLiteral("acRedoUnit"));
    QAction *skip = table->findChild<QAction *>(QStringLiteral("acSkipUnit"));
    ASSERT_TRUE(redo && skip);
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);
    window->startRun();

    ASSERT_TRUE(promptWaiting("R-007"));
    EXPECT_EQ(get<QLabel>("lbPrompt")->text(),
              QString::fromUtf8("Connect R-007 — address 307, 414 MHz, then press Enter."));
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(promptWaiting("R-008"));
    EXPECT_EQ(view("R-007").outcome, Outcome::Verified);
    // R-007 is done: it may be redone now, not skipped.
    clickRow("R-007");
    EXPECT_EQ(redo->text(), "&Redo R-007 in this run");
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_FALSE(skip->isEnabled());

    // R-008's radio is not at hand: set aside while the station asks for it, with R-007's
    // radio still connected. The station moves on.
    pressOnRow("R-008", Qt::Key_K);
    ASSERT_TRUE(promptWaiting("R-009"));
    EXPECT_EQ(view("R-008").outcome, Outcome::Skipped);
    EXPECT_EQ(entries(), QStringList({"R-007 verified", "R-008 skipped"}));

    // Enter with R-007's radio still there: named as the unit just finished, nothing recorded.
    get<QPushButton>("btConnected")->click();
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return get<QLabel>("lbPrompt")->text().contains("this is R-007, just finished");
        },
        RunPatienceMs))
        << get<QLabel>("lbPrompt")->text().toStdString();
    ASSERT_TRUE(promptWaiting("R-009"));
    EXPECT_FALSE(view("R-009").outcome) << view("R-009").status.toStdString();
    EXPECT_TRUE(view("R-009").detail.contains("this is R-007, just finished"))
        << view("R-009").detail.toStdString();
    EXPECT_EQ(onTile("lbVerdict"), FleetMessages::outcome(Outcome::Verified));
    EXPECT_EQ(entries(), QStringList({"R-007 verified", "R-008 skipped"}));

    // R-008's radio is found after all: redone now, asked for before R-009.
    pressOnRow("R-008", Qt::Key_R);
    ASSERT_TRUE(promptWaiting("R-008"));
    station->setLineup({{settings(0, 0)}, {0}});
    get<QPushButton>("btConnected")->click();
    ASSERT_TRUE(promptWaiting("R-009"));
    EXPECT_EQ(view("R-008").outcome, Outcome::Verified);
    station->setLineup({{settings(0, 0)}, {0}});
    get<QPushButton>("btConnected")->click();
    const RunResult result = waitForRun(finished);

    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(view("R-009").outcome, Outcome::Verified);
    // Three writes in all: R-007's radio was not written again.
    EXPECT_EQ(framesWith(*station, Action::Applied), 3);
    EXPECT_EQ(entries(),
              QStringList({"R-007 verified", "R-008 skipped", "R-008 verified", "R-009 verified"}));
    const QList<RecordEntry> recorded = Record::outcomes(window->recordPath());
    ASSERT_EQ(recorded.size(), 4);
    // Set aside: nothing was tried, so the entry holds no facts.
    EXPECT_FALSE(recorded[1].facts);
    EXPECT_EQ(recorded[2].attempt, 2);
    EXPECT_EQ(recorded[3].attempt, 1);
    EXPECT_EQ(get<QLabel>("lbPrompt")->text(), "All done: export the report.");
}

TEST_F(ProvisionWindowTest, BoundUnitsArePreviewedWorkedReopenedAndReported)
{
    auto good = startDevice(settings(7, 2));
    auto deaf = startDevice(settings(8, 2), "ignore-writes");
    const QString planPath = writeFile(dir, QStringLiteral("bound.csv"),
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "B-1,501,6,19200-8N1,%1\r\n"
                                                      "B-2,502,6,19200-8N1,%2\r\n")
                                           .arg(good->portPath(), deaf->portPath())
                                           .toUtf8());
    ASSERT_TRUE(window->openPlan(planPath));
    readAtKnownLine();
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);

    // The preview reads both and sends nothing.
    get<QPushButton>("btPreview")->click();
    const RunResult preview = waitForRun(finished);
    EXPECT_TRUE(preview.dryRun);
    EXPECT_FALSE(QFile::exists(window->recordPath()));
    EXPECT_EQ(framesWith(*good, Action::Applied) + framesWith(*deaf, Action::Applied), 0);
    EXPECT_EQ(view("B-1").status, "would write");
    EXPECT_FALSE(view("B-1").outcome);
    EXPECT_EQ(view("B-1").before, "19200 8N1, address 7, channel 2 (412 MHz)");
    EXPECT_EQ(view("B-1").after, "19200 8N1, address 501, channel 6 (416 MHz)");
    EXPECT_TRUE(view("B-2").detail.startsWith("would write")) << view("B-2").detail.toStdString();
    // Read, not failed: a preview has no outcomes.
    EXPECT_EQ(get<QLabel>("lbBoundUnits")->text(),
              "Units at their own ports: 0 of 2 being read, 2 read, 0 failed.");

    window->startRun();
    const RunResult run = waitForRun(finished);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(view("B-1").outcome, Outcome::Verified);
    // Read back with its old values: marked, never verified.
    EXPECT_EQ(view("B-2").outcome, Outcome::Mismatch);
    EXPECT_EQ(view("B-2").status, FleetMessages::outcome(Outcome::Mismatch));
    EXPECT_EQ(view("B-2").after, "19200 8N1, address 8, channel 2 (412 MHz)");
    EXPECT_EQ(get<QLabel>("lbSummary")->text(),
              "Units: 2; verified: 1, unchanged: 0, failed: 1, not yet done: 0.");
    EXPECT_TRUE(portFree(good->portPath()));
    EXPECT_TRUE(portFree(deaf->portPath()));

    // Opened again, in a new window: each unit's last outcome comes from the record.
    ProvisionWindow reopened;
    ASSERT_TRUE(reopened.openPlan(planPath));
    for (const char *unit : {"B-1", "B-2"}) {
        const PlanTableModel::UnitView shown = reopened.model().unitView(QString::fromLatin1(unit));
        EXPECT_EQ(shown.outcome, view(unit).outcome) << unit;
        EXPECT_EQ(shown.status, view(unit).status) << unit;
        EXPECT_EQ(shown.before, view(unit).before) << unit;
        EXPECT_EQ(shown.after, view(unit).after) << unit;
    }
    EXPECT_EQ(reopened.findChild<QLabel *>(QStringLiteral("lbSummary"))->text(),
              get<QLabel>("lbSummary")->text());

    // The exported report is the library's report of the same record, byte for byte.
    const QString exported = dir.filePath(QStringLiteral("report.csv"));
    ASSERT_TRUE(reopened.exportReport(exported));
    const RecordContent record = Record::read(window->recordPath());
    const PlanTable plan = PlanReader::read(Report::findPlan(record));
    EXPECT_EQ(readFile(exported), ReportFormat::csv(Report::build(record, &plan)));
}

// The technician named in the window goes into every entry and is kept for the next window;
// the report goes on paper as the command line's page, and the verified units get labels.
TEST_F(ProvisionWindowTest, TheTechnicianIsRecordedAndKeptAndTheRunGoesOnPaper)
{
    auto good = startDevice(settings(7, 2));
    auto deaf = startDevice(settings(8, 2), "ignore-writes");
    const QString planPath = writeFile(dir, QStringLiteral("paper.csv"),
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "P-1,601,6,19200-8N1,%1\r\n"
                                                      "P-2,602,6,19200-8N1,%2\r\n")
                                           .arg(good->portPath(), deaf->portPath())
                                           .toUtf8());
    const QString settingsFile = dir.filePath(QStringLiteral("paper.ini"));
    {
        ProvisionWindow first(settingsFile);
        ASSERT_TRUE(first.openPlan(planPath));
        QPushButton *printReport = first.findChild<QPushButton *>(QStringLiteral("btPrintReport"));
        ASSERT_NE(printReport, nullptr);
        auto *technician = first.findChild<QLineEdit *>(QStringLiteral("edTechnician"));
        ASSERT_NE(technician, nullptr);
        QTest::keyClicks(technician, QStringLiteral("Ana Li"));
        QSignalSpy finished(&first, &ProvisionWindow::runFinished);
        first.startRun();
        waitForRun(finished);
        EXPECT_TRUE(printReport->isEnabled());
        EXPECT_TRUE(first.findChild<QPushButton *>(QStringLiteral("btPrintLabels"))->isEnabled());
    }
    const QList<RecordEntry> entries = Record::entries(Record::pathBeside(planPath));
    ASSERT_FALSE(entries.isEmpty());
    for (const RecordEntry &entry : entries)
        EXPECT_EQ(entry.operatorName, "Ana Li") << entry.unit.toStdString();

    ProvisionWindow again(settingsFile);
    EXPECT_EQ(again.technician(), "Ana Li");
    ASSERT_TRUE(again.openPlan(planPath));
    const QString page = dir.filePath(QStringLiteral("paper.html"));
    ASSERT_TRUE(again.exportPage(page));
    const RecordContent record = Record::read(Record::pathBeside(planPath));
    const PlanTable plan = PlanReader::read(planPath);
    EXPECT_EQ(readFile(page), ReportPage::html(Report::build(record, &plan)));
    EXPECT_TRUE(readFile(page).contains("Ana Li"));
    // One label: the unit that ignored its write failed.
    const QString labels = dir.filePath(QStringLiteral("paper-labels.pdf"));
    ASSERT_TRUE(again.exportLabels(labels, 0));
    EXPECT_TRUE(readFile(labels).startsWith("%PDF-"));
    EXPECT_EQ(again.findChild<QLabel *>(QStringLiteral("lbMessage"))->text(),
              QStringLiteral("1 label(s) are in %1.").arg(QDir::toNativeSeparators(labels)));
}

TEST_F(ProvisionWindowTest, AStopOrACloseDuringACheckReleasesThePortAndKeepsTheRecordWhole)
{
    const struct
    {
        const char *name;
        std::function<void(ProvisionWindow &)> end;
        bool closes;
    } rows[] = {
        {"Esc", [](ProvisionWindow &shown) { QTest::keyClick(&shown, Qt::Key_Escape); }, false},
        {"closing the window", [](ProvisionWindow &shown) { shown.close(); }, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ProvisionWindow shown;
        shown.show();
        // It takes nothing written, and the check reads it back at the new line until stopped.
        auto deaf = startDevice(settings(9, 2), "ignore-writes");
        const QString planPath = writeFile(
            dir, QStringLiteral("stop-%1.csv").arg(row.closes),
            QStringLiteral("unit,address,channel,line,port\r\nT-1,601,6,38400-8N1,%1\r\n")
                .arg(deaf->portPath())
                .toUtf8());
        ASSERT_TRUE(shown.openPlan(planPath));
        QComboBox *readAt = shown.findChild<QComboBox *>(QStringLiteral("cbReadAt"));
        readAt->setCurrentIndex(readAt->findText(KnownLine.toString()));
        QSignalSpy finished(&shown, &ProvisionWindow::runFinished);
        shown.startRun();
        ASSERT_TRUE(DevsimTest::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return shown.model().unitView(QStringLiteral("T-1")).status.startsWith("checking");
            },
            RunPatienceMs));
        row.end(shown);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(RunPatienceMs));
        EXPECT_TRUE(finished.first().at(0).value<RunResult>().stopped);
        EXPECT_EQ(shown.isVisible(), !row.closes);
        EXPECT_TRUE(portFree(deaf->portPath()));
        const RecordContent record = Record::read(shown.recordPath());
        EXPECT_TRUE(record.check.problems.isEmpty());
        const QList<RecordEntry> outcomes = Record::outcomes(shown.recordPath());
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes[0].outcome, Outcome::Stopped);
        const PlanTableModel::UnitView stopped = shown.model().unitView(QStringLiteral("T-1"));
        EXPECT_FALSE(stopped.working);
        EXPECT_EQ(stopped.outcome, Outcome::Stopped);
    }
}

TEST_F(ProvisionWindowTest, ARecordThatCannotTakeTheEntryStopsTheRunAndTheOutcomeStaysShown)
{
    auto device = startDevice(settings(3, 2));
    const QString planPath
        = writeFile(dir, QStringLiteral("full.csv"),
                    QStringLiteral("unit,address,channel,line,port\r\nF-1,701,6,19200-8N1,%1\r\n")
                        .arg(device->portPath())
                        .toUtf8());
    ASSERT_TRUE(window->openPlan(planPath));
    readAtKnownLine();
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);
    // No file of this process may grow past a few bytes now (a port's lock file holds fewer):
    // the record is made, but takes no entry, which is far longer.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit none = previous;
    none.rlim_cur = SmallFileLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    window->startRun();
    const RunResult result = waitForRun(finished);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    ASSERT_TRUE(result.recordProblem);
    // Nothing goes out that the record cannot say first: the device keeps its values.
    EXPECT_NE(view("F-1").outcome, Outcome::Verified);
    EXPECT_EQ(device->settings(), settings(3, 2));
    const QLabel *message = get<QLabel>("lbMessage");
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().endsWith("The run stops: no unit goes on without its record."))
        << message->text().toStdString();
    EXPECT_TRUE(Record::outcomes(window->recordPath()).isEmpty());
    EXPECT_TRUE(portFree(device->portPath()));
}

// Start with a plan that has a problem in a cell and units for a station that is not given:
// both are told at once, and nothing is opened.
TEST_F(ProvisionWindowTest, EverythingThatKeepsARunFromStartingIsToldAtOnce)
{
    auto device = startDevice(settings(3, 2));
    const QString planPath
        = writeFile(dir, QStringLiteral("mixed.csv"),
                    QStringLiteral("unit,address,port\r\nB-1,x,%1\r\nS-1,2,\r\nS-2,3,\r\n")
                        .arg(device->portPath())
                        .toUtf8());
    ASSERT_TRUE(window->openPlan(planPath));
    window->startRun();
    EXPECT_FALSE(window->isRunning());
    const QString message = get<QLabel>("lbMessage")->text();
    EXPECT_TRUE(message.startsWith("The plan has 1 problem(s); the marked cells say what they "
                                   "are."))
        << message.toStdString();
    EXPECT_TRUE(message.contains("2 unit(s) of the plan have no port of their own (the first is "
                                 "S-1, on row 3)"))
        << message.toStdString();
    EXPECT_TRUE(device->frames().isEmpty());
    EXPECT_FALSE(QFile::exists(window->recordPath()));
}

// Walks the real widgets, so a control added later is covered without a change here.
TEST_F(ProvisionWindowTest, EveryControlHasANameForScreenReadersAndAKeyOfItsOwn)
{
    // Alt and a letter reaches one control only.
    QStringList mnemonics;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QString text;
        // A label counts only if it has a buddy, since its letter then moves the focus to that
        // control. Buttons have letters of their own.
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (const auto *label = qobject_cast<QLabel *>(widget); label && label->buddy())
            text = label->text();
        // Gives Alt and the letter after the ampersand, so "&Stop" becomes Alt+S; text without
        // such a letter gives an empty sequence and is passed over.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(mnemonics.contains(key.toString())) << text.toStdString();
        mnemonics << key.toString();
    }
    // Guards against a loop that found nothing to compare and so passed.
    EXPECT_GE(mnemonics.size(), 10);

    PlanGenerationDialog dialog(window.get());
    for (QWidget *top : {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(&dialog)}) {
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            // A control is what takes the keyboard's focus; the parts of a spin box or a combo
            // box are named by it.
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->parentWidget()
                || qobject_cast<QAbstractSpinBox *>(widget->parentWidget())
                || qobject_cast<QComboBox *>(widget->parentWidget()))
                continue;
            // Asks for the name the way a screen reader gets it, so a name that comes from a label
            // or from the control's own text counts too.
            QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(heard, nullptr);
            EXPECT_FALSE(heard->text(QAccessible::Name).isEmpty())
                << widget->metaObject()->className() << ' ' << widget->objectName().toStdString();
        }
    }
}

TEST_F(ProvisionWindowTest, AFailedUnitSaysWhyAndWhatToDoInItsRowAndOnItsStationsTile)
{
    auto deaf = startDevice(settings(8, 2), "ignore-writes");
    auto station = startDevice(settings(0, 0));
    const QString planPath = writeFile(dir, QStringLiteral("failures.csv"),
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "P-1,401,6,19200-8N1,/dev/ttyNOPE\r\n"
                                                      "M-1,402,6,19200-8N1,%1\r\n"
                                                      "S-1,403,6,19200-8N1,\r\n"
                                                      "S-2,404,6,19200-8N1,\r\n")
                                           .arg(deaf->portPath())
                                           .toUtf8());
    // Before the run the prompt says what Start still needs.
    const auto prompt = [&] {
        return get<QLabel>("lbPrompt")->text();
    };
    EXPECT_EQ(prompt(), "Open or make a plan, type the station's port, and press Start.");
    ASSERT_TRUE(window->openPlan(planPath));
    EXPECT_EQ(prompt(), "Type the station's port, then press Start.");
    window->setStationPorts({station->portPath()});
    EXPECT_EQ(prompt(), "Press Start.");
    readAtKnownLine();
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);
    window->startRun();
    ASSERT_TRUE(waitForPrompt(QStringLiteral("Connect S-1 ")));
    ASSERT_TRUE(DevsimTest::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return view("P-1").outcome && view("M-1").outcome;
        },
        RunPatienceMs));
    using Column = PlanTableModel::StateColumn;
    // The reason and what to do next are in the row itself.
    EXPECT_EQ(view("P-1").outcome, Outcome::PortError);
    EXPECT_TRUE(shown("P-1", Column::Detail).contains("/dev/ttyNOPE"))
        << shown("P-1", Column::Detail);
    EXPECT_TRUE(shown("P-1", Column::Detail)
                    .endsWith("Check the adapter, its cable and the port's name, then redo the "
                              "unit."))
        << shown("P-1", Column::Detail);
    EXPECT_EQ(view("M-1").outcome, Outcome::Mismatch);
    EXPECT_TRUE(shown("M-1", Column::Detail)
                    .endsWith("The radio did not take its settings: take it away and mark it."))
        << shown("M-1", Column::Detail);
    EXPECT_EQ(get<QLabel>("lbBoundUnits")->text(),
              "Units at their own ports: 0 of 2 working, 0 done, 2 failed. Last failed: M-1: "
              "mismatch.");

    // S-1 is worked on; its verdict stays on the tile while the station waits for S-2.
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForPrompt(QStringLiteral("Connect S-2 ")));
    EXPECT_EQ(onTile("lbStationUnit"), QString::fromUtf8("S-1 — address 403, 416 MHz"));
    EXPECT_EQ(onTile("lbVerdict"), "verified");
    EXPECT_TRUE(onTile("lbVerdictReason").startsWith("wrote 19200 8N1, address 403"));
    EXPECT_EQ(onTile("lbNextStep"), "Take it away and connect the next unit.");
    EXPECT_EQ(onTile("lbStationStep"), "Waiting for S-2: connect it, then press Enter");
    EXPECT_TRUE(get<QLabel>("lbPlanCounts")->text().startsWith("1 of 4 units done, 3 left. About "))
        << get<QLabel>("lbPlanCounts")->text();

    station->setLineup({{settings(0, 0)}, {0}});
    get<QPushButton>("btConnected")->click();
    waitForRun(finished);
    EXPECT_EQ(onTile("lbStationUnit"), QString::fromUtf8("S-2 — address 404, 416 MHz"));
    EXPECT_EQ(onTile("lbVerdict"), "verified");
    // No unit is left to connect: the last one is only taken away.
    EXPECT_EQ(onTile("lbStationStep"), "No unit left for this station.");
    EXPECT_EQ(onTile("lbNextStep"), "Take it away.");
    EXPECT_EQ(get<QLabel>("lbPlanCounts")->text(), "2 of 4 units done, 2 left.");
    EXPECT_EQ(get<QLabel>("lbPrompt")->text(),
              "The run is over with 2 unit(s) not done: redo them from their rows, or export the "
              "report.");
}

TEST_F(ProvisionWindowTest, AUnitIsRedoneOrSkippedFromItsRowAndTheEndSaysWhatIsNext)
{
    auto first = startDevice(settings(1, 2));
    auto second = startDevice(settings(2, 2));
    auto third = startDevice(settings(3, 2));
    const QString planPath
        = writeFile(dir, QStringLiteral("marks.csv"),
                    QStringLiteral("unit,address,channel,line,port\r\n"
                                   "B-1,501,6,19200-8N1,%1\r\n"
                                   "B-2,502,6,19200-8N1,%2\r\n"
                                   "B-3,503,6,19200-8N1,%3\r\n")
                        .arg(first->portPath(), second->portPath(), third->portPath())
                        .toUtf8());
    ASSERT_TRUE(window->openPlan(planPath));
    readAtKnownLine();
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);

    // B-3's radio is not at hand: set aside from its row.
    pressOnRow("B-3", Qt::Key_K);
    EXPECT_EQ(window->model().mark(QStringLiteral("B-3")), PlanTableModel::Mark::Skip);
    EXPECT_EQ(shown("B-3", PlanTableModel::StateColumn::Outcome), "to skip");
    window->startRun();
    waitForRun(finished);
    // Recorded as skipped, and its port never opened.
    EXPECT_EQ(outcomesOf(window->recordPath()),
              QStringList({"B-1 1 verified", "B-2 1 verified", "B-3 1 skipped"}));
    EXPECT_TRUE(third->frames().isEmpty());
    EXPECT_EQ(shown("B-3", PlanTableModel::StateColumn::Outcome), "skipped, to skip");
    EXPECT_TRUE(shown("B-3", PlanTableModel::StateColumn::Detail)
                    .contains("set aside by the technician; nothing was tried"))
        << shown("B-3", PlanTableModel::StateColumn::Detail);
    EXPECT_EQ(get<QLabel>("lbPrompt")->text(),
              "The run is over with 1 unit(s) not done: redo them from their rows, or export the "
              "report.");

    // B-1 done once more, from its row's menu; B-3's mark taken away with its key.
    auto *table = get<QTableView>("tvPlan");
    clickRow("B-1", 1);
    QAction *redo = table->findChild<QAction *>(QStringLiteral("acRedoUnit"));
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(table->actions().contains(redo));
    EXPECT_EQ(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(redo->text(), "&Redo B-1 in the next run");
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    pressOnRow("B-3", Qt::Key_K);
    EXPECT_EQ(window->model().mark(QStringLiteral("B-3")), PlanTableModel::Mark::None);
    window->startRun();
    // During the run the row's menu acts in it, not on the next run's marks.
    EXPECT_EQ(redo->text(), "&Redo B-3 in this run");
    waitForRun(finished);
    // B-1 already held its values: nothing was written to it again.
    EXPECT_EQ(outcomesOf(window->recordPath()),
              QStringList({"B-1 1 verified", "B-1 2 unchanged", "B-2 1 verified", "B-3 1 skipped",
                           "B-3 2 verified"}));
    EXPECT_EQ(framesWith(*first, Action::Applied), 1);
    EXPECT_EQ(window->model().mark(QStringLiteral("B-1")), PlanTableModel::Mark::None);
    EXPECT_EQ(get<QLabel>("lbPrompt")->text(), "All done: export the report.");
}

TEST_F(ProvisionWindowTest, TheStationSetUpIsKeptWithThePlanAndAChangeIsAskedAboutOnce)
{
    const QString settingsFile = dir.filePath(QStringLiteral("ostrel-programmer.ini"));
    auto good = startDevice(settings(1, 2));
    auto deaf = startDevice(settings(2, 2), "ignore-writes");
    const QString planPath = writeFile(dir, QStringLiteral("kept.csv"),
                                       QStringLiteral("unit,address,channel,line,port\r\n"
                                                      "K-1,601,6,19200-8N1,%1\r\n"
                                                      "K-2,602,6,19200-8N1,%2\r\n")
                                           .arg(good->portPath(), deaf->portPath())
                                           .toUtf8());
    {
        ProvisionWindow first(settingsFile);
        first.show();
        ASSERT_TRUE(first.openPlan(planPath));
        EXPECT_EQ(first.readAt(), std::nullopt) << "nothing found yet: every line setting";
        first.setStationPorts({QStringLiteral("ttyUSB7"), QStringLiteral("ttyUSB9")});
        first.findChild<QCheckBox *>(QStringLiteral("chAutoNext"))->setChecked(true);
        // Read at chosen by hand, from the keyboard.
        auto *readAt = first.findChild<QComboBox *>(QStringLiteral("cbReadAt"));
        readAt->setFocus();
        while (readAt->currentText() != KnownLine.toString())
            QTest::keyClick(readAt, Qt::Key_Down);
        QSignalSpy finished(&first, &ProvisionWindow::runFinished);
        first.startRun();
        ASSERT_TRUE(finished.wait(RunPatienceMs));
        first.close();
    }

    // Another window, with the same settings file, later.
    ProvisionWindow again(settingsFile);
    again.show();
    ASSERT_TRUE(again.openPlan(planPath));
    EXPECT_EQ(again.stationPorts().mid(0, 2), QStringList({"ttyUSB7", "ttyUSB9"}));
    EXPECT_TRUE(again.findChild<QCheckBox *>(QStringLiteral("chAutoNext"))->isChecked());
    EXPECT_EQ(again.readAt(), KnownLine);
    // Without that file's memory, Read at is the line most units were found at.
    ProvisionWindow fresh;
    ASSERT_TRUE(fresh.openPlan(planPath));
    EXPECT_EQ(fresh.readAt(), KnownLine);
    EXPECT_TRUE(fresh.stationPorts().join(QString()).isEmpty());

    // K-2 failed and is given another address now: asked once, in plain words.
    PlanTableModel &model = again.model();
    ASSERT_TRUE(model.setData(model.index(model.rowOf("K-2"), 1), "603", Qt::EditRole));
    ASSERT_TRUE(again.savePlan());
    QuestionAnswerer answerer;
    QSignalSpy finished(&again, &ProvisionWindow::runFinished);
    again.startPreview();
    ASSERT_TRUE(finished.wait(RunPatienceMs));
    again.startRun();
    ASSERT_TRUE(finished.wait(RunPatienceMs));
    EXPECT_EQ(answerer.asked,
              QStringList({"This plan changed since units were recorded: K-2 has other values "
                           "now. Work on with the new plan?"}));
    EXPECT_EQ(outcomesOf(again.recordPath()).last(), "K-2 2 mismatch");
}

// Whether the whole text of the model's cell fits its column, and the column is in view.
bool shownWhole(const QTableView &view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    const int column = index.column();
    return view.itemDelegateForIndex(index)->sizeHint(option, index).width()
        <= view.columnWidth(column)
        && view.columnViewportPosition(column) + view.columnWidth(column)
        <= view.viewport()->width();
}

// A bound unit and two connected in turn at a station: what the run said while it worked (its
// progress, in Outcome) leaves no column wider than the values once the run is over.
TEST_F(ProvisionWindowTest, TheValuesBeforeAndAfterAreShownWholeAfterARun)
{
    auto device = startDevice(settings(65535, 31));
    Devsim::Lineup lineup;
    lineup.devices = {settings(65535, 31), settings(65535, 31)};
    lineup.order = {0, 1};
    lineup.unplugAfterWriteMs = 600;
    lineup.gapMs = 300;
    auto station = startDevice(settings(65535, 31));
    station->setLineup(lineup);
    const QString planPath = writeFile(dir, QStringLiteral("whole.csv"),
                                       QStringLiteral("unit,address,frequency,line,model,port\r\n"
                                                      "W-001,65534,441,19200-8N1,,%1\r\n"
                                                      "W-002,65533,441,19200-8N1,,\r\n"
                                                      "W-003,65532,441,19200-8N1,,\r\n")
                                           .arg(device->portPath())
                                           .toUtf8());
    ASSERT_TRUE(window->openPlan(planPath));
    window->setStationPorts({station->portPath()});
    get<QCheckBox>("chAutoNext")->setChecked(true);
    readAtKnownLine();
    // As wide as the window opens on a screen 1400 px wide.
    window->resize(1260, window->height());
    QSignalSpy finished(window.get(), &ProvisionWindow::runFinished);
    window->startRun();
    waitForRun(finished);
    QCoreApplication::processEvents();
    const auto *table = get<QTableView>("tvPlan");
    const PlanTableModel &model = window->model();
    for (int row = 0; row < 3; ++row) {
        ASSERT_EQ(view(qPrintable(model.unitOfRow(row))).outcome, Outcome::Verified) << row;
        for (int column = 0; column < model.stateColumn(PlanTableModel::StateColumn::Detail);
             ++column)
            EXPECT_TRUE(shownWhole(*table, model.index(row, column)))
                << row << ", " << column << ": " << model.index(row, column).data().toString();
    }
    // The plan's columns are headed in the window's language, with the file's name beside.
    const QString port = model.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString();
    if (Language::choose().language == QStringLiteral("en"))
        EXPECT_EQ(port, "Port");
    else
        EXPECT_TRUE(port.endsWith("(port)")) << port;
    EXPECT_LE(table->horizontalHeader()->sectionSizeHint(5), table->columnWidth(5)) << port;
}

} // namespace
