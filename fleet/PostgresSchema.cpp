#include "fleet/PostgresSchema.h"

#include <QSqlQuery>

namespace PostgresSchema {

namespace {

// Advisory lock keys: the first names this program among others using such locks on the
// server, the second what it guards.
constexpr int LockSpace = 0x6f737472; // "ostr"
constexpr int SchemaLock = 0;

const QString Utf8 = QStringLiteral("UTF8");

// Version 1, as one transaction makes it.
const QStringList &creation()
{
    static const QStringList statements = {
        QStringLiteral("CREATE SCHEMA ostrel"),
        QStringLiteral(R"(CREATE TABLE ostrel.schema_version (
            version integer NOT NULL,
            created_at timestamptz NOT NULL DEFAULT now(),
            created_by text NOT NULL))"),
        // Exactly one row.
        QStringLiteral("CREATE UNIQUE INDEX schema_version_single ON ostrel.schema_version "
                       "((true))"),

        QStringLiteral(R"(CREATE TABLE ostrel.plans (
            id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
            name text NOT NULL UNIQUE CHECK (name <> ''),
            network text CHECK (network <> ''),
            created_at timestamptz NOT NULL DEFAULT now(),
            UNIQUE (id, network)))"),
        // number orders a plan's versions: the latest is the plan's now.
        QStringLiteral(R"(CREATE TABLE ostrel.plan_versions (
            number bigint GENERATED ALWAYS AS IDENTITY UNIQUE,
            sha256 text PRIMARY KEY CHECK (sha256 ~ '^[0-9a-f]{64}$'),
            plan_id bigint NOT NULL REFERENCES ostrel.plans,
            content bytea NOT NULL,
            added_at timestamptz NOT NULL DEFAULT now(),
            added_by text NOT NULL,
            CHECK (encode(sha256(content), 'hex') = sha256)))"),
        QStringLiteral("CREATE INDEX plan_versions_by_plan ON ostrel.plan_versions "
                       "(plan_id, number)"),

