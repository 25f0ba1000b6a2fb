/*
 * Turns a port job's observer calls into progress lines. phaseStarted() has to come before the
 * attempts of its phase, because attemptStarted() picks its wording by the phase stored there.
 */
#include "cli/PortProgress.h"

#include "cli/CliMessages.h"

PortProgress::PortProgress(ProgressWriter &writer, const QString &port,
                           const DeviceModel::Band &band)
    : m_writer(writer)
    , m_port(port)
    , m_band(band)
{ }

void PortProgress::phaseStarted(Phase phase)
{
    m_phase = phase;
    m_verifyTries = 0;
}

void PortProgress::attemptStarted(int number, int count, const DeviceModel::LineSettings &line)
{
    // The increment comes before the use, so read-backs are numbered from 1; number and count are
    // not shown in this phase.
    if (m_phase == Phase::Check)
        m_writer.write(m_port, CliMessages::readingBack(line, ++m_verifyTries));
    else
        m_writer.write(m_port, CliMessages::trying(line, number, count));
}

void PortProgress::writing(const DeviceModel::LineSettings &current,
                           const DeviceModel::DeviceSettings &target)
{
    m_writer.write(m_port, CliMessages::writing(target, current, m_band));
}
