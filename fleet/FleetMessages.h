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
    // A device that answered with another unit's values: "this is R-016 again: it was given
    // address 116, ... on 2026-05-03 10:32 UTC".
    static QString sameUnitAgain(const ResumeState::Given &given, DeviceModel::Model model);
    // What a dry run found: each value the device holds and what the plan gives it, or that
    // nothing would change.
    static QString preview(const UnitResult &result);
};
