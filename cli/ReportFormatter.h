#pragma once

#include "cli/PortReport.h"
#include "utils/SerialPorts.h"

#include <QByteArray>
#include <QJsonObject>

// The device commands' standard output: one line per port, in words or as a JSON object, each
// written through the console as soon as it is known.
class ReportFormatter
{
public:
    ReportFormatter(bool json, const DeviceModel::Band &band);

    // "PORT: message", or the port's JSON object; its notes first, on standard error.
    void write(const PortReport &report) const;
    void writePort(const SerialPortEntry &port) const;
    // A command line that was refused, as JSON whatever the mode: there is no port to name.
    static QByteArray usageJson(const QString &message);

    QJsonObject toJson(const PortReport &report) const;

private:
    QJsonObject settingsJson(const std::optional<DeviceModel::DeviceSettings> &settings) const;
    static QByteArray line(const QJsonObject &object);

    bool m_json;
    DeviceModel::Band m_band;
};
