#pragma once

#include "DeviceModel.h"
#include "OperationResults.h"
#include "SteadyClock.h"

#include <QMetaType>
#include <QObject>

#include <memory>
#include <mutex>

class DeviceSession;

// The window's read, or write with its check, on the thread this object lives on, so that the
// window repaints and answers throughout. Progress and results come as signals, queued to the
// window's thread. The port stays held after an operation until release().
class SessionWorker : public QObject
{
    Q_OBJECT

public:
    explicit SessionWorker(QObject *parent = nullptr);
    ~SessionWorker() override;

    // From any thread: the running operation ends at its next chance, within 10 ms; one that
    // has not begun yet ends before it sends anything.
    void requestStop();

    // These run on the worker's thread.
    // Tries candidates in their order.
    void read(const QString &portName, const QList<DeviceModel::LineSettings> &candidates);
    void write(const QString &portName, const DeviceModel::LineSettings &current,
               const DeviceModel::DeviceSettings &target);
    // Releases the port and hands the object back to the application's main thread, where it
    // is deleted.
    void release();
    // Closes the port on the worker's thread and keeps the worker there.
    void closePort();

signals:
    // count is 0 for the check's read-backs.
    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line);
    void replyAccepted(const DeviceModel::DeviceSettings &device);
    void readFinished(const ReadResult &result);
    void writeFinished(const WriteResult &result);

private:
    class Progress;

    DeviceSession &startSession(const QString &portName);

    SystemClock m_clock;
    std::mutex m_mutex;
    std::unique_ptr<DeviceSession> m_session;
    bool m_stopRequested = false;
};

Q_DECLARE_METATYPE(DeviceModel::LineSettings)
Q_DECLARE_METATYPE(DeviceModel::DeviceSettings)
Q_DECLARE_METATYPE(ReadResult)
Q_DECLARE_METATYPE(WriteResult)
