/*
 * An open first wipes the previous outcome; a refusal then fills m_openFailure, while trouble on
 * an open port goes to m_lastFailure, and both share m_lastErrorText.
 */
#include "link/SerialLine.h"

#include "link/PortDiagnosis.h"

// What both systems' serial lines share: how an open begins and how its failures are recorded.

void SerialLine::startOpen(const PortAddress &port)
{
    // Must precede the resets: closePort() reads m_lost to leave a lost device's modem lines
    // alone, and on Unix may itself record a failure.
    closePort();
    m_openFailure = {};
    m_lost = false;
    m_lastFailure = Failure::None;
    m_lastErrorText.clear();
    m_devicePath = port.isNetwork() ? port.text : port.devicePath;
}

void SerialLine::recordFailure(Failure failure, const QString &text)
{
    m_lastFailure = failure;
    m_lastErrorText = text;
}

void SerialLine::failOpen(OpenFailure::Kind kind, const QString &systemText)
{
    m_lastErrorText = systemText;
    // Wipes every detail, so a caller sets extras such as lockPath only afterwards.
    m_openFailure = {};
    m_openFailure.kind = kind;
    m_openFailure.systemText = systemText;
    if (kind == OpenFailure::Kind::Busy)
        m_openFailure.holders = PortDiagnosis::programsHolding(m_devicePath);
    else if (kind == OpenFailure::Kind::PermissionDenied)
        PortDiagnosis::describeAccess(m_devicePath, m_openFailure);
}

// The caller already knows the holders, so unlike failOpen() this searches for none.
void SerialLine::failBusy(const QString &systemText, const QList<PortHolder> &holders)
{
    m_lastErrorText = systemText;
    m_openFailure = {};
    m_openFailure.kind = OpenFailure::Kind::Busy;
    m_openFailure.systemText = systemText;
    m_openFailure.holders = holders;
}
