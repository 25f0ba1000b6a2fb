#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// ostrel-cli's own command line, before a command reads its options: --language taken out
// (it may stand anywhere, also before the command), the program's --help and --version, and
// the command to run.
class ProgramCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(ProgramCommandLine)

public:
    enum class Action : quint8 { Run, Help, Version, Refused };

    // arguments as QCoreApplication::arguments().
    static ProgramCommandLine read(const QString &programName, const QStringList &arguments);
    static QString generalHelp(const QString &programName);

    Action action = Action::Refused;
    // The command's name; its arguments: the program, the command, its options, without
    // --language.
    QString command;
    QStringList arguments;
    // The help or version text, or the refusal (without the program name in front).
    QString text;
    // --json was among the arguments, so a refusal is reported as JSON too.
    bool json = false;
};
