#pragma once

#include "fleet/RecordEntry.h"
#include "utils/JsonView.h"

// How the record's lines are read: one set of reading functions over a JSON value, for a line
// JsonView reads in place (JsonView::Value) and for one QJsonDocument reads (JsonTree). Either
// way a line says the same; where a value is the record's own text (a name, a time, a digest),
// it is taken from the line's bytes at once, and any other text is read as Qt reads it.
namespace RecordJson {

// A time in the form the record writes ("2026-05-03T10:32:07.412Z"), in UTC; nothing for any
// other text, which QDateTime::fromString reads (or refuses).
std::optional<QDateTime> exactTime(QByteArrayView text);
// Line settings the device has, by the name the record gives them ("19200 8N1").
std::optional<DeviceModel::LineSettings> knownLine(QByteArrayView text);

// As QDateTime::fromString(text, Qt::ISODateWithMs).
template<typename Value>
QDateTime isoTime(const Value &value)
{
    if (const std::optional<QByteArrayView> plain = value.plainText())
        if (const std::optional<QDateTime> time = exactTime(*plain))
            return *time;
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// As RecordText::line(value.toString()).
template<typename Value>
std::optional<DeviceModel::LineSettings> line(const Value &value)
{
    if (const std::optional<QByteArrayView> plain = value.plainText())
        if (const std::optional<DeviceModel::LineSettings> known = knownLine(*plain))
            return known;
    return RecordText::line(value.toString());
}

// As Outcomes::fromName(value.toString()).
template<typename Value>
std::optional<Outcome> outcome(const Value &value);
// RecordSettings::fromJson and UnitFacts::fromJson, for either kind of value.
template<typename Value>
std::optional<RecordSettings> settings(const Value &value);
template<typename Value>
std::optional<UnitFacts> facts(const Value &value, const QString &port);

} // namespace RecordJson
