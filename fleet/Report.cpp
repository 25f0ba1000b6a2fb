/*
 * Turns a record of attempts, with or without the plan it was made for, into one row per unit and
 * a count of units by category. The build and visit functions wrap the plan they are given as
 * PlannedRows, whose callback hands over rows holding only planned values. visitRows then lays the
 * record's history over each row, counts it and passes it on. buildReport collects those rows into
 * a Report, while Report::visit hands them straight to its caller. Units are matched by
 * PlanText::unitKey, not by the label as written.
 */
#include "fleet/Report.h"

#include "link/ValueText.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString RecordSuffix = QStringLiteral(".record.jsonl");

// What a plan row says a unit is to hold, read without the defaults of the run: the cells that
// are values, whatever their band (the two bands do not overlap, so a frequency names its own).
ReportRow plannedFromCells(const PlanTable &table, const PlanTable::Row &row)
{
    // When neither the model cell nor a frequency can be read, model stays at ReportRow's default.
    ReportRow result;
    result.unit = PlanText::stripBlanks(table.cell(row, PlanColumn::Unit));
    result.planned.address = ValueText::address(table.cell(row, PlanColumn::Address)).value;
    result.planned.line = ValueText::line(table.cell(row, PlanColumn::Line)).value;
    if (const std::optional<DeviceModel::Model> model
        = PlanText::model(table.cell(row, PlanColumn::Model)))
        result.model = *model;
    result.planned.channel = ValueText::channel(table.cell(row, PlanColumn::Channel)).value;
    const QString frequency = table.cell(row, PlanColumn::Frequency);
    for (DeviceModel::Model model : DeviceModel::Models) {
        const ValueText::Reading<int> channel
            = ValueText::frequency(frequency, DeviceModel::bandOf(model));
        // A frequency is used only when the channel cell gave nothing. The first band that accepts
        // it sets the channel and also the model, replacing what the model cell said; the channel
        // then being set makes the remaining models pass without effect.
        if (channel && !result.planned.channel) {
            result.planned.channel = channel.value;
            result.model = model;
        }
    }
    return result;
}

void count(ReportSummary &summary, const ReportRow &row)
{
    ++summary.units;
    ++summary.of(row.category());
}

} // namespace

// Returns a reference so that count() can increment the member in place. NotDone leaves the switch
// and shares the final return, so every path yields a counter.
int &ReportSummary::of(ReportRow::Category category)
{
    switch (category) {
    case ReportRow::Category::Verified:
        return verified;
    case ReportRow::Category::Unchanged:
        return unchanged;
    case ReportRow::Category::Failed:
        return failed;
    case ReportRow::Category::NotDone:
        break;
    }
    return notDone;
}

ReportRow::Category ReportRow::category() const
{
    return last ? categoryOf(last->outcome) : Category::NotDone;
}

ReportRow::Category ReportRow::categoryOf(Outcome outcome)
{
    if (outcome == Outcome::Verified)
        return Category::Verified;
    if (outcome == Outcome::Unchanged)
        return Category::Unchanged;
    // Whatever is neither verified, unchanged nor a failure counts as not done, even though the
    // unit has an entry.
    return Outcomes::isFailure(outcome) ? Category::Failed : Category::NotDone;
}

