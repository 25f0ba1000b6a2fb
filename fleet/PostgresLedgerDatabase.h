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
    // Where its devices are: its host and ports, the same whenever it starts again there. A
    // unit in doubt at a bench is that bench's.
    QString bench;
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

// The last row of a plan's record; seq -1 before the first.
struct PostgresChainHead
{
    qint64 seq = -1;
    QString sha256;
    QString kind;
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
        // The same for an attempt that sent nothing: appended only while the station holds
        // the claim, for it says nothing of a unit that is another station's now.
        ReleaseIfHeld,
    };
    Kind kind = Kind::None;
    bool done = false;
    bool failed = false;
    // The outcome says what the device holds now: the unit is no longer in doubt.
    bool settles = false;
    // An outcome's effect on the values the unit is known by from any plan: those it was
    // given and read back (Set: givenLine, givenAddress, givenChannel), none (Clear: the device
    // answered with other values), or as they were.
    enum class Given : quint8 { Keep, Set, Clear };
    Given given = Given::Keep;
    QString givenLine;
    int givenAddress = 0;
    int givenChannel = 0;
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
    // Units without a port of their own held now by some station: they may come free.
    int claimedAtStations = 0;
};

// Who holds a unit's claim now, and whether it is done.
struct PostgresUnitClaim
{
    bool exists = false;
    // A station holds it, its lease not run out.
    bool held = false;
    QString station;
    QString host;
    bool done = false;
};

// The unit of another plan that was given a device's values last.
struct PostgresGiven
{
    QString plan;
    QString unit;
    QDateTime at;
};

// A station that works or worked a plan, as a live view shows it.
struct PostgresStationRow
{
    QString id;
    QString host;
    QString ports;
    QString tool;
    QDateTime startedAt;
    QDateTime seenAt;
    // Not ended, and seen within its lease.
    bool alive = false;
    // It said it ended (a station that stops without ending goes silent instead).
    bool ended = false;
    // The units it holds now, in the plan's order.
    QStringList working;
    // Its outcomes that left a unit done.
    int done = 0;
};

// A row of a plan's record as it is appended whole: a header, or a record's line brought in.
struct PostgresRow
{
    QString line;
    QString kind;
    QString unitKey;
    // The station that appends it; empty for a record brought in.
    QString station;
    QString host;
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

    // The station starts (or goes on) working plan at ports: failures from now on count.
    std::optional<PostgresProblem> registerStation(const PostgresStation &station, qint64 planId,
                                                   const QString &ports, const QString &tool);
    // Takes the name id for this connection's session (an advisory lock the server drops with
    // the session): false when a live session holds it, so that two stations never share one.
    bool takeStationName(const QString &id, std::optional<PostgresProblem> &problem);
    // The station ends: its claims are given back.
    std::optional<PostgresProblem> endStation(const PostgresStation &station);

    // The next unit without a port of its own, in the plan's order, that is not done, held or
    // failed since the station started.
    PostgresClaimed claimNext(qint64 planId, const PostgresStation &station);
    // The unit the station claims next most likely, without claiming it: the first free one
    // that no other working station expects, which the station expects from now on.
    PostgresClaimed peekNext(qint64 planId, const PostgresStation &station);
    // unitKey (a bound unit, or one to redo), unless another station holds it; a done unit
    // only when evenIfDone.
    PostgresClaimed claimUnit(qint64 planId, const QString &unitKey, const PostgresStation &station,
                              bool evenIfDone);
    // Gives the station's claim on unitKey back, if it holds it.
    std::optional<PostgresProblem> releaseUnit(qint64 planId, const QString &unitKey,
                                               const PostgresStation &station);
    PostgresUnitClaim unitClaim(qint64 planId, const QString &unitKey,
                                std::optional<PostgresProblem> &problem);
    // The units without a port of their own the station holds, or in doubt at its bench and
    // held by nobody, in the plan's order: what a station started again held or wrote
    // before it stopped.
    QStringList heldAtStations(qint64 planId, const PostgresStation &station,
                               std::optional<PostgresProblem> &problem);
    // The unit of a plan other than planId this tool gave line (as text), address and channel
    // last; nothing when none.
    std::optional<PostgresGiven> givenElsewhere(qint64 planId, const QString &line, int address,
                                                int channel,
                                                std::optional<PostgresProblem> &problem);
    // The stations that work or worked plan, the first started first.
    QList<PostgresStationRow> stations(qint64 planId, std::optional<PostgresProblem> &problem);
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
    // Within a transaction: no other append to the plan until it ends.
    std::optional<PostgresProblem> lockChain(qint64 planId);
    // Appends the plan's header, the line lineAfter makes from the last row, unless the plan
    // has one already (started false then): stations that open a new plan together start its
    // chain once.
    PostgresAppended startChain(qint64 planId, const PostgresStation &station,
                                const std::function<QString(const PostgresChainHead &)> &lineAfter,
                                bool *started);
    // Appends rows after head (the plan's last row) in one statement, in their order; within
    // the caller's transaction.
    std::optional<PostgresProblem> appendRows(qint64 planId, const PostgresChainHead &head,
                                              const QList<PostgresRow> &rows,
                                              PostgresChainHead *after);
    // The plan holds a row whose line has this SHA-256.
    bool hasRow(qint64 planId, const QString &sha256, std::optional<PostgresProblem> &problem);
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
