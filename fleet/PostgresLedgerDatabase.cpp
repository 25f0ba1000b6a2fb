/*
 * Keeps a shared ledger in PostgreSQL tables: plans with their versions, units that stations claim
 * for a limited time, and each plan's entries as a chain in which a row carries the hash of the
 * one before. Storing or finding a plan yields the id that the claims and entries go by. Claims
 * are rows stamped with a station and a lease, judged by the server's clock, so the benches' own
 * clocks don't matter. Writers of one plan's chain take its lock first, then read the newest row
 * and build on it. Server failures come back as values, either returned or left in a problem
 * field, and an empty result without a problem means that nothing matched.
 */
#include "fleet/PostgresLedgerDatabase.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

// Advisory lock keys (PostgresSchema's space for the schema itself): plans are stored one at a
// time; each plan's chain has a lock of its own.
constexpr int LockSpace = 0x6f737472; // "ostr"
constexpr int PlanLock = 1;
constexpr int ChainLockSpace = 0x6f737463; // "ostc"
// Station names held by live sessions.
constexpr int StationLockSpace = 0x6f737473; // "osts"

// The placeholder takes the lease in milliseconds: 30000 gives a lease of half a minute. In a
// transaction now() is the time at which it began, so waiting for a lock uses up part of the
// lease. These pieces hold placeholders of their own, so a statement's values must follow the
// order in which the pieces are joined. The strings are built in the order written here, so one
// made from others has to stand below them.
const QString LeaseUntil = QStringLiteral("now() + ? * interval '1 millisecond'");

// A claim that is free to take: nobody holds it, or its lease ran out.
const QString Free = QStringLiteral("(u.station IS NULL OR u.lease_until < now())");
// Not failed since the station (the last value) started.
const QString NotFailedSince = QStringLiteral(
    "(u.failed_at IS NULL OR u.failed_at < (SELECT started_at FROM ostrel.stations "
    "WHERE id = ?))");
// Not in doubt at another bench (the last value): a unit whose write at a station was not read
// back is that bench's, for its device is there; another station's device would be another.
const QString NotInDoubtElsewhere = QStringLiteral("(u.doubt_bench IS NULL OR u.doubt_bench = ?)");
// The plan's (first value) units in its latest version that are taken at stations, not done,
// free, not failed since the station (the second value) started and not in doubt at another
// bench than the station's (the third value).
const QString NextStationUnit
    = QStringLiteral("u.plan_id = ? AND u.position IS NOT NULL AND u.port IS NULL AND NOT u.done "
                     "AND ")
    + NotFailedSince + QStringLiteral(" AND ") + Free + QStringLiteral(" AND ")
    + NotInDoubtElsewhere;

// The free units among which a station's next is chosen so that each station asks for another:
// more than stations ever work one plan.
constexpr int ExpectedAmong = 256;

// The plan's units as jsonb_to_recordset reads them.
QString unitsJson(const Plan &plan)
{
    // A unit's position is its index in the plan, so the order of the plan becomes the order in
    // which units are offered. The key identifies a unit from one version to the next, while the
    // label is the name as the plan writes it. A unit without a port gives an empty string, which
    // storePlan() turns into NULL, the value that the claiming queries test for.
    QJsonArray units;
    for (qsizetype i = 0; i < plan.units.size(); ++i) {
        const PlanUnit &unit = plan.units.at(i);
        units.append(QJsonObject{
            {QStringLiteral("unit_key"), PlanText::unitKey(unit.unit)},
            {QStringLiteral("label"), unit.unit},
            {QStringLiteral("position"), int(i)},
            {QStringLiteral("address"), unit.address},
            {QStringLiteral("port"), unit.port},
        });
    }
    // One JSON text is bound as a single value, so the statements stay the same however many units
    // a plan has. The field names must match the column lists given to jsonb_to_recordset: a name
    // that doesn't match would read as NULL there.
    return QString::fromUtf8(QJsonDocument(units).toJson(QJsonDocument::Compact));
}

// Wraps a server failure so that it travels in the same field as a refusal of the plan; the kind
// keeps its default.
PostgresPlanProblem serverProblem(const PostgresProblem &server)
{
    PostgresPlanProblem problem;
    problem.server = server;
    return problem;
}

// Reads the columns by number, so each query that ends here must select id, name, network, hash
// and content in this order, with a NULL network made an empty string. The query must already
// stand on a row.
PostgresPlan planOf(const QSqlQuery &query)
{
    PostgresPlan plan;
    plan.id = query.value(0).toLongLong();
    plan.name = query.value(1).toString();
    plan.network = query.value(2).toString();
    plan.sha256 = query.value(3).toString().toLatin1();
    plan.content = query.value(4).toByteArray();
    return plan;
}

} // namespace

PostgresLedgerDatabase::PostgresLedgerDatabase(PostgresConnection &connection)
    : m_connection(connection)
{ }

