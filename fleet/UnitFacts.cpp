/*
 * Turns the facts of an attempt into JSON for a record and back again. Writing builds a
 * QJsonObject and leaves out failure members that have nothing to tell. Reading is written as
 * templates over the kind of JSON value, so a JsonTree and a JsonView go through the same checks.
 * The reading helpers share one Reader whose flag gathers errors, and the caller gets either
 * complete facts or nothing. Both directions meet in the name tables and the member keys, so a
 * change on one side needs its match on the other.
 */
#include "fleet/RecordEntry.h"
#include "fleet/RecordJson.h"

#include <QHash>
#include <QJsonArray>

#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// The facts of an attempt as a record keeps them. Every enumeration goes by a fixed name of the
// record's own, never by its number, so that the names stay whatever the code's order becomes.

namespace {

// An initializer_list is a view: a table at namespace scope keeps its array for the whole program,
// and passing the table by value copies no entries.
template<typename Enum>
using Names = std::initializer_list<std::pair<Enum, const char *>>;

// The enumeration is deduced from the value and from the table, so a value paired with another
// enumeration's table does not compile.
template<typename Enum>
QString nameOf(Enum value, Names<Enum> names)
{
    for (const auto &[known, name] : names)
        if (known == value)
            return QString::fromLatin1(name);
    // An enumerator without an entry yields a null string, which valueOf matches to no name: facts
    // holding it would be refused when read back. A new enumerator therefore needs its entry here
    // as well.
    return {};
}

// ok turns false for a name that is none of names.
template<typename Enum, typename Value>
Enum valueOf(const Value &value, Names<Enum> names, bool &ok)
{
    for (const auto &[known, name] : names)
        if (value.textIs(QLatin1StringView(name)))
            return known;
    ok = false;
    // Something has to be returned, so the table's first entry stands in; a table must not be
    // empty. A decision spelled "writen", for example, gives ReadFailed with ok false, and facts()
    // then discards the result.
    return names.begin()->first;
}

// These strings are the stored format. An enumerator may be renamed freely, but changing its
// string makes the entries already kept under the old one unreadable.
const Names<UpdateResult::Decision> DecisionNames = {
    {UpdateResult::Decision::ReadFailed, "read-failed"},
    {UpdateResult::Decision::LineUnknown, "line-unknown"},
    {UpdateResult::Decision::OutOfRange, "out-of-range"},
    {UpdateResult::Decision::Unchanged, "unchanged"},
    {UpdateResult::Decision::DryRun, "dry-run"},
    {UpdateResult::Decision::Written, "written"},
};

const Names<ReadResult::Ending> ReadEndingNames = {
    {ReadResult::Ending::Answered, "answered"},
    {ReadResult::Ending::NoAnswer, "no-answer"},
    {ReadResult::Ending::PortNotOpened, "port-not-opened"},
    {ReadResult::Ending::PortLost, "port-lost"},
    {ReadResult::Ending::Stopped, "stopped"},
    {ReadResult::Ending::LineNotSet, "line-not-set"},
};

// Some strings, such as "port-lost", also occur in other tables. That causes no confusion, because
// a member is looked up in the one table that belongs to its key.
const Names<WriteResult::Ending> WriteEndingNames = {
    {WriteResult::Ending::Sent, "sent"},
    {WriteResult::Ending::PortNotOpened, "port-not-opened"},
    {WriteResult::Ending::SendFailed, "send-failed"},
    {WriteResult::Ending::PortLost, "port-lost"},
    {WriteResult::Ending::Stopped, "stopped"},
    {WriteResult::Ending::LineNotSet, "line-not-set"},
    {WriteResult::Ending::OutOfRange, "out-of-range"},
};

// Kept beside the write's ending, because a write that was sent can still end in several ways when
// the device is read back.
const Names<WriteResult::Check> CheckNames = {
    {WriteResult::Check::Skipped, "skipped"},         {WriteResult::Check::Matched, "matched"},
    {WriteResult::Check::Mismatched, "mismatched"},   {WriteResult::Check::NoAnswer, "no-answer"},
    {WriteResult::Check::PortLost, "port-lost"},      {WriteResult::Check::Stopped, "stopped"},
    {WriteResult::Check::LineNotSet, "line-not-set"},
};

// How a single attempt at one line went; ReadEndingNames tells how the read as a whole ended.
const Names<AttemptOutcome> AttemptNames = {
    {AttemptOutcome::Silent, "silent"},      {AttemptOutcome::Garbled, "garbled"},
    {AttemptOutcome::Short, "short"},        {AttemptOutcome::Answered, "answered"},
    {AttemptOutcome::PortLost, "port-lost"}, {AttemptOutcome::Flooded, "flooded"},
};

// None has a name although putFailures leaves the member out for it.
const Names<LossCause> LossNames = {
    {LossCause::None, "none"},
    {LossCause::Gone, "gone"},
    {LossCause::ServerClosed, "server-closed"},
    {LossCause::ProtocolError, "protocol-error"},
    {LossCause::SendTimedOut, "send-timed-out"},
};

const Names<OpenFailure::Kind> OpenNames = {
    {OpenFailure::Kind::None, "none"},
    {OpenFailure::Kind::NoPortGiven, "no-port-given"},
    {OpenFailure::Kind::NotFound, "not-found"},
    {OpenFailure::Kind::NotATerminal, "not-a-terminal"},
    {OpenFailure::Kind::Busy, "busy"},
    {OpenFailure::Kind::LockedByUnreadableFile, "locked-by-unreadable-file"},
    {OpenFailure::Kind::TooManyFiles, "too-many-files"},
    {OpenFailure::Kind::PermissionDenied, "permission-denied"},
    {OpenFailure::Kind::Other, "other"},
    {OpenFailure::Kind::InvalidAddress, "invalid-address"},
    {OpenFailure::Kind::NetworkPartMissing, "network-part-missing"},
    {OpenFailure::Kind::ConnectTimedOut, "connect-timed-out"},
    {OpenFailure::Kind::ConnectionRefused, "connection-refused"},
    {OpenFailure::Kind::HostNotFound, "host-not-found"},
    {OpenFailure::Kind::ServerOutOfFiles, "server-out-of-files"},
    {OpenFailure::Kind::ServerUnreachable, "server-unreachable"},
    {OpenFailure::Kind::StoppedConnecting, "stopped-connecting"},
};

const Names<OpenFailure::Access> AccessNames = {
    {OpenFailure::Access::Unknown, "unknown"},
    {OpenFailure::Access::Group, "group"},
    {OpenFailure::Access::OwnerOnly, "owner-only"},
};

const Names<LineFailure::Kind> LineFailureNames = {
    {LineFailure::Kind::None, "none"},
    {LineFailure::Kind::NoControlAnswer, "no-control-answer"},
    {LineFailure::Kind::ControlRefused, "control-refused"},
    {LineFailure::Kind::NotConfirmed, "not-confirmed"},
    {LineFailure::Kind::Kept, "kept"},
};

// More attempts than any read makes; a line of a record stays short whatever it claims.
constexpr qsizetype MaxAttempts = 64;
// How many holders are taken from one entry. Further ones are dropped without refusing the entry,
// whereas too many attempts do refuse it.
constexpr qsizetype MaxHolders = 16;
// The top of the range number() accepts, so the casts to int and quint32 further down lose
// nothing.
constexpr qint64 MaxNumber = std::numeric_limits<qint32>::max();

constexpr QLatin1StringView LineKey("line");

QJsonValue lineValue(const std::optional<DeviceModel::LineSettings> &line)
{
    return line ? QJsonValue(line->toString()) : QJsonValue(QJsonValue::Null);
}

// What a reader takes from a facts object; ok turns false at the first member of the wrong form.
template<typename Value>
struct Reader
{
    // Nothing sets this back to true. Helpers carry on with placeholder values after an error, so
    // what they return counts only if ok still holds at the end.
    bool ok = true;

