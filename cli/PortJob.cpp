/*
 * Runs one port's read or write from a CliRequest and turns the engine's result into the port's
 * report. run() makes the call on m_job, then takeRead() or takeUpdate() fills m_report. An update
 * passes through up to three steps in order, the read before it, the write and the check, and each
 * step goes on only if the one before left the report fit for it. Failures set an error kind and a
 * message through fail().
 */
#include "cli/PortJob.h"

#include "cli/CliMessages.h"
#include "cli/PortProgress.h"
#include "link/EngineText.h"

using Error = PortReport::Error;
using Phase = PortReport::Phase;

PortJob::PortJob(const CliRequest &request, int portIndex, ProgressWriter &progress)
    : m_request(request)
    , m_change(request.changeForPort(portIndex))
    , m_progress(progress)
    , m_job(request.ports.at(portIndex), m_clock)
{
    m_report.isWrite = request.command == CliRequest::Command::Write;
    m_report.port = m_job.port().shownName();
}

void PortJob::run()
{
    // The observer is a local object, so it is taken off m_job again before run() returns;
    // otherwise m_job would keep a pointer to an object that is gone.
    PortProgress progress(m_progress, m_report.port, m_request.band);
    m_job.setObserver(&progress);
    if (!m_report.isWrite) {
        const ReadResult result = m_job.read(m_request.candidates());
        if (takeRead(result))
            m_report.message
                = CliMessages::found(*m_report.device, m_request.band, m_report.lineFixed);
    } else {
        UpdateRequest update;
        update.candidates = m_request.candidates();
        update.change = m_change;
        // Only a single line given settles the settings beforehand. With none or several,
        // knownLine stays unset.
        if (m_request.lines.size() == 1)
            update.knownLine = m_request.lines.first();
        update.force = m_request.force;
        update.dryRun = m_request.dryRun;
        update.checkTimeoutMs = m_request.verify ? m_request.verifyTimeoutMs : 0;
        takeUpdate(m_job.update(update));
    }
    m_job.setObserver(nullptr);
    // The port goes before the report is printed.
    m_job.release();
}

// Leaves the other fields alone, so a report can say written and still carry an error, as after a
// check that did not match.
void PortJob::fail(Error error, const QString &message)
{
    m_report.error = error;
    m_report.message = message;
}

bool PortJob::takeRead(const ReadResult &result)
{
    if (result.removedLock)
        m_report.notes << EngineText::staleLockRemoved(*result.removedLock);
    m_report.addAttempts(Phase::Read, result.attempts);
    if (result.portOpened)
        m_report.lineFixed = result.lineFixed;
    // A connection still being made when the stop came is no port problem.
    const bool stoppedOpening = !result.portOpened
        && (result.ending == ReadResult::Ending::Stopped
            || (result.ending == ReadResult::Ending::PortNotOpened && m_job.stopRequested()));
    // Has to come before the switch, which would report a PortNotOpened ending as a port error
    // even when a stop request had cut the opening short.
    if (stoppedOpening) {
        fail(Error::Interrupted, CliMessages::stoppedBeforeOpening());
        return false;
    }
    const QString why = CliMessages::readFailure(result, m_report.isWrite);
    switch (result.ending) {
    case ReadResult::Ending::Answered:
        m_report.device = result.device;
        return true;
    case ReadResult::Ending::NoAnswer:
        fail(Error::NoAnswer, why);
        break;
    case ReadResult::Ending::PortNotOpened:
    case ReadResult::Ending::LineNotSet:
        fail(Error::Port, why);
        break;
    case ReadResult::Ending::PortLost:
        fail(Error::PortLost, why);
        break;
    case ReadResult::Ending::Stopped:
        fail(Error::Interrupted, why);
        break;
    }
    return false;
}

