/*
 * Runs a read, a write or a check on one serial port and records what each attempt met. Reads and
 * checks share scan(), which asks a function for the next line settings, sends a request and
 * listens. All bytes it receives pass through take(), which credits them to the attempt whose
 * request went out last and feeds them to the framer until a reply completes. A write only sends,
 * and check() then reads back into the same result. The port has to be opened first, and the first
 * operation afterwards uses up the open's start time and its note of a removed lock.
 */
#include "link/DeviceSession.h"

#include "link/Frames.h"
#include "link/ValueText.h"
#include "utils/Trace.h"

#include <algorithm>
#include <utility>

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
    case AttemptOutcome::Flooded:
        return 3;
    case AttemptOutcome::PortLost:
        return 4;
    case AttemptOutcome::Answered:
        return 5;
    }
    return 0;
}

// Outcomes only climb. Noise followed by a reply takes an attempt from Silent through Garbled to
// Answered, and a later, lighter outcome cannot pull it down again.
void raise(Attempt &attempt, AttemptOutcome outcome)
{
    if (weight(outcome) > weight(attempt.outcome))
        attempt.outcome = outcome;
}

int msUntil(qint64 deadlineUs, qint64 nowUs)
{
    // Rounded up so that a remainder below a millisecond still sleeps: 1 us left gives 1 ms, where
    // 0 would make the waiting loops spin. A deadline already passed gives 0.
    return int(std::max<qint64>(0, (deadlineUs - nowUs + UsPerMs - 1) / UsPerMs));
}

} // namespace

DeviceSession::DeviceSession(std::unique_ptr<AbstractSerialLine> line, SteadyClock &clock)
    : m_line(std::move(line))
    , m_clock(clock)
    , m_lastClockUs(clock.nowUs())
{
    // The line keeps a pointer into this object, so the latch has to outlive it.
    m_line->setStopLatch(&m_stop);
}

DeviceSession::~DeviceSession()
{
    if (m_line->isOpen())
        trace(QStringLiteral("closed"));
    // Members are destroyed in reverse order of declaration, which would end m_stop before m_line.
    // Releasing the line here keeps the latch alive for as long as the line can refer to it.
    m_line.reset();
}

qint64 DeviceSession::now()
{
    // Each step back is added to an offset that is never reduced. Clock readings of 100, 60 and 70
    // therefore return 100, 100 and 110, and deadlines computed earlier stay comparable.
    const qint64 clockUs = m_clock.nowUs();
    if (clockUs < m_lastClockUs)
        m_clockStepsBackUs += m_lastClockUs - clockUs;
    m_lastClockUs = clockUs;
    return clockUs + m_clockStepsBackUs;
}

bool DeviceSession::tracing()
{
    return lcLink().isDebugEnabled();
}

void DeviceSession::trace(const QString &text) const
{
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    qCDebug(lcLink, "%s", qUtf8Printable(m_port.shownName() + QStringLiteral(": ") + text));
}

void DeviceSession::traceReceived(const QByteArray &bytes)
{
    const qint64 before = m_receivedSinceRequest;
    // Counted even while tracing is off, so the limit still refers to the whole request if tracing
    // is turned on midway.
    m_receivedSinceRequest += bytes.size();
    if (!tracing() || before > Attempt::FloodBytes)
        return;
    const qsizetype shown = std::min<qint64>(bytes.size(), Attempt::FloodBytes - before);
    trace(QStringLiteral("received ") + ValueText::hex(bytes.left(shown)));
    // Reached once per request, because the next call finds the earlier count beyond the limit and
    // returns above.
    if (m_receivedSinceRequest > Attempt::FloodBytes)
        trace(QStringLiteral("more than %1 bytes since the request; the rest are counted, not "
                             "traced")
                  .arg(Attempt::FloodBytes));
}

OpenFailure DeviceSession::openFailure() const
{
    // Without a valid stop, open() returned before it called the line, so the line has no failure
    // of this open to report and one is built here.
    if (!m_noStop)
        return m_line->openFailure();
    OpenFailure failure;
    failure.kind = OpenFailure::Kind::TooManyFiles;
    failure.systemText = QStringLiteral("No descriptor left for the stop");
    return failure;
}

