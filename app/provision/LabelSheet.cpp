/*
 * Turns a report into unit labels and lays them out on A4 pages of a PDF. labelsOf picks the rows
 * that get a label and composes each QR text; writePdf then places the labels on the grid and has
 * drawLabel paint each one, with the modules from qrModules. Sizes are kept in millimetres and
 * pass through dots on their way to the painter. Built without OSTREL_QRENCODE, the labels carry
 * text only.
 */
#include "app/provision/LabelSheet.h"

#include "fleet/PlanWriter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#ifdef OSTREL_QRENCODE
#include <qrencode.h>
#endif

namespace {

// Dots per inch of the PDF's drawing: fine enough for a QR code's modules on a small label.
constexpr int Resolution = 600;
constexpr double MmPerInch = 25.4;
// The QR code's quiet zone, in modules, as scanners need it.
constexpr int QuietModules = 2;
// Inside a label, kept clear of its cut edge.
constexpr double PaddingMm = 2.5;

double dots(double mm)
{
    return mm * Resolution / MmPerInch;
}

} // namespace

QString LabelSheet::Grid::name() const
{
    return tr("%1 \u00D7 %2 labels, %3 \u00D7 %4 mm")
        .arg(columns)
        .arg(rows)
        .arg(QLocale::c().toString(label.width(), 'g', 4),
             QLocale::c().toString(label.height(), 'g', 4));
}

// Margins, labels and gaps fill A4's 210 mm width: in the second grid 7.25 + 3 × 63.5 + 2 × 2.5 +
// 7.25.
QList<LabelSheet::Grid> LabelSheet::grids()
{
    // Columns, rows, label size, top and left margins, gaps between columns and rows.
    return {
        {3, 8, {70.0, 37.0}, 0.5, 0.0, 0.0, 0.0},
        {3, 7, {63.5, 38.1}, 15.15, 7.25, 2.5, 0.0},
        {2, 7, {99.1, 38.1}, 15.15, 4.65, 2.5, 0.0},
        {4, 10, {48.5, 25.4}, 21.5, 8.0, 0.0, 0.0},
    };
}

QList<LabelSheet::Label> LabelSheet::labelsOf(const Report &report)
{
    QList<Label> labels;
    for (const ReportRow &row : report.rows) {
        const ReportRow::Category category = row.category();
        if (category != ReportRow::Category::Verified && category != ReportRow::Category::Unchanged)
            continue;
        // What the unit was found to hold when it was checked.
        const RecordSettings &held = row.after.isEmpty() ? row.planned : row.after;
        // A row whose settings hold no address gets no label; the address is read below without
        // another check.
        if (!held.address)
            continue;
        Label label;
        label.unit = row.unit;
        label.address = *held.address;
        const std::optional<int> mhz = held.channel
            ? DeviceModel::bandOf(row.model).frequencyOf(*held.channel)
            : std::nullopt;
        if (mhz)
            label.frequency = tr("%1 MHz").arg(*mhz);
        if (held.line)
            label.line = PlanWriter::lineText(*held.line);
        // The keys stay untranslated, unlike the printed text, so a scan reads the same in every
        // language. Facts that are not known are left out, as in unit=A7;address=12.
        QStringList code{QStringLiteral("unit=") + row.unit,
                         QStringLiteral("address=") + QString::number(label.address)};
        if (mhz)
            code << QStringLiteral("frequency_mhz=") + QString::number(*mhz);
        if (held.line)
            code << QStringLiteral("line=") + label.line;
        label.code = code.join(u';');
        labels << label;
    }
    return labels;
}

QList<QList<bool>> LabelSheet::qrModules(const QString &text)
{
    QList<QList<bool>> modules;
#ifdef OSTREL_QRENCODE
    const QByteArray bytes = text.toUtf8();
    // Level M: a label scratched at a bench still reads.
    QRcode *code = QRcode_encodeData(int(bytes.size()),
                                     reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                     QR_ECLEVEL_M);
    // Null means that no code could be made; the empty result makes drawLabel give the text the
    // whole width.
    if (!code)
        return modules;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        row.reserve(code->width);
        // libqrencode keeps one byte per module, and only its lowest bit tells dark from light.
        for (int x = 0; x < code->width; ++x)
            row << ((code->data[y * code->width + x] & 1) != 0);
        modules << row;
    }
    QRcode_free(code);
#else
    Q_UNUSED(text);
