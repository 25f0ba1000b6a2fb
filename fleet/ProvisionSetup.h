#pragma once

#include "fleet/LedgerServer.h"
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
    // Nothing stands in the way of a run: no plan problem, a usable record whole or its damage
    // accepted, and the plan as the record knows it (or its change accepted).
    bool canStart() const;

    static ProvisionSetup prepare(const ProvisionRequest &request);
    // The plan's record as it stands now: the file, or the plan's entries in the ledger.
    RecordContent readRecord() const;
    // The plan's table as its file holds it, or as the ledger stored it.
    PlanTable planTable() const;
    // The same for a plan and a record in hand (a window's plan as it is being edited): the
    // plan checked with defaults, held against the record, its problems by row. The record's
    // path is record's.
    static ProvisionSetup of(const PlanTable &table, const RecordContent &record,
                             const PlanDefaults &defaults, const QStringList &redo = {},
                             bool planChangedOk = false, bool damageOk = false);
};
