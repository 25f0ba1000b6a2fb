#include "fleet/ResumeState.h"

bool ResumeState::holdsPlanned(const PlanUnit &unit, const RecordSettings &held)
{
    // The address is compared without condition, so an unread address never matches. Channel and
    // line count only where the plan gives them: a plan with address 117 and no channel accepts a
    // unit holding 117 on whatever channel.
    if (held.address != unit.address)
        return false;
    if (unit.channel && held.channel != unit.channel)
        return false;
    if (unit.line && held.line != unit.line)
        return false;
    return true;
}

ResumeState ResumeState::build(const Plan &plan, const QList<RecordEntry> &entries,
                               const QStringList &redo)
{
    LedgerState ledger;
    for (const RecordEntry &entry : entries)
        ledger.add(entry);
    return build(plan, ledger, redo);
}

bool ResumeState::isDone(const PlanUnit &unit, const UnitHistory *history)
{
    return history && history->last && Outcomes::isDone(history->last->outcome)
        && holdsPlanned(unit, history->last->held());
}

ResumeState ResumeState::build(const Plan &plan, const LedgerState &ledger, const QStringList &redo)
{
    // The order matters: settle() reads the ledger and the redo set, so both must be filled before
    // the loop over the units.
    ResumeState state;
    state.m_plan = plan;
    state.m_ledger = ledger;
    state.m_recordedSha256 = ledger.lastPlanSha256();

    for (const QString &label : redo) {
        // A label the plan lacks becomes a problem and does not enter the redo set.
        if (plan.find(label)) {
            state.m_redo.insert(PlanText::unitKey(label));
            continue;
        }
        PlanProblem problem;
        problem.kind = PlanProblem::Kind::UnknownRedoUnit;
        problem.text = label;
        state.m_problems << problem;
    }
    for (const PlanUnit &unit : plan.units)
        state.settle(unit);
    state.findRecordedAddresses();
    sortPlanProblems(state.m_problems);
    return state;
}

// A unit not named here is to do: a plan of tens of thousands of new units keeps no entry for
// each.
void ResumeState::settle(const PlanUnit &unit)
{
    const QString key = PlanText::unitKey(unit.unit);
    // Redo is checked before the ledger, so a unit named for redoing is not reported for values
    // that differ from the plan.
    if (m_redo.contains(key)) {
        m_status.insert(key, Status::Redo);
        return;
    }
    const std::optional<RecordEntry> last = lastEntry(unit.unit);
    if (!last || !Outcomes::isDone(last->outcome))
        return;
    const RecordSettings held = last->held();
    if (holdsPlanned(unit, held)) {
        m_status.insert(key, Status::Done);
        return;
    }
    // Done with other values: the plan changed under it, or the label is another unit's.
    PlanProblem problem;
    // No status is stored for such a unit, so it counts as to do as well as being a problem.
    problem.kind = PlanProblem::Kind::UnitRecordedOtherwise;
    problem.row = unit.row;
    problem.text = unit.unit;
    problem.time = last->time;
    problem.model = unit.model;
    problem.recorded = held;
    problem.planned = {unit.line, unit.address, unit.channel};
    m_problems << problem;
}

// Finds planned addresses that the ledger says a different unit holds. If A was done at 117 and
// the plan now gives 117 to B, the problem stands on B's row and names A as the other unit.
void ResumeState::findRecordedAddresses()
{
    if (m_ledger.order().isEmpty())
        return;
    QHash<int, const PlanUnit *> planned;
    for (const PlanUnit &unit : std::as_const(m_plan.units))
        planned.insert(unit.address, &unit);
    // In a fixed order, so that problems of one row are always listed alike.
    QStringList recorded = m_ledger.order();
    recorded.sort();
    for (const QString &key : std::as_const(recorded)) {
        // A unit about to be redone does not block its recorded address for others.
        if (m_redo.contains(key))
            continue;
        const UnitHistory *history = m_ledger.unit(key);
        if (!history->last)
            continue;
        const RecordEntry &last = *history->last;
        const std::optional<int> address = last.held().address;
        if (!Outcomes::isDone(last.outcome) || !address)
            continue;
        const PlanUnit *unit = planned.value(*address);
        // A unit found at its own planned address is no conflict.
        if (!unit || PlanText::unitKey(unit->unit) == key)
            continue;
        PlanProblem problem;
        problem.kind = PlanProblem::Kind::AddressRecorded;
        problem.row = unit->row;
        problem.text = unit->unit;
        problem.number = *address;
        problem.otherUnit = last.unit;
        problem.time = last.time;
        m_problems << problem;
    }
}

bool ResumeState::planChanged() const
{
    // Without a recorded hash there is nothing to compare, so a fresh record does not count as a
    // changed plan.
    return !m_recordedSha256.isEmpty() && m_recordedSha256 != m_plan.sha256;
}

ResumeState::Status ResumeState::status(const QString &unit) const
{
    return m_status.value(PlanText::unitKey(unit), Status::ToDo);
}

QList<PlanUnit> ResumeState::remaining() const
{
    QList<PlanUnit> units;
    // Redo units pass this test too, since only Done is left out.
    for (const PlanUnit &unit : m_plan.units)
        if (status(unit.unit) != Status::Done)
            units << unit;
    return units;
}

QList<PlanUnit> ResumeState::done() const
{
    QList<PlanUnit> units;
    for (const PlanUnit &unit : m_plan.units)
        if (status(unit.unit) == Status::Done)
            units << unit;
    return units;
}

int ResumeState::attempts(const QString &unit) const
{
    return m_ledger.nextAttempt(unit) - 1;
}

std::optional<RecordEntry> ResumeState::lastEntry(const QString &unit) const
{
    const UnitHistory *history = m_ledger.unit(unit);
    return history && history->last ? std::optional(*history->last) : std::nullopt;
}

std::optional<ResumeState::Given>
ResumeState::givenTo(const DeviceModel::DeviceSettings &read) const
{
    return m_ledger.givenTo(read);
}

void ResumeState::add(const RecordEntry &entry)
{
    m_ledger.add(entry);
    // Entries of other kinds reach the ledger but change neither the status nor the recorded plan
    // hash.
    if (entry.kind != EntryKind::Outcome)
        return;
    const QString key = PlanText::unitKey(entry.unit);
    m_recordedSha256 = entry.planSha256;
    const PlanUnit *unit = m_plan.find(entry.unit);
    if (!unit)
        return;
    if (isDone(*unit, m_ledger.unit(key)))
        m_status[key] = Status::Done;
    else if (m_status.value(key) == Status::Done)
        m_status.remove(key);
}
