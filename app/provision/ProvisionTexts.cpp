/*
 * Turns the problems, refusals and results of a run, and the entries of a record, into translated
 * sentences and into the views shown in a plan's rows. It holds no state: a function builds its
 * text from its arguments and leaves the wording of values and outcomes to FleetMessages and
 * EngineText. finished makes the row after an attempt and recorded makes it from the last entry;
 * both take the advice for the technician from nextStep.
 */
#include "app/provision/ProvisionTexts.h"

#include "fleet/FleetMessages.h"
#include "link/EngineText.h"

QString ProvisionTexts::runProblem(const RunProblem &problem)
{
    switch (problem.kind) {
    case RunProblem::Kind::NoStation:
        return tr("%n unit(s) of the plan have no port of their own (the first is %1, on row %2): "
                  "type the port where they are connected in turn into Station ports.",
                  nullptr, problem.count)
            .arg(problem.unit)
            .arg(problem.row);
    case RunProblem::Kind::BadStationPort:
        return tr("The station port \"%1\" is no port: %2")
            .arg(problem.text, EngineText::addressProblem(PortAddress::parse(problem.text)));
    case RunProblem::Kind::StationTwice:
        return tr("The station ports %1 and %2 are the same port; each station takes one unit at "
                  "a time.")
            .arg(problem.otherText, problem.text);
    case RunProblem::Kind::StationBound:
        return tr("The station port %1 is the port of %2 (row %3) in the plan; a port takes one "
                  "unit at a time.")
            .arg(problem.text, problem.unit)
            .arg(problem.row);
    case RunProblem::Kind::StationLineUnknown:
        return tr("The station port %1 is a raw TCP port, whose line settings are fixed at the "
                  "device server and unknown here, and %2 (row %3) is given no line settings: "
                  "give the units a line in the plan.")
            .arg(problem.text, problem.unit)
            .arg(problem.row);
    case RunProblem::Kind::AutoNextWithoutStation:
        return tr("Automatic next is for units connected in turn at a station: type the station's "
                  "port too.");
    }
    // Reached only by a kind that no case names. The switch has no default, which lets a compiler
    // point out a kind added later.
    return {};
}

QString ProvisionTexts::planChangedQuestion(const QStringList &units)
{
    // The list holds recorded units whose values differ, so it can be empty although the plan's
    // file changed, for example when a unit not recorded yet was edited.
    if (units.isEmpty())
        return tr("This plan changed since units were recorded, but no unit recorded has other "
                  "values now. Work on with the new plan?");
    if (units.size() == 1)
        return tr("This plan changed since units were recorded: %1 has other values now. Work "
                  "on with the new plan?")
            .arg(units.first());
    return tr("This plan changed since units were recorded: %1 have other values now. Work on "
              "with the new plan?")
        .arg(unitList(units));
}

QString ProvisionTexts::unitList(const QStringList &units)
{
    // A question is read whole: the first few units name the change, a count the rest.
    constexpr qsizetype Named = 5;
    // value(0) gives an empty string for an empty list, where first() must not be called.
    if (units.size() < 2)
        return units.value(0);
    // The limit is one above Named so that the count is never 1: six units are all written out,
    // five joined and then the last, while seven become the first five "and 2 more".
    if (units.size() > Named + 1)
        return tr("%1 and %n more", "the first units of a list, then how many others",
                  int(units.size() - Named))
            .arg(EngineText::list(units.first(Named)));
    return tr("%1 and %2", "a list of units, then the last one")
        .arg(EngineText::list(units.first(units.size() - 1)), units.last());
}

QString ProvisionTexts::changeRefused(const UnitChangeRefusal &refusal, bool redo)
{
    const QString &unit = refusal.unit.unit;
    switch (refusal.kind) {
    case UnitChangeRefusal::Kind::NotInPlan:
        return tr("No unit of the plan is labelled %1.").arg(unit);
    case UnitChangeRefusal::Kind::Working:
        return redo
            ? tr("%1 is being worked at %2 now: redo it once it is finished.")
                  .arg(unit, refusal.port)
            : tr("%1 is being worked at %2 now and cannot be skipped.").arg(unit, refusal.port);
    case UnitChangeRefusal::Kind::Done:
        return tr("%1 is done: there is nothing to skip.").arg(unit);
    case UnitChangeRefusal::Kind::SetAside:
        return tr("%1 is skipped already in this run.").arg(unit);
    case UnitChangeRefusal::Kind::NoStation:
    case UnitChangeRefusal::Kind::NotNow:
        break;
    }
    // NoStation and NotNow get this general answer, as does a kind the switch does not name.
    return redo ? tr("%1 cannot be redone in this run.").arg(unit)
                : tr("%1 cannot be skipped in this run; mark it once the run is over.").arg(unit);
}

QString ProvisionTexts::readingAt(const QString &port)
{
    return tr("reading at %1").arg(port);
}

