#pragma once

#include "fleet/LedgerServer.h"
#include "fleet/PostgresLedgerDatabase.h"

#include <QSet>
#include <QThread>

#include <atomic>
#include <mutex>

class QTimer;

// One station's run on a plan in a ledger on a PostgreSQL server, which several stations share
// (Ledger::isShared()). The station has a name of its own in the ledger (its host and ports,
// "bench-2:ttyUSB0#1", and a number: a name is held by one live session at a time, so a station
// started again on the same bench takes back what it held before it stopped). Units are claimed
// with a lease before their first request; the ledger renews the leases while the run works, hears
// the other stations' news from the server's notifications, and reads their entries into state()
// before each claim and append, in the chain's order.
//
// The connection lives on a thread of the ledger's own: calls from the run's threads (one at a
// time, as RunRecord makes them) are carried out there, and so are the renewals. When the
// server cannot be reached, calls fail at once with a problem for which isUnreachable() holds;
// the ledger tries to connect again by itself, less and less often up to every few seconds,
// and tells the news handler when it is back.
class PostgresLedger : public Ledger
{
public:
    explicit PostgresLedger(const SharedLedgerRun &run);
    ~PostgresLedger() override;

    QString location() const override { return m_where; }
    LedgerCheck stream(const std::function<void(const RecordEntry &)> &visit) override;
    std::optional<RecordProblem> open(const RecordHeader &header,
                                      const LedgerOpening &opening) override;
    bool isOpen() const override { return m_open; }
    std::optional<RecordProblem> claim(const PlanUnit &unit, const QString &port) override;
    void release(const PlanUnit &unit) override;
    std::optional<RecordProblem> append(QList<RecordEntry> &entries) override;
    const LedgerState &state() const override { return m_state; }
    LedgerHead head() const override { return m_head; }
    void close() override;

    bool isShared() const override { return true; }
    LedgerTurn stationTurn(bool claim) override;
    std::optional<RecordProblem> refresh() override;
    std::optional<UnitIdentity> givenElsewhere(const DeviceModel::DeviceSettings &read) override;
    bool isReachable() const override { return m_reachable; }
    void setNewsHandler(std::function<void()> news) override;

    // The station's name in the ledger, once opened.
    QString stationName() const { return m_station.id; }

    // Station names are numbered from 1 for one host and ports; more live at once are refused.
    static constexpr int MaxStationNumber = 99;
    static constexpr int FirstReconnectMs = 250;
    static constexpr int MaxReconnectMs = 5000;

private:
    struct Uncertain
    {
        QString unit;
        EntryKind kind = EntryKind::Outcome;
        QDateTime time;
        QString sha256;
        bool found = false;
    };

    // Runs work on the ledger's thread and waits for it.
    void onWorker(const std::function<void()> &work);

    // The rest runs on the ledger's thread.
    std::optional<RecordProblem> openNow(const RecordHeader &header, const LedgerOpening &opening);
    // Connects (again), the tables made or checked: refusal when they cannot be used.
    std::optional<PostgresProblem> connectNow(std::optional<RecordProblem> *refusal);
    // Takes the station's name (the one it had, where it can) and says it is working.
    std::optional<PostgresProblem> rejoin(bool first);
    std::optional<PostgresProblem> takeName();
    void listen();
    std::optional<RecordProblem> catchUp();
    void addRow(const PostgresEntry &row);
    std::optional<RecordProblem> appendNow(RecordEntry &entry);
    LedgerTurn turnNow(bool claim);
    void closeNow();
    // The server cannot be reached: the ledger tries again by itself. The problem to return.
    RecordProblem lost(const PostgresProblem &problem);
    RecordProblem problem(const PostgresProblem &server) const;
    RecordProblem problem(RecordProblem::Kind kind) const;
    void reconnect();
    void renew();
    void tellNews();
    QString labelOf(const QString &key) const;
    PostgresClaimStep stepFor(const RecordEntry &entry) const;

    const SharedLedgerRun m_run;
    const PostgresConnectionInfo m_info;
    QString m_where;
    QThread m_thread;
    QObject *m_context = nullptr;

    // The ledger's thread's own.
    std::unique_ptr<PostgresConnection> m_connection;
    std::unique_ptr<PostgresLedgerDatabase> m_database;
    QTimer *m_renewTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    int m_reconnectMs = FirstReconnectMs;
    PostgresStation m_station;
    qint64 m_planId = 0;
    // The units this station holds, by key.
    QSet<QString> m_claimed;
    // The unit the station last said comes next, by key.
    QString m_expected;
    // Units without a port of their own that this station held when it stopped before (their
    // devices are still at its ports), then those to be redone, by key, until it takes them.
    QStringList m_redoAtStations;
    QSet<QString> m_redo;
    PostgresChainHead m_lastRow;
    // The SHA-256 of the last header or entry, and of a line cut short after it.
    QByteArray m_lastWhole;
    QByteArray m_torn;
    // An append whose commit the connection did not live to confirm.
    std::optional<Uncertain> m_uncertain;
    // Kept true by the calls (made one at a time), read by the caller in between.
    LedgerState m_state;
    LedgerHead m_head;

    std::atomic<bool> m_open{false};
    std::atomic<bool> m_reachable{false};
    std::mutex m_newsMutex;
    std::function<void()> m_news;
};
