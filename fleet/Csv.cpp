#include "fleet/Csv.h"

namespace Csv {

namespace {

constexpr QChar Apostrophe = u'\'';

bool isTrigger(QChar c)
{
    switch (c.unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\n':
    // Their full-width forms, which spreadsheets in East Asian languages take alike.
    case 0xFF1D:
    case 0xFF0B:
    case 0xFF0D:
    case 0xFF20:
        return true;
    default:
        return false;
    }
}

// Blanks before the first character that counts; a tab or a line break counts itself.
bool isBlank(QChar c)
{
    return c.isSpace() && !isTrigger(c);
}

// "-3", "+7", "-0.5": a sign, digits, and at most one decimal point between digits.
bool isNumber(QStringView cell)
{
    const auto isDigit = [](QChar c) {
        return c >= u'0' && c <= u'9';
    };
    qsizetype i = cell.startsWith(u'-') || cell.startsWith(u'+') ? 1 : 0;
    const qsizetype integerStart = i;
    while (i < cell.size() && isDigit(cell[i]))
        ++i;
    if (i == integerStart)
        return false;
    if (i < cell.size() && cell[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < cell.size() && isDigit(cell[i]))
            ++i;
        if (i == fractionStart)
            return false;
    }
    return i == cell.size();
}

// After any apostrophes neutralised() put or found there, the cell is taken for a formula: its
// first apostrophe is one that neutralised() adds and restored() takes off.
bool needsApostrophe(QStringView cell)
{
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == Apostrophe)
        ++i;
    return startsAsFormula(cell.mid(i));
}

bool needsQuotes(const QString &cell, QChar separator)
{
    if (cell.isEmpty())
        return false;
    const auto isEndBlank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    return cell.contains(separator) || cell.contains(u',') || cell.contains(u';')
        || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r')
        || isEndBlank(cell.front()) || isEndBlank(cell.back());
}

} // namespace

bool startsAsFormula(QStringView cell)
{
    qsizetype i = 0;
    while (i < cell.size() && isBlank(cell[i]))
        ++i;
    return i < cell.size() && isTrigger(cell[i]) && !isNumber(cell);
}

QString neutralised(const QString &cell)
{
    return needsApostrophe(cell) ? Apostrophe + cell : cell;
}

QString restored(const QString &cell)
{
    return cell.startsWith(Apostrophe) && needsApostrophe(QStringView(cell).mid(1)) ? cell.mid(1)
                                                                                    : cell;
}

QByteArray row(const QStringList &cells, QChar separator)
{
    QStringList written;
    written.reserve(cells.size());
    for (const QString &cell : cells) {
        const QString text = neutralised(cell);
        if (needsQuotes(text, separator))
            written << u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            written << text;
    }
    return written.join(separator).toUtf8() + "\r\n";
}

} // namespace Csv
