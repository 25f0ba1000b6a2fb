#include "fleet/Csv.h"

namespace Csv {

namespace {

bool needsQuotes(const QString &cell, QChar separator)
{
    if (cell.isEmpty())
        return false;
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    return cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n')
        || cell.contains(u'\r') || isBlank(cell.front()) || isBlank(cell.back());
}

} // namespace

QByteArray row(const QStringList &cells, QChar separator)
{
    QStringList written;
    written.reserve(cells.size());
    for (const QString &cell : cells) {
        if (needsQuotes(cell, separator))
            written << u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            written << cell;
    }
    return written.join(separator).toUtf8() + "\r\n";
}

} // namespace Csv
