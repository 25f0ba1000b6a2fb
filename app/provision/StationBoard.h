#pragma once

#include "fleet/ProvisionRun.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

class QGridLayout;
class QLabel;
class StationTile;

// The bench at a glance while a plan is worked: a tile for each station (its port, the unit at
// it and its step, how long the unit has taken, and the verdict on the last unit in large type
// with its reason and what to do next, held until the next unit is connected), a row for the
// units at their own ports, and the plan's counts with an estimate of the time left. Fed from
// the run's calls on the window's thread; it only shows them.
class StationBoard : public QWidget
{
    Q_OBJECT

public:
    explicit StationBoard(QWidget *parent = nullptr);
    ~StationBoard() override;

    // A run begins at stations (their ports as the run has them) with bound units at their own
    // ports; done of the plan's total units are done already, and the run works on the units
    // of work.
    void start(const QStringList &stations, int bound, int done, int total, const QStringList &work,
               bool dryRun);
    void connectRequested(const ConnectRequest &request);
    void unitStarted(const PlanUnit &unit, const QString &port);
    // What the unit's attempt does now, in words.
    void unitStep(const PlanUnit &unit, const QString &step);
    void unitFinished(const UnitResult &result);
    // The technician put a unit back to do in this run; one still to do is counted once.
    void unitRedone(const QString &unit);
    // The plan's units done now, at whichever station: a ledger several stations share tells.
    void setDone(int done);
    // A word on a station while it waits (the device is another unit's, the port failed).
    void stationNote(int station, const QString &text);
    void finished(const RunResult &result);

    // "about 3 min", "about 40 s".
    static QString duration(qint64 ms);

private:
    StationTile *tileOf(const QString &unit) const;
    void updateBound();
    void updateCounts();
    void tick();

    QGridLayout *m_tiles = nullptr;
    QList<StationTile *> m_stations;
    QHash<QString, int> m_stationOfPort;
    // The station of each unit being worked there, by unit key.
    QHash<QString, int> m_stationOfUnit;
    QLabel *m_boundIcon = nullptr;
    QLabel *m_bound = nullptr;
    QLabel *m_counts = nullptr;
    QTimer m_ticks;

    bool m_dryRun = false;
    bool m_running = false;
    int m_boundUnits = 0;
    int m_boundWorking = 0;
    int m_boundDone = 0;
    int m_boundFailed = 0;
    QString m_boundLastFailure;
    int m_done = 0;
    int m_total = 0;
    int m_work = 0;
    // The units of this run not yet finished with, by unit key.
    QSet<QString> m_toDo;
    // Units this run has finished with (a device that was another unit's does not count).
    int m_worked = 0;
    QElapsedTimer m_runTime;
    // The estimate when the last unit was finished, and since when.
    qint64 m_leftAtLastMs = -1;
    QElapsedTimer m_sinceLast;
};
