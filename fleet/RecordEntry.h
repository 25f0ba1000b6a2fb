#pragma once

#include "link/DeviceJob.h"
#include "link/DeviceModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>

// How one attempt at a unit ended. The names are the record's and the report's words, never
// translated.
enum class Outcome : quint8 {
    // Written and read back with the planned values.
    Verified,
    // The unit already held the planned values; nothing was sent.
    Unchanged,
    // Nothing answered at the port.
    NotFound,
    // Written, but nothing answered the read-back.
    NotVerified,
    // Written, and the read-back found other values.
    Mismatch,
    // The port could not be opened or was lost.
    PortError,
    // Passed over without a write (another unit's device, or the technician's choice).
    Skipped,
    // Stopped before its end.
    Stopped,
};

namespace Outcomes {

inline constexpr std::array<Outcome, 8> All = {
    Outcome::Verified, Outcome::Unchanged, Outcome::NotFound, Outcome::NotVerified,
    Outcome::Mismatch, Outcome::PortError, Outcome::Skipped,  Outcome::Stopped,
};

// "verified", "unchanged", "not-found", "not-verified", "mismatch", "port-error", "skipped",
// "stopped".
QString name(Outcome outcome);
std::optional<Outcome> fromName(const QString &name);
// The unit holds its planned values: a resume passes it over.
bool isDone(Outcome outcome);
// The attempt went wrong at the device or the port.
bool isFailure(Outcome outcome);

} // namespace Outcomes

namespace RecordText {
// Line settings as a record writes them ("19200 8N1"), found at once for the device's own;
// any other form as the grammar reads it. A record holds several per entry.
std::optional<DeviceModel::LineSettings> line(const QString &text);
// The model as a record names it ("Kelvo-433"), or as a plan may.
std::optional<DeviceModel::Model> model(const QString &text);
} // namespace RecordText

// Device values as far as they are known: an unread device has none, a plan may leave the line
// and channel to the device.
struct RecordSettings
{
    std::optional<DeviceModel::LineSettings> line;
    std::optional<int> address;
    std::optional<int> channel;

    static RecordSettings of(const DeviceModel::DeviceSettings &settings);
    // The settings when every value is known.
    std::optional<DeviceModel::DeviceSettings> complete() const;
    bool isEmpty() const { return !line && !address && !channel; }

    // {"line": "19200 8N1", "address": 258, "channel": 5, "frequency_mhz": 415}, as ostrel-cli's
    // --json writes device values, null where unknown (the frequency also for a channel beyond
    // the band).
    QJsonObject toJson(const DeviceModel::Band &band) const;
    // Nothing when object is not such an object (frequency_mhz is derived and not read).
    static std::optional<RecordSettings> fromJson(const QJsonValue &value);

    bool operator==(const RecordSettings &) const = default;
};

// A device that the record says holds some values: the unit whose values they are, and when it
// was given (or found holding) them.
struct UnitIdentity
{
    QString unit;
    QDateTime time;
    DeviceModel::DeviceSettings settings;
    Outcome outcome = Outcome::Verified;
    // The plan's name in a shared ledger when the unit is another plan's; empty for the plan
    // being worked on.
    QString plan;
};

// What one attempt at a unit came to, as facts: what the read found, what was decided, what the
// write and its check found, and another unit's values the device answered with. Readers word
// them in their own language when they show them; nothing here is a sentence.
struct UnitFacts
{
    // The read, decision, values before, the line the request went out under, its target and
    // the write with its check; the request's bytes are not kept.
    UpdateResult update;
    // The device answered with the values another unit was given: nothing was sent.
    std::optional<UnitIdentity> again;

    QJsonObject toJson(const DeviceModel::Band &band) const;
    // port is the entry's, which the facts do not repeat.
    static std::optional<UnitFacts> fromJson(const QJsonValue &value, const QString &port);
};

// The kinds of entry a record holds. Every entry names its kind; an entry of a kind a reader
// does not know is chained like any other and passed over, so a later version can add kinds
// (redo, skip, operator, station, claim) without breaking the readers of this one.
enum class EntryKind : quint8 {
    // Written ahead: a request that changes the device is about to go out.
    Intent,
    // How the attempt ended.
    Outcome,
    // A kind this version does not read.
    Other,
};

// One entry of a record: an intent or the outcome of one attempt at one unit, with where, when
// and by whom it was made.
struct RecordEntry
{
    // The record_version written; a record of a newer one is not continued.
    static constexpr int FormatVersion = 2;
    // The format before the header and the chain: one outcome per line, with a message.
    static constexpr int LegacyVersion = 1;

    EntryKind kind = EntryKind::Outcome;
    // The kind as the line names it (for Other).
    QString kindName;

