/*
 * Turns a PlanGeneration into the bytes of a plan file. problem() decides whether the numbers and
 * labels can make a plan; generate() does not ask it, so the caller does so first. generate() then
 * builds one list of cells per unit and passes them with header() to write(), which encodes any
 * table, whoever built it.
 */
#include "fleet/PlanWriter.h"

#include "fleet/Csv.h"
#include "fleet/PlanReader.h"
#include "utils/Utf8.h"

QString PlanGeneration::label(int index) const
{
    // The width follows the unit count, so all labels of a plan have equally many digits: 50 units
    // give 001 to 050, 1000 units give 0001 to 1000.
    const int digits = std::max<int>(MinimumDigits, int(QString::number(units).size()));
    // arg() applies to the literal alone, so a "%1" in the prefix stays as typed.
    return unitPrefix + QStringLiteral("%1").arg(index + 1, digits, 10, QLatin1Char('0'));
}

PlanGeneration::Problem PlanGeneration::problem() const
{
    if (units < 1 || units > PlanReader::MaxUnits)
        return Problem::UnitCount;
    if (firstAddress < 0 || firstAddress > DeviceModel::MaxAddress)
        return Problem::FirstAddress;
    if (addressStep < 1 || addressStep > DeviceModel::MaxAddress)
        return Problem::AddressStep;
    // 10 units from address 5 in steps of 3 end at 5 + 9 * 3 = 32. The checks above come first
    // because this sum and the labels below need a sensible unit count.
    if (lastAddress() > DeviceModel::MaxAddress)
        return Problem::PastLastAddress;
    // The first and the last label are the shortest and the longest.
    for (const QString &made : {label(0), label(units - 1)})
        if (!PlanText::isUsableLabel(made) || made != made.trimmed())
            return Problem::UnusableLabel;
    return Problem::None;
}

namespace PlanWriter {

QString lineText(const DeviceModel::LineSettings &line)
{
    return QStringLiteral("%1-%2").arg(line.baud).arg(DeviceModel::formatText(line.format));
}

QStringList header(const PlanDefaults &values)
{
    // The order here must match the cells generate() puts in a row.
    return {PlanText::columnName(PlanColumn::Unit),
            PlanText::columnName(PlanColumn::Address),
            PlanText::columnName(values.channel ? PlanColumn::Channel : PlanColumn::Frequency),
            PlanText::columnName(PlanColumn::Line),
            PlanText::columnName(PlanColumn::Model),
            PlanText::columnName(PlanColumn::Port)};
}

QByteArray write(const QStringList &header, const QList<QStringList> &rows, QChar separator)
{
    QByteArray file = Utf8::ByteOrderMark + Csv::row(header, separator);
    for (const QStringList &row : rows)
        file += Csv::row(row, separator);
    return file;
}

QByteArray generate(const PlanGeneration &generation)
{
    const PlanDefaults &values = generation.values;
    // A channel wins over a frequency, the same choice header() makes, so the value stands under
    // its own column name.
    const QString radio = values.channel ? QString::number(*values.channel)
        : values.frequencyMhz            ? QString::number(*values.frequencyMhz)
                                         : QString();
    const QString line = values.line ? lineText(*values.line) : QString();
    const QString model = values.model ? PlanText::modelText(*values.model) : QString();
    QList<QStringList> rows;
    rows.reserve(generation.units);
    for (int i = 0; i < generation.units; ++i)
        rows << QStringList{
            generation.label(i),
            QString::number(generation.firstAddress + qint64(i) * generation.addressStep),
            radio,
            line,
            model,
            QString()};
    return write(header(values), rows);
}

} // namespace PlanWriter
