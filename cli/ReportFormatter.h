#pragma once

#include "cli/PortReport.h"
#include "utils/SerialPorts.h"

#include <QByteArray>
#include <QJsonObject>

// The program's standard output: one line per port, in words or as a JSON object, each line
// complete with its line end.
class ReportFormatter
{
public:
    ReportFormatter(bool json, const DeviceModel::Band &band);

    // "PORT: message".
    QByteArray format(const PortReport &report) const;
    QByteArray formatPort(const SerialPortEntry &port) const;
    // A command line that was refused, as JSON whatever the mode: there is no port to name.
    QByteArray formatUsage(const QString &message) const;

    QJsonObject toJson(const PortReport &report) const;

private:
    QJsonObject settingsJson(const std::optional<DeviceModel::DeviceSettings> &settings) const;
    static QByteArray line(const QJsonObject &object);
    static QByteArray line(const QString &text);

    bool m_json;
    DeviceModel::Band m_band;
};