#endif
    return modules;
}

void LabelSheet::drawLabel(QPainter &painter, const QRectF &cell, const Label &label)
{
    const QRectF inner
        = cell.adjusted(dots(PaddingMm), dots(PaddingMm), -dots(PaddingMm), -dots(PaddingMm));
    double textLeft = inner.left();
    const QList<QList<bool>> modules = qrModules(label.code);
    if (!modules.isEmpty()) {
        // A 21 module code counts 25 with the quiet zone on both sides. On a 70 × 37 mm label the
        // inner area is 65 × 32 mm, so the side is 32 mm and a module 1.28 mm.
        const qsizetype count = modules.size() + 2 * QuietModules;
        const double side = std::min(inner.height(), inner.width() / 2);
        const double module = side / double(count);
        const QPointF origin(inner.left() + QuietModules * module,
                             inner.top() + (inner.height() - side) / 2 + QuietModules * module);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (qsizetype y = 0; y < modules.size(); ++y)
            for (qsizetype x = 0; x < modules.at(y).size(); ++x)
                if (modules.at(y).at(x))
                    // A hair wider, so that neighbours print as one dark area.
                    painter.drawRect(QRectF(origin.x() + double(x) * module,
                                            origin.y() + double(y) * module, module * 1.02,
                                            module * 1.02));
        painter.restore();
        textLeft = inner.left() + side + dots(1.0);
    }
    const QRectF text(textLeft, inner.top(), inner.right() - textLeft, inner.height());

    QFont unitFont(QStringLiteral("Liberation Sans"));
    unitFont.setBold(true);
    // Text grows with the label up to a cap: 32 mm of inner height would give 10.9 mm, so 7 mm is
    // used.
    unitFont.setPixelSize(int(std::min(text.height() * 0.34, dots(7.0))));
    QFont factFont(QStringLiteral("Liberation Sans"));
    factFont.setPixelSize(int(std::min(text.height() * 0.17, dots(3.5))));
    // Metrics are taken for the painter's device, so that widths and line heights are in the dots
    // being drawn in.
    const QFontMetricsF unitMetrics(unitFont, painter.device());
    const QFontMetricsF factMetrics(factFont, painter.device());

    painter.setFont(unitFont);
    // drawText takes the baseline, so the first line starts one ascent below the top.
    double y = text.top() + unitMetrics.ascent();
    painter.drawText(QPointF(text.left(), y),
                     unitMetrics.elidedText(label.unit, Qt::ElideRight, text.width()));
    painter.setFont(factFont);
    const QStringList facts{tr("Address %1").arg(label.address), label.frequency, label.line};
    y += unitMetrics.descent() + factMetrics.ascent() + dots(0.8);
    for (const QString &fact : facts) {
        if (fact.isEmpty())
            continue;
        painter.drawText(QPointF(text.left(), y),
                         factMetrics.elidedText(fact, Qt::ElideRight, text.width()));
        y += factMetrics.height();
    }
}

// error must not be null; it is set only when false is returned.
bool LabelSheet::writePdf(const QList<Label> &labels, const Grid &grid, const QString &path,
                          QString *error)
{
    // Nobody finds the sheet half written: it takes the place of what was there once whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        // The block ends the painter's and the writer's use of file before commit closes it.
        QPdfWriter writer(&file);
        writer.setResolution(Resolution);
        writer.setTitle(tr("Labels"));
        writer.setCreator(QStringLiteral("Ostrel-4.5 Programmer"));
        // The grid is measured from the sheet's own edge: no printer margin moves it.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter(&writer);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const int place = int(i % grid.perSheet());
            // The painter has already begun the first page, so only later sheets need newPage.
            if (i > 0 && place == 0)
                writer.newPage();
            // Labels fill a row from left to right, then the next one down: in three columns,
            // place 7 is column 1, row 2.
            const int column = place % grid.columns;
            const int row = place / grid.columns;
            const QRectF cell(
                dots(grid.leftMargin + column * (grid.label.width() + grid.columnGap)),
                dots(grid.topMargin + row * (grid.label.height() + grid.rowGap)),
                dots(grid.label.width()), dots(grid.label.height()));
            drawLabel(painter, cell, labels.at(i));
        }
        // Leaving before commit makes QSaveFile drop the new content, so an earlier file at path
        // stays.
        if (!painter.end()) {
            *error = tr("The PDF could not be made.");
            return false;
        }
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