    // Reads a whole number from 0 to 2147483647. A missing or null member counts as 0, which
    // matches the writers leaving out a zero timeout.
    qint64 number(const Value &object, QLatin1StringView key)
    {
        const Value value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return 0;
        const double number = value.toDouble(-1);
        // A value that is no number became -1 above and fails the range too. The range is tested
        // in the positive and then negated, so NaN is refused as well. 12.5 fails the last test,
        // since its truncated value is 12.
        if (!value.isDouble() || !(number >= 0 && number <= double(MaxNumber))
            || number != std::trunc(number)) {
            ok = false;
            return 0;
        }
        return qint64(number);
    }

    // A missing or null member reads as absent text and is no error; a member of another type is
    // one.
    QString text(const Value &object, QLatin1StringView key)
    {
        const Value value = object.value(key);
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            ok = false;
        return value.toString();
    }

    // Returns nothing both for a missing line and for a malformed one; ok tells the two apart.
    std::optional<DeviceModel::LineSettings> line(const Value &value)
    {
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        const std::optional<DeviceModel::LineSettings> line = RecordJson::line(value);
        if (!line)
            ok = false;
        return line;
    }

    // Settings must be complete here: an object that parses but lacks one of the values is
    // refused, since DeviceSettings has no way to leave a value open.
    std::optional<DeviceModel::DeviceSettings> settings(const Value &value)
    {
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        const std::optional<RecordSettings> settings = RecordJson::settings(value);
        const std::optional<DeviceModel::DeviceSettings> complete
            = settings ? settings->complete() : std::nullopt;
        if (!complete)
            ok = false;
        return complete;
    }

