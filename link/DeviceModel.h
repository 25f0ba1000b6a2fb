#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the device is: the line settings it can use, its radio channels and bands, its address
// range. The window's lists, the command line, the simulated device and the tests all take
// them from here.
namespace DeviceModel {

// The speeds in the order of the scan and of their index in a write request.
inline constexpr std::array<int, 3> Speeds = {9600, 19200, 38400};

// The character formats, in the order of the scan and of their index in a write request.
// Both have 8 data bits and one stop bit.
enum class Format { Even8E1, None8N1 };
inline constexpr std::array<Format, 2> Formats = {Format::Even8E1, Format::None8N1};

constexpr int DataBits = 8;
constexpr int StopBits = 1;
// A character on the wire with a parity bit: start, 8 data, parity, stop.
constexpr int BitsPerCharacter = 11;

QString formatText(Format format);
// As ValueText reads them.
std::optional<Format> formatFromText(const QString &text);
// "9600", "19200", "38400" and "8E1", "8N1" as the window lists them.
QStringList speedTexts();
QStringList formatTexts();

// How a line is set: speed and character format. The speed may be one the device does not
// know (a line typed by hand); the scan and a write request use only the device's own.
struct LineSettings
{
    int baud = Speeds[0];
    Format format = Format::Even8E1;

    bool hasParity() const { return format == Format::Even8E1; }
    // "19200 8N1".
    QString toString() const;
    // "19200 8N1" or "19200-8N1", for the device's speeds and formats only.
    static std::optional<LineSettings> fromString(const QString &text);

    // Position in Speeds and Formats, -1 for a speed the device does not have.
    int speedIndex() const;
    int formatIndex() const { return int(format); }
    bool isDeviceSetting() const { return speedIndex() >= 0; }
    // How long count characters take on this line, in microseconds, rounded up.
    qint64 characterTimeUs(int count) const;

    bool operator==(const LineSettings &) const = default;
};

// The six line settings in the order the read scan tries them: each speed with each format.
QList<LineSettings> scanOrder();
// The scan with the line settings the device is believed to use tried first, the others after
// it in the usual order, each once. A line the device does not have changes nothing.
QList<LineSettings> scanOrder(const std::optional<LineSettings> &knownFirst);

constexpr int ChannelCount = 32;
constexpr int MaxAddress = 65535;

// A radio band: channel i is base + i MHz.
struct Band
{
    int baseMhz = 410;

    int frequencyMhz(int channel) const { return baseMhz + channel; }
    // The frequency of a channel of this band; nothing for a channel beyond its 32.
    std::optional<int> frequencyOf(int channel) const;
    // The channel of a frequency of this band; nothing outside it.
    std::optional<int> channelOf(int mhz) const;
    // The 32 frequencies as the window lists them.
    QStringList frequencyTexts() const;

    bool operator==(const Band &) const = default;
};

inline constexpr Band Band433{410};
inline constexpr Band Band915{900};

// The device's models, each with its radio band.
enum class Model { Kelvo433, Kelvo915 };
inline constexpr std::array<Model, 2> Models = {Model::Kelvo433, Model::Kelvo915};

// "Kelvo-433".
QString modelName(Model model);
Band bandOf(Model model);
// The names of Models, in order.
QStringList modelNames();

// What the device holds: its line settings, radio address and channel.
struct DeviceSettings
{
    LineSettings line;
    int address = 0;
    int channel = 0;

    // Settings the device can hold: one of its line settings, an address of 0 to MaxAddress, a
    // channel of its band's ChannelCount. Only such settings are ever written.
    bool isValid() const
    {
        return line.isDeviceSetting() && address >= 0 && address <= MaxAddress && channel >= 0
            && channel < ChannelCount;
    }

    bool operator==(const DeviceSettings &) const = default;
};

} // namespace DeviceModel
