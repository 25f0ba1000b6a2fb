#pragma once

#include "link/DeviceModel.h"
#include "link/JobThreads.h"
#include "link/PortAddress.h"
#include "link/ValueText.h"
#include "utils/SerialPorts.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}

class MessageDialog;
class QComboBox;
class SessionStore;
class SessionWorker;

// The main window: the port and line settings the device uses now, the settings to read or
// write, and the buttons that run the operations.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignLeft = 534;
    static constexpr int DesignTop = 267;
    // The device servers' ports the port list offers, most recent first.
    static constexpr int MaxRecentRemotePorts = 10;

    // The ports the list offers; when the list cannot be read whole, error says why.
    using PortLister = std::function<QList<SerialPortEntry>(QString *error)>;

    // The window's values are kept in settingsFile between runs.
    explicit MainWindow(const QString &settingsFile, QWidget *parent = nullptr);
    ~MainWindow() override;

    MessageDialog &messageDialog();
    // An operation runs on its own thread, or its message is on screen; the buttons are
    // disabled meanwhile.
    bool isBusy() const { return m_busy; }

    // Starts scanning the line settings until the device answers, to show what it holds.
    void read();
    // Starts sending the new settings under the current line settings, then reading them back;
    // text that is no value of its field is refused before the port is touched.
    void write();

    // The machine's serial ports fill the port list unless another lister is set.
    void setPortLister(PortLister lister) { m_portLister = std::move(lister); }

signals:
    // The operation's message was closed and its port released.
    void operationFinished();
    // The progress bar shows text: the line tried, the write or the check under way.
    void progressShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void prepareFormLooks();
    void applyDesignLooks();
    void describeForAssistiveTools();
    // A field too narrow in the language's face for the longest values it takes is widened
    // into the room beside it; the form keeps its size and every other part its place.
    void fitFieldsToTheirValues();
    void connectHandlers();
    void updateFrequencyList();
    // Why the field's text is not a value it takes.
    ValueText::Problem problemOf(const QWidget *field) const;
    // The same in words, for the field's tip.
    QString problemText(const QWidget *field, ValueText::Problem problem) const;
    QString fieldText(const QWidget *field) const;
    // Colours a field whose text is no value and adds why to its tip.
    void markField(QWidget *field);
    void refreshPortList();
    // One line on each field and button: what it is and the values it takes.
    void describeFields();
    // The port field's tip also names the port in full, with its details when it is listed.
    void updatePortToolTip();
    // A saved position whose title bar is on no screen gives way to the design position.
    void keepWholeOnScreen();

    // The model whose radio button is chosen, if any; the buttons are in the order of Models.
    std::optional<DeviceModel::Model> model() const;
    DeviceModel::Band band() const;
    void setCurrentLine(const DeviceModel::LineSettings &line);
    // The line settings after Current Parm., when both fields hold a value.
    std::optional<DeviceModel::LineSettings> currentLine() const;
    // The current line and the new settings, or one line per field whose text is no value.
    QStringList checkSettings(DeviceModel::LineSettings *current,
                              DeviceModel::DeviceSettings *target) const;
    void showReply(const DeviceModel::DeviceSettings &device);
    // After a checked write: the fields show what the device confirmed.
    void showConfirmed(const DeviceModel::DeviceSettings &device, bool lineFixed);
    // A device server's port goes to the front of the recent ones.
    void rememberRemotePort(const PortAddress &address);
    void showProgress(const QString &text, int value, int maximum);
    void hideProgress();
    // The Exit button stops a running operation, and reads so.
    void showExitAsStop(bool stop);
    void exitOrStop();
    // Read and Write are disabled, Exit becomes Stop and the cursor shows work while an
    // operation runs.
    SessionWorker *startOperation(const PortAddress &port);
    // The worker's read or write, on the engine's thread; signals come back queued.
    void runOperation(SessionWorker *worker, std::function<void()> work);
    // The operation's work on the port is over and the port released; its message, if any, is
    // shown.
    void workDone(const QString &message);
    // Shows an operation's message; the operation ends when it is closed.
    void showMessage(const QString &text);
    // Enables the buttons; a close asked for meanwhile follows.
    void finishOperation();
    void saveSession();

    std::unique_ptr<Ui::MainWindow> m_ui;
    PortLister m_portLister = availableSerialPorts;
    // The ports the list shows, in its order.
    QList<SerialPortEntry> m_ports;
    // Device servers' port texts used before, most recent first.
    QStringList m_recentRemotePorts;
    // The running read's port is a device server's whose line settings are fixed there: the
    // line fields are not the device's to fill.
    bool m_lineFixed = false;
    SessionStore *m_sessionStore = nullptr;
    MessageDialog *m_messageDialog = nullptr;
    // The base tip of each checked field, before any word on what is wrong with its text.
    QHash<const QWidget *, QString> m_fieldTips;
    // The band whose frequencies the list shows.
    DeviceModel::Band m_listedBand = DeviceModel::Band433;
    // The running operation; a close or Esc stops it through here. Its work runs on the
    // engine's thread, and the worker goes once that work has returned.
    SessionWorker *m_worker = nullptr;
    bool m_busy = false;
    // The operation still works on the port: the Exit button stops it.
    bool m_stoppable = false;
    bool m_waitCursor = false;
    bool m_closePending = false;
    // The message on screen ends an operation: closing it finishes the operation.
    bool m_operationMessageShown = false;
    bool m_sessionSaved = false;
    // The engine's thread for the window's operations, one at a time.
    JobThreads m_jobThreads{1};
};