    // An object's members are read from value; one that is no object has none.
    Value object(const Value &value)
    {
        if (!value.isUndefined() && !value.isNull() && !value.isObject())
            ok = false;
        return value;
    }
};

// Writes the kind in every case and the details where they are set, so an entry for a simple
// failure stays short.
QJsonObject openFailureJson(const OpenFailure &failure)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), nameOf(failure.kind, OpenNames));
    if (!failure.holders.isEmpty()) {
        QJsonArray holders;
        for (const PortHolder &holder : failure.holders)
            holders.append(QJsonObject{{QStringLiteral("program"), holder.program},
                                       {QStringLiteral("pid"), holder.pid}});
        object.insert(QStringLiteral("holders"), holders);
    }
    if (!failure.lockPath.isEmpty())
        object.insert(QStringLiteral("lock_path"), failure.lockPath);
    if (!failure.systemText.isEmpty())
        object.insert(QStringLiteral("system_text"), failure.systemText);
    // The name belongs to the access kind and is written with it or not at all.
    if (failure.access != OpenFailure::Access::Unknown) {
        object.insert(QStringLiteral("access"), nameOf(failure.access, AccessNames));
        object.insert(QStringLiteral("access_name"), failure.accessName);
    }
    if (failure.timeoutMs)
        object.insert(QStringLiteral("timeout_ms"), failure.timeoutMs);
    return object;
}

// The reverse of openFailureJson. Errors go to the shared reader, so the returned failure is not
// to be trusted on its own.
template<typename Value>
OpenFailure openFailureOf(const Value &object, Reader<Value> &reader)
{
    OpenFailure failure;
    // The writer leaves the whole object out when nothing failed. Without this return the missing
    // kind would turn ok false for every attempt that went well.
    if (object.isEmpty())
        return failure;
    failure.kind = valueOf(object.value("kind"_L1), OpenNames, reader.ok);
    const Value holders = object.value("holders"_L1);
    // The count is capped before the loop, so a long list in a damaged entry costs at most 16
    // steps.
    for (qsizetype i = 0; i < std::min(holders.size(), MaxHolders); ++i) {
        const Value holder = reader.object(holders.at(i));
        failure.holders << PortHolder{reader.text(holder, "program"_L1),
                                      reader.number(holder, "pid"_L1)};
    }
    failure.lockPath = reader.text(object, "lock_path"_L1);
    failure.systemText = reader.text(object, "system_text"_L1);
    // Tested first because valueOf takes a missing member for an error, while the writer omits an
    // unknown access on purpose.
    if (object.contains("access"_L1))
        failure.access = valueOf(object.value("access"_L1), AccessNames, reader.ok);
    failure.accessName = reader.text(object, "access_name"_L1);
    failure.timeoutMs = int(reader.number(object, "timeout_ms"_L1));
    return failure;
}

