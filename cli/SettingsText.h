#pragma once

#include "DeviceModel.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Words of ostrel-cli's messages; the settings themselves are described by ValueText.
namespace SettingsText {

// "433" or "915".
QString bandName(const DeviceModel::Band &band);
// "5 s", "1.5 s".
QString seconds(int ms);

} // namespace SettingsText
