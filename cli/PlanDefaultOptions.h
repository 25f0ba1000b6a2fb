#pragma once

#include "cli/CommandLine.h"
#include "fleet/Plan.h"

// The options that give every unit of a plan the values its empty cells leave open: --model,
// --set-line, --set-channel and --set-frequency, read with the one grammar of typed values.
class PlanDefaultOptions
{
    Q_DECLARE_TR_FUNCTIONS(PlanDefaultOptions)

public:
    // Added through the command line, so that its help explains them as it names them.
    void addTo(CommandLine &commandLine) const;
    // False, with the command line's error set, when a value is not one.
    bool read(CommandLine &commandLine, PlanDefaults *defaults) const;

private:
    const QCommandLineOption m_model{
        QStringLiteral("model"),
        tr("The model of the units whose model cell is empty, for their band: 433 (410 to 441 "
           "MHz, the default) or 915 (900 to 931 MHz)."),
        QStringLiteral("433|915")};
    const QCommandLineOption m_setLine{
        QStringLiteral("set-line"),
        tr("The line settings of the units whose line cell is empty, such as 38400-8N1."),
        QStringLiteral("LINE")};
    const QCommandLineOption m_setChannel{
        QStringLiteral("set-channel"),
        tr("The radio channel, 0 to 31, of the units whose frequency and channel cells are empty."),
        QStringLiteral("N")};
    const QCommandLineOption m_setFrequency{
        QStringLiteral("set-frequency"),
        tr("The radio frequency in MHz of the units whose frequency and channel cells are empty, "
           "in each unit's band."),
        QStringLiteral("MHZ")};
};
