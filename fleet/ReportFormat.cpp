/*
 * Writes a finished Report as CSV, as one JSON object or as text for a person. Each writer walks
 * report.rows in order, gathers output in a buffer and hands it to the sink whenever the buffer
 * passes a size limit, then sends the rest at the end. The functions that return a whole report
 * call the same writers with a sink that appends, so both ways give the same output. Names and
 * times in CSV and JSON are fixed, whatever the user's language; only the text form is translated.
 */
#include "fleet/Csv.h"
#include "fleet/FleetMessages.h"
#include "fleet/PlanWriter.h"
#include "fleet/Report.h"
#include "utils/HelpText.h"
#include "utils/Utf8.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// These words are data for programs that read the CSV or JSON, so they are not passed through
// tr().
const QString NotDone = QStringLiteral("not-done");
const QString Yes = QStringLiteral("yes");
const QString No = QStringLiteral("no");
// Spreadsheets read this form as a date and time.
const QString CsvTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The quoted UTC is literal text, not a conversion: a time must be turned to UTC before it is
// formatted with this or with CsvTime.
const QString TextTime = QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'");
constexpr int ColumnGap = 2;
// How much of a report is made before it goes to its sink.
constexpr qsizetype PartSize = 64 * 1024;
// The text writer counts lines where the other two count bytes. Both limits are tested after a
// whole row is added, so a part can run past its limit by part of a row but never splits one.
constexpr qsizetype PartLines = 512;

// The report's words, in the user's language.
class ReportWords
{
    // The name given here is the translation context; changing it would detach the strings below
    // from their existing translations.
    Q_DECLARE_TR_FUNCTIONS(ReportFormat)
};

// An absent value becomes an empty cell, which keeps it apart from a real 0.
QString number(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

QString yesNo(const std::optional<bool> &value)
{
    return value ? (*value ? Yes : No) : QString();
}

// Turns empty text into null, so a reader of the JSON can tell "not known" by one test.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The record_problems kinds of report --json.
QString problemName(RecordProblem::Kind kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no name here. A value outside the enum would give an empty name.
    switch (kind) {
    case RecordProblem::Kind::File:
        return QStringLiteral("file");
    case RecordProblem::Kind::TornLine:
        return QStringLiteral("torn");
    case RecordProblem::Kind::DamagedLine:
        return QStringLiteral("skipped");
    case RecordProblem::Kind::NotARecord:
        return QStringLiteral("not-a-record");
    case RecordProblem::Kind::NewerVersion:
        return QStringLiteral("newer-version");
    case RecordProblem::Kind::ChainBroken:
        return QStringLiteral("chain-broken");
    case RecordProblem::Kind::NotAnEntry:
        return QStringLiteral("not-an-entry");
    case RecordProblem::Kind::UnknownKinds:
        return QStringLiteral("unknown-kinds");
    case RecordProblem::Kind::Replaced:
        return QStringLiteral("replaced");
    case RecordProblem::Kind::Changed:
        return QStringLiteral("changed");
    case RecordProblem::Kind::HeadBeyondEnd:
        return QStringLiteral("head-beyond-end");
    case RecordProblem::Kind::HeadDiffers:
        return QStringLiteral("head-differs");
    case RecordProblem::Kind::Connection:
        return QStringLiteral("connection");
    case RecordProblem::Kind::ModuleMissing:
        return QStringLiteral("module-missing");
    case RecordProblem::Kind::Server:
        return QStringLiteral("server");
    case RecordProblem::Kind::Schema:
        return QStringLiteral("schema");
    case RecordProblem::Kind::PlanRefused:
        return QStringLiteral("plan-refused");
    case RecordProblem::Kind::PlanUnknown:
        return QStringLiteral("plan-unknown");
    case RecordProblem::Kind::PlanHasEntries:
        return QStringLiteral("plan-has-entries");
    case RecordProblem::Kind::LineNotText:
        return QStringLiteral("line-not-text");
    case RecordProblem::Kind::Taken:
        return QStringLiteral("taken");
    case RecordProblem::Kind::ClaimLost:
        return QStringLiteral("claim-lost");
    }
    return {};
}

QString outcomeName(const ReportRow &row)
{
    return row.last ? Outcomes::name(row.last->outcome) : NotDone;
}

// The planned values, then what was read back; line settings in the plan's own form.
QStringList valueCells(const ReportRow &row)
{
    // Gives eight cells, four planned and four read back, in the order of the CSV header from
    // address to read_line. The record settings hold a channel, not a frequency, so the frequency
    // is worked out from the channel in the band of the row's model, and stays empty when there is
    // no channel or the band has no frequency for it.
    const DeviceModel::Band band = DeviceModel::bandOf(row.model);
    QStringList cells;
    for (const RecordSettings *settings : {&row.planned, &row.after}) {
        const std::optional<int> mhz
            = settings->channel ? band.frequencyOf(*settings->channel) : std::nullopt;
        cells << number(settings->address) << number(settings->channel) << number(mhz)
              << (settings->line ? PlanWriter::lineText(*settings->line) : QString());
    }
    return cells;
}

// The read-back differs from a value that was planned.
bool readOtherwise(const ReportRow &row)
{
    const RecordSettings &planned = row.planned;
    const RecordSettings &after = row.after;
    // Only planned values are compared. With channel 5 planned and no address, a unit read back as
    // channel 5 and address 9 does not differ; one whose read-back lacks the channel does. An
    // empty read-back means there is nothing to compare, not a difference.
    return !after.isEmpty()
        && ((planned.address && after.address != planned.address)
            || (planned.channel && after.channel != planned.channel)
            || (planned.line && after.line != planned.line));
}

// When an earlier run wrote the unit that a later one checked.
QDateTime writtenTime(const ReportRow &row)
{
    // An invalid time stands for "no earlier write"; it formats as an empty string, so the CSV can
    // use it untested. A valid result also implies that row.last is set, which writeText relies
    // on.
    return row.last && row.last->writtenAt.isValid() ? row.last->writtenAt.toUTC() : QDateTime();
}

QString padded(const QString &text, qsizetype width)
{
    // The gap is part of the padding, so a column measured as 7 wide takes up 9, and an empty cell
    // still fills its column.
    return HelpText::padded(text, int(width) + ColumnGap);
}

} // namespace

