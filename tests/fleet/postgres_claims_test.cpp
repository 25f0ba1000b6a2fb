// Plans, claims and the chain in the ledger's tables on a real server: a plan stored once and
// known by name and file, an address once per network, every unit claimed by one station
// whatever their number, a claim whose lease ran out taken over with its unit in doubt, and
// entries read back in pages, chained.
#include "tests/fleet/PostgresLedgerTestSupport.h"

#include <QCryptographicHash>
#include <QSet>

#include <latch>
#include <mutex>
#include <thread>

using namespace PostgresLedgerTest;

namespace {

// The unit's key in the ledger, as the plan's label gives it.
QString key(const char *label)
{
    // Goes through the program's own function, so that the tests do not depend on how a key is
    // spelled.
    return PlanText::unitKey(QString::fromLatin1(label));
}

// Joins a connection and a ledger to the fresh database, and adds ways to look at the tables and
// change them past the ledger. What the ledger claims to have done can so be compared with what
// the tables hold.
class PostgresClaimsTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // A failed ASSERT in the base leaves only the base's SetUp. Going on from there would use
        // a server pointer that may be null.
        if (HasFatalFailure())
            return;
        // Calls here answer with an optional problem: nullopt is success.
        ASSERT_EQ(m_connection.open(info(admin())), std::nullopt);
        // Must come after opening and before any use of m_ledger, which works on the tables this
        // makes.
        ASSERT_EQ(PostgresSchema::ensure(m_connection, Tool).problem, std::nullopt);
    }

    // A changed file under a known name is refused unless the test passes true for changeAllowed.
    PostgresPlanStored store(const TestPlan &test, const QString &name, const QString &network = {},
                             bool changeAllowed = false)
    {
        return m_ledger.storePlan(test.plan, test.content, name, network, changeAllowed,
                                  QStringLiteral("bench-1"));
    }

    // The units' addresses of plan name as the ledger holds them now ("S-001:1,S-002:2").
    QString addresses(const QString &name)
    {
        // Asked of the server directly and not through m_ledger. The order is that of the plan's
        // units, and units without a position are left out.
        return m_server->value(
            QStringLiteral("SELECT string_agg(u.label || ':' || u.address, ',' ORDER BY "
                           "u.position) FROM ostrel.units u JOIN ostrel.plans p ON p.id = "
                           "u.plan_id WHERE p.name = '%1' AND u.position IS NOT NULL")
                .arg(name),
            m_database);
    }

    // Lets time pass for the station's claims: their leases run out now.
    void leasesRunOut(const PostgresStation &station)
    {
        // Moves the end of the leases one second into the past by the server's clock, so that no
        // test has to wait for the 30 seconds a test station's lease lasts by default.
        ASSERT_TRUE(m_server->run(QStringLiteral("UPDATE ostrel.units SET lease_until = "
                                                 "now() - interval '1 second' WHERE station = "
                                                 "'%1'")
                                      .arg(station.id),
                                  m_database));
    }

    QString holder(const QString &unit)
    {
        // Gives the station, or "-" for none, and whether the unit is done, as in "B true". It
        // looks for the unit's key in all plans, so it suits only tests that store a single plan.
        return m_server->value(
            QStringLiteral("SELECT coalesce(station, '-') || ' ' || done FROM ostrel.units "
                           "WHERE unit_key = '%1'")
                .arg(unit),
            m_database);
    }

    // Declared before m_ledger, which is built on it. Members are made in this order and destroyed
    // in the reverse one, so the ledger does not outlive its connection. It is opened only in
    // SetUp.
    PostgresConnection m_connection{QStringLiteral("ostrel-test")};
    PostgresLedgerDatabase m_ledger{m_connection};
};

} // namespace

