#pragma once

#include "fleet/LedgerServer.h"
#include "fleet/PostgresLedgerDatabase.h"

#include <QObject>

#include <memory>

// The ledger on a PostgreSQL server for set-ups, reports, imports and live views: one
// connection of the calling thread (LedgerServer).
class PostgresLedgerServer : public LedgerServer
{
public:
    explicit PostgresLedgerServer(const QString &tool);
    ~PostgresLedgerServer() override;

    // Connects as LedgerServer::connect() says.
    std::optional<RecordProblem> connect(const QString &text, bool makeTables);

    QString location() const override;
    bool madeTables() const override { return m_madeTables; }
    std::optional<LedgerPlan> findPlan(const QString &name, const QByteArray &sha256,
                                       std::optional<RecordProblem> &problem) override;
    LedgerCheck stream(const LedgerPlan &plan,
                       const std::function<void(const RecordEntry &)> &visit) override;
    std::optional<RecordProblem>
    lines(const LedgerPlan &plan, qint64 afterLine,
          const std::function<bool(qint64 line, const QByteArray &text)> &visit) override;
    std::optional<RecordProblem> importRecord(const RecordContent &record, const Plan &plan,
                                              const QByteArray &planContent, const QString &name,
                                              const QString &network, qint64 *lines) override;
    QList<LedgerStation> stations(const LedgerPlan &plan,
                                  std::optional<RecordProblem> &problem) override;
    bool waitForNews(const LedgerPlan &plan, int ms) override;
    std::optional<RecordProblem> grantStationRights(const QString &role) override;

    // What a run's problem becomes when the connection text cannot be used.
    static std::optional<RecordProblem> connectionProblem(const PostgresConnectionInfo &info);

private:
    RecordProblem serverProblem(const PostgresProblem &problem, const QString &planName = {}) const;
    // The tables, made when asked for and missing; a problem when they cannot be used.
    std::optional<RecordProblem> ensureTables(bool make);
    // The connection, made again when it was lost.
    std::optional<RecordProblem> reopened();

    QString m_tool;
    PostgresConnection m_connection;
    PostgresLedgerDatabase m_database{m_connection};
    bool m_hasTables = false;
    bool m_madeTables = false;
    // News heard from the server, by plan, since it was subscribed to.
    std::unique_ptr<QObject> m_listener;
    QSet<qint64> m_news;
};