        // A unit of an earlier version that the latest lacks keeps its row (its entries name
        // it) without a position or an address. The network is the plan's, here so that one
        // constraint holds an address once per network.
        // The unit's claim: station holds it until lease_until; free once that passed. done:
        // its last outcome left it holding the plan's values. failed_at: when its last attempt
        // failed, so that a station that started before does not take it again (as a station
        // passes a failed unit by within one run). given_*: the values this tool last wrote to
        // the unit and read back (or found it holding as planned), and when, so that a device
        // answering with them is known as this unit from any plan. doubt_bench: the station
        // (host and ports) whose write the unit was sent and not read back since.
        QStringLiteral(R"(CREATE TABLE ostrel.units (
            plan_id bigint NOT NULL REFERENCES ostrel.plans,
            unit_key text NOT NULL,
            label text NOT NULL,
            position integer,
            address integer,
            port text,
            network text,
            station text,
            host text,
            claimed_at timestamptz,
            lease_until timestamptz,
            done boolean NOT NULL DEFAULT false,
            failed_at timestamptz,
            given_line text,
            given_address integer,
            given_channel integer,
            given_at timestamptz,
            doubt_bench text,
            PRIMARY KEY (plan_id, unit_key),
            CHECK ((given_at IS NULL) = (given_address IS NULL)),
            CHECK ((position IS NULL) = (address IS NULL)),
            CHECK ((station IS NULL) = (lease_until IS NULL)),
            CONSTRAINT units_position_once UNIQUE (plan_id, position)
                DEFERRABLE INITIALLY DEFERRED,
            CONSTRAINT units_address_once UNIQUE (plan_id, address)
                DEFERRABLE INITIALLY DEFERRED,
            CONSTRAINT units_network_address_once UNIQUE (network, address)
                DEFERRABLE INITIALLY DEFERRED,
            FOREIGN KEY (plan_id, network) REFERENCES ostrel.plans (id, network)))"),
        // The units stations take, in the plan's order: the next is the first one not locked.
        QStringLiteral("CREATE INDEX units_queue ON ostrel.units (plan_id, position) "
                       "WHERE port IS NULL AND NOT done"),
        QStringLiteral("CREATE INDEX units_by_station ON ostrel.units (station)"),
        QStringLiteral("CREATE INDEX units_by_given ON ostrel.units (given_address) "
                       "WHERE given_address IS NOT NULL"),

        // expecting: the unit a station told its operator to connect, which the others pass
        // over while they have another to ask for; nobody holds it until it is claimed.
        QStringLiteral(R"(CREATE TABLE ostrel.stations (
            id text PRIMARY KEY,
            plan_id bigint NOT NULL REFERENCES ostrel.plans,
            host text NOT NULL,
            ports text NOT NULL DEFAULT '',
            tool text NOT NULL,
            lease_ms integer NOT NULL DEFAULT 30000 CHECK (lease_ms > 0),
            expecting text,
            started_at timestamptz NOT NULL DEFAULT now(),
            seen_at timestamptz NOT NULL DEFAULT now(),
            ended_at timestamptz))"),

        // The plan's record, one row per line as a record file holds it (without its line
        // end), so that the file a report gives back is the same: kind is "header", an entry's
        // kind ("intent", "outcome"), "torn" for a line cut short that the entry after it set
        // aside, or "legacy" for a line of the format before the chain. sha256 is the line's
        // hash, prev_sha256 the hash of the row before it in the plan: the rows follow each
        // other whatever the lines say.
        QStringLiteral(R"(CREATE TABLE ostrel.entries (
            plan_id bigint NOT NULL REFERENCES ostrel.plans,
            seq bigint NOT NULL CHECK (seq >= 0),
            line text NOT NULL,
            sha256 text NOT NULL,
            prev_sha256 text,
            kind text NOT NULL CHECK (kind <> ''),
            unit_key text,
            station text,
            host text,
            recorded_at timestamptz NOT NULL DEFAULT now(),
            PRIMARY KEY (plan_id, seq),
            CHECK (sha256 = encode(sha256(convert_to(line, 'UTF8')), 'hex')),
            CHECK ((seq = 0) = (prev_sha256 IS NULL))))"),
        QStringLiteral("CREATE INDEX entries_by_unit ON ostrel.entries (plan_id, unit_key, seq)"),
        QStringLiteral("CREATE INDEX entries_by_station ON ostrel.entries (plan_id, station) "
                       "WHERE kind = 'outcome'"),

        QStringLiteral(R"(CREATE FUNCTION ostrel.entries_follow_chain() RETURNS trigger
            LANGUAGE plpgsql AS $$
            BEGIN
                IF NEW.seq > 0 AND NOT EXISTS (
                        SELECT 1 FROM ostrel.entries
                         WHERE plan_id = NEW.plan_id AND seq = NEW.seq - 1
                           AND sha256 = NEW.prev_sha256) THEN
                    RAISE EXCEPTION 'entry % of plan % does not follow the entry before it',
                        NEW.seq, NEW.plan_id USING ERRCODE = 'integrity_constraint_violation';
                END IF;
                RETURN NEW;
            END $$)"),
        QStringLiteral("CREATE TRIGGER entries_chain BEFORE INSERT ON ostrel.entries "
                       "FOR EACH ROW EXECUTE FUNCTION ostrel.entries_follow_chain()"),
        QStringLiteral(R"(CREATE FUNCTION ostrel.entries_stay() RETURNS trigger
            LANGUAGE plpgsql AS $$
            BEGIN
                RAISE EXCEPTION 'the ledger''s entries are appended only, never changed or removed'
                    USING ERRCODE = 'insufficient_privilege';
            END $$)"),
        QStringLiteral("CREATE TRIGGER entries_append_only BEFORE UPDATE OR DELETE ON "
                       "ostrel.entries FOR EACH ROW EXECUTE FUNCTION ostrel.entries_stay()"),
        QStringLiteral("CREATE TRIGGER entries_not_truncated BEFORE TRUNCATE ON ostrel.entries "
                       "FOR EACH STATEMENT EXECUTE FUNCTION ostrel.entries_stay()"),

        QStringLiteral(R"(CREATE FUNCTION ostrel.announce() RETURNS trigger
            LANGUAGE plpgsql AS $$
            BEGIN
                PERFORM pg_notify('ostrel_ledger', NEW.plan_id::text);
                RETURN NULL;
            END $$)"),
        QStringLiteral("CREATE TRIGGER entries_announced AFTER INSERT ON ostrel.entries "
                       "FOR EACH ROW EXECUTE FUNCTION ostrel.announce()"),
        QStringLiteral("CREATE TRIGGER claims_announced AFTER UPDATE OF station, done ON "
                       "ostrel.units FOR EACH ROW EXECUTE FUNCTION ostrel.announce()"),
        QStringLiteral("CREATE TRIGGER stations_announced AFTER INSERT OR UPDATE OF ports, "
                       "ended_at ON ostrel.stations FOR EACH ROW EXECUTE FUNCTION "
                       "ostrel.announce()"),
    };
    return statements;
}

