#pragma once

#include "cli/ProgressWriter.h"
#include "link/DeviceJob.h"

// One port's job as progress lines: which line setting is being tried, the write, and each
// read-back.
class PortProgress : public JobObserver
{
public:
    PortProgress(ProgressWriter &writer, const QString &port, const DeviceModel::Band &band);

    void phaseStarted(Phase phase) override;
    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line) override;
    void writing(const DeviceModel::LineSettings &current,
                 const DeviceModel::DeviceSettings &target) override;

private:
    ProgressWriter &m_writer;
    QString m_port;
    DeviceModel::Band m_band;
    Phase m_phase = Phase::Read;
    // The read-back reads one line setting again and again; this counts its tries.
    int m_verifyTries = 0;
};
