/*
 * Simulates the serial device behind a transport that passes bytes in and out. receive gathers
 * bytes into a frame, which ends at the length of a write request or, through endQuietFrame, after
 * a pause; handleFrame then has judgeFrame decide, records the outcome and queues the reply. The
 * transport waits as long as msUntilNextDue says and lets sendDue write what is due. A lineup
 * replaces the device with the next one on timers that the same calls drive. One mutex guards all
 * state: public methods take it, while handleFrame, swapWhenDue, logNow, noiseBytes and
 * queueOutput expect it to be held.
 */
#include "tools/devsim/DeviceCore.h"

#include "link/Frames.h"
#include "link/ValueText.h"

#include <QStringList>

#include <algorithm>

namespace Devsim {

namespace {

using Clock = DeviceCore::Clock;

// Enough of a long burst to recognise it in a log line.
constexpr int LoggedBytesLimit = 64;
// parse and text both use these names, so a mode's text can be parsed back.
const QString LateKey = QStringLiteral("late");
const QString GlitchKey = QStringLiteral("glitch");
const QString NoiseKey = QStringLiteral("noise");
const QString HangupKey = QStringLiteral("hangup");
const QString IgnoreWritesKey = QStringLiteral("ignore-writes");
const QString ServerKeepsLineKey = QStringLiteral("server-keeps-line");
const QString ServerSilentKey = QStringLiteral("server-silent");

// A burst of 100 bytes shows its first 64 and then " ... (100 bytes)".
QString hexText(const QByteArray &bytes)
{
    QString text = ValueText::hex(bytes.left(LoggedBytesLimit));
    if (bytes.size() > LoggedBytesLimit)
        text += QStringLiteral(" ... (%1 bytes)").arg(bytes.size());
    return text;
}

QString actionText(FrameRecord::Action action)
{
    switch (action) {
    case FrameRecord::Action::Answered:
        return QStringLiteral("answered");
    case FrameRecord::Action::Silent:
        return QStringLiteral("kept silent");
    case FrameRecord::Action::Applied:
        return QStringLiteral("applied");
    case FrameRecord::Action::Rejected:
        return QStringLiteral("rejected");
    case FrameRecord::Action::Ignored:
        return QStringLiteral("ignored");
    case FrameRecord::Action::NotAFrame:
        return QStringLiteral("not a frame");
    }
    return {};
}

// The cast drops the fraction, so one is added to keep a wait from ending just before its time:
// 4.3 ms left gives 5. A time at least 1 ms past gives 0.
int msUntil(Clock::time_point when)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now());
    return int(std::max<int64_t>(0, left.count() + 1));
}

} // namespace

DeviceSettings defaultSettings()
{
    return {{19200, DeviceModel::Format::None8N1}, 0, 0};
}

// Tries the plain names first, then name=number. "late=200" gives Late with 200 and "noise" alone
// gets the default count. "late" without a number, "late=-1" and "ok=1" give nullopt.
std::optional<Mode> Mode::parse(const QString &text)
{
    static const QList<std::pair<QString, Kind>> plain = {
        {QStringLiteral("ok"), Kind::Ok},
        {QStringLiteral("silent"), Kind::Silent},
        {QStringLiteral("wrong-marker"), Kind::WrongMarker},
        {QStringLiteral("short"), Kind::Short},
        {NoiseKey, Kind::Noise},
        {IgnoreWritesKey, Kind::IgnoreWrites},
        {ServerKeepsLineKey, Kind::ServerKeepsLine},
        {ServerSilentKey, Kind::ServerSilent},
    };
    for (const auto &[name, kind] : plain) {
        if (text == name)
            return Mode{kind, kind == Kind::Noise ? DefaultNoiseBytes : 0};
    }

    static const QList<std::pair<QString, Kind>> withValue = {{LateKey, Kind::Late},
                                                              {GlitchKey, Kind::Glitch},
                                                              {NoiseKey, Kind::Noise},
                                                              {HangupKey, Kind::Hangup}};
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    bool isNumber = false;
    // An empty, malformed or overflowing number clears isNumber, so "late=" is refused and not
    // read as 0.
    const int value = text.mid(equals + 1).toInt(&isNumber);
    if (!isNumber || value < 0)
        return std::nullopt;
    for (const auto &[name, kind] : withValue) {
        if (text.left(equals) == name)
            return Mode{kind, value};
    }
    return std::nullopt;
}

