#pragma once

#include "fleet/PostgresConnectionInfo.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// Why the ledger's server could not do what was asked, as facts; the front ends word them.
struct PostgresProblem
{
    enum class Kind : quint8 {
        // Qt's PostgreSQL driver is not installed (Debian: libqt6sql6-psql).
        DriverMissing,
        // No connection could be made (detail: libpq's words: no server, refused, TLS, login).
        ConnectFailed,
        // The connection broke: the server stopped, or the network between went away.
        Lost,
        // The server gave no answer within the statement limit; the connection was given up.
        NoAnswer,
        // The server refused the statement for want of rights (SQLSTATE 42501).
        NoRights,
        // A unique or other constraint refused it (SQLSTATE class 23).
        Conflict,
        // Any other refusal (sqlState and detail say which).
        Failed,
    };

    Kind kind = Kind::Failed;
    // The connection as shown (PostgresConnectionInfo::shownText()).
    QString server;
    // The five-character SQLSTATE, where the server gave one.
    QString sqlState;
    // The server's or libpq's own words, as they came; never a password.
    QString detail;
    // The connection was lost while the server committed a transaction: the server may hold
    // its work or not, and only reading it back tells.
    bool commitUnknown = false;

    // The ledger cannot be reached now: a station stops and waits for it to come back.
    bool isUnreachable() const
    {
        return kind == Kind::ConnectFailed || kind == Kind::Lost || kind == Kind::NoAnswer;
    }
};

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
