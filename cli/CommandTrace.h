#pragma once

#include <QCoreApplication>
#include <QString>

// The byte trace of one command's work at its ports, when --trace names a file: started before
// the first port opens, with the command line as typed for its first line, and stopped when the
// command ends. A trace that stopped taking lines on the way is told once, after the results,
// which stand.
class CommandTrace
{
public:
    // file empty: no trace.
    CommandTrace(const QString &file, const QString &programName);
    ~CommandTrace();

    CommandTrace(const CommandTrace &) = delete;
    CommandTrace &operator=(const CommandTrace &) = delete;

    // Why the trace cannot be written, the refusal's words; empty once it runs, or with no file.
    QString start();
    // After the results: says on standard error that the trace stopped taking lines, if it did.
    void tellFailure() const;

private:
    QString m_file;
    QString m_programName;
};
