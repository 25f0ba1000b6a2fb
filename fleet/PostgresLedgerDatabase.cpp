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

const QString LeaseUntil = QStringLiteral("now() + ? * interval '1 millisecond'");

// A claim that is free to take: nobody holds it, or its lease ran out.
const QString Free = QStringLiteral("(u.station IS NULL OR u.lease_until < now())");
// Not failed since the station (the last value) started.
const QString NotFailedSince = QStringLiteral(
    "(u.failed_at IS NULL OR u.failed_at < (SELECT started_at FROM ostrel.stations "
    "WHERE id = ?))");
// The plan's (first value) units in its latest version that are taken at stations, not done,
// free and not failed since the station (the second value) started.
const QString NextStationUnit
    = QStringLiteral("u.plan_id = ? AND u.position IS NOT NULL AND u.port IS NULL AND NOT u.done "
                     "AND ")
    + NotFailedSince + QStringLiteral(" AND ") + Free;

// The plan's units as jsonb_to_recordset reads them.
QString unitsJson(const Plan &plan)
{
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
    return QString::fromUtf8(QJsonDocument(units).toJson(QJsonDocument::Compact));
}

PostgresPlanProblem serverProblem(const PostgresProblem &server)
{
    PostgresPlanProblem problem;
    problem.server = server;
    return problem;
}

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

PostgresPlanStored PostgresLedgerDatabase::storePlan(const Plan &plan, const QByteArray &content,
                                                     const QString &name, const QString &network,
                                                     bool changeAllowed, const QString &host)
{
    PostgresPlanStored stored;
    const QString units = unitsJson(plan);
    const auto failed = m_connection.transaction([&]() -> std::optional<PostgresProblem> {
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
            if (storedNetwork != network) {
                PostgresPlanProblem differs;
                differs.kind = PostgresPlanProblem::Kind::NetworkDiffers;
                differs.network = storedNetwork;
                stored.problem = differs;
                return {};
            }
            if (!changeAllowed) {
                PostgresPlanProblem changed;
                changed.kind = PostgresPlanProblem::Kind::PlanChanged;
                changed.latestSha256 = query.value(2).toString().toLatin1();
                stored.problem = changed;
                return {};
            }
        }
        if (!network.isEmpty()) {
            PostgresPlanProblem clash;
            if (auto refused = checkNetwork(planId, network, units, clash))
                return refused;
            if (clash.clashCount > 0) {
                stored.problem = clash;
                return {};
            }
        }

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
        clash.clashCount = query.value(4).toInt();
    }
    return {};
}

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

std::optional<PostgresProblem>
PostgresLedgerDatabase::registerStation(const PostgresStation &station, qint64 planId,
                                        const QString &ports, const QString &tool)
{
    return m_connection.exec(
        QStringLiteral("INSERT INTO ostrel.stations (id, plan_id, host, ports, tool) "
                       "VALUES (?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
                       "seen_at = now(), ended_at = NULL, ports = EXCLUDED.ports"),
        {station.id, planId, station.host, ports, tool});
}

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

PostgresClaimed PostgresLedgerDatabase::claimNext(qint64 planId, const PostgresStation &station)
{
    return claim(NextStationUnit, {planId, station.id}, station);
}

PostgresClaimed PostgresLedgerDatabase::claimUnit(qint64 planId, const QString &unitKey,
                                                  const PostgresStation &station, bool evenIfDone)
{
    return claim(QStringLiteral("u.plan_id = ? AND u.unit_key = ? AND u.position IS NOT NULL "
                                "AND (? OR NOT u.done) AND (")
                     + Free + QStringLiteral(" OR u.station = ?)"),
                 {planId, unitKey, evenIfDone, station.id}, station);
}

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
    if (claim.previousStation == station.id)
        claim.previousStation.clear();
    claim.lastKind = query.value(2).toString();
    claim.lastLine = query.value(3).toString();
    claimed.claim = claim;
    return claimed;
}

