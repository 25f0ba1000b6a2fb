#pragma once

#include "ConfigOperations.h"

#include <QWidget>

namespace Ui {
class TfmOstrelSetting;
}

class QComboBox;
class TIniPropStorage;

// The main window: the port and line settings the device uses now, the settings to read or
// write, and the buttons that run the operations.
class TfmOstrelSetting : public QWidget, public ConfigHost
{
    Q_OBJECT

public:
    // iniFileName overrides the settings file beside the executable (tests use a temporary one).
    explicit TfmOstrelSetting(QWidget *parent = nullptr, const QString &iniFileName = {});
    ~TfmOstrelSetting() override;

    static constexpr int DesignLeft = 534;
    static constexpr int DesignTop = 267;
    static constexpr int FrequencyCount = 32;
    static constexpr int MaxAddress = 65535;

    // When the current read request was sent, in days.
    double FStartTime = 0.0;
    // The port object of the running operation; none between operations.
    SerialPort *FSerial = nullptr;

    TIniPropStorage *IniPropStorage1 = nullptr;

    void FormCreate();
    void rgModelClick();
    void CheckValue(QObject *sender);
    void cbPortEnter();
    void btReadClick();
    void btWriteClick();
    void btExitClick();

    bool isBusy() const { return m_busy; }

    // What the read and write operations need from the window.
    QString fieldText(Field field) const override;
    QStringList fieldList(Field field) const override;
    void setFieldText(Field field, const QString &text) override;
    void processEvents() override;
    double now() const override;
    void sleep(int ms) override;
    std::unique_ptr<SerialPort> createSerial() override;
    void setSerial(SerialPort *serial) override { FSerial = serial; }
    void setStartTime(double days) override { FStartTime = days; }
    double startTime() const override { return FStartTime; }
    void scanAttempt(int attempt, int attempts, const QString &pair) override;
    void workDone() override;
    int showMessage(const QString &text) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyDesignLooks();
    void connectHandlers();
    void installKeyHandling();
    QComboBox *combo(Field field) const;
    // Runs one operation with the buttons disabled; a close asked for meanwhile waits for its end.
    template<typename Operation>
    void runOperation(Operation operation);

    Ui::TfmOstrelSetting *ui;
    QString m_iniFileName;
    bool m_sessionSaved = false;
    bool m_busy = false;
    bool m_closePending = false;
    bool m_cursorOverridden = false;
};

extern TfmOstrelSetting *fmOstrelSetting;
