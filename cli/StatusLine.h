#pragma once

#include "fleet/ProvisionRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <mutex>

// The bottom of the terminal while a provision run goes on (Console's footer): one status line
// (each station's unit and step, or its last verdict and the unit it waits for; the bound units
// at work; done and left of the plan; an estimate of the time left), and below it the prompts
// the operator answers, the cursor at the end of the last. Everything else the run writes goes
// above, so the prompt stays in view however many lines come. Told from the run's threads and
// the main thread alike. Without a terminal nothing is drawn, and the prompts are lines as
// before.
class StatusLine
{
    Q_DECLARE_TR_FUNCTIONS(StatusLine)

public:
    // status: show the status line (not with --quiet); the prompts are kept at the bottom in
    // any case while standard error is a terminal.
    explicit StatusLine(bool status);

    // The footer is drawn (standard error is a terminal that takes it).
    bool isShown() const { return m_shown; }
    // What the progress lines told, the status line shows: with it, they are not written.
    bool foldsProgress() const { return m_shown && m_status; }

    // Before the run starts: the stations' ports, the plan's units, how many of them the record
    // says are done, and how many this run works on.
    void start(const QStringList &stationPorts, int planUnits, int doneBefore, int runUnits);

    void unitStarted(const PlanUnit &unit, const QString &port);
    // "reading at 19200 8N1 (2 of 6)", "writing", "reading back".
    void unitStep(const PlanUnit &unit, const QString &step);
    void unitFinished(const UnitResult &result);
    // A station waits for unit (empty: for a label).
    void stationWaiting(int station, const QString &unit);
    // A station has nothing more to ask for.
    void stationDone(int station);

    // The prompt shown for station (empty: none), under the status line.
    void setPrompt(int station, const QString &prompt);
    // The operator answered station's prompt with Enter, having typed typed.
    void answered(int station, const QString &typed);
    // The run is over: the footer goes.
    void finish();

private:
    struct StationState
    {
        QString port;
        // The unit worked now and its step; or the unit waited for.
        QString unit;
        QString step;
        bool working = false;
        QString waitingFor;
        // The last verdict, held until the next unit starts.
        QString lastVerdict;
        bool done = false;
    };

    int stationOf(const QString &port) const;
    QString statusText() const;
    QStringList footer() const;
    // Draws the footer anew; under m_mutex.
    void redraw() const;
    static QString duration(qint64 ms);

    const bool m_status;
    const bool m_shown;
    mutable std::mutex m_mutex;
    QList<StationState> m_stations;
    // Bound units at work, by unitKey: the label and its step.
    QHash<QString, std::pair<QString, QString>> m_bound;
    // By station, in the stations' order.
    QMap<int, QString> m_prompts;
    int m_planUnits = 0;
    int m_done = 0;
    int m_runUnits = 0;
    int m_finished = 0;
    QElapsedTimer m_clock;
};