// Noise always comes out with its count, also when it was given without one; parse takes both
// forms.
QString Mode::text() const
{
    switch (kind) {
    case Kind::Ok:
        return QStringLiteral("ok");
    case Kind::Silent:
        return QStringLiteral("silent");
    case Kind::WrongMarker:
        return QStringLiteral("wrong-marker");
    case Kind::Short:
        return QStringLiteral("short");
    case Kind::Late:
        return QStringLiteral("%1=%2").arg(LateKey).arg(value);
    case Kind::Glitch:
        return QStringLiteral("%1=%2").arg(GlitchKey).arg(value);
    case Kind::Noise:
        return QStringLiteral("%1=%2").arg(NoiseKey).arg(value);
    case Kind::Hangup:
        return QStringLiteral("%1=%2").arg(HangupKey).arg(value);
    case Kind::IgnoreWrites:
        return IgnoreWritesKey;
    case Kind::ServerKeepsLine:
        return ServerKeepsLineKey;
    case Kind::ServerSilent:
        return ServerSilentKey;
    }
    return {};
}

QString FrameRecord::logLine() const
{
    QString text = QStringLiteral("%1  rx %2  line %3  %4")
                       .arg(time.toString(Qt::ISODateWithMs), hexText(bytes), line.text(),
                            actionText(action));
    if (!note.isEmpty())
        text += QStringLiteral(" (%1)").arg(note);
    if (!sent.isEmpty())
        text += QStringLiteral("  tx %1").arg(hexText(sent));
    return text;
}

// Changes settings only for a write it applies; the time is left to the caller. The line is
// checked before the mode, so a frame sent at the wrong settings gets no reply and changes nothing
// in any mode. Late, noise and hangup do not shape the reply here; handleFrame adds them.
FrameRecord judgeFrame(const QByteArray &bytes, const ObservedLine &line, DeviceSettings &settings,
                       const Mode &mode)
{
    FrameRecord record;
    record.bytes = bytes;
    record.line = line;
    const QString ownLine = settings.line.toString();
    // The two lines are compared as text, so both must spell the same settings alike or the device
    // would never recognise its own line.
    const bool onOwnLine = line.text() == ownLine;

    if (Frames::isReadRequest(bytes) && !onOwnLine) {
        record.note = QStringLiteral("read request; the device listens at %1").arg(ownLine);
    } else if (Frames::isReadRequest(bytes)) {
        QByteArray reply
            = Frames::reply(settings.address, settings.channel, DeviceCore::ReplyTrailer);
        record.action = FrameRecord::Action::Answered;
        switch (mode.kind) {
        case Mode::Kind::Silent:
            record.action = FrameRecord::Action::Silent;
            // queueOutput skips empty bytes, so nothing is sent, yet the record still shows the
            // request.
            reply.clear();
            break;
        case Mode::Kind::WrongMarker:
            reply[1] = DeviceCore::WrongMarker1;
            break;
        case Mode::Kind::Short:
            reply.truncate(DeviceCore::ShortReplyLength);
            break;
        case Mode::Kind::Glitch:
            // glitch=2 puts two stray bytes before an otherwise complete reply.
            reply.prepend(QByteArray(mode.value, DeviceCore::GlitchByte));
            break;
        default:
            break;
        }
        record.sent = reply;
        record.note = QStringLiteral("read request; mode %1").arg(mode.text());
    } else if (Frames::isWriteRequest(bytes) && !onOwnLine) {
        record.note = QStringLiteral("write request; the device listens at %1").arg(ownLine);
    } else if (Frames::isWriteRequest(bytes) && mode.kind == Mode::Kind::IgnoreWrites) {
        record.note = QStringLiteral("write request; mode %1").arg(mode.text());
    } else if (Frames::isWriteRequest(bytes)) {
        const Frames::WriteFields fields = Frames::decodeWriteRequest(bytes);
        // Both indexes are checked before anything is stored, so a rejected write leaves line,
        // address and channel as they were. An index equal to the table size is already one too
        // far for the at calls below.
        if (fields.formatIndex >= int(DeviceModel::Formats.size())
            || fields.speedIndex >= int(DeviceModel::Speeds.size())) {
            record.action = FrameRecord::Action::Rejected;
            record.note = QStringLiteral("write request with format index %1, speed index %2")
                              .arg(fields.formatIndex)
                              .arg(fields.speedIndex);
        } else {
            // Takes effect at once: the next frame has to come at the new line to be heard. A
            // write gets no reply, so the program learns the result only by reading back.
            settings.line = {DeviceModel::Speeds.at(fields.speedIndex),
                             DeviceModel::Formats.at(fields.formatIndex)};
            settings.address = fields.address;
            settings.channel = fields.channel;
            record.action = FrameRecord::Action::Applied;
            record.note = QStringLiteral("now at %1, address %2, channel %3")
                              .arg(settings.line.toString())
                              .arg(settings.address)
                              .arg(settings.channel);
        }
    } else {
        record.action = FrameRecord::Action::NotAFrame;
    }
    return record;
}

