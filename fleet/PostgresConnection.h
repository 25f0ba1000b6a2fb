#pragma once

#include "fleet/PostgresConnectionInfo.h"
#include "fleet/PostgresFacts.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// Where a connection went, as the server and libpq report it once connected: the host among
// several that answered, the database, the user, whether TLS protects the link.
struct PostgresServerFacts
{
    QString host;
    QString port;
    QString database;
    QString user;
    bool tls = false;
    // 150018 for 15.18.
    int serverVersion = 0;
};

// One connection to the ledger's server through Qt's PostgreSQL driver. Every statement has a
// limit: a server or network that stops answering in the middle (a cable pulled, a proxy that
// hangs) ends the statement with NoAnswer instead of holding the station for ever. The
// connection belongs to the thread that opened it, as every Qt SQL connection does.
class PostgresConnection
{
public:
    // libpq waits this long for a connection unless the text says connect_timeout.
    static constexpr int DefaultConnectTimeoutS = 10;
    // The longest a statement waits for the server's answer, unless set otherwise. A ledger's
    // statements are short; one that takes longer is stuck.
    static constexpr int DefaultStatementLimitMs = 15000;

    // applicationName is what the server's activity list shows for this connection
    // ("ostrel-cli"), unless the text names one.
    explicit PostgresConnection(const QString &applicationName);
    ~PostgresConnection();

    PostgresConnection(const PostgresConnection &) = delete;
    PostgresConnection &operator=(const PostgresConnection &) = delete;

    // Connects to info's server (a valid info). Opening again first closes.
    std::optional<PostgresProblem> open(const PostgresConnectionInfo &info);
    void close();
    bool isOpen() const;
    // Opens again with the info of the last open(), after the connection was lost.
    std::optional<PostgresProblem> reopen();
    const PostgresConnectionInfo &info() const { return m_info; }
    void setStatementLimitMs(int limitMs) { m_statementLimitMs = limitMs; }
    PostgresServerFacts facts() const;

    // A query on this connection that reads its rows forward only, for exec().
    QSqlQuery query() const;
    // Runs sql with values bound to its ? placeholders in order, on query, which then holds
    // the result. A QString is text, empty or not; a QVariant without a value is NULL.
    std::optional<PostgresProblem> exec(QSqlQuery &query, const QString &sql,
                                        const QVariantList &values = {});
    // The same, where only success matters.
    std::optional<PostgresProblem> exec(const QString &sql, const QVariantList &values = {});
    // Runs work inside one transaction: committed when work returns nothing, rolled back when
    // it returns a problem (returned) or the commit fails.
    std::optional<PostgresProblem>
    transaction(const std::function<std::optional<PostgresProblem>()> &work);

    // The problem a failed query of this connection came to.
    PostgresProblem problemOf(const QSqlQuery &query) const;

    // The Qt connection, for a notification subscription.
    QSqlDatabase database() const { return m_database; }

private:
    class StatementWatch;

    QString driverOptions() const;
    // sql with each ? outside quotes replaced by the next of values, quoted as SQL.
    QString withValues(const QString &sql, const QVariantList &values) const;
    PostgresProblem problem(PostgresProblem::Kind kind, const QString &detail = {}) const;

    const QString m_applicationName;
    const QString m_name;
    PostgresConnectionInfo m_info;
    int m_statementLimitMs = DefaultStatementLimitMs;
    QSqlDatabase m_database;
    std::unique_ptr<StatementWatch> m_watch;
};
