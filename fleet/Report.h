#pragma once

#include "fleet/PlanReader.h"
#include "fleet/Record.h"

#include <QList>

#include <functional>

// What a record says of each unit, for the manager: the last outcome of every unit, and how
// many are verified, unchanged, failed and not yet done. It is derived from the record (and
// the plan, for the units not yet tried) whenever it is asked for, never kept beside them.
struct ReportRow
{
    enum class Category : quint8 { Verified, Unchanged, Failed, NotDone };

    // The label as the plan has it, or as the record's last entry has it.
    QString unit;
    // The unit's last outcome entry, shared with the record's state; nothing when there is none.
    std::shared_ptr<const RecordEntry> last;
    int attempts = 0;
    DeviceModel::Model model = DeviceModel::Model::Kelvo433;
    // What the unit is to hold: the last entry's planned values, or the plan's cells.
    RecordSettings planned;
    // What the last attempt found the unit to hold: read back after its write, or read before
    // when it held its values already.
    RecordSettings after;
    // Whether the plan holds the unit; nothing when there is no plan to ask.
    std::optional<bool> inPlan;
    // The record's chain is damaged at or before an entry of the unit: it cannot vouch for it.
    bool unvouched = false;
    // A write that may have been taken and was not read back since: when its intent was made.
    QDateTime writtenUnchecked;
    // The last entry was made under another version of the plan than the one reported on.
    bool planChanged = false;

    // Skipped and stopped units are not done yet; not-found, not-verified, mismatch and
    // port-error ones failed.
    Category category() const;
    // The category of a unit whose last entry has outcome.
    static Category categoryOf(Outcome outcome);
};

struct ReportSummary
{
    int units = 0;
    int verified = 0;
    int unchanged = 0;
    int failed = 0;
    int notDone = 0;

    // The count of the units of a category.
    int &of(ReportRow::Category category);
};

struct Report
{
    // Where the record is: its path, or for a ledger on a server the plan's name and the server.
    QString recordPath;
    // The record is a ledger that several stations share: each unit's row says which station
    // (and host) made its last entry.
    bool shared = false;
    // The plan reported on (absolute) and its SHA-256; empty when none was found.
    QString planPath;
    QByteArray planSha256;
    // The plan differs from the one the record's last entry was made under.
    bool planChanged = false;
    // How many versions of the plan (SHA-256) the record's entries were made under.
    int planVersions = 0;
    // The plan's units in its order, then units only the record has, in the record's order.
    QList<ReportRow> rows;
    ReportSummary summary;
    // What reading the record found: its head, lines set aside or skipped, damage.
    LedgerCheck check;
    // Lines of the record that were skipped or set aside, and damage (check.problems).
    QList<RecordProblem> recordProblems;
    // Why the plan could not be read whole; its readable rows are still reported.
    QList<PlanProblem> planProblems;

    // plan may be null: the report then holds the record's units only, and not-done counts the
    // skipped and stopped ones among them.
    static Report build(const RecordContent &record, const PlanTable *plan);
    // The same for a checked plan, as a run holds it: the record as the run leaves it is the one
    // it read before it began and the entries it appended, so neither is read again.
    static Report build(const RecordContent &record, const Plan &plan);
    // The rows build() would hold, handed to visit one at a time in their order and kept by
    // none, and their summary: for a caller that needs each row once and not the whole report
    // (a plan of tens of thousands of units).
    static ReportSummary visit(const RecordContent &record, const PlanTable *plan,
                               const std::function<void(const ReportRow &)> &visit);

    // Where the plan of a record is when none is named: the plan file its last entry names,
    // when it is there; otherwise the plan beside the record ("batch1.record.jsonl" stands
    // beside "batch1.csv"). Empty when neither is there.
    static QString findPlan(const RecordContent &record);
};

namespace ReportFormat {

// The report as CSV for a spreadsheet: UTF-8 with a byte-order mark, a header row, one row per
// unit, ended by CR LF, its cells apart by separator (a comma, or a semicolon for spreadsheets
// whose locale writes a decimal comma). Columns: unit, outcome ("not-done" for a unit without
// an entry), time_utc ("2026-05-03 10:32:07"), port, address, channel, frequency_mhz, line (the
// planned values; line settings as the plan writes them, 19200-8N1), read_address,
// read_channel, read_frequency_mhz, read_line (what the last attempt read back), attempts,
// in_plan and plan_changed ("yes", "no", or empty without a plan), written_utc (when an earlier
// run wrote a unit that was checked later), vouched ("no" where damage comes before the unit's
// entries), operator (the technician of the last attempt), adapter_serial, and for a shared
// ledger station and host (of the last entry). After an empty row, a last row holds record_head
// and the head as COUNT:HASH.
QByteArray csv(const Report &report, QChar separator = u',');
// The report as one JSON object on one line: record, plan, plan_sha256, plan_changed,
// plan_versions, head {count, sha256} (null without a chain), damaged, unvouched [labels],
// summary {units, verified, unchanged, failed, not_done}, units [{unit, outcome, time,
// written_time, port, adapter_serial, operator, attempts, in_plan, plan_changed, vouched,
// planned, after, and for a shared ledger station and host}], record_problems [{line, kind,
// other_line}].
QByteArray json(const Report &report);
// The report for a person: one line per unit and the summary, words translated.
QString text(const Report &report);

// The same made a part at a time, each given to a sink as soon as it is made, so that a report
// of many units is never held whole: the bytes in their order, and for a person whole lines
// (each part ends with its line end).
using DataSink = std::function<void(const QByteArray &part)>;
using TextSink = std::function<void(const QString &lines)>;
void writeCsv(const Report &report, QChar separator, const DataSink &sink);
void writeJson(const Report &report, const DataSink &sink);
void writeText(const Report &report, const TextSink &sink);
// "Of 22 units, 12 are verified, 3 unchanged, 2 failed and 5 not yet done."
QString summaryText(const ReportSummary &summary);

} // namespace ReportFormat
