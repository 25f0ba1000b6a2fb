#pragma once

#include "link/DeviceModel.h"
#include "link/OperationResults.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// How one port's work ended, for the output and the exit code. Filled in the port's thread,
// read by the main thread once that thread has ended.
struct PortReport
{
    enum class Error {
        None,
        Usage,
        Port, // the port did not open, or the system did not take the whole request
        PortLost,
        NoAnswer,
        NotVerified, // written, but nothing answered the read-back
        VerifyMismatch,
        Interrupted,
    };
    // Which part of the work sent a read request.
    enum class Phase { Read, Verify };

    struct AttemptRecord
    {
        Phase phase = Phase::Read;
        Attempt attempt;
    };

    bool isWrite = false;
    // The device path the port name stands for, as the trace names it.
    QString port;
    Error error = Error::None;
    // One line in the technician's words, without the port in front.
    QString message;
    // What the technician should know beside the outcome (a stale lock file taken away), each
    // a line on standard error.
    QStringList notes;
    // What the device holds as far as this run saw it: what it answered, or after a write what
    // the read-back found. Unknown after a write that was not read back.
    std::optional<DeviceModel::DeviceSettings> device;
    // The port is a device server's whose line settings are fixed there: the device's line
    // settings are not known here.
    bool lineFixed = false;
    QList<AttemptRecord> attempts;

    // For a write: the settings it sends (or would send) and the request carrying them.
    std::optional<DeviceModel::DeviceSettings> target;
    QByteArray request;
    bool dryRun = false;
    bool written = false;
    // Empty when the read-back was skipped or did not run to its end.
    std::optional<bool> verified;

    bool ok() const { return error == Error::None; }
    void addAttempts(Phase phase, const QList<Attempt> &list);
};

// The name of an error in the JSON output: "port", "no-answer"...; empty for none.
QString errorName(PortReport::Error error);
QString phaseName(PortReport::Phase phase);
