#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Ctrl+C and SIGTERM as a Qt signal in the thread that owns this object. The handler only
// writes the signal's number into a pipe, the one thing it can do safely; the event loop reads
// it from there. On Windows, Ctrl+C, Ctrl+Break and the console window's closing arrive as
// SIGINT the same way (the system calls the handler on a thread of its own).
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    // Puts back the handlers that were there before.
    ~StopSignals() override;

    bool isInstalled() const { return m_installed; }

signals:
    void received(int signal);

private:
    // Traces the stop and tells the receivers, in the thread that owns this object.
    void deliver(int signal);

    bool m_installed = false;
#ifdef Q_OS_WIN
    static int __stdcall handleConsoleEvent(unsigned long event);
#else
    static void handle(int signal);
    void readPipe();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previousInt = {};
    struct sigaction m_previousTerm = {};
#endif
};