bool DeviceSession::open(const PortAddress &port)
{
    m_port = port;
    // Every wait sleeps on the stop: without it none could be ended, so the port stays shut.
    m_noStop = !m_stop.isValid();
    if (m_noStop) {
        trace(QStringLiteral("not opened: ") + traceText(openFailure()));
        return false;
    }
    m_openBeganUs = now();
    if (m_line->open(port)) {
        m_removedLock = m_line->removedLock();
        if (m_removedLock)
            trace(QStringLiteral("removed the stale lock file %1").arg(m_removedLock->path));
        trace(QStringLiteral("opened"));
        return true;
    }
    m_openBeganUs = -1;
    trace(QStringLiteral("not opened: ") + traceText(m_line->openFailure()));
    return false;
}

int DeviceSession::settleMs()
{
    if (m_openBeganUs < 0)
        return SettleMs;
    // Counted from the start of the open to this call, with whatever passed in between. 180 ms
    // leave 320 ms to wait, and 700 ms leave none. Clearing the start afterwards lets the open
    // shorten one wait only.
    const qint64 openedInMs = (now() - m_openBeganUs) / UsPerMs;
    m_openBeganUs = -1;
    return int(std::clamp<qint64>(SettleMs - openedInMs, 0, SettleMs));
}

Attempt *DeviceSession::creditedAttempt() const
{
    if (!m_attempts || m_credited < 0 || m_credited >= m_attempts->size())
        return nullptr;
    // Looked up by index at each use, since appending the next attempt can move the list's
    // elements and would leave a stored pointer dangling.
    return &(*m_attempts)[m_credited];
}

bool DeviceSession::take(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    traceReceived(bytes);
    Attempt *attempt = creditedAttempt();
    if (!attempt) {
        // Before any request went out nothing can be an answer.
        return false;
    }
    // The count before this chunk tells an attempt that had already flooded, whose bytes are only
    // counted, from one that crosses the limit now.
    const qint64 before = attempt->byteCount;
    attempt->byteCount += bytes.size();
    attempt->firstBytes
        += bytes.left(std::max<qsizetype>(0, Attempt::KeptBytes - attempt->firstBytes.size()));
    // Any byte makes the attempt at least Garbled. What follows can only raise it further.
    raise(*attempt, AttemptOutcome::Garbled);
    if (before > Attempt::FloodBytes)
        return false;
    if (attempt->byteCount > Attempt::FloodBytes) {
        // Whatever these bytes hold, no reply is taken from among them.
        raise(*attempt, AttemptOutcome::Flooded);
        // Drops a partly received reply, which can no longer be completed because later chunks for
        // this attempt return before they reach the framer.
        m_framer.clear();
        trace(
            QStringLiteral("flooded: more than %1 bytes without a reply").arg(Attempt::FloodBytes));
        return false;
    }

    const ReplyFramer::Taken taken = m_framer.take(bytes);
    if (!taken.garbled.isEmpty() && tracing())
        trace(QStringLiteral("garbled ") + ValueText::hex(taken.garbled));
    if (!taken.reply)
        return false;

    const Frames::Reply fields = Frames::decodeReply(*taken.reply);
    // The line is that of the credited attempt, not of the one being prepared. A reply that comes
    // during the waits of attempt 3 is reported at the settings of attempt 2.
    m_accepted = DeviceSettings{attempt->line, fields.address, fields.channel};
    raise(*attempt, AttemptOutcome::Answered);
    // Ends the loop in listen(), which runs only while a reply is awaited.
    m_waiting = false;
    if (m_observer)
        m_observer->replyAccepted(*m_accepted);
    return true;
}

void DeviceSession::closeAttempt()
{
    // Has to run while m_credited still names the attempt that the framer's bytes belong to.
    // Called after the index moved on, it would mark the wrong attempt Short.
    if (Attempt *attempt = creditedAttempt(); attempt && m_framer.holdsCutReply())
        raise(*attempt, AttemptOutcome::Short);
    m_framer.clear();
}