TEST_F(PostgresClaimsTest, StoresAPlanOnceAndKnowsItByNameAndByFile)
{
    const TestPlan first = plan({QStringLiteral("R-001:1"), QStringLiteral("R-002:2")});
    const PostgresPlanStored made = store(first, QStringLiteral("north-2027"));
    ASSERT_EQ(made.problem, std::nullopt);
    EXPECT_TRUE(made.planCreated);
    EXPECT_TRUE(made.versionAdded);

    // Storing the same file under the same name again is no error and changes nothing: no plan, no
    // version, and the id is the one given before.
    const PostgresPlanStored again = store(first, QStringLiteral("north-2027"));
    ASSERT_EQ(again.problem, std::nullopt);
    EXPECT_FALSE(again.planCreated);
    EXPECT_FALSE(again.versionAdded);
    EXPECT_EQ(again.plan.id, made.plan.id);
    // The file is looked for before a plan is made of the new name. The answer carries the name
    // the plan already has, so a caller must use that and not the one it asked for.
    const PostgresPlanStored copied = store(first, QStringLiteral("copy-of-north"));
    ASSERT_EQ(copied.problem, std::nullopt);
    EXPECT_EQ(copied.plan.name, QStringLiteral("north-2027")) << "the same file is the same plan";

    // Another file under the same name: refused unless going on was asked for. The new version
    // may give two units each other's address.
    const TestPlan second
        = plan({QStringLiteral("R-001:2"), QStringLiteral("R-002:1"), QStringLiteral("R-003:3")});
    const PostgresPlanStored refused = store(second, QStringLiteral("north-2027"));
    ASSERT_TRUE(refused.problem.has_value());
    EXPECT_EQ(refused.problem->kind, PostgresPlanProblem::Kind::PlanChanged);
    // The refusal names the file that the ledger holds as the latest, so the caller can tell the
    // user what the new one differs from.
    EXPECT_EQ(refused.problem->latestSha256, first.plan.sha256);
    // The refusal has left the units as they were.
    EXPECT_EQ(addresses(QStringLiteral("north-2027")), QStringLiteral("R-001:1,R-002:2"));
    // R-001 goes from 1 to 2 and R-002 from 2 to 1. Written one unit at a time, the first would
    // take an address that the second still has, so the exchange has to count as a whole.
    const PostgresPlanStored changed = store(second, QStringLiteral("north-2027"), {}, true);
    ASSERT_EQ(changed.problem, std::nullopt);
    EXPECT_TRUE(changed.versionAdded);
    // A new version belongs to the same plan, so whatever refers to the plan by its id stays
    // valid.
    EXPECT_EQ(changed.plan.id, made.plan.id);
    EXPECT_EQ(addresses(QStringLiteral("north-2027")), QStringLiteral("R-001:2,R-002:1,R-003:3"));

    std::optional<PostgresProblem> problem;
    const auto byName = m_ledger.findPlan(QStringLiteral("north-2027"), problem);
    ASSERT_EQ(problem, std::nullopt);
    ASSERT_TRUE(byName.has_value());
    // A name leads to the latest version.
    EXPECT_EQ(byName->sha256, second.plan.sha256);
    EXPECT_EQ(byName->content, second.content) << "a station elsewhere runs it from the ledger";
    // A file leads to its own version, here the one that has since been replaced, with the bytes
    // of that version.
    const auto byFile = m_ledger.findPlanBySha256(first.plan.sha256, problem);
    ASSERT_TRUE(byFile.has_value());
    EXPECT_EQ(byFile->name, QStringLiteral("north-2027"));
    EXPECT_EQ(byFile->content, first.content);
    // No plan and no problem: an unknown name is an answer, not a failure. Callers have to look at
    // both to tell the two apart.
    EXPECT_FALSE(m_ledger.findPlan(QStringLiteral("south"), problem).has_value());
    EXPECT_EQ(problem, std::nullopt);
}

