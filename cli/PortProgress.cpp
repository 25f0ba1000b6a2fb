#include "PortProgress.h"

PortProgress::PortProgress(ProgressWriter &writer, const QString &port)
    : m_writer(writer)
    , m_port(port)
{ }

void PortProgress::setPhase(PortReport::Phase phase)
{
    m_phase = phase;
    m_verifyTries = 0;
}

void PortProgress::attemptStarted(int number, int count, const DeviceModel::LineSettings &line)
{
    if (m_phase == PortReport::Phase::Verify)
        note(QStringLiteral("reading back at %1 (try %2)")
                 .arg(line.toString())
                 .arg(++m_verifyTries));
    else
        note(QStringLiteral("trying %1 (%2/%3)").arg(line.toString()).arg(number).arg(count));
}
