#include "fleet/RecordEntry.h"

#include "fleet/Plan.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

const QString RecordVersionKey = QStringLiteral("record_version");
const QString TimeKey = QStringLiteral("time");
const QString ToolKey = QStringLiteral("tool");
const QString ToolVersionKey = QStringLiteral("tool_version");
const QString HostKey = QStringLiteral("host");
const QString UserKey = QStringLiteral("user");
const QString OperatorKey = QStringLiteral("operator");
const QString PlanFileKey = QStringLiteral("plan_file");
const QString PlanShaKey = QStringLiteral("plan_sha256");
const QString UnitKey = QStringLiteral("unit");
const QString AttemptKey = QStringLiteral("attempt");
const QString PortKey = QStringLiteral("port");
const QString AdapterSerialKey = QStringLiteral("adapter_serial");
const QString ModelKey = QStringLiteral("model");
const QString BeforeKey = QStringLiteral("before");
const QString PlannedKey = QStringLiteral("planned");
const QString AfterKey = QStringLiteral("after");
const QString OutcomeKey = QStringLiteral("outcome");
const QString DurationKey = QStringLiteral("duration_ms");
const QString MessageKey = QStringLiteral("message");
const QString KindKey = QStringLiteral("kind");
const QString PreviousKey = QStringLiteral("prev");
const QString SetAsideKey = QStringLiteral("set_aside");
const QString TargetKey = QStringLiteral("target");
const QString SentUnderKey = QStringLiteral("sent_under");
const QString FactsKey = QStringLiteral("facts");
const QString WrittenAtKey = QStringLiteral("written_at");
const QString FormatKey = QStringLiteral("format");
const QString CreatedKey = QStringLiteral("created");
const QString LegacyLinesKey = QStringLiteral("legacy_lines");

const QString IntentKind = QStringLiteral("intent");
const QString OutcomeKind = QStringLiteral("outcome");
const QString HeaderKind = QStringLiteral("header");

const QString LineKey = QStringLiteral("line");
const QString AddressKey = QStringLiteral("address");
const QString ChannelKey = QStringLiteral("channel");
const QString FrequencyKey = QStringLiteral("frequency_mhz");

// A channel byte of a reply; a device may report one beyond its band.
constexpr int MaxChannel = 255;
constexpr int Sha256HexLength = 64;

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A member that is absent or null reads as nothing; one of another type makes the line no entry.
struct Members
{
    const QJsonObject &object;
    bool ok = true;

    std::optional<QString> text(const QString &key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            ok = false;
            return std::nullopt;
        }
        return value.toString();
    }

    // A whole number in [low, high].
    std::optional<qint64> number(const QString &key, qint64 low, qint64 high)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        const double number = value.toDouble(-1);
        // The range first: a number beyond it cannot be cast to be compared.
        if (!value.isDouble() || !(number >= double(low) && number <= double(high))
            || number != std::trunc(number)) {
            ok = false;
            return std::nullopt;
        }
        return qint64(number);
    }
};

bool isSha256(const QString &text)
{
    return text.size() == Sha256HexLength && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

QJsonValue shaOrNull(const QByteArray &sha)
{
    return sha.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(sha));
}

// A time as a record writes it: RFC 3339 in UTC, with milliseconds.
QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// RFC 3339 says in which zone: a time without one is no record's.
std::optional<QDateTime> timeOf(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return time.toUTC();
}

// A SHA-256 member: nothing when absent or null, an empty array when it is no digest.
std::optional<QByteArray> shaMember(const QJsonObject &object, const QString &key, bool &ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString() || !isSha256(value.toString())) {
        ok = false;
        return std::nullopt;
    }
    return value.toString().toLatin1();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

namespace RecordText {

std::optional<DeviceModel::LineSettings> line(const QString &text)
{
    static const QList<std::pair<QString, DeviceModel::LineSettings>> known = [] {
        QList<std::pair<QString, DeviceModel::LineSettings>> lines;
        for (const DeviceModel::LineSettings &line : DeviceModel::scanOrder())
            lines << std::pair(line.toString(), line);
        return lines;
    }();
    for (const auto &[name, line] : known)
        if (text == name)
            return line;
    return DeviceModel::LineSettings::fromString(text);
}

std::optional<DeviceModel::Model> model(const QString &text)
{
    for (DeviceModel::Model known : DeviceModel::Models)
        if (text == DeviceModel::modelName(known))
            return known;
    return PlanText::model(text);
}

} // namespace RecordText