// Content that is already stored wins over everything else: its plan is returned and neither flag
// is set. Otherwise a known name gets a new version and an unknown name a new plan, after the
// network and the addresses have been checked. A refusal is put in stored.problem with the
// transaction ending normally, while a problem returned from the lambda is a failure of the
// server.
PostgresPlanStored PostgresLedgerDatabase::storePlan(const Plan &plan, const QByteArray &content,
                                                     const QString &name, const QString &network,
                                                     bool changeAllowed, const QString &host)
{
    PostgresPlanStored stored;
    const QString units = unitsJson(plan);
    const auto failed = m_connection.transaction([&]() -> std::optional<PostgresProblem> {
        // The lock lasts until the transaction ends. Two stations storing the same new plan at
        // once would otherwise both find nothing and both insert; this way the second waits here
        // and can then find what the first has stored.
        if (auto locked = m_connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                                            {LockSpace, PlanLock}))
            return locked;
        QSqlQuery query = m_connection.query();
        if (auto refused = m_connection.exec(
                query,
                QStringLiteral("SELECT p.id, p.name, coalesce(p.network, ''), v.sha256, v.content "
                               "FROM ostrel.plan_versions v JOIN ostrel.plans p "
                               "ON p.id = v.plan_id WHERE v.sha256 = ?"),
                {QString::fromLatin1(plan.sha256)}))
            return refused;
        // The hash is compared with every stored version, not just the latest, and the name and
        // network passed in play no part. The plan returned may therefore have another name than
        // the one asked for, and the units stay as the latest version set them.
        if (query.next()) {
            stored.plan = planOf(query);
            return {};
        }

        // Everything is checked before anything is written, so a refusal leaves the ledger as
        // it was.
        qint64 planId = 0;
        if (auto refused = m_connection.exec(
                query,
                QStringLiteral("SELECT p.id, coalesce(p.network, ''), (SELECT v.sha256 FROM "
                               "ostrel.plan_versions v WHERE v.plan_id = p.id ORDER BY v.number "
                               "DESC LIMIT 1) FROM ostrel.plans p WHERE p.name = ?"),
                {name}))
            return refused;
        if (query.next()) {
            planId = query.value(0).toLongLong();
            const QString storedNetwork = query.value(1).toString();
            // A plan keeps the network it was created with. The comparison comes before the one
            // for changes, so a plan that differs in both is refused for its network, even where
            // changes are allowed. No network and an empty one count as the same, because NULL was
            // read as an empty string.
            if (storedNetwork != network) {
                PostgresPlanProblem differs;
                differs.kind = PostgresPlanProblem::Kind::NetworkDiffers;
                differs.network = storedNetwork;
                stored.problem = differs;
                return {};
            }
            // The name is known but this content is not, so it would become a new version. The
            // latest version's hash goes back with the refusal, so that the caller can tell what
            // the ledger holds now.
            if (!changeAllowed) {
                PostgresPlanProblem changed;
                changed.kind = PostgresPlanProblem::Kind::PlanChanged;
                changed.latestSha256 = query.value(2).toString().toLatin1();
                stored.problem = changed;
                return {};
            }
        }
        // Addresses need to be unique between plans only on a named network, so a plan without one
        // skips the check. For a new plan planId is still 0 here, which leaves out none of the
        // stored plans; for a known one its own units are left out, as the new version replaces
        // them.
        if (!network.isEmpty()) {
            PostgresPlanProblem clash;
            if (auto refused = checkNetwork(planId, network, units, clash))
                return refused;
            if (clash.clashCount > 0) {
                stored.problem = clash;
                return {};
            }
        }

        // Zero means that no plan of this name was found above. An empty network is stored as
        // NULL, which the reading queries turn back into an empty string.
        if (planId == 0) {
            if (auto refused
                = m_connection.exec(query,
                                    QStringLiteral("INSERT INTO ostrel.plans (name, network) "
                                                   "VALUES (?, NULLIF(?, '')) RETURNING id"),
                                    {name, network}))
                return refused;
            query.next();
            planId = query.value(0).toLongLong();
            stored.planCreated = true;
        }
        if (auto refused = m_connection.exec(
                QStringLiteral("INSERT INTO ostrel.plan_versions (sha256, plan_id, content, "
                               "added_by) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(plan.sha256), planId, content, host}))
            return refused;
        // The latest version's units take the positions and addresses; the constraints are
        // checked at the commit, so units may swap addresses between versions.
        if (auto refused = m_connection.exec(
                QStringLiteral("UPDATE ostrel.units SET position = NULL, address = NULL "
                               "WHERE plan_id = ?"),
                {planId}))
            return refused;
        // Units are matched by key, and a known one keeps its claim, its done mark and its doubt,
        // since only label, position, address and port are overwritten. If the last version had A,
        // B, C and the new one has A, C, D, they end at positions 0, 1 and 2, while B keeps its
        // row without a position and is no longer offered. The network of known rows need not be
        // set again, because it was found equal above.
        if (auto refused = m_connection.exec(
                QStringLiteral(
                    "INSERT INTO ostrel.units (plan_id, unit_key, label, position, address, "
                    "port, network) SELECT ?, u.unit_key, u.label, u.position, u.address, "
                    "NULLIF(u.port, ''), NULLIF(?, '') FROM jsonb_to_recordset(?::jsonb) AS "
                    "u(unit_key text, label text, position integer, address integer, port text) "
                    "ON CONFLICT (plan_id, unit_key) DO UPDATE SET label = EXCLUDED.label, "
                    "position = EXCLUDED.position, address = EXCLUDED.address, "
                    "port = EXCLUDED.port"),
                {planId, network, units}))
            return refused;
        stored.versionAdded = true;
        stored.plan = {planId, name, network, plan.sha256, content};
        return {};
    });
    // The flags are set while the transaction is still open, so a later statement or the commit
    // can fail after that. They are taken back here, or the caller would report a plan or version
    // that was not stored.
    if (failed) {
        stored.planCreated = false;
        stored.versionAdded = false;
        stored.problem = serverProblem(*failed);
    }
    return stored;
}

std::optional<PostgresProblem> PostgresLedgerDatabase::checkNetwork(qint64 planId,
                                                                    const QString &network,
                                                                    const QString &units,
                                                                    PostgresPlanProblem &clash)
{
    clash.kind = PostgresPlanProblem::Kind::NetworkClash;
    QSqlQuery query = m_connection.query();
    if (auto refused = m_connection.exec(
            query,
            QStringLiteral("SELECT u.address, n.label, p.name, u.label, count(*) OVER () "
                           "FROM ostrel.units u JOIN ostrel.plans p ON p.id = u.plan_id "
                           "JOIN jsonb_to_recordset(?::jsonb) AS n(label text, address integer) "
                           "ON n.address = u.address WHERE u.network = ? AND u.plan_id <> ? "
                           "ORDER BY u.address LIMIT ?"),
            {units, network, planId, PostgresPlanProblem::MaxClashes}))
        return refused;
    while (query.next()) {
        clash.clashes.append({query.value(0).toInt(), query.value(1).toString(),
                              query.value(2).toString(), query.value(3).toString()});
        // The window count is taken before LIMIT cuts the rows, and each row carries it. With 30
        // clashes and a limit of 5 the list would hold 5 and the count would be 30. Without a row
        // it isn't set here, so the caller judges by the count and not by the kind, which is set
        // either way. Units dropped from a plan's latest version have no address and can't clash.
        clash.clashCount = query.value(4).toInt();
    }
    return {};
}

// Gives the latest version under the name. An empty result means no such plan when problem is
// empty, and a failed query otherwise, so callers must look at problem before they treat the plan
// as new.
std::optional<PostgresPlan>
PostgresLedgerDatabase::findPlan(const QString &name, std::optional<PostgresProblem> &problem)
{
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral("SELECT p.id, p.name, coalesce(p.network, ''), v.sha256, v.content "
                       "FROM ostrel.plans p JOIN ostrel.plan_versions v ON v.plan_id = p.id "
                       "WHERE p.name = ? ORDER BY v.number DESC LIMIT 1"),
        {name});
    if (problem || !query.next())
        return {};
    return planOf(query);
}

// Finds older versions as well as the latest, unlike findPlan(), so the content returned need not
// be what the units table reflects now.
std::optional<PostgresPlan>
PostgresLedgerDatabase::findPlanBySha256(const QByteArray &sha256,
                                         std::optional<PostgresProblem> &problem)
{
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral("SELECT p.id, p.name, coalesce(p.network, ''), v.sha256, v.content "
                       "FROM ostrel.plan_versions v JOIN ostrel.plans p ON p.id = v.plan_id "
                       "WHERE v.sha256 = ?"),
        {QString::fromLatin1(sha256)});
    if (problem || !query.next())
        return {};
    return planOf(query);
}

