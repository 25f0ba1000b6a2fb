#pragma once

#include "cli/PortReport.h"
#include "link/DeviceJob.h"
#include "link/DeviceModel.h"
#include "link/OperationResults.h"
#include "utils/RegularFile.h"

#include <QCoreApplication>
#include <QString>

// ostrel-cli's words for what a port's job found: the line after "PORT: ", in the user's
// language. The facts come from the engine's results; the exit code and the JSON do not depend
// on these words.
class CliMessages
{
    Q_DECLARE_TR_FUNCTIONS(CliMessages)

public:
    // "19200 8N1, address 258, channel 5 (415 MHz)".
    static QString settings(const DeviceModel::DeviceSettings &settings,
                            const DeviceModel::Band &band);
    // What a read found; without line settings where a device server fixes them.
    static QString found(const DeviceModel::DeviceSettings &settings, const DeviceModel::Band &band,
                         bool lineFixed);
    // Why a read found no device; forWrite: no request was sent for it.
    static QString readFailure(const ReadResult &result, bool forWrite);
    // A stop that came before the port was opened.
    static QString stoppedBeforeOpening();
    // What a write that reached the write request came to.
    static QString writeFailure(const WriteResult &result);
    static QString checkOutcome(const WriteResult &result, const DeviceModel::Band &band,
                                int verifyTimeoutMs);
    static QString unchanged(const DeviceModel::DeviceSettings &target,
                             const DeviceModel::Band &band);
    static QString dryRun(const UpdateResult &update, const DeviceModel::Band &band);
    static QString wroteUnchecked(const DeviceModel::DeviceSettings &target,
                                  const DeviceModel::Band &band);
    // A write through a line fixed at a device server changed the line: the server must follow.
    static QString serverMustFollow(const QString &outcome, const DeviceModel::LineSettings &line);
    // Settings no device can hold: nothing is sent for them.
    static QString outOfRange(const DeviceModel::DeviceSettings &target,
                              const DeviceModel::Band &band);
    // A write through a fixed line that names no line settings.
    static QString lineUnknown(const PortAddress &port);

    // Progress lines.
    static QString trying(const DeviceModel::LineSettings &line, int number, int count);
    static QString readingBack(const DeviceModel::LineSettings &line, int tries);
    static QString writing(const DeviceModel::DeviceSettings &target,
                           const DeviceModel::LineSettings &current, const DeviceModel::Band &band);

    // --trace FILE that cannot be written.
    static QString traceRefused(const RegularFile::Problem &why);
    // A trace that stopped taking lines during the run.
    static QString traceIncomplete(const RegularFile::Problem &why);

    // "433" or "915".
    static QString bandName(const DeviceModel::Band &band);
};
