/*
 * Turns a report into the HTML of its page, loads that into a rich text document and prints the
 * document on the given printer.
 */
#include "app/provision/ReportPrint.h"

#include "fleet/ReportPage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

namespace ReportPrint {

void fill(QTextDocument &document, const Report &report)
{
    document.setHtml(QString::fromUtf8(ReportPage::html(report)));
}

void print(const Report &report, QPrinter &printer)
{
    QTextDocument document;
    fill(document, report);
    document.print(&printer);
}

} // namespace ReportPrint
