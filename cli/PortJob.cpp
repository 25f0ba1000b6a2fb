#include "PortJob.h"

#include "DeviceSession.h"
#include "Frames.h"
#include "LineFactory.h"
#include "PortProgress.h"
#include "ReadDiagnosis.h"
#include "SettingsText.h"
#include "ValueText.h"

using DeviceModel::DeviceSettings;
using DeviceModel::LineSettings;
using Error = PortReport::Error;
using Phase = PortReport::Phase;

namespace {

const QString NothingWritten = QStringLiteral(" Nothing was written.");
const QString ReadItAgain = QStringLiteral("read the device to see what it holds");

} // namespace

PortJob::PortJob(const CliRequest &request, int portIndex, ProgressWriter &progress)
    : m_request(request)
    , m_portName(request.ports.at(portIndex))
    , m_change(request.changeForPort(portIndex))
    , m_progress(progress)
{
    m_report.isWrite = request.command == CliRequest::Command::Write;
    m_report.port = LineFactory::portPathFor(m_portName);
}

void PortJob::requestStop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    if (m_session)
        m_session->requestStop();
}

void PortJob::attach(DeviceSession *session)
{
    std::lock_guard lock(m_mutex);
    m_session = session;
    if (session && m_stopRequested)
        session->requestStop();
}

void PortJob::run()
{
    SystemClock clock;
    DeviceSession session(LineFactory::create(m_portName), clock);
    PortProgress progress(m_progress, m_report.port);
    session.setObserver(&progress);
    attach(&session);

    const bool opened = !session.stopRequested() && session.open(m_portName);
    if (opened) {
        m_report.lineFixed = !session.line().setsLine();
        if (m_report.isWrite)
            write(session, progress);
        else
            read(session);
    } else if (session.stopRequested()) {
        // A connection still being made when the stop came is no port problem.
        fail(Error::Interrupted, QStringLiteral("stopped before the port was opened"));
    } else {
        fail(Error::Port, session.line().openFailureDescription());
    }

    // The session releases the port when it goes; a stop coming later has nothing to reach.
    attach(nullptr);
}

void PortJob::fail(Error error, const QString &message)
{
    m_report.error = error;
    m_report.message = message;
}

QString PortJob::describe(const DeviceSettings &settings) const
{
    return ValueText::describe(settings, m_request.band, ValueText::Wording::ChannelAndFrequency);
}

QString PortJob::describeFound(const DeviceSettings &settings) const
{
    if (!m_report.lineFixed)
        return describe(settings);
    return ValueText::describeRadio(settings, m_request.band,
                                    ValueText::Wording::ChannelAndFrequency)
        + QStringLiteral(", at the line settings fixed at the device server");
}

bool PortJob::takeRead(const ReadResult &result)
{
    m_report.addAttempts(Phase::Read, result.attempts);
    const QString after = m_report.isWrite ? NothingWritten : QString();
    switch (result.ending) {
    case ReadResult::Ending::Answered:
        m_report.device = result.device;
        return true;
    case ReadResult::Ending::NoAnswer:
        fail(Error::NoAnswer, explainReadFailure(result) + after);
        break;
    case ReadResult::Ending::PortNotOpened:
        fail(Error::Port, explainReadFailure(result) + after);
        break;
    case ReadResult::Ending::PortLost:
        fail(Error::PortLost, explainReadFailure(result) + after);
        break;
    case ReadResult::Ending::Stopped:
        fail(Error::Interrupted, QStringLiteral("stopped before the device answered.") + after);
        break;
    case ReadResult::Ending::LineNotSet:
        fail(Error::Port, result.lineFailure + after);
        break;
    }
    return false;
}

void PortJob::read(DeviceSession &session)
{
    if (takeRead(session.read(m_request.candidates())))
        m_report.message = describeFound(*m_report.device);
}