QJsonObject lineFailureJson(const LineFailure &failure)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), nameOf(failure.kind, LineFailureNames));
    object.insert(QStringLiteral("asked"), failure.asked.toString());
    // What was kept goes as four plain numbers, not as the text used for the line asked for, and
    // lineFailureOf reads them back one by one.
    object.insert(QStringLiteral("kept"),
                  QJsonObject{{QStringLiteral("baud"), qint64(failure.kept.baud)},
                              {QStringLiteral("data_bits"), qint64(failure.kept.dataBits)},
                              {QStringLiteral("parity"), qint64(failure.kept.parity)},
                              {QStringLiteral("stop_bits"), qint64(failure.kept.stopBits)}});
    if (failure.timeoutMs)
        object.insert(QStringLiteral("timeout_ms"), failure.timeoutMs);
    return object;
}

// The reverse of lineFailureJson; as with the open failure, an empty object means that nothing
// failed and leaves the defaults.
template<typename Value>
LineFailure lineFailureOf(const Value &object, Reader<Value> &reader)
{
    LineFailure failure;
    if (object.isEmpty())
        return failure;
    failure.kind = valueOf(object.value("kind"_L1), LineFailureNames, reader.ok);
    // A missing line keeps the default. A malformed one does too, but has already turned ok false.
    failure.asked = reader.line(object.value("asked"_L1)).value_or(failure.asked);
    const Value kept = reader.object(object.value("kept"_L1));
    failure.kept.baud = quint32(reader.number(kept, "baud"_L1));
    failure.kept.dataBits = quint32(reader.number(kept, "data_bits"_L1));
    failure.kept.parity = quint32(reader.number(kept, "parity"_L1));
    failure.kept.stopBits = quint32(reader.number(kept, "stop_bits"_L1));
    failure.timeoutMs = int(reader.number(object, "timeout_ms"_L1));
    return failure;
}

// The failure members a read and a write share.
void putFailures(QJsonObject &object, const OpenFailure &open, const LineFailure &line,
                 LossCause loss)
{
    // Each member appears only for a real failure, so its absence is what tells the reader that
    // there was none.
    if (open.failed())
        object.insert(QStringLiteral("open_failure"), openFailureJson(open));
    if (line.failed())
        object.insert(QStringLiteral("line_failure"), lineFailureJson(line));
    if (loss != LossCause::None)
        object.insert(QStringLiteral("loss_cause"), nameOf(loss, LossNames));
}

// The reverse of putFailures. It is a template over the result because ReadResult and WriteResult
// carry these three members under the same names.
template<typename Result, typename Value>
void takeFailures(const Value &object, Result &result, Reader<Value> &reader)
{
    result.openFailure = openFailureOf(reader.object(object.value("open_failure"_L1)), reader);
    result.lineFailure = lineFailureOf(reader.object(object.value("line_failure"_L1)), reader);
    if (object.contains("loss_cause"_L1))
        result.lossCause = valueOf(object.value("loss_cause"_L1), LossNames, reader.ok);
}

// Keeps the attempts in the order they were made; the array index is the sole trace of that order.
QJsonArray attemptsJson(const QList<Attempt> &attempts)
{
    QJsonArray array;
    for (const Attempt &attempt : attempts)
        array.append(QJsonObject{{LineKey, attempt.line.toString()},
                                 {QStringLiteral("outcome"), nameOf(attempt.outcome, AttemptNames)},
                                 {QStringLiteral("bytes"), attempt.byteCount}});
    return array;
}

