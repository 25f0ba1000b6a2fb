#pragma once

#include <QStringList>

// The usage lines of the commands that work with a plan or a record, one text per form, for
// the program's general help and their own. Later lines of a form line up under its options.
namespace FleetSynopsis {

inline QStringList plan()
{
    return {QStringLiteral("plan  --units N --first-address A [--address-step K]\n"
                           "      [--unit-prefix P] [--model 433|915] [--set-line LINE]\n"
                           "      [--set-channel N | --set-frequency MHZ] [--output FILE]"),
            QStringLiteral("plan  --check PLAN [--record FILE] [--redo UNIT ...]\n"
                           "      [--plan-changed-ok] [--port PORT ...] [--auto-next]\n"
                           "      [--model 433|915] [--set-line LINE]\n"
                           "      [--set-channel N | --set-frequency MHZ]")};
}

inline QStringList provision()
{
    return {QStringLiteral("provision PLAN [--port PORT ...] [--auto-next] [--record FILE]\n"
                           "          [--redo UNIT ...] [--plan-changed-ok] [--line LINE ...]\n"
                           "          [--model 433|915] [--set-line LINE]\n"
                           "          [--set-channel N | --set-frequency MHZ]\n"
                           "          [--verify-timeout SECONDS] [--dry-run] [--json]\n"
                           "          [--trace FILE] [--quiet]")};
}

inline QStringList report()
{
    return {QStringLiteral("report RECORD [--plan FILE] [--csv | --json]")};
}

// Every form of them, for the general help.
inline QStringList all()
{
    return plan() + provision() + report();
}

} // namespace FleetSynopsis
