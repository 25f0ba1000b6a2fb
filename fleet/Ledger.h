#pragma once

#include "fleet/LedgerState.h"
#include "fleet/Plan.h"
#include "fleet/Record.h"

#include <functional>
#include <memory>

// What a station of a ledger that several stations share is to do next.
struct LedgerTurn
{
    enum class Kind : quint8 {
        // unit: the unit to ask for, or (when claimed) the one this station holds now.
        Unit,
        // No unit this station could take now, but other stations hold some: one may come
        // free (a station that stopped leaves its claim to run out).
        Wait,
        // Nothing is left that this station could take.
        Done,
        // The ledger cannot be reached now (problem says why).
        Lost,
    };

    Kind kind = Kind::Done;
    // The unit's label as the plan has it.
    QString unit;
    std::optional<RecordProblem> problem;
};

// What a run asks of the ledger it opens.
struct LedgerOpening
{
    // The head the run's set-up read: a ledger that holds other entries now was appended to
    // meanwhile, and what the set-up decided no longer holds.
    LedgerHead expected;
    qint64 expectedLegacyEntries = 0;
    // Go on past damage the set-up found (the units it can no longer vouch for were named).
    bool damageOk = false;
    // Go on with a plan that changed since the ledger was written for it.
    bool planChangedOk = false;
};

// The fleet's memory and the manager's proof: every intent and outcome of every run of a plan,
// appended only, each entry chained to the one before by its SHA-256. Runs, resumes and reports
// all go through this one interface; the record file (RecordFile) is its implementation on one
// machine, and a shared database can be another without a change to the run.
//
// The rules every implementation keeps:
// - written ahead: a run appends an intent before a request that changes a device goes out, and
//   the outcome after the check; append() returns only once its entries are durable, and a
//   unit counts as verified only once its outcome is;
// - append-only and chained: each entry carries the SHA-256 of the one before it (the header
//   starts the chain), and stream() verifies the chain as it reads;
// - facts, not sentences: entries hold outcome codes and typed facts (RecordEntry, UnitFacts);
//   every reader words them in its own language;
// - streamed: no reader holds every entry; the state a run keeps is one per unit (LedgerState).
//
// A ledger is used from one thread at a time; RunRecord shares one among a run's threads.
class Ledger
{
public:
    virtual ~Ledger() = default;

    // Where the ledger is, for messages: the record's path as given, or a server's address
    // without its password.
    virtual QString location() const = 0;

    // Reads every entry in order, verifying the chain as it goes, and calls visit for each whole
    // entry (intents, outcomes and kinds this version does not know; never the header). The
    // check says what was found: the head, the header, lines set aside, damage, and a ledger
    // that cannot be read at all. Memory stays flat whatever the ledger's length.
    virtual LedgerCheck stream(const std::function<void(const RecordEntry &)> &visit) = 0;

    // Takes the ledger for one run's appends, header made new for a record started now: no
    // other run appends meanwhile, and a ledger that is not one, is damaged (unless the run
    // goes on past it), or has changed since expected was read is refused; nothing is written
    // to it then. Reads the state of every unit (state()), kept true with every append.
    virtual std::optional<RecordProblem> open(const RecordHeader &header,
                                              const LedgerOpening &opening)
        = 0;
    virtual bool isOpen() const = 0;

    // Before a unit's first request: the unit is this run's to work now. The record file
    // grants it while it is still the file that was opened (not removed, renamed or its folder
    // gone); a shared ledger claims the unit with a lease. Refused, no request may go out.
    virtual std::optional<RecordProblem> claim(const PlanUnit &unit, const QString &port) = 0;
    // The unit's attempt is over (its outcome appended, or the run stopped): another station
    // may take it. The record file has nothing to give back.
    virtual void release(const PlanUnit &unit) { Q_UNUSED(unit); }

    // Appends entries in their order, each chained to the one before, and returns once all are
    // durable. Refused whole when they would take the ledger past its limit; after any failure
    // nothing more is appended, for the ledger can no longer say what is in it.
    virtual std::optional<RecordProblem> append(QList<RecordEntry> &entries) = 0;

    // The state of every unit as the entries read at open() and appended since leave it.
    virtual const LedgerState &state() const = 0;
    // The head after the last entry appended.
    virtual LedgerHead head() const = 0;

    virtual void close() = 0;

    // A ledger that several stations share (on a server): units without a port of their own
    // are handed out by stationTurn(), each claim has a lease the ledger renews while the run
    // works, and state() follows what the other stations append. A shared ledger that cannot
    // be reached fails what is asked with a problem for which isUnreachable() holds, and comes
    // back by itself.
    virtual bool isShared() const { return false; }
    // The unit this station is to ask for next (claim false), or the one it takes now that a
    // device is there (claim true: the unit is this station's until its outcome is appended or
    // it is released). The record file hands out none.
    virtual LedgerTurn stationTurn(bool claim)
    {
        Q_UNUSED(claim);
        return {};
    }
    // Reads into state() what other stations appended since.
    virtual std::optional<RecordProblem> refresh() { return std::nullopt; }
    // The unit of another plan in the same ledger that this tool gave exactly these values.
    virtual std::optional<UnitIdentity> givenElsewhere(const DeviceModel::DeviceSettings &read)
    {
        Q_UNUSED(read);
        return std::nullopt;
    }
    // Any thread, at any time: the ledger can be reached now.
    virtual bool isReachable() const { return true; }
    // news is called, from a thread of the ledger's own, when other stations appended, claimed
    // or gave back units of the plan, or the ledger was lost or came back. Before open().
    virtual void setNewsHandler(std::function<void()> news) { Q_UNUSED(news); }
};

// The ledger a plan's run works with: the record at path (Record::pathBeside by default).
std::unique_ptr<Ledger> openLedgerAt(const QString &path);