// A station that comes back under the same name updates its old row. Setting started_at anew
// matters for the claims: units that failed before this moment are offered to the station again.
// Clearing ended_at makes it count as working once more, which the stations' list and peekNext()
// rely on.
std::optional<PostgresProblem>
PostgresLedgerDatabase::registerStation(const PostgresStation &station, qint64 planId,
                                        const QString &ports, const QString &tool)
{
    return m_connection.exec(
        QStringLiteral("INSERT INTO ostrel.stations (id, plan_id, host, ports, tool, lease_ms) "
                       "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
                       "plan_id = EXCLUDED.plan_id, host = EXCLUDED.host, ports = EXCLUDED.ports, "
                       "tool = EXCLUDED.tool, lease_ms = EXCLUDED.lease_ms, started_at = now(), "
                       "seen_at = now(), ended_at = NULL"),
        {station.id, planId, station.host, ports, tool, station.leaseMs});
}

// The name is held by a lock of the session, not of a transaction, and the server drops it when
// the connection ends, so a station that crashed needs no clean-up. The call doesn't wait: false
// with no problem means that another session has the lock. The lock is on a 32-bit hash of the
// name, and it must be taken on the connection that the station goes on using.
bool PostgresLedgerDatabase::takeStationName(const QString &id,
                                             std::optional<PostgresProblem> &problem)
{
    QSqlQuery query = m_connection.query();
    problem
        = m_connection.exec(query, QStringLiteral("SELECT pg_try_advisory_lock(?, hashtext(?))"),
                            {StationLockSpace, id});
    return !problem && query.next() && query.value(0).toBool();
}

// The test on the station keeps a late release from taking a unit away from whoever claimed it
// since; in that case no row changes and no problem is returned. The done mark and the doubt stay
// as they were.
std::optional<PostgresProblem> PostgresLedgerDatabase::releaseUnit(qint64 planId,
                                                                   const QString &unitKey,
                                                                   const PostgresStation &station)
{
    return m_connection.exec(
        QStringLiteral("UPDATE ostrel.units SET station = NULL, host = NULL, claimed_at = NULL, "
                       "lease_until = NULL WHERE plan_id = ? AND unit_key = ? AND station = ?"),
        {planId, unitKey, station.id});
}

// Finds what a station should take up again after a stop, in two ways. With a lease of 30 seconds,
// a station back under its name after 10 still owns its units by lease. Back after 60 it owns
// none, but a unit whose write was left unsettled is still marked with its bench and is found by
// that, provided no other station holds a live lease on it.
QStringList PostgresLedgerDatabase::heldAtStations(qint64 planId, const PostgresStation &station,
                                                   std::optional<PostgresProblem> &problem)
{
    QStringList held;
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral("SELECT unit_key FROM ostrel.units WHERE plan_id = ? AND port IS NULL "
                       "AND NOT done AND position IS NOT NULL AND ((station = ? AND lease_until "
                       ">= now()) OR (doubt_bench = ? AND (station IS NULL OR lease_until < "
                       "now()))) ORDER BY position"),
        {planId, station.id, station.bench});
    while (!problem && query.next())
        held << query.value(0).toString();
    return held;
}

