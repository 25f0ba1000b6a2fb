#pragma once

#include "fleet/RecordEntry.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// What a ledger's entries say of one unit, folded as they are read: never every entry.
struct UnitHistory
{
    // The label as the unit's first entry has it.
    QString unit;
    // Its outcome entries.
    int attempts = 0;
    // The last outcome entry (shared with whoever reads it, never copied per unit).
    std::shared_ptr<const RecordEntry> last;
    // An intent whose request may have been taken and was not read back since: the device may
    // hold the intent's target, written by this tool. A resume reads it first.
    std::shared_ptr<const RecordEntry> unsettled;
    // The values this tool wrote to the unit and read back (or found it holding as planned), and
    // when; a failed write's values are none of them, for those are what every new device
    // holds.
    std::optional<UnitIdentity> identity;
};

// The state of every unit of a ledger, kept true entry by entry: one UnitHistory per unit, the
// plan the last entry was made under, and how many versions of the plan there were. Labels are
// compared by PlanText::unitKey.
class LedgerState
{
public:
    // Whether each unit's last outcome keeps its facts: a reader that words the outcome (the
    // window) needs them; a report and a resume have no use for them, and the facts are most of
    // what a unit's state would hold. The state itself is the same either way.
    enum class Facts : quint8 { Kept, Dropped };

    explicit LedgerState(Facts facts = Facts::Kept)
        : m_facts(facts)
    { }

    void add(const RecordEntry &entry);

    // The unit's history, or nullptr when no entry names it.
    const UnitHistory *unit(const QString &label) const;
    // The number of the unit's next attempt.
    int nextAttempt(const QString &label) const;
    // The unit this tool last wrote exactly read to and read back (or found holding it as
    // planned), or whose unsettled intent sent exactly read: a device that answers with these
    // values is that unit again. Among several, the latest.
    std::optional<UnitIdentity> givenTo(const DeviceModel::DeviceSettings &read) const;

    // The units in the order the ledger first names them (keys for unit()).
    const QStringList &order() const { return m_order; }
    // The SHA-256 and path of the plan the last intent or outcome was made under.
    QByteArray lastPlanSha256() const { return m_lastPlanSha256; }
    QString lastPlanFile() const { return m_lastPlanFile; }
    // How many versions of the plan (SHA-256) the entries were made under, up to
    // MaxPlanVersions.
    int planVersions() const { return int(m_planVersions.size()); }
    bool isEmpty() const { return m_units.isEmpty(); }

    static constexpr int MaxPlanVersions = 1000;

private:
    QString intern(const QString &text);

    Facts m_facts = Facts::Kept;
    QHash<QString, UnitHistory> m_units;
    QStringList m_order;
    QSet<QByteArray> m_planVersions;
    QByteArray m_lastPlanSha256;
    QString m_lastPlanFile;
    // The texts most entries share (tool, host, user, plan file, port), held once.
    QSet<QString> m_texts;
};
