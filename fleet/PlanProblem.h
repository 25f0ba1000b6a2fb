#pragma once

#include "fleet/RecordEntry.h"
#include "link/DeviceModel.h"
#include "utils/RegularFile.h"

#include <QDateTime>
#include <QString>

// One thing wrong with a plan, as facts: where it is (row and column as the spreadsheet shows
// them), what was typed there, and what it clashes with. FleetMessages words it.
struct PlanProblem
{
    enum class Kind : quint8 {
        // The plan file cannot be read: file says why.
        File,
        // The file is not UTF-8 text; row is the file's line with the first byte that is not.
        NotUtf8,
        // The file holds no header row.
        NoHeader,
        // The header names no units below it.
        NoUnits,
        // More unit rows than there are addresses; row is the first one too many.
        TooManyUnits,
        // A header cell that names no column of a plan; text is the cell.
        UnknownColumn,
        // A column named twice; otherColumn is the first.
        DuplicateColumn,
        // A column with values but no name in the header.
        UnnamedColumn,
        // A column every plan needs is missing; text is its name.
        MissingColumn,
        // A quoted cell that is never closed; row is where it begins.
        UnclosedQuote,
        // Text between a quoted cell's closing quote and the next separator.
        TextAfterQuote,
        // A value in a column beyond those the header names.
        CellBeyondHeader,
        // A cell that must hold a value is empty.
        EmptyCell,
        // The cell (text) cannot be what its column says.
        BadUnit,
        BadAddress,
        BadChannel,
        // Not a frequency of model's band.
        BadFrequency,
        BadLine,
        BadModel,
        BadPort,
        // A row with both a frequency and a channel; column is the second of them.
        ChannelAndFrequency,
        // The default frequency (number, in MHz) is not in the band of the row's model.
        DefaultFrequencyOutsideBand,
        // The unit's label is on an earlier row too (otherRow).
        DuplicateUnit,
        // The address (number) is on an earlier row too (otherRow).
        DuplicateAddress,
        // The port (text) is an earlier row's too (otherRow), under this name or another.
        DuplicatePort,
        // The port (text) is a raw TCP port, whose line settings are fixed at the device server
        // and unknown here, and the unit is given no line for its write request.
        LineFixedWithoutLine,
        // The record says this unit (text) was given other values (recorded, at time) than the
        // plan gives it now (planned).
        UnitRecordedOtherwise,
        // The record says another unit (otherUnit) was given this address (number, at time).
        AddressRecorded,
        // A unit asked to be redone (text) is not in the plan.
        UnknownRedoUnit,
    };

    Kind kind = Kind::File;
    // The spreadsheet's row (the header is row 1); 0 when the problem is not on a row.
    int row = 0;
    // The column from 0 (A); -1 when the problem is not in a column.
    int column = -1;
    // The column's name as the header has it.
    QString columnName;
    // What was typed in the cell (or the header, or the option).
    QString text;
    int otherRow = 0;
    int otherColumn = -1;
    int number = 0;
    DeviceModel::Model model = DeviceModel::Model::Kelvo433;
    QString otherUnit;
    QDateTime time;
    RecordSettings recorded;
    RecordSettings planned;
    RegularFile::Problem file;

    // "A" for the first column, "Z", "AA" and on as a spreadsheet names them.
    static QString columnLetters(int column);
};

// Problems in the order a technician goes through the file: by row, then column.
void sortPlanProblems(QList<PlanProblem> &problems);
