#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a ledger on a PostgreSQL server says when it cannot do what was asked, as facts. The
// programs carry them without Qt SQL (the module that talks to the server is loaded only when
// such a ledger is asked for); the front ends word them.

// Why the ledger's server could not do what was asked.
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

namespace PostgresSchema {

// Why the ledger's tables cannot be used.
struct Problem
{
    enum class Kind : quint8 {
        // The server refused or could not be reached (server says why).
        Server,
        // The schema was made by a newer version of this program (version): this one
        // refuses to work on it rather than misread it.
        Newer,
        // A schema "ostrel" is there that this program did not make.
        Foreign,
        // The database does not hold text as UTF-8 (encoding): entries would not keep their
        // bytes, and their hashes would not hold.
        Encoding,
    };

    Kind kind = Kind::Server;
    PostgresProblem server;
    int version = 0;
    QString encoding;
};

} // namespace PostgresSchema

// Why a plan cannot be stored.
struct PostgresPlanProblem
{
    enum class Kind : quint8 {
        // The server refused or could not be reached.
        Server,
        // A plan of this name is stored from another file (latestSha256), and going on was
        // not asked for.
        PlanChanged,
        // The plan of this name gives addresses on another network (network).
        NetworkDiffers,
        // Addresses the plan gives are another plan's on its network (clashes, the first
        // MaxClashes of clashCount).
        NetworkClash,
    };
    struct Clash
    {
        int address = 0;
        QString unit;
        QString otherPlan;
        QString otherUnit;
    };
    static constexpr int MaxClashes = 100;

    Kind kind = Kind::Server;
    PostgresProblem server;
    QByteArray latestSha256;
    QString network;
    QList<Clash> clashes;
    int clashCount = 0;
};
