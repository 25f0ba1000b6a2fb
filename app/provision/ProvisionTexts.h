#pragma once

#include "app/provision/PlanTableModel.h"
#include "fleet/ProvisionRun.h"
#include "fleet/Report.h"

#include <QCoreApplication>

// The provisioning window's words for what the run and the record say: why a run cannot start,
// a unit's progress, and a unit's row once its attempt ended or as its record leaves it. The
// outcomes, values and sentences about units are the provisioning library's own
// (FleetMessages), so the window and ostrel-cli say them alike.
class ProvisionTexts
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionTexts)

public:
    static QString runProblem(const RunProblem &problem);

    static QString readingAt(const QString &port);
    static QString reading(const DeviceModel::LineSettings &line, int number, int count);
    static QString checking(const DeviceModel::LineSettings &line, int number);
    static QString writingAt(const DeviceModel::LineSettings &current);
    static QString writing(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                           const DeviceModel::DeviceSettings &target);

    // A unit whose attempt ended: its outcome (a preview's finding) and its values.
    static PlanTableModel::UnitView finished(const UnitResult &result);
    // A unit as its last entry in the record leaves it.
    static PlanTableModel::UnitView recorded(const ReportRow &row);
};
