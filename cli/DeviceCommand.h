#pragma once

#include "cli/CliRequest.h"

#include <QString>
#include <QStringList>

// "ostrel-cli ports", "read" and "write": the machine's serial ports, or one device per port
// read or written, every port at once.
class DeviceCommand
{
public:
    DeviceCommand(const QString &programName, CliRequest::Command command);

    // arguments as ProgramCommandLine gives them; the exit status.
    int run(const QStringList &arguments);

    // A refusal on standard error; with json, as a JSON object on standard output too. The
    // usage exit status.
    static int refuse(const QString &programName, const QString &text, bool json);

private:
    int listPorts(bool json) const;

    QString m_programName;
    CliRequest::Command m_command;
};