Problem serverProblem(const PostgresProblem &server)
{
    Problem problem;
    problem.server = server;
    return problem;
}

// The version the schema holds, or nothing when there is no schema yet.
std::optional<Problem> readVersion(PostgresConnection &connection, std::optional<int> &version)
{
    QSqlQuery query = connection.query();
    if (auto failed
        = connection.exec(query,
                          QStringLiteral("SELECT to_regnamespace('ostrel') IS NOT NULL, "
                                         "to_regclass('ostrel.schema_version') IS NOT NULL")))
        return serverProblem(*failed);
    query.next();
    const bool schemaThere = query.value(0).toBool();
    const bool versionThere = query.value(1).toBool();
    if (!schemaThere) {
        version.reset();
        return {};
    }
    Problem foreign;
    foreign.kind = Problem::Kind::Foreign;
    if (!versionThere)
        return foreign;
    if (auto failed
        = connection.exec(query, QStringLiteral("SELECT version FROM ostrel.schema_version")))
        return serverProblem(*failed);
    if (!query.next())
        return foreign;
    version = query.value(0).toInt();
    return {};
}

std::optional<Problem> checkEncoding(PostgresConnection &connection)
{
    QSqlQuery query = connection.query();
    if (auto failed = connection.exec(query, QStringLiteral("SHOW server_encoding")))
        return serverProblem(*failed);
    query.next();
    if (query.value(0).toString() == Utf8)
        return std::nullopt;
    Problem problem;
    problem.kind = Problem::Kind::Encoding;
    problem.encoding = query.value(0).toString();
    return problem;
}

// The version found refused when it is newer than this program's.
Outcome versionOutcome(Outcome outcome, int version)
{
    outcome.state.version = version;
    if (version > Version) {
        Problem newer;
        newer.kind = Problem::Kind::Newer;
        newer.version = version;
        outcome.problem = newer;
    }
    return outcome;
}

} // namespace

Outcome inspect(PostgresConnection &connection)
{
    Outcome outcome;
    if ((outcome.problem = checkEncoding(connection)))
        return outcome;
    std::optional<int> version;
    if ((outcome.problem = readVersion(connection, version)))
        return outcome;
    return versionOutcome(outcome, version.value_or(0));
}

Outcome ensure(PostgresConnection &connection, const QString &tool)
{
    Outcome outcome;
    if ((outcome.problem = checkEncoding(connection)))
        return outcome;

    std::optional<int> version;
    std::optional<Problem> problem;
    const auto failed = connection.transaction([&]() -> std::optional<PostgresProblem> {
        // Stations that start together wait here for the first to make the schema.
        if (auto locked = connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                                          {LockSpace, SchemaLock}))
            return locked;
        problem = readVersion(connection, version);
        if (problem || version)
            return {};
        for (const QString &statement : creation()) {
            if (auto refused = connection.exec(statement))
                return refused;
        }
        if (auto refused = connection.exec(
                QStringLiteral("INSERT INTO ostrel.schema_version (version, created_by) "
                               "VALUES (?, ?)"),
                {Version, tool}))
            return refused;
        version = Version;
        outcome.state.created = true;
        return {};
    });
    if (failed) {
        outcome.state.created = false;
        outcome.problem = serverProblem(*failed);
        return outcome;
    }
    if (problem) {
        outcome.problem = problem;
        return outcome;
    }
    return versionOutcome(outcome, *version);
}

std::optional<PostgresProblem> grantStationRights(PostgresConnection &connection,
                                                  const QString &role)
{
    const QString to = quotedIdentifier(role);
    const QStringList grants = {
        QStringLiteral("GRANT USAGE ON SCHEMA ostrel TO %1"),
        QStringLiteral("GRANT SELECT ON ostrel.schema_version TO %1"),
        QStringLiteral("GRANT SELECT, INSERT ON ostrel.plans, ostrel.plan_versions, "
                       "ostrel.entries TO %1"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE ON ostrel.units, ostrel.stations TO %1"),
    };
    return connection.transaction([&]() -> std::optional<PostgresProblem> {
        for (const QString &grant : grants) {
            if (auto refused = connection.exec(grant.arg(to)))
                return refused;
        }
        return {};
    });
}

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace PostgresSchema
