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
    // The technician, as they named themselves; empty when nobody did.
    QString operatorName;
    QString planFile;
    QByteArray planSha256;

    // A technician's name goes into every entry as typed: plain text (no control characters,
    // not beginning as a spreadsheet formula), not empty, at most this many characters.
    static constexpr int MaxOperatorLength = 64;
    static bool isUsableOperator(const QString &name);

    // This program (tool names it, "ostrel-cli"), this machine and user, the technician who
    // works (operatorName, may be empty), and plan.
    static RecordContext current(const QString &tool, const Plan &plan,
                                 const QString &operatorName = {});

    // A line for an attempt at unit on port: the context, the unit's label, model and planned
    // values filled in; the caller adds what the attempt found and how it ended.
    RecordEntry entryFor(const PlanUnit &unit, const QString &port, int attempt) const;

    // The serial number of the adapter behind port as typed, where the system knows it; empty
    // for a device server's port or an adapter without one. Lists the ports, opens none.
    static QString adapterSerialOf(const QString &port);
    // The same among ports, the machine's ports as listed once for many.
    static QString adapterSerialOf(const QString &port, const QList<SerialPortEntry> &ports);
};
