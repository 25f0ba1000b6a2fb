/*
 * Turns the speed, format, band and model tables of the header into texts, positions, scan orders
 * and frequencies. Parsing is handed to ValueText while the texts are made here, so a change to
 * how a format is spelled concerns both. A value outside the tables comes back as -1 or as nothing
 * and is never clamped to a neighbour.
 */
#include "link/DeviceModel.h"

#include "link/ValueText.h"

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
    return ValueText::format(text).value;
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
    return ValueText::line(text).value;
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
    // Widened before multiplying: one character already makes 11,000,000, and 196 of them would
    // overflow a 32-bit int.
    const qint64 bits = qint64(count) * BitsPerCharacter * MicrosecondsPerSecond;
    // Adding baud - 1 rounds up: one character at 9600 is 1145.83 and gives 1146.
    return (bits + baud - 1) / baud;
}

QList<LineSettings> scanOrder()
{
    QList<LineSettings> order;
    // The format varies fastest: 9600 8E1, 9600 8N1, 19200 8E1 and so on.
    for (int speed : Speeds)
        for (Format format : Formats)
            order.append({speed, format});
    return order;
}

QList<LineSettings> scanOrder(const std::optional<LineSettings> &knownFirst)
{
    QList<LineSettings> order = scanOrder();
    // The line is prepended only if it was found and removed, so the list keeps its six entries
    // without duplicates.
    if (knownFirst && order.removeOne(*knownFirst))
        order.prepend(*knownFirst);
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
    // With base 410, 433 gives channel 23, while 409 gives -1 and 442 gives 32, both refused.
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

QString modelName(Model model)
{
    switch (model) {
    case Model::Kelvo433:
        return QStringLiteral("Kelvo-433");
    case Model::Kelvo915:
        return QStringLiteral("Kelvo-915");
    }
    return {};
}

Band bandOf(Model model)
{
    // Every model but Kelvo433 gets Band915, so a new model with another band needs its own case.
    return model == Model::Kelvo433 ? Band433 : Band915;
}

QStringList modelNames()
{
    QStringList names;
    for (Model model : Models)
        names << modelName(model);
    return names;
}

} // namespace DeviceModel
