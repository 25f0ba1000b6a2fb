// Times the ledger's transactions on a PostgreSQL server of its own on loopback (a real cluster,
// commits on disk): per unit, the claim, the intent and the outcome as one station and as eight
// stations working one plan of 512 units at once (median and 99th percentile), and reading a
// plan of 100,000 entries back in pages once the server's upkeep (VACUUM) has been over them, as
// over any ledger that has been there a while. Prints the figures beside their targets; it judges
// nothing for the tests.
#include "fleet/PostgresLedgerDatabase.h"
#include "fleet/PostgresSchema.h"
#include "tests/common/PostgresServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The titles in main and the fill statement spell out 512 and eight, so a change to Units or
// Stations has to be made there too.
constexpr int Units = 512;
constexpr int Stations = 8;
constexpr int ReportEntries = 100000;
constexpr double UnitTargetMs = 10;
constexpr double ReportTargetS = 2;
constexpr int ReadRounds = 3;
const QString Tool = QStringLiteral("ostrel-ledger-bench");
// About the length of a real entry's line: the unit's values before, planned and after, and
// its facts.
const int LineLength = 600;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Durations in milliseconds, one element per finished unit, at the same index in all four lists.
// Each station fills a Times of its own, and add joins them afterwards.
struct Times
{
    std::vector<double> claim;
    std::vector<double> intent;
    std::vector<double> outcome;
    std::vector<double> unit;

    void add(const Times &other)
    {
        for (auto [into, from] : {std::pair{&claim, &other.claim},
                                  {&intent, &other.intent},
                                  {&outcome, &other.outcome},
                                  {&unit, &other.unit}})
            into->insert(into->end(), from->begin(), from->end());
    }
};

// Takes the element at rank share * n of a sorted copy, without interpolation; an empty list gives
// 0. With 512 values, 0.5 picks index 256 and 0.99 index 506 (506.88 cut off). The cap at size - 1
// keeps a share of 1 inside the list.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = size_t(std::min<double>(values.size() - 1, share * double(values.size())));
    return values[at];
}

// Builds a plan of Units units and, in content, the text that lists them, whose SHA-256 the plan
// carries. The units are the same on each call, so it is the tag line that gives each run's plan a
// different hash.
Plan stationPlan(const QString &tag, QByteArray &content)
{
    Plan plan;
    QStringList lines = {QStringLiteral("unit,address"), QStringLiteral("# ") + tag};
    for (int i = 0; i < Units; ++i) {
        PlanUnit unit;
        unit.row = i + 2;
        unit.unit = QStringLiteral("U-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        unit.address = i + 1;
        plan.units.append(unit);
        lines << QStringLiteral("%1,%2").arg(unit.unit).arg(unit.address);
    }
    content = lines.join(u'\n').toUtf8();
    plan.sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    return plan;
}

// Makes the function that writes an entry's line once the chain head is known: the head's hash
// goes into prev, which ties the line to the entry before it. what is captured by value because
// the function outlives this call.
std::function<QString(const PostgresChainHead &)> lineOf(const QString &what)
{
    return [what](const PostgresChainHead &before) {
        QString line
            = QStringLiteral(R"({"what":"%1","prev":"%2","pad":")").arg(what, before.sha256);
        // The 2 leaves room for the closing quote and brace: after 100 characters, 498 x's bring
        // the line to 600. A line that is already too long gets no padding.
        line += QString(std::max<qsizetype>(0, LineLength - line.size() - 2), u'x');
        return line + QStringLiteral("\"}");
    };
}

// True means no problem, so a caller can leave on false with the message already printed.
bool check(const std::optional<PostgresProblem> &problem, const char *what)
{
    if (!problem)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(problem->detail));
    return false;
}

