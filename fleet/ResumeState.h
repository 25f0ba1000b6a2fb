#pragma once

#include "fleet/LedgerState.h"
#include "fleet/Plan.h"
#include "fleet/PlanProblem.h"

#include <QHash>
#include <QList>
#include <QSet>

// What a run of a plan has left to do, from the plan and its record: units already verified or
// unchanged are done, unless asked to be redone; the others are to do. It also finds what the
// record contradicts (a done unit the plan now gives other values, an address another unit
// already holds) and whether the plan changed since the record was written. A run adds each
// entry it appends, so the state stays true while the run goes on.
class ResumeState
{
public:
    enum class Status : quint8 { ToDo, Done, Redo };

    // A unit the record says this tool gave, or found holding, some values.
    using Given = UnitIdentity;

    // redo holds labels as typed (any letter case).
    static ResumeState build(const Plan &plan, const LedgerState &ledger,
                             const QStringList &redo = {});
    // The same from entries in hand, folded in their order.
    static ResumeState build(const Plan &plan, const QList<RecordEntry> &entries,
                             const QStringList &redo = {});
    // The unit holds the plan's values by what the ledger says of it: its last outcome is
    // verified or unchanged with them.
    static bool isDone(const PlanUnit &unit, const UnitHistory *history);
    // The values held satisfy what the plan gives the unit; values the plan leaves open count
    // as held whatever they are.
    static bool holdsPlanned(const PlanUnit &unit, const RecordSettings &held);

    // Units asked to be redone that the plan lacks, done units the plan now gives other
    // values, addresses the record says another unit holds; by row. A run starts only without.
    const QList<PlanProblem> &problems() const { return m_problems; }

    // The record's last entry was made under another version of the plan (another SHA-256).
    bool planChanged() const;
    // The SHA-256 of the plan the record's last entry was made under; empty without entries.
    QByteArray recordedPlanSha256() const { return m_recordedSha256; }

    Status status(const QString &unit) const;
    // The units to work on (to do and redo), in the plan's order.
    QList<PlanUnit> remaining() const;
    // The units done, in the plan's order.
    QList<PlanUnit> done() const;

    // How many attempts the record holds for unit, and the number of the next one.
    int attempts(const QString &unit) const;
    int nextAttempt(const QString &unit) const { return attempts(unit) + 1; }
    std::optional<RecordEntry> lastEntry(const QString &unit) const;
    const LedgerState &ledger() const { return m_ledger; }

    // The unit this tool last gave exactly read (line settings, address and channel) and read
    // back, found holding it as planned, or sent it in a write not read back since (see
    // LedgerState::givenTo). A device that answers with these values is that unit again,
    // whichever unit is being worked on.
    std::optional<Given> givenTo(const DeviceModel::DeviceSettings &read) const;

    // An entry the run appended.
    void add(const RecordEntry &entry);

private:
    void settle(const PlanUnit &unit);
    void findRecordedAddresses();

    Plan m_plan;
    LedgerState m_ledger;
    QHash<QString, Status> m_status;
    QSet<QString> m_redo;
    QList<PlanProblem> m_problems;
    QByteArray m_recordedSha256;
};