void PortJob::takeUpdate(const UpdateResult &update)
{
    // When a read came first and failed, takeRead() has already put its error and message in the
    // report, so nothing may be added after it.
    if (update.readFirst && !takeRead(update.read))
        return;
    switch (update.decision) {
    case UpdateResult::Decision::ReadFailed:
        return;
    case UpdateResult::Decision::LineUnknown:
        fail(Error::Usage, CliMessages::lineUnknown(m_job.port()));
        return;
    case UpdateResult::Decision::OutOfRange:
        m_report.target = update.target;
        fail(Error::Usage, CliMessages::outOfRange(update.target, m_request.band));
        return;
    case UpdateResult::Decision::Unchanged:
        m_report.target = update.target;
        m_report.request = update.request;
        m_report.message = CliMessages::unchanged(update.target, m_request.band);
        return;
    case UpdateResult::Decision::DryRun:
        m_report.target = update.target;
        m_report.request = update.request;
        m_report.dryRun = true;
        m_report.message = CliMessages::dryRun(update, m_request.band);
        return;
    case UpdateResult::Decision::Written:
        break;
    }
    m_report.target = update.target;
    m_report.request = update.request;
    // With a read first, takeRead() has set lineFixed already; without one, the write is the only
    // source for it.
    if (!update.readFirst)
        m_report.lineFixed = update.write.lineFixed;
    // The order matters. takeWrite() sets written, which decides whether a check is reported at
    // all, and clears the device, which takeCheck() then fills from the read-back. The note for
    // the server comes last because it is built around the message those steps left.
    takeWrite(update.write);
    if (m_report.written && m_request.verify)
        takeCheck(update.write);
    else if (m_report.written)
        m_report.message = CliMessages::wroteUnchecked(update.target, m_request.band);
    // The device now listens at the new line settings, which only the server can follow.
    if (m_report.written && m_report.lineFixed && m_change.line)
        m_report.message = CliMessages::serverMustFollow(m_report.message, update.target.line);
}

void PortJob::takeWrite(const WriteResult &result)
{
    if (result.removedLock)
        m_report.notes << EngineText::staleLockRemoved(*result.removedLock);
    // Only a request sent in full counts as written. After any other ending takeUpdate() leaves
    // out the check and the success message, so the failure set below stands.
    m_report.written = result.ending == WriteResult::Ending::Sent;
    // Once a request has gone out, even in part, what the device holds is known only from a
    // read-back.
    if (result.ending != WriteResult::Ending::Stopped)
        m_report.device.reset();
    switch (result.ending) {
    case WriteResult::Ending::Sent:
        break;
    case WriteResult::Ending::PortNotOpened:
    case WriteResult::Ending::SendFailed:
    case WriteResult::Ending::LineNotSet:
        fail(Error::Port, CliMessages::writeFailure(result));
        break;
    case WriteResult::Ending::OutOfRange:
        fail(Error::Usage, CliMessages::outOfRange(result.target, m_request.band));
        break;
    case WriteResult::Ending::PortLost:
        fail(Error::PortLost, CliMessages::writeFailure(result));
        break;
    case WriteResult::Ending::Stopped:
        fail(Error::Interrupted, CliMessages::writeFailure(result));
        break;
    }
}

void PortJob::takeCheck(const WriteResult &result)
{
    m_report.addAttempts(Phase::Verify, result.checkAttempts);
    m_report.device = result.readBack;
    const QString outcome
        = CliMessages::checkOutcome(result, m_request.band, m_request.verifyTimeoutMs);
    // verified becomes true only on a match, and false when the check ran but could not confirm
    // the write. A stopped check leaves it as it was, since stopping says nothing about the
    // device. The write itself stays reported as written in each case.
    switch (result.check) {
    case WriteResult::Check::Matched:
        m_report.verified = true;
        m_report.message = outcome;
        break;
    case WriteResult::Check::Mismatched:
        m_report.verified = false;
        fail(Error::VerifyMismatch, outcome);
        break;
    case WriteResult::Check::NoAnswer:
        m_report.verified = false;
        fail(Error::NotVerified, outcome);
        break;
    case WriteResult::Check::PortLost:
        m_report.verified = false;
        fail(Error::PortLost, outcome);
        break;
    case WriteResult::Check::Stopped:
        fail(Error::Interrupted, outcome);
        break;
    case WriteResult::Check::LineNotSet:
        m_report.verified = false;
        fail(Error::Port, outcome);
        break;
    case WriteResult::Check::Skipped:
        break;
    }
}
