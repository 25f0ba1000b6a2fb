#pragma once

#include "DeviceModel.h"
#include "SerialPorts.h"
#include "SteadyClock.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}

class DeviceSession;
class MessageDialog;
class QComboBox;
class SessionStore;

// The main window: the port and line settings the device uses now, the settings to read or
// write, and the buttons that run the operations.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignLeft = 534;
    static constexpr int DesignTop = 267;

    // The ports the list offers; when the list cannot be read whole, error says why.
    using PortLister = std::function<QList<SerialPortEntry>(QString *error)>;

    // The window's values are kept in settingsFile between runs.
    explicit MainWindow(const QString &settingsFile, QWidget *parent = nullptr);
    ~MainWindow() override;

    MessageDialog &messageDialog() const { return *m_messageDialog; }
    // An operation runs; the window lets events through only at its own points.
    bool isBusy() const { return m_busy; }

    // Scans the line settings until the device answers and shows what it holds.
    void read();
    // Sends the new settings under the current line settings, then reads them back.
    void write();

    // The machine's serial ports fill the port list unless another lister is set.
    void setPortLister(PortLister lister) { m_portLister = std::move(lister); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class ScanProgress;
    class BusyScope;

    void applyDesignLooks();
    void connectHandlers();
    void updateFrequencyList();
    void normalizeAddress();
    void refreshPortList();
    // One line on each field and button: what it is and the values it takes.
    void describeFields();
    // The port field's tip also names the port in full, with its details when it is listed.
    void updatePortToolTip();
    // A saved position whose title bar is on no screen gives way to the design position.
    void keepTitleBarOnScreen();

    DeviceModel::Band band() const;
    // The line the current-settings fields say the device uses: any speed typed, parity only
    // for exactly "8E1".
    DeviceModel::LineSettings currentLine() const;
    void setCurrentLine(const DeviceModel::LineSettings &line);
    // The new settings, or one line per field whose text is not in its list.
    QStringList checkNewSettings(DeviceModel::DeviceSettings *target) const;
    void showReply(const DeviceModel::DeviceSettings &device);
    void showProgress(const QString &text, int value, int maximum);
    void hideProgress();
    // Runs one operation with the buttons disabled; a close asked for meanwhile follows it.
    template<typename Operation>
    void runOperation(Operation operation);
    void saveSession();

    std::unique_ptr<Ui::MainWindow> m_ui;
    PortLister m_portLister = availableSerialPorts;
    // The ports the list shows, in its order.
    QList<SerialPortEntry> m_ports;
    SessionStore *m_sessionStore = nullptr;
    MessageDialog *m_messageDialog = nullptr;
    SystemClock m_clock;
    // The running read or write; a close or Esc stops it through here.
    DeviceSession *m_session = nullptr;
    bool m_busy = false;
    bool m_closePending = false;
    bool m_sessionSaved = false;
};
