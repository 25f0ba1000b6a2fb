#pragma once

#include "cli/ProgressWriter.h"
#include "fleet/ProvisionObserver.h"

#include <QPointer>

class StationPrompt;

// How a provision run sounds in the terminal, told from the run's threads: progress lines per
// unit (on a terminal only), each unit's line on standard output as its attempt ends (not with
// --json, which prints every unit at the end), and on standard error what the operator must
// know at once: a unit that is another's device, a station's port gone and back, a record that
// can no longer be written. Station requests go to the prompt, in the main thread.
class ProvisionProgress : public ProvisionObserver
{
public:
    ProvisionProgress(ProgressWriter &progress, ProgressWriter &notes, bool json,
                      StationPrompt *prompt);

    void unitStarted(const PlanUnit &unit, const QString &port) override;
    void unitAttempt(const PlanUnit &unit, JobObserver::Phase phase, int number, int count,
                     const DeviceModel::LineSettings &line) override;
    void unitWriting(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                     const DeviceModel::DeviceSettings &target) override;
    void unitFinished(const UnitResult &result) override;
    void connectRequested(const ConnectRequest &request) override;
    void sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given) override;
    void stationPortFailed(const ConnectRequest &request, const ReadResult &read) override;
    void stationPortBack(const ConnectRequest &request) override;
    void staleLockRemoved(const QString &port, const StaleLock &lock) override;

private:
    QString nameOf(const PlanUnit &unit) const;

    ProgressWriter &m_progress;
    ProgressWriter &m_notes;
    const bool m_json;
    QPointer<StationPrompt> m_prompt;
    // Where each unit is worked now, for its progress lines; the calls come one at a time.
    QHash<QString, QString> m_ports;
    // Each unit's read-backs, counted.
    QHash<QString, int> m_checks;
    bool m_recordTold = false;
};
