#pragma once

#include "fleet/Plan.h"
#include "fleet/RecordEntry.h"
#include "utils/SerialPorts.h"

// What every line of one run shares: the program, the machine, the person and the plan.
struct RecordContext
{
    QString tool;
    QString toolVersion;
    QString host;
    QString user;
    QString planFile;
    QByteArray planSha256;

    // This program (tool names it, "ostrel-cli"), this machine and user, and plan.
    static RecordContext current(const QString &tool, const Plan &plan);

    // A line for an attempt at unit on port: the context, the unit's label, model and planned
    // values filled in; the caller adds what the attempt found and how it ended.
    RecordEntry entryFor(const PlanUnit &unit, const QString &port, int attempt) const;

    // The serial number of the adapter behind port as typed, where the system knows it; empty
    // for a device server's port or an adapter without one. Lists the ports, opens none.
    static QString adapterSerialOf(const QString &port);
    // The same among ports, the machine's ports as listed once for many.
    static QString adapterSerialOf(const QString &port, const QList<SerialPortEntry> &ports);
};
