#pragma once

#include "cli/CliRequest.h"
#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// The outcome of reading a device command's line: a request to run, a text to show, or the
// one clause that says which option is wrong and what it takes.
struct ParseResult
{
    CommandLine::Parsed action = CommandLine::Parsed::Refused;
    CliRequest request;
    // The help or version text, or the refusal (without the program name in front).
    QString text;
    // --json was among the arguments, so a refusal is reported as JSON too.
    bool json = false;
};

// Reads "ports", "read" or "write" and its options into a typed request, checking every value
// before any port is touched.
class RequestParser
{
    Q_DECLARE_TR_FUNCTIONS(RequestParser)

public:
    // The device command called name, if it is one.
    static std::optional<CliRequest::Command> command(const QString &name);
    static QString name(CliRequest::Command command);

    RequestParser(const QString &programName, CliRequest::Command command);

    // arguments as QCoreApplication::arguments() without --language: the program, the command,
    // its options.
    ParseResult parse(const QStringList &arguments);

private:
    bool readRequest(CliRequest &request);
    bool readPorts(CliRequest &request);
    bool readCommon(CliRequest &request);
    bool readLineHint(CliRequest &request);
    bool readLineSettings(const QCommandLineOption &option, const QString &text,
                          DeviceModel::LineSettings *line);
    bool readWrite(CliRequest &request);
    bool readAddressStep(CliRequest &request);
    bool readSameAddress(const CliRequest &request);
    bool readVerify(CliRequest &request);
    bool fail(const QString &text) { return m_commandLine.fail(text); }
    // --port's help, in the form this system names its ports.
    static QString portHelp();

    const CliRequest::Command m_command;
    const QString m_programName;
    CommandLine m_commandLine;

    const QCommandLineOption m_json{
        QStringLiteral("json"),
        tr("One JSON object per port per line on standard output instead of the human line.")};
    const QCommandLineOption m_port{QStringLiteral("port"), portHelp(), QStringLiteral("PORT")};
    const QCommandLineOption m_line{
        QStringLiteral("line"),
        tr("Try only these line settings, in the order given (LINE: speed-format, such as "
           "19200-8N1; speeds 9600, 19200, 38400; formats 8E1, 8N1)."),
        QStringLiteral("LINE")};
    const QCommandLineOption m_lineHint{
        QStringLiteral("line-hint"),
        tr("Try these line settings first, then the other five in the usual order (LINE as for "
           "--line)."),
        QStringLiteral("LINE")};
    const QCommandLineOption m_model{
        QStringLiteral("model"),
        tr("The device's band, for the frequencies: 433 (410 to 441 MHz, the default) or 915 (900 "
           "to 931 MHz)."),
        QStringLiteral("433|915")};
    const QCommandLineOption m_trace{
        QStringLiteral("trace"),
        tr("Append a byte trace of every port opened, line setting applied, frame sent and byte "
           "received to FILE, each line naming its port."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_quiet{
        QStringLiteral("quiet"),
        tr("No progress on standard error (it is shown only on a terminal).")};
    const QCommandLineOption m_setLine{QStringLiteral("set-line"),
                                       tr("New line settings, such as 38400-8N1."),
                                       QStringLiteral("LINE")};
    const QCommandLineOption m_setAddress{
        QStringLiteral("set-address"),
        tr("New radio address, 0 to 65535 ($1F or 0x1F in hexadecimal)."), QStringLiteral("N")};
    const QCommandLineOption m_setChannel{QStringLiteral("set-channel"),
                                          tr("New radio channel, 0 to 31."), QStringLiteral("N")};
    const QCommandLineOption m_setFrequency{
        QStringLiteral("set-frequency"), tr("New radio frequency in MHz, in the band of --model."),
        QStringLiteral("MHZ")};
    const QCommandLineOption m_addressStep{
        QStringLiteral("address-step"),
        tr("The n-th --port (from 0) gets the --set-address value plus n x K."),
        QStringLiteral("K")};
    const QCommandLineOption m_allowSameAddress{
        QStringLiteral("allow-same-address"),
        tr("Let several ports get the same --set-address (without --address-step, or with a step "
           "of 0), which is refused otherwise: the radios of one network need addresses of their "
           "own.")};
    const QCommandLineOption m_noVerify{
        QStringLiteral("no-verify"),
        tr("Do not read the device back after writing. The device sends no acknowledgement, so "
           "the read-back is the only proof a setting stuck.")};
    const QCommandLineOption m_verifyTimeout{
        QStringLiteral("verify-timeout"),
        tr("How long to keep reading back at the new line settings (default 5)."),
        QStringLiteral("SECONDS")};
    const QCommandLineOption m_force{QStringLiteral("force"),
                                     tr("Write even when the device already holds the settings.")};
    const QCommandLineOption m_dryRun{
        QStringLiteral("dry-run"),
        tr("Read the device and show the request that would be sent; send nothing.")};
};