namespace Outcomes {

QString name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Verified:
        return QStringLiteral("verified");
    case Outcome::Unchanged:
        return QStringLiteral("unchanged");
    case Outcome::NotFound:
        return QStringLiteral("not-found");
    case Outcome::NotVerified:
        return QStringLiteral("not-verified");
    case Outcome::Mismatch:
        return QStringLiteral("mismatch");
    case Outcome::PortError:
        return QStringLiteral("port-error");
    case Outcome::Skipped:
        return QStringLiteral("skipped");
    case Outcome::Stopped:
        return QStringLiteral("stopped");
    }
    return {};
}

std::optional<Outcome> fromName(const QString &text)
{
    for (Outcome outcome : All)
        if (name(outcome) == text)
            return outcome;
    return std::nullopt;
}

bool isDone(Outcome outcome)
{
    return outcome == Outcome::Verified || outcome == Outcome::Unchanged;
}

bool isFailure(Outcome outcome)
{
    return outcome == Outcome::NotFound || outcome == Outcome::NotVerified
        || outcome == Outcome::Mismatch || outcome == Outcome::PortError;
}

} // namespace Outcomes

RecordSettings RecordSettings::of(const DeviceModel::DeviceSettings &settings)
{
    return {settings.line, settings.address, settings.channel};
}

std::optional<DeviceModel::DeviceSettings> RecordSettings::complete() const
{
    if (!line || !address || !channel)
        return std::nullopt;
    return DeviceModel::DeviceSettings{*line, *address, *channel};
}

QJsonObject RecordSettings::toJson(const DeviceModel::Band &band) const
{
    const QJsonValue null(QJsonValue::Null);
    const std::optional<int> mhz = channel ? band.frequencyOf(*channel) : std::nullopt;
    QJsonObject object;
    object.insert(LineKey, line ? QJsonValue(line->toString()) : null);
    object.insert(AddressKey, address ? QJsonValue(*address) : null);
    object.insert(ChannelKey, channel ? QJsonValue(*channel) : null);
    object.insert(FrequencyKey, mhz ? QJsonValue(*mhz) : null);
    return object;
}

std::optional<RecordSettings> RecordSettings::fromJson(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return RecordSettings{};
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    Members members{object};
    RecordSettings settings;
    if (const std::optional<QString> line = members.text(LineKey)) {
        settings.line = RecordText::line(*line);
        if (!settings.line)
            return std::nullopt;
    }
    if (const std::optional<qint64> address
        = members.number(AddressKey, 0, DeviceModel::MaxAddress))
        settings.address = int(*address);
    if (const std::optional<qint64> channel = members.number(ChannelKey, 0, MaxChannel))
        settings.channel = int(*channel);
    if (!members.ok)
        return std::nullopt;
    return settings;
}

QJsonObject RecordEntry::toJson() const
{
    const DeviceModel::Band band = DeviceModel::bandOf(model);
    QJsonObject object;
    object.insert(RecordVersionKey, recordVersion);
    if (recordVersion > LegacyVersion) {
        object.insert(KindKey,
                      kind == EntryKind::Intent        ? IntentKind
                          : kind == EntryKind::Outcome ? OutcomeKind
                                                       : kindName);
        object.insert(PreviousKey, shaOrNull(previousSha256));
        if (!setAsideSha256.isEmpty())
            object.insert(SetAsideKey, QString::fromLatin1(setAsideSha256));
    }
    object.insert(TimeKey, timeText(time));
    object.insert(ToolKey, tool);
    object.insert(ToolVersionKey, toolVersion);
    object.insert(HostKey, host);
    object.insert(UserKey, user);
    // A member readers of the version before it pass over, as they pass over every member they
    // do not know: the chain covers the line's bytes, whatever members it holds.
    if (recordVersion > LegacyVersion)
        object.insert(OperatorKey, textOrNull(operatorName));
    object.insert(PlanFileKey, planFile);
    object.insert(PlanShaKey, QString::fromLatin1(planSha256));
    object.insert(UnitKey, unit);
    object.insert(AttemptKey, attempt);
    object.insert(PortKey, textOrNull(port));
    object.insert(AdapterSerialKey, textOrNull(adapterSerial));
    object.insert(ModelKey, DeviceModel::modelName(model));
    object.insert(BeforeKey, before.toJson(band));
    object.insert(PlannedKey, planned.toJson(band));
    if (kind == EntryKind::Intent) {
        object.insert(TargetKey, target.toJson(band));
        object.insert(SentUnderKey,
                      sentUnder ? QJsonValue(sentUnder->toString()) : QJsonValue(QJsonValue::Null));
        return object;
    }
    object.insert(AfterKey, after.toJson(band));
    object.insert(OutcomeKey, Outcomes::name(outcome));
    object.insert(DurationKey, durationMs);
    if (recordVersion == LegacyVersion) {
        object.insert(MessageKey, textOrNull(message));
        return object;
    }
    if (writtenAt.isValid())
        object.insert(WrittenAtKey, timeText(writtenAt));
    if (facts)
        object.insert(FactsKey, facts->toJson(band));
    return object;
}