namespace {

// The plan reported on: its file, and its units' rows in its order, handed one at a time to
// the function given, so that none of them need be kept.
struct PlannedRows
{
    QString path;
    QByteArray sha256;
    QList<PlanProblem> problems;
    std::function<void(const std::function<void(ReportRow)> &)> rows;
};

PlannedRows plannedOf(const PlanTable &plan)
{
    // The function holds a reference to the table, not a copy, so the result must not outlive
    // plan. The callers here use it up before they return.
    return {plan.path, plan.sha256, plan.problems,
            [&plan](const std::function<void(ReportRow)> &take) {
                for (const PlanTable::Row &row : plan.rows)
                    take(plannedFromCells(plan, row));
            }};
}

// The report's rows in its order, one at a time: the plan's units, then those only the record
// has; and their summary.
ReportSummary visitRows(const RecordContent &record, const std::optional<PlannedRows> &plan,
                        const std::function<void(const ReportRow &)> &visit)
{
    ReportSummary summary;
    const LedgerState &state = record.state;
    QSet<QString> unvouched;
    for (const QString &unit : record.check.unvouched)
        unvouched.insert(PlanText::unitKey(unit));
    // Without a plan the hash of the record's latest plan takes its place. If unit A was last
    // entered under hash X and the record has since moved on to Y, A is marked as changed.
    const QByteArray reference = plan ? plan->sha256 : state.lastPlanSha256();

    // Completes a row from the plan or from the record alone. The row comes by value because its
    // model and planned values are replaced as soon as the unit has an outcome entry: what was
    // attempted outranks what the plan says now.
    const auto finish = [&](ReportRow row, const QString &key) {
        const UnitHistory *history = state.unit(key);
        row.attempts = history ? history->attempts : 0;
        row.unvouched = unvouched.contains(key);
        if (history && history->unsettled)
            row.writtenUnchecked = history->unsettled->time;
        if (history && history->last) {
            const RecordEntry &last = *history->last;
            row.last = history->last;
            row.model = last.model;
            row.planned = last.planned;
            // A unit that held its values already was read, not read back: what it holds is what
            // that read found.
            row.after = last.outcome == Outcome::Unchanged && last.after.isEmpty() ? last.before
                                                                                   : last.after;
            // An empty reference means there is no version to compare with, so no unit is marked.
            row.planChanged = !reference.isEmpty() && last.planSha256 != reference;
        }
        // Counting has to follow the filling in of last, since category() is derived from it.
        count(summary, row);
        visit(row);
    };

    QSet<QString> reported;
    if (plan) {
        plan->rows([&](ReportRow row) {
            const QString key = PlanText::unitKey(row.unit);
            // Rows without a label are left out, and of several rows with the same key only the
            // first is reported, so the summary counts a unit once.
            if (row.unit.isEmpty() || reported.contains(key))
                return;
            reported.insert(key);
            row.inPlan = true;
            finish(row, key);
        });
    }
    // What remains is known to the record only. With a plan these rows get inPlan false; without
    // one it stays empty, which the formats show as a blank or null rather than "no".
    for (const QString &key : state.order()) {
        if (reported.contains(key))
            continue;
        const UnitHistory *history = state.unit(key);
        ReportRow row;
        // A unit may have a history but no outcome entry yet, for example only an intent to write;
        // its label then comes from the history itself.
        row.unit = history->last ? history->last->unit : history->unit;
        if (plan)
            row.inPlan = false;
        finish(row, key);
    }
    return summary;
}

Report buildReport(const RecordContent &record, const std::optional<PlannedRows> &plan)
{
    Report report;
    report.recordPath = record.path;
    report.check = record.check;
    report.recordProblems = record.check.problems;
    const LedgerState &state = record.state;
    report.planVersions = state.planVersions();
    const QByteArray lastSha = state.lastPlanSha256();
    if (plan) {
        report.planPath = plan->path;
        report.planSha256 = plan->sha256;
        report.planProblems = plan->problems;
        // Both hashes must be known before a difference means anything; a record without entries
        // is not reported as changed.
        report.planChanged
            = !lastSha.isEmpty() && !plan->sha256.isEmpty() && lastSha != plan->sha256;
    }
    report.summary = visitRows(record, plan, [&](const ReportRow &row) { report.rows << row; });
    return report;
}

} // namespace

Report Report::build(const RecordContent &record, const PlanTable *plan)
{
    if (!plan)
        return buildReport(record, std::nullopt);
    return buildReport(record, plannedOf(*plan));
}

Report Report::build(const RecordContent &record, const Plan &plan)
{
    // No plan problems are passed on here, and the function refers to plan, which has to live
    // until buildReport returns.
    const PlannedRows planned{
        plan.path, plan.sha256, {}, [&plan](const std::function<void(ReportRow)> &take) {
            for (const PlanUnit &unit : plan.units) {
                ReportRow row;
                row.unit = unit.unit;
                row.model = unit.model;
                row.planned = {unit.line, unit.address, unit.channel};
                take(row);
            }
        }};
    return buildReport(record, planned);
}

ReportSummary Report::visit(const RecordContent &record, const PlanTable *plan,
                            const std::function<void(const ReportRow &)> &visit)
{
    if (!plan)
        return visitRows(record, std::nullopt, visit);
    return visitRows(record, plannedOf(*plan), visit);
}

QString Report::findPlan(const RecordContent &record)
{
    // Order is preference. The header's plan file is considered only when the record's state names
    // none, and the names derived from the record's own path come last.
    QStringList candidates;
    if (!record.state.lastPlanFile().isEmpty())
        candidates << record.state.lastPlanFile();
    else if (record.check.header && !record.check.header->planFile.isEmpty())
        candidates << record.check.header->planFile;
    if (record.path.endsWith(RecordSuffix)) {
        const QString base = record.path.chopped(RecordSuffix.size());
        // The bare base serves a record named after the whole file name: "batch1.csv.record.jsonl"
        // gives "batch1.csv.csv", "batch1.csv.CSV" and then "batch1.csv".
        candidates << base + QStringLiteral(".csv") << base + QStringLiteral(".CSV") << base;
    }
    for (const QString &candidate : std::as_const(candidates))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}