DeviceSession::Watch DeviceSession::watch(int ms)
{
    const qint64 deadline = now() + qint64(ms) * UsPerMs;
    for (qint64 time = now(); time < deadline; time = now()) {
        if (m_stop.isSet())
            return Watch::Stopped;
        // Acceptance is looked at before loss, so a reply completed by the last bytes of a
        // vanishing port still counts.
        if (m_line->waitForInput(msUntil(deadline, time)) && take(m_line->receive(ReceiveChunk, 0)))
            return Watch::Accepted;
        if (m_line->isLost())
            return Watch::Lost;
    }
    // A wait of 0 ms, which settleMs() can return after a slow open, never enters the loop, so the
    // stop has to be looked at here too.
    return m_stop.isSet() ? Watch::Stopped : Watch::Done;
}

DeviceSession::Watch DeviceSession::listen()
{
    // The window runs from the moment noted after the send, not from this call.
    const qint64 end = m_startUs + ListenUs;
    for (qint64 time = now(); time < end && m_waiting; time = now()) {
        if (m_line->waitForInput(msUntil(end, time)) && !m_stop.isSet()) {
            // A reply's bytes come together; what is missing yet is taken in the next waits,
            // and after the window by the waits that follow it.
            m_clock.sleep(ReplyGatherMs, m_stop);
            take(m_line->receive(ReceiveChunk, 0));
        }
        if (m_line->isLost())
            return Watch::Lost;
        // A reply taken in this same round wins over a stop that was set meanwhile.
        if (m_stop.isSet() && m_waiting)
            return Watch::Stopped;
    }
    return m_waiting ? Watch::Done : Watch::Accepted;
}

bool DeviceSession::pause(int ms)
{
    const qint64 deadline = now() + qint64(ms) * UsPerMs;
    // The deadline is checked again after each sleep, so one that ends early is continued. Unlike
    // watch(), this leaves incoming bytes unread.
    for (qint64 time = now(); time < deadline && !m_stop.isSet(); time = now())
        m_clock.sleep(msUntil(deadline, time), m_stop);
    return !m_stop.isSet();
}

ReadResult DeviceSession::read(const QList<LineSettings> &candidates)
{
    // A line fixed elsewhere answers at the same settings whatever is tried: one try tells.
    const qsizetype count
        = m_line->setsLine() ? candidates.size() : std::min<qsizetype>(1, candidates.size());
    // The candidates are captured by reference, which holds because scan() calls the function only
    // before it returns.
    return scan(
        [&candidates, count](qsizetype index) -> std::optional<LineSettings> {
            if (index < count)
                return candidates[index];
            return std::nullopt;
        },
        int(count));
}

