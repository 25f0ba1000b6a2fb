#include "SettingsText.h"

namespace SettingsText {

namespace {
constexpr double MsPerSecond = 1000;
} // namespace

QString bandName(const DeviceModel::Band &band)
{
    return band == DeviceModel::Band915 ? QStringLiteral("915") : QStringLiteral("433");
}

QString describe(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band)
{
    const std::optional<int> mhz = band.frequencyOf(settings.channel);
    const QString frequency = mhz ? QStringLiteral("%1 MHz").arg(*mhz)
                                  : QStringLiteral("outside the %1 band").arg(bandName(band));
    return QStringLiteral("%1, address %2, channel %3 (%4)")
        .arg(settings.line.toString())
        .arg(settings.address)
        .arg(settings.channel)
        .arg(frequency);
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString seconds(int ms)
{
    return QStringLiteral("%1 s").arg(ms / MsPerSecond);
}

} // namespace SettingsText