QString ProvisionTexts::reading(const DeviceModel::LineSettings &line, int number, int count)
{
    return tr("reading %1 (%2/%3)").arg(line.toString()).arg(number).arg(count);
}

QString ProvisionTexts::checking(const DeviceModel::LineSettings &line, int number)
{
    return tr("checking %1 (%2)").arg(line.toString()).arg(number);
}

QString ProvisionTexts::writingAt(const DeviceModel::LineSettings &current)
{
    return tr("writing at %1").arg(current.toString());
}

QString ProvisionTexts::writing(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                                const DeviceModel::DeviceSettings &target)
{
    return EngineText::writingAt(FleetMessages::values(RecordSettings::of(target), unit.band()),
                                 current);
}

QString ProvisionTexts::nextStep(const UnitResult &result)
{
    // Asked first, since a device that belongs to another unit says nothing about this one,
    // whatever outcome or preview the result carries.
    if (result.again)
        return tr("This is another unit's radio: take it away and connect %1.")
            .arg(result.unit.unit);
    // A preview sends nothing and so leaves nothing to do, unless the unit could not be read: then
    // the advice for its outcome holds as in a run.
    if (result.dryRun && result.update.decision != UpdateResult::Decision::ReadFailed)
        return {};
    return nextStep(result.entry.outcome, result.station >= 0);
}

QString ProvisionTexts::nextStep(Outcome outcome, bool atStation)
{
    switch (outcome) {
    case Outcome::Verified:
    case Outcome::Unchanged:
        // A unit at its own port stays where it is, so a finished one needs no step.
        return atStation ? tr("Take it away and connect the next unit.") : QString();
    case Outcome::NotFound:
        return tr("Check the cable and that the radio has power, then redo the unit.");
    case Outcome::PortError:
        return tr("Check the adapter, its cable and the port's name, then redo the unit.");
    case Outcome::NotVerified:
        return tr("The radio did not answer after the write: check the cable and redo the unit; "
                  "if it fails again, take it away and mark it.");
    case Outcome::Mismatch:
        return tr("The radio did not take its settings: take it away and mark it.");
    case Outcome::Skipped:
        return tr("Redo the unit when its radio is at hand.");
    case Outcome::Stopped:
        return tr("Press Start to go on with it.");
    }
    return {};
}

PlanTableModel::UnitView ProvisionTexts::finished(const UnitResult &result)
{
    const DeviceModel::Band band = result.unit.band();
    const RecordEntry &entry = result.entry;
    PlanTableModel::UnitView view;
    view.before = FleetMessages::values(entry.before, band);
    // A preview whose read failed, or that met another unit's device, has no planned change to
    // show and goes the ordinary way below, with an outcome.
    const bool previewed = result.dryRun && !result.again
        && result.update.decision != UpdateResult::Decision::ReadFailed;
    if (previewed) {
        // A preview has no outcome: it says what a run would do, with the plan's values after.
        view.status = result.update.decision == UpdateResult::Decision::Unchanged
            ? tr("no change")
            : tr("would write");
        view.after = FleetMessages::values(entry.planned, band);
        view.detail = FleetMessages::preview(result);
        return view;
    }
    view.after = FleetMessages::values(entry.after, band);
    // Shown as its outcome only once it is on disk.
    if (result.recordProblem) {
        // view.outcome stays unset and the status is the one for no outcome, because the record
        // does not hold this attempt; the values before and after are still shown.
        view.status = FleetMessages::outcome(std::nullopt);
        view.detail = FleetMessages::recordFailure(result);
        return view;
    }
    view.outcome = entry.outcome;
    view.status = FleetMessages::outcome(entry.outcome);
    view.detail = FleetMessages::unitOutcome(result);
    // The row says what to do about a unit that is not done; a station's tile says the rest.
    if (!Outcomes::isDone(entry.outcome))
        view.nextStep = nextStep(result);
    return view;
}

PlanTableModel::UnitView ProvisionTexts::recorded(const ReportRow &row)
{
    PlanTableModel::UnitView view;
    // A unit without an entry gets an empty view.
    if (!row.last)
        return view;
    // A report row carries the model and not a PlanUnit, so the band is looked up here instead of
    // asked of the unit as in finished.
    const DeviceModel::Band band = DeviceModel::bandOf(row.model);
    view.outcome = row.last->outcome;
    view.status = FleetMessages::outcome(row.last->outcome);
    view.before = FleetMessages::values(row.last->before, band);
    view.after = FleetMessages::values(row.last->after, band);
    view.detail = tr("%1, %2: %3", "time, port: what happened")
                      .arg(FleetMessages::time(row.last->time), row.last->port,
                           FleetMessages::recordedOutcome(*row.last));
    // False because an entry tells of past work: no unit stands at a station to be taken away, so
    // Verified and Unchanged get no step.
    view.nextStep = nextStep(row.last->outcome, false);
    return view;
}