    // When the attempt ended (an intent: when the request was about to go out), in UTC.
    QDateTime time;
    // The program ("ostrel-cli") and its version.
    QString tool;
    QString toolVersion;
    QString host;
    // The account the program ran as, and the technician who worked the unit as they named
    // themselves (empty when nobody did). An entry without "operator" (the version before it)
    // reads as one without a technician.
    QString user;
    QString operatorName;
    // The plan's absolute path and the SHA-256 of its bytes (lower-case hexadecimal).
    QString planFile;
    QByteArray planSha256;

    QString unit;
    // 1 for a unit's first attempt in the record, and on; an intent has its attempt's number.
    int attempt = 1;
    // The port as typed, and the serial number of its adapter where the system knows it.
    QString port;
    QString adapterSerial;
    DeviceModel::Model model = DeviceModel::Model::Kelvo433;

    RecordSettings before;
    RecordSettings planned;
    RecordSettings after;
    // An intent: the values the request carries and the line it goes out under.
    RecordSettings target;
    std::optional<DeviceModel::LineSettings> sentUnder;
    Outcome outcome = Outcome::Skipped;
    qint64 durationMs = 0;
    // An outcome that found the values an earlier run's intent sent (and was not confirmed):
    // when that intent was made. The unit was written then and checked now.
    QDateTime writtenAt;
    // An outcome's facts; nothing in a record of the format before them, and for a unit the
    // technician set aside (skipped, nothing tried). Shared, not copied, with the entry.
    std::shared_ptr<const UnitFacts> facts;
    // What happened in words, as a record of the format before facts said it; never written now.
    QString message;

    // The chain: the SHA-256 (lower-case hexadecimal) of the line before, and of a line cut
    // short that the writer set aside before this one (empty when none). A record of the format
    // before the chain has neither.
    QByteArray previousSha256;
    QByteArray setAsideSha256;
    int recordVersion = FormatVersion;
    // Where the entry stands in its ledger's chain, as the reader or writer found it (never
    // written): its number from 1 and the SHA-256 of its line; 0 and empty outside a chain.
    qint64 sequence = 0;
    QByteArray sha256;
    // The station that appended it to a shared ledger, as the ledger knows it (never written).
    QString station;

    QJsonObject toJson() const;
    // The entry as one line of compact JSON, without its line end.
    QByteArray toLine() const;
    // Nothing when line is not a whole entry of a version this program reads. The line is read
    // in place (JsonView) where that is sure, by QJsonDocument otherwise.
    static std::optional<RecordEntry> fromLine(const QByteArray &line);
    // The same, always by QJsonDocument: what fromLine must agree with.
    static std::optional<RecordEntry> fromWholeLine(const QByteArray &line);
    static std::optional<RecordEntry> fromJson(const QJsonObject &object);

    // The values the unit holds as the attempt left it: read back, or read before when nothing
    // was written.
    RecordSettings held() const;
    // Whether a request went out that the device may have taken without it being read back:
    // the outcome's facts say so, or (before facts) a write without a read-back.
    bool mayHaveWritten() const;
    // An outcome that says what the unit's device holds now, whatever an intent before it sent:
    // it read the device (not another unit's) and sent nothing it did not read back. The
    // attempt's own intent stays unsettled while its write may have been taken unread.
    bool settlesIntent() const;
    // An outcome of an attempt that sent no request changing the device.
    bool sentNothing() const;
};

// The first line of a record: what the file is, for which plan it was started, when and by
// which program. Its hash starts the chain; a record continued from the format before the
// chain holds the old lines first, and the header's previousSha256 covers them.
struct RecordHeader
{
    static constexpr const char *Format = "ostrel-record";

    int recordVersion = RecordEntry::FormatVersion;
    // The record's own identity, random ("record_id"): two records of one plan started at the same
    // moment by the same program still have headers of their own, so their chains never
    // coincide and a line of one is foreign to the other. Null for a record made before records
    // had one, which is read as it is.
    QUuid id;
    QDateTime created;
    QString tool;
    QString toolVersion;
    QString host;
    QString user;
    QString planFile;
    QByteArray planSha256;
    // The SHA-256 of the lines of the format before the chain, and how many there are; empty
    // and 0 for a record started new.
    QByteArray previousSha256;
    qint64 legacyLines = 0;

    QByteArray toLine() const;
    // Nothing when line is no header; a header of a newer version is read (its version tells).
    static std::optional<RecordHeader> fromLine(const QByteArray &line);
    // The same, always by QJsonDocument: what fromLine must agree with.
    static std::optional<RecordHeader> fromWholeLine(const QByteArray &line);
};
