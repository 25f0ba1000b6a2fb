/*
 * Turns typed text into checked values, each returned as a Reading with either the value or the
 * Problem that prevented it. Every reader trims the text first and reports a blank one as Empty,
 * apart from other mistakes. The address, channel and frequency readers share number(), which
 * checks syntax before range; speed and format look the text up in DeviceModel's lists, and line
 * combines those two. hex goes the other way, from bytes to text.
 */
#include "link/ValueText.h"

#include <algorithm>

using DeviceModel::Format;
using DeviceModel::LineSettings;

namespace ValueText {

namespace {

constexpr int Decimal = 10;
constexpr int Hexadecimal = 16;
// More digits than any value of a field has; longer texts are out of range, not overflows.
constexpr int MaxDigits = 9;
const QString DollarPrefix = QStringLiteral("$");
const QString ZeroXPrefix = QStringLiteral("0x");

QString trimmed(const QString &text)
{
    // Only blanks and tabs: a line break inside a field is no blank a user typed.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool allDigits(const QString &text, int base)
{
    // all_of is true for an empty text, so emptiness is tested separately. Comparing with ASCII
    // ranges keeps out digits of other scripts.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        if (c >= u'0' && c <= u'9')
            return true;
        return base == Hexadecimal && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    });
}

// A whole number in [low, high]; hexadecimal only where allowed.
Reading<int> number(const QString &text, int low, int high, bool hexAllowed, Problem syntaxProblem)
{
    const QString value = trimmed(text);
    if (value.isEmpty())
        return {std::nullopt, Problem::Empty};
    QString digits = value;
    int base = Decimal;
    if (hexAllowed && value.startsWith(DollarPrefix)) {
        // A bare prefix leaves digits empty, which allDigits refuses, so "$" gives syntaxProblem
        // and not zero.
        digits = value.mid(DollarPrefix.size());
        base = Hexadecimal;
    } else if (hexAllowed && value.startsWith(ZeroXPrefix, Qt::CaseInsensitive)) {
        digits = value.mid(ZeroXPrefix.size());
        base = Hexadecimal;
    }
    if (!allDigits(digits, base))
        return {std::nullopt, syntaxProblem};
    // Leading zeros say nothing of the size.
    qsizetype first = 0;
    // Stops before the last digit so that "000" still leaves "0"; "0000000012" shrinks to "12" and
    // passes the length check.
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    if (digits.size() > MaxDigits)
        return {std::nullopt, Problem::OutOfRange};
    const int parsed = digits.toInt(nullptr, base);
    if (parsed < low || parsed > high)
        return {std::nullopt, Problem::OutOfRange};
    return {parsed, Problem::None};
}

} // namespace

Reading<int> speed(const QString &text)
{
    const QString value = trimmed(text);
    if (value.isEmpty())
        return {std::nullopt, Problem::Empty};
    const QStringList speeds = DeviceModel::speedTexts();
    // The position found in speedTexts() is used on Speeds, so the two must keep the same order.
    if (const qsizetype index = speeds.indexOf(value); index >= 0)
        return {DeviceModel::Speeds.at(index), Problem::None};
    return {std::nullopt, Problem::NotASpeed};
}

Reading<Format> format(const QString &text)
{
    const QString value = trimmed(text);
    if (value.isEmpty())
        return {std::nullopt, Problem::Empty};
    for (Format format : DeviceModel::Formats)
        if (value.compare(DeviceModel::formatText(format), Qt::CaseInsensitive) == 0)
            return {format, Problem::None};
    return {std::nullopt, Problem::NotAFormat};
}

Reading<LineSettings> line(const QString &text)
{
    const QString value = trimmed(text);
    if (value.isEmpty())
        return {std::nullopt, Problem::Empty};
    // A hyphen takes precedence as separator, and blanks around it do no harm because speed() and
    // format() trim their halves. Without one, each blank splits: two blanks between the halves
    // make three parts, which is NotALine.
    const QStringList parts = value.split(value.contains(u'-') ? u'-' : u' ');
    if (parts.size() != 2)
        return {std::nullopt, Problem::NotALine};
    const Reading<int> baud = speed(parts[0]);
    const Reading<Format> shape = format(parts[1]);
    // Whatever is wrong with either half, an empty one included, is reported as NotALine for the
    // whole text.
    if (!baud || !shape)
        return {std::nullopt, Problem::NotALine};
    return {LineSettings{*baud.value, *shape.value}, Problem::None};
}

Reading<int> address(const QString &text)
{
    // Hexadecimal is allowed here: "$1F" and "0x1f" both read as 31 before the range check.
    return number(text, 0, DeviceModel::MaxAddress, true, Problem::NotAnAddress);
}

Reading<int> channel(const QString &text)
{
    return number(text, 0, DeviceModel::ChannelCount - 1, false, Problem::NotAChannel);
}

Reading<int> frequency(const QString &text, const DeviceModel::Band &band)
{
    // The limits are the frequencies of the first and last channel, so this relies on frequencyMhz
    // rising with the channel number.
    const Reading<int> mhz
        = number(text, band.frequencyMhz(0), band.frequencyMhz(DeviceModel::ChannelCount - 1),
                 false, Problem::NotInBand);
    if (mhz.problem == Problem::Empty)
        return {std::nullopt, Problem::Empty};
    // A syntax error and a number outside the band both end as NotInBand; only blank text keeps
    // its own problem.
    if (!mhz)
        return {std::nullopt, Problem::NotInBand};
    return {band.channelOf(*mhz.value), Problem::None};
}

QString hex(const QByteArray &bytes)
{
    // Two digits for each byte, separated by blanks: bytes 1 and 171 give "01 AB".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace ValueText
