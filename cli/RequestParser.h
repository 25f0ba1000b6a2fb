#pragma once

#include "cli/CliRequest.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The outcome of reading the command line: a request to run, a text to show, or the one line
// that says which option is wrong and what it takes.
struct ParseResult
{
    enum class Action { Run, Help, Version, Usage };

    Action action = Action::Usage;
    CliRequest request;
    // The help or version text, or the usage error (without the program name in front).
    QString text;
    // --json was among the arguments, so a usage error is reported as JSON too.
    bool json = false;
};

// Reads "COMMAND [options]" into a typed request, checking every value before any port is
// touched.
class RequestParser
{
    Q_DECLARE_TR_FUNCTIONS(RequestParser)

public:
    explicit RequestParser(const QString &programName);

    // arguments[0] is the program itself, as in QCoreApplication::arguments().
    ParseResult parse(const QStringList &arguments) const;

    QString generalHelp() const;

private:
    QString m_programName;
};