ReadResult DeviceSession::scan(const NextLine &next, int count)
{
    ReadResult result;
    result.port = m_port;
    // Moved out rather than copied, so only the first result after the open mentions the lock.
    result.removedLock = std::exchange(m_removedLock, std::nullopt);
    result.lineFixed = !m_line->setsLine();
    if (!m_line->isOpen()) {
        result.ending = ReadResult::Ending::PortNotOpened;
        result.openFailure = openFailure();
        return result;
    }

    // Lets take() reach the attempts of this local result. The pointer must not outlast the scan
    // and is cleared before the return.
    m_attempts = &result.attempts;
    m_credited = -1;
    m_receivedSinceRequest = 0;
    m_framer.clear();
    m_accepted.reset();
    m_waiting = false;

    // An attempt whose request did not go out leaves no record.
    const auto endBeforeSending = [&](ReadResult::Ending ending) {
        // Only the newest record goes. The credited attempt is the one before it, so m_credited
        // stays a valid index.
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

    std::optional<LineSettings> nextLine = next(0);
    // NoAnswer doubles as the sign to go on: any other ending stops the loop, as does a missing
    // next line.
    for (qsizetype i = 0; nextLine && result.ending == ReadResult::Ending::NoAnswer; ++i) {
        const LineSettings line = *nextLine;
        result.attempts.append(Attempt{line});
        if (m_observer)
            m_observer->attemptStarted(int(i + 1), count, line);
        if (m_stop.isSet()) {
            endBeforeSending(ReadResult::Ending::Stopped);
            break;
        }

        // Until the next request goes out, what arrives answers the previous one.
        Watch watched = watch(settleMs());
        // The port is switched only after the first settle and then settles again, so a request
        // that gets no answer has 345.6 ms of listening plus 2 x 500 ms, about 1.35 s in all,
        // before the next one goes out.
        if (watched == Watch::Done) {
            m_line->configure(line);
            trace(QStringLiteral("line ") + line.toString());
            // Loss is tested before the configure failure, so a port that is gone is reported as
            // lost and not as a line that could not be set.
            if (m_line->isLost()) {
                watched = Watch::Lost;
            } else if (const LineFailure failure = m_line->configureFailure(); failure.failed()) {
                trace(QStringLiteral("line not set: ") + traceText(failure));
                result.lineFailure = failure;
                endBeforeSending(ReadResult::Ending::LineNotSet);
                break;
            } else {
                watched = watch(SettleMs);
            }
        }
        if (watched == Watch::Lost) {
            raise(result.attempts.last(), AttemptOutcome::PortLost);
            result.ending = ReadResult::Ending::PortLost;
            break;
        }
        if (watched != Watch::Done) {
            // An acceptance here belongs to the previous request. The attempt being prepared is
            // dropped from the record, and the scan ends as Answered.
            endBeforeSending(outcome(watched));
            break;
        }
        // Closes the previous attempt before the index moves on, so the new one starts with an
        // empty framer.
        closeAttempt();

        const QByteArray request = Frames::readRequest();
        const qint64 sent = m_line->send(request);
        trace(QStringLiteral("sent ") + ValueText::hex(request.left(sent)));
        m_receivedSinceRequest = 0;
        // From here on received bytes belong to this attempt.
        m_credited = i;
        m_startUs = now();
        m_waiting = true;
        if (m_line->isLost())
            watched = Watch::Lost;
        else
            watched = listen();
        if (watched == Watch::Done) {
            // Asked only after the listening window, so a check compares its deadline with the
            // time at which another attempt would really begin.
            nextLine = next(i + 1);
            // No request follows: the attempt is given the time the next one's waits would
            // have given it.
            if (!nextLine)
                watched = watch(2 * SettleMs);
        }
        if (watched == Watch::Lost)
            raise(result.attempts.last(), AttemptOutcome::PortLost);
        // Done becomes NoAnswer, which lets the loop go on with the line fetched above.
        result.ending = outcome(watched);
        const Attempt &attempt = result.attempts.last();
        trace(QStringLiteral("attempt %1 at %2: %3, %4 bytes")
                  .arg(count > 0 ? QStringLiteral("%1/%2").arg(i + 1).arg(count)
                                 : QString::number(i + 1),
                       line.toString(), outcomeName(attempt.outcome))
                  .arg(attempt.byteCount));
    }
    // The last attempt has no successor to close it, so a reply cut off at the end is recorded
    // here.
    closeAttempt();

    if (result.ending == ReadResult::Ending::Answered) {
        // Answered arises only from an accepted reply, and take() fills m_accepted before it
        // reports one, so the value is present.
        result.device = m_accepted;
        trace(QStringLiteral("answer at %1: address %2, channel %3")
                  .arg(m_accepted->line.toString())
                  .arg(m_accepted->address)
                  .arg(m_accepted->channel));
    } else if (result.ending == ReadResult::Ending::PortLost) {
        result.lossCause = m_line->lossCause();
        trace(QStringLiteral("the port was lost"));
    }
    m_attempts = nullptr;
    m_credited = -1;
    return result;
}

WriteResult DeviceSession::write(const LineSettings &current, const DeviceSettings &target)
{
    WriteResult result;
    result.port = m_port;
    result.removedLock = std::exchange(m_removedLock, std::nullopt);
    result.lineFixed = !m_line->setsLine();
    // The frame is complete before the port is touched.
    result.target = target;
    result.request = Frames::writeRequest(target);
    // Tested before the port's state, so an impossible target is reported as OutOfRange even when
    // the port is not open.
    if (result.request.isEmpty()) {
        // Settings the device cannot hold are refused, never wrapped into the request's bytes.
        trace(QStringLiteral("not written: address %1, channel %2 at %3 are not the device's")
                  .arg(target.address)
                  .arg(target.channel)
                  .arg(target.line.toString()));
        result.ending = WriteResult::Ending::OutOfRange;
        return result;
    }
    if (!m_line->isOpen()) {
        result.ending = WriteResult::Ending::PortNotOpened;
        result.openFailure = openFailure();
        return result;
    }

    // Stops are honoured in the two pauses before the send. Once the request is on its way, the
    // stop is not looked at again in this method.
    if (!pause(settleMs())) {
        result.ending = WriteResult::Ending::Stopped;
        return result;
    }
    m_line->configure(current);
    trace(QStringLiteral("line ") + current.toString());
    if (m_line->isLost()) {
        result.ending = WriteResult::Ending::PortLost;
        result.lossCause = m_line->lossCause();
        trace(QStringLiteral("the port was lost"));
        return result;
    }
    if (const LineFailure failure = m_line->configureFailure(); failure.failed()) {
        trace(QStringLiteral("line not set: ") + traceText(failure));
        result.ending = WriteResult::Ending::LineNotSet;
        result.lineFailure = failure;
        return result;
    }
    if (!pause(SettleMs)) {
        result.ending = WriteResult::Ending::Stopped;
        return result;
    }

    const qint64 sent = m_line->send(result.request);
    trace(QStringLiteral("sent ") + ValueText::hex(result.request.left(sent)));
    // The device takes the request while the port drains; a stop waits for that too.
    m_clock.sleep(WriteDrainMs);
    // Loss is reported ahead of a short send, since a port that vanished can be the reason why
    // fewer bytes went out. With neither, the ending keeps its initial value.
    if (m_line->isLost()) {
        result.ending = WriteResult::Ending::PortLost;
        result.lossCause = m_line->lossCause();
        trace(QStringLiteral("the port was lost"));
    } else if (sent != result.request.size()) {
        result.ending = WriteResult::Ending::SendFailed;
    }
    return result;
}

void DeviceSession::check(WriteResult &result, const DeviceSettings &target, int timeoutMs)
{
    // Only a request that went out whole is worth reading back. Any other ending leaves the result
    // as it was.
    if (result.ending != WriteResult::Ending::Sent)
        return;
    // The deadline only keeps new attempts from starting. With 5000 ms and no answers, an attempt
    // ends its window about every 1345.6 ms, so the fourth ends near 5382 ms, no fifth follows,
    // and the final 1000 ms of waiting bring the check to about 6.4 s.
    const qint64 deadline = now() + qint64(timeoutMs) * UsPerMs;
    // One scan of read-backs: a late answer to one is taken during the next one's waits, and
    // after the last the scan listens on as after any read.
    const ReadResult read = scan(
        [&](qsizetype index) -> std::optional<LineSettings> {
            // The first attempt is made whatever the timeout, so even 0 ms gives one read-back.
            if (index == 0 || now() < deadline)
                return target.line;
            return std::nullopt;
        },
        0);
    // Appended, so a second check on the same result keeps the attempts of the first.
    result.checkAttempts += read.attempts;
    switch (read.ending) {
    case ReadResult::Ending::Answered:
        result.readBack = read.device;
        // Each read-back is made at the target's own line and reported with it, so the address and
        // the channel decide the comparison.
        result.check
            = *read.device == target ? WriteResult::Check::Matched : WriteResult::Check::Mismatched;
        break;
    case ReadResult::Ending::PortLost:
    // A port found closed at this point is counted as lost, because the request had already gone
    // out through it.
    case ReadResult::Ending::PortNotOpened:
        result.check = WriteResult::Check::PortLost;
        result.lossCause = read.lossCause;
        break;
    case ReadResult::Ending::Stopped:
        result.check = WriteResult::Check::Stopped;
        break;
    case ReadResult::Ending::NoAnswer:
        result.check = WriteResult::Check::NoAnswer;
        break;
    case ReadResult::Ending::LineNotSet:
        result.check = WriteResult::Check::LineNotSet;
        result.lineFailure = read.lineFailure;
        break;
    }
}