DeviceCore::DeviceCore(const DeviceSettings &settings, const Mode &mode)
    : m_settings(settings)
    , m_mode(mode)
{ }

void DeviceCore::setMode(const Mode &mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
    // The count starts over with each mode, so hangup=3 means the third frame from here on, not
    // from the start of the run.
    m_framesSeen = 0;
}

Mode DeviceCore::mode() const
{
    std::lock_guard lock(m_mutex);
    return m_mode;
}

DeviceSettings DeviceCore::settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

QList<FrameRecord> DeviceCore::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void DeviceCore::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

// Counts all records since the last clearFrames, not only those that arrive during the wait, so
// enough earlier ones make it return at once. False means that the time ran out. The lock is
// released while waiting, so frames can still come in.
bool DeviceCore::waitForFrames(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_framesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return m_records.size() >= count; });
}

// The sink is called with the mutex held, so it must be quick and must not call back into this
// object.
void DeviceCore::setLogSink(std::function<void(const QString &)> sink)
{
    std::lock_guard lock(m_mutex);
    m_logSink = std::move(sink);
}

// order holds indexes into devices and m_step is a position in order; an empty order leaves the
// line without a device. The first device gets a deadline only if another follows and
// unplugUnwrittenMs is above 0; otherwise it stays until it has been written and read back.
void DeviceCore::setLineup(const Lineup &lineup)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_lineup = lineup;
        m_step = 0;
        m_connected = !lineup.order.isEmpty();
        m_swapDue.reset();
        if (m_connected) {
            m_settings = lineup.devices.value(lineup.order.first());
            if (lineup.order.size() > 1 && lineup.unplugUnwrittenMs > 0)
                m_swapDue = Clock::now() + std::chrono::milliseconds(lineup.unplugUnwrittenMs);
        }
        // Copied under the lock but called after it is released, so the callback may use this
        // object. It is needed because the transport may be waiting on a deadline worked out
        // before the change.
        wake = m_wake;
    }
    if (wake)
        wake();
}

QList<DeviceSettings> DeviceCore::lineupDevices() const
{
    std::lock_guard lock(m_mutex);
    if (!m_lineup)
        return {};
    QList<DeviceSettings> devices = m_lineup->devices;
    // The connected device lives in m_settings and is stored back only when it is taken away, so
    // its entry in the list may be out of date until then.
    if (m_connected)
        devices[m_lineup->order.at(m_step)] = m_settings;
    return devices;
}

// A position in the order, not a device number; -1 also during the gap between two devices.
int DeviceCore::lineupStep() const
{
    std::lock_guard lock(m_mutex);
    return m_connected ? m_step : -1;
}

void DeviceCore::inject(const QByteArray &bytes, int delayMs)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        queueOutput(bytes, delayMs);
        wake = m_wake;
    }
    if (wake)
        wake();
}

bool DeviceCore::hungUp() const
{
    std::lock_guard lock(m_mutex);
    return m_hungUp;
}

void DeviceCore::receive(QByteArrayView bytes, const ObservedLine &line)
{
    std::lock_guard lock(m_mutex);
    for (const char byte : bytes) {
        // Checked for each byte, because a frame completed within this loop may be the one that
        // kills the line.
        if (m_hungUp)
            return;
        if (m_frame.isEmpty()) {
            // The program set the line before sending; this is what the bytes came under.
            m_frameTime = QDateTime::currentDateTime();
            m_frameLine = line;
        }
        m_frame.append(byte);
        m_lastByte = Clock::now();
        // A frame of this length is judged without waiting for a pause, and further bytes of the
        // same call start a new one. Anything shorter is left for endQuietFrame.
        if (m_frame.size() == Frames::WriteRequestLength)
            handleFrame();
    }
}

// To be called whenever the wait given by msUntilNextDue ends, as both the frame pause and the
// device swap depend on it.
void DeviceCore::endQuietFrame()
{
    std::lock_guard lock(m_mutex);
    if (!m_frame.isEmpty() && Clock::now() >= m_lastByte + std::chrono::milliseconds(FrameGapMs))
        handleFrame();
    swapWhenDue();
}