PostgresUnitClaim PostgresLedgerDatabase::unitClaim(qint64 planId, const QString &unitKey,
                                                    std::optional<PostgresProblem> &problem)
{
    PostgresUnitClaim claim;
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral("SELECT coalesce(station, ''), coalesce(host, ''), "
                       "coalesce(lease_until >= now(), false), done FROM ostrel.units "
                       "WHERE plan_id = ? AND unit_key = ?"),
        {planId, unitKey});
    if (problem || !query.next())
        return claim;
    // A row was found, so the unit is known to the plan, even if the latest version no longer has
    // it. Station and host are filled in only while the lease runs: a holder whose lease has run
    // out is left empty, as the unit is free to take.
    claim.exists = true;
    claim.held = query.value(2).toBool();
    if (claim.held) {
        claim.station = query.value(0).toString();
        claim.host = query.value(1).toString();
    }
    claim.done = query.value(3).toBool();
    return claim;
}

// Looks for the same line, address and channel recorded for a unit of another plan, and takes the
// latest if there are several. The time is fetched as whole milliseconds since the epoch and
// rebuilt in UTC, so the session's time zone can't shift it.
std::optional<PostgresGiven>
PostgresLedgerDatabase::givenElsewhere(qint64 planId, const QString &line, int address, int channel,
                                       std::optional<PostgresProblem> &problem)
{
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral("SELECT p.name, u.label, (extract(epoch FROM u.given_at) * 1000)::bigint "
                       "FROM ostrel.units u JOIN ostrel.plans p ON p.id = u.plan_id "
                       "WHERE u.given_address = ? AND u.given_channel = ? AND u.given_line = ? "
                       "AND u.plan_id <> ? ORDER BY u.given_at DESC LIMIT 1"),
        {address, channel, line, planId});
    if (problem || !query.next())
        return std::nullopt;
    return PostgresGiven{query.value(0).toString(), query.value(1).toString(),
                         QDateTime::fromMSecsSinceEpoch(query.value(2).toLongLong(), Qt::UTC)};
}

// A station is alive if it has not ended and was seen within its own lease time. With a lease of
// 30 seconds, one last seen 40 seconds ago is neither alive nor ended: it stopped without saying
// so. The done figure counts successful outcome entries, not units, so a unit done twice by one
// station counts twice.
QList<PostgresStationRow> PostgresLedgerDatabase::stations(qint64 planId,
                                                           std::optional<PostgresProblem> &problem)
{
    QList<PostgresStationRow> rows;
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral(
            "SELECT s.id, s.host, s.ports, s.tool, "
            "(extract(epoch FROM s.started_at) * 1000)::bigint, "
            "(extract(epoch FROM s.seen_at) * 1000)::bigint, "
            "s.ended_at IS NULL AND s.seen_at + s.lease_ms * interval '1 millisecond' >= now(), "
            "coalesce((SELECT string_agg(u.label, e'\\n' ORDER BY u.position) FROM ostrel.units u "
            "WHERE u.plan_id = s.plan_id AND u.station = s.id AND u.lease_until >= now()), ''), "
            "(SELECT count(*) FROM ostrel.entries e WHERE e.plan_id = s.plan_id AND "
            "e.station = s.id AND e.kind = 'outcome' AND "
            "(e.line::jsonb ->> 'outcome') IN ('verified', 'unchanged')), "
            "s.ended_at IS NOT NULL "
            "FROM ostrel.stations s WHERE s.plan_id = ? ORDER BY s.started_at, s.id"),
        {planId});
    while (!problem && query.next()) {
        PostgresStationRow row;
        row.id = query.value(0).toString();
        row.host = query.value(1).toString();
        row.ports = query.value(2).toString();
        row.tool = query.value(3).toString();
        row.startedAt = QDateTime::fromMSecsSinceEpoch(query.value(4).toLongLong(), Qt::UTC);
        row.seenAt = QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong(), Qt::UTC);
        row.alive = query.value(6).toBool();
        const QString working = query.value(7).toString();
        // Splitting an empty string would give a list with one empty label, so a station that
        // holds nothing must skip it to keep an empty list.
        if (!working.isEmpty())
            row.working = working.split(u'\n');
        row.done = query.value(8).toInt();
        row.ended = query.value(9).toBool();
        rows << row;
    }
    return rows;
}

// Gives back what the station holds, in whichever plan, and marks it ended in one transaction, so
// that others don't see an ended station that still has units. A unit in doubt keeps its bench and
// is therefore not offered to stations at other benches.
std::optional<PostgresProblem> PostgresLedgerDatabase::endStation(const PostgresStation &station)
{
    return m_connection.transaction([&]() -> std::optional<PostgresProblem> {
        if (auto refused = m_connection.exec(
                QStringLiteral("UPDATE ostrel.units SET station = NULL, host = NULL, "
                               "claimed_at = NULL, lease_until = NULL WHERE station = ?"),
                {station.id}))
            return refused;
        return m_connection.exec(
            QStringLiteral("UPDATE ostrel.stations SET ended_at = now(), seen_at = now() "
                           "WHERE id = ?"),
            {station.id});
    });
}

