#pragma once

#include "cli/CommandLine.h"
#include "fleet/LedgerServer.h"
#include "fleet/Report.h"

// "ostrel-cli report RECORD": each unit's last outcome and the summary, for a person, as CSV for
// a spreadsheet or as JSON, and with --html a page to print. The plan is found from the record
// unless --plan names it. With --ledger URL --plan NAME|FILE the same from a ledger on a server,
// each unit's station and host beside; --jsonl gives back the plan's record as a file holds it,
// and --follow prints its entries as they come.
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
    // The report of the plan a ledger on a server holds; the exit status.
    int reportLedger(const QString &ledger, const QString &plan,
                     const std::optional<LedgerHead> &expected);
    // Writes the report in the forms asked for, and beside them what a person must know; false
    // with the command line's error when the page cannot be written.
    bool write(const Report &report);
    // The plan's record, from line afterLine + 1 on, as lines (--jsonl) or words; afterLine
    // becomes the last line written.
    std::optional<RecordProblem> writeLines(LedgerServer &server, const LedgerPlan &plan,
                                            qint64 *afterLine) const;
    // Prints what comes until Ctrl+C; the exit status.
    int follow(LedgerServer &server, const LedgerPlan &plan, qint64 afterLine);

    QString m_programName;
    CommandLine m_commandLine;
    QChar m_separatorChar = u',';
    QString m_htmlPath;

    const QCommandLineOption m_plan{
        QStringLiteral("plan"),
        tr("The plan the record was written for, to count the units not yet tried (default: "
           "the plan file the record names, or the plan beside the record). With --ledger the "
           "plan's file, or its name in the ledger."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_ledger{
        QStringLiteral("ledger"),
        tr("Report on the plan --plan names in this ledger on a PostgreSQL server instead of a "
           "record file: a URL (postgresql://HOST/DATABASE) or keyword text (service=NAME); "
           "the password comes from PGPASSWORD, ~/.pgpass or the service file."),
        QStringLiteral("URL")};
    const QCommandLineOption m_jsonl{
        QStringLiteral("jsonl"),
        tr("With --ledger: the plan's record as a record file holds it, line for line, on "
           "standard output; any machine reads it without a server.")};
    const QCommandLineOption m_follow{
        QStringLiteral("follow"),
        tr("With --ledger: print the plan's entries, then each new one as the stations append "
           "it, until Ctrl+C; with --jsonl as record lines.")};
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
