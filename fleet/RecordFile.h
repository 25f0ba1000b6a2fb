#pragma once

#include "fleet/Ledger.h"

// The ledger as a record file on one machine: JSON Lines, a header first, each entry chained to
// the line before (Record.h). One run appends to it at a time (the file is locked while it is
// open); each append is one write of whole lines, flushed to disk before it returns. The file
// is checked to be still the one opened before each unit and after each write: a record that
// was removed, renamed or lost its folder takes nothing more, for nothing would reach it.
class RecordFile : public Ledger
{
public:
    explicit RecordFile(const QString &path);
    ~RecordFile() override;

    QString location() const override { return m_path; }
    LedgerCheck stream(const std::function<void(const RecordEntry &)> &visit) override;
    std::optional<RecordProblem> open(const RecordHeader &header,
                                      const LedgerOpening &opening) override;
    bool isOpen() const override { return m_appender.isOpen(); }
    std::optional<RecordProblem> claim(const PlanUnit &unit, const QString &port) override;
    std::optional<RecordProblem> append(QList<RecordEntry> &entries) override;
    const LedgerState &state() const override { return m_state; }
    LedgerHead head() const override { return m_head; }
    void close() override;

private:
    RecordProblem problem(RecordProblem::Kind kind) const;
    RecordProblem fileProblem(const RegularFile::Problem &file) const;
    // Notes the first failure: nothing is appended after it.
    std::optional<RecordProblem> fail(const RecordProblem &problem);
    std::optional<RecordProblem> refuse(const RecordProblem &problem);
    std::optional<RecordProblem> stillHere();

    QString m_path;
    RegularFile::Appender m_appender;
    LedgerState m_state;
    LedgerHead m_head;
    // The SHA-256 of a line cut short at the end of the file, set aside by the next entry.
    QByteArray m_setAside;
    std::optional<RecordProblem> m_failure;
};