TEST_F(PostgresClaimsTest, GivesAnAddressOnceOnANetwork)
{
    using K = PostgresPlanProblem::Kind;
    // One step of a sequence in a single database: later rows meet the plans that earlier ones
    // left, so their order matters.
    struct Row
    {
        // Also the tag in the plan's file, which keeps the files of the rows apart.
        const char *name;
        QString plan;
        QString network;
        QStringList units;
        // Empty where the plan is to be stored.
        std::optional<K> kind;
        // In order of address, not of the plan's rows: V-3 at address 1 comes before V-2 at
        // address 3, though the plan lists V-2 first.
        QList<PostgresPlanProblem::Clash> clashes;
    };
    const QList<Row> rows = {
        {"the first plan on a network",
         QStringLiteral("a"),
         QStringLiteral("north"),
         {QStringLiteral("U-1:1"), QStringLiteral("U-2:2"), QStringLiteral("U-3:3")},
         {},
         {}},
        {"another plan giving one of its addresses on that network",
         QStringLiteral("b"),
         QStringLiteral("north"),
         {QStringLiteral("V-1:4"), QStringLiteral("V-2:3"), QStringLiteral("V-3:1")},
         K::NetworkClash,
         {{1, QStringLiteral("V-3"), QStringLiteral("a"), QStringLiteral("U-1")},
          {3, QStringLiteral("V-2"), QStringLiteral("a"), QStringLiteral("U-3")}}},
        {"the same addresses on another network",
         QStringLiteral("c"),
         QStringLiteral("south"),
         {QStringLiteral("V-1:1"), QStringLiteral("V-2:3")},
         {},
         {}},
        {"the same addresses in a plan that names no network",
         QStringLiteral("d"),
         {},
         {QStringLiteral("V-1:1"), QStringLiteral("V-2:3")},
         {},
         {}},
        {"a plan moved to another network",
         QStringLiteral("a"),
         QStringLiteral("south"),
         {QStringLiteral("U-1:7")},
         K::NetworkDiffers,
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Without the tag, plans "c" and "d" would be the same file, V-1 at 1 and V-2 at 3, and
        // the second would be answered with the first. Changes are allowed, so the last row is
        // refused for its network and not merely because plan "a" has another file.
        const PostgresPlanStored stored
            = store(plan(row.units, QString::fromLatin1(row.name)), row.plan, row.network, true);
        if (!row.kind) {
            EXPECT_EQ(stored.problem, std::nullopt);
            continue;
        }
        ASSERT_TRUE(stored.problem.has_value());
        EXPECT_EQ(stored.problem->kind, *row.kind);
        EXPECT_EQ(stored.problem->clashCount, row.clashes.size());
        // The loop below reads both lists by the same index, so it must not run when their lengths
        // differ.
        ASSERT_EQ(stored.problem->clashes.size(), row.clashes.size());
        for (qsizetype i = 0; i < row.clashes.size(); ++i) {
            EXPECT_EQ(stored.problem->clashes.at(i).address, row.clashes.at(i).address);
            EXPECT_EQ(stored.problem->clashes.at(i).unit, row.clashes.at(i).unit);
            EXPECT_EQ(stored.problem->clashes.at(i).otherPlan, row.clashes.at(i).otherPlan);
            EXPECT_EQ(stored.problem->clashes.at(i).otherUnit, row.clashes.at(i).otherUnit);
        }
        // The network named is the one the plan is on already, not the one asked for.
        if (*row.kind == K::NetworkDiffers)
            EXPECT_EQ(stored.problem->network, QStringLiteral("north"));
    }
    std::optional<PostgresProblem> problem;
    EXPECT_FALSE(m_ledger.findPlan(QStringLiteral("b"), problem).has_value())
        << "a plan refused leaves nothing behind";
    // The refused move did not bring in its address 7, nor drop the two units that its file leaves
    // out.
    EXPECT_EQ(addresses(QStringLiteral("a")), QStringLiteral("U-1:1,U-2:2,U-3:3"));
}

TEST_F(PostgresClaimsTest, StationsClaimEveryUnitOnceWhateverTheirNumber)
{
    QStringList units;
    // Forty units without a port, at addresses 1 to 40, which any station may take.
    for (int i = 1; i <= 40; ++i)
        units << QStringLiteral("S-%1:%2").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    // Four more with a port, at addresses 101 to 104. They are bound, and claimNext must pass them
    // by.
    for (int i = 1; i <= 4; ++i)
        units << QStringLiteral("B-%1:%2:tcp://127.0.0.1:%3").arg(i).arg(100 + i).arg(4000 + i);
    const PostgresPlanStored stored = store(plan(units), QStringLiteral("line-1"));
    ASSERT_EQ(stored.problem, std::nullopt);

    constexpr int Stations = 8;
    // Holds the stations back until all eight are registered, so that they start claiming together
    // and really compete for the same units.
    std::latch ready(Stations);
    // Guards worked and failures, which all the threads add to.
    std::mutex mutex;
    QStringList worked;
    QStringList failures;
    std::vector<std::thread> threads;
    for (int i = 0; i < Stations; ++i) {
        // The index is copied, since the loop goes on changing it while the thread runs; the rest
        // is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            const auto fail = [&](const QString &what) {
                std::lock_guard lock(mutex);
                failures << what;
            };
            // A connection and a ledger for each station, as if they were programs of their own;
            // only the database is shared.
            PostgresConnection connection(QStringLiteral("ostrel-test"));
            if (connection.open(info(admin())))
                return fail(QStringLiteral("no connection"));
            PostgresLedgerDatabase ledger(connection);
            const PostgresStation me = station(QStringLiteral("station-%1").arg(i));
            if (ledger.registerStation(me, stored.plan.id, {}, Tool))
                return fail(QStringLiteral("not registered"));
            ready.arrive_and_wait();
            for (;;) {
                const PostgresClaimed claimed = ledger.claimNext(stored.plan.id, me);
                if (claimed.problem)
                    return fail(claimed.problem->detail);
                // No claim and no problem means that nothing is left for this station, which is
                // the only regular way out of the loop.
                if (!claimed.claim)
                    return;
                const QString unit = claimed.claim->unitKey;
                // Hold keeps the claim after the entry, as the unit is still to be worked on.
                const PostgresAppended intent
                    = ledger.append(stored.plan.id, me, QStringLiteral("intent"), unit,
                                    line(me.id + u' ' + unit), {PostgresClaimStep::Kind::Hold});
                // Release gives the claim up with the entry. The two flags say done and failed:
                // done here, so the unit is not handed out again.
                const PostgresAppended outcome = ledger.append(
                    stored.plan.id, me, QStringLiteral("outcome"), unit, line(me.id + u' ' + unit),
                    {PostgresClaimStep::Kind::Release, true, false});
                std::lock_guard lock(mutex);
                // A lost claim is not reported as a problem, so both have to be looked at. No
                // lease should run out in this test, and a lost claim would mean that two stations
                // had the same unit.
                if (intent.problem || outcome.problem || intent.claimLost || outcome.claimLost)
                    failures << unit;
                worked << unit;
            }
        });
    }
    // After this no other thread touches the lists, and they are read without the lock.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u' '));
    EXPECT_EQ(worked.size(), 40);
    // A unit claimed twice would be in the list twice but in the set once, so both have to count
    // 40.
    const QSet<QString> once(worked.cbegin(), worked.cend());
    EXPECT_EQ(once.size(), 40) << "no unit was claimed twice";
    for (const QString &unit : worked)
        EXPECT_TRUE(unit.startsWith(key("S-"))) << "a bound unit is claimed by name only";

    // One chain for the plan, whole: every entry follows the one before it, and each unit's
    // intent and outcome come from the station that claimed it.
    qint64 expected = 0;
    QString before;
    // The station that announced each unit, filled as the chain is read, to be compared when the
    // unit's outcome comes.
    QHash<QString, QString> intentBy;
    int outcomes = 0;
    // Reading starts after the sequence number given, so -1 includes entry 0.
    ASSERT_EQ(m_ledger.forEachEntry(stored.plan.id, -1,
                                    [&](const PostgresEntry &entry) {
                                        // Numbers run from 0 without a gap, even though eight
                                        // stations appended at the same time.
                                        EXPECT_EQ(entry.seq, expected++);
                                        // Empty at the first entry, which has none before it.
                                        // After that, two entries that followed the same
                                        // predecessor would show here.
                                        EXPECT_EQ(entry.previousSha256, before);
                                        // The hash covers the entry's line in UTF-8, and that line
                                        // names the hash before it, so altering an old line would
                                        // break all the links after it.
                                        EXPECT_EQ(
                                            entry.sha256,
                                            QString::fromLatin1(
                                                QCryptographicHash::hash(entry.line.toUtf8(),
                                                                         QCryptographicHash::Sha256)
                                                    .toHex()));
                                        before = entry.sha256;
                                        if (entry.kind == u"intent") {
                                            intentBy[entry.unitKey] = entry.station;
                                        } else {
                                            ++outcomes;
                                            // An outcome whose intent has not been read yet finds
                                            // an empty station and fails too, so this also checks
                                            // the order of the two.
                                            EXPECT_EQ(intentBy.value(entry.unitKey), entry.station);
                                        }
                                        return true;
                                    }),
              std::nullopt);
    // Two entries for each of the 40 units.
    EXPECT_EQ(expected, 80);
    EXPECT_EQ(outcomes, 40);
    std::optional<PostgresProblem> problem;
    const PostgresPlanProgress progress
        = m_ledger.progress(stored.plan.id, station(QStringLiteral("station-0")), problem);
    EXPECT_EQ(progress.units, 44);
    EXPECT_EQ(progress.done, 40);
    EXPECT_EQ(progress.claimed, 0);
    // The four bound units are neither done nor claimed, yet they do not count: claimable means
    // what claimNext would give to this station.
    EXPECT_EQ(progress.claimable, 0);
}