namespace ReportFormat {

void writeCsv(const Report &report, QChar separator, const DataSink &sink)
{
    // The order here has to match the order in which the cells are added below: 19 columns, or 21
    // for a shared ledger.
    QStringList header{QStringLiteral("unit"),
                       QStringLiteral("outcome"),
                       QStringLiteral("time_utc"),
                       QStringLiteral("port"),
                       QStringLiteral("address"),
                       QStringLiteral("channel"),
                       QStringLiteral("frequency_mhz"),
                       QStringLiteral("line"),
                       QStringLiteral("read_address"),
                       QStringLiteral("read_channel"),
                       QStringLiteral("read_frequency_mhz"),
                       QStringLiteral("read_line"),
                       QStringLiteral("attempts"),
                       QStringLiteral("in_plan"),
                       QStringLiteral("plan_changed"),
                       QStringLiteral("written_utc"),
                       QStringLiteral("vouched"),
                       QStringLiteral("operator"),
                       QStringLiteral("adapter_serial")};
    if (report.shared)
        header << QStringLiteral("station") << QStringLiteral("host");
    // The byte-order mark belongs to the first part only. The header waits in the buffer with the
    // first rows instead of going out alone.
    QByteArray part = Utf8::ByteOrderMark + Csv::row(header, separator);
    for (const ReportRow &row : report.rows) {
        QStringList cells{row.unit, outcomeName(row),
                          row.last ? row.last->time.toUTC().toString(CsvTime) : QString(),
                          row.last ? row.last->port : QString()};
        // This fills the eight columns from address to read_line in one step.
        cells << valueCells(row);
        cells << QString::number(row.attempts) << yesNo(row.inPlan) << (row.planChanged ? Yes : No)
              << writtenTime(row).toString(CsvTime) << (row.unvouched ? No : Yes)
              << (row.last ? row.last->operatorName : QString())
              << (row.last ? row.last->adapterSerial : QString());
        if (report.shared)
            cells << (row.last ? row.last->station : QString())
                  << (row.last ? row.last->host : QString());
        part += Csv::row(cells, separator);
        // std::exchange hands over the filled buffer and leaves an empty one for the following
        // rows.
        if (part.size() >= PartSize)
            sink(std::exchange(part, {}));
    }
    // The head closes the table, so a kept file says how far the record went.
    part += Csv::row({}, separator);
    // The row is written even when the record has no head, with an empty second cell, so a reader
    // can count on finding it last.
    part += Csv::row({QStringLiteral("record_head"),
                      report.check.head.isEmpty() ? QString() : report.check.head.text()},
                     separator);
    // The closing rows are always in the buffer by now, so the sink is called at least once; a
    // report below the size limit arrives in a single call.
    sink(part);
}

QByteArray csv(const Report &report, QChar separator)
{
    QByteArray file;
    writeCsv(report, separator, [&file](const QByteArray &part) { file += part; });
    return file;
}

void writeJson(const Report &report, const DataSink &sink)
{
    QJsonObject summary;
    summary.insert(QStringLiteral("units"), report.summary.units);
    summary.insert(QStringLiteral("verified"), report.summary.verified);
    summary.insert(QStringLiteral("unchanged"), report.summary.unchanged);
    summary.insert(QStringLiteral("failed"), report.summary.failed);
    summary.insert(QStringLiteral("not_done"), report.summary.notDone);

    QJsonArray problems;
    for (const RecordProblem &problem : report.recordProblems) {
        // Problems of kind File are left out of the array, so the "file" name does not appear in
        // this output.
        if (problem.kind == RecordProblem::Kind::File)
            continue;
        QJsonObject line;
        line.insert(QStringLiteral("line"), problem.line);
        line.insert(QStringLiteral("kind"), problemName(problem.kind));
        // The member is left out, not set to null, when the problem refers to no second line.
        if (problem.otherLine)
            line.insert(QStringLiteral("other_line"), problem.otherLine);
        problems.append(line);
    }
    const LedgerHead &head = report.check.head;

    QJsonObject object;
    // Both paths in the system's own form, as every other output writes them.
    object.insert(QStringLiteral("record"), QDir::toNativeSeparators(report.recordPath));
    object.insert(QStringLiteral("plan"), textOrNull(QDir::toNativeSeparators(report.planPath)));
    object.insert(QStringLiteral("plan_sha256"),
                  textOrNull(QString::fromLatin1(report.planSha256)));
    object.insert(QStringLiteral("plan_changed"), report.planChanged);
    object.insert(QStringLiteral("plan_versions"), report.planVersions);
    object.insert(QStringLiteral("head"),
                  head.isEmpty()
                      ? QJsonValue(QJsonValue::Null)
                      : QJsonObject{{QStringLiteral("count"), head.count},
                                    {QStringLiteral("sha256"), QString::fromLatin1(head.sha256)}});
    object.insert(QStringLiteral("damaged"), report.check.isDamaged());
    object.insert(QStringLiteral("summary"), summary);
    object.insert(QStringLiteral("record_problems"), problems);
    // The members in the order a JSON object of them all is written (by name): the units
    // between "summary" and "unvouched", the last.
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Removes the closing brace so that the object can be continued by hand: {"a":1} becomes
    // {"a":1 and then {"a":1,"units":[ and so on. The comma that follows is right only because the
    // object already has members. A new member whose name sorts after "units" would have to be
    // written after the array to keep the order by name.
    text.chop(1);
    // Each unit's object is written out as it is made, so a report of many units is never held
    // whole.
    QByteArray part = text + ",\"units\":[";
    // Commas go before every unit but the first. The flag lives outside the buffer because the
    // buffer may be emptied between two units, so its content cannot tell whether one was already
    // written.
    bool first = true;
    for (const ReportRow &row : report.rows) {
        const DeviceModel::Band band = DeviceModel::bandOf(row.model);
        QJsonObject unit;
        unit.insert(QStringLiteral("unit"), row.unit);
        unit.insert(QStringLiteral("outcome"), outcomeName(row));
        unit.insert(QStringLiteral("time"),
                    row.last ? QJsonValue(row.last->time.toUTC().toString(Qt::ISODateWithMs))
                             : QJsonValue(QJsonValue::Null));
        // Already in UTC, or invalid when no earlier run wrote the unit; validity is tested so
        // that the member becomes null and not an empty string.
        const QDateTime written = writtenTime(row);
        unit.insert(QStringLiteral("written_time"),
                    written.isValid() ? QJsonValue(written.toString(Qt::ISODateWithMs))
                                      : QJsonValue(QJsonValue::Null));
        // The sense is turned round: the row stores the doubt, the output states the assurance.
        unit.insert(QStringLiteral("vouched"), !row.unvouched);
        unit.insert(QStringLiteral("port"), textOrNull(row.last ? row.last->port : QString()));
        unit.insert(QStringLiteral("adapter_serial"),
                    textOrNull(row.last ? row.last->adapterSerial : QString()));
        unit.insert(QStringLiteral("operator"),
                    textOrNull(row.last ? row.last->operatorName : QString()));
        unit.insert(QStringLiteral("model"), DeviceModel::modelName(row.model));
        unit.insert(QStringLiteral("attempts"), row.attempts);
        // Three states are kept apart: true, false, and null when there was no plan to ask.
        unit.insert(QStringLiteral("in_plan"),
                    row.inPlan ? QJsonValue(*row.inPlan) : QJsonValue(QJsonValue::Null));
        unit.insert(QStringLiteral("plan_changed"), row.planChanged);
        // The band goes along with the settings because they hold no model of their own; planned
        // and read-back values share the row's band.
        unit.insert(QStringLiteral("planned"), row.planned.toJson(band));
        unit.insert(QStringLiteral("after"), row.after.toJson(band));
        if (report.shared) {
            unit.insert(QStringLiteral("station"),
                        textOrNull(row.last ? row.last->station : QString()));
            unit.insert(QStringLiteral("host"), textOrNull(row.last ? row.last->host : QString()));
        }
        if (!std::exchange(first, false))
            part += ',';
        part += QJsonDocument(unit).toJson(QJsonDocument::Compact);
        if (part.size() >= PartSize)
            sink(std::exchange(part, {}));
    }

    // These are the labels as the check lists them, which need not be spelled as the units above
    // are.
    const QJsonArray unvouched = QJsonArray::fromStringList(report.check.unvouched);
    // Closes the array opened before the loop, and the object whose brace was taken off. With no
    // rows the units come out as an empty array. The line end completes the single line of output.
    sink(part + "],\"unvouched\":" + QJsonDocument(unvouched).toJson(QJsonDocument::Compact)
         + "}\n");
}

QByteArray json(const Report &report)
{
    QByteArray text;
    writeJson(report, [&text](const QByteArray &part) { text += part; });
    return text;
}

QString summaryText(const ReportSummary &summary)
{
    // The unit count goes in as %n so that translations can choose a plural form by it. The four
    // other numbers are filled in by one arg() call, each at its own place.
    return ReportWords::tr("Units: %n; verified: %1, unchanged: %2, failed: %3, not yet done: %4.",
                           nullptr, summary.units)
        .arg(QString::number(summary.verified), QString::number(summary.unchanged),
             QString::number(summary.failed), QString::number(summary.notDone));
}

void writeText(const Report &report, const TextSink &sink)
{
    // Opening notes, unit lines and summary share this list, so the notes count towards the first
    // part's limit too.
    QStringList lines;
    lines << (report.shared
                  ? ReportWords::tr("Ledger: %1").arg(report.recordPath)
                  : FleetMessages::recordLine(QDir::toNativeSeparators(report.recordPath)));
    // Without a plan, units never tried are unknown, and the summary at the end covers only those
    // in the record; the reader is told so before seeing the numbers.
    if (report.planPath.isEmpty())
        lines << ReportWords::tr(
            "Plan: none found, so units the record does not name are not counted.");
    else
        lines << FleetMessages::planLine(QDir::toNativeSeparators(report.planPath));
    if (report.planChanged)
        lines << ReportWords::tr(
            "The plan changed after the record's last entry was made: the record was "
            "written for another version of it.");
    if (report.planVersions > 1)
        lines << ReportWords::tr("The record was written for %n versions of the plan.", nullptr,
                                 report.planVersions);
    lines << FleetMessages::planProblems(report.planProblems);
    for (const RecordProblem &problem : report.recordProblems)
        lines << FleetMessages::recordProblem(problem);
    // The total is given only when there is more damage than the check lists, since the problem
    // lines above then do not show all of it.
    if (report.check.damageCount > LedgerCheck::MaxListedDamage)
        lines << ReportWords::tr("Damage in %n places in all.", nullptr, report.check.damageCount);
    if (!report.check.unvouched.isEmpty())
        lines << ReportWords::tr("The record cannot vouch for %1, whose entries come after the "
                                 "damage.")
                     .arg(report.check.unvouched.join(QStringLiteral(", ")));
    // A record without a head gets an explanation only if it holds entries of the older kind; one
    // with neither gets no line at all.
    if (!report.check.head.isEmpty())
        lines << ReportWords::tr("Record head: %1").arg(FleetMessages::head(report.check.head));
    else if (report.check.legacyEntries > 0)
        lines << ReportWords::tr("The record is of the format before chained entries: damage "
                                 "in it cannot be shown, and it has no head to keep.");
    lines << QString();

    // The rows are gone through twice: widths must be known before the first unit line is made,
    // because parts already given to the sink cannot be realigned. This is why the text form needs
    // all rows at hand.
    qsizetype unitWidth = 0;
    qsizetype outcomeWidth = 0;
    qsizetype portWidth = 0;
    qsizetype hostWidth = 0;
    for (const ReportRow &row : report.rows) {
        unitWidth = std::max<qsizetype>(unitWidth, HelpText::columns(row.unit));
        // Measures the same translated word that is printed below, including the one for a unit
        // without an entry, since its width depends on the language.
        outcomeWidth
            = std::max<qsizetype>(outcomeWidth,
                                  HelpText::columns(FleetMessages::outcome(
                                      row.last ? std::optional(row.last->outcome) : std::nullopt)));
        portWidth
            = std::max<qsizetype>(portWidth, row.last ? HelpText::columns(row.last->port) : 0);
        // Stays 0 when the ledger is not shared; the column is then left out altogether below.
        hostWidth = std::max<qsizetype>(
            hostWidth, row.last && report.shared ? HelpText::columns(row.last->host) : 0);
    }
    // Times have a fixed form, so a sample gives the width: 23 characters, which padded() makes
    // 25. Units without an entry get as many blanks, and their values still line up.
    const qsizetype timeWidth = QStringLiteral("2026-01-01 00:00:00 UTC").size();
    for (const ReportRow &row : report.rows) {
        const DeviceModel::Band band = DeviceModel::bandOf(row.model);
        QString line = padded(row.unit, unitWidth)
            + padded(FleetMessages::outcome(row.last ? std::optional(row.last->outcome)
                                                     : std::nullopt),
                     outcomeWidth)
            + padded(row.last ? row.last->time.toUTC().toString(TextTime) : QString(), timeWidth)
            + padded(row.last ? row.last->port : QString(), portWidth)
            + (report.shared ? padded(row.last ? row.last->host : QString(), hostWidth) : QString())
            + FleetMessages::values(row.planned, band);
        // Agreement is not mentioned; the values read back are added only when they depart from
        // the plan.
        if (readOtherwise(row))
            line += ReportWords::tr("; read back: %1").arg(FleetMessages::values(row.after, band));
        // The two notes exclude each other, and an earlier write that was checked later takes
        // precedence over one still unchecked.
        if (const QDateTime written = writtenTime(row); written.isValid())
            line += ReportWords::tr("; written %1 by an earlier run, checked %2")
                        .arg(written.toString(TextTime), row.last->time.toUTC().toString(TextTime));
        else if (row.writtenUnchecked.isValid())
            line += ReportWords::tr("; a write went out %1 and was not read back")
                        .arg(row.writtenUnchecked.toUTC().toString(TextTime));
        if (row.unvouched)
            line += ReportWords::tr("; after the damage");
        // Padding leaves blanks at the end of a unit without values or notes; they are cut off
        // here.
        lines << line.trimmed();
        // join() puts line ends only between lines, so the last one is added by hand; without it
        // the next part would continue on the same line.
        if (lines.size() >= PartLines)
            sink(std::exchange(lines, {}).join(u'\n') + u'\n');
    }
    // The summary is always in the last part, so that part is never empty, even for a report
    // without units.
    lines << QString() << summaryText(report.summary);
    sink(lines.join(u'\n') + u'\n');
}

QString text(const Report &report)
{
    QString text;
    writeText(report, [&text](const QString &lines) { text += lines; });
    return text;
}

} // namespace ReportFormat
