#pragma once

#include "utils/HelpText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

// The command line of a command that works through a plan or a record: its options, help and
// refusals, in the manner of the device commands. A refusal is one sentence naming the option.
class FleetCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(FleetCommandLine)

public:
    enum class Parsed : quint8 { Run, Help, Refused };

    // synopses: one text per form of the command.
    FleetCommandLine(const QString &programName, const QString &command,
                     const QStringList &synopses, const QString &purpose, const QString &exitCodes);

    QCommandLineParser &parser() { return m_parser; }
    const QCommandLineParser &parser() const { return m_parser; }
    // Adds the command's options, in the order its help lists them.
    void addOptions(const QList<QCommandLineOption> &options);

    // arguments as QCoreApplication::arguments(): the program, the command, its options.
    Parsed parse(const QStringList &arguments, int maxPositional);
    // Parses arguments and answers --help or a refusal itself: their exit status, or nothing
    // when the command is to run.
    std::optional<int> parseToRun(const QStringList &arguments, int maxPositional);
    QString helpText() const;

    // The value of an option that may be given once; false, with the error, when given more.
    bool single(const QCommandLineOption &option, QString *value);
    // Notes text as what is wrong; false.
    bool fail(const QString &text);
    QString error() const { return m_error; }

    // "ostrel-cli: text" on standard error.
    void note(const QString &text) const;
    // The refusal on standard error; the usage exit status.
    int refuse(const QString &text) const;
    static void print(std::FILE *stream, const QByteArray &bytes);

    // "--units" for the option.
    static QString dashed(const QCommandLineOption &option);
    // Those of the options that were given, dashed, in the order asked.
    QStringList given(const QList<const QCommandLineOption *> &options) const;

private:
    QString m_programName;
    QString m_command;
    QStringList m_synopses;
    QString m_purpose;
    QString m_exitCodes;
    QString m_error;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    const QCommandLineOption m_help{{QStringLiteral("h"), QStringLiteral("help")},
                                    HelpText::helpDescription()};
    // Taken before anything is said (main); listed here so that the command accepts it.
    const QCommandLineOption m_language{QStringLiteral("language"), HelpText::languageDescription(),
                                        QStringLiteral("CODE")};
};