TEST_F(PostgresClaimsTest, AClaimWhoseLeaseRanOutIsTakenOverWithItsUnitInDoubt)
{
    const PostgresPlanStored stored = store(stationPlan(2), QStringLiteral("p"));
    ASSERT_EQ(stored.problem, std::nullopt);
    const qint64 id = stored.plan.id;
    const PostgresStation a = station(QStringLiteral("A"));
    const PostgresStation b = station(QStringLiteral("B"));
    ASSERT_EQ(m_ledger.registerStation(a, id, {}, Tool), std::nullopt);
    ASSERT_EQ(m_ledger.registerStation(b, id, {}, Tool), std::nullopt);

    const PostgresClaimed taken = m_ledger.claimNext(id, a);
    ASSERT_TRUE(taken.claim.has_value());
    EXPECT_EQ(taken.claim->unitKey, key("S-001"));
    // Nobody had the unit before and the chain says nothing of it, so the station can start on it
    // without checking anything first.
    EXPECT_TRUE(taken.claim->previousStation.isEmpty());
    EXPECT_TRUE(taken.claim->lastKind.isEmpty());
    // Kept as a function, because the line depends on the entry before it. The test calls it again
    // further down to work out the text that B must be given.
    const auto intentLine = line(QStringLiteral("A writes S-001"));
    const PostgresAppended intent = m_ledger.append(id, a, QStringLiteral("intent"), key("S-001"),
                                                    intentLine, {PostgresClaimStep::Kind::Hold});
    ASSERT_EQ(intent.problem, std::nullopt);
    ASSERT_FALSE(intent.claimLost);
    QStringList renewed;
    // Gives the keys of the units whose leases were extended, which is how a station learns what
    // it still holds.
    ASSERT_EQ(m_ledger.renew(a, &renewed), std::nullopt);
    EXPECT_EQ(renewed, QStringList{key("S-001")});
    EXPECT_FALSE(m_ledger.claimUnit(id, key("S-001"), b, false).claim.has_value())
        << "a claim held is nobody else's";

    // A stops answering; its lease runs out.
    leasesRunOut(a);
    // Emptied so that the key from the first renewal cannot be taken for an answer to the second.
    renewed.clear();
    ASSERT_EQ(m_ledger.renew(a, &renewed), std::nullopt);
    EXPECT_TRUE(renewed.isEmpty()) << "a lease that ran out is not renewed";
    const PostgresClaimed doubt = m_ledger.claimNext(id, b);
    ASSERT_TRUE(doubt.claim.has_value());
    // S-001 and not S-002, although S-002 has never been claimed: a unit whose lease ran out takes
    // its place in the plan's order again.
    EXPECT_EQ(doubt.claim->unitKey, key("S-001"));
    EXPECT_EQ(doubt.claim->previousStation, QStringLiteral("A"));
    // An intent with no outcome after it: A may or may not have written the unit, so B has to find
    // out its state before doing anything to it.
    EXPECT_EQ(doubt.claim->lastKind, QStringLiteral("intent")) << "the unit is in doubt";
    // The intent was the plan's first entry, with no hash before it, so the function gives the
    // same line for a default head. With an earlier entry in the chain this would no longer match.
    EXPECT_EQ(doubt.claim->lastLine, intentLine({}));

    // A, back, can no longer write the unit: its intent is refused, nothing appended. What
    // it found is still a fact and is appended; the unit stays B's.
    const PostgresAppended late
        = m_ledger.append(id, a, QStringLiteral("intent"), key("S-001"),
                          line(QStringLiteral("A again")), {PostgresClaimStep::Kind::Hold});
    // The call itself went well; only claimLost tells A that it must leave the unit alone.
    EXPECT_EQ(late.problem, std::nullopt);
    EXPECT_TRUE(late.claimLost);
    std::optional<PostgresProblem> problem;
    // The head is still A's first intent, so the refused one has left no trace in the chain.
    EXPECT_EQ(m_ledger.head(id, problem).seq, intent.head.seq);
    const PostgresAppended found = m_ledger.append(id, a, QStringLiteral("outcome"), key("S-001"),
                                                   line(QStringLiteral("A found")),
                                                   {PostgresClaimStep::Kind::Release, true, false});
    EXPECT_EQ(found.problem, std::nullopt);
    // Set although the entry was appended: with Release, claimLost means that the claim was not
    // A's to give up, not that the entry was refused.
    EXPECT_TRUE(found.claimLost);
    EXPECT_EQ(found.head.seq, intent.head.seq + 1);
    // A's outcome marks the unit as done, but the station stays B, whose claim only B can release.
    EXPECT_EQ(holder(key("S-001")), QStringLiteral("B true"));

    const PostgresAppended checked = m_ledger.append(
        id, b, QStringLiteral("outcome"), key("S-001"), line(QStringLiteral("B read")),
        {PostgresClaimStep::Kind::Release, true, false});
    EXPECT_EQ(checked.problem, std::nullopt);
    EXPECT_FALSE(checked.claimLost);
    // The same step from the holder does clear the station.
    EXPECT_EQ(holder(key("S-001")), QStringLiteral("- true"));
}

