#pragma once

#include "link/DeviceModel.h"

#include <QString>

#include <optional>

// The grammar of every value an operator types, the same in the window and in ostrel-cli.
// Blanks (spaces, tabs) around a value are ignored, as a user would expect of " 12 "; blanks
// inside it are not.
namespace ValueText {

// Why a text is no value of its kind; each front end words it for its own fields and options.
enum class Problem {
    None,
    // Nothing but blanks.
    Empty,
    // Not one of the device's speeds.
    NotASpeed,
    // Neither 8E1 nor 8N1.
    NotAFormat,
    // Not a speed and a format joined.
    NotALine,
    // Not written as an address: decimal, or hexadecimal after "$" or "0x".
    NotAnAddress,
    // Not written as a channel: decimal.
    NotAChannel,
    // A number outside the range of its kind (the address 0 to 65535, a channel 0 to 31).
    OutOfRange,
    // Not a whole MHz of the band.
    NotInBand,
};

// A value read from text, or why the text is none.
template<typename T>
struct Reading
{
    std::optional<T> value;
    Problem problem = Problem::None;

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

// "12 24 36 48 03".
QString hex(const QByteArray &bytes);

} // namespace ValueText
