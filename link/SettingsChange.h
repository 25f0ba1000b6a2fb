#pragma once

#include "link/DeviceModel.h"

#include <optional>

// What a write changes: each value a user named; the rest stays as the device holds it.
struct SettingsChange
{
    std::optional<DeviceModel::LineSettings> line;
    std::optional<int> address;
    std::optional<int> channel;

    bool isEmpty() const { return !line && !address && !channel; }
    // Every value is named, so nothing needs to be read from the device to build the request.
    bool isComplete() const { return line && address && channel; }
    DeviceModel::DeviceSettings appliedTo(const DeviceModel::DeviceSettings &device) const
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
};