// One deadline serves two steps in turn: when it passes with a device connected, that device is
// taken away and the deadline set to gapMs later; when it passes with none, the next device is
// connected.
void DeviceCore::swapWhenDue()
{
    if (!m_lineup || !m_swapDue || Clock::now() < *m_swapDue)
        return;
    // Cleared first, as the steps below set it again only when something is to follow.
    m_swapDue.reset();
    const bool last = m_step + 1 >= m_lineup->order.size();
    if (m_connected) {
        // Keeps what was written to this device before m_settings is overwritten with the next
        // one's.
        m_lineup->devices[m_lineup->order.at(m_step)] = m_settings;
        m_connected = false;
        // A half-received frame and replies not yet sent go with the device, or the next one would
        // seem to have handled them.
        m_frame.clear();
        m_output.clear();
        logNow(QStringLiteral("device %1 taken away").arg(m_lineup->order.at(m_step) + 1));
        if (!last)
            m_swapDue = Clock::now() + std::chrono::milliseconds(m_lineup->gapMs);
        return;
    }
    ++m_step;
    m_settings = m_lineup->devices.at(m_lineup->order.at(m_step));
    m_connected = true;
    // The new device must itself be written and read back before it is taken away.
    m_writtenUnread = false;
    logNow(QStringLiteral("device %1 connected: %2, address %3, channel %4")
               .arg(m_lineup->order.at(m_step) + 1)
               .arg(m_settings.line.toString())
               .arg(m_settings.address)
               .arg(m_settings.channel));
    if (m_step + 1 < m_lineup->order.size() && m_lineup->unplugUnwrittenMs > 0)
        m_swapDue = Clock::now() + std::chrono::milliseconds(m_lineup->unplugUnwrittenMs);
}

void DeviceCore::logNow(const QString &text)
{
    if (m_logSink)
        m_logSink(QStringLiteral("%1  %2").arg(
            QDateTime::currentDateTime().toString(Qt::ISODateWithMs), text));
}

// The nearest of up to three times: with the frame pause ending in 5 ms, output due in 40 and a
// swap in 300 it gives 5. With nothing to wait for it gives -1.
int DeviceCore::msUntilNextDue() const
{
    std::lock_guard lock(m_mutex);
    int timeoutMs = -1;
    if (!m_frame.isEmpty())
        timeoutMs = msUntil(m_lastByte + std::chrono::milliseconds(FrameGapMs));
    if (m_swapDue) {
        const int swapMs = msUntil(*m_swapDue);
        // -1 stands for no time yet and must not go into min, where it would always win.
        timeoutMs = timeoutMs < 0 ? swapMs : std::min(timeoutMs, swapMs);
    }
    // Output already due waits for the line to take it, not for a time.
    if (!m_output.empty() && m_output.front().due > Clock::now()) {
        const int outputMs = msUntil(m_output.front().due);
        timeoutMs = timeoutMs < 0 ? outputMs : std::min(timeoutMs, outputMs);
    }
    return timeoutMs;
}

bool DeviceCore::outputDue() const
{
    std::lock_guard lock(m_mutex);
    return !m_output.empty() && m_output.front().due <= Clock::now();
}

// Writes due output in order until the line is full or nothing more is due. write runs with the
// mutex held and returns how many bytes it took; the rest stays at the front for the next call.
void DeviceCore::sendDue(const ObservedLine &lineNow,
                         const std::function<qsizetype(QByteArrayView)> &write)
{
    std::lock_guard lock(m_mutex);
    while (!m_output.empty() && m_output.front().due <= Clock::now()) {
        Pending &pending = m_output.front();
        // A reply that left at 19200 while the program has since moved to 9600 would arrive as
        // garbage, so it is replaced by as many noise bytes.
        if (pending.line && *pending.line != lineNow) {
            const QString note
                = QStringLiteral("%1  tx %2 garbled: sent at %3, the program's line is at %4")
                      .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                           hexText(pending.bytes), pending.line->text(), lineNow.text());
            pending.bytes = noiseBytes(int(pending.bytes.size()));
            // With the line cleared, a reply that needs several calls is garbled and logged only
            // once.
            pending.line.reset();
            if (m_logSink)
                m_logSink(note);
        }
        QByteArray &bytes = pending.bytes;
        const qsizetype written = write(bytes);
        if (written <= 0)
            return; // the line is full; the transport says when it drains
        bytes.remove(0, written);
        if (!bytes.isEmpty())
            return;
        m_output.pop_front();
    }
}

void DeviceCore::dropUnjudgedBytes()
{
    std::lock_guard lock(m_mutex);
    m_frame.clear();
}