// The values follow the placeholders of NextStationUnit: the plan, the station whose start counts
// for failures, and the bench that counts for doubt.
PostgresClaimed PostgresLedgerDatabase::claimNext(qint64 planId, const PostgresStation &station)
{
    return claim(NextStationUnit, {planId, station.id, station.bench}, station);
}

// Claims one named unit under looser rules than claimNext(): a port of its own, an earlier failure
// or doubt at another bench don't stand in the way. A station may also claim a unit it already
// holds, which starts the lease afresh. A done unit is refused unless evenIfDone is set.
PostgresClaimed PostgresLedgerDatabase::claimUnit(qint64 planId, const QString &unitKey,
                                                  const PostgresStation &station, bool evenIfDone)
{
    return claim(QStringLiteral("u.plan_id = ? AND u.unit_key = ? AND u.position IS NOT NULL "
                                "AND (? OR NOT u.done) AND (")
                     + Free + QStringLiteral(" OR u.station = ?)"),
                 {planId, unitKey, evenIfDone, station.id}, station);
}

// The choice is a condition on the units as u, and the values fill its placeholders, which come
// before those for station, host and lease. Finding, locking and taking happen in one statement,
// so two stations can't get the same unit. A row locked by someone else is skipped instead of
// waited for: claimNext() then moves on to the next unit, while claimUnit() comes back without a
// claim.
PostgresClaimed PostgresLedgerDatabase::claim(const QString &choice, const QVariantList &values,
                                              const PostgresStation &station)
{
    PostgresClaimed claimed;
    // The station named before is the one whose lease ran out: a unit given back has none.
    const QString sql
        = QStringLiteral("WITH next AS (SELECT u.plan_id, u.unit_key, u.station AS before "
                         "FROM ostrel.units u WHERE ")
        + choice
        + QStringLiteral(
              " ORDER BY u.position LIMIT 1 FOR UPDATE SKIP LOCKED), "
              "taken AS (UPDATE ostrel.units c SET station = ?, host = ?, claimed_at = now(), "
              "lease_until = ")
        + LeaseUntil
        + QStringLiteral(
              " FROM next WHERE c.plan_id = next.plan_id AND c.unit_key = next.unit_key "
              "RETURNING c.plan_id, c.unit_key, next.before) "
              "SELECT t.unit_key, coalesce(t.before, ''), coalesce(last.kind, ''), "
              "coalesce(last.line, '') FROM taken t LEFT JOIN LATERAL (SELECT e.kind, e.line "
              "FROM ostrel.entries e WHERE e.plan_id = t.plan_id AND e.unit_key = t.unit_key "
              "ORDER BY e.seq DESC LIMIT 1) last ON true");
    QSqlQuery query = m_connection.query();
    claimed.problem = m_connection.exec(
        query, sql, values + QVariantList{station.id, station.host, station.leaseMs});
    if (claimed.problem || !query.next())
        return claimed;
    PostgresClaim claim;
    claim.unitKey = query.value(0).toString();
    claim.previousStation = query.value(1).toString();
    // Taking back one's own unit is no takeover. If the lease of A ran out and B claims the unit,
    // B is told A; if A claims it again, the field stays empty.
    if (claim.previousStation == station.id)
        claim.previousStation.clear();
    // The unit's newest entry comes along in the same query, so the new holder can see how far the
    // work got. Both fields are empty for a unit without entries, since the join is a left one.
    claim.lastKind = query.value(2).toString();
    claim.lastLine = query.value(3).toString();
    claimed.claim = claim;
    return claimed;
}

// Chooses by the same rules as claimNext() but claims nothing, so the unit may be gone when the
// station does claim. If 1, 2 and 3 are free and a live station expects 1, the answer is 2,
// because false sorts before true; if all are expected, the first by position is given again. When
// nothing is free, the station's expectation is cleared.
PostgresClaimed PostgresLedgerDatabase::peekNext(qint64 planId, const PostgresStation &station)
{
    PostgresClaimed next;
    QSqlQuery query = m_connection.query();
    // Among the first free units, one no other working station asks for already: each
    // station's operator is told another unit, and the station says it expects this one.
    next.problem = m_connection.exec(
        query,
        QStringLiteral("WITH choice AS (SELECT c.unit_key FROM (SELECT u.plan_id, u.unit_key, "
                       "u.position FROM ostrel.units u WHERE ")
            + NextStationUnit
            + QStringLiteral(
                " ORDER BY u.position LIMIT ?) c ORDER BY EXISTS (SELECT 1 FROM "
                "ostrel.stations s WHERE s.plan_id = c.plan_id AND s.id <> ? AND s.expecting = "
                "c.unit_key AND s.ended_at IS NULL AND s.seen_at + s.lease_ms * interval "
                "'1 millisecond' >= now()), c.position LIMIT 1), "
                "told AS (UPDATE ostrel.stations SET expecting = (SELECT unit_key FROM choice) "
                "WHERE id = ?) SELECT unit_key FROM choice"),
        {planId, station.id, station.bench, ExpectedAmong, station.id, station.id});
    if (next.problem || !query.next())
        return next;
    PostgresClaim claim;
    claim.unitKey = query.value(0).toString();
    next.claim = claim;
    return next;
}

