#include "cli/PlanDefaultOptions.h"

void PlanDefaultOptions::addTo(CommandLine &commandLine) const
{
    commandLine.addOptions({m_model, m_setLine, m_setChannel, m_setFrequency});
}

bool PlanDefaultOptions::read(CommandLine &commandLine, PlanDefaults *defaults) const
{
    if (!commandLine.readModel(m_model, &defaults->model)
        || !commandLine.readLine(m_setLine, &defaults->line))
        return false;
    // A frequency is read in the band of --model; a unit of the other model finds it outside
    // its own band when the plan is checked.
    const DeviceModel::Band band
        = DeviceModel::bandOf(defaults->model.value_or(DeviceModel::Model::Kelvo433));
    std::optional<int> channel;
    bool byFrequency = false;
    if (!commandLine.readChannel(m_setChannel, m_setFrequency, band, &channel, &byFrequency))
        return false;
    if (byFrequency)
        defaults->frequencyMhz = band.frequencyMhz(*channel);
    else
        defaults->channel = channel;
    return true;
}
