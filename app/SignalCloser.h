#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// Closes a window the way its close box does when the program is asked to end (SIGTERM at
// logout, SIGINT from Ctrl+C, SIGHUP when its terminal goes away): a running operation stops
// first, then the settings are saved. A message box open at that moment is closed first, so a
// second request also gets past a box that waits for an answer.
class SignalCloser : public QObject
{
    Q_OBJECT

public:
    // One at a time: the signals' handler writes to this object's pipe. Made before the window,
    // so that a request during the start is kept and closes the window once events run.
    SignalCloser();
    ~SignalCloser() override;

    // A request that came while the window was being made (a box of its start was closed)
    // closes it once events run.
    void setWindow(QWidget *window);

    // The signals that close the window, unblocked in the calling thread (a blocked mask is
    // inherited across exec).
    static void unblockSignals();

private:
    void closeWindow();

    QPointer<QWidget> m_window;
    bool m_closePending = false;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