// One station working through the plan until nothing is left to claim.
bool work(const QString &connection, qint64 planId, const QString &id, Times &times)
{
    // Each station runs on its own thread and opens its own connection, so the threads share none
    // and the server sees separate clients.
    PostgresConnection link(Tool);
    if (!check(link.open(PostgresConnectionInfo::parse(connection)), "connect"))
        return false;
    PostgresLedgerDatabase ledger(link);
    const PostgresStation station{id, QStringLiteral("bench"), 30000};
    if (!check(ledger.registerStation(station, planId, {}, Tool), "register"))
        return false;
    for (;;) {
        const Clock::time_point start = Clock::now();
        const PostgresClaimed claimed = ledger.claimNext(planId, station);
        const Clock::time_point claimedAt = Clock::now();
        if (!check(claimed.problem, "claim"))
            return false;
        // Neither a problem nor a claim: the station's normal end.
        if (!claimed.claim)
            return true;
        const QString unit = claimed.claim->unitKey;
        const PostgresAppended intent
            = ledger.append(planId, station, QStringLiteral("intent"), unit, lineOf(unit),
                            {PostgresClaimStep::Kind::Hold});
        const Clock::time_point intendedAt = Clock::now();
        const PostgresAppended outcome
            = ledger.append(planId, station, QStringLiteral("outcome"), unit, lineOf(unit),
                            {PostgresClaimStep::Kind::Release, true, false});
        const Clock::time_point end = Clock::now();
        // Both appends are checked after the last clock reading, which keeps the checks out of the
        // measured times.
        if (!check(intent.problem, "intent") || !check(outcome.problem, "outcome"))
            return false;
        // Each step starts at the clock reading that ended the one before, so claim, intent and
        // outcome add up to unit.
        times.claim.push_back(msBetween(start, claimedAt));
        times.intent.push_back(msBetween(claimedAt, intendedAt));
        times.outcome.push_back(msBetween(intendedAt, end));
        times.unit.push_back(msBetween(start, end));
    }
}

