#pragma once

#include "link/DeviceModel.h"
#include "link/PortAddress.h"
#include "link/SettingsChange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One command line, checked and typed: what the program is to do and on which ports.
struct CliRequest
{
    enum class Command { Ports, Read, Write };

    static constexpr int DefaultVerifyTimeoutMs = 5000;

    Command command = Command::Read;
    // Parsed once, as typed.
    QList<PortAddress> ports;
    // The line settings to try, in order; empty means the whole scan.
    QList<DeviceModel::LineSettings> lines;
    // Without lines: the line settings the whole scan tries first.
    std::optional<DeviceModel::LineSettings> lineHint;
    DeviceModel::Band band = DeviceModel::Band433;
    bool json = false;
    bool quiet = false;
    QString traceFile;

    SettingsChange change;
    int addressStep = 0;
    bool verify = true;
    int verifyTimeoutMs = DefaultVerifyTimeoutMs;
    bool force = false;
    bool dryRun = false;

    // The read's candidates: the --line ones, or the window's scan order from the hint on.
    QList<DeviceModel::LineSettings> candidates() const;
    // The change for the port at index in ports: the address steps on from port to port.
    SettingsChange changeForPort(int index) const;
    // A write that needs no read first: one known line and every value named. A dry run always
    // reads, to show what it would change.
    bool writesWithoutReading() const;
};
