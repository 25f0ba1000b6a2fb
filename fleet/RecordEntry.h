#pragma once

#include "link/DeviceModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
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

// One line of a record: one attempt at one unit, with where, when and by whom it was made.
struct RecordEntry
{
    // The record_version written; a line with a newer one is not read.
    static constexpr int FormatVersion = 1;

    // When the attempt ended, in UTC.
    QDateTime time;
    // The program ("ostrel-cli") and its version.
    QString tool;
    QString toolVersion;
    QString host;
    QString user;
    // The plan's absolute path and the SHA-256 of its bytes (lower-case hexadecimal).
    QString planFile;
    QByteArray planSha256;

    QString unit;
    // 1 for a unit's first line in the record, and on.
    int attempt = 1;
    // The port as typed, and the serial number of its adapter where the system knows it.
    QString port;
    QString adapterSerial;
    DeviceModel::Model model = DeviceModel::Model::Kelvo433;

    RecordSettings before;
    RecordSettings planned;
    RecordSettings after;
    Outcome outcome = Outcome::Skipped;
    qint64 durationMs = 0;
    // What happened in words, as the program said it; may be empty.
    QString message;

    QJsonObject toJson() const;
    // The entry as one line of compact JSON with its line end.
    QByteArray toLine() const;
    // Nothing when line is not a whole entry of a version this program reads.
    static std::optional<RecordEntry> fromLine(const QByteArray &line);
    static std::optional<RecordEntry> fromJson(const QJsonObject &object);

    // The values the unit holds as the attempt left it: read back, or read before when nothing
    // was written.
    RecordSettings held() const;
};
