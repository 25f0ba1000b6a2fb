#pragma once

#include "cli/CliRequest.h"
#include "cli/PortReport.h"
#include "link/DeviceJob.h"
#include "link/SteadyClock.h"

class ProgressWriter;

// One port's read or write, start to end, as a device job in the thread that calls run(): the
// port is opened, used and released there, and what happened goes into the port's report.
// requestStop() may come from any thread at any time.
class PortJob
{
public:
    PortJob(const CliRequest &request, int portIndex, ProgressWriter &progress);

    PortJob(const PortJob &) = delete;
    PortJob &operator=(const PortJob &) = delete;

    void run();
    void requestStop() { m_job.requestStop(); }
    // Complete once run() has returned.
    const PortReport &report() const { return m_report; }

private:
    // Takes what the read found; false when it found no device.
    bool takeRead(const ReadResult &result);
    void takeUpdate(const UpdateResult &update);
    void takeWrite(const WriteResult &result);
    void takeCheck(const WriteResult &result);
    // Settings the device cannot hold: nothing is sent.
    void fail(PortReport::Error error, const QString &message);

    const CliRequest &m_request;
    const SettingsChange m_change;
    ProgressWriter &m_progress;
    SystemClock m_clock;
    DeviceJob m_job;
    PortReport m_report;
};