QByteArray RecordEntry::toLine() const
{
    return compact(toJson());
}

std::optional<RecordEntry> RecordEntry::fromLine(const QByteArray &line)
{
    // Compact JSON escapes every control character: a raw one was never written here.
    if (std::any_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x20; }))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::optional<RecordEntry> RecordEntry::fromJson(const QJsonObject &object)
{
    Members members{object};
    RecordEntry entry;
    const std::optional<qint64> version = members.number(RecordVersionKey, 1, FormatVersion);
    if (!version)
        return std::nullopt;
    entry.recordVersion = int(*version);

    const std::optional<QString> time = members.text(TimeKey);
    if (!time)
        return std::nullopt;
    const std::optional<QDateTime> when = timeOf(*time);
    if (!when)
        return std::nullopt;
    entry.time = *when;

    if (entry.recordVersion > LegacyVersion) {
        const std::optional<QString> kind = members.text(KindKey);
        if (!kind || kind->isEmpty() || *kind == HeaderKind)
            return std::nullopt;
        entry.kindName = *kind;
        entry.kind = *kind == IntentKind ? EntryKind::Intent
            : *kind == OutcomeKind       ? EntryKind::Outcome
                                         : EntryKind::Other;
        bool ok = true;
        entry.previousSha256 = shaMember(object, PreviousKey, ok).value_or(QByteArray());
        entry.setAsideSha256 = shaMember(object, SetAsideKey, ok).value_or(QByteArray());
        if (!ok || entry.previousSha256.isEmpty())
            return std::nullopt;
        // Of a kind a later version writes, only the chain is read.
        if (entry.kind == EntryKind::Other)
            return members.ok ? std::optional(entry) : std::nullopt;
    }

    entry.unit = members.text(UnitKey).value_or(QString());
    const QString sha = members.text(PlanShaKey).value_or(QString());
    if (entry.unit.trimmed().isEmpty() || !isSha256(sha))
        return std::nullopt;
    entry.planSha256 = sha.toLatin1();
    if (entry.kind == EntryKind::Outcome) {
        const std::optional<Outcome> outcome
            = Outcomes::fromName(members.text(OutcomeKey).value_or(QString()));
        if (!outcome)
            return std::nullopt;
        entry.outcome = *outcome;
    }

    entry.tool = members.text(ToolKey).value_or(QString());
    entry.toolVersion = members.text(ToolVersionKey).value_or(QString());
    entry.host = members.text(HostKey).value_or(QString());
    entry.user = members.text(UserKey).value_or(QString());
    entry.operatorName = members.text(OperatorKey).value_or(QString());
    entry.planFile = members.text(PlanFileKey).value_or(QString());
    entry.port = members.text(PortKey).value_or(QString());
    entry.adapterSerial = members.text(AdapterSerialKey).value_or(QString());
    if (entry.recordVersion == LegacyVersion)
        entry.message = members.text(MessageKey).value_or(QString());
    entry.attempt = int(members.number(AttemptKey, 1, std::numeric_limits<int>::max()).value_or(1));
    entry.durationMs
        = members.number(DurationKey, 0, std::numeric_limits<qint32>::max()).value_or(0);
    if (const std::optional<QString> model = members.text(ModelKey)) {
        const std::optional<DeviceModel::Model> known = RecordText::model(*model);
        if (!known)
            return std::nullopt;
        entry.model = *known;
    }
    if (const std::optional<QString> written = members.text(WrittenAtKey)) {
        const std::optional<QDateTime> at = timeOf(*written);
        if (!at)
            return std::nullopt;
        entry.writtenAt = *at;
    }
    if (const std::optional<QString> line = members.text(SentUnderKey)) {
        entry.sentUnder = RecordText::line(*line);
        if (!entry.sentUnder)
            return std::nullopt;
    }
    if (!members.ok)
        return std::nullopt;

    const std::optional<RecordSettings> before = RecordSettings::fromJson(object.value(BeforeKey));
    const std::optional<RecordSettings> planned
        = RecordSettings::fromJson(object.value(PlannedKey));
    const std::optional<RecordSettings> after = RecordSettings::fromJson(object.value(AfterKey));
    const std::optional<RecordSettings> target = RecordSettings::fromJson(object.value(TargetKey));
    if (!before || !planned || !after || !target)
        return std::nullopt;
    entry.before = *before;
    entry.planned = *planned;
    entry.after = *after;
    entry.target = *target;
    // An intent says what it sends, whole.
    if (entry.kind == EntryKind::Intent && (!entry.target.complete() || !entry.sentUnder))
        return std::nullopt;
    if (const QJsonValue facts = object.value(FactsKey); !facts.isUndefined() && !facts.isNull()) {
        std::optional<UnitFacts> read = UnitFacts::fromJson(facts, entry.port);
        if (!read)
            return std::nullopt;
        entry.facts = std::make_shared<const UnitFacts>(std::move(*read));
    }
    return entry;
}

