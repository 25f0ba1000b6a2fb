#pragma once

#include "fleet/PlanCheck.h"
#include "fleet/Record.h"
#include "fleet/ResumeState.h"

// Everything a run of a plan checks before any port opens: the plan read and checked with its
// defaults, its record read, what is done and what is left, what the record contradicts, and
// whether the plan changed since the record was written. ostrel-cli and the window both start
// their runs from here.
struct ProvisionRequest
{
    QString planPath;
    // Empty: the record beside the plan (Record::pathBeside).
    QString recordPath;
    PlanDefaults defaults;
    // Units to work on again, done or not.
    QStringList redo;
    // Go on with a plan that changed since the record was written.
    bool planChangedOk = false;
    // Go on with a record whose chain is damaged, taking its entries as they stand.
    bool damageOk = false;
};

struct ProvisionSetup
{
    Plan plan;
    QString recordPath;
    RecordContent record;
    ResumeState resume;
    // Every problem of the plan and of the plan against the record, by row.
    QList<PlanProblem> problems;
    // The record's own problems: a file that cannot be used, lines set aside or skipped, damage.
    QList<RecordProblem> recordProblems;
    // The record's last entry was made for another version of the plan.
    bool planChanged = false;
    bool planChangedOk = false;
    bool damageOk = false;

    // The record cannot be used: unreadable, no record, of a newer version, or continued by a
    // newer version (damage aside).
    bool recordRefused() const { return !record.isUsable() || record.check.hasUnknownKinds(); }
    // The record's chain does not follow somewhere: it cannot vouch for record.check.unvouched.
    bool recordDamaged() const { return record.check.isDamaged(); }
    // Nothing stands in the way of a run: no plan problem, a usable record whole or its damage
    // accepted, and the plan as the record knows it (or its change accepted).
    bool canStart() const;

    static ProvisionSetup prepare(const ProvisionRequest &request);
    // The same for a plan and a record in hand (a window's plan as it is being edited): the
    // plan checked with defaults, held against the record, its problems by row. The record's
    // path is record's.
    static ProvisionSetup of(const PlanTable &table, const RecordContent &record,
                             const PlanDefaults &defaults, const QStringList &redo = {},
                             bool planChangedOk = false, bool damageOk = false);
};