TEST_F(PostgresClaimsTest, BoundUnitsGoByNameAndAFailedUnitWaitsForALaterStation)
{
    const PostgresPlanStored stored
        = store(plan({QStringLiteral("S-001:1"), QStringLiteral("S-002:2"),
                      QStringLiteral("B-001:10:tcp://127.0.0.1:4001")}),
                QStringLiteral("p"));
    ASSERT_EQ(stored.problem, std::nullopt);
    const qint64 id = stored.plan.id;
    const PostgresStation a = station(QStringLiteral("A"));
    const PostgresStation b = station(QStringLiteral("B"));
    ASSERT_EQ(m_ledger.registerStation(a, id, {}, Tool), std::nullopt);
    ASSERT_EQ(m_ledger.registerStation(b, id, {}, Tool), std::nullopt);

    // Peeking names the unit without taking it, so the claim that follows gets the same one.
    EXPECT_EQ(m_ledger.peekNext(id, a).claim->unitKey, key("S-001"));
    EXPECT_EQ(m_ledger.claimNext(id, a).claim->unitKey, key("S-001"));
    // A station may hold several claims at once; A still has S-001.
    EXPECT_EQ(m_ledger.claimNext(id, a).claim->unitKey, key("S-002"));
    EXPECT_FALSE(m_ledger.claimNext(id, b).claim.has_value()) << "bound units go by name";
    // The last argument asks for a unit to be redone even if it is done, which is not wanted here.
    EXPECT_TRUE(m_ledger.claimUnit(id, key("B-001"), b, false).claim.has_value());
    EXPECT_FALSE(m_ledger.claimUnit(id, key("B-001"), a, false).claim.has_value());
    EXPECT_TRUE(m_ledger.claimUnit(id, key("B-001"), b, false).claim.has_value())
        << "the holder may claim its unit again";

    std::optional<PostgresProblem> problem;
    PostgresPlanProgress progress = m_ledger.progress(id, a, problem);
    EXPECT_EQ(progress.units, 3);
    // S-001 and S-002 by A, B-001 by B.
    EXPECT_EQ(progress.claimed, 3);
    EXPECT_EQ(progress.claimable, 0);

    // S-001 fails and S-002 is done: stations that were there pass S-001 by.
    ASSERT_EQ(m_ledger
                  .append(id, a, QStringLiteral("outcome"), key("S-001"),
                          line(QStringLiteral("failed")),
                          {PostgresClaimStep::Kind::Release, false, true})
                  .problem,
              std::nullopt);
    ASSERT_EQ(m_ledger
                  .append(id, a, QStringLiteral("outcome"), key("S-002"),
                          line(QStringLiteral("done")),
                          {PostgresClaimStep::Kind::Release, true, false})
                  .problem,
              std::nullopt);
    // A and B were both registered before the failure, so neither is offered S-001 again.
    // Otherwise a station would get the same failing unit back without end.
    EXPECT_FALSE(m_ledger.claimNext(id, a).claim.has_value());
    EXPECT_FALSE(m_ledger.peekNext(id, b).claim.has_value());
    progress = m_ledger.progress(id, a, problem);
    EXPECT_EQ(progress.done, 1);
    // B-001, which B still holds; the two outcomes have released the claims of A.
    EXPECT_EQ(progress.claimed, 1);
    // S-001 is free and not done, but progress counts for the station that asks, and A is past it.
    EXPECT_EQ(progress.claimable, 0);

    const PostgresStation later = station(QStringLiteral("C"));
    // Registering after the failure is what makes the difference: S-001 is claimable for C while
    // it is not for A or B.
    ASSERT_EQ(m_ledger.registerStation(later, id, {}, Tool), std::nullopt);
    EXPECT_EQ(m_ledger.progress(id, later, problem).claimable, 1);
    const PostgresClaimed retried = m_ledger.claimNext(id, later);
    ASSERT_TRUE(retried.claim.has_value());
    EXPECT_EQ(retried.claim->unitKey, key("S-001"));
    // The last entry is an outcome, not an intent, so the unit is known to have failed and is not
    // in doubt.
    EXPECT_EQ(retried.claim->lastKind, QStringLiteral("outcome"));

    // A done unit is claimed again only to be redone.
    EXPECT_FALSE(m_ledger.claimUnit(id, key("S-002"), later, false).claim.has_value());
    EXPECT_TRUE(m_ledger.claimUnit(id, key("S-002"), later, true).claim.has_value());

    // A station that ends gives its claims back.
    ASSERT_EQ(m_ledger.endStation(later), std::nullopt);
    // Only the claim is given back: S-001 is as undone as before, and a later station can take it.
    EXPECT_EQ(holder(key("S-001")), QStringLiteral("- false"));
    // Claimed to be redone and given back without an outcome, the unit still counts as done.
    EXPECT_EQ(holder(key("S-002")), QStringLiteral("- true"));
}

