#pragma once

#include "fleet/Report.h"

#include <QByteArray>
#include <QStringList>

// The report as one page to print and hand on: HTML that holds everything it shows (no script,
// no style sheet, font or picture from elsewhere), laid out for A4 portrait. It names the batch
// (the plan's name), the technicians, hosts and tool versions whose entries it reports, the time
// the entries span, the totals with a bar, one row per unit (failures first, each with its
// reason) and the record's head at its foot, so that the paper can be checked against the record
// later. Words in the program's language; times in UTC. Qt's own rich text shows it too, so the
// window prints the same page.
namespace ReportPage {

// What the page says of who and where, from the entries it reports.
struct Origin
{
    // The plan's name ("batch1" for batch1.csv), or the record's when there is no plan.
    QString batch;
    // Each distinct value of the units' last entries, in the order first met.
    QStringList technicians;
    QStringList hosts;
    // "ostrel-cli 4.5.2.0".
    QStringList tools;
    // The first and last time: the record's start (its header) to its last entry reported.
    QDateTime first;
    QDateTime last;

    static Origin of(const Report &report);
};

// The rows in the page's order: failed units first, then the others, each in the report's order.
QList<const ReportRow *> pageOrder(const Report &report);

// "line 9600-8N1 → 19200-8N1, address 1 → 117, 410 → 415 MHz": what the last attempt changed;
// "no change" when it found the planned values, empty when nothing was read.
QString change(const ReportRow &row);

// The whole page, UTF-8.
QByteArray html(const Report &report);

} // namespace ReportPage
