#pragma once

#include "CliRequest.h"
#include "PortReport.h"

#include <mutex>

class DeviceSession;
class PortProgress;
class ProgressWriter;
struct ReadResult;
struct WriteResult;

// One port's read or write, start to end, in the thread that calls run(): the port is opened,
// used and released there. requestStop() may come from any thread at any time.
class PortJob
{
public:
    PortJob(const CliRequest &request, int portIndex, ProgressWriter &progress);

    PortJob(const PortJob &) = delete;
    PortJob &operator=(const PortJob &) = delete;

    void run();
    void requestStop();
    // Complete once run() has returned.
    const PortReport &report() const { return m_report; }

private:
    void read(DeviceSession &session);
    void write(DeviceSession &session, PortProgress &progress);
    // Records a read that found no device; false then.
    bool takeRead(const ReadResult &result);
    void takeWrite(const WriteResult &result);
    void takeCheck(const WriteResult &result);
    // Settings the device cannot hold: nothing is sent.
    void refuseTarget(const DeviceModel::DeviceSettings &target);
    void fail(PortReport::Error error, const QString &message);
    QString describe(const DeviceModel::DeviceSettings &settings) const;
    // What a read found, without line settings that the device server fixes.
    QString describeFound(const DeviceModel::DeviceSettings &settings) const;

    void attach(DeviceSession *session);

    const CliRequest &m_request;
    const QString m_portName;
    const SettingsChange m_change;
    ProgressWriter &m_progress;
    PortReport m_report;

    std::mutex m_mutex;
    DeviceSession *m_session = nullptr;
    bool m_stopRequested = false;
};
