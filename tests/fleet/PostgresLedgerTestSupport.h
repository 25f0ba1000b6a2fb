#pragma once

#include "fleet/PostgresLedgerDatabase.h"
#include "fleet/PostgresSchema.h"
#include "tests/common/PostgresTestSupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

// Plans and ledgers for the tests of the ledger's tables.
namespace PostgresLedgerTest {

inline const QString Tool = QStringLiteral("ostrel-test 4.5.2.0");

// A plan and the bytes of its file: units "label:address" or "label:address:port".
struct TestPlan
{
    Plan plan;
    QByteArray content;
};

inline TestPlan plan(const QStringList &units, const QString &tag = {})
{
    TestPlan made;
    QStringList lines = {QStringLiteral("unit,address,port")};
    for (const QString &unit : units) {
        const QStringList parts = unit.split(u':');
        PlanUnit planned;
        planned.row = int(made.plan.units.size()) + 2;
        planned.unit = parts.at(0);
        planned.address = parts.at(1).toInt();
        planned.port = parts.value(2);
        made.plan.units.append(planned);
        lines << parts.join(u',');
    }
    // The tag makes files that differ only in their bytes.
    if (!tag.isEmpty())
        lines << QStringLiteral("# ") + tag;
    made.content = (lines.join(u'\n') + u'\n').toUtf8();
    made.plan.sha256 = QCryptographicHash::hash(made.content, QCryptographicHash::Sha256).toHex();
    made.plan.path = QStringLiteral("/plans/test.csv");
    return made;
}

// count station units "S-001".. at addresses from first.
inline TestPlan stationPlan(int count, int first = 1, const QString &tag = {})
{
    QStringList units;
    for (int i = 0; i < count; ++i)
        units << QStringLiteral("S-%1:%2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(first + i);
    return plan(units, tag);
}

inline PostgresConnectionInfo info(const QString &text)
{
    const PostgresConnectionInfo parsed = PostgresConnectionInfo::parse(text);
    EXPECT_TRUE(parsed.isValid()) << qPrintable(text);
    return parsed;
}

// A line that an entry of the chain could be: it names the hash before it.
inline std::function<QString(const PostgresChainHead &)> line(const QString &what)
{
    return [what](const PostgresChainHead &before) {
        return QStringLiteral(R"({"what":"%1","prev":"%2"})").arg(what, before.sha256);
    };
}

inline PostgresStation station(const QString &id, int leaseMs = 30000)
{
    return {id, QStringLiteral("host-") + id, leaseMs};
}

// Each test on a database of its own, on the test program's server.
class FreshDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = PostgresServer::shared();
        ASSERT_NE(m_server, nullptr) << qPrintable(PostgresServer::sharedProblem());
        m_database = m_server->createDatabase();
        ASSERT_FALSE(m_database.isEmpty()) << qPrintable(m_server->problem());
    }

    // The server's superuser on the test's database.
    QString admin() const { return m_server->adminConnection(m_database); }

    PostgresServer *m_server = nullptr;
    QString m_database;
};

} // namespace PostgresLedgerTest

inline void PrintTo(const PostgresPlanProblem &problem, std::ostream *out)
{
    *out << "plan problem " << int(problem.kind) << ' ';
    PrintTo(problem.server, out);
}

inline void PrintTo(const PostgresSchema::Problem &problem, std::ostream *out)
{
    *out << "schema problem " << int(problem.kind) << " version " << problem.version << ' ';
    PrintTo(problem.server, out);
}
