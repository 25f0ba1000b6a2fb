#pragma once

#include "link/DeviceModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <optional>

// One command of ostrel-cli as its command line takes it: the options it accepts, in the order
// its help lists them, and the reading of its arguments with the refusals every command shares
// (an option it lacks, a value missing or given to a switch, an option taken for another's
// value, an argument too many). The command then reads its values through single() and fail();
// a refusal is one clause naming the option.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Parsed : quint8 { Run, Help, Version, Refused };

    // Longer than any technician would wait for a device to come back at its new settings.
    static constexpr int MaxVerifyTimeoutSeconds = 600;

    // synopses: one text per form of the command, each beginning with the command's name
    // (CommandSynopsis). --help is the first option.
    CommandLine(const QString &programName, const QString &command, const QStringList &synopses,
                const QString &purpose, const QString &exitCodes);

    // --version, for the commands that answer it.
    static QCommandLineOption versionOption();
    // --language, taken out before any command reads its arguments (ProgramCommandLine); a
    // command lists it so that its help explains it. jsonNote: the command has a --json output.
    static QCommandLineOption languageOption(bool jsonNote);
    static QString versionText(const QString &programName);

    // Adds an option, its entry in the help after those added before. wanted says what its value
    // is, for the refusal that finds it missing or finds an option in its place ("--port takes
    // a port name such as ttyUSB0..., but nothing was given"); "a value" when empty.
    void addOption(const QCommandLineOption &option, const QString &wanted = {});
    void addOptions(const QList<QCommandLineOption> &options);
    // A positional argument; a command takes as many as it declares.
    void addPositionalArgument(const QString &name, const QString &description);

    // arguments as QCoreApplication::arguments() without --language: the program, the command,
    // its options. Refused: error() says why.
    Parsed parse(const QStringList &arguments);
    QString helpText() const;

    const QCommandLineParser &parser() const { return m_parser; }
    // The value of an option that may be given once; false, with the error, when given more.
    bool single(const QCommandLineOption &option, QString *value);
    // Notes text as what is wrong; false.
    bool fail(const QString &text);
    QString error() const { return m_error; }
    // Those of the options that were given, dashed, in the order asked.
    QStringList given(const QList<const QCommandLineOption *> &options) const;
    // "--units" for the option.
    static QString dashed(const QCommandLineOption &option);

    // The values several commands take, read with the engine's one grammar of typed values
    // (ValueText) and refused in the same words everywhere; false, with the error, when a value
    // is none. An option not given leaves the value as it was.
    // Every value of a line-settings option, in order; none twice.
    bool readLines(const QCommandLineOption &option, QList<DeviceModel::LineSettings> *lines);
    bool readLine(const QCommandLineOption &option, std::optional<DeviceModel::LineSettings> *line);
    bool readModel(const QCommandLineOption &option, std::optional<DeviceModel::Model> *model);
    bool readAddress(const QCommandLineOption &option, std::optional<int> *address);
    // A whole number in decimal, low to high.
    bool readWholeNumber(const QCommandLineOption &option, int low, int high,
                         std::optional<int> *value);
    // A channel named by channel or, in band, by frequency, never both; byFrequency tells which.
    bool readChannel(const QCommandLineOption &channel, const QCommandLineOption &frequency,
                     const DeviceModel::Band &band, std::optional<int> *value,
                     bool *byFrequency = nullptr);
    // How long to keep reading a device back after a write, in milliseconds.
    bool readVerifyTimeout(const QCommandLineOption &option, int *milliseconds);
    // The name of a file to write, such as the trace's.
    bool readFileName(const QCommandLineOption &option, QString *file);

    // What the values are, for the refusals that find one missing.
    static QString lineSettingsText();
    static QString addressText();

    // Parses arguments and answers --help or a refusal itself: their exit status, or nothing
    // when the command is to run.
    std::optional<int> parseToRun(const QStringList &arguments);
    // With OSTREL_ARGUMENTS_ONLY (utils/ArgumentsOnly.h), once every value is checked: says that
    // the command would run and gives its exit status, 0; nothing otherwise.
    std::optional<int> endIfArgumentsOnly() const;
    static std::optional<int> endIfArgumentsOnly(const QString &programName,
                                                 const QString &command);
    // "ostrel-cli: text" on standard error.
    void note(const QString &text) const;
    // The refusal on standard error; the usage exit status.
    int refuse(const QString &text) const;

private:
    // What the value of the option named name is, for a refusal.
    QString wanted(const QString &name) const;
    // Why the parser refused arguments other than for an option it lacks.
    QString valueProblem(const QStringList &arguments) const;

    QString m_programName;
    QString m_command;
    // "ostrel-cli read", as the refusals name the command.
    QString m_usageName;
    QStringList m_synopses;
    QString m_purpose;
    QString m_exitCodes;
    QString m_error;
    int m_positional = 0;
    bool m_answersVersion = false;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    QHash<QString, QString> m_wanted;
};