RecordSettings RecordEntry::held() const
{
    if (!after.isEmpty())
        return after;
    return outcome == Outcome::Unchanged ? before : RecordSettings{};
}

bool RecordEntry::mayHaveWritten() const
{
    if (kind != EntryKind::Outcome)
        return false;
    if (!facts)
        return outcome == Outcome::NotVerified;
    const UpdateResult &update = facts->update;
    if (update.decision != UpdateResult::Decision::Written)
        return false;
    switch (update.write.ending) {
    case WriteResult::Ending::Sent:
        // Read back, it holds what it answered with; unanswered, it may hold the target.
        return update.write.check != WriteResult::Check::Matched
            && update.write.check != WriteResult::Check::Mismatched;
    case WriteResult::Ending::SendFailed:
    case WriteResult::Ending::PortLost:
        return true;
    case WriteResult::Ending::PortNotOpened:
    case WriteResult::Ending::Stopped:
    case WriteResult::Ending::LineNotSet:
    case WriteResult::Ending::OutOfRange:
        break;
    }
    return false;
}

QByteArray RecordHeader::toLine() const
{
    QJsonObject object;
    object.insert(KindKey, HeaderKind);
    object.insert(FormatKey, QString::fromLatin1(Format));
    object.insert(RecordVersionKey, recordVersion);
    object.insert(CreatedKey, timeText(created));
    object.insert(ToolKey, tool);
    object.insert(ToolVersionKey, toolVersion);
    object.insert(HostKey, host);
    object.insert(UserKey, user);
    object.insert(PlanFileKey, planFile);
    object.insert(PlanShaKey, shaOrNull(planSha256));
    object.insert(PreviousKey, shaOrNull(previousSha256));
    object.insert(LegacyLinesKey, legacyLines);
    return compact(object);
}

std::optional<RecordHeader> RecordHeader::fromLine(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Members members{object};
    if (members.text(KindKey) != HeaderKind
        || members.text(FormatKey) != QString::fromLatin1(Format))
        return std::nullopt;
    RecordHeader header;
    // A newer version's header is still a header: the reader says it cannot continue it.
    const std::optional<qint64> version = members.number(
        RecordVersionKey, RecordEntry::FormatVersion, std::numeric_limits<int>::max());
    const std::optional<QDateTime> created = timeOf(members.text(CreatedKey).value_or(QString()));
    if (!version || !created)
        return std::nullopt;
    header.recordVersion = int(*version);
    header.created = *created;
    header.tool = members.text(ToolKey).value_or(QString());
    header.toolVersion = members.text(ToolVersionKey).value_or(QString());
    header.host = members.text(HostKey).value_or(QString());
    header.user = members.text(UserKey).value_or(QString());
    header.planFile = members.text(PlanFileKey).value_or(QString());
    header.legacyLines
        = members.number(LegacyLinesKey, 0, std::numeric_limits<qint64>::max() / 2).value_or(0);
    bool ok = members.ok;
    header.planSha256 = shaMember(object, PlanShaKey, ok).value_or(QByteArray());
    header.previousSha256 = shaMember(object, PreviousKey, ok).value_or(QByteArray());
    if (!ok)
        return std::nullopt;
    return header;
}
