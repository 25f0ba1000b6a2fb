#pragma once

#include "fleet/Plan.h"
#include "fleet/PlanProblem.h"
#include "fleet/PlanReader.h"

#include <QList>

// Every row of a plan read with the one grammar of typed values (ValueText) and the unit's
// model's band, empty cells filled from the defaults, duplicate labels and addresses found.
// Nothing stops at the first problem: a technician mends them all at once.
struct PlanCheckResult
{
    // The rows without a problem, in the file's order.
    Plan plan;
    // The table's own problems and every row's, by row and column.
    QList<PlanProblem> problems;

    bool isClean() const { return problems.isEmpty(); }
};

namespace PlanCheck {

PlanCheckResult check(const PlanTable &table, const PlanDefaults &defaults);

} // namespace PlanCheck
