#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringList>

// CSV as spreadsheets open it as it is: UTF-8 behind a byte-order mark, rows ended by CR LF.
namespace Csv {

// A cell a spreadsheet would run as a formula when it opens the file: one that begins, after
// blanks, with = + - or @ (or their full-width forms), a tab or a line break. A number such as
// -3 is read as the number it is, and is none.
bool startsAsFormula(QStringView cell);

// The cell as it is written: one that would be run as a formula, or that only a leading
// apostrophe keeps from being taken for one that was neutralised, gets a leading apostrophe,
// which spreadsheets take as "text follows" and do not show.
QString neutralised(const QString &cell);
// The cell as it was before neutralised(): the apostrophe that it added is taken off again, so
// a file written and read back holds the same cells.
QString restored(const QString &cell);

// One row ended by CR LF, each cell neutralised. A cell holding a separator (a comma or a
// semicolon, either of which a reader may take for one), a quote, a line break, or blanks at its
// ends is quoted, its quotes doubled, so it reads back exactly as written.
QByteArray row(const QStringList &cells, QChar separator = u',');

} // namespace Csv
