#pragma once

#include "fleet/ProvisionObserver.h"

#include <QCoreApplication>
#include <QHash>

// What the provisioning window's prompt says, station by station: which unit to connect next and
// what it will get, what the station does now, and a note on the unit before; and the requests
// that wait for the operator's word, in the order they came. Fed from the run's calls on the
// window's thread.
class ProvisionPrompt
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionPrompt)

public:
    void clear();

    void asked(const ConnectRequest &request);
    // A request waits for the operator's word (Enter).
    bool isWaiting() const { return !m_waiting.isEmpty(); }
    // The operator's word for the first waiting request: it, now no longer waiting.
    std::optional<ConnectRequest> confirmFirst();
    void started(const PlanUnit &unit, const QString &port);
    void finished(const UnitResult &result);
    void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given);
    void portFailed(const ConnectRequest &request, const ReadResult &read);
    void portBack(const ConnectRequest &request);

    // One line for each station's note and request; each begins with the station's port when
    // several stations work. Empty when no station has anything to say.
    QStringList lines(bool severalStations) const;

private:
    QList<ConnectRequest> m_waiting;
    QHash<int, QString> m_requests;
    QHash<int, QString> m_notes;
    QHash<int, QString> m_ports;
};
