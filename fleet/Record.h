#pragma once

#include "fleet/LedgerState.h"
#include "fleet/PostgresConnectionInfo.h"
#include "fleet/PostgresFacts.h"
#include "fleet/RecordEntry.h"
#include "utils/RegularFile.h"

#include <QList>

#include <functional>

// A record: a JSON Lines file that only grows. Its first line is a header (RecordHeader); each
// later line is one entry (an intent or an outcome), written whole and flushed to disk, and
// carries the SHA-256 of the line before it, so that an edit, a removal, a move or a foreign
// line shows. It is the state a resume reads and the source of every report. A record of the
// format before the header (one outcome per line, no chain) is read as it is and continued in
// this format from its end.

// The end of a ledger's chain: how many entries it holds (the header aside) and the SHA-256 of
// the last one's line (the header's when it holds none). A manager who keeps it with a report
// can later check that nothing was cut from the end or changed before it.
struct LedgerHead
{
    qint64 count = 0;
    // Lower-case hexadecimal; empty for a ledger without a chain (nothing, or only lines of the
    // format before it).
    QByteArray sha256;

    bool isEmpty() const { return sha256.isEmpty(); }
    // "COUNT:HASH", as --expect-head takes it.
    QString text() const;
    static std::optional<LedgerHead> fromText(const QString &text);
    bool operator==(const LedgerHead &) const = default;
};

// Something in a record that is not an entry, a record that cannot be used at all, or damage.
struct RecordProblem
{
    enum class Kind : quint8 {
        // The file cannot be read or appended to: file says why.
        File,
        // A line cut short while it was written (the program stopped or the power lost): the
        // last line, or one the next run set aside, naming it; it is skipped, and no damage.
        TornLine,
        // In the lines of the format before the chain, a line that is no entry; it is skipped.
        DamagedLine,
        // The file does not begin with a record's header (nor with an entry of the format
        // before it): it is no record, and nothing is written to it.
        NotARecord,
        // The header is of a newer version (number) than this program reads.
        NewerVersion,
        // Damage: the entry on line does not follow the one before it (on otherLine): an entry
        // was changed, removed or moved there, or the line is another record's.
        ChainBroken,
        // Damage: the line within the chain is no entry (its bytes were changed).
        NotAnEntry,
        // number entries are of kinds this version does not read: a later version continued
        // the record. A report passes over them; a run does not continue the record.
        UnknownKinds,
        // The file at the path is no longer the one the run opened: removed, renamed, or its
        // folder gone; what the run appends would be lost.
        Replaced,
        // The record was appended to after the run's set-up read it: another run works on it.
        Changed,
        // A kept head (head) is not in the record: it holds fewer entries (number), so entries
        // were cut from its end.
        HeadBeyondEnd,
        // A kept head (head) is not in the record: its entry at that count has another SHA-256,
        // so it or an entry before it was changed.
        HeadDiffers,

        // A ledger on a server (path is where, as shown: never a password):
        // The connection text (text) cannot be used (connection says why).
        Connection,
        // The part of the program that reaches such a server cannot be loaded (text says why).
        ModuleMissing,
        // The server refused, or cannot be reached now (server).
        Server,
        // The ledger's tables cannot be used (schema).
        Schema,
        // The plan cannot be stored (plan): it changed, or its addresses clash on its network.
        PlanRefused,
        // The ledger holds no plan named text.
        PlanUnknown,
        // The plan (text) holds entries already: a record is brought only into a plan without.
        PlanHasEntries,
        // The record's line (line) is not text a server can hold (bytes that are not UTF-8, or
        // a NUL).
        LineNotText,
        // The unit is another station's: held by it now (text names it), or done
        // (number 1). Not a failure of the ledger: the unit is not this station's to work.
        Taken,
        // The station no longer holds the unit's claim (its lease ran out while the ledger could
        // not be reached, and another station may have taken it): nothing was sent.
        ClaimLost,
    };

