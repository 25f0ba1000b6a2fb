#pragma once

#include "fleet/LedgerServer.h"
#include "fleet/PlanCheck.h"
#include "fleet/Record.h"
#include "fleet/ResumeState.h"

// Everything a run of a plan checks before any port opens: the plan read and checked with its
// defaults, its record read, what is done and what is left, what the record contradicts, and
// whether the plan changed since the record was written. ostrel-cli and the window both start
// their runs from here.
// A unit given its port for one run without the plan file being edited (ostrel-cli's
// --bind UNIT=PORT): as if the unit's port cell held it.
struct PortBinding
{
    QString unit;
    QString port;
};

// Why a binding cannot be made: no unit of the plan has the label, the unit's port cell names
// another port (otherPort, on row), or the unit is bound twice (to port and otherPort).
struct BindingProblem
{
    enum class Kind : quint8 { NotInPlan, OtherPort, Twice };

    Kind kind = Kind::NotInPlan;
    QString unit;
    QString port;
    QString otherPort;
    int row = 0;
};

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
    // Ports given to units for this run; the plan file and its SHA-256 stay as they are.
    QList<PortBinding> bindings;
    // A ledger on a server that holds the plan's record instead of the file beside it, which
    // several stations share: a URL or keyword text as libpq takes it (LedgerServer). planPath
    // then names the plan's file or, when there is no such file, a plan the ledger holds.
    QString ledger;
    // With a ledger: the network the plan gives addresses on, when the ledger first stores it.
    QString network;
    // With a ledger: a ledger without tables gets them now (a run), rather than being found
    // empty (a check).
    bool makeTables = false;
};

// The plan's ledger on a server, as a set-up found it.
struct SharedLedgerSetup
{
    // The connection as typed.
    QString connection;
    // The plan as the ledger holds it, or is to store it (id 0): name, network, version.
    LedgerPlan plan;
    // The plan file's bytes, as stored.
    QByteArray content;
    // The ledger holds another file under the plan's name (plan.sha256 is this one's).
    bool otherFile = false;
    // The plan was read from the ledger by its name.
    bool byName = false;
    // Where the ledger is, as messages show it; the set-up made its tables.
    QString location;
    bool madeTables = false;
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
    // Bindings that could not be made; a run starts only without.
    QList<BindingProblem> bindingProblems;
    // The record's last entry was made for another version of the plan.
    bool planChanged = false;
    bool planChangedOk = false;
    bool damageOk = false;
    // The ledger on a server that holds the record; nothing for the record file at recordPath.
    std::optional<SharedLedgerSetup> shared;

    // The record cannot be used: unreadable, no record, of a newer version, or continued by a
    // newer version (damage aside).
    bool recordRefused() const { return !record.isUsable() || record.check.hasUnknownKinds(); }
    // The record's chain does not follow somewhere: it cannot vouch for record.check.unvouched.
    bool recordDamaged() const { return record.check.isDamaged(); }
    // The units, in the plan's order, whose last entry in the record was made for other values
    // than the plan gives them now: what a changed plan changed for units already worked on.
    QStringList unitsPlannedOtherwise() const;
    // Nothing stands in the way of a run: no plan problem, a usable record whole or its damage
    // accepted, and the plan as the record knows it (or its change accepted).
    bool canStart() const;

    static ProvisionSetup prepare(const ProvisionRequest &request);
    // table with each binding's port in its unit's port cell (a port column added when it has
    // none); what could not be bound goes into problems.
    static PlanTable bound(PlanTable table, const QList<PortBinding> &bindings,
                           QList<BindingProblem> *problems);
    // The same for a plan and a record in hand (a window's plan as it is being edited): the
    // plan checked with defaults, held against the record, its problems by row. The record's
    // path is record's.
    static ProvisionSetup of(const PlanTable &table, const RecordContent &record,
                             const PlanDefaults &defaults, const QStringList &redo = {},
                             bool planChangedOk = false, bool damageOk = false);
};
