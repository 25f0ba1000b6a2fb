#pragma once

#include "fleet/PostgresConnection.h"
#include "tests/common/PostgresServer.h"

#include <gtest/gtest.h>

#include <ostream>

// A failed statement as a failing check shows it.
inline void PrintTo(const PostgresProblem &problem, std::ostream *out)
{
    *out << "problem " << int(problem.kind) << " [" << qPrintable(problem.sqlState) << "] "
         << qPrintable(problem.detail);
}

// The test program's PostgreSQL server, started by the first test that asks for it and stopped
// when the tests end. A server that cannot start fails the test that asked (with why): the
// ledger's tests never pass by skipping.
namespace PostgresTestSupport {

class SharedServerEnd : public ::testing::Environment
{
public:
    void TearDown() override { PostgresServer::stopShared(); }
};

inline const ::testing::Environment *const sharedServerEnd
    = ::testing::AddGlobalTestEnvironment(new SharedServerEnd);

} // namespace PostgresTestSupport

#define OSTREL_SHARED_POSTGRES(server)                                                             \
    PostgresServer *server = PostgresServer::shared();                                             \
    ASSERT_NE(server, nullptr) << qPrintable(PostgresServer::sharedProblem())