template<typename Value>
QList<Attempt> attemptsOf(const Value &value, Reader<Value> &reader)
{
    QList<Attempt> attempts;
    // A missing list is accepted as no attempts, but null is not: toJson writes an array even when
    // it is empty.
    if (!value.isUndefined() && !value.isArray())
        reader.ok = false;
    const Value &array = value;
    if (array.size() > MaxAttempts)
        reader.ok = false;
    // The cap holds although ok may already be false, so an oversized list is refused without
    // being walked to its end.
    for (qsizetype i = 0; i < std::min(array.size(), MaxAttempts); ++i) {
        const Value object = reader.object(array.at(i));
        Attempt attempt;
        attempt.line = reader.line(object.value(LineKey)).value_or(attempt.line);
        attempt.outcome = valueOf(object.value("outcome"_L1), AttemptNames, reader.ok);
        attempt.byteCount = reader.number(object, "bytes"_L1);
        attempts << attempt;
    }
    return attempts;
}

} // namespace

// Writes the facts without the values the device held before or after the write: UnitJob::settle
// puts those into the entry itself. The band is needed to express settings in the record's form.
QJsonObject UnitFacts::toJson(const DeviceModel::Band &band) const
{
    const QJsonValue null(QJsonValue::Null);
    QJsonObject object;
    object.insert(QStringLiteral("decision"), nameOf(update.decision, DecisionNames));

    const ReadResult &read = update.read;
    QJsonObject readObject;
    readObject.insert(QStringLiteral("ending"), nameOf(read.ending, ReadEndingNames));
    readObject.insert(QStringLiteral("port_opened"), read.portOpened);
    readObject.insert(QStringLiteral("line_fixed"), read.lineFixed);
    readObject.insert(QStringLiteral("attempts"), attemptsJson(read.attempts));
    putFailures(readObject, read.openFailure, read.lineFailure, read.lossCause);
    object.insert(QStringLiteral("read"), readObject);

    // A target is told where the decision is Written or Unchanged. For a failed read or a dry run
    // the members are absent and the reader keeps its defaults.
    if (update.decision == UpdateResult::Decision::Written
        || update.decision == UpdateResult::Decision::Unchanged) {
        object.insert(QStringLiteral("sent_under"), update.current.toString());
        object.insert(QStringLiteral("target"), RecordSettings::of(update.target).toJson(band));
    }
    // The reader takes the presence of this member as the sign that there was a write, so it must
    // not be written for other decisions.
    if (update.decision == UpdateResult::Decision::Written) {
        const WriteResult &write = update.write;
        QJsonObject writeObject;
        writeObject.insert(QStringLiteral("ending"), nameOf(write.ending, WriteEndingNames));
        writeObject.insert(QStringLiteral("check"), nameOf(write.check, CheckNames));
        writeObject.insert(QStringLiteral("line_fixed"), write.lineFixed);
        putFailures(writeObject, write.openFailure, write.lineFailure, write.lossCause);
        object.insert(QStringLiteral("write"), writeObject);
    }
    if (again) {
        // The settings form the base object and the unit's details are added to it, so facts()
        // reads the settings from this same object and not from a nested one.
        QJsonObject againObject = RecordSettings::of(again->settings).toJson(band);
        againObject.insert(QStringLiteral("unit"), again->unit);
        // Converted to UTC so that the stored text does not depend on the time zone of the
        // machine; the reader converts to UTC as well.
        againObject.insert(QStringLiteral("time"), again->time.toUTC().toString(Qt::ISODateWithMs));
        againObject.insert(QStringLiteral("outcome"), Outcomes::name(again->outcome));
        // Another plan's unit, in a ledger several plans share.
        if (!again->plan.isEmpty())
            againObject.insert(QStringLiteral("plan"), again->plan);
        object.insert(QStringLiteral("again"), againObject);
    } else {
        object.insert(QStringLiteral("again"), null);
    }
    return object;
}