// Drops only what is due already; a late reply whose time has not come stays queued.
void DeviceCore::dropUnsentOutput()
{
    std::lock_guard lock(m_mutex);
    while (!m_output.empty() && m_output.front().due <= Clock::now())
        m_output.pop_front();
}

void DeviceCore::logEvent(const QString &text)
{
    std::lock_guard lock(m_mutex);
    logNow(text);
}

void DeviceCore::setWake(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

// Runs with the mutex held once a frame is complete. The order matters: the frame is judged first,
// since the swap, the noise and the hangup build on its record, and the reply is queued last.
// Without a device the frame is still logged and recorded, but it is not judged and does not count
// towards a hangup.
void DeviceCore::handleFrame()
{
    if (!m_connected) {
        FrameRecord record;
        record.bytes = m_frame;
        record.line = m_frameLine;
        record.time = m_frameTime;
        record.note = QStringLiteral("no device on the line");
        m_frame.clear();
        if (m_logSink)
            m_logSink(record.logLine());
        m_records.append(record);
        m_framesChanged.notify_all();
        return;
    }
    // A copy, so that ignoring writes applies to this device alone. The checks for noise, late and
    // hangup below use m_mode and still work for it.
    Mode mode = m_mode;
    if (m_lineup && m_lineup->ignoringWrites.contains(m_lineup->order.value(m_step)))
        mode.kind = Mode::Kind::IgnoreWrites;
    FrameRecord record = judgeFrame(m_frame, m_frameLine, m_settings, mode);
    // A technician takes a written device away once it has been read back, and connects the
    // next one; the last one stays.
    if (record.action == FrameRecord::Action::Applied)
        m_writtenUnread = true;
    // Only a read that was really answered counts as the read back; one kept silent does not. The
    // deadline set here replaces one left from unplugUnwrittenMs.
    if (record.action == FrameRecord::Action::Answered && m_writtenUnread && m_lineup
        && m_step + 1 < m_lineup->order.size()) {
        m_writtenUnread = false;
        m_swapDue = Clock::now() + std::chrono::milliseconds(m_lineup->unplugAfterWriteMs);
    }
    // Noise rides on the line whatever the device makes of the frame.
    if (m_mode.kind == Mode::Kind::Noise)
        record.sent.prepend(noiseBytes(m_mode.value));
    record.time = m_frameTime;
    m_frame.clear();

    ++m_framesSeen;
    // With hangup=3 the first two frames are handled as usual and the third ends the line. A write
    // in that third frame has already been applied by judgeFrame; only the output is lost.
    if (m_mode.kind == Mode::Kind::Hangup && m_framesSeen >= m_mode.value) {
        record.sent.clear();
        record.note += QStringLiteral("; the line goes dead");
        m_output.clear();
        m_hungUp = true;
    } else {
        // The device sends at the settings the frame came under, which are its own when it
        // answers.
        queueOutput(record.sent, m_mode.kind == Mode::Kind::Late ? m_mode.value : 0, record.line);
    }

    if (m_logSink)
        m_logSink(record.logLine());
    // Appended before the notification, because waitForFrames checks the number of records when it
    // wakes.
    m_records.append(record);
    m_framesChanged.notify_all();
}

// Random but repeatable bytes that never contain a reply marker, so noise alone is never
// taken for an answer; a garbled answer is made of them too.
QByteArray DeviceCore::noiseBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        // An xorshift step: the same starting state gives the same bytes each time, and a state of
        // zero would stay zero for good.
        m_noiseState ^= m_noiseState << 13;
        m_noiseState ^= m_noiseState >> 17;
        m_noiseState ^= m_noiseState << 5;
        auto value = uint8_t(m_noiseState);
        // Only the second marker byte right after the first is replaced, which breaks the pair;
        // either byte alone may occur.
        if (value == Frames::ReplyMarker1 && i > 0 && uint8_t(bytes[i - 1]) == Frames::ReplyMarker0)
            value = 0;
        bytes[i] = char(value);
    }
    return bytes;
}

// Entries go out in the order they were queued, not by due time, as only the front is looked at.
// Bytes injected without delay behind a reply that is 500 ms late therefore wait for it. A line
// passed along lets sendDue garble the bytes if the program has changed its settings by then.
void DeviceCore::queueOutput(const QByteArray &bytes, int delayMs,
                             const std::optional<ObservedLine> &line)
{
    if (bytes.isEmpty() || m_hungUp)
        return;
    m_output.push_back({Clock::now() + std::chrono::milliseconds(delayMs), bytes, line});
}

} // namespace Devsim
