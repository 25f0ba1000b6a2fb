#include "DeviceSession.h"

#include "Frames.h"
#include "Trace.h"

#include <algorithm>

using DeviceModel::DeviceSettings;
using DeviceModel::LineSettings;

namespace {

constexpr qint64 UsPerMs = 1000;

// Outcomes in the order in which one outweighs another for the record of an attempt.
int weight(AttemptOutcome outcome)
{
    switch (outcome) {
    case AttemptOutcome::Silent:
        return 0;
    case AttemptOutcome::Garbled:
        return 1;
    case AttemptOutcome::Short:
        return 2;
    case AttemptOutcome::PortLost:
        return 3;
    case AttemptOutcome::Answered:
        return 4;
    }
    return 0;
}

void raise(Attempt &attempt, AttemptOutcome outcome)
{
    if (weight(outcome) > weight(attempt.outcome))
        attempt.outcome = outcome;
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

int msUntil(qint64 deadlineUs, qint64 nowUs)
{
    return int(std::max<qint64>(0, (deadlineUs - nowUs + UsPerMs - 1) / UsPerMs));
}

} // namespace

DeviceSession::DeviceSession(std::unique_ptr<AbstractSerialLine> line, SteadyClock &clock)
    : m_line(std::move(line))
    , m_clock(clock)
    , m_lastClockUs(clock.nowUs())
{ }

DeviceSession::~DeviceSession()
{
    if (m_line->isOpen())
        trace(QStringLiteral("closed"));
    m_line.reset();
}

qint64 DeviceSession::now()
{
    const qint64 clockUs = m_clock.nowUs();
    if (clockUs < m_lastClockUs)
        m_clockStepsBackUs += m_lastClockUs - clockUs;
    m_lastClockUs = clockUs;
    return clockUs + m_clockStepsBackUs;
}

void DeviceSession::trace(const QString &text) const
{
    qCDebug(lcLink, "%s", qUtf8Printable(portPath() + QStringLiteral(": ") + text));
}

QString DeviceSession::portPath() const
{
    return m_line->portPath();
}

bool DeviceSession::open(const QString &portName)
{
    if (m_line->open(portName)) {
        trace(QStringLiteral("opened"));
        return true;
    }
    trace(QStringLiteral("not opened: ") + m_line->openFailureDescription());
    return false;
}

Attempt *DeviceSession::creditedAttempt() const
{
    if (!m_attempts || m_credited < 0 || m_credited >= m_attempts->size())
        return nullptr;
    return &(*m_attempts)[m_credited];
}

bool DeviceSession::take(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    trace(QStringLiteral("received ") + hex(bytes));
    Attempt *attempt = creditedAttempt();
    if (!attempt) {
        // Before any request went out nothing can be an answer.
        return false;
    }
    attempt->byteCount += bytes.size();
    attempt->firstBytes
        += bytes.left(std::max<qsizetype>(0, Attempt::KeptBytes - attempt->firstBytes.size()));
    raise(*attempt, AttemptOutcome::Garbled);

    m_chunk += bytes;
    if (m_chunk.size() < Frames::ReplyLength)
        return false;
    const QByteArray reply = m_chunk;
    m_chunk.clear();
    if (!Frames::isReplyAccepted(reply))
        return false;

    const Frames::Reply fields = Frames::decodeReply(reply);
    m_accepted = DeviceSettings{attempt->line, fields.address, fields.channel};
    raise(*attempt, AttemptOutcome::Answered);
    m_waiting = false;
    if (m_observer)
        m_observer->replyAccepted(*m_accepted);
    return true;
}

void DeviceSession::closeChunk()
{
    if (m_chunk.isEmpty())
        return;
    if (Attempt *attempt = creditedAttempt(); attempt && Frames::isReplyAccepted(m_chunk))
        raise(*attempt, AttemptOutcome::Short);
    m_chunk.clear();
}

DeviceSession::Watch DeviceSession::watch(int ms)
{
    const qint64 deadline = now() + qint64(ms) * UsPerMs;
    for (qint64 time = now(); time < deadline; time = now()) {
        if (m_stop)
            return Watch::Stopped;
        if (m_line->waitForInput(std::min(PollMs, msUntil(deadline, time)))
            && take(m_line->receive(int(Frames::ReplyLength - m_chunk.size()), 0)))
            return Watch::Accepted;
        if (m_line->isLost())
            return Watch::Lost;
    }
    return Watch::Done;
}

DeviceSession::Watch DeviceSession::listen()
{
    while (now() - m_startUs < ListenUs && m_waiting) {
        if (m_line->waitForInput(PollMs)) {
            m_clock.sleep(ReplyGatherMs);
            // The rest of a reply may take until the window closes plus its own time on the line.
            const int missing = int(Frames::ReplyLength - m_chunk.size());
            const qint64 limit
                = m_startUs + ListenUs + creditedAttempt()->line.characterTimeUs(missing);
            if (!take(m_line->receive(missing, msUntil(limit, now()))))
                closeChunk();
        }
        if (m_line->isLost())
            return Watch::Lost;
        if (m_observer)
            m_observer->listeningPassEnded();
        if (m_stop && m_waiting)
            return Watch::Stopped;
    }
    return m_waiting ? Watch::Done : Watch::Accepted;
}

bool DeviceSession::pause(int ms)
{
    const qint64 deadline = now() + qint64(ms) * UsPerMs;
    for (qint64 time = now(); time < deadline && !m_stop; time = now())
        m_clock.sleep(std::min(PauseStepMs, msUntil(deadline, time)));
    return !m_stop;
}

ReadResult DeviceSession::read(const QList<LineSettings> &candidates)
{
    ReadResult result;
    result.portPath = portPath();
    if (!m_line->isOpen()) {
        result.ending = ReadResult::Ending::PortNotOpened;
        result.openFailure = m_line->openFailureDescription();
        return result;
    }

    m_attempts = &result.attempts;
    m_credited = -1;
    m_chunk.clear();
    m_accepted.reset();
    m_waiting = false;
    const qsizetype count = candidates.size();

    // An attempt whose request did not go out leaves no record.
    const auto endBeforeSending = [&](ReadResult::Ending ending) {
        result.attempts.removeLast();
        result.ending = ending;
    };
    const auto outcome = [&](Watch watched) {
        switch (watched) {
        case Watch::Accepted:
            return ReadResult::Ending::Answered;
        case Watch::Lost:
            return ReadResult::Ending::PortLost;
        case Watch::Stopped:
            return ReadResult::Ending::Stopped;
        case Watch::Done:
            break;
        }
        return ReadResult::Ending::NoAnswer;
    };

    for (qsizetype i = 0; i < count && result.ending == ReadResult::Ending::NoAnswer; ++i) {
        const LineSettings &line = candidates[i];
        result.attempts.append(Attempt{line});
        if (m_observer)
            m_observer->attemptStarted(int(i + 1), int(count), line);
        if (m_stop) {
            endBeforeSending(ReadResult::Ending::Stopped);
            break;
        }

        // Until the next request goes out, what arrives answers the previous one.
        Watch watched = watch(SettleMs);
        if (watched == Watch::Done) {
            m_line->configure(line);
            trace(QStringLiteral("line ") + line.toString());
            watched = watch(SettleMs);
        }
        if (watched == Watch::Lost) {
            raise(result.attempts.last(), AttemptOutcome::PortLost);
            result.ending = ReadResult::Ending::PortLost;
            break;
        }
        if (watched != Watch::Done) {
            endBeforeSending(outcome(watched));
            break;
        }
        closeChunk();

        const QByteArray request = Frames::readRequest();
        const qint64 sent = m_line->send(request);
        trace(QStringLiteral("sent ") + hex(request.left(sent)));
        m_credited = i;
        m_startUs = now();
        m_waiting = true;
        if (m_line->isLost())
            watched = Watch::Lost;
        else
            watched = listen();
        if (watched == Watch::Lost)
            raise(result.attempts.last(), AttemptOutcome::PortLost);
        result.ending = outcome(watched);
        const Attempt &attempt = result.attempts.last();
        trace(QStringLiteral("attempt %1/%2 at %3: %4, %5 bytes")
                  .arg(i + 1)
                  .arg(count)
                  .arg(line.toString(), outcomeName(attempt.outcome))
                  .arg(attempt.byteCount));
    }
    closeChunk();

    if (result.ending == ReadResult::Ending::Answered) {
        result.device = m_accepted;
        trace(QStringLiteral("answer at %1: address %2, channel %3")
                  .arg(m_accepted->line.toString())
                  .arg(m_accepted->address)
                  .arg(m_accepted->channel));
    } else if (result.ending == ReadResult::Ending::PortLost) {
        trace(QStringLiteral("the port was lost"));
    }
    m_attempts = nullptr;
    m_credited = -1;
    return result;
}

WriteResult DeviceSession::write(const LineSettings &current, const DeviceSettings &target)
{
    WriteResult result;
    result.portPath = portPath();
    // The frame is complete before the port is touched.
    result.target = target;
    result.request = Frames::writeRequest(target);
    if (!m_line->isOpen()) {
        result.ending = WriteResult::Ending::PortNotOpened;
        result.openFailure = m_line->openFailureDescription();
        return result;
    }

    if (!pause(SettleMs)) {
        result.ending = WriteResult::Ending::Stopped;
        return result;
    }
    m_line->configure(current);
    trace(QStringLiteral("line ") + current.toString());
    if (!pause(SettleMs)) {
        result.ending = WriteResult::Ending::Stopped;
        return result;
    }

    const qint64 sent = m_line->send(result.request);
    trace(QStringLiteral("sent ") + hex(result.request.left(sent)));
    // The device takes the request while the port drains; a stop waits for that too.
    m_clock.sleep(WriteDrainMs);
    if (m_line->isLost()) {
        result.ending = WriteResult::Ending::PortLost;
        trace(QStringLiteral("the port was lost"));
    } else if (sent != result.request.size()) {
        result.ending = WriteResult::Ending::SendFailed;
    }
    return result;
}

void DeviceSession::check(WriteResult &result, const DeviceSettings &target, int timeoutMs)
{
    if (result.ending != WriteResult::Ending::Sent)
        return;
    const qint64 deadline = now() + qint64(timeoutMs) * UsPerMs;
    result.check = WriteResult::Check::NoAnswer;
    do {
        const ReadResult read = this->read({target.line});
        result.checkAttempts += read.attempts;
        switch (read.ending) {
        case ReadResult::Ending::Answered:
            result.readBack = read.device;
            result.check = *read.device == target ? WriteResult::Check::Matched
                                                  : WriteResult::Check::Mismatched;
            return;
        case ReadResult::Ending::PortLost:
        case ReadResult::Ending::PortNotOpened:
            result.check = WriteResult::Check::PortLost;
            return;
        case ReadResult::Ending::Stopped:
            result.check = WriteResult::Check::Stopped;
            return;
        case ReadResult::Ending::NoAnswer:
            break;
        }
    } while (now() < deadline);
}
