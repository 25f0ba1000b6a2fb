/*
 * Each function here builds its list afresh from fixed text and keeps no state. An element of a
 * list is one complete form, starting with the command's name as CommandLine expects of its
 * synopses, and the line breaks inside it belong to the form. all() joins the lists, so a form
 * edited in its own function changes there too.
 */
#pragma once

#include <QStringList>

// The usage lines of ostrel-cli's commands, one text per form, for the program's general help
// and each command's own. Later lines of a form line up under its options.
namespace CommandSynopsis {

inline QStringList ports()
{
    return {QStringLiteral("ports [--json]")};
}

inline QStringList read()
{
    // Two spaces follow the name so that the options start at column 6, as they do after "write ";
    // the later lines are indented by the same six.
    return {QStringLiteral("read  --port PORT [--port PORT ...]\n"
                           "      [--line LINE ... | --line-hint LINE] [--model 433|915]\n"
                           "      [--json] [--trace FILE] [--quiet]")};
}

inline QStringList write()
{
    // The bar between --set-channel and --set-frequency states the rule CommandLine::readChannel()
    // keeps: never both.
    return {QStringLiteral("write --port PORT [--port PORT ...] [--line LINE ...]\n"
                           "      [--model 433|915] [--set-line LINE] [--set-address N]\n"
                           "      [--set-channel N | --set-frequency MHZ]\n"
                           "      [--address-step K] [--allow-same-address]\n"
                           "      [--no-verify] [--verify-timeout SECONDS] [--force]\n"
                           "      [--dry-run] [--json] [--trace FILE] [--quiet]")};
}

inline QStringList plan()
{
    // Two elements, since --units and --check begin different forms; one element would leave the
    // second without its own start.
    return {QStringLiteral("plan  --units N --first-address A [--address-step K]\n"
                           "      [--unit-prefix P] [--model 433|915] [--set-line LINE]\n"
                           "      [--set-channel N | --set-frequency MHZ] [--output FILE]"),
            QStringLiteral("plan  --check PLAN [--record FILE | --ledger URL] [--redo UNIT ...]\n"
                           "      [--bind UNIT=PORT ...] [--plan-changed-ok] [--damage-ok]\n"
                           "      [--port PORT ...]\n"
                           "      [--auto-next] [--model 433|915] [--set-line LINE]\n"
                           "      [--set-channel N | --set-frequency MHZ]")};
}

inline QStringList provision()
{
    // The name's nine letters and a space make the indent ten here.
    return {QStringLiteral("provision PLAN [--port PORT ...] [--auto-next] [--ask-label]\n"
                           "          [--record FILE | --ledger URL] [--network NAME]\n"
                           "          [--lease SECONDS] [--redo UNIT ...] [--bind UNIT=PORT ...]\n"
                           "          [--plan-changed-ok] [--damage-ok] [--operator NAME]\n"
                           "          [--line LINE ...]\n"
                           "          [--model 433|915] [--set-line LINE]\n"
                           "          [--set-channel N | --set-frequency MHZ]\n"
                           "          [--verify-timeout SECONDS] [--dry-run] [--json]\n"
                           "          [--trace FILE] [--quiet] [--bell]")};
}

inline QStringList report()
{
    // --separator stands inside the brackets of --csv because it goes only with it; --jsonl and
    // --follow belong to the --ledger form alone.
    return {QStringLiteral("report RECORD [--plan FILE] [--csv [--separator SEP] | --json]\n"
                           "       [--html FILE] [--expect-head COUNT:HASH]"),
            QStringLiteral("report --ledger URL --plan NAME|FILE\n"
                           "       [--csv [--separator SEP] | --json | --jsonl] [--html FILE]\n"
                           "       [--follow] [--expect-head COUNT:HASH]")};
}

inline QStringList ledger()
{
    return {QStringLiteral("ledger import RECORD --ledger URL [--plan FILE] [--network NAME]"),
            QStringLiteral("ledger grant ROLE --ledger URL")};
}

// Every form of every command, in the order the general help lists them.
inline QStringList all()
{
    // The lists are joined by hand, ten forms in all, so a new command must be added here as well.
    return ports() + read() + write() + plan() + provision() + report() + ledger();
}

} // namespace CommandSynopsis
