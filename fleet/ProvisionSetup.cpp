#include "ProvisionSetup.h"

bool ProvisionSetup::canStart() const
{
    return problems.isEmpty() && !recordRefused() && (!planChanged || planChangedOk);
}

ProvisionSetup ProvisionSetup::prepare(const ProvisionRequest &request)
{
    ProvisionSetup setup;
    setup.planChangedOk = request.planChangedOk;
    const PlanTable table = PlanReader::read(request.planPath);
    PlanCheckResult checked = PlanCheck::check(table, request.defaults);
    setup.plan = checked.plan;
    setup.problems = checked.problems;

    setup.recordPath
        = request.recordPath.isEmpty() ? Record::pathBeside(request.planPath) : request.recordPath;
    setup.record = Record::read(setup.recordPath);
    setup.recordProblems = setup.record.problems;

    setup.resume = ResumeState::build(setup.plan, setup.record.entries, request.redo);
    setup.problems << setup.resume.problems();
    sortPlanProblems(setup.problems);
    setup.planChanged = setup.resume.planChanged();
    return setup;
}
