#pragma once

#include "cli/CommandLine.h"
#include "cli/PlanDefaultOptions.h"
#include "cli/PlanRecordOptions.h"
#include "cli/StationOptions.h"
#include "fleet/ProvisionRun.h"

// "ostrel-cli plan": writes a plan to start from (units numbered with a label prefix, addresses
// stepping on), or with --check reads a plan, its record and its stations as a run would before
// opening any port, and lists what is done and what is left and where each unit is connected, or
// every problem with its row and column.
class PlanCommand
{
    Q_DECLARE_TR_FUNCTIONS(PlanCommand)

public:
    static QString name() { return QStringLiteral("plan"); }

    explicit PlanCommand(const QString &programName);
    // arguments as QCoreApplication::arguments(); the exit status.
    int run(const QStringList &arguments);

    // Tells on standard error what a run of the plan would tell before it opens any port: the
    // record's skipped lines, and at once every problem of the plan, of its stations
    // (runProblems) and of its record, and a changed plan. The exit status when the run cannot
    // start; nothing when it can.
    static std::optional<int> tellSetup(const ProvisionSetup &setup,
                                        const QList<RunProblem> &runProblems,
                                        const QString &planPath, const CommandLine &commandLine);

private:
    int generate();
    int check();

    CommandLine m_commandLine;
    PlanDefaultOptions m_defaults;
    PlanRecordOptions m_records;
    StationOptions m_stations;

    const QCommandLineOption m_units{QStringLiteral("units"),
                                     tr("How many units the plan holds, 1 to 65536."),
                                     QStringLiteral("N")};
    const QCommandLineOption m_firstAddress{
        QStringLiteral("first-address"),
        tr("The first unit's radio address, 0 to 65535 ($1F or 0x1F in hexadecimal)."),
        QStringLiteral("A")};
    const QCommandLineOption m_addressStep{
        QStringLiteral("address-step"),
        tr("How far each unit's address is from the one before, 1 to 65535 (default 1)."),
        QStringLiteral("K")};
    const QCommandLineOption m_unitPrefix{
        QStringLiteral("unit-prefix"),
        tr("What each unit's label starts with, before its number (default U-: U-001, U-002...)."),
        QStringLiteral("P")};
    const QCommandLineOption m_output{
        QStringLiteral("output"),
        tr("Write the plan to FILE, a new file, instead of standard output. An existing file is "
           "never overwritten."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_check{
        QStringLiteral("check"),
        tr("Check the plan in PLAN and its record as a run would before it opens any port, and "
           "list what is done and what is left."),
        QStringLiteral("PLAN")};
};
