/*
 * Builds a provisioning report as one self-contained HTML page and returns it as UTF-8 bytes.
 * html() first gathers the batch, people, hosts, tools and time span through Origin::of(), then
 * appends the page from top to bottom: facts, warnings, totals with bar and legend, the unit table
 * and the foot. The table's rows come from pageOrder() and its last column from change(). No state
 * is kept between calls. Names and other free text must pass through escaped() once, at the point
 * where they join the markup, so the helpers return plain text, except listed(), which returns
 * HTML.
 */
#include "fleet/ReportPage.h"

#include "fleet/FleetMessages.h"
#include "fleet/PlanWriter.h"
#include "link/EngineText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <limits>

namespace {

const QString RecordSuffix = QStringLiteral(".record.jsonl");
const QString PageTime = QStringLiteral("yyyy-MM-dd HH:mm");
const QString Arrow = QStringLiteral(" \u2192 ");

// The page's words, in the user's language.
class PageWords
{
    // The translation context is ReportPage, not the name of this class, so a catalogue must list
    // these texts under ReportPage or tr() returns them untranslated.
    Q_DECLARE_TR_FUNCTIONS(ReportPage)
};

// Print-safe colours, each shown with a word and a sign too, so that a page printed in black and
// white or read by someone who cannot tell the colours apart says the same.
struct CategoryLook
{
    ReportRow::Category category;
    const char *colour;
    const char *sign;
};
// This order is also the order of the bar's cells and of the legend. NotDone has to stay last,
// because lookOf() falls back on the last entry. The signs are narrow literals read with
// QString::fromUtf8(), so they must be compiled as UTF-8.
constexpr std::array<CategoryLook, 4> Looks = {{
    {ReportRow::Category::Verified, "#2e7d32", "\u2713"},
    {ReportRow::Category::Unchanged, "#81c784", "="},
    {ReportRow::Category::Failed, "#c62828", "\u2717"},
    {ReportRow::Category::NotDone, "#bdbdbd", "\u2013"},
}};

const CategoryLook &lookOf(ReportRow::Category category)
{
    for (const CategoryLook &look : Looks)
        if (look.category == category)
            return look;
    return Looks.back();
}

// A file's name as a shell takes it back as one word: in single quotes where it holds more than
// letters, digits and the marks of paths (a quote within as a POSIX shell writes it).
QString commandWord(const QString &name)
{
    // Built once and kept for later calls. The pattern asks for at least one character, so an
    // empty name does not match and comes out as a pair of quotes instead of vanishing from the
    // command.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._+:@%/-]+$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    // Closes the quoted part, adds an escaped quote and opens a new part: it's.csv ends up as
    // 'it'\''s.csv'. This must come before the outer quotes are added, or they would be replaced
    // as well.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

void addDistinct(QStringList &list, const QString &value)
{
    // Dropping empty values here lets callers pass a field as it is recorded, without checking
    // whether the entry holds it.
    if (!value.isEmpty() && !list.contains(value))
        list << value;
}

QString categoryWords(ReportRow::Category category)
{
    switch (category) {
    case ReportRow::Category::Verified:
        return PageWords::tr("verified");
    case ReportRow::Category::Unchanged:
        return PageWords::tr("unchanged");
    case ReportRow::Category::Failed:
        return PageWords::tr("failed");
    case ReportRow::Category::NotDone:
        return PageWords::tr("not yet done");
    }
    // Reached only by a value outside the four cases. With no default label, a compiler can warn
    // when a new category is left out of the switch.
    return {};
}

int countOf(const ReportSummary &summary, ReportRow::Category category)
{
    switch (category) {
    case ReportRow::Category::Verified:
        return summary.verified;
    case ReportRow::Category::Unchanged:
        return summary.unchanged;
    case ReportRow::Category::Failed:
        return summary.failed;
    case ReportRow::Category::NotDone:
        return summary.notDone;
    }
    return 0;
}

// A channel that the band cannot turn into a frequency is shown by its number, so empty text means
// that no channel is set.
QString frequencyText(const RecordSettings &settings, const DeviceModel::Band &band)
{
    if (!settings.channel)
        return {};
    const std::optional<int> mhz = band.frequencyOf(*settings.channel);
    return mhz ? PageWords::tr("%1 MHz").arg(*mhz)
               : PageWords::tr("channel %1").arg(*settings.channel);
}

QString timeText(const QDateTime &time)
{
    // PageTime prints no zone, so the page's UTC labels hold only because of this conversion:
    // 14:30 at two hours ahead of UTC prints as 12:30. An invalid time gives empty text.
    return time.isValid() ? time.toUTC().toString(PageTime) : QString();
}

// A list on the page: its values, or a dash when there are none.
QString listed(const QStringList &values)
{
    // The values are joined first and escaped as a whole, so the result is ready for the page and
    // must not be escaped again.
    return values.isEmpty() ? QStringLiteral("\u2013") : escaped(values.join(QStringLiteral(", ")));
}

// Read with fromLatin1() when the page is built, so keep it to plain ASCII. The table-header-group
// rule lets a printer repeat the column headings on each sheet, and the page-break rule keeps a
// row from being split across two.
const char *const Style = R"(
@page { size: A4 portrait; margin: 14mm 12mm; }
body { font-family: "Liberation Sans", Arial, "Noto Sans CJK TC", "Noto Sans CJK SC", sans-serif;
  font-size: 9pt; color: #000; margin: 0; }
h1 { font-size: 17pt; margin: 0 0 2pt 0; }
h2 { font-size: 11pt; margin: 10pt 0 3pt 0; }
p { margin: 2pt 0; }
table { border-collapse: collapse; }
table.origin th { text-align: left; font-weight: bold; padding: 1pt 10pt 1pt 0; vertical-align: top; }
table.origin td { padding: 1pt 0; vertical-align: top; }
table.bar { width: 100%; border: 0.5pt solid #000; margin: 3pt 0; }
table.bar td { height: 9pt; padding: 0; }
table.legend td { padding: 1pt 12pt 1pt 0; }
table.units { width: 100%; }
table.units th { text-align: left; border-bottom: 1pt solid #000; padding: 2pt 3pt; font-size: 8pt; }
table.units td { border-bottom: 0.4pt solid #999; padding: 2pt 3pt; vertical-align: top; }
table.units td.reason { border-bottom: 0.4pt solid #999; padding: 0 3pt 3pt 12pt; font-style: italic; }
tr { page-break-inside: avoid; }
thead { display: table-header-group; }
td.mark { font-weight: bold; }
.note { border: 0.8pt solid #c62828; padding: 3pt; margin: 4pt 0; }
.foot { margin-top: 10pt; border-top: 0.5pt solid #000; padding-top: 3pt; font-size: 8pt; word-break: break-all; }
)";

} // namespace

namespace ReportPage {

Origin Origin::of(const Report &report)
{
    Origin origin;
    const QString source = report.planPath.isEmpty() ? report.recordPath : report.planPath;
    const QString name = QFileInfo(source).fileName();
    // completeBaseName() removes only the last extension, so batch1.record.jsonl would give
    // "batch1.record". Cutting the whole suffix gives "batch1", the same name that a plan called
    // batch1.csv gives.
    if (report.planPath.isEmpty() && name.endsWith(RecordSuffix))
        origin.batch = name.chopped(RecordSuffix.size());
    else
        origin.batch = QFileInfo(source).completeBaseName();
    // The header's time is only a starting value: an earlier entry below still replaces it, and
    // without a header the first reported entry sets it.
    if (report.check.header)
        origin.first = report.check.header->created;
    for (const ReportRow &row : report.rows) {
        if (!row.last)
            continue;
        const RecordEntry &entry = *row.last;
        addDistinct(origin.technicians, entry.operatorName);
        addDistinct(origin.hosts, entry.host);
        // Trimming removes the space left when the tool or its version is empty. With both empty
        // nothing remains, and addDistinct() drops it.
        addDistinct(origin.tools, QStringList{entry.tool, entry.toolVersion}.join(u' ').trimmed());
        if (!origin.first.isValid() || entry.time < origin.first)
            origin.first = entry.time;
        if (!origin.last.isValid() || entry.time > origin.last)
            origin.last = entry.time;
    }
    return origin;
}

// Two passes over the rows keep the report's order within each group: A verified, B failed, C not
// done, D failed gives B, D, A, C. The pointers lead into report.rows, so the report must outlive
// the list and its rows must not change meanwhile.
QList<const ReportRow *> pageOrder(const Report &report)
{
    QList<const ReportRow *> rows;
    rows.reserve(report.rows.size());
    for (const ReportRow &row : report.rows)
        if (row.category() == ReportRow::Category::Failed)
            rows << &row;
    for (const ReportRow &row : report.rows)
        if (row.category() != ReportRow::Category::Failed)
            rows << &row;
    return rows;
}

QString change(const ReportRow &row)
{
    // Without values on both sides there is nothing to compare. The empty text says so, as opposed
    // to "no change", which is a result of comparing.
    if (!row.last || row.last->before.isEmpty() || row.after.isEmpty())
        return {};
    const RecordSettings &before = row.last->before;
    const RecordSettings &after = row.after;
    const DeviceModel::Band band = DeviceModel::bandOf(row.model);
    QStringList parts;
    // Here and below, a setting is listed only if it is known on both sides and differs, so
    // neither end of an arrow is ever an unset value.
    if (before.line && after.line && before.line != after.line)
        parts << PageWords::tr("line %1").arg(PlanWriter::lineText(*before.line) + Arrow
                                              + PlanWriter::lineText(*after.line));
    if (before.address && after.address && before.address != after.address)
        parts << PageWords::tr("address %1")
                     .arg(QString::number(*before.address) + Arrow
                          + QString::number(*after.address));
    // Both channels are set at this point, so frequencyText() returns a frequency or a channel
    // number for each, not empty text.
    if (before.channel && after.channel && before.channel != after.channel)
        parts << frequencyText(before, band) + Arrow + frequencyText(after, band);
    return parts.isEmpty() ? PageWords::tr("no change") : EngineText::settingsList(parts);
}

QByteArray html(const Report &report)
{
    const Origin origin = Origin::of(report);
    const QString title = PageWords::tr("Provisioning report: %1").arg(origin.batch);
    QString page;
    // An estimate that saves reallocations, not a limit: 100 rows reserve 44,096 characters, and a
    // longer page still grows.
    page.reserve(4096 + report.rows.size() * 400);
    page
        += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n")
               .arg(escaped(PageWords::tr("en", "this language's tag for an HTML page")));
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a batch name containing "%2" would be taken for the place of the style.
    page += QStringLiteral("<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n")
                .arg(escaped(title), QString::fromLatin1(Style));
    page += QStringLiteral("<h1>%1</h1>\n").arg(escaped(title));

    const QString span = origin.first.isValid()
        ? PageWords::tr("%1 to %2 UTC").arg(timeText(origin.first), timeText(origin.last))
        : QStringLiteral("\u2013");
    // The second text of each pair is already HTML and the loop inserts it as it stands, while the
    // first is escaped there. A new fact taken from the report therefore has to be escaped in this
    // list.
    const QList<std::pair<QString, QString>> facts = {
        {PageWords::tr("Batch"), escaped(origin.batch)},
        {PageWords::tr("Technicians"), listed(origin.technicians)},
        {PageWords::tr("Hosts"), listed(origin.hosts)},
        {PageWords::tr("Tool"), listed(origin.tools)},
        {PageWords::tr("Time"), escaped(span)},
        {PageWords::tr("Plan"),
         report.planPath.isEmpty() ? PageWords::tr("none found")
                                   : escaped(QFileInfo(report.planPath).fileName())},
        {PageWords::tr("Record"), escaped(QFileInfo(report.recordPath).fileName())},
    };
    page += QStringLiteral("<table class=\"origin\">\n");
    for (const auto &[name, value] : facts)
        page += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(escaped(name), value);
    page += QStringLiteral("</table>\n");

    // What a manager must know before trusting the rows.
    QStringList warnings;
    if (report.planChanged)
        warnings << PageWords::tr("The plan changed after the record's last entry was made: the "
                                  "record was written for another version of it.");
    // Problems that do not count as damage are left off the page. The warnings are gathered as
    // plain text and escaped together in the loop that prints them.
    for (const RecordProblem &problem : report.recordProblems)
        if (problem.isDamage())
            warnings << FleetMessages::recordProblem(problem);
    if (!report.check.unvouched.isEmpty())
        warnings << PageWords::tr("The record cannot vouch for %1, whose entries come after the "
                                  "damage.")
                        .arg(report.check.unvouched.join(QStringLiteral(", ")));
    for (const QString &warning : std::as_const(warnings))
        page += QStringLiteral("<p class=\"note\">%1</p>\n").arg(escaped(warning));

    page += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                .arg(escaped(PageWords::tr("Totals")),
                     escaped(ReportFormat::summaryText(report.summary)));
    // The bar: one cell per category, as wide as its share; the legend below says the numbers.
    if (report.summary.units > 0) {
        page += QStringLiteral("<table class=\"bar\"><tr>");
        for (const CategoryLook &look : Looks) {
            const int count = countOf(report.summary, look.category);
            // An empty category gets no cell in the bar, though the legend still lists it with a
            // count of 0.
            if (count == 0)
                continue;
            // The 100.0 forces floating-point division: 1 unit of 3 gives 33.33, where integers
            // would lose the fraction. The check on units above keeps the divisor from being zero.
            // Width and colour are written both as attributes and as style, for renderers that
            // follow only one of them.
            const double share = 100.0 * count / report.summary.units;
            page += QStringLiteral("<td width=\"%1%\" bgcolor=\"%2\" style=\"width: %1%; "
                                   "background-color: %2\"></td>")
                        .arg(QString::number(share, 'f', 2), QLatin1String(look.colour));
        }
        page += QStringLiteral("</tr></table>\n");
    }
    page += QStringLiteral("<table class=\"legend\"><tr>");
    for (const CategoryLook &look : Looks)
        page += QStringLiteral("<td><span style=\"color: %1\">\u25A0</span> %2 %3</td>")
                    .arg(QLatin1String(look.colour), QString::fromUtf8(look.sign),
                         escaped(PageWords::tr("%1: %2", "a share of the units and its count")
                                     .arg(categoryWords(look.category))
                                     .arg(countOf(report.summary, look.category))));
    page += QStringLiteral("</tr></table>\n");

    page += QStringLiteral("<h2>%1</h2>\n").arg(escaped(PageWords::tr("Units")));
    page += QStringLiteral("<table class=\"units\">\n<thead><tr>");
    // These headings and the cells of each row must keep the same order and number. The reason row
    // takes its colspan from the size of this list, so it follows when a column is added.
    const QStringList headers = {
        PageWords::tr("Unit"),       PageWords::tr("Address"),
        PageWords::tr("Frequency"),  PageWords::tr("Line"),
        PageWords::tr("Outcome"),    PageWords::tr("Time (UTC)"),
        PageWords::tr("Technician"), PageWords::tr("Before \u2192 after"),
    };
    for (const QString &header : headers)
        page += QStringLiteral("<th>%1</th>").arg(escaped(header));
    page += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const ReportRow *row : pageOrder(report)) {
        const DeviceModel::Band band = DeviceModel::bandOf(row->model);
        const ReportRow::Category category = row->category();
        const CategoryLook &look = lookOf(category);
        const QString outcome
            = FleetMessages::outcome(row->last ? std::optional(row->last->outcome) : std::nullopt);
        // Address, frequency and line are the planned values, while outcome, time, technician and
        // change come from the last entry. A unit without an entry therefore still shows its plan,
        // with the last three cells empty.
        const QStringList cells = {
            escaped(row->unit),
            row->planned.address ? QString::number(*row->planned.address) : QString(),
            escaped(frequencyText(row->planned, band)),
            row->planned.line ? PlanWriter::lineText(*row->planned.line) : QString(),
            QStringLiteral("<span style=\"color: %1\">%2</span> %3")
                .arg(QLatin1String(look.colour), QString::fromUtf8(look.sign), escaped(outcome)),
            escaped(row->last ? timeText(row->last->time) : QString()),
            escaped(row->last ? row->last->operatorName : QString()),
            escaped(change(*row)),
        };
        page += QStringLiteral("<tr>");
        // Index 4 is the Outcome cell, which gets the bold mark class. Moving the columns means
        // changing this number too.
        for (qsizetype i = 0; i < cells.size(); ++i)
            page += i == 4 ? QStringLiteral("<td class=\"mark\">%1</td>").arg(cells.at(i))
                           : QStringLiteral("<td>%1</td>").arg(cells.at(i));
        page += QStringLiteral("</tr>\n");
        // A record of the format before facts may hold no words for it.
        const QString reason = category == ReportRow::Category::Failed && row->last
            ? FleetMessages::recordedOutcome(*row->last)
            : QString();
        // The reason gets a row of its own across all columns, below its unit. The column count is
        // filled in before the reason, so a percent sign in the reason is not taken for a place to
        // fill.
        if (!reason.isEmpty())
            page += QStringLiteral("<tr><td class=\"reason\" colspan=\"%1\">%2</td></tr>\n")
                        .arg(headers.size())
                        .arg(escaped(reason));
    }
    page += QStringLiteral("</tbody>\n</table>\n");

    page += QStringLiteral("<p class=\"foot\">");
    // The foot prints the entry count and hash, then the command that checks them: a shared report
    // names the ledger and the plan, any other the record file. The count is capped because tr()
    // takes an int for its plural form, so 3,000,000,000 entries would print as 2,147,483,647.
    // File names are quoted for the shell first and escaped for HTML afterwards, so the reader
    // sees the command as it must be typed.
    const LedgerHead &head = report.check.head;
    if (!head.isEmpty())
        page += escaped(PageWords::tr(
                            "Record head: %n entries, the last with SHA-256 %1.", nullptr,
                            int(std::min<qint64>(head.count, std::numeric_limits<int>::max())))
                            .arg(QString::fromLatin1(head.sha256)))
            + QStringLiteral("<br>")
            + escaped(
                    report.shared
                        ? PageWords::tr("To check the ledger against this page: ostrel-cli "
                                        "report --ledger URL --plan %2 --expect-head %1")
                              .arg(head.text(), commandWord(QFileInfo(report.planPath).fileName()))
                        : PageWords::tr("To check the record against this page: ostrel-cli "
                                        "report %2 --expect-head %1")
                              .arg(head.text(),
                                   commandWord(QFileInfo(report.recordPath).fileName())));
    else
        page += escaped(PageWords::tr("The record has no head: it is of the format before "
                                      "chained entries, or holds none."));
    page += QStringLiteral("</p>\n</body>\n</html>\n");
    return page.toUtf8();
}

} // namespace ReportPage
