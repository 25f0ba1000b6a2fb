#pragma once

#include "cli/CommandLine.h"
#include "fleet/ProvisionRun.h"

// The options that say where the units without a port of their own are connected in turn:
// --port for each station and --auto-next, the same for checking a plan and for working
// through it, so that a check refuses what the run would.
class StationOptions
{
    Q_DECLARE_TR_FUNCTIONS(StationOptions)

public:
    // Added through the command line, so that its help explains them as it names them.
    void addTo(CommandLine &commandLine) const;
    void read(const CommandLine &commandLine, ProvisionOptions *options) const;
    // The options given, as typed with their dashes, for a command that takes none of them.
    QStringList given(const CommandLine &commandLine) const;

    // Why a run cannot start with these options, as the command line names them.
    static QString problem(const RunProblem &problem);

private:
    const QCommandLineOption m_port{
        QStringLiteral("port"),
        tr("A station: the port where the units without a port of their own are connected one "
           "after another, in the plan's order (a port as for read). Give it again for more "
           "stations."),
        QStringLiteral("PORT")};
    const QCommandLineOption m_autoNext{
        QStringLiteral("auto-next"),
        tr("At the stations, take the next unit as soon as a device answers that is not the one "
           "worked on last, instead of waiting for Enter; needed without a terminal.")};
};
