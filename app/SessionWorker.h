#pragma once

#include "link/DeviceJob.h"
#include "link/DeviceModel.h"
#include "link/OperationResults.h"
#include "link/SteadyClock.h"

#include <QMetaType>
#include <QObject>

// The window's read, or write with its check, as a device job that the window runs on the
// engine's thread (JobThreads), so that the window repaints and answers throughout. The object
// lives on the window's thread; progress and results are signalled from the job's thread,
// queued to the window's; the port is released before a result is sent.
class SessionWorker : public QObject
{
    Q_OBJECT

public:
    explicit SessionWorker(const PortAddress &port, QObject *parent = nullptr);
    ~SessionWorker() override;

    // From any thread: the running operation ends at its next chance, within 10 ms; one that
    // has not begun yet ends before it opens the port.
    void requestStop() { m_job.requestStop(); }

    // These run on the job's thread.
    // Tries candidates in their order.
    void read(const QList<DeviceModel::LineSettings> &candidates);
    // Writes target under current, then reads it back.
    void write(const DeviceModel::LineSettings &current, const DeviceModel::DeviceSettings &target);

signals:
    // The write has gone out and its check begins.
    void checkStarted();
    // count is 0 for the check's read-backs.
    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line);
    void replyAccepted(const DeviceModel::DeviceSettings &device);
    void readFinished(const ReadResult &result);
    void writeFinished(const WriteResult &result);

private:
    class Progress;

    SystemClock m_clock;
    DeviceJob m_job;
};

Q_DECLARE_METATYPE(DeviceModel::LineSettings)
Q_DECLARE_METATYPE(DeviceModel::DeviceSettings)
Q_DECLARE_METATYPE(ReadResult)
Q_DECLARE_METATYPE(WriteResult)
