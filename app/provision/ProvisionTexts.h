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
    // The question before a run of a plan that changed since its record was written; units are
    // those the change gave other values.
    static QString planChangedQuestion(const QStringList &units);
    // "R-003 and R-007", "R-001, R-002, R-003, R-004, R-005 and 7 more".
    static QString unitList(const QStringList &units);
    // Why a unit is not redone (redo) or skipped in the run under way.
    static QString changeRefused(const UnitChangeRefusal &refusal, bool redo);

    static QString readingAt(const QString &port);
    static QString reading(const DeviceModel::LineSettings &line, int number, int count);
    static QString checking(const DeviceModel::LineSettings &line, int number);
    static QString writingAt(const DeviceModel::LineSettings &current);
    static QString writing(const PlanUnit &unit, const DeviceModel::LineSettings &current,
                           const DeviceModel::DeviceSettings &target);

    // What the technician does after a unit's attempt, in a sentence; empty when nothing is to
    // be done about it.
    static QString nextStep(const UnitResult &result);
    // The same for an outcome as the record keeps it; atStation for a unit connected in turn.
    static QString nextStep(Outcome outcome, bool atStation);

    // A unit whose attempt ended: its outcome (a preview's finding) and its values.
    static PlanTableModel::UnitView finished(const UnitResult &result);
    // A unit as its last entry in the record leaves it.
    static PlanTableModel::UnitView recorded(const ReportRow &row);
};
