/*
 * Gathers in one ProvisionSetup what a run must know before it starts. prepare() reads the plan
 * and its record from files, or hands over to prepareShared() when the request names a ledger.
 * Both put the bindings into the table with bound() and then pass table and record to of(), which
 * checks the plan, builds the resume state and collects the problems. Binding problems are set on
 * the result afterwards, since of() sees only the finished table. What was found stays in the
 * result as data, which canStart() weighs.
 */
#include "fleet/ProvisionSetup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

bool ProvisionSetup::canStart() const
{
    // Plan problems, binding problems and a refused record have no waiver. damageOk and
    // planChangedOk each lift only their own condition, so a damaged record of a changed plan
    // needs both.
    return problems.isEmpty() && bindingProblems.isEmpty() && !recordRefused()
        && (!recordDamaged() || damageOk) && (!planChanged || planChangedOk);
}

QStringList ProvisionSetup::unitsPlannedOtherwise() const
{
    QStringList units;
    for (const PlanUnit &unit : plan.units) {
        const std::optional<RecordEntry> last = resume.lastEntry(unit.unit);
        // A unit without an entry is passed over. One differing value is enough: a unit moved from
        // channel 3 to 4 is listed although its line and address are the same.
        if (last && last->planned != RecordSettings{unit.line, unit.address, unit.channel})
            units << unit.unit;
    }
    return units;
}

namespace {

// The set-up of a plan whose record is in a ledger on a server: the plan's file, or the plan
// the ledger holds by that name.
ProvisionSetup prepareShared(const ProvisionRequest &request)
{
    SharedLedgerSetup shared;
    shared.connection = request.ledger;
    PlanTable table;
    // A path that does not exist is taken as a plan's name, so a mistyped path ends as PlanUnknown
    // when the ledger can be read.
    const bool isFile = QFileInfo::exists(request.planPath);
    if (isFile) {
        table = PlanReader::read(request.planPath, &shared.content);
        shared.plan.name = LedgerServer::planName(request.planPath);
        shared.plan.sha256 = table.sha256;
    } else {
        shared.plan.name = request.planPath;
        shared.byName = true;
    }
    // A resume needs what the entries say of each unit, not the words of their outcomes.
    const LedgerServer::PlanRecord read = LedgerServer::readPlan(
        request.ledger, QCoreApplication::applicationName(), shared.plan.name, table.sha256,
        request.makeTables, std::nullopt, LedgerState::Facts::Dropped);
    if (read.server) {
        shared.location = read.server->location();
        shared.madeTables = read.server->madeTables();
    }
    // The table's SHA-256 is set from the ledger too, so the comparison below finds no other file
    // for a plan taken by name.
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
    // Added only when the ledger reported no problem of its own; otherwise a failed connection
    // would also be told as an unknown plan. PlanUnknown refuses the record, which leads into the
    // early return below.
    if (!read.plan && !isFile && record.check.problems.isEmpty()) {
        RecordProblem unknown;
        unknown.kind = RecordProblem::Kind::PlanUnknown;
        unknown.path = record.path;
        unknown.text = request.planPath;
        record.check.exists = true;
        record.check.problems << unknown;
    }
    // With a plan file the set-up goes on even when the ledger cannot be used: the plan is still
    // checked, and recordRefused() holds back the run.
    if (!record.isUsable() && !isFile) {
        // Without its ledger the plan is not known, let alone checked.
        ProvisionSetup setup;
        setup.recordPath = record.path;
        setup.record = record;
        setup.recordProblems = record.check.problems;
        setup.shared = shared;
        return setup;
    }
    QList<BindingProblem> bindingProblems;
    ProvisionSetup setup = ProvisionSetup::of(
        ProvisionSetup::bound(table, request.bindings, &bindingProblems), record, request.defaults,
        request.redo, request.planChangedOk, request.damageOk);
    setup.bindingProblems = bindingProblems;
    setup.shared = shared;
    // of() knows only the change the resume state reports. Another file under the plan's name
    // counts as a change as well, and planChangedOk accepts either.
    setup.planChanged = setup.planChanged || shared.otherFile;
    return setup;
}

} // namespace

