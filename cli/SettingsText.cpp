/*
 * Formats a band and a millisecond count for messages; dividing by a double keeps fractions, so
 * 1500 gives 1.5.
 */
#include "SettingsText.h"

namespace SettingsText {

namespace {
constexpr double MsPerSecond = 1000;
} // namespace

QString bandName(const DeviceModel::Band &band)
{
    return band == DeviceModel::Band915 ? QStringLiteral("915") : QStringLiteral("433");
}

QString seconds(int ms)
{
    return QStringLiteral("%1 s").arg(ms / MsPerSecond);
}

} // namespace SettingsText
