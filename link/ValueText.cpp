#include "ValueText.h"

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
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        if (c >= u'0' && c <= u'9')
            return true;
        return base == Hexadecimal && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    });
}

// A whole number in [low, high]; hexadecimal only where allowed.
Reading<int> number(const QString &text, int low, int high, bool hexAllowed,
                    const QString &syntaxProblem)
{
    const QString value = trimmed(text);
    QString digits = value;
    int base = Decimal;
    if (hexAllowed && value.startsWith(DollarPrefix)) {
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
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    const QString range = QStringLiteral("is outside %1 to %2").arg(low).arg(high);
    if (digits.size() > MaxDigits)
        return {std::nullopt, range};
    const int parsed = digits.toInt(nullptr, base);
    if (parsed < low || parsed > high)
        return {std::nullopt, range};
    return {parsed, {}};
}

} // namespace

Reading<int> speed(const QString &text)
{
    const QString value = trimmed(text);
    const QStringList speeds = DeviceModel::speedTexts();
    if (const qsizetype index = speeds.indexOf(value); index >= 0)
        return {DeviceModel::Speeds.at(index), {}};
    return {std::nullopt,
            QStringLiteral("is not one of %1").arg(speeds.join(QStringLiteral(", ")))};
}

Reading<Format> format(const QString &text)
{
    const QString value = trimmed(text);
    for (Format format : DeviceModel::Formats)
        if (value.compare(DeviceModel::formatText(format), Qt::CaseInsensitive) == 0)
            return {format, {}};
    return {std::nullopt,
            QStringLiteral("is not one of %1")
                .arg(DeviceModel::formatTexts().join(QStringLiteral(", ")))};
}

Reading<LineSettings> line(const QString &text)
{
    const QString value = trimmed(text);
    const QStringList parts = value.split(value.contains(u'-') ? u'-' : u' ');
    const QString problem
        = QStringLiteral("is not a speed (%1) and a format (%2) such as 19200-8N1")
              .arg(DeviceModel::speedTexts().join(QStringLiteral(", ")),
                   DeviceModel::formatTexts().join(QStringLiteral(" or ")));
    if (parts.size() != 2)
        return {std::nullopt, problem};
    const Reading<int> baud = speed(parts[0]);
    const Reading<Format> shape = format(parts[1]);
    if (!baud || !shape)
        return {std::nullopt, problem};
    return {LineSettings{*baud.value, *shape.value}, {}};
}

Reading<int> address(const QString &text)
{
    return number(text, 0, DeviceModel::MaxAddress, true,
                  QStringLiteral("is not an address: %1 to %2 in decimal, or hexadecimal after $ "
                                 "or 0x (e.g. $1F or 0x1F)")
                      .arg(0)
                      .arg(DeviceModel::MaxAddress));
}

Reading<int> channel(const QString &text)
{
    return number(text, 0, DeviceModel::ChannelCount - 1, false,
                  QStringLiteral("is not a channel: %1 to %2 in decimal")
                      .arg(0)
                      .arg(DeviceModel::ChannelCount - 1));
}

Reading<int> frequency(const QString &text, const DeviceModel::Band &band)
{
    const QString problem = QStringLiteral("is not one of %1").arg(bandRange(band));
    const Reading<int> mhz
        = number(text, band.frequencyMhz(0), band.frequencyMhz(DeviceModel::ChannelCount - 1),
                 false, problem);
    if (!mhz)
        return {std::nullopt, problem};
    return {band.channelOf(*mhz.value), {}};
}

QString bandRange(const DeviceModel::Band &band)
{
    return QStringLiteral("%1 to %2 MHz")
        .arg(band.frequencyMhz(0))
        .arg(band.frequencyMhz(DeviceModel::ChannelCount - 1));
}

QString describeRadio(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band,
                      Wording wording)
{
    const std::optional<int> mhz = band.frequencyOf(settings.channel);
    QString radio;
    if (wording == Wording::Frequency)
        radio = mhz ? QStringLiteral("%1 MHz").arg(*mhz)
                    : QStringLiteral("channel %1").arg(settings.channel);
    else
        radio = QStringLiteral("channel %1 (%2)")
                    .arg(settings.channel)
                    .arg(mhz ? QStringLiteral("%1 MHz").arg(*mhz)
                             : QStringLiteral("outside the %1 band")
                                   .arg(band == DeviceModel::Band915 ? 915 : 433));
    return QStringLiteral("address %1, %2").arg(settings.address).arg(radio);
}

QString describe(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band,
                 Wording wording)
{
    return settings.line.toString() + QStringLiteral(", ") + describeRadio(settings, band, wording);
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace ValueText