ProvisionSetup ProvisionSetup::prepare(const ProvisionRequest &request)
{
    // With a ledger the request's recordPath is not looked at.
    if (!request.ledger.isEmpty())
        return prepareShared(request);
    const QString recordPath
        = request.recordPath.isEmpty() ? Record::pathBeside(request.planPath) : request.recordPath;
    QList<BindingProblem> bindingProblems;
    const PlanTable table
        = bound(PlanReader::read(request.planPath), request.bindings, &bindingProblems);
    // A resume needs what the entries say of each unit, not the words of their outcomes.
    ProvisionSetup setup
        = of(table, Record::read(recordPath, std::nullopt, LedgerState::Facts::Dropped),
             request.defaults, request.redo, request.planChangedOk, request.damageOk);
    setup.bindingProblems = bindingProblems;
    return setup;
}

PlanTable ProvisionSetup::bound(PlanTable table, const QList<PortBinding> &bindings,
                                QList<BindingProblem> *problems)
{
    // Without bindings no port column is added.
    if (bindings.isEmpty())
        return table;
    if (table.indexOf(PlanColumn::Port) < 0) {
        // The new column's index is the header's size before the name is appended: with four
        // columns it is 4. The two steps cannot be swapped.
        table.columns[size_t(PlanColumn::Port)] = int(table.header.size());
        table.header << PlanText::columnName(PlanColumn::Port);
    }
    const int column = table.indexOf(PlanColumn::Port);
    QHash<QString, QString> given;
    for (const PortBinding &binding : bindings) {
        BindingProblem problem;
        problem.unit = PlanText::stripBlanks(binding.unit);
        problem.port = binding.port;
        const QString key = PlanText::unitKey(binding.unit);
        // The first binding of a unit stands and each later one is reported against it, even with
        // the same port. After A=COM3, A=COM4 is Twice with otherPort COM3.
        if (const auto before = given.constFind(key); before != given.constEnd()) {
            problem.kind = BindingProblem::Kind::Twice;
            problem.otherPort = *before;
            *problems << problem;
            continue;
        }
        // Noted before the row is looked for, so a repeated binding of a unit the plan lacks is
        // reported as Twice, not as NotInPlan again.
        given.insert(key, binding.port);
        const auto row = std::find_if(table.rows.begin(), table.rows.end(), [&](const auto &row) {
            return PlanText::unitKey(table.cell(row, PlanColumn::Unit)) == key;
        });
        if (row == table.rows.end()) {
            problem.kind = BindingProblem::Kind::NotInPlan;
            *problems << problem;
            continue;
        }
        const QString cell = PlanText::stripBlanks(table.cell(*row, PlanColumn::Port));
        // A cell that already names the same port, blanks aside, is no conflict.
        if (!cell.isEmpty() && cell != PlanText::stripBlanks(binding.port)) {
            problem.kind = BindingProblem::Kind::OtherPort;
            problem.otherPort = cell;
            problem.row = row->row;
            *problems << problem;
            continue;
        }
        // A row may hold fewer cells than the header, always so after a column was added. For
        // column 4, a row of three cells grows to five, which makes the index valid.
        while (row->cells.size() <= column)
            row->cells << QString();
        row->cells[column] = binding.port;
    }
    return table;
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
    // A copy for display: recordRefused() and recordDamaged() read record.check, so a change to
    // this list does not alter whether a run can start.
    setup.recordProblems = setup.record.check.problems;

    setup.resume = ResumeState::build(setup.plan, setup.record.state, redo);
    setup.problems << setup.resume.problems();
    // Sorted only after the resume's problems are appended, so that those of the plan and those
    // against the record stand together by row.
    sortPlanProblems(setup.problems);
    setup.planChanged = setup.resume.planChanged();
    return setup;
}
