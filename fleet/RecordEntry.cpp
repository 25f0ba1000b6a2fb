/*
 * Turns record entries and headers into single lines of JSON and reads them back, refusing a line
 * that breaks the format. Writing builds a QJsonObject and prints it compactly. Reading tries a
 * JsonView over the bytes first and a whole QJsonDocument when the view does not take the line;
 * both feed the same templates, so the rules for an entry or header exist once. A few questions
 * about an entry already read, such as whether its unit may have been written to, are answered
 * here as well.
 */
#include "fleet/RecordEntry.h"

#include "fleet/Plan.h"
#include "fleet/RecordJson.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// Writers and readers share these keys. Changing one also changes how lines already on disk are
// read: an optional member under its old key would then count as absent, without an error.
constexpr QLatin1StringView RecordVersionKey("record_version");
constexpr QLatin1StringView TimeKey("time");
constexpr QLatin1StringView ToolKey("tool");
constexpr QLatin1StringView ToolVersionKey("tool_version");
constexpr QLatin1StringView HostKey("host");
constexpr QLatin1StringView UserKey("user");
constexpr QLatin1StringView OperatorKey("operator");
constexpr QLatin1StringView PlanFileKey("plan_file");
constexpr QLatin1StringView PlanShaKey("plan_sha256");
constexpr QLatin1StringView UnitKey("unit");
constexpr QLatin1StringView AttemptKey("attempt");
constexpr QLatin1StringView PortKey("port");
constexpr QLatin1StringView AdapterSerialKey("adapter_serial");
constexpr QLatin1StringView ModelKey("model");
constexpr QLatin1StringView BeforeKey("before");
constexpr QLatin1StringView PlannedKey("planned");
constexpr QLatin1StringView AfterKey("after");
constexpr QLatin1StringView OutcomeKey("outcome");
constexpr QLatin1StringView DurationKey("duration_ms");
constexpr QLatin1StringView MessageKey("message");
constexpr QLatin1StringView KindKey("kind");
constexpr QLatin1StringView PreviousKey("prev");
constexpr QLatin1StringView SetAsideKey("set_aside");
constexpr QLatin1StringView TargetKey("target");
constexpr QLatin1StringView SentUnderKey("sent_under");
constexpr QLatin1StringView FactsKey("facts");
constexpr QLatin1StringView WrittenAtKey("written_at");
constexpr QLatin1StringView FormatKey("format");
constexpr QLatin1StringView CreatedKey("created");
constexpr QLatin1StringView LegacyLinesKey("legacy_lines");
constexpr QLatin1StringView RecordIdKey("record_id");

constexpr QLatin1StringView IntentKind("intent");
constexpr QLatin1StringView OutcomeKind("outcome");
constexpr QLatin1StringView HeaderKind("header");

constexpr QLatin1StringView LineKey("line");
constexpr QLatin1StringView AddressKey("address");
constexpr QLatin1StringView ChannelKey("channel");
constexpr QLatin1StringView FrequencyKey("frequency_mhz");

// A channel byte of a reply; a device may report one beyond its band.
constexpr int MaxChannel = 255;
constexpr int Sha256HexLength = 64;

// Empty text is written as null, and the readers turn null back into an empty string, so the value
// survives the round trip.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A member that is absent or null reads as nothing; one of another type makes the line no entry.
template<typename Value>
struct Members
{
    // Held by reference, so the object must outlive this reader.
    const Value &object;
    // Only ever turned false, never back. A caller can therefore read many members in a row and
    // test once at the end, but it must make that test: a member of the wrong type otherwise looks
    // just like an absent one.
    bool ok = true;

