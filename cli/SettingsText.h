#pragma once

#include "DeviceModel.h"

#include <QByteArray>
#include <QString>

#include <optional>

// How the program words a device's settings, the same in every message.
namespace SettingsText {

// "433" or "915".
QString bandName(const DeviceModel::Band &band);
// "38400 8N1, address 7, channel 10 (420 MHz)".
QString describe(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band);
// "12 24 36 48 00 07 0A 02".
QString hex(const QByteArray &bytes);
// "5 s", "1.5 s".
QString seconds(int ms);

} // namespace SettingsText