void PortJob::write(DeviceSession &session, PortProgress &progress)
{
    DeviceSettings target;
    LineSettings current;
    const bool readFirst = !m_request.writesWithoutReading();
    if (readFirst) {
        if (!takeRead(session.read(m_request.candidates())))
            return;
        current = m_report.device->line;
        target = m_change.appliedTo(*m_report.device);
    } else {
        // Every value is named: what the device holds now would change nothing in the request.
        current = m_request.lines.first();
        target = m_change.appliedTo({});
    }
    m_report.target = target;
    m_report.request = Frames::writeRequest(target);
    if (m_report.request.isEmpty()) {
        // Not reached with checked arguments and an accepted reply; a dry run is refused too.
        refuseTarget(target);
        return;
    }

    if (readFirst && target == *m_report.device && !m_request.force) {
        m_report.message
            = QStringLiteral("already holds %1; nothing was sent").arg(describe(target));
        return;
    }
    if (m_request.dryRun) {
        m_report.dryRun = true;
        m_report.message
            = QStringLiteral("would write %1 at %2 with the request %3; nothing "
                             "was sent")
                  .arg(describe(target), current.toString(), ValueText::hex(m_report.request));
        return;
    }

    progress.note(QStringLiteral("writing %1 at %2").arg(describe(target), current.toString()));
    WriteResult result = session.write(current, target);
    takeWrite(result);
    if (m_report.written && m_request.verify) {
        progress.setPhase(Phase::Verify);
        session.check(result, target, m_request.verifyTimeoutMs);
        takeCheck(result);
    } else if (m_report.written) {
        m_report.message = QStringLiteral("wrote %1, not read back").arg(describe(target));
    }
    // The device now listens at the new line settings, which only the server can follow.
    if (m_report.written && m_report.lineFixed && m_change.line)
        m_report.message += QStringLiteral("; the device server's own line settings must now be "
                                           "%1, or the device will not be found through it again")
                                .arg(target.line.toString());
}

void PortJob::takeWrite(const WriteResult &result)
{
    m_report.written = result.ending == WriteResult::Ending::Sent;
    // Once a request has gone out, even in part, what the device holds is known only from a
    // read-back.
    if (result.ending != WriteResult::Ending::Stopped)
        m_report.device.reset();
    switch (result.ending) {
    case WriteResult::Ending::Sent:
        break;
    case WriteResult::Ending::PortNotOpened:
        fail(Error::Port, result.openFailure);
        break;
    case WriteResult::Ending::SendFailed:
        fail(Error::Port,
             QStringLiteral("the system did not send the whole request; the device "
                            "may have taken part of it: %1")
                 .arg(ReadItAgain));
        break;
    case WriteResult::Ending::PortLost:
        fail(
            Error::PortLost,
            explainLostPort(result.portPath)
                + QStringLiteral(" The request may not have gone out whole: %1.").arg(ReadItAgain));
        break;
    case WriteResult::Ending::Stopped:
        fail(Error::Interrupted,
             QStringLiteral("stopped before the request went out.") + NothingWritten);
        break;
    case WriteResult::Ending::LineNotSet:
        fail(Error::Port, result.lineFailure + NothingWritten);
        break;
    case WriteResult::Ending::OutOfRange:
        refuseTarget(result.target);
        break;
    }
}

void PortJob::refuseTarget(const DeviceSettings &target)
{
    fail(Error::Usage,
         QStringLiteral("%1 is not what the device can hold.").arg(describe(target))
             + NothingWritten);
}

void PortJob::takeCheck(const WriteResult &result)
{
    m_report.addAttempts(Phase::Verify, result.checkAttempts);
    const QString wrote = QStringLiteral("wrote %1").arg(describe(result.target));
    m_report.device = result.readBack;
    switch (result.check) {
    case WriteResult::Check::Matched:
        m_report.verified = true;
        m_report.message = wrote + QStringLiteral(", verified");
        break;
    case WriteResult::Check::Mismatched:
        m_report.verified = false;
        fail(Error::VerifyMismatch,
             QStringLiteral("%1, but the device holds %2").arg(wrote, describe(*result.readBack)));
        break;
    case WriteResult::Check::NoAnswer:
        m_report.verified = false;
        fail(Error::NotVerified,
             QStringLiteral("%1, but nothing answered at %2 within %3: the device may not have "
                            "taken it; %4")
                 .arg(wrote, result.target.line.toString(),
                      SettingsText::seconds(m_request.verifyTimeoutMs), ReadItAgain));
        break;
    case WriteResult::Check::PortLost:
        m_report.verified = false;
        fail(Error::PortLost,
             QStringLiteral("%1, but before it was read back: %2")
                 .arg(wrote, explainLostPort(result.portPath)));
        break;
    case WriteResult::Check::Stopped:
        fail(Error::Interrupted,
             QStringLiteral("%1, stopped before it was read back: %2").arg(wrote, ReadItAgain));
        break;
    case WriteResult::Check::LineNotSet:
        m_report.verified = false;
        fail(Error::Port,
             QStringLiteral("%1, but before it was read back: %2").arg(wrote, result.lineFailure));
        break;
    case WriteResult::Check::Skipped:
        break;
    }
}