    // A string member, as a value to read on.
    std::optional<Value> string(QLatin1StringView key)
    {
        const Value value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            ok = false;
            return std::nullopt;
        }
        return value;
    }

    std::optional<QString> text(QLatin1StringView key)
    {
        const std::optional<Value> value = string(key);
        return value ? std::optional(value->toString()) : std::nullopt;
    }

    // A whole number in [low, high].
    std::optional<qint64> number(QLatin1StringView key, qint64 low, qint64 high)
    {
        const Value value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        // The -1 stands in for a value that is no number; isDouble() refuses it even where the
        // range would admit -1. With a range of 0 to 255, 12.0 reads as 12, while 12.5, 256 and
        // "12" in quotes each turn ok false.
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

// Upper-case digits are refused on purpose of the format: digests are compared as bytes, and one
// digest must have one spelling.
bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

bool isSha256(const QString &text)
{
    return text.size() == Sha256HexLength
        && std::all_of(text.begin(), text.end(), [](QChar c) { return isHexDigit(c.unicode()); });
}

bool isSha256(QByteArrayView text)
{
    return text.size() == Sha256HexLength
        && std::all_of(text.begin(), text.end(), [](char c) { return isHexDigit(uchar(c)); });
}

// A string's digest, as the record writes it (lower-case hexadecimal); nothing when it is none.
template<typename Value>
std::optional<QByteArray> digestOf(const Value &value)
{
    // Where the value offers its text as bytes they are checked in place and copied only when they
    // are a digest. The other path can use toLatin1() without loss, because the check has let
    // through nothing but ASCII.
    if (const std::optional<QByteArrayView> plain = value.plainText())
        return isSha256(*plain) ? std::optional(plain->toByteArray()) : std::nullopt;
    const QString text = value.toString();
    return isSha256(text) ? std::optional(text.toLatin1()) : std::nullopt;
}

QJsonValue shaOrNull(const QByteArray &sha)
{
    return sha.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(sha));
}

