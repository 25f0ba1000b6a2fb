#pragma once

#include "fleet/PlanProblem.h"
#include "fleet/Record.h"
#include "fleet/RecordEntry.h"
#include "fleet/UnitJob.h"

#include <QCoreApplication>

// The one catalogue of what the provisioning library tells a person: whole sentences through
// Qt's translation functions, with the facts as arguments. The facts themselves (problem kinds,
// outcomes, record keys) are never translated.
class FleetMessages
{
    Q_DECLARE_TR_FUNCTIONS(FleetMessages)

public:
    // A message quotes at most this many characters of a cell, and says how long it is.
    static constexpr qsizetype MaxQuotedLength = 80;
    // A list of a plan's problems names at most this many, then how many more there are.
    static constexpr qsizetype MaxListedProblems = 100;

    // "Row 5, column B (address): \"70000\" is not an address: ...".
    static QString planProblem(const PlanProblem &problem);
    // Each of problems, in their order, at most MaxListedProblems of them, then "and 2 more."
    static QStringList planProblems(const QList<PlanProblem> &problems);
    static QString recordProblem(const RecordProblem &problem);
    // The record at recordPath was last written for another version of the plan.
    static QString planChanged(const QString &recordPath);
    // The outcome for a person ("not verified"); "not done" for a unit without one.
    static QString outcome(std::optional<Outcome> outcome);
    // "19200 8N1, address 258, channel 5 (415 MHz)", or as much of it as is known.
    static QString values(const RecordSettings &settings, const DeviceModel::Band &band);
    // "2026-05-03 10:32 UTC".
    static QString time(const QDateTime &time);

    // What an attempt at a unit came to, as the record keeps it and the programs show it after
    // the unit's name: "wrote 19200 8N1, address 117, channel 5 (415 MHz), verified".
    static QString unitOutcome(const UnitResult &result);
    // The same from a record's entry, in this program's language: from its facts, or the
    // message of a record of the format before them as it stands.
    static QString recordedOutcome(const RecordEntry &entry);
    // Why the run stopped at result's unit, naming it: "R-017 was written and checked, but the
    // record could not take it: ...". Empty when the record took the unit's entries.
    static QString recordFailure(const UnitResult &result);
    // A device that answered with another unit's values: "this is R-016 again: it was given
    // address 116, ... on 2026-05-03 10:32 UTC"; for the unit the station finished last (
    // lastUnit), "this is R-016, just finished".
    static QString sameUnitAgain(const ResumeState::Given &given, DeviceModel::Model model,
                                 const QString &lastUnit = {});
    // A record's head for a person: "42:3f0c… (42 entries)", with the whole hash.
    static QString head(const LedgerHead &head);
    // What a dry run found: each value the device holds and what the plan gives it, or that
    // nothing would change.
    static QString preview(const UnitResult &result);
    // A record that cannot be written stops the run: why, then that it stops.
    static QString recordStopsTheRun(const QString &why);
    // A station's port that failed is tried again: why, then that it is.
    static QString stationRetried(const ReadResult &read);
    // "Plan: FILE" and "Record: FILE" as a report or a window heads its lines.
    static QString planLine(const QString &plan);
    static QString recordLine(const QString &record);

    // What the ledger's server said, for the ledger at where.
    static QString serverProblem(const PostgresProblem &server, const QString &where);

private:
    static QString connectionProblem(const RecordProblem &problem);
    static QString schemaProblem(const RecordProblem &problem);
    static QString planRefused(const RecordProblem &problem);
    // The words for an attempt from its facts: entry holds the planned values, the values read
    // back and when an earlier run wrote the unit.
    static QString attempt(const UpdateResult &update, const std::optional<UnitIdentity> &again,
                           const QString &port, const RecordEntry &entry,
                           const DeviceModel::Band &band);
};
