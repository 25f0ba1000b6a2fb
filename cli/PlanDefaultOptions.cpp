#include "cli/PlanDefaultOptions.h"

#include "link/EngineText.h"
#include "link/ValueText.h"

namespace {

const QString Model433 = QStringLiteral("433");
const QString Model915 = QStringLiteral("915");

} // namespace

void PlanDefaultOptions::addTo(FleetCommandLine &commandLine) const
{
    commandLine.addOptions({m_model, m_setLine, m_setChannel, m_setFrequency});
}

bool PlanDefaultOptions::read(FleetCommandLine &commandLine, PlanDefaults *defaults) const
{
    const QCommandLineParser &parser = commandLine.parser();
    QString text;
    if (!commandLine.single(m_model, &text))
        return false;
    if (text == Model915)
        defaults->model = DeviceModel::Model::Kelvo915;
    else if (text == Model433)
        defaults->model = DeviceModel::Model::Kelvo433;
    else if (parser.isSet(m_model))
        return commandLine.fail(tr("--model takes 433 or 915, not '%1'").arg(text));

    if (!commandLine.single(m_setLine, &text))
        return false;
    if (parser.isSet(m_setLine)) {
        defaults->line = ValueText::line(text).value;
        if (!defaults->line)
            return commandLine.fail(
                tr("--set-line takes a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; "
                   "format %2), not '%3'")
                    .arg(EngineText::list(DeviceModel::speedTexts()),
                         EngineText::oneOf(DeviceModel::formatTexts()), text));
    }

    if (parser.isSet(m_setChannel) && parser.isSet(m_setFrequency))
        return commandLine.fail(
            tr("--set-channel and --set-frequency both choose the channel; give one of them"));
    if (!commandLine.single(m_setChannel, &text))
        return false;
    if (parser.isSet(m_setChannel)) {
        defaults->channel = ValueText::channel(text).value;
        if (!defaults->channel)
            return commandLine.fail(tr("--set-channel takes a channel from 0 to %1, not '%2'")
                                        .arg(QString::number(DeviceModel::ChannelCount - 1), text));
    }
    if (!commandLine.single(m_setFrequency, &text))
        return false;
    if (parser.isSet(m_setFrequency)) {
        // Read in the band of --model; a unit of the other model finds it outside its own band
        // when the plan is checked.
        const DeviceModel::Model model = defaults->model.value_or(DeviceModel::Model::Kelvo433);
        const DeviceModel::Band band = DeviceModel::bandOf(model);
        const std::optional<int> channel = ValueText::frequency(text, band).value;
        if (!channel)
            return commandLine.fail(
                tr("--set-frequency takes a frequency of the %1 band in whole MHz, %2, not '%3'")
                    .arg(model == DeviceModel::Model::Kelvo915 ? Model915 : Model433,
                         EngineText::bandRange(band), text));
        defaults->frequencyMhz = band.frequencyMhz(*channel);
    }
    return true;
}
