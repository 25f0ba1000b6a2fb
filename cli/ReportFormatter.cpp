/*
 * Turns port reports and serial port entries into output lines, as plain words or as one JSON
 * object each, according to m_json. toJson builds a report's object on top of what settingsJson
 * returns, and line() ends it with the line break that lets a reader split the stream. A report's
 * notes go to standard error in both modes, so standard output carries just one result per report.
 * usageJson needs no formatter object and shares its key names with toJson.
 */
#include "cli/ReportFormatter.h"

#include "cli/Console.h"
#include "link/ValueText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int IdDigits = 4;
constexpr int HexBase = 16;

// Null stands for an empty text, so the key stays in the object and a reader finds the same keys
// for each port.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue idOrNull(const std::optional<quint16> &id)
{
    // Presence is tested, not the value: an id of 0 is still written, as "0000".
    if (!id)
        return QJsonValue::Null;
    // A string of four lower-case hexadecimal digits padded with zeros: 1027 (0x403) becomes
    // "0403". A JSON number would lose the padding.
    return QStringLiteral("%1").arg(*id, IdDigits, HexBase, QLatin1Char('0'));
}

} // namespace

ReportFormatter::ReportFormatter(bool json, const DeviceModel::Band &band)
    : m_json(json)
    , m_band(band)
{ }

QByteArray ReportFormatter::line(const QJsonObject &object)
{
    // The compact form has no line breaks of its own and JSON escapes those inside strings, so the
    // one added here is the only one in the line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Inserts the same four keys with or without settings; without them each is null.
QJsonObject
ReportFormatter::settingsJson(const std::optional<DeviceModel::DeviceSettings> &settings) const
{
    QJsonObject object;
    const QJsonValue null(QJsonValue::Null);
    // frequencyOf can come back empty too, so the frequency may be null beside a known channel.
    const std::optional<int> mhz = settings ? m_band.frequencyOf(settings->channel) : std::nullopt;
    object.insert(QStringLiteral("line"), settings ? QJsonValue(settings->line.toString()) : null);
    object.insert(QStringLiteral("address"), settings ? QJsonValue(settings->address) : null);
    object.insert(QStringLiteral("channel"), settings ? QJsonValue(settings->channel) : null);
    object.insert(QStringLiteral("frequency_mhz"), mhz ? QJsonValue(*mhz) : null);
    return object;
}

QJsonObject ReportFormatter::toJson(const PortReport &report) const
{
    QJsonObject object = settingsJson(report.device);
    // insert replaces the value of a key that is already there, so this has to follow
    // settingsJson, which has put the device's line in.
    if (report.lineFixed)
        object.insert(QStringLiteral("line"), QJsonValue::Null);
    object.insert(QStringLiteral("port"), report.port);
    object.insert(QStringLiteral("ok"), report.ok());
    // The key exists only in a failed report; a reader should test "ok" first.
    if (!report.ok())
        object.insert(QStringLiteral("error"), errorName(report.error));
    object.insert(QStringLiteral("message"), report.message);

    QJsonArray attempts;
    for (const PortReport::AttemptRecord &record : report.attempts) {
        QJsonObject attempt;
        attempt.insert(QStringLiteral("line"),
                       report.lineFixed ? QJsonValue(QJsonValue::Null)
                                        : QJsonValue(record.attempt.line.toString()));
        attempt.insert(QStringLiteral("outcome"), outcomeName(record.attempt.outcome));
        attempt.insert(QStringLiteral("bytes"), record.attempt.byteCount);
        attempt.insert(QStringLiteral("first_bytes"), ValueText::hex(record.attempt.firstBytes));
        attempt.insert(QStringLiteral("phase"), phaseName(record.phase));
        attempts.append(attempt);
    }
    object.insert(QStringLiteral("attempts"), attempts);

    // A read's object leaves these keys out altogether instead of setting them to null.
    if (report.isWrite) {
        object.insert(QStringLiteral("written"), report.written);
        // Three states: true or false when the read-back gave a result, null when the report holds
        // none.
        object.insert(QStringLiteral("verified"),
                      report.verified ? QJsonValue(*report.verified) : QJsonValue::Null);
        object.insert(QStringLiteral("dry_run"), report.dryRun);
        // A missing target is one null, not an object of nulls. lineFixed is not applied here, so
        // the target's line shows even where the device's own is null.
        object.insert(QStringLiteral("target"),
                      report.target ? QJsonValue(settingsJson(report.target)) : QJsonValue::Null);
        object.insert(QStringLiteral("request"),
                      report.request.isEmpty() ? QJsonValue(QJsonValue::Null)
                                               : QJsonValue(ValueText::hex(report.request)));
    }
    return object;
}

void ReportFormatter::write(const PortReport &report) const
{
    for (const QString &note : report.notes)
        Console::writeLine(Console::Stream::Err, report.port, note);
    if (m_json)
        Console::writeData(Console::Stream::Out, line(toJson(report)));
    else
        Console::writeLine(Console::Stream::Out, report.port, report.message);
}

void ReportFormatter::writePort(const SerialPortEntry &port) const
{
    if (!m_json) {
        const QString details = port.details();
        if (details.isEmpty())
            Console::writeLine(Console::Stream::Out, port.systemLocation);
        else
            Console::writeLine(Console::Stream::Out, port.systemLocation, details);
        return;
    }
    QJsonObject object;
    object.insert(QStringLiteral("port"), port.systemLocation);
    object.insert(QStringLiteral("name"), port.name);
    object.insert(QStringLiteral("description"), textOrNull(port.description));
    object.insert(QStringLiteral("manufacturer"), textOrNull(port.manufacturer));
    object.insert(QStringLiteral("serial_number"), textOrNull(port.serialNumber));
    object.insert(QStringLiteral("vendor_id"), idOrNull(port.vendorId));
    object.insert(QStringLiteral("product_id"), idOrNull(port.productId));
    Console::writeData(Console::Stream::Out, line(object));
}

QByteArray ReportFormatter::usageJson(const QString &message)
{
    QJsonObject object;
    object.insert(QStringLiteral("port"), QJsonValue::Null);
    object.insert(QStringLiteral("ok"), false);
    object.insert(QStringLiteral("error"), errorName(PortReport::Error::Usage));
    object.insert(QStringLiteral("message"), message);
    return line(object);
}
