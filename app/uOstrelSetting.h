#pragma once

#include <QWidget>

namespace Ui {
class TfmOstrelSetting;
}

class QComboBox;
class TIniPropStorage;

// The main window: the port and line settings the device uses now, the settings to read or
// write, and the buttons that run the operations.
class TfmOstrelSetting : public QWidget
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

    TIniPropStorage *IniPropStorage1 = nullptr;

    void FormCreate();
    void rgModelClick();
    void CheckValue(QObject *sender);
    void cbPortEnter();
    void btReadClick();
    void btWriteClick();
    void btExitClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyDesignLooks();
    void connectHandlers();
    void installKeyHandling();

    Ui::TfmOstrelSetting *ui;
    QString m_iniFileName;
};

extern TfmOstrelSetting *fmOstrelSetting;
