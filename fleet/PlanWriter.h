#pragma once

#include "fleet/Plan.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A plan to start from: units numbered from 1 with a label prefix, addresses stepping on from
// the first, and the values every unit is to share written into its cells.
struct PlanGeneration
{
    static constexpr int DefaultStep = 1;
    // Labels are numbered with at least this many digits, so they sort as numbers.
    static constexpr int MinimumDigits = 3;

    // What keeps a plan from being made; the first found, in the order of the fields.
    enum class Problem : quint8 {
        None,
        // units is not 1 to PlanReader::MaxUnits.
        UnitCount,
        // firstAddress is not an address.
        FirstAddress,
        // addressStep is not 1 to DeviceModel::MaxAddress.
        AddressStep,
        // The last unit's address (lastAddress()) is past DeviceModel::MaxAddress.
        PastLastAddress,
        // The prefix makes labels that cannot be units' labels (PlanText::isUsableLabel, or
        // blanks at their ends).
        UnusableLabel,
    };

    int units = 1;
    int firstAddress = 0;
    int addressStep = DefaultStep;
    QString unitPrefix = QStringLiteral("U-");
    PlanDefaults values;

    // The last unit's address; more than DeviceModel::MaxAddress when the plan cannot be made.
    qint64 lastAddress() const { return firstAddress + qint64(units - 1) * addressStep; }
    // The label of the unit at index (from 0).
    QString label(int index) const;
    Problem problem() const;
};

namespace PlanWriter {

// The header a plan is written with: unit, address, frequency (or channel when the values give
// a channel), line, model, port.
QStringList header(const PlanDefaults &values);

// The plan file: a byte-order mark, the header and one row per unit. The cells the values leave
// open are empty, for the technician to fill or to leave to the defaults.
QByteArray generate(const PlanGeneration &generation);

// Any plan table as a file, in the same form.
QByteArray write(const QStringList &header, const QList<QStringList> &rows, QChar separator = u',');

// "19200-8N1": the line settings as a plan and the command line write them.
QString lineText(const DeviceModel::LineSettings &line);

} // namespace PlanWriter
