#pragma once

#include "cli/ProgressWriter.h"
#include "fleet/ProvisionObserver.h"

#include <QHash>
#include <QPointer>
#include <QSet>

class StationPrompt;
class StatusLine;

// How a provision run sounds in the terminal, told from the run's threads: each unit's step in
// the status line at the bottom of a terminal (or as progress lines where there is none), each
// unit's line on standard output in the plan's order (not with --json, which prints every unit
// at the end), the bell on each verdict when asked, and on standard error what the operator
// must know at once: a unit that is another's device, a station's port gone and back, a record
// that can no longer be written. Station requests go to the prompt, in the main thread.
class ProvisionProgress : public ProvisionObserver
{
public:
    ProvisionProgress(ProgressWriter &progress, ProgressWriter &notes, bool json,
                      StationPrompt *prompt, StatusLine &status, bool bell);

    // Before the run starts: the order the units' lines come in. The bound units' lines come
    // in the plan's order among them, and so do the stations'; inStationOrder false (labels
    // asked for) writes each station unit's line as it is done.
    void setOrder(const QList<PlanUnit> &bound, const QList<PlanUnit> &atStations,
                  bool inStationOrder);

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
    void runFinished(const RunResult &result) override;
    void stationGivenOther(const ConnectRequest &request, const PlanUnit &given) override;
    void ledgerLost(const RecordProblem &problem) override;
    void ledgerBack() override;

private:
    QString nameOf(const PlanUnit &unit) const;
    // A step of the unit's attempt: in the status line, or as a progress line.
    void step(const PlanUnit &unit, const QString &text);
    // Writes the lines of the units whose turn has come.
    void writeInOrder();

    // The units in the order their lines come, each sequence apart.
    struct Sequence
    {
        QStringList keys;
        qsizetype next = 0;
    };

    ProgressWriter &m_progress;
    ProgressWriter &m_notes;
    const bool m_json;
    QPointer<StationPrompt> m_prompt;
    StatusLine &m_status;
    const bool m_bell;
    QList<Sequence> m_sequences;
    // By unitKey: its sequence, its lines not written yet, and whether its attempt is over.
    QHash<QString, int> m_sequenceOf;
    QHash<QString, QStringList> m_lines;
    QSet<QString> m_over;
    // Where each unit is worked now, for its progress lines; the calls come one at a time.
    QHash<QString, QString> m_ports;
    // Each unit's read-backs, counted.
    QHash<QString, int> m_checks;
    bool m_recordTold = false;
};
