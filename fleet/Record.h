#pragma once

#include "fleet/RecordEntry.h"
#include "utils/RegularFile.h"

#include <QList>

// A record: a JSON Lines file that only grows, one entry per unit and attempt, each line written
// whole and flushed to disk before the next unit starts. It is the state a resume reads and the
// source of every report.

// Something in a record that is not an entry, or a record that cannot be used at all.
struct RecordProblem
{
    enum class Kind : quint8 {
        // The file cannot be read or appended to: file says why.
        File,
        // The last line has no line end: it was cut short while it was written (the program
        // stopped or the power lost); it is skipped.
        TornLine,
        // A line that is not an entry this program reads; it is skipped.
        DamagedLine,
    };

    Kind kind = Kind::File;
    QString path;
    // The line's number in the file, from 1.
    int line = 0;
    RegularFile::Problem file;
};

struct RecordContent
{
    // The file's path, as given.
    QString path;
    // False when nothing is at the path yet: a record still to be started.
    bool exists = false;
    // In the file's order.
    QList<RecordEntry> entries;
    // Lines skipped, and a file that cannot be read (then there are no entries).
    QList<RecordProblem> problems;

    // The file can be used: missing (to be started) or read, whatever lines were skipped.
    bool isUsable() const;
};

namespace Record {

// Far more than a plan of every address with many attempts each needs; within it, a record
// can always be read whole.
constexpr qint64 MaxSize = 256 * 1024 * 1024;
// A line longer than this is no entry, whatever it holds.
constexpr qint64 MaxLineLength = 64 * 1024;

// The record beside a plan: the plan's path without ".csv" (any letter case), with
// ".record.jsonl" after it ("batch1.csv" gives "batch1.record.jsonl").
QString pathBeside(const QString &planPath);

// The entries of the record at path. The file is taken as the settings file is: only a
// regular file, never through a link, never a device or a pipe, within MaxSize.
RecordContent read(const QString &path);
// The entries in data; a damaged or torn line is noted and skipped, never fatal.
RecordContent parse(const QByteArray &data, const QString &path);

} // namespace Record