// A time as a record writes it: RFC 3339 in UTC, with milliseconds.
QString timeText(const QDateTime &time)
{
    // 12:00:00.250 at +02:00 becomes 10:00:00.250Z. For four-digit years this is the 24-character
    // form that exactTime() reads.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// RFC 3339 says in which zone: a time without one is no record's.
template<typename Value>
std::optional<QDateTime> timeOf(const Value &value)
{
    const QDateTime time = RecordJson::isoTime(value);
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return time.toUTC();
}

// A SHA-256 member: nothing when absent or null; ok turns false when it is no digest.
template<typename Value>
std::optional<QByteArray> shaMember(const Value &object, QLatin1StringView key, bool &ok)
{
    // The result is empty both for an absent member and for a bad one; only ok tells them apart.
    // It is never set to true here, so one flag can gather several calls.
    const Value value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<QByteArray> digest = value.isString() ? digestOf(value) : std::nullopt;
    if (!digest)
        ok = false;
    return digest;
}

// The entry's kind names, held once rather than made anew for every entry.
const QString IntentKindName = QString(IntentKind);
const QString OutcomeKindName = QString(OutcomeKind);

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

namespace {

// The device's own line settings by the names a record gives them, and the models'.
const QList<std::pair<QByteArray, DeviceModel::LineSettings>> &knownLines()
{
    // Built on the first call and shared afterwards; C++ makes the initialization of a local
    // static safe between threads. The names are kept as bytes so that they compare with a line's
    // raw text without conversion.
    static const QList<std::pair<QByteArray, DeviceModel::LineSettings>> known = [] {
        QList<std::pair<QByteArray, DeviceModel::LineSettings>> lines;
        for (const DeviceModel::LineSettings &line : DeviceModel::scanOrder())
            lines << std::pair(line.toString().toLatin1(), line);
        return lines;
    }();
    return known;
}

const QList<std::pair<QByteArray, DeviceModel::Model>> &knownModels()
{
    static const QList<std::pair<QByteArray, DeviceModel::Model>> known = [] {
        QList<std::pair<QByteArray, DeviceModel::Model>> models;
        for (DeviceModel::Model model : DeviceModel::Models)
            models << std::pair(DeviceModel::modelName(model).toUtf8(), model);
        return models;
    }();
    return known;
}

const std::array<QByteArray, Outcomes::All.size()> &outcomeNames()
{
    // Element i names Outcomes::All[i]. RecordJson::outcome() relies on that to turn a matching
    // index back into an outcome.
    static const std::array<QByteArray, Outcomes::All.size()> names = [] {
        std::array<QByteArray, Outcomes::All.size()> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = Outcomes::name(Outcomes::All[i]).toLatin1();
        return all;
    }();
    return names;
}

// As RecordText::model(value.toString()).
template<typename Value>
std::optional<DeviceModel::Model> modelOf(const Value &value)
{
    // A plain text that matches no name exactly is not refused yet: it goes on to
    // RecordText::model(), which also accepts what PlanText::model() does.
    if (const std::optional<QByteArrayView> plain = value.plainText())
        for (const auto &[name, model] : knownModels())
            if (*plain == name)
                return model;
    return RecordText::model(value.toString());
}

} // namespace

namespace RecordText {

std::optional<DeviceModel::LineSettings> line(const QString &text)
{
    // The listed settings are compared by name first; only a text that is none of them is parsed.
    for (const auto &[name, line] : knownLines())
        if (text == QLatin1StringView(name))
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

namespace RecordJson {

// Reads one exact spelling and gives nothing for any other, such as a time with an offset or
// without milliseconds. Nothing therefore means "not this form", not that the text is no time at
// all.
std::optional<QDateTime> exactTime(QByteArrayView text)
{
    // "YYYY-MM-DDTHH:MM:SS.mmmZ", every field within its range; the years a record's clock can
    // hold, so that the day count below is the calendar's.
    constexpr qsizetype Length = 24;
    if (text.size() != Length || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    // Gives -1 when a character is no digit. The range tests below need no separate check for
    // that, since -1 is under the lower bound of every field.
    const auto field = [&](qsizetype at, qsizetype length) -> int {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = field(0, 4);
    const int month = field(5, 2);
    const int day = field(8, 2);
    const int hour = field(11, 2);
    const int minute = field(14, 2);
    const int second = field(17, 2);
    const int ms = field(20, 3);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59 || ms < 0)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is already known to be 1 to 12, which the index needs. 2024-02-29 passes with 29
    // days, 2023-02-29 is refused, and so is 2100-02-29, as 2100 divides by 100 but not by 400.
    if (day > MonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Days from 1970-01-01 to the date, by the civil calendar.
    const int y = month <= 2 ? year - 1 : year;
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last. An era is 400 such years, after which the calendar repeats.
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    // March is month 0 here and January month 10. The fraction gives the days before a month: 0
    // for March, 31 for April, 61 for May, 306 for January.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 itself y is 1969, era 4 and yearOfEra 369, so dayOfEra is 135080; 584388 + 135080
    // - 719468 is 0.
    const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
    // days is 64 bits wide, which carries the whole product; in int it would overflow within a
    // month of 1970. 1970-01-02T00:00:01.500Z gives 86400000 + 1000 + 500 = 86401500.
    const qint64 msecs
        = ((days * 24 + hour) * 60 + minute) * 60 * 1000 + qint64(second) * 1000 + ms;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Unlike RecordText::line(), this does not parse other texts: nothing means that the text is not
// in the list, not that it is no line setting.
std::optional<DeviceModel::LineSettings> knownLine(QByteArrayView text)
{
    for (const auto &[name, line] : knownLines())
        if (text == name)
            return line;
    return std::nullopt;
}

// An unknown name gives nothing, and entryOf() then refuses the entry rather than guess at how the
// attempt ended.
template<typename Value>
std::optional<Outcome> outcome(const Value &value)
{
    const auto &names = outcomeNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (value.textIs(QLatin1StringView(names[i])))
            return Outcomes::All[i];
    return std::nullopt;
}

// An absent or null member is valid and gives empty settings; nothing is returned only for a
// malformed one. Callers must keep the two apart. The frequency is not read, since it follows from
// the channel and the model's band.
template<typename Value>
std::optional<RecordSettings> settings(const Value &value)
{
    if (value.isUndefined() || value.isNull())
        return RecordSettings{};
    if (!value.isObject())
        return std::nullopt;
    Members<Value> members{value};
    RecordSettings settings;
    if (const std::optional<Value> line = members.string(LineKey)) {
        settings.line = RecordJson::line(*line);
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

// The templates are defined in this source file, so other files can link only to the value types
// instantiated here. A further type needs its own lines.
template std::optional<Outcome> outcome(const JsonView::Value &);
template std::optional<Outcome> outcome(const JsonTree &);
template std::optional<RecordSettings> settings(const JsonView::Value &);
template std::optional<RecordSettings> settings(const JsonTree &);

} // namespace RecordJson

namespace Outcomes {

// These names are what the record stores, so changing one makes older lines unreadable. A new
// outcome needs a case here and a place in Outcomes::All, because reading goes through that list.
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

// Not the opposite of isDone(): Skipped and Stopped are neither done nor failed.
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

// All three values or nothing, so that a caller never handles half-known settings as a device's
// whole state.
std::optional<DeviceModel::DeviceSettings> RecordSettings::complete() const
{
    if (!line || !address || !channel)
        return std::nullopt;
    return DeviceModel::DeviceSettings{*line, *address, *channel};
}

// The four members are always present, with null for what is unknown. The frequency is worked out
// for whoever reads the line; it is null as well when the channel has no frequency in band.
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
    return RecordJson::settings(JsonTree(value));
}

// The version and the kind decide which members are written. The order of the inserts does not
// matter, because QJsonObject keeps its members sorted by key.
QJsonObject RecordEntry::toJson() const
{
    const DeviceModel::Band band = DeviceModel::bandOf(model);
    QJsonObject object;
    object.insert(RecordVersionKey, recordVersion);
    if (recordVersion > LegacyVersion) {
        object.insert(KindKey,
                      kind == EntryKind::Intent        ? IntentKindName
                          : kind == EntryKind::Outcome ? OutcomeKindName
                                                       : kindName);
        // An empty digest is written as null, but entryOf() refuses such an entry above the legacy
        // version. previousSha256 must be set before the line is written if it is to be read back.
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
    // An intent is written before there is a result, so it ends here: it carries the target and
    // the line setting it is sent under, and no after, outcome or duration.
    if (kind == EntryKind::Intent) {
        object.insert(TargetKey, target.toJson(band));
        object.insert(SentUnderKey,
                      sentUnder ? QJsonValue(sentUnder->toString()) : QJsonValue(QJsonValue::Null));
        return object;
    }
    object.insert(AfterKey, after.toJson(band));
    object.insert(OutcomeKey, Outcomes::name(outcome));
    object.insert(DurationKey, durationMs);
    // A legacy line ends with its message; writtenAt and facts go only into later versions, where
    // they are left out, not null, when there are none.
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

// The result has no line break, neither inside nor at the end.
QByteArray RecordEntry::toLine() const
{
    return compact(toJson());
}

namespace {

template<typename Value>
std::optional<RecordEntry> entryOf(const Value &object)
{
    Members<Value> members{object};
    RecordEntry entry;
    // Versions above FormatVersion are refused here, whereas headerOf() accepts them.
    const std::optional<qint64> version
        = members.number(RecordVersionKey, 1, RecordEntry::FormatVersion);
    if (!version)
        return std::nullopt;
    entry.recordVersion = int(*version);

    const std::optional<Value> time = members.string(TimeKey);
    if (!time)
        return std::nullopt;
    const std::optional<QDateTime> when = timeOf(*time);
    if (!when)
        return std::nullopt;
    entry.time = *when;

    if (entry.recordVersion > RecordEntry::LegacyVersion) {
        const std::optional<Value> kind = members.string(KindKey);
        if (!kind)
            return std::nullopt;
        if (kind->textIs(IntentKind)) {
            entry.kind = EntryKind::Intent;
            entry.kindName = IntentKindName;
        } else if (kind->textIs(OutcomeKind)) {
            entry.kind = EntryKind::Outcome;
            entry.kindName = OutcomeKindName;
        } else {
            entry.kind = EntryKind::Other;
            entry.kindName = kind->toString();
            // A header is never taken for an entry, and a kind without a name is no kind.
            if (entry.kindName.isEmpty() || entry.kindName == HeaderKind)
                return std::nullopt;
        }
        bool ok = true;
        entry.previousSha256 = shaMember(object, PreviousKey, ok).value_or(QByteArray());
        entry.setAsideSha256 = shaMember(object, SetAsideKey, ok).value_or(QByteArray());
        // Above the legacy version the link to the previous line is required, so absent and null
        // are refused like a bad digest. The digest under set_aside may be absent.
        if (!ok || entry.previousSha256.isEmpty())
            return std::nullopt;
        // Of a kind a later version writes, only the chain is read.
        if (entry.kind == EntryKind::Other)
            return members.ok ? std::optional(entry) : std::nullopt;
    }

    entry.unit = members.text(UnitKey).value_or(QString());
    const std::optional<Value> sha = members.string(PlanShaKey);
    const std::optional<QByteArray> planSha = sha ? digestOf(*sha) : std::nullopt;
    // Trimming serves the test alone; the label is kept as it was written. The plan's digest is
    // required of intents and of outcomes in every version.
    if (entry.unit.trimmed().isEmpty() || !planSha)
        return std::nullopt;
    entry.planSha256 = *planSha;
    if (entry.kind == EntryKind::Outcome) {
        const std::optional<Value> name = members.string(OutcomeKey);
        const std::optional<Outcome> outcome = name ? RecordJson::outcome(*name) : std::nullopt;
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
    if (entry.recordVersion == RecordEntry::LegacyVersion)
        entry.message = members.text(MessageKey).value_or(QString());
    // The upper limits make the number fit its type. A duration may reach 2147483647 ms, about
    // 24.8 days; a longer one makes the line no entry, and so does an attempt of 0. Absent, they
    // read as 1 and 0.
    entry.attempt = int(members.number(AttemptKey, 1, std::numeric_limits<int>::max()).value_or(1));
    entry.durationMs
        = members.number(DurationKey, 0, std::numeric_limits<qint32>::max()).value_or(0);
    // An absent model leaves the entry's default, but a name that is not known refuses the line,
    // since the bands and the meaning of the channels depend on it.
    if (const std::optional<Value> model = members.string(ModelKey)) {
        const std::optional<DeviceModel::Model> known = modelOf(*model);
        if (!known)
            return std::nullopt;
        entry.model = *known;
    }
    if (const std::optional<Value> written = members.string(WrittenAtKey)) {
        const std::optional<QDateTime> at = timeOf(*written);
        if (!at)
            return std::nullopt;
        entry.writtenAt = *at;
    }
    if (const std::optional<Value> line = members.string(SentUnderKey)) {
        entry.sentUnder = RecordJson::line(*line);
        if (!entry.sentUnder)
            return std::nullopt;
    }
    // One test for all the members read above: a wrong type among them has looked like an absent
    // member until now.
    if (!members.ok)
        return std::nullopt;

    // All four are read whatever the kind. An absent one gives empty settings, so an outcome
    // without a target passes, while a malformed one refuses the line.
    const std::optional<RecordSettings> before = RecordJson::settings(object.value(BeforeKey));
    const std::optional<RecordSettings> planned = RecordJson::settings(object.value(PlannedKey));
    const std::optional<RecordSettings> after = RecordJson::settings(object.value(AfterKey));
    const std::optional<RecordSettings> target = RecordJson::settings(object.value(TargetKey));
    if (!before || !planned || !after || !target)
        return std::nullopt;
    entry.before = *before;
    entry.planned = *planned;
    entry.after = *after;
    entry.target = *target;
    // An intent says what it sends, whole.
    if (entry.kind == EntryKind::Intent && (!entry.target.complete() || !entry.sentUnder))
        return std::nullopt;
    // The facts are read with entry.port, so the port has to be filled in before this point.
    if (const Value facts = object.value(FactsKey); !facts.isUndefined() && !facts.isNull()) {
        std::optional<UnitFacts> read = RecordJson::facts(facts, entry.port);
        if (!read)
            return std::nullopt;
        // Held as shared and const, so copies of the entry refer to the same facts and none can
        // change them for the others.
        entry.facts = std::make_shared<const UnitFacts>(std::move(*read));
    }
    return entry;
}

// Both the kind and the format name must match before anything else is looked at. The version may
// be higher than FormatVersion but not lower.
template<typename Value>
std::optional<RecordHeader> headerOf(const Value &object)
{
    Members<Value> members{object};
    const std::optional<Value> kind = members.string(KindKey);
    const std::optional<Value> format = members.string(FormatKey);
    if (!kind || !kind->textIs(HeaderKind) || !format
        || !format->textIs(QLatin1StringView(RecordHeader::Format)))
        return std::nullopt;
    RecordHeader header;
    // A newer version's header is still a header: the reader says it cannot continue it.
    const std::optional<qint64> version = members.number(
        RecordVersionKey, RecordEntry::FormatVersion, std::numeric_limits<int>::max());
    const std::optional<Value> createdText = members.string(CreatedKey);
    const std::optional<QDateTime> created = createdText ? timeOf(*createdText) : std::nullopt;
    if (!version || !created)
        return std::nullopt;
    header.recordVersion = int(*version);
    header.created = *created;
    header.tool = members.text(ToolKey).value_or(QString());
    header.toolVersion = members.text(ToolVersionKey).value_or(QString());
    header.host = members.text(HostKey).value_or(QString());
    header.user = members.text(UserKey).value_or(QString());
    header.planFile = members.text(PlanFileKey).value_or(QString());
    // Half the maximum, because the limit is compared as a double. The full maximum would round up
    // to 2^63, which no longer fits a qint64; half of it rounds to 2^62, which does.
    header.legacyLines
        = members.number(LegacyLinesKey, 0, std::numeric_limits<qint64>::max() / 2).value_or(0);
    // A header before identities has none; one that names something else is no header.
    if (const std::optional<QString> id = members.text(RecordIdKey)) {
        header.id = QUuid::fromString(*id);
        if (header.id.isNull())
            return std::nullopt;
    }
    // Starts from what the members above have found, so that the one test below covers them and
    // both digests.
    bool ok = members.ok;
    header.planSha256 = shaMember(object, PlanShaKey, ok).value_or(QByteArray());
    header.previousSha256 = shaMember(object, PreviousKey, ok).value_or(QByteArray());
    if (!ok)
        return std::nullopt;
    return header;
}

} // namespace

// The cast matters: bytes of UTF-8 text from 0x80 up would be negative where char is signed and
// count as control characters. Tabs and line breaks between members are refused too, although JSON
// allows them.
std::optional<RecordEntry> RecordEntry::fromLine(const QByteArray &line)
{
    // Compact JSON escapes every control character: a raw one was never written here.
    if (std::any_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x20; }))
        return std::nullopt;
    // One view per thread, used again by the next call, so what entryOf() returns must own its
    // data. If the view parses the line, entryOf() has the last word; the other parser is not
    // asked for a second opinion.
    thread_local JsonView view;
    if (view.parse(line))
        return entryOf(view.root());
    return fromWholeLine(line);
}

// Can be called by itself, so it repeats the test for control characters instead of relying on
// fromLine().
std::optional<RecordEntry> RecordEntry::fromWholeLine(const QByteArray &line)
{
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
    return entryOf(JsonTree(object));
}

// What the device is known to hold after the attempt: the settings read afterwards, or those read
// before when nothing changed. Empty settings mean that it is not known.
RecordSettings RecordEntry::held() const
{
    if (!after.isEmpty())
        return after;
    return outcome == Outcome::Unchanged ? before : RecordSettings{};
}

// The kind is tested first because mayHaveWritten() is also false for an intent. Without facts the
// outcome has to decide; with them, the update's read must have been answered and again must be
// unset.
bool RecordEntry::settlesIntent() const
{
    if (kind != EntryKind::Outcome || mayHaveWritten())
        return false;
    if (!facts)
        return outcome == Outcome::Verified || outcome == Outcome::Unchanged
            || outcome == Outcome::Mismatch;
    return facts->update.read.ending == ReadResult::Ending::Answered && !facts->again;
}

// True only when the facts show it; without facts the answer is false, which means "not known". It
// is not the opposite of mayHaveWritten(): after a write that was sent and read back as Matched,
// both are false.
bool RecordEntry::sentNothing() const
{
    if (kind != EntryKind::Outcome || !facts)
        return false;
    const UpdateResult &update = facts->update;
    if (update.decision != UpdateResult::Decision::Written)
        return true;
    // The endings are listed without a default, so that a compiler can warn when a new one is
    // added and has to be sorted in.
    switch (update.write.ending) {
    case WriteResult::Ending::PortNotOpened:
    case WriteResult::Ending::Stopped:
    case WriteResult::Ending::LineNotSet:
    case WriteResult::Ending::OutOfRange:
        return true;
    case WriteResult::Ending::Sent:
    case WriteResult::Ending::SendFailed:
    case WriteResult::Ending::PortLost:
        break;
    }
    return false;
}

// Tells whether the device's state is left in doubt, not whether bytes were sent. Without facts
// only NotVerified says so.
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
    // Part of the data may have gone out before the failure, so the doubt stays whatever the check
    // says.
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

// The identity is left out when null, which headerOf() reads as a header without one. The digests
// are written as null when empty and come back empty.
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
    if (!id.isNull())
        object.insert(RecordIdKey, id.toString(QUuid::WithoutBraces));
    return compact(object);
}

// Takes the same two steps as RecordEntry::fromLine(), with a view of its own for each thread.
std::optional<RecordHeader> RecordHeader::fromLine(const QByteArray &line)
{
    thread_local JsonView view;
    if (view.parse(line))
        return headerOf(view.root());
    return fromWholeLine(line);
}

std::optional<RecordHeader> RecordHeader::fromWholeLine(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return headerOf(JsonTree(document.object()));
}
