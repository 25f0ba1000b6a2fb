#pragma once

#include "cli/CommandLine.h"
#include "fleet/ProvisionSetup.h"

// The options that say which record goes with a plan and how a run takes it: --record or
// --ledger, --redo, --plan-changed-ok, --damage-ok, and --bind for ports given to units without
// the plan being edited; the same for checking a plan and for working through it.
class PlanRecordOptions
{
    Q_DECLARE_TR_FUNCTIONS(PlanRecordOptions)

public:
    // Added through the command line, so that its help explains them as it names them.
    void addTo(CommandLine &commandLine) const;
    // False, with the command line's error set, when --record names no file.
    bool read(CommandLine &commandLine, ProvisionRequest *request) const;
    // The options given, as typed with their dashes, for a command that takes none of them.
    QStringList given(const CommandLine &commandLine) const;
    // Why a --bind cannot be made, as the command line names it.
    static QString problem(const BindingProblem &problem);

private:
    const QCommandLineOption m_record{
        QStringLiteral("record"),
        tr("The plan's record (default: beside the plan, PLAN without .csv, then .record.jsonl)."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_ledger{
        QStringLiteral("ledger"),
        tr("Keep the plan's record in a ledger on a PostgreSQL server that several stations "
           "share, instead of the file beside the plan: a URL (postgresql://HOST/DATABASE) or "
           "keyword text (\"service=NAME\", \"host=A,B target_session_attrs=read-write\"). The "
           "password comes from PGPASSWORD, ~/.pgpass or the service file, never from here. "
           "PLAN is then the plan's file, or the name of a plan the ledger holds."),
        QStringLiteral("URL")};
    const QCommandLineOption m_redo{
        QStringLiteral("redo"),
        tr("Work on this unit again even where the record says it is done; give it again for "
           "more units."),
        QStringLiteral("UNIT")};
    const QCommandLineOption m_planChangedOk{
        QStringLiteral("plan-changed-ok"),
        tr("Go on with a plan that changed since its record was written.")};
    const QCommandLineOption m_bind{
        QStringLiteral("bind"),
        tr("Work the unit UNIT at PORT, as if its port cell named it, without the plan being "
           "edited (its units with a port of their own are worked all at once); give it again "
           "for more units."),
        QStringLiteral("UNIT=PORT")};
    const QCommandLineOption m_damageOk{
        QStringLiteral("damage-ok"),
        tr("Go on with a record whose chain is damaged, taking its entries as they stand; the "
           "units it can no longer vouch for are named.")};
};