// Extends only leases that are still running. One that ran out is not revived, because another
// station may have been offered the unit meanwhile. The keys returned are what the station still
// holds, so a key it expected and doesn't find is a claim it has lost. The station's seen_at is
// set even when no unit is renewed.
std::optional<PostgresProblem> PostgresLedgerDatabase::renew(const PostgresStation &station,
                                                             QStringList *renewed)
{
    QSqlQuery query = m_connection.query();
    if (auto refused = m_connection.exec(
            query,
            QStringLiteral("WITH seen AS (UPDATE ostrel.stations SET seen_at = now() "
                           "WHERE id = ?) UPDATE ostrel.units SET lease_until = ")
                + LeaseUntil
                + QStringLiteral(" WHERE station = ? AND lease_until >= now() "
                                 "RETURNING unit_key"),
            {station.id, station.leaseMs, station.id}))
        return refused;
    while (renewed && query.next())
        renewed->append(query.value(0).toString());
    return {};
}

// Counts units of the latest version only. The claimable figure is the asking station's own, by
// the rules of claimNext(), so two stations may get different numbers at the same moment. The
// claimed figure includes units with a port of their own; claimedAtStations leaves these out, and
// done ones too. The count needs no rows to work on: a plan without units gives zeros.
PostgresPlanProgress PostgresLedgerDatabase::progress(qint64 planId, const PostgresStation &station,
                                                      std::optional<PostgresProblem> &problem)
{
    PostgresPlanProgress progress;
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query,
        QStringLiteral("SELECT count(*), count(*) FILTER (WHERE u.done), "
                       "count(*) FILTER (WHERE u.station IS NOT NULL AND u.lease_until >= now()), "
                       "count(*) FILTER (WHERE u.port IS NULL AND NOT u.done AND ")
            + Free + QStringLiteral(" AND ") + NotFailedSince + QStringLiteral(" AND ")
            + NotInDoubtElsewhere
            + QStringLiteral("), count(*) FILTER (WHERE u.port IS NULL AND NOT u.done AND "
                             "u.station IS NOT NULL AND u.lease_until >= now()) "
                             "FROM ostrel.units u WHERE u.plan_id = ? AND "
                             "u.position IS NOT NULL"),
        {station.id, station.bench, planId});
    if (problem || !query.next())
        return progress;
    progress.units = query.value(0).toInt();
    progress.done = query.value(1).toInt();
    progress.claimed = query.value(2).toInt();
    progress.claimable = query.value(3).toInt();
    progress.claimedAtStations = query.value(4).toInt();
    return progress;
}

