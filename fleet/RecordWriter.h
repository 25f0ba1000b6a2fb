#pragma once

#include "fleet/Record.h"

#include <optional>

// Appends a run's entries to its record. Each entry is one write of one whole line, flushed to
// disk (fsync) before append returns, so the next unit starts only once the last one is safe.
// A line is never rewritten. While a writer holds a record, no other run can append to it.
class RecordWriter
{
public:
    // Opens the record at path, creating it when nothing is there. A link, a device, a pipe, a
    // folder, a record another run holds or one already at Record::MaxSize is refused.
    std::optional<RecordProblem> open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // Appends entry, its time set to now when it has none.
    std::optional<RecordProblem> append(const RecordEntry &entry);
    // Appends entries, each on a line of its own, in one write and one flush: entries that
    // are ready at one moment reach the disk together. None is appended when they would take
    // the record past its limit.
    std::optional<RecordProblem> append(const QList<RecordEntry> &entries);
    void close() { m_file.close(); }

private:
    RecordProblem problem(const RegularFile::Problem &file) const;

    RegularFile::Appender m_file;
};
