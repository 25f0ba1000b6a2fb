#pragma once

#include "fleet/PostgresConnection.h"
#include "tests/common/PostgresServerEnd.h"

#include <gtest/gtest.h>

#include <ostream>

// A failed statement as a failing check shows it.
inline void PrintTo(const PostgresProblem &problem, std::ostream *out)
{
    *out << "problem " << int(problem.kind) << " [" << qPrintable(problem.sqlState) << "] "
         << qPrintable(problem.detail);
}