// Checks the claim, adds the entry and updates the unit in one transaction, so entry and unit
// can't disagree. What claimLost means depends on the step: for Hold and ReleaseIfHeld nothing was
// written, whereas for Release the entry is in the chain and only the claim was gone.
PostgresAppended
PostgresLedgerDatabase::append(qint64 planId, const PostgresStation &station, const QString &kind,
                               const QString &unitKey,
                               const std::function<QString(const PostgresChainHead &)> &lineAfter,
                               const PostgresClaimStep &step)
{
    PostgresAppended appended;
    const auto failed = m_connection.transaction([&]() -> std::optional<PostgresProblem> {
        QSqlQuery query = m_connection.query();
        if (step.kind == PostgresClaimStep::Kind::Hold) {
            // The write about to go out puts the unit in doubt at this bench until an outcome
            // settles it.
            if (auto refused = m_connection.exec(
                    query,
                    QStringLiteral("UPDATE ostrel.units SET lease_until = ") + LeaseUntil
                        + QStringLiteral(", doubt_bench = ? WHERE plan_id = ? AND unit_key = ? "
                                         "AND station = ? AND lease_until > now()"),
                    {station.leaseMs, station.bench, planId, unitKey, station.id}))
                return refused;
            // The update matches only while the lease is running, so a lease that has run out
            // counts as lost even if nobody took the unit. Going on would risk two stations
            // writing to one unit. Key and plan name a single row, hence the test for exactly one.
            if (query.numRowsAffected() != 1) {
                appended.claimLost = true;
                return {};
            }
        }
        if (step.kind == PostgresClaimStep::Kind::ReleaseIfHeld) {
            // An attempt that sent nothing says nothing of a unit that is another's now.
            if (auto refused = m_connection.exec(
                    query,
                    QStringLiteral("SELECT 1 FROM ostrel.units WHERE plan_id = ? AND unit_key = ? "
                                   "AND station = ? FOR UPDATE"),
                    {planId, unitKey, station.id}))
                return refused;
            // The row stays locked until the commit, so no other station can take the unit between
            // this test and the release below. The lease isn't looked at: a station whose lease
            // ran out still holds the unit here if nobody else has claimed it.
            if (!query.next()) {
                appended.claimLost = true;
                return {};
            }
        }
        // Must come before the newest row is read. Without it two stations could both read row 7
        // and both try to add row 8 with the same previous hash.
        if (auto locked = lockChain(planId))
            return locked;
        PostgresChainHead before;
        if (auto refused = m_connection.exec(
                query,
                QStringLiteral("SELECT seq, sha256, kind FROM ostrel.entries WHERE plan_id = ? "
                               "ORDER BY seq DESC LIMIT 1"),
                {planId}))
            return refused;
        if (query.next())
            before = {query.value(0).toLongLong(), query.value(1).toString(),
                      query.value(2).toString()};
        // The line is built here because it may depend on the row before it, which is known for
        // certain only under the lock. Other stations' appends to this plan wait while this
        // function runs, so it should be quick.
        const QString line = lineAfter(before);
        // The hash is taken over the line's UTF-8 bytes and written as lower-case hex. The next
        // row stores it as its previous hash, so a change to how the line is encoded would break
        // the links.
        const PostgresChainHead head{
            before.seq + 1,
            QString::fromLatin1(
                QCryptographicHash::hash(line.toUtf8(), QCryptographicHash::Sha256).toHex()),
            kind};
        if (auto refused = m_connection.exec(
                QStringLiteral("INSERT INTO ostrel.entries (plan_id, seq, line, sha256, "
                               "prev_sha256, kind, unit_key, station, host) "
                               "VALUES (?, ?, ?, ?, NULLIF(?, ''), ?, NULLIF(?, ''), ?, ?)"),
                {planId, head.seq, line, head.sha256, before.sha256, kind, unitKey, station.id,
                 station.host}))
            return refused;
        if (step.kind == PostgresClaimStep::Kind::Release
            || step.kind == PostgresClaimStep::Kind::ReleaseIfHeld) {
            if (auto refused = m_connection.exec(
                    query,
                    QStringLiteral("SELECT coalesce(station = ?, false) FROM ostrel.units "
                                   "WHERE plan_id = ? AND unit_key = ? FOR UPDATE"),
                    {station.id, planId, unitKey}))
                return refused;
            // A unit without a station gives false, as does one that another station has. Unlike
            // Hold, this doesn't ask for a running lease, since the work is over and only the name
            // matters.
            const bool held = query.next() && query.value(0).toBool();
            appended.claimLost = !held;
            // A unit another station took over meanwhile stays its; what this station found
            // still counts: a unit done stays done.
            const QString release = held
                ? QStringLiteral("station = NULL, host = NULL, claimed_at = NULL, "
                                 "lease_until = NULL, done = ?")
                : QStringLiteral("done = done OR ?");
            // Both forms of the release text hold exactly one placeholder, for done, so the values
            // fit either. The time of a failure is compared with a station's start: one already
            // working passes the unit over, and one that starts later is offered it. The doubt
            // goes only when the outcome settles it.
            if (auto refused = m_connection.exec(
                    QStringLiteral("UPDATE ostrel.units SET ") + release
                        + QStringLiteral(", failed_at = CASE WHEN ? THEN now() ELSE failed_at "
                                         "END, doubt_bench = CASE WHEN ? THEN NULL ELSE "
                                         "doubt_bench END WHERE plan_id = ? AND unit_key = ?"),
                    {step.done, step.failed, step.settles, planId, unitKey}))
                return refused;
            // Keep leaves the recorded line, address and channel alone. Set replaces them and
            // stamps the time, and otherwise all four become NULL, so that givenElsewhere() no
            // longer finds the unit. This happens even if the claim was lost, because it records
            // what was done to a device.
            if (step.given != PostgresClaimStep::Given::Keep) {
                const bool set = step.given == PostgresClaimStep::Given::Set;
                const QVariant none;
                if (auto refused = m_connection.exec(
                        QStringLiteral("UPDATE ostrel.units SET given_line = ?, given_address = "
                                       "?, given_channel = ?, given_at = CASE WHEN ? THEN now() "
                                       "END WHERE plan_id = ? AND unit_key = ?"),
                        {set ? QVariant(step.givenLine) : none,
                         set ? QVariant(step.givenAddress) : none,
                         set ? QVariant(step.givenChannel) : none, set, planId, unitKey}))
                    return refused;
            }
        }
        appended.head = head;
        return {};
    });
    // A failure can come after claimLost was set, or at the commit itself, so both results are
    // taken back. If the connection broke during the commit, the entry may still have been stored;
    // hasRow() can tell by its hash.
    if (failed) {
        appended.head = {};
        appended.claimLost = false;
        appended.problem = failed;
    }
    return appended;
}

// Returns the default head for an empty chain. Unless the chain's lock is held, as in
// startChain(), another station may add a row right after this read, so the result is no basis for
// writing.
PostgresChainHead PostgresLedgerDatabase::head(qint64 planId,
                                               std::optional<PostgresProblem> &problem)
{
    PostgresChainHead head;
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(query,
                                QStringLiteral("SELECT seq, sha256, kind FROM ostrel.entries "
                                               "WHERE plan_id = ? ORDER BY seq DESC LIMIT 1"),
                                {planId});
    if (!problem && query.next())
        head = {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
    return head;
}

// The lock belongs to the transaction, so this must be called inside one; outside, it would be
// released as soon as the statement ends. The form with two keys takes 32-bit integers, hence the
// cast. Other plans' chains have other keys and can go on in parallel.
std::optional<PostgresProblem> PostgresLedgerDatabase::lockChain(qint64 planId)
{
    return m_connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                             {ChainLockSpace, int(planId)});
}

// Several stations may open a new plan at once. The test for a header is made under the chain's
// lock, so one of them writes it and the others find it and return with started false and an empty
// head. The header goes after whatever the chain already holds. The started pointer must not be
// null.
PostgresAppended PostgresLedgerDatabase::startChain(
    qint64 planId, const PostgresStation &station,
    const std::function<QString(const PostgresChainHead &)> &lineAfter, bool *started)
{
    PostgresAppended appended;
    *started = false;
    const auto failed = m_connection.transaction([&]() -> std::optional<PostgresProblem> {
        if (auto locked = lockChain(planId))
            return locked;
        QSqlQuery query = m_connection.query();
        if (auto refused = m_connection.exec(
                query,
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM ostrel.entries WHERE plan_id = ? "
                               "AND kind = 'header')"),
                {planId}))
            return refused;
        query.next();
        if (query.value(0).toBool())
            return {};
        std::optional<PostgresProblem> problem;
        const PostgresChainHead before = head(planId, problem);
        if (problem)
            return problem;
        PostgresRow row;
        row.line = lineAfter(before);
        row.kind = QStringLiteral("header");
        row.station = station.id;
        row.host = station.host;
        if (auto refused = appendRows(planId, before, {row}, &appended.head))
            return refused;
        *started = true;
        return {};
    });
    // The flag may have been set before the commit failed, so it is taken back. The head may be
    // filled in by then too, so callers must look at the problem first.
    if (failed) {
        *started = false;
        appended.problem = failed;
    }
    return appended;
}

