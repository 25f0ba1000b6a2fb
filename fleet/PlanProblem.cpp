/*
 * Names columns in spreadsheet letters and puts problems in reading order.
 */
#include "fleet/PlanProblem.h"

#include <algorithm>

namespace {
constexpr int Letters = 26;
} // namespace

QString PlanProblem::columnLetters(int column)
{
    if (column < 0)
        return {};
    QString letters;
    // There is no zero digit, hence rest - 1: column 27 gives B, then A, so "AB".
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / Letters)
        letters.prepend(QChar(u'A' + (rest - 1) % Letters));
    return letters;
}

void sortPlanProblems(QList<PlanProblem> &problems)
{
    // Stable, so problems of one cell stay in the order found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const PlanProblem &a, const PlanProblem &b) {
                         return std::pair(a.row, a.column) < std::pair(b.row, b.column);
                     });
}
