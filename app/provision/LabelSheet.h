#pragma once

#include "fleet/Report.h"

#include <QCoreApplication>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// Labels for the radios a run verified, to stick on each: the unit's label in large type, its
// address, frequency and line, and a QR code of the same facts (unit=R-017;address=117;
// frequency_mhz=415;line=19200-8N1) that a scanner at the next station reads back. Printed as a
// PDF on a sheet of A4 labels, in one of the common grids; a unit's label lands in the grid's
// cells in the report's order, page after page.
class LabelSheet
{
    Q_DECLARE_TR_FUNCTIONS(LabelSheet)

public:
    // A sheet of labels: columns by rows of labels of a size, from the sheet's top left corner
    // by the margins, apart by the gaps; all in millimetres.
    struct Grid
    {
        int columns = 3;
        int rows = 8;
        QSizeF label{70.0, 37.0};
        double topMargin = 0.5;
        double leftMargin = 0.0;
        double columnGap = 0.0;
        double rowGap = 0.0;

        int perSheet() const { return columns * rows; }
        // "3 × 8, 70 × 37 mm".
        QString name() const;
    };
    // The common A4 grids, the first the default.
    static QList<Grid> grids();

    struct Label
    {
        QString unit;
        int address = 0;
        // Empty when the unit keeps its channel.
        QString frequency;
        QString line;
        // What the QR code holds.
        QString code;
    };
    // The units whose values a read confirmed (verified or unchanged), in the report's order.
    static QList<Label> labelsOf(const Report &report);

    // Writes the sheets to a PDF at path; false, with the system's words in error, when the
    // file cannot be written.
    static bool writePdf(const QList<Label> &labels, const Grid &grid, const QString &path,
                         QString *error);

    // The QR code of text as rows of dark (true) and light modules; empty when it cannot be
    // made (this build has no QR encoder, or text is too long for one).
    static QList<QList<bool>> qrModules(const QString &text);

private:
    static void drawLabel(QPainter &painter, const QRectF &cell, const Label &label);
};