TEST_F(PostgresClaimsTest, ReadsEntriesInPagesFromAnyPoint)
{
    const PostgresPlanStored stored = store(stationPlan(1), QStringLiteral("p"));
    ASSERT_EQ(stored.problem, std::nullopt);
    // Not registered: these entries name no unit and take no step on a claim, and they are
    // appended all the same.
    const PostgresStation me = station(QStringLiteral("A"));
    // Two full pages and a part of a third, so reading has to cross the edge of a page twice and
    // end within one.
    const int count = PostgresLedgerDatabase::EntryPage * 2 + 5;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(
            m_ledger
                .append(stored.plan.id, me, QStringLiteral("outcome"), {}, line(QString::number(i)))
                .problem,
            std::nullopt);
    }
    // Collects the numbers of the entries after the given one, and asks to stop once it has stopAt
    // of them.
    const auto seqsAfter = [&](qint64 after, int stopAt) {
        QList<qint64> seqs;
        EXPECT_EQ(m_ledger.forEachEntry(stored.plan.id, after,
                                        [&](const PostgresEntry &entry) {
                                            seqs << entry.seq;
                                            // False ends the reading; the entry just added is
                                            // still part of the result.
                                            return seqs.size() < stopAt;
                                        }),
                  std::nullopt);
        return seqs;
    };
    // The limit is one more than there are entries, so it cannot be what ends the reading, and an
    // entry delivered twice would show in the size.
    const QList<qint64> all = seqsAfter(-1, count + 1);
    ASSERT_EQ(all.size(), count);
    EXPECT_EQ(all.first(), 0);
    EXPECT_EQ(all.last(), count - 1);
    const QList<qint64> rest = seqsAfter(PostgresLedgerDatabase::EntryPage, count);
    // The entry given is itself left out. With pages of P entries there are 2P + 5, numbered from
    // 0; those after number P are P + 1 to 2P + 4, which makes P + 4.
    EXPECT_EQ(rest.size(), count - PostgresLedgerDatabase::EntryPage - 1);
    EXPECT_EQ(rest.first(), PostgresLedgerDatabase::EntryPage + 1);
    EXPECT_EQ(seqsAfter(-1, 3).size(), 3) << "a reader that has enough stops the reading";
}