namespace RecordJson {

// Rebuilds the facts from value. The port is handed in because it is not among the facts' members.
// Nothing is returned if value is no object or if one checked member has the wrong form.
template<typename Value>
std::optional<UnitFacts> facts(const Value &value, const QString &port)
{
    if (!value.isObject())
        return std::nullopt;
    const Value &object = value;
    Reader<Value> reader;
    UnitFacts unitFacts;
    UpdateResult &update = unitFacts.update;
    update.decision = valueOf(object.value("decision"_L1), DecisionNames, reader.ok);
    // Not stored: set for all facts that are read back.
    update.readFirst = true;

    // A record names few ports, each in many entries: each is parsed once.
    static thread_local QHash<QString, PortAddress> parsed;
    // Bounds the cache, which is emptied as a whole when full: the 257th distinct port clears it
    // and starts anew. Being thread_local, it needs no lock.
    constexpr qsizetype MaxParsedPorts = 256;
    auto found = parsed.constFind(port);
    if (found == parsed.constEnd()) {
        if (parsed.size() >= MaxParsedPorts)
            parsed.clear();
        // The insertion also replaces the iterator, which a clear() just before would have left
        // invalid.
        found = parsed.insert(port, PortAddress::parse(port));
    }
    // A copy, so the results below do not depend on the cache entry.
    const PortAddress address = *found;
    const Value readObject = reader.object(object.value("read"_L1));
    ReadResult &read = update.read;
    read.port = address;
    read.ending = valueOf(readObject.value("ending"_L1), ReadEndingNames, reader.ok);
    read.portOpened = readObject.value("port_opened"_L1).toBool();
    read.lineFixed = readObject.value("line_fixed"_L1).toBool();
    read.attempts = attemptsOf(readObject.value("attempts"_L1), reader);
    takeFailures(readObject, read, reader);

    // Absent unless the decision was Written or Unchanged, and then the default stays.
    if (const std::optional<DeviceModel::LineSettings> current
        = reader.line(object.value("sent_under"_L1)))
        update.current = *current;
    if (const std::optional<DeviceModel::DeviceSettings> target
        = reader.settings(object.value("target"_L1)))
        update.target = *target;

    // A member that is present must be whole: a null write passes object() but fails at its
    // missing ending.
    if (object.contains("write"_L1)) {
        const Value writeObject = reader.object(object.value("write"_L1));
        WriteResult &write = update.write;
        write.port = address;
        // The target is stored once, beside the write, so it has to be read before this point.
        write.target = update.target;
        write.ending = valueOf(writeObject.value("ending"_L1), WriteEndingNames, reader.ok);
        write.check = valueOf(writeObject.value("check"_L1), CheckNames, reader.ok);
        write.lineFixed = writeObject.value("line_fixed"_L1).toBool();
        takeFailures(writeObject, write, reader);
    }

    const Value againValue = object.value("again"_L1);
    // Null is the ordinary case, written when the device was not one that had been given out
    // already.
    if (!againValue.isUndefined() && !againValue.isNull()) {
        const Value againObject = reader.object(againValue);
        UnitIdentity again;
        again.unit = reader.text(againObject, "unit"_L1);
        again.time
            = QDateTime::fromString(reader.text(againObject, "time"_L1), Qt::ISODateWithMs).toUTC();
        const std::optional<Outcome> outcome
            = Outcomes::fromName(reader.text(againObject, "outcome"_L1));
        // Reads the same object as the lines above; its settings must be complete.
        const std::optional<DeviceModel::DeviceSettings> settings = reader.settings(againValue);
        // These are refused at once because the assignments below dereference outcome and
        // settings. An empty unit or an unreadable time would not have turned ok false by itself.
        if (again.unit.isEmpty() || !again.time.isValid() || !outcome || !settings)
            return std::nullopt;
        again.outcome = *outcome;
        again.settings = *settings;
        again.plan = reader.text(againObject, "plan"_L1);
        unitFacts.again = again;
    }
    // The one place where the gathered errors count. It must stay after the last use of reader, or
    // a later error would go unnoticed.
    if (!reader.ok)
        return std::nullopt;
    return unitFacts;
}

// The template's body is in this file, so other files can link against these two instantiations
// alone. A further kind of JSON value needs its own line here.
template std::optional<UnitFacts> facts(const JsonView::Value &, const QString &);
template std::optional<UnitFacts> facts(const JsonTree &, const QString &);

} // namespace RecordJson

// Wraps the Qt value as a JsonTree, so it is held to the same rules as entries read through a
// JsonView.
std::optional<UnitFacts> UnitFacts::fromJson(const QJsonValue &value, const QString &port)
{
    return RecordJson::facts(JsonTree(value), port);
}
