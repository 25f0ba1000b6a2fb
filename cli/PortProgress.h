#pragma once

#include "DeviceSession.h"
#include "PortReport.h"
#include "ProgressWriter.h"

// One port's scan as progress lines: which line setting is being tried, and each read-back.
class PortProgress : public ScanObserver
{
public:
    PortProgress(ProgressWriter &writer, const QString &port);

    void setPhase(PortReport::Phase phase);
    void note(const QString &text) { m_writer.write(m_port, text); }

    void attemptStarted(int number, int count, const DeviceModel::LineSettings &line) override;

private:
    ProgressWriter &m_writer;
    QString m_port;
    PortReport::Phase m_phase = PortReport::Phase::Read;
    // The read-back reads one line setting again and again; this counts its tries.
    int m_verifyTries = 0;
};
