#include "CliRequest.h"

DeviceModel::DeviceSettings
SettingsChange::appliedTo(const DeviceModel::DeviceSettings &device) const
{
    DeviceModel::DeviceSettings result = device;
    if (line)
        result.line = *line;
    if (address)
        result.address = *address;
    if (channel)
        result.channel = *channel;
    return result;
}

QList<DeviceModel::LineSettings> CliRequest::candidates() const
{
    return lines.isEmpty() ? DeviceModel::scanOrder(lineHint) : lines;
}

SettingsChange CliRequest::changeForPort(int index) const
{
    SettingsChange result = change;
    if (result.address)
        *result.address += index * addressStep;
    return result;
}

bool CliRequest::writesWithoutReading() const
{
    return lines.size() == 1 && change.isComplete() && !dryRun;
}
