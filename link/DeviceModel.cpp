#include "DeviceModel.h"

#include <algorithm>

namespace DeviceModel {

namespace {
const QString Text8E1 = QStringLiteral("8E1");
const QString Text8N1 = QStringLiteral("8N1");
constexpr qint64 MicrosecondsPerSecond = 1'000'000;
} // namespace

QString formatText(Format format)
{
    return format == Format::Even8E1 ? Text8E1 : Text8N1;
}

std::optional<Format> formatFromText(const QString &text)
{
    if (text == Text8E1)
        return Format::Even8E1;
    if (text == Text8N1)
        return Format::None8N1;
    return std::nullopt;
}

QStringList speedTexts()
{
    QStringList texts;
    for (int speed : Speeds)
        texts << QString::number(speed);
    return texts;
}

QStringList formatTexts()
{
    QStringList texts;
    for (Format format : Formats)
        texts << formatText(format);
    return texts;
}

QString LineSettings::toString() const
{
    return QString::number(baud) + u' ' + formatText(format);
}

std::optional<LineSettings> LineSettings::fromString(const QString &text)
{
    const QStringList parts = text.split(text.contains(u'-') ? u'-' : u' ');
    if (parts.size() != 2)
        return std::nullopt;
    bool isNumber = false;
    const int baud = parts[0].toInt(&isNumber);
    const std::optional<Format> format = formatFromText(parts[1].toUpper());
    if (!isNumber || !format || std::find(Speeds.begin(), Speeds.end(), baud) == Speeds.end())
        return std::nullopt;
    return LineSettings{baud, *format};
}

int LineSettings::speedIndex() const
{
    const auto found = std::find(Speeds.begin(), Speeds.end(), baud);
    return found == Speeds.end() ? -1 : int(found - Speeds.begin());
}

qint64 LineSettings::characterTimeUs(int count) const
{
    if (baud <= 0 || count <= 0)
        return 0;
    const qint64 bits = qint64(count) * BitsPerCharacter * MicrosecondsPerSecond;
    return (bits + baud - 1) / baud;
}

QList<LineSettings> scanOrder()
{
    QList<LineSettings> order;
    for (int speed : Speeds)
        for (Format format : Formats)
            order.append({speed, format});
    return order;
}

std::optional<int> Band::frequencyOf(int channel) const
{
    if (channel < 0 || channel >= ChannelCount)
        return std::nullopt;
    return frequencyMhz(channel);
}

std::optional<int> Band::channelOf(int mhz) const
{
    const int channel = mhz - baseMhz;
    if (channel < 0 || channel >= ChannelCount)
        return std::nullopt;
    return channel;
}

QStringList Band::frequencyTexts() const
{
    QStringList texts;
    for (int channel = 0; channel < ChannelCount; ++channel)
        texts << QString::number(frequencyMhz(channel));
    return texts;
}

QStringList modelNames()
{
    return {QStringLiteral("Kelvo-433"), QStringLiteral("Kelvo-915")};
}

Band bandOfModel(int modelIndex)
{
    return modelIndex == 0 ? Band433 : Band915;
}

} // namespace DeviceModel
