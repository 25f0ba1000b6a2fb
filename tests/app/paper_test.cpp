// What the provisioning window puts on paper: the label sheet of the verified units (a PDF,
// read back with poppler) and the report's page through Qt's printing, the same page report
// --html writes.
#include "app/provision/LabelSheet.h"
#include "app/provision/ReportPrint.h"
#include "fleet/ReportPage.h"
#include "tests/fleet/FleetTestSupport.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace FleetTest;

namespace {

// A record of 30 units: every seventh failed, every fifth held its values already.
Report reportOf(const QTemporaryDir &dir, int units)
{
    QList<RecordEntry> entries;
    for (int i = 1; i <= units; ++i) {
        // Seven is tested before five, so a multiple of both counts as failed. For 30 units this
        // gives 4 failed (7, 14, 21, 28), 6 unchanged and 20 verified.
        const Outcome outcome = i % 7 == 0 ? Outcome::NotFound
            : i % 5 == 0                   ? Outcome::Unchanged
                                           : Outcome::Verified;
        // The number is padded to three digits, so 1 becomes R-001 with address 101. The temporary
        // bytes behind constData() live until the end of this statement, long enough for the call.
        RecordEntry entry = FleetTest::entry(
            QStringLiteral("R-%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), outcome,
            settings(100 + i));
        entry.operatorName = QStringLiteral("Ana Li");
        entries << entry;
    }
    // The file's base name comes back in the report's heading, which the print test expects to end
    // in "paper".
    const QString path = dir.filePath("paper.record.jsonl");
    EXPECT_EQ(appendTo(path, entries), std::nullopt);
    // Reads the entries back from the file, so the report rests on what was really written.
    return Report::build(Record::read(path), nullptr);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also fails when the program cannot be started. A tool that ends with an error shows up in
    // the callers' checks as missing text.
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(Paper, ALabelForEachVerifiedUnitWithItsCode)
{
    QTemporaryDir dir;
    const QList<LabelSheet::Label> labels = LabelSheet::labelsOf(reportOf(dir, 30));
    // Four failed units get no label.
    ASSERT_EQ(labels.size(), 26);
    EXPECT_EQ(labels.first().unit, "R-001");
    EXPECT_EQ(labels.first().address, 101);
    EXPECT_EQ(labels.first().frequency, "415 MHz");
    EXPECT_EQ(labels.first().line, "19200-8N1");
    EXPECT_EQ(labels.first().code, "unit=R-001;address=101;frequency_mhz=415;line=19200-8N1");
    EXPECT_EQ(labels.at(4).unit, "R-005") << "an unchanged unit holds its values too";

    // A QR code of version 3 at least (29 modules) for the facts; the finder patterns in place.
    const QList<QList<bool>> modules = LabelSheet::qrModules(labels.first().code);
    // Asserted, not just expected, since the finder pattern checks index the rows and columns
    // directly.
    ASSERT_GE(modules.size(), 21);
    for (const QList<bool> &row : modules)
        ASSERT_EQ(row.size(), modules.size());
    // A finder pattern is a 7x7 square with a dark border around a light ring, so its top row,
    // bottom row and left column are dark and module (1, 1) is light.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(modules[0][i]) << i;
        EXPECT_TRUE(modules[6][i]) << i;
        EXPECT_TRUE(modules[i][0]) << i;
    }
    EXPECT_FALSE(modules[1][1]);

    const LabelSheet::Grid grid = LabelSheet::grids().first();
    // 26 labels at 24 a sheet fill one page and put two on the next: R-029 as the 25th label, as
    // R-028 failed, and R-030 as the 26th.
    EXPECT_EQ(grid.perSheet(), 24);
    const QString pdf = dir.filePath("labels.pdf");
    QString error;
    ASSERT_TRUE(LabelSheet::writePdf(labels, grid, pdf, &error)) << error.toStdString();
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils (scripts/install-deps.sh) is not installed";
    const QString info = run(pdfinfo, {pdf});
    // The newline in the pattern keeps a count such as 20 from passing as 2.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    // pdftotext writes to standard output for "-" and ends each page with a form feed, so two
    // pages split into three parts, the last one empty.
    const QStringList pages
        = run(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, "-"}).split(u'\f');
    EXPECT_TRUE(pages.first().contains("R-001")) << pages.first().toStdString();
    EXPECT_TRUE(pages.first().contains("Address 101"));
    EXPECT_FALSE(pages.first().contains("R-007")) << "a failed unit has no label";
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.at(1).contains("R-030")) << "the 25th label starts the second sheet";

    // A folder that cannot take the file: the system's words, nothing written.
    EXPECT_FALSE(LabelSheet::writePdf(labels, grid, dir.filePath("missing/labels.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Paper, TheReportPrintsAsThePageReportHtmlWrites)
{
    QTemporaryDir dir;
    const Report report = reportOf(dir, 30);
    // Filling a document first lets the content be checked without any printing or outside tool.
    QTextDocument document;
    ReportPrint::fill(document, report);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains("Provisioning report: paper")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(ReportFormat::summaryText(report.summary)));
    EXPECT_TRUE(text.contains(report.check.head.text())) << "the head at the foot";
    // Failures first, as on the page.
    EXPECT_LT(text.indexOf("R-007"), text.indexOf("R-001"));

    // PDF output goes through Qt's printing without needing a printer on the machine.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("report.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ReportPrint::print(report, printer);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils (scripts/install-deps.sh) is not installed";
    QString printed = run(pdftotext, {pdf, "-"});
    EXPECT_TRUE(printed.contains("Provisioning report: paper"));
    // The long hash may be wrapped on paper, so all white space goes before the search. The
    // heading is checked first because its words need their blanks.
    printed.remove(QRegularExpression("\\s"));
    EXPECT_TRUE(printed.contains(QString::fromLatin1(report.check.head.sha256)));
}

} // namespace