    Kind kind = Kind::File;
    QString path;
    // The line's number in the file, from 1.
    int line = 0;
    int otherLine = 0;
    qint64 number = 0;
    LedgerHead head;
    RegularFile::Problem file;
    QString text;
    PostgresConnectionInfo::Problem connection = PostgresConnectionInfo::Problem::None;
    // The connection text's key or libpq's words about it.
    QString connectionKey;
    QString connectionDetail;
    PostgresProblem server;
    PostgresSchema::Problem schema;
    PostgresPlanProblem plan;

    // The record says something other than what was appended to it.
    bool isDamage() const;
    // A shared ledger that cannot be reached now, a unit that is another station's, a claim
    // lost: a run waits or goes on; nothing it appends is lost. Any other problem stops it.
    bool isPassing() const;
    // The ledger's server cannot be reached now; it may come back.
    bool isUnreachable() const;
    // The record (or ledger) cannot be used at all: it cannot be read or reached, is no record,
    // is of a newer version or was continued by one, or does not hold the plan asked for.
    bool refusesRecord() const;
};

// What reading a ledger through found, besides its entries.
struct LedgerCheck
{
    // False when nothing is there yet: a ledger still to be started.
    bool exists = false;
    // Nothing for a record of the format before the header, or none at all.
    std::optional<RecordHeader> header;
    QByteArray headerSha256;
    LedgerHead head;
    // Entries of the format before the chain, read without one.
    qint64 legacyEntries = 0;
    // A file that cannot be used (then nothing else is known), lines set aside or skipped,
    // damage (the first ones, MaxListedDamage at most), entries of unknown kinds.
    QList<RecordProblem> problems;
    // How many places do not follow, listed or not.
    int damageCount = 0;
    // Units named by entries from the first damage on: the record can no longer vouch for what
    // it says of them. In the order first named.
    QStringList unvouched;

    static constexpr int MaxListedDamage = 100;

    // Readable, and a ledger (or nothing yet): entries can be taken from it, damage aside.
    bool isUsable() const;
    bool isDamaged() const { return damageCount > 0; }
    // A newer version wrote entries here.
    bool hasUnknownKinds() const;
};

// A record as a set-up or a report reads it: what the check found, and the state of each unit.
struct RecordContent
{
    // The file's path, as given.
    QString path;
    LedgerCheck check;
    LedgerState state;

    bool exists() const { return check.exists; }
    bool isUsable() const { return check.isUsable(); }
};

namespace Record {

// A record is refused beyond this size. It is read as a stream, so memory stays flat whatever
// its length; the limit bounds the time a report or a resume takes to read it (tens of seconds)
// and keeps its line numbers within an int. Far more than a plan of every address with many
// attempts each needs.
constexpr qint64 MaxSize = qint64(1) << 30;
// A line longer than this is no entry, whatever it holds.
constexpr qint64 MaxLineLength = 64 * 1024;

// The record beside a plan: the plan's path without ".csv" (any letter case), with
// ".record.jsonl" after it ("batch1.csv" gives "batch1.record.jsonl").
QString pathBeside(const QString &planPath);

// The record at path, read through as a stream: only a regular file, never through a link,
// never a device or a pipe, within MaxSize. With expect, a head kept from an earlier report is
// looked for in the chain: a record that does not hold it has damage (HeadBeyondEnd,
// HeadDiffers). facts says whether each unit's last outcome keeps its facts (LedgerState::Facts).
RecordContent read(const QString &path, const std::optional<LedgerHead> &expect = std::nullopt,
                   LedgerState::Facts facts = LedgerState::Facts::Kept);
// The same for any ledger's entries, as stream reads them through (Ledger::stream), at path
// (where the ledger is, for messages).
using Stream = std::function<LedgerCheck(const std::function<void(const RecordEntry &)> &visit)>;
RecordContent readThrough(const QString &path, const Stream &stream,
                          const std::optional<LedgerHead> &expect = std::nullopt,
                          LedgerState::Facts facts = LedgerState::Facts::Kept);
// The same for the record's bytes in hand.
RecordContent parse(const QByteArray &data, const QString &path);
// Every entry of the record at path, in its order, with what the check found: for tests and
// small tools; runs and reports stream.
QList<RecordEntry> entries(const QString &path, LedgerCheck *check = nullptr);
// Its outcome entries only.
QList<RecordEntry> outcomes(const QString &path);

} // namespace Record
