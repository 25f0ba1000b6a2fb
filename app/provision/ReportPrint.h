#pragma once

#include "fleet/Report.h"

class QPrinter;
class QTextDocument;

// The report's page (ReportPage) on a printer: the same HTML that report --html writes, laid out
// by Qt's rich text on the printer's pages (A4 portrait unless the print dialog chose other).
namespace ReportPrint {

// The page as a document to print, for report.
void fill(QTextDocument &document, const Report &report);
void print(const Report &report, QPrinter &printer);

} // namespace ReportPrint
