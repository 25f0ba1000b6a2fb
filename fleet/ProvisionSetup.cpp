#include "fleet/ProvisionSetup.h"

#include <QCoreApplication>
#include <QFileInfo>

bool ProvisionSetup::canStart() const
{
    return problems.isEmpty() && !recordRefused() && (!recordDamaged() || damageOk)
        && (!planChanged || planChangedOk);
}

namespace {

// The set-up of a plan whose record is in a ledger on a server: the plan's file, or the plan
// the ledger holds by that name.
ProvisionSetup prepareShared(const ProvisionRequest &request)
{
    SharedLedgerSetup shared;
    shared.connection = request.ledger;
    PlanTable table;
    const bool isFile = QFileInfo::exists(request.planPath);
    if (isFile) {
        table = PlanReader::read(request.planPath, &shared.content);
        shared.plan.name = LedgerServer::planName(request.planPath);
        shared.plan.sha256 = table.sha256;
    } else {
        shared.plan.name = request.planPath;
        shared.byName = true;
    }
    const LedgerServer::PlanRecord read
        = LedgerServer::readPlan(request.ledger, QCoreApplication::applicationName(),
                                 shared.plan.name, table.sha256, request.makeTables);
    if (read.server) {
        shared.location = read.server->location();
        shared.madeTables = read.server->madeTables();
    }
    if (read.plan && !isFile) {
        table = PlanReader::parse(read.plan->content);
        table.path = read.plan->name;
        table.sha256 = read.plan->sha256;
        shared.content = read.plan->content;
    }
    if (read.plan) {
        shared.otherFile = read.plan->sha256 != table.sha256;
        shared.plan.id = read.plan->id;
        shared.plan.name = read.plan->name;
        shared.plan.network = read.plan->network;
        shared.plan.content = read.plan->content;
    }
    // A network given for a plan stored without one, or another, is the ledger's to refuse.
    if (!request.network.isEmpty())
        shared.plan.network = request.network;

    RecordContent record = read.record;
    if (!read.plan && !isFile && record.check.problems.isEmpty()) {
        RecordProblem unknown;
        unknown.kind = RecordProblem::Kind::PlanUnknown;
        unknown.path = record.path;
        unknown.text = request.planPath;
        record.check.exists = true;
        record.check.problems << unknown;
    }
    if (!record.isUsable() && !isFile) {
        // Without its ledger the plan is not known, let alone checked.
        ProvisionSetup setup;
        setup.recordPath = record.path;
        setup.record = record;
        setup.recordProblems = record.check.problems;
        setup.shared = shared;
        return setup;
    }
    ProvisionSetup setup = ProvisionSetup::of(table, record, request.defaults, request.redo,
                                              request.planChangedOk, request.damageOk);
    setup.shared = shared;
    setup.planChanged = setup.planChanged || shared.otherFile;
    return setup;
}

} // namespace

RecordContent ProvisionSetup::readRecord() const
{
    if (!shared)
        return Record::read(recordPath);
    return LedgerServer::readPlan(shared->connection, QCoreApplication::applicationName(),
                                  shared->plan.name, plan.sha256, false)
        .record;
}

PlanTable ProvisionSetup::planTable() const
{
    if (!shared || !shared->byName)
        return PlanReader::read(plan.path);
    PlanTable table = PlanReader::parse(shared->content);
    table.path = plan.path;
    table.sha256 = plan.sha256;
    return table;
}

ProvisionSetup ProvisionSetup::prepare(const ProvisionRequest &request)
{
    if (!request.ledger.isEmpty())
        return prepareShared(request);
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