// Stores a plan for tag, lets the given number of station threads work through it and gathers
// their times into all, which has to be empty on entry. True only when no station failed and
// exactly Units units were timed, so a total that is short or too high fails the run as well.
bool stationsRun(PostgresServer &server, PostgresLedgerDatabase &ledger, int stations,
                 const QString &tag, Times &all)
{
    QByteArray content;
    const Plan plan = stationPlan(tag, content);
    const PostgresPlanStored stored
        = ledger.storePlan(plan, content, tag, {}, false, QStringLiteral("bench"));
    if (stored.problem) {
        std::fprintf(stderr, "plan: %s\n", qPrintable(stored.problem->server.detail));
        return false;
    }
    const QString connection = server.adminConnection(QStringLiteral("ledger"));
    // Sized before the first thread starts and not resized after, so each thread can write to its
    // own element without a lock.
    std::vector<Times> times(static_cast<size_t>(stations));
    std::vector<std::thread> threads;
    std::atomic<bool> ok{true};
    for (int i = 0; i < stations; ++i) {
        // i is captured by value because the loop changes it while threads are running. The rest
        // is captured by reference, which holds because all threads are joined before these
        // variables go away.
        threads.emplace_back([&, i] {
            if (!work(connection, stored.plan.id, QStringLiteral("%1-%2").arg(tag).arg(i),
                      times[size_t(i)]))
                ok = false;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Read only after the joins, when no thread writes to its element any more.
    for (const Times &each : times)
        all.add(each);
    return ok && all.unit.size() == size_t(Units);
}

// The row for claim + intent + outcome is worked out from the whole time of each unit, not by
// adding the rows above it: medians and percentiles of the parts do not add up to those of the
// whole.
void printTimes(const char *title, const Times &times)
{
    std::printf("%s (%zu units)\n", title, times.unit.size());
    for (auto [name, values] : {std::pair{"claim", &times.claim},
                                {"intent", &times.intent},
                                {"outcome", &times.outcome},
                                {"claim + intent + outcome", &times.unit}})
        std::printf("  %-26s median %6.2f ms   p99 %6.2f ms\n", name, percentile(*values, 0.5),
                    percentile(*values, 0.99));
    std::printf("  target: claim + intent + outcome at most %.0f ms per unit\n", UnitTargetMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PostgresServer server({.durable = true});
    if (!server.start() || !server.run(QStringLiteral("CREATE DATABASE ledger"))) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.problem()));
        return 1;
    }
    PostgresConnection connection(Tool);
    if (!check(connection.open(
                   PostgresConnectionInfo::parse(server.adminConnection(QStringLiteral("ledger")))),
               "connect"))
        return 1;
    const PostgresSchema::Outcome schema = PostgresSchema::ensure(connection, Tool);
    if (schema.problem) {
        std::fprintf(stderr, "schema: %d\n", int(schema.problem->kind));
        return 1;
    }
    PostgresLedgerDatabase ledger(connection);
    std::printf("PostgreSQL %d on loopback (Unix socket), commits on disk\n\n",
                connection.facts().serverVersion);

    Times alone;
    if (!stationsRun(server, ledger, 1, QStringLiteral("alone"), alone))
        return 1;
    printTimes("one station, one plan of 512 units", alone);
    Times together;
    if (!stationsRun(server, ledger, Stations, QStringLiteral("together"), together))
        return 1;
    printTimes("eight stations at once on one plan of 512 units, doing nothing but the ledger's "
               "work\n(the appends to one plan's chain take turns)",
               together);

    // A long plan, its chain made by the server itself, then read back as a report reads it.
    QByteArray content;
    // This plan has 512 units like the others; its length comes from the entries inserted below.
    const Plan plan = stationPlan(QStringLiteral("long"), content);
    const PostgresPlanStored stored = ledger.storePlan(plan, content, QStringLiteral("long"), {},
                                                       false, QStringLiteral("bench"));
    if (stored.problem)
        return 1;
    // Each pass hashes its line and carries the hash over as prev for the next, so the order of
    // the loop is the order of the chain. The first entry has no predecessor: its line gets an
    // empty prev, its prev_sha256 is NULL. arg fills only %1 to %3; each %s is left for the
    // server's format().
    const QString fill = QStringLiteral(
        "DO $$ DECLARE prev text; line text; hash text; BEGIN "
        "FOR i IN 0..%1 LOOP "
        "line := format('{\"n\":%s,\"prev\":\"%s\",\"pad\":\"%s\"}', i, "
        "coalesce(prev, ''), repeat('x', %2)); "
        "hash := encode(sha256(convert_to(line, 'UTF8')), 'hex'); "
        "INSERT INTO ostrel.entries (plan_id, seq, line, sha256, prev_sha256, kind, unit_key) "
        "VALUES (%3, i, line, hash, prev, 'outcome', 'u-' || (i % 512)); "
        "prev := hash; END LOOP; END $$");
    // The loop includes its upper bound, so 0 to 99999 makes 100,000 entries. The 100 taken off
    // LineLength leaves room for the rest of the line: the last entry has 500 x's and 94 other
    // characters, 594 in all.
    if (!server.run(fill.arg(ReportEntries - 1).arg(LineLength - 100).arg(stored.plan.id),
                    QStringLiteral("ledger"))) {
        std::fprintf(stderr, "fill: %s\n", qPrintable(server.problem()));
        return 1;
    }
    // As a ledger that has been there a while is: the server's own upkeep done.
    if (!server.run(QStringLiteral("VACUUM ANALYZE ostrel.entries"), QStringLiteral("ledger")))
        return 1;
    // Each round prints its own figure, so a slow first read stays visible instead of vanishing in
    // a median.
    for (int round = 1; round <= ReadRounds; ++round) {
        const Clock::time_point start = Clock::now();
        qint64 read = 0;
        qint64 bytes = 0;
        if (!check(ledger.forEachEntry(stored.plan.id, -1,
                                       [&](const PostgresEntry &entry) {
                                           // Counted as entries arrive, so the printed figures
                                           // show what was really read, not what the fill was
                                           // meant to insert. The conversion to UTF-8 falls within
                                           // the measured time.
                                           ++read;
                                           bytes += entry.line.toUtf8().size();
                                           return true;
                                       }),
                   "read"))
            return 1;
        const double seconds = msBetween(start, Clock::now()) / 1000;
        std::printf("%sreading a plan of %lld entries (%.1f MiB of lines) in pages of %d: %.2f s "
                    "(target for the whole report: at most %.0f s)\n",
                    round == 1 ? "\n" : "", static_cast<long long>(read),
                    double(bytes) / (1024 * 1024), PostgresLedgerDatabase::EntryPage, seconds,
                    ReportTargetS);
    }
    return 0;
}