// Numbers and links the rows in memory, then inserts them with one statement. After a head at 4,
// two rows become 5, with the hash of 4, and 6, with the hash just computed for 5. The caller must
// hold the chain's lock in the same transaction and pass the true newest row. With no rows nothing
// is inserted and after gets the head unchanged.
std::optional<PostgresProblem> PostgresLedgerDatabase::appendRows(qint64 planId,
                                                                  const PostgresChainHead &head,
                                                                  const QList<PostgresRow> &rows,
                                                                  PostgresChainHead *after)
{
    PostgresChainHead last = head;
    QJsonArray values;
    for (const PostgresRow &row : rows) {
        const QString sha = QString::fromLatin1(
            QCryptographicHash::hash(row.line.toUtf8(), QCryptographicHash::Sha256).toHex());
        // A negative seq stands for an empty chain, whose first row has no previous hash. That
        // hash and a missing unit or station are written as JSON null, to arrive as NULL and not
        // as an empty string; append() gets the same for the hash and the unit with NULLIF.
        values.append(QJsonObject{
            {QStringLiteral("seq"), last.seq + 1},
            {QStringLiteral("line"), row.line},
            {QStringLiteral("sha256"), sha},
            {QStringLiteral("prev_sha256"),
             last.seq < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(last.sha256)},
            {QStringLiteral("kind"), row.kind},
            {QStringLiteral("unit_key"),
             row.unitKey.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(row.unitKey)},
            {QStringLiteral("station"),
             row.station.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(row.station)},
            {QStringLiteral("host"), row.host},
        });
        last = {last.seq + 1, sha, row.kind};
    }
    // In seq order, so that each row's chain check finds the one before it.
    if (auto refused = m_connection.exec(
            QStringLiteral("INSERT INTO ostrel.entries (plan_id, seq, line, sha256, prev_sha256, "
                           "kind, unit_key, station, host) SELECT ?, r.seq, r.line, r.sha256, "
                           "r.prev_sha256, r.kind, r.unit_key, r.station, r.host FROM "
                           "jsonb_to_recordset(?::jsonb) AS r(seq bigint, line text, sha256 text, "
                           "prev_sha256 text, kind text, unit_key text, station text, host text) "
                           "ORDER BY r.seq"),
            {planId, QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact))}))
        return refused;
    if (after)
        *after = last;
    return {};
}

// Tells whether a line reached the chain when the answer to its commit was lost. False means that
// the row is missing only if problem is empty.
bool PostgresLedgerDatabase::hasRow(qint64 planId, const QString &sha256,
                                    std::optional<PostgresProblem> &problem)
{
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(
        query, QStringLiteral("SELECT 1 FROM ostrel.entries WHERE plan_id = ? AND sha256 = ?"),
        {planId, sha256});
    return !problem && query.next();
}

// Reads in pages that continue from the last seq seen, not from a row count, so rows added during
// the walk neither shift nor repeat the others. The walk goes on to the end or until the visitor
// returns false, which is not a problem and so returns none. Entries start after afterSeq, which
// is itself left out.
std::optional<PostgresProblem>
PostgresLedgerDatabase::forEachEntry(qint64 planId, qint64 afterSeq,
                                     const std::function<bool(const PostgresEntry &)> &each)
{
    qint64 after = afterSeq;
    for (;;) {
        QSqlQuery query = m_connection.query();
        // In forward-only mode Qt's PostgreSQL driver may fetch rows one at a time, and another
        // query on the same connection would then cut the result off. Holding the whole page lets
        // the visitor use the connection, and the page size limits the memory this takes.
        query.setForwardOnly(false);
        if (auto refused = m_connection.exec(
                query,
                QStringLiteral(
                    "SELECT seq, line, sha256, coalesce(prev_sha256, ''), kind, "
                    "coalesce(unit_key, ''), coalesce(station, ''), "
                    "coalesce(host, ''), "
                    "(extract(epoch FROM recorded_at) * 1000)::bigint FROM ostrel.entries "
                    "WHERE plan_id = ? AND seq > ? ORDER BY seq LIMIT ?"),
                {planId, after, EntryPage}))
            return refused;
        int rows = 0;
        while (query.next()) {
            ++rows;
            PostgresEntry entry;
            entry.seq = query.value(0).toLongLong();
            entry.line = query.value(1).toString();
            entry.sha256 = query.value(2).toString();
            entry.previousSha256 = query.value(3).toString();
            entry.kind = query.value(4).toString();
            entry.unitKey = query.value(5).toString();
            entry.station = query.value(6).toString();
            entry.host = query.value(7).toString();
            entry.recordedAt = QDateTime::fromMSecsSinceEpoch(query.value(8).toLongLong(), Qt::UTC);
            after = entry.seq;
            if (!each(entry))
                return {};
        }
        // A page that isn't full was the last one. If the entries fill their pages exactly, one
        // more query runs and finds nothing: with pages of 100 and 200 entries, the third returns
        // no rows and ends the walk.
        if (rows < EntryPage)
            return {};
    }
}
