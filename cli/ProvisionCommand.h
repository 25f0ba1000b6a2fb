#pragma once

#include "cli/CommandLine.h"
#include "cli/PlanDefaultOptions.h"
#include "cli/PlanRecordOptions.h"
#include "cli/StationOptions.h"
#include "fleet/ProvisionRun.h"

// "ostrel-cli provision PLAN": works through a plan at the ports. Units with a port of their own
// are worked all at once; the others are taken in the plan's order at the stations --port names,
// the operator confirming each with Enter, or with --auto-next as soon as its device answers.
// Everything is checked before any port opens; each attempt goes into the record, and units the
// record says are done are passed over. With --dry-run the bound units are read and what would
// change is shown; nothing is sent or recorded.
class ProvisionCommand
{
    Q_DECLARE_TR_FUNCTIONS(ProvisionCommand)

public:
    static QString name() { return QStringLiteral("provision"); }

    explicit ProvisionCommand(const QString &programName);
    // arguments as QCoreApplication::arguments(); the exit status.
    int run(const QStringList &arguments);

private:
    // Reads the options into request and options; false, with the command line's error set.
    bool readOptions(ProvisionRequest &request, ProvisionOptions &options);
    // Works the plan; the exit status.
    int work(const ProvisionSetup &setup, const ProvisionOptions &options);
    static int exitStatus(const RunResult &result, bool signalled);

    QString m_programName;
    CommandLine m_commandLine;
    PlanDefaultOptions m_defaults;
    PlanRecordOptions m_records;
    StationOptions m_stations;
    bool m_json = false;
    bool m_quiet = false;
    bool m_bell = false;
    QString m_traceFile;

    const QCommandLineOption m_network{
        QStringLiteral("network"),
        tr("With --ledger: the network the plan gives its addresses on, kept with the plan when "
           "the ledger first stores it. Plans of one ledger on one network never give one "
           "address twice."),
        QStringLiteral("NAME")};
    const QCommandLineOption m_lease{
        QStringLiteral("lease"),
        tr("With --ledger: how long a station's claim on a unit lasts unless renewed (default "
           "30); the station renews it while it works, and another station may take the unit "
           "once a station that stopped lets it run out."),
        QStringLiteral("SECONDS")};
    const QCommandLineOption m_line{
        QStringLiteral("line"),
        tr("Read the units only at these line settings, in the order given (LINE such as "
           "19200-8N1); without it the whole scan is tried, at a station from where the last new "
           "device answered."),
        QStringLiteral("LINE")};
    const QCommandLineOption m_verifyTimeout{
        QStringLiteral("verify-timeout"),
        tr("How long to keep reading a unit back at its new line settings (default 5)."),
        QStringLiteral("SECONDS")};
    const QCommandLineOption m_dryRun{
        QStringLiteral("dry-run"),
        tr("Read the units with a port of their own and show, for each, what it holds and what "
           "the plan gives it; send nothing, record nothing.")};
    const QCommandLineOption m_jsonOption{
        QStringLiteral("json"),
        tr("At the end, one JSON object per unit of the plan, in its order, instead of a line per "
           "unit as each is done.")};
    const QCommandLineOption m_traceOption{
        QStringLiteral("trace"),
        tr("Append a byte trace of every port's work to FILE, each line naming its port."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_operator{
        QStringLiteral("operator"),
        tr("The technician working the units, as NAME is to appear in the record and the "
           "report: recorded with every entry beside the system's user."),
        QStringLiteral("NAME")};
    const QCommandLineOption m_quietOption{
        QStringLiteral("quiet"),
        tr("No progress and no status line on standard error; the prompts at the stations and "
           "each unit's line stay.")};
    const QCommandLineOption m_bellOption{QStringLiteral("bell"),
                                          tr("Ring the terminal's bell on each unit's verdict.")};
    const QCommandLineOption m_askLabel{
        QStringLiteral("ask-label"),
        tr("At the stations, ask for the label of each unit connected (scanned, or typed and "
           "Enter) and work the plan's row it names, instead of the next unit in the plan's "
           "order; a label not in the plan, or of a unit done already, is refused with its "
           "reason.")};
};
