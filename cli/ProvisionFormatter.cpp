/*
 * Turns the state of a provisioning run into text and JSON: a unit's display name, the fields an
 * update would change, one compact JSON object per unit, and a counted summary. json() walks the
 * run's units in their given order and hands each to toJson(), which in a dry run takes its list
 * of fields from changes(). previewSummary() sorts the same units into four counts. Each method
 * works from its arguments alone, so nothing is kept between calls.
 */
#include "cli/ProvisionFormatter.h"

#include "fleet/FleetMessages.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue settingsOrNull(const RecordSettings &settings, const DeviceModel::Band &band)
{
    return settings.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(settings.toJson(band));
}

} // namespace

QString ProvisionFormatter::unitName(const PlanUnit &unit, const QString &port)
{
    // Both values go into one arg() call, which fills the places in a single pass: a "%2" inside a
    // unit's name stays as it is.
    return port.isEmpty() ? unit.unit : tr("%1 (%2)", "a unit and its port").arg(unit.unit, port);
}

// Compares what was read from the device with what the plan wants. With no reading in before there
// is nothing to compare, and the list is empty.
QStringList ProvisionFormatter::changes(const UpdateResult &update)
{
    QStringList fields;
    if (!update.before)
        return fields;
    // A fixed line counts as a change even when before and target hold the same line settings.
    if (update.read.lineFixed || update.before->line != update.target.line)
        fields << QStringLiteral("line");
    if (update.before->address != update.target.address)
        fields << QStringLiteral("address");
    if (update.before->channel != update.target.channel)
        fields << QStringLiteral("channel");
    return fields;
}

QJsonObject ProvisionFormatter::toJson(const UnitState &state, bool dryRun)
{
    const PlanUnit &unit = state.unit;
    const DeviceModel::Band band = unit.band();
    const QJsonValue null(QJsonValue::Null);
    QJsonObject object;
    object.insert(QStringLiteral("unit"), unit.unit);
    object.insert(QStringLiteral("row"), unit.row);
    object.insert(QStringLiteral("station"), unit.port.isEmpty());
    object.insert(QStringLiteral("done"), state.done);
    object.insert(QStringLiteral("attempts"), state.attempts);
    const RecordSettings planned{unit.line, unit.address, unit.channel};
    object.insert(QStringLiteral("planned"), planned.toJson(band));
    if (dryRun)
        object.insert(QStringLiteral("dry_run"), true);

    // A unit without an attempt still gets the keys of an attempted one, set to null, so that a
    // reader can rely on one shape. The port is then the plan's, not one an attempt used.
    if (!state.last) {
        object.insert(QStringLiteral("port"), textOrNull(unit.port));
        for (const char *key :
             {"outcome", "attempt", "time", "before", "after", "duration_ms", "message", "again"})
            object.insert(QString::fromLatin1(key), null);
        if (dryRun)
            object.insert(QStringLiteral("changes"), null);
        return object;
    }

    const UnitResult &result = *state.last;
    const RecordEntry &entry = result.entry;
    // True when a dry run read the device and did not meet another unit's. Such a unit has changes
    // but no outcome. A dry run whose read failed is the reverse: outcome carries a name and
    // changes is null.
    const bool previewed
        = dryRun && !result.again && result.update.decision != UpdateResult::Decision::ReadFailed;
    object.insert(QStringLiteral("port"), textOrNull(result.port));
    // Outside a dry run the outcome is given only once it is recorded; until then it is null and
    // the message explains.
    object.insert(QStringLiteral("outcome"),
                  previewed || (!dryRun && !result.recorded)
                      ? null
                      : QJsonValue(Outcomes::name(entry.outcome)));
    object.insert(QStringLiteral("attempt"), result.recorded ? QJsonValue(entry.attempt) : null);
    object.insert(QStringLiteral("time"),
                  QJsonValue(entry.time.toUTC().toString(Qt::ISODateWithMs)));
    object.insert(QStringLiteral("before"), settingsOrNull(entry.before, band));
    object.insert(QStringLiteral("after"), settingsOrNull(entry.after, band));
    object.insert(QStringLiteral("duration_ms"), entry.durationMs);
    // An outcome the record could not take is no outcome: the message says what became of it.
    object.insert(QStringLiteral("message"),
                  textOrNull(result.recordProblem ? FleetMessages::recordFailure(result)
                                                  : FleetMessages::unitOutcome(result)));
    // The device was given to another unit before: this object names that unit, its settings and
    // the time. They are put in this unit's band.
    if (result.again) {
        QJsonObject again = RecordSettings::of(result.again->settings).toJson(band);
        again.insert(QStringLiteral("unit"), result.again->unit);
        again.insert(QStringLiteral("time"),
                     result.again->time.toUTC().toString(Qt::ISODateWithMs));
        object.insert(QStringLiteral("again"), again);
    } else {
        object.insert(QStringLiteral("again"), null);
    }
    if (dryRun)
        object.insert(QStringLiteral("changes"),
                      previewed ? QJsonValue(QJsonArray::fromStringList(changes(result.update)))
                                : null);
    return object;
}

QByteArray ProvisionFormatter::json(const RunResult &result)
{
    QByteArray lines;
    // The compact form has no line breaks of its own, so the added one makes each line a whole
    // JSON document.
    for (const UnitState &state : result.units)
        lines += QJsonDocument(toJson(state, result.dryRun)).toJson(QJsonDocument::Compact) + '\n';
    return lines;
}

QString ProvisionFormatter::previewSummary(const RunResult &result)
{
    int write = 0;
    int same = 0;
    int unread = 0;
    int done = 0;
    // Each unit falls into exactly one count, so the four add up to the total, as 12 + 3 + 20 + 5
    // = 40. The order of the tests matters: done comes first, and last must be known to be set
    // before its decision is looked at.
    for (const UnitState &state : result.units) {
        if (state.done)
            ++done;
        else if (!state.last || state.last->again
                 || state.last->update.decision == UpdateResult::Decision::ReadFailed)
            ++unread;
        else if (state.last->update.decision == UpdateResult::Decision::Unchanged)
            ++same;
        else
            ++write;
    }
    return tr("Units: %n; to be written: %1, no change: %2, not read: %3, done: %4.", nullptr,
              int(result.units.size()))
        .arg(QString::number(write), QString::number(same), QString::number(unread),
             QString::number(done));
}
