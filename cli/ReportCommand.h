#pragma once

#include "cli/CommandLine.h"

// "ostrel-cli report RECORD": each unit's last outcome and the summary, for a person, as CSV for
// a spreadsheet or as JSON, and with --html a page to print. The plan is found from the record
// unless --plan names it.
class ReportCommand
{
    Q_DECLARE_TR_FUNCTIONS(ReportCommand)

public:
    static QString name() { return QStringLiteral("report"); }

    explicit ReportCommand(const QString &programName);
    int run(const QStringList &arguments);

private:
    // --separator's character; false, with the command line's error, for another.
    bool readSeparator(QChar *separator);

    CommandLine m_commandLine;

    const QCommandLineOption m_plan{
        QStringLiteral("plan"),
        tr("The plan the record was written for, to count the units not yet tried (default: "
           "the plan file the record names, or the plan beside the record)."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_csv{
        QStringLiteral("csv"),
        tr("CSV for a spreadsheet on standard output (UTF-8 with a byte-order mark, a header "
           "row, one row per unit); the summary goes to standard error.")};
    const QCommandLineOption m_separator{
        QStringLiteral("separator"),
        tr("With --csv, the character between cells: a comma (the default) or a semicolon (;), "
           "which spreadsheets in locales that write a decimal comma expect."),
        QStringLiteral("SEP")};
    const QCommandLineOption m_json{QStringLiteral("json"),
                                    tr("One JSON object on one line on standard output.")};
    const QCommandLineOption m_html{
        QStringLiteral("html"),
        tr("Write the report to FILE as one page to print (A4), which holds all it shows: the "
           "batch, technicians, hosts, tool version, time span, totals, one row per unit with "
           "failures first and their reasons, and the record's head. An existing FILE is "
           "replaced. Standard output then has only the summary, unless --csv or --json asks "
           "for more."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_expectHead{
        QStringLiteral("expect-head"),
        tr("Check that the record still holds the head a kept report printed (COUNT:HASH): "
           "nothing cut from its end, nothing changed up to it."),
        QStringLiteral("COUNT:HASH")};
};
