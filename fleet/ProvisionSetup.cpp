#include "fleet/ProvisionSetup.h"

bool ProvisionSetup::canStart() const
{
    return problems.isEmpty() && !recordRefused() && (!recordDamaged() || damageOk)
        && (!planChanged || planChangedOk);
}

ProvisionSetup ProvisionSetup::prepare(const ProvisionRequest &request)
{
    const QString recordPath
        = request.recordPath.isEmpty() ? Record::pathBeside(request.planPath) : request.recordPath;
    return of(PlanReader::read(request.planPath), Record::read(recordPath), request.defaults,
              request.redo, request.planChangedOk, request.damageOk);
}

ProvisionSetup ProvisionSetup::of(const PlanTable &table, const RecordContent &record,
                                  const PlanDefaults &defaults, const QStringList &redo,
                                  bool planChangedOk, bool damageOk)
{
    ProvisionSetup setup;
    setup.planChangedOk = planChangedOk;
    setup.damageOk = damageOk;
    PlanCheckResult checked = PlanCheck::check(table, defaults);
    setup.plan = checked.plan;
    setup.problems = checked.problems;

    setup.recordPath = record.path;
    setup.record = record;
    setup.recordProblems = setup.record.check.problems;

    setup.resume = ResumeState::build(setup.plan, setup.record.state, redo);
    setup.problems << setup.resume.problems();
    sortPlanProblems(setup.problems);
    setup.planChanged = setup.resume.planChanged();
    return setup;
}
