#pragma once

#include "fleet/Plan.h"
#include "fleet/PostgresConnection.h"

#include <QDateTime>

#include <functional>
#include <optional>

// A plan as the ledger keeps it: by name, with the version (SHA-256) and bytes of its file.
struct PostgresPlan
{
    qint64 id = 0;
    QString name;
    // The network the plan gives addresses on; empty when it names none.
    QString network;
    QByteArray sha256;
    QByteArray content;
};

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

struct PostgresPlanStored
{
    PostgresPlan plan;
    // This call made the plan, or added this version of it.
    bool planCreated = false;
    bool versionAdded = false;
    std::optional<PostgresPlanProblem> problem;
};

// A station as the claims name it. Its id is unique among every station that ever worked on
// the ledger; a claim it holds lasts leaseMs after it was taken or last renewed. A unit that
// failed at any station after this one registered (by the server's clock) is not offered to it
// again, as a single station passes a failed unit by within one run.
struct PostgresStation
{
    QString id;
    QString host;
    int leaseMs = 30000;
};

// A unit a station claimed, with what the ledger last says of it.
struct PostgresClaim
{
    QString unitKey;
    // The station whose claim ran out on it before this one, if any.
    QString previousStation;
    // The unit's last entry: kind and line; empty when it has none.
    QString lastKind;
    QString lastLine;
};

struct PostgresClaimed
{
    // Nothing when no unit is left to claim.
    std::optional<PostgresClaim> claim;
    std::optional<PostgresProblem> problem;
};

// The last entry of a plan's chain; seq -1 before the first.
struct PostgresChainHead
{
    qint64 seq = -1;
    QString sha256;
};

struct PostgresEntry
{
    qint64 seq = 0;
    QString line;
    QString sha256;
    QString previousSha256;
    QString kind;
    QString unitKey;
    QString station;
    QString host;
    QDateTime recordedAt;
};

// What an entry's append does to its unit's claim, in the same transaction.
struct PostgresClaimStep
{
    enum class Kind : quint8 {
        None,
        // The station must hold the claim, its lease not run out: the lease is renewed, or
        // nothing is appended (an intent: no request goes out after it).
        Hold,
        // The claim is given back, the unit done or failed (an outcome). The entry is
        // appended whoever holds the claim now: what happened at the device is a fact.
        Release,
    };
    Kind kind = Kind::None;
    bool done = false;
    bool failed = false;
};

struct PostgresAppended
{
    // The entry appended, now the chain's head.
    PostgresChainHead head;
    // The station did not hold the unit's claim (any more).
    bool claimLost = false;
    std::optional<PostgresProblem> problem;
};

// Where the claims of a plan stand, as a station decides whether to go on.
struct PostgresPlanProgress
{
    int units = 0;
    int done = 0;
    // Held now by some station, lease not run out.
    int claimed = 0;
    // A given station could claim now (not done, not held, not failed since it started).
    int claimable = 0;
};

// The ledger's operations on its tables (PostgresSchema), each one short transaction, on one
// connection of the calling thread. Entries are lines a record file would hold; the chain's
// hashes are over their UTF-8 bytes. Claims take units atomically: two stations asking at once
// get two units, never one (FOR UPDATE SKIP LOCKED), and a claim whose lease ran out is free.
class PostgresLedgerDatabase
{
public:
    // Entries are read in pages of this many, so a reader holds no more whatever the plan's
    // length.
    static constexpr int EntryPage = 1000;

    explicit PostgresLedgerDatabase(PostgresConnection &connection);

    // Stores plan (its file's bytes content) as name on network (empty: none), the same file
    // found again under whatever name it was stored; a new version of name only when
    // changeAllowed. The units of the version stored become the plan's.
    PostgresPlanStored storePlan(const Plan &plan, const QByteArray &content, const QString &name,
                                 const QString &network, bool changeAllowed, const QString &host);
    // The plan of name, at its latest version; nothing when there is none (problem empty).
    std::optional<PostgresPlan> findPlan(const QString &name,
                                         std::optional<PostgresProblem> &problem);
    std::optional<PostgresPlan> findPlanBySha256(const QByteArray &sha256,
                                                 std::optional<PostgresProblem> &problem);

    // The station starts (or goes on) working plan at ports.
    std::optional<PostgresProblem> registerStation(const PostgresStation &station, qint64 planId,
                                                   const QString &ports, const QString &tool);
    // The station ends: its claims are given back.
    std::optional<PostgresProblem> endStation(const PostgresStation &station);

    // The next unit without a port of its own, in the plan's order, that is not done, held or
    // failed since the station started.
    PostgresClaimed claimNext(qint64 planId, const PostgresStation &station);
    // The unit the station claims next most likely, without claiming it.
    PostgresClaimed peekNext(qint64 planId, const PostgresStation &station);
    // unitKey (a bound unit, or one to redo), unless another station holds it; a done unit
    // only when evenIfDone.
    PostgresClaimed claimUnit(qint64 planId, const QString &unitKey, const PostgresStation &station,
                              bool evenIfDone);
    // Renews every claim the station holds whose lease has not run out; renewed lists them.
    std::optional<PostgresProblem> renew(const PostgresStation &station, QStringList *renewed);
    PostgresPlanProgress progress(qint64 planId, const PostgresStation &station,
                                  std::optional<PostgresProblem> &problem);

    // Appends the line lineAfter makes from the chain's head, as kind for unitKey (empty: none),
    // with step's effect on the unit's claim. Appends to one plan wait for each other, so the
    // chain never forks.
    PostgresAppended append(qint64 planId, const PostgresStation &station, const QString &kind,
                            const QString &unitKey,
                            const std::function<QString(const PostgresChainHead &)> &lineAfter,
                            const PostgresClaimStep &step = {});
    PostgresChainHead head(qint64 planId, std::optional<PostgresProblem> &problem);
    // Hands each entry of the plan after afterSeq to each, in order, a page at a time, until
    // each returns false or none is left.
    std::optional<PostgresProblem>
    forEachEntry(qint64 planId, qint64 afterSeq,
                 const std::function<bool(const PostgresEntry &)> &each);

private:
    PostgresClaimed claim(const QString &choice, const QVariantList &values,
                          const PostgresStation &station);
    // The addresses of units (as storePlan hands them to the server) that other plans give on
    // network, into clash.
    std::optional<PostgresProblem> checkNetwork(qint64 planId, const QString &network,
                                                const QString &units, PostgresPlanProblem &clash);

    PostgresConnection &m_connection;
};
