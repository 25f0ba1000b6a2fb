#pragma once

#include "app/provision/PlanTableModel.h"
#include "app/provision/ProvisionPrompt.h"
#include "fleet/PlanWriter.h"
#include "fleet/ProvisionRun.h"
#include "fleet/Report.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class LedgerStationsView;
class LedgerWatch;
class PlanTableView;
class ProvisionSession;
class StationBoard;
class StationSetups;
class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The provisioning window: a plan in a table (opened, made, pasted into and edited, checked as
// typed), the stations where units are connected in turn, the prompt that says which unit to
// connect, each unit's progress and outcome with its values before and after, a preview, the
// record and its report. The work is the provisioning library's run (ProvisionSession); this
// window only shows it and words it.
class ProvisionWindow : public QWidget
{
    Q_OBJECT

public:
    // The station set-up of each plan is kept in settingsFile; without one, nothing is kept.
    explicit ProvisionWindow(const QString &settingsFile = {}, QWidget *parent = nullptr);
    ~ProvisionWindow() override;

    // Opens the plan file and shows each unit's last outcome from its record; false, with a
    // message, when the file cannot be read as a plan.
    bool openPlan(const QString &path);
    // Replaces the table with a plan made from generation, not yet saved.
    void newPlan(const PlanGeneration &generation);
    // Saves the plan at path (the plan's own path when empty); its record is the one beside it.
    bool savePlan(const QString &path = {});
    // Writes the report of the plan's record, as ostrel-cli report --csv writes it.
    bool exportReport(const QString &path);
    // The same report as one page to print (HTML), as ostrel-cli report --html writes it.
    bool exportPage(const QString &path);
    // The labels of the verified units on sheets of A4 labels in grid (LabelSheet::grids()), as
    // a PDF.
    bool exportLabels(const QString &path, int grid);
    // The technician named in the field, recorded with every entry of the next run.
    QString technician() const;
    void setTechnician(const QString &name);
    // Pastes a spreadsheet's rows (tab-separated) at the table's current cell.
    void pasteRows(const QString &text);

    // Works through the plan at the stations and the units' own ports; the plan is saved first.
    void startRun();
    // Reads the units at their own ports and shows what a run would change; sends nothing.
    void startPreview();
    // Ends the run at once: every port is released within a few tens of milliseconds.
    void stopRun();
    // The unit the first waiting station asked for is connected.
    void confirmConnected();

    bool isRunning() const;
    PlanTableModel &model() const { return *m_model; }
    QString planPath() const { return m_planPath; }
    QString recordPath() const { return m_recordPath; }
    // The station port fields' texts, as typed.
    QStringList stationPorts() const;
    // Fills the first fields with ports and empties the others.
    void setStationPorts(const QStringList &ports);
    // Read at: the line units are read at, or nothing for every line setting.
    std::optional<DeviceModel::LineSettings> readAt() const;
    void setReadAt(const std::optional<DeviceModel::LineSettings> &line);
    // The ledger on a server the plan's record is in, as its connection text; empty for the
    // record file beside the plan.
    QString ledger() const;
    void setLedger(const QString &connection);
    // Where Save offers to put the plan: its own file, or for a new plan a free name beside
    // the plan it was made after or in the folder the window was started in.
    QString suggestedPlanPath() const;

signals:
    // A run or a preview ended and every port is released.
    void runFinished(const RunResult &result);
    // The prompt says text now (which unit to connect, what became of the last).
    void promptShown(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makePlanBar();
    QWidget *makeStationBar();
    QWidget *makeLedgerBar();
    QWidget *makeRunBar();
    QLineEdit *addStationField(const QString &text = {});
    void connectSession();
    void askOpen();
    void askNew();
    void askSaveAs();
    void askExport();
    void askExportPage();
    void askPrintReport();
    void askExportLabels();
    // The report of the plan's record; nothing (the user told) without a record.
    std::optional<Report> currentReport();
    void pasteFromClipboard();
    bool saveBeforeRun();
    void start(bool dryRun);
    QString recordStopsTheRun(const RecordProblem &problem) const;
    void showMessage(const QString &text, bool problem = true);
    // Reads the plan's record and shows what it says.
    void showRecord();
    // Each unit's last outcome from the model's record, and the plan's count.
    void showRecordOutcomes();
    // The plan's record as it is now: the file beside the plan, or in the ledger the plan's
    // whose file has that SHA-256 (or else the latest of its name).
    RecordContent readRecord(const QByteArray &planSha256) const;
    // Each unit's last outcome from record, but for the units this window works on now.
    void showOutcomes(const RecordContent &record);
    // The stations and record of the plan in the ledger, watched while the plan is open.
    void watchLedger();
    // The record's choice shown as connection says, nothing read or watched yet.
    void showLedgerChoice(const QString &connection);
    // The plan's count (and each unit's place in it) from the model's record and table, visiting
    // each of the report's rows on the way; a record without entries leaves every unit to do.
    void recount(const std::function<void(const ReportRow &)> &visit = {});
    // A unit's new outcome in the count, once its entry is in the record.
    void countOutcome(const UnitResult &result);
    // The table's scroll, the count and the prompt follow what the run's updates changed, once
    // for all of them that came together.
    void scheduleRefresh();
    void refresh();
    void updatePlanLabel();
    // Counts again and shows the count; showSummary() only shows it.
    void updateSummary();
    void showSummary();
    void updatePrompt();
    // The stations as they were set up for the plan last, Read at as chosen then or at the line
    // its record found most units at.
    void applyRememberedSetup();
    void rememberSetup();
    // What the prompt says once no run works: what to do next after the last one.
    QString nextAfterRun() const;
    // Before any run: what Start still needs (a plan, cells put right, a station), or nothing.
    QString whatStartNeeds() const;
    // The record gives the unit as done (verified or unchanged), as the window counts it.
    bool isDone(const QString &unit) const;
    // Another plan: nothing of the run before is shown.
    void forgetLastRun();
    void updateControls();
    void markStationField(QLineEdit *field);
    static QString stationFieldTip();
    // The units of the rows chosen in the table (the selection, else the current row).
    QStringList chosenUnits() const;
    void updateUnitActions();
    // Marks the chosen units so for the next run, or takes the mark away when they all have it;
    // during a run, redoes or skips them in it (changeNow).
    void toggleMark(PlanTableModel::Mark mark);
    void changeNow(PlanTableModel::Mark mark);

    void onUnitStarted(const PlanUnit &unit, const QString &port);
    void onUnitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                       const DeviceModel::LineSettings &line);
    void onUnitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                       const DeviceModel::DeviceSettings &target);
    void onUnitFinished(const UnitResult &result);
    void onConnectRequested(const ConnectRequest &request);
    void onSameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given);
    void onStationPortFailed(const ConnectRequest &request, const ReadResult &read);
    void onStationPortBack(const ConnectRequest &request);
    void onRunFinished(const RunResult &result);
    void setWorking(const PlanUnit &unit, const QString &status, const QString &detail = {});

    PlanTableModel *m_model = nullptr;
    ProvisionSession *m_session = nullptr;
    PlanTableView *m_table = nullptr;
    QAction *m_redoUnit = nullptr;
    QAction *m_skipUnit = nullptr;
    QLabel *m_planLabel = nullptr;
    QLabel *m_problemLabel = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_saveAs = nullptr;
    QPushButton *m_paste = nullptr;
    QPushButton *m_addRow = nullptr;
    QPushButton *m_removeRow = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_exportPage = nullptr;
    QPushButton *m_printReport = nullptr;
    QPushButton *m_printLabels = nullptr;
    QLineEdit *m_technician = nullptr;
    QHBoxLayout *m_stationFields = nullptr;
    QList<QLineEdit *> m_stations;
    QPushButton *m_addStation = nullptr;
    QComboBox *m_readAt = nullptr;
    QCheckBox *m_autoNext = nullptr;
    QComboBox *m_recordChoice = nullptr;
    QLineEdit *m_ledgerField = nullptr;
    LedgerStationsView *m_ledgerStations = nullptr;
    LedgerWatch *m_watch = nullptr;
    QLabel *m_promptLabel = nullptr;
    StationBoard *m_board = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_connected = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_message = nullptr;

    StationSetups *m_setups = nullptr;
    // The run under way is a preview.
    bool m_previewing = false;
    // Read at was set by hand for this plan.
    bool m_readAtChosen = false;

    // Where the window was started, and the plan a new one was made after.
    QString m_startFolder;
    QString m_madeBeside;
    QString m_planPath;
    QString m_recordPath;
    bool m_closeWhenStopped = false;
    // How the last run ended, for what the prompt says next.
    enum class LastRun : quint8 { None, Preview, Stopped, Over };
    LastRun m_lastRun = LastRun::None;
    // The plan's counts as the record and the table give them, and each outcome recorded since
    // during a run; each unit's place in them, by unit key.
    ReportSummary m_counts;
    QHash<QString, ReportRow::Category> m_categories;
    int m_lastStartedRow = -1;
    bool m_refreshPosted = false;
    ProvisionPrompt m_prompt;
    // The changes of plans (the record's version, then the file's) the operator chose to work on
    // with.
    QSet<QByteArray> m_acceptedChanges;
    // The read-backs of each unit's check so far, by unit key.
    QHash<QString, int> m_checks;
    // What each unit's row said before the attempt under way began, by unit key.
    QHash<QString, PlanTableModel::UnitView> m_viewsBefore;
};