PostgresClaimed PostgresLedgerDatabase::peekNext(qint64 planId, const PostgresStation &station)
{
    PostgresClaimed next;
    QSqlQuery query = m_connection.query();
    next.problem
        = m_connection.exec(query,
                            QStringLiteral("SELECT u.unit_key FROM ostrel.units u WHERE ")
                                + NextStationUnit + QStringLiteral(" ORDER BY u.position LIMIT 1"),
                            {planId, station.id});
    if (next.problem || !query.next())
        return next;
    PostgresClaim claim;
    claim.unitKey = query.value(0).toString();
    next.claim = claim;
    return next;
}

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
            + Free + QStringLiteral(" AND ") + NotFailedSince
            + QStringLiteral(") FROM ostrel.units u WHERE u.plan_id = ? AND "
                             "u.position IS NOT NULL"),
        {station.id, planId});
    if (problem || !query.next())
        return progress;
    progress.units = query.value(0).toInt();
    progress.done = query.value(1).toInt();
    progress.claimed = query.value(2).toInt();
    progress.claimable = query.value(3).toInt();
    return progress;
}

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
            if (auto refused = m_connection.exec(
                    query,
                    QStringLiteral("UPDATE ostrel.units SET lease_until = ") + LeaseUntil
                        + QStringLiteral(" WHERE plan_id = ? AND unit_key = ? AND station = ? "
                                         "AND lease_until > now()"),
                    {station.leaseMs, planId, unitKey, station.id}))
                return refused;
            if (query.numRowsAffected() != 1) {
                appended.claimLost = true;
                return {};
            }
        }
        if (auto locked = m_connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                                            {ChainLockSpace, int(planId)}))
            return locked;
        PostgresChainHead before;
        if (auto refused = m_connection.exec(
                query,
                QStringLiteral("SELECT seq, sha256 FROM ostrel.entries WHERE plan_id = ? "
                               "ORDER BY seq DESC LIMIT 1"),
                {planId}))
            return refused;
        if (query.next())
            before = {query.value(0).toLongLong(), query.value(1).toString()};
        const QString line = lineAfter(before);
        const PostgresChainHead head{
            before.seq + 1,
            QString::fromLatin1(
                QCryptographicHash::hash(line.toUtf8(), QCryptographicHash::Sha256).toHex())};
        if (auto refused = m_connection.exec(
                QStringLiteral("INSERT INTO ostrel.entries (plan_id, seq, line, sha256, "
                               "prev_sha256, kind, unit_key, station, host) "
                               "VALUES (?, ?, ?, ?, NULLIF(?, ''), ?, NULLIF(?, ''), ?, ?)"),
                {planId, head.seq, line, head.sha256, before.sha256, kind, unitKey, station.id,
                 station.host}))
            return refused;
        if (step.kind == PostgresClaimStep::Kind::Release) {
            if (auto refused = m_connection.exec(
                    query,
                    QStringLiteral("SELECT coalesce(station = ?, false) FROM ostrel.units "
                                   "WHERE plan_id = ? AND unit_key = ? FOR UPDATE"),
                    {station.id, planId, unitKey}))
                return refused;
            const bool held = query.next() && query.value(0).toBool();
            appended.claimLost = !held;
            // A unit another station took over meanwhile stays its; what this station found
            // still counts: a unit done stays done.
            const QString release = held
                ? QStringLiteral("station = NULL, host = NULL, claimed_at = NULL, "
                                 "lease_until = NULL, done = ?")
                : QStringLiteral("done = done OR ?");
            if (auto refused = m_connection.exec(
                    QStringLiteral("UPDATE ostrel.units SET ") + release
                        + QStringLiteral(", failed_at = CASE WHEN ? THEN now() ELSE failed_at "
                                         "END WHERE plan_id = ? AND unit_key = ?"),
                    {step.done, step.failed, planId, unitKey}))
                return refused;
        }
        appended.head = head;
        return {};
    });
    if (failed) {
        appended.head = {};
        appended.claimLost = false;
        appended.problem = failed;
    }
    return appended;
}

PostgresChainHead PostgresLedgerDatabase::head(qint64 planId,
                                               std::optional<PostgresProblem> &problem)
{
    PostgresChainHead head;
    QSqlQuery query = m_connection.query();
    problem = m_connection.exec(query,
                                QStringLiteral("SELECT seq, sha256 FROM ostrel.entries WHERE "
                                               "plan_id = ? ORDER BY seq DESC LIMIT 1"),
                                {planId});
    if (!problem && query.next())
        head = {query.value(0).toLongLong(), query.value(1).toString()};
    return head;
}

std::optional<PostgresProblem>
PostgresLedgerDatabase::forEachEntry(qint64 planId, qint64 afterSeq,
                                     const std::function<bool(const PostgresEntry &)> &each)
{
    qint64 after = afterSeq;
    for (;;) {
        QSqlQuery query = m_connection.query();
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
        if (rows < EntryPage)
            return {};
    }
}
