#pragma once

#include "utils/RegularFile.h"

#include <QCoreApplication>
#include <QString>

// Why a file of the programs' own cannot be used, as the window and ostrel-cli both say it for
// a plan, a record, a report or the trace: one whole sentence naming the file, written here
// once and worded when a front end shows it, in the user's language.
class FileMessages
{
    Q_DECLARE_TR_FUNCTIONS(FileMessages)

public:
    // "plan.csv is a symbolic link, which is not followed; ..."; empty for no problem.
    static QString problem(const RegularFile::Problem &problem);
    // A trace that stopped taking lines during the work: "the trace FILE is incomplete: WHY".
    static QString traceIncomplete(const RegularFile::Problem &failure);
};
