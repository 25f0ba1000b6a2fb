#include "DeviceSimulator.h"

#include "Frames.h"
#include "KernelLine.h"
#include "ValueText.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Devsim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ReadChunk = 4096;
// Where the system cannot tell when the terminal side is opened, it is looked at this often
// while no program has it open.
constexpr int AwayPollMs = 10;
constexpr int PtsNameLength = 128;
// Enough of a long burst to recognise it in a log line.
constexpr int LoggedBytesLimit = 64;
const QString LateKey = QStringLiteral("late");
const QString GlitchKey = QStringLiteral("glitch");
const QString NoiseKey = QStringLiteral("noise");
const QString HangupKey = QStringLiteral("hangup");
const QString IgnoreWritesKey = QStringLiteral("ignore-writes");

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

std::optional<Mode> Mode::parse(const QString &text)
{
    static const QList<std::pair<QString, Kind>> plain = {
        {QStringLiteral("ok"), Kind::Ok},
        {QStringLiteral("silent"), Kind::Silent},
        {QStringLiteral("wrong-marker"), Kind::WrongMarker},
        {QStringLiteral("short"), Kind::Short},
        {NoiseKey, Kind::Noise},
        {IgnoreWritesKey, Kind::IgnoreWrites},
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
    const int value = text.mid(equals + 1).toInt(&isNumber);
    if (!isNumber || value < 0)
        return std::nullopt;
    for (const auto &[name, kind] : withValue) {
        if (text.left(equals) == name)
            return Mode{kind, value};
    }
    return std::nullopt;
}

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

DeviceSimulator::DeviceSimulator(const DeviceSettings &settings, const Mode &mode)
    : m_settings(settings)
    , m_mode(mode)
{ }

DeviceSimulator::~DeviceSimulator()
{
    stop();
}

bool DeviceSimulator::start(QString *errorText)
{
    const auto fail = [&](const QString &step) {
        if (errorText)
            *errorText = QStringLiteral("%1: %2").arg(step, systemText(errno));
        stop();
        return false;
    };

    m_masterFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_masterFd < 0)
        return fail(QStringLiteral("Cannot create a pseudo-terminal"));
    char name[PtsNameLength] = {};
    if (::grantpt(m_masterFd) != 0 || ::unlockpt(m_masterFd) != 0
        || ::ptsname_r(m_masterFd, name, sizeof name) != 0)
        return fail(QStringLiteral("Cannot prepare the pseudo-terminal"));
    m_portPath = QString::fromLocal8Bit(name);

    // A raw line until the program sets its own, so nothing is echoed back to the device. The
    // master side reads and sets the terminal side's settings.
    termios raw = {};
    if (::tcgetattr(m_masterFd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(m_masterFd, TCSANOW, &raw);
    }
    // Without it the device still works, looking for the program every AwayPollMs.
    m_openingsFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_openingsFd >= 0 && ::inotify_add_watch(m_openingsFd, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(m_openingsFd);
        m_openingsFd = -1;
    }
    m_programAway = false;

    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(QStringLiteral("Cannot create a pipe"));

    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void DeviceSimulator::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_masterFd, &m_openingsFd, &m_wakeFds[0], &m_wakeFds[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void DeviceSimulator::setMode(const Mode &mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
    m_framesSeen = 0;
}

DeviceSettings DeviceSimulator::settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

QList<FrameRecord> DeviceSimulator::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void DeviceSimulator::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

bool DeviceSimulator::waitForFrames(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_framesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return m_records.size() >= count; });
}

void DeviceSimulator::setLogSink(std::function<void(const QString &)> sink)
{
    std::lock_guard lock(m_mutex);
    m_logSink = std::move(sink);
}

void DeviceSimulator::inject(const QByteArray &bytes, int delayMs)
{
    {
        std::lock_guard lock(m_mutex);
        queueOutput(bytes, delayMs);
    }
    wake();
}

int DeviceSimulator::queuedTowardProgram() const
{
    std::lock_guard lock(m_mutex);
    if (m_masterFd < 0)
        return 0;
    const int terminal = ::open(QFile::encodeName(m_portPath).constData(),
                                O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0)
        return 0;
    int queued = 0;
    if (::ioctl(terminal, FIONREAD, &queued) != 0)
        queued = 0;
    ::close(terminal);
    return queued;
}

bool DeviceSimulator::hungUp() const
{
    std::lock_guard lock(m_mutex);
    return m_hungUp;
}

void DeviceSimulator::run()
{
    char buffer[ReadChunk];
    for (;;) {
        int timeoutMs = -1;
        bool outputDue = false;
        int masterFd = -1;
        int openingsFd = -1;
        bool programAway = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            masterFd = m_masterFd;
            openingsFd = m_openingsFd;
            programAway = m_programAway;
            if (!m_frame.isEmpty())
                timeoutMs = msUntil(m_lastByte + std::chrono::milliseconds(FrameGapMs));
            if (!m_output.empty()) {
                outputDue = m_output.front().due <= Clock::now();
                const int outputMs = outputDue ? -1 : msUntil(m_output.front().due);
                if (outputMs >= 0)
                    timeoutMs = timeoutMs < 0 ? outputMs : std::min(timeoutMs, outputMs);
            }
        }

        if (programAway && openingsFd < 0)
            timeoutMs = timeoutMs < 0 ? AwayPollMs : std::min(timeoutMs, AwayPollMs);
        pollfd fds[3]
            = {{m_wakeFds[0], POLLIN, 0},
               {openingsFd, POLLIN, 0},
               {programAway ? -1 : masterFd, short(POLLIN | (outputDue ? POLLOUT : 0)), 0}};
        ::poll(fds, 3, timeoutMs);
        if (fds[0].revents & POLLIN) {
            while (::read(m_wakeFds[0], buffer, sizeof buffer) > 0) { }
        }

        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        if (m_openingsFd >= 0 && (fds[1].revents & POLLIN))
            noticeOpenings();
        else if (programAway && m_openingsFd < 0)
            m_programAway = false;
        if (m_masterFd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            readFromProgram(buffer, sizeof buffer);
        if (!m_frame.isEmpty()
            && Clock::now() >= m_lastByte + std::chrono::milliseconds(FrameGapMs))
            handleFrame();
        flushDueOutput();
    }
}

// Bytes the program sent are read even after it closed the port; only then does this side
// report the hang-up (EIO) that means no program has the port open.
void DeviceSimulator::readFromProgram(char *buffer, size_t size)
{
    const ssize_t count = ::read(m_masterFd, buffer, size);
    if (count <= 0) {
        if (count == 0 || errno == EIO)
            m_programAway = true;
        return;
    }
    for (ssize_t i = 0; i < count; ++i) {
        if (m_frame.isEmpty()) {
            // The program set the line before sending; this is what the bytes came under.
            m_frameTime = QDateTime::currentDateTime();
            m_frameLine = currentLine();
        }
        m_frame.append(buffer[i]);
        m_lastByte = Clock::now();
        if (m_frame.size() == Frames::WriteRequestLength)
            handleFrame();
    }
}

// Any opening or closing of the terminal side: look at the line again. A close that left no
// program on it shows as a hang-up once more, and the device waits for the next opening.
void DeviceSimulator::noticeOpenings()
{
    char events[ReadChunk];
    while (::read(m_openingsFd, events, sizeof events) > 0) { }
    m_programAway = false;
}

void DeviceSimulator::handleFrame()
{
    FrameRecord record = judge(m_frame, m_frameLine);
    record.time = m_frameTime;
    m_frame.clear();

    ++m_framesSeen;
    if (m_mode.kind == Mode::Kind::Hangup && m_framesSeen >= m_mode.value) {
        record.sent.clear();
        record.note += QStringLiteral("; the line goes dead");
        hangUp();
    } else {
        queueOutput(record.sent, m_mode.kind == Mode::Kind::Late ? m_mode.value : 0);
    }

    if (m_logSink)
        m_logSink(record.logLine());
    m_records.append(record);
    m_framesChanged.notify_all();
}

FrameRecord judgeFrame(const QByteArray &bytes, const ObservedLine &line, DeviceSettings &settings,
                       const Mode &mode)
{
    FrameRecord record;
    record.bytes = bytes;
    record.line = line;
    const QString ownLine = settings.line.toString();
    const bool onOwnLine = line.text() == ownLine;

    if (Frames::isReadRequest(bytes) && !onOwnLine) {
        record.note = QStringLiteral("read request; the device listens at %1").arg(ownLine);
    } else if (Frames::isReadRequest(bytes)) {
        QByteArray reply
            = Frames::reply(settings.address, settings.channel, DeviceSimulator::ReplyTrailer);
        record.action = FrameRecord::Action::Answered;
        switch (mode.kind) {
        case Mode::Kind::Silent:
            record.action = FrameRecord::Action::Silent;
            reply.clear();
            break;
        case Mode::Kind::WrongMarker:
            reply[1] = DeviceSimulator::WrongMarker1;
            break;
        case Mode::Kind::Short:
            reply.truncate(DeviceSimulator::ShortReplyLength);
            break;
        case Mode::Kind::Glitch:
            reply.prepend(QByteArray(mode.value, DeviceSimulator::GlitchByte));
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
        if (fields.formatIndex >= int(DeviceModel::Formats.size())
            || fields.speedIndex >= int(DeviceModel::Speeds.size())) {
            record.action = FrameRecord::Action::Rejected;
            record.note = QStringLiteral("write request with format index %1, speed index %2")
                              .arg(fields.formatIndex)
                              .arg(fields.speedIndex);
        } else {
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

FrameRecord DeviceSimulator::judge(const QByteArray &bytes, const ObservedLine &line)
{
    FrameRecord record = judgeFrame(bytes, line, m_settings, m_mode);
    // Noise rides on the line whatever the device makes of the frame.
    if (m_mode.kind == Mode::Kind::Noise)
        record.sent.prepend(noiseBytes(m_mode.value));
    return record;
}

// Random but repeatable bytes that never contain a reply marker, so noise alone is never
// taken for an answer.
QByteArray DeviceSimulator::noiseBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        m_noiseState ^= m_noiseState << 13;
        m_noiseState ^= m_noiseState >> 17;
        m_noiseState ^= m_noiseState << 5;
        auto value = uint8_t(m_noiseState);
        if (value == Frames::ReplyMarker1 && i > 0 && uint8_t(bytes[i - 1]) == Frames::ReplyMarker0)
            value = 0;
        bytes[i] = char(value);
    }
    return bytes;
}

void DeviceSimulator::queueOutput(const QByteArray &bytes, int delayMs)
{
    if (bytes.isEmpty() || m_masterFd < 0)
        return;
    m_output.push_back({Clock::now() + std::chrono::milliseconds(delayMs), bytes});
}

void DeviceSimulator::flushDueOutput()
{
    while (m_masterFd >= 0 && !m_output.empty() && m_output.front().due <= Clock::now()) {
        QByteArray &bytes = m_output.front().bytes;
        const ssize_t written = ::write(m_masterFd, bytes.constData(), size_t(bytes.size()));
        if (written < 0)
            return; // the line is full; poll says when it drains
        bytes.remove(0, written);
        if (!bytes.isEmpty())
            return;
        m_output.pop_front();
    }
}

void DeviceSimulator::hangUp()
{
    ::close(m_masterFd);
    m_masterFd = -1;
    if (m_openingsFd >= 0)
        ::close(m_openingsFd);
    m_openingsFd = -1;
    m_programAway = false;
    m_output.clear();
    m_hungUp = true;
}

void DeviceSimulator::wake()
{
    if (m_wakeFds[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeFds[1], &byte, 1);
    }
}

ObservedLine DeviceSimulator::currentLine() const
{
    KernelLine line;
    if (m_masterFd < 0 || !readKernelLine(m_masterFd, &line))
        return {};
    const QChar parity = !line.parity ? u'N' : line.parityOdd ? u'O' : u'E';
    return {line.baud, QStringLiteral("%1%2%3").arg(line.dataBits).arg(parity).arg(line.stopBits)};
}

} // namespace Devsim
