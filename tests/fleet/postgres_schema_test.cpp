// The ledger's schema on a real server: made once on first use whoever comes first, its version
// checked, a newer or foreign one refused, a station's role that needs no right to change or
// remove an entry, and entries that nobody can change, remove or put out of their chain.
#include "tests/fleet/PostgresLedgerTestSupport.h"

#include <QSignalSpy>
#include <QSqlDriver>

#include <latch>
#include <thread>

using namespace PostgresLedgerTest;

using PostgresSchemaTest = FreshDatabaseTest;

// Four threads stand in for four stations, each with a connection of its own, and call ensure() on
// the same empty database at nearly the same moment. A fifth call afterwards checks the ordinary
// case, where the tables are already there.
TEST_F(PostgresSchemaTest, MakesItsTablesOnFirstUseOnceWhoeverComesFirst)
{
    constexpr int Stations = 4;
    // The count equals the number of threads, so each thread waits until all four are connected.
    // Without it the time taken to connect would spread the ensure() calls out, and the first
    // could be done before the next began.
    std::latch ready(Stations);
    // Sized before the threads start, so that each thread writes only its own element and needs no
    // lock. The elements are read only after the joins.
    std::vector<PostgresSchema::Outcome> outcomes(Stations);
    std::vector<std::thread> threads;
    for (int i = 0; i < Stations; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The rest is captured by reference, which holds because the threads are joined
        // within this scope.
        threads.emplace_back([&, i] {
            PostgresConnection connection(QStringLiteral("ostrel-test"));
            if (connection.open(info(admin())))
                return;
            ready.arrive_and_wait();
            outcomes[i] = PostgresSchema::ensure(connection, Tool);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    int made = 0;
    for (const PostgresSchema::Outcome &outcome : outcomes) {
        EXPECT_EQ(outcome.problem, std::nullopt);
        EXPECT_EQ(outcome.state.version, PostgresSchema::Version);
        // The flag counts as 0 or 1, so outcomes of false, true, false, false give 1. A sum of 2
        // would mean that two stations each believed they had made the tables.
        made += outcome.state.created;
    }
    EXPECT_EQ(made, 1) << "one station made the tables, the others found them";

    PostgresConnection connection(QStringLiteral("ostrel-test"));
    ASSERT_EQ(connection.open(info(admin())), std::nullopt);
    const PostgresSchema::Outcome again = PostgresSchema::ensure(connection, Tool);
    EXPECT_EQ(again.problem, std::nullopt);
    EXPECT_FALSE(again.state.created);
    // The names are sorted and joined into one string, so a missing table and an extra one both
    // show. A table added to the schema has to be added here too, in its alphabetical place.
    EXPECT_EQ(m_server->value(QStringLiteral("SELECT string_agg(tablename, ',' ORDER BY "
                                             "tablename) FROM pg_tables WHERE schemaname = "
                                             "'ostrel'"),
                              m_database),
              QStringLiteral("entries,plan_versions,plans,schema_version,stations,units"));
    EXPECT_EQ(
        m_server->value(QStringLiteral("SELECT created_by FROM ostrel.schema_version"), m_database),
        Tool);
}

// Each refusal is provoked on a real database: a version row changed or deleted, a schema made by
// other hands, an unsuitable encoding, a role without the right to create. The kind of problem is
// compared each time, since a bare failure would not tell these apart.
TEST_F(PostgresSchemaTest, RefusesASchemaItCannotReadRight)
{
    using K = PostgresSchema::Problem::Kind;
    struct Row
    {
        const char *name;
        // Run as the server's superuser in the row's database after the schema was made
        // (made) or on an empty database.
        bool made;
        QString sql;
        K kind;
        int version;
    };
    // The newer version is written relative to the stored one and expected as Version + 1, so the
    // row still holds when Version is raised. The two foreign cases expect version 0.
    const QList<Row> rows = {
        {"a schema of a newer version", true,
         QStringLiteral("UPDATE ostrel.schema_version SET version = version + 1"), K::Newer,
         PostgresSchema::Version + 1},
        {"a schema named alike that this program did not make", false,
         QStringLiteral("CREATE SCHEMA ostrel; CREATE TABLE ostrel.units (n integer)"), K::Foreign,
         0},
        {"a schema whose version is gone", true,
         QStringLiteral("DELETE FROM ostrel.schema_version"), K::Foreign, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a database of its own, because the damage done by one row's statement
        // would otherwise still be there for the next.
        const QString database = m_server->createDatabase();
        PostgresConnection connection(QStringLiteral("ostrel-test"));
        ASSERT_EQ(connection.open(info(m_server->adminConnection(database))), std::nullopt);
        // The same connection makes the schema here and checks it again below, so the second
        // ensure() must read the version from the server anew to notice what the statement changed
        // in between.
        if (row.made)
            ASSERT_EQ(PostgresSchema::ensure(connection, Tool).problem, std::nullopt);
        ASSERT_TRUE(m_server->run(row.sql, database)) << qPrintable(m_server->problem());
        const PostgresSchema::Outcome outcome = PostgresSchema::ensure(connection, Tool);
        ASSERT_TRUE(outcome.problem.has_value());
        EXPECT_EQ(outcome.problem->kind, row.kind);
        EXPECT_EQ(outcome.problem->version, row.version);
        EXPECT_FALSE(outcome.state.created);
    }

    // A database that keeps text in another encoding would not keep an entry's bytes.
    ASSERT_TRUE(m_server->run(QStringLiteral("CREATE DATABASE ascii ENCODING 'SQL_ASCII' "
                                             "LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0")));
    // The database was copied from template0 because PostgreSQL does not let a copy of template1
    // take a different encoding, and the C locale goes with any encoding.
    PostgresConnection ascii(QStringLiteral("ostrel-test"));
    ASSERT_EQ(ascii.open(info(m_server->adminConnection(QStringLiteral("ascii")))), std::nullopt);
    const PostgresSchema::Outcome encoded = PostgresSchema::ensure(ascii, Tool);
    ASSERT_TRUE(encoded.problem.has_value());
    EXPECT_EQ(encoded.problem->kind, K::Encoding);
    EXPECT_EQ(encoded.problem->encoding, QStringLiteral("SQL_ASCII"));
    // The refusal must leave nothing behind: no schema of that name exists in the database
    // afterwards.
    EXPECT_EQ(m_server->value(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = "
                                             "'ostrel'"),
                              QStringLiteral("ascii")),
              u"0");

    // A role that may not make a schema is told so; the database's owner makes it once.
    ASSERT_TRUE(m_server->createRole(QStringLiteral("newcomer"), QStringLiteral("pw")));
    // This role connects to the test's own database, where nothing above has made the schema, so
    // ensure() has to try to create it and meets the server's refusal.
    PostgresConnection newcomer(QStringLiteral("ostrel-test"));
    ASSERT_EQ(
        newcomer.open(info(m_server->socketConnection(QStringLiteral("newcomer"), m_database))),
        std::nullopt);
    const PostgresSchema::Outcome refused = PostgresSchema::ensure(newcomer, Tool);
    ASSERT_TRUE(refused.problem.has_value());
    EXPECT_EQ(refused.problem->kind, K::Server);
    // The server's own refusal is carried inside the schema problem, so both levels are checked:
    // Server outside, NoRights within.
    EXPECT_EQ(refused.problem->server.kind, PostgresProblem::Kind::NoRights);
}

TEST_F(PostgresSchemaTest, AStationsRoleWorksAndNobodyChangesAnEntry)
{
    PostgresConnection owner(QStringLiteral("ostrel-test"));
    ASSERT_EQ(owner.open(info(admin())), std::nullopt);
    ASSERT_EQ(PostgresSchema::ensure(owner, Tool).problem, std::nullopt);
    ASSERT_TRUE(m_server->createRole(QStringLiteral("least"), QStringLiteral("pw")));
    // The tables and the role are made before this call, since PostgreSQL refuses a grant that
    // names a table or a role that does not exist.
    ASSERT_EQ(PostgresSchema::grantStationRights(owner, QStringLiteral("least")), std::nullopt);

    // Everything a station does, as the least-privileged role.
    PostgresConnection connection(QStringLiteral("ostrel-test"));
    ASSERT_EQ(
        connection.open(info(m_server->socketConnection(QStringLiteral("least"), m_database))),
        std::nullopt);
    // For this role ensure() only has to find the schema and check it, so it must succeed without
    // the right to create anything.
    const PostgresSchema::Outcome checked = PostgresSchema::ensure(connection, Tool);
    ASSERT_EQ(checked.problem, std::nullopt);
    EXPECT_FALSE(checked.state.created);
    PostgresLedgerDatabase ledger(connection);
    const TestPlan test = stationPlan(2);
    const PostgresPlanStored stored
        = ledger.storePlan(test.plan, test.content, QStringLiteral("north"),
                           QStringLiteral("net-1"), false, QStringLiteral("bench-1"));
    ASSERT_EQ(stored.problem, std::nullopt);
    const PostgresStation me = station(QStringLiteral("A"));
    ASSERT_EQ(ledger.registerStation(me, stored.plan.id, QStringLiteral("ttyUSB0"), Tool),
              std::nullopt);
    const PostgresClaimed claimed = ledger.claimNext(stored.plan.id, me);
    ASSERT_EQ(claimed.problem, std::nullopt);
    ASSERT_TRUE(claimed.claim.has_value());
    const QString unit = claimed.claim->unitKey;
    // The steps follow the life of a claim: the intent is appended while the claim is held, and
    // the outcome releases it. Swapped round, the intent would come after the claim was given up.
    for (const auto &[kind, step] :
         {std::pair{QStringLiteral("intent"), PostgresClaimStep{PostgresClaimStep::Kind::Hold}},
          std::pair{QStringLiteral("outcome"),
                    PostgresClaimStep{PostgresClaimStep::Kind::Release, true, false}}}) {
        const PostgresAppended appended
            = ledger.append(stored.plan.id, me, kind, unit, line(kind), step);
        EXPECT_EQ(appended.problem, std::nullopt);
        EXPECT_FALSE(appended.claimLost);
    }
    QStringList renewed;
    EXPECT_EQ(ledger.renew(me, &renewed), std::nullopt);
    EXPECT_EQ(ledger.endStation(me), std::nullopt);

    struct Row
    {
        const char *name;
        PostgresConnection &as;
        QString sql;
    };
    // The rows run after the two appends on purpose: a row-level trigger does not fire on an empty
    // table, so an UPDATE or DELETE there would pass without testing anything. PostgreSQL by
    // default lets an owner change its own tables, so the owner's rows show that the refusal does
    // not rest on missing grants alone. Setting line to itself is refused as well, though no value
    // would change.
    const QList<Row> rows = {
        {"the role may not change an entry", connection,
         QStringLiteral("UPDATE ostrel.entries SET kind = 'outcome'")},
        {"the role may not remove an entry", connection,
         QStringLiteral("DELETE FROM ostrel.entries")},
        {"the role may not empty the entries", connection,
         QStringLiteral("TRUNCATE ostrel.entries")},
        {"the role may not switch the entries' guard off", connection,
         QStringLiteral("ALTER TABLE ostrel.entries DISABLE TRIGGER entries_append_only")},
        {"the role may not remove a table", connection, QStringLiteral("DROP TABLE ostrel.units")},
        {"the role may not change the schema's version", connection,
         QStringLiteral("UPDATE ostrel.schema_version SET version = 9")},
        {"the owner may not change an entry either", owner,
         QStringLiteral("UPDATE ostrel.entries SET line = line")},
        {"the owner may not remove an entry", owner, QStringLiteral("DELETE FROM ostrel.entries")},
        {"the owner may not empty the entries", owner, QStringLiteral("TRUNCATE ostrel.entries")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto refused = row.as.exec(row.sql);
        ASSERT_TRUE(refused.has_value());
        // The kind matters as much as the failure, since a misspelt table name would fail too, but
        // for another reason.
        EXPECT_EQ(refused->kind, PostgresProblem::Kind::NoRights) << qPrintable(refused->detail);
    }
    // Had the first row's UPDATE gone through, this would read "outcome,outcome".
    EXPECT_EQ(m_server->value(QStringLiteral("SELECT string_agg(kind, ',' ORDER BY seq) FROM "
                                             "ostrel.entries"),
                              m_database),
              QStringLiteral("intent,outcome"));
}

TEST_F(PostgresSchemaTest, AnEntryOutOfItsChainIsRefused)
{
    PostgresConnection connection(QStringLiteral("ostrel-test"));
    ASSERT_EQ(connection.open(info(admin())), std::nullopt);
    ASSERT_EQ(PostgresSchema::ensure(connection, Tool).problem, std::nullopt);
    PostgresLedgerDatabase ledger(connection);
    const TestPlan test = stationPlan(1);
    const PostgresPlanStored stored = ledger.storePlan(test.plan, test.content, QStringLiteral("p"),
                                                       {}, false, QStringLiteral("bench-1"));
    ASSERT_EQ(stored.problem, std::nullopt);
    const PostgresStation me = station(QStringLiteral("A"));
    const PostgresAppended first = ledger.append(stored.plan.id, me, QStringLiteral("header"), {},
                                                 line(QStringLiteral("header")));
    ASSERT_EQ(first.problem, std::nullopt);
    EXPECT_EQ(first.head.seq, 0);

    // This goes to the table directly, past the ledger's append(). The text is bound twice, once
    // as the line and once to be hashed, so the entry's own hash is right and only the value a row
    // gets wrong can cause the refusal.
    const QString insert = QStringLiteral(
        "INSERT INTO ostrel.entries (plan_id, seq, line, sha256, prev_sha256, kind) "
        "VALUES (?, ?, ?, encode(sha256(convert_to(?, 'UTF8')), 'hex'), ?, 'outcome')");
    const QString text = QStringLiteral("{}");
    struct Row
    {
        const char *name;
        QString sql;
        QVariantList values;
    };
    // Each row breaks one rule and keeps the others. With the head at 0, the next entry must have
    // seq 1 and name the head's hash. The first row has seq 1 but another previous hash, the
    // second the right hash but seq 2, the third repeats seq 0 with a null previous hash, and the
    // fourth is in place but carries a hash that does not match its line.
    const QList<Row> rows = {
        {"an entry that names another hash before it",
         insert,
         {stored.plan.id, 1, text, text, QString(64, u'0')}},
        {"an entry that leaves a gap", insert, {stored.plan.id, 2, text, text, first.head.sha256}},
        {"a second start of the chain",
         insert,
         {stored.plan.id, 0, text, text, QVariant(QMetaType::fromType<QString>())}},
        {"an entry whose hash is not its own",
         QStringLiteral("INSERT INTO ostrel.entries (plan_id, seq, line, sha256, prev_sha256, "
                        "kind) VALUES (?, 1, '{}', ?, ?, 'outcome')"),
         {stored.plan.id, QString(64, u'0'), first.head.sha256}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto refused = connection.exec(row.sql, row.values);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->kind, PostgresProblem::Kind::Conflict) << qPrintable(refused->detail);
    }
    // A refused insert must not use up a place: the next proper append gets seq 1, directly after
    // the header at 0.
    const PostgresAppended next = ledger.append(stored.plan.id, me, QStringLiteral("outcome"), {},
                                                line(QStringLiteral("next")));
    ASSERT_EQ(next.problem, std::nullopt);
    EXPECT_EQ(next.head.seq, 1) << "the chain goes on where it was";
}

TEST_F(PostgresSchemaTest, EveryEntryIsAnnouncedWithItsPlan)
{
    PostgresConnection listener(QStringLiteral("ostrel-test"));
    ASSERT_EQ(listener.open(info(admin())), std::nullopt);
    ASSERT_EQ(PostgresSchema::ensure(listener, Tool).problem, std::nullopt);
    QSqlDriver *driver = listener.database().driver();
    // Subscribing comes before the append, because PostgreSQL delivers to a listener only what is
    // announced after it began to listen.
    ASSERT_TRUE(
        driver->subscribeToNotification(QString::fromLatin1(PostgresSchema::NotificationChannel)));
    // The signal's arguments are kept in order, so index 0 below is the channel's name and index 2
    // the payload.
    QSignalSpy announced(
        driver,
        qOverload<const QString &, QSqlDriver::NotificationSource, const QVariant &>(
            &QSqlDriver::notification));

    // The writer does not call ensure() itself; it relies on the listener having made the schema
    // in the same database.
    PostgresConnection writer(QStringLiteral("ostrel-test"));
    ASSERT_EQ(writer.open(info(admin())), std::nullopt);
    PostgresLedgerDatabase ledger(writer);
    const TestPlan test = stationPlan(1);
    const PostgresPlanStored stored = ledger.storePlan(test.plan, test.content, QStringLiteral("p"),
                                                       {}, false, QStringLiteral("bench-1"));
    ASSERT_EQ(stored.problem, std::nullopt);
    ASSERT_EQ(ledger
                  .append(stored.plan.id, station(QStringLiteral("A")), QStringLiteral("header"),
                          {}, line(QStringLiteral("h")))
                  .problem,
              std::nullopt);
    // The wait runs this thread's event loop, which the driver needs to notice the message on its
    // socket. It returns as soon as the signal comes, and fails after ten seconds.
    ASSERT_TRUE(announced.wait(10000));
    EXPECT_EQ(announced.first().at(0).toString(),
              QString::fromLatin1(PostgresSchema::NotificationChannel));
    // The payload is the plan's id as decimal text, so plan 7 is announced as "7".
    EXPECT_EQ(announced.first().at(2).toString(), QString::number(stored.plan.id));
}
