#pragma once

#include "tests/common/PostgresServer.h"

#include <gtest/gtest.h>

// The test program's PostgreSQL server (PostgresServer::shared()), started by the first test
// that asks for it, is stopped when the tests end. A test without one fails, saying why
// (PostgresServer::sharedProblem()): the ledger's tests never pass by skipping.
namespace PostgresTestSupport {

class SharedServerEnd : public ::testing::Environment
{
public:
    void TearDown() override { PostgresServer::stopShared(); }
};

inline const ::testing::Environment *const sharedServerEnd
    = ::testing::AddGlobalTestEnvironment(new SharedServerEnd);

} // namespace PostgresTestSupport
