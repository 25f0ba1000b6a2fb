#pragma once

#include "fleet/ProvisionRun.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>

// What provision puts on standard output: a line per unit as each attempt ends ("R-017
// (ttyUSB0): wrote ..., verified"), and at the end a summary; with --json instead one object
// per unit of the plan, in the plan's order, once the run is over. JSON keys and values are
// never translated.
class ProvisionFormatter
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionFormatter)

public:
    // "R-017 (ttyUSB0)", as a unit's line, its progress and notes name it.
    static QString unitName(const PlanUnit &unit, const QString &port);

    static QJsonObject toJson(const UnitState &state, bool dryRun);
    // Every unit's object, one per line.
    static QByteArray json(const RunResult &result);

    // What a dry run found, counted: "Units: 40; to be written: 12, no change: 3, not read:
    // 20, done: 5."
    static QString previewSummary(const RunResult &result);
    // The fields a dry run would change: "line", "address", "channel".
    static QStringList changes(const UpdateResult &update);
};
