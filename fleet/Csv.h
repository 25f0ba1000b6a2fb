#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringList>

// CSV as spreadsheets open it as it is: UTF-8 behind a byte-order mark, rows ended by CR LF.
namespace Csv {

// One row ended by CR LF. A cell holding the separator, a quote, a line break, or blanks at its
// ends is quoted, its quotes doubled, so it reads back exactly as written.
QByteArray row(const QStringList &cells, QChar separator = u',');

} // namespace Csv
