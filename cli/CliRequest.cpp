/*
 * Derives the scan list, each port's address and the need for a read.
 */
#include "cli/CliRequest.h"

QList<DeviceModel::LineSettings> CliRequest::candidates() const
{
    return lines.isEmpty() ? DeviceModel::scanOrder(lineHint) : lines;
}

SettingsChange CliRequest::changeForPort(int index) const
{
    SettingsChange result = change;
    // Address 10 with step 2 becomes 16 at index 3.
    if (result.address)
        *result.address += index * addressStep;
    return result;
}

bool CliRequest::writesWithoutReading() const
{
    return lines.size() == 1 && change.isComplete() && !dryRun;
}
