#pragma once

#include "DeviceModel.h"

#include <QString>

#include <optional>

// The grammar of every value an operator types, the same in the window and in ostrel-cli.
// Blanks (spaces, tabs) around a value are ignored, as a user would expect of " 12 "; blanks
// inside it are not.
namespace ValueText {

// A value read from text, or why the text is none: problem follows the quoted text in a
// message ("is not one of 9600, 19200, 38400").
template<typename T>
struct Reading
{
    std::optional<T> value;
    QString problem;

    explicit operator bool() const { return value.has_value(); }
};

// One of the device's speeds, in decimal.
Reading<int> speed(const QString &text);
// "8E1" or "8N1", in any letter case.
Reading<DeviceModel::Format> format(const QString &text);
// A speed and a format joined by '-' (blanks around either allowed) or by one blank:
// "19200-8N1", "19200 8n1".
Reading<DeviceModel::LineSettings> line(const QString &text);
// 0 to 65535: decimal digits, or hexadecimal digits after "$" or "0x" (any letter case).
Reading<int> address(const QString &text);
// A channel of the device, 0 to 31, in decimal.
Reading<int> channel(const QString &text);
// A frequency of the band in whole MHz; the value is its channel.
Reading<int> frequency(const QString &text, const DeviceModel::Band &band);

// "410 to 441 MHz".
QString bandRange(const DeviceModel::Band &band);
// How the settings read in words: "19200 8N1, address 258, 415 MHz" for the window,
// "19200 8N1, address 258, channel 5 (415 MHz)" with the channel named.
enum class Wording { Frequency, ChannelAndFrequency };
QString describe(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band,
                 Wording wording);
// The same without the line settings: "address 258, 415 MHz".
QString describeRadio(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band,
                      Wording wording);
// "12 24 36 48 03".
QString hex(const QByteArray &bytes);

} // namespace ValueText
