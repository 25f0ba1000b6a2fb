#pragma once

#include "link/DeviceModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// The configuration device itself, whatever line it sits on: it gathers the bytes a program
// sends into frames, judges each by the line settings it came under, and keeps what it answers
// until it is due. A transport (a pseudo-terminal, a device server on a socket) feeds it and
// carries its answers.
namespace Devsim {

// How a frame travelled, as the line was set: speed and character format ("8E1", "8N1", but
// also "8O1", "8N2"... that the device does not know).
struct ObservedLine
{
    int baud = 0;
    QString format;

    QString text() const { return QStringLiteral("%1 %2").arg(baud).arg(format); }
    bool operator==(const ObservedLine &) const = default;
};

using DeviceModel::DeviceSettings;

// The simulated device's settings when none are given: 19200 8N1, address 0, channel 0.
DeviceSettings defaultSettings();

// How the device answers a read request it accepts, or how the device server in front of it
// misbehaves.
struct Mode
{
    enum class Kind {
        Ok,
        Silent,
        WrongMarker,
        Short,
        Late,
        Glitch,
        Noise,
        Hangup,
        IgnoreWrites,
        // A device server that confirms its own line settings instead of those asked for.
        ServerKeepsLine,
        // A device server that takes the connection but never answers the option negotiation.
        ServerSilent,
    };

    static constexpr int DefaultNoiseBytes = 32;

    Kind kind = Kind::Ok;
    // Late: delay in ms. Glitch: bytes before each reply. Noise: bytes per burst. Hangup:
    // frames before the line goes dead.
    int value = 0;

    // "ok", "silent", "wrong-marker", "short", "late=MS", "glitch=N", "noise", "noise=BYTES",
    // "hangup=N", "ignore-writes", "server-keeps-line", "server-silent".
    static std::optional<Mode> parse(const QString &text);
    QString text() const;
    // A misbehaviour only a device server in front of the device can have.
    bool ofDeviceServer() const
    {
        return kind == Kind::ServerKeepsLine || kind == Kind::ServerSilent;
    }
};

struct FrameRecord
{
    enum class Action {
        Answered, // a reply (in the current mode's shape) was sent or scheduled
        Silent, // a read request it accepted but did not answer (silent mode)
        Applied, // a write request it took
        Rejected, // a write request under its settings with an index it has no entry for
        Ignored, // a frame under other line settings, or a write request in ignore-writes mode
        NotAFrame, // bytes that are neither request
    };

    QDateTime time;
    QByteArray bytes;
    ObservedLine line;
    Action action = Action::Ignored;
    // Everything sent in response, noise included.
    QByteArray sent;
    QString note;

    QString logLine() const;
};

// Devices connected to one line one after another, as a technician swaps them at a station.
struct Lineup
{
    // Each device keeps what it is given while it is away.
    QList<DeviceSettings> devices;
    // Which device is connected in turn, by its index in devices; an index that comes again
    // connects that device again. The last one stays connected.
    QList<int> order;
    // A device is taken away this long after it answered a read following a write it took (the
    // technician saw it checked), or this long after it was connected when that has not
    // happened by then (0: it stays until then).
    int unplugAfterWriteMs = 2000;
    int unplugUnwrittenMs = 0;
    // How long the line stays without a device between two.
    int gapMs = 500;
    // The devices (by index) whose settings do not take a write, whatever the mode.
    QList<int> ignoringWrites;
};

// What a device with settings, answering in mode, makes of one frame that came under line: the
// record with what it sends back (noise aside). A write request it takes changes settings.
FrameRecord judgeFrame(const QByteArray &bytes, const ObservedLine &line, DeviceSettings &settings,
                       const Mode &mode);

class DeviceCore
{
public:
    using Clock = std::chrono::steady_clock;

    // Bytes that follow each other closer than this belong to one frame.
    static constexpr int FrameGapMs = 20;
    // Byte 5 of a reply; the program does not read it.
    static constexpr uint8_t ReplyTrailer = 0xA5;
    static constexpr int ShortReplyLength = 3;
    static constexpr char WrongMarker1 = char(0x52);
    // What a line turning round puts before a reply in glitch mode.
    static constexpr char GlitchByte = char(0x00);

    explicit DeviceCore(const DeviceSettings &settings = defaultSettings(), const Mode &mode = {});
    virtual ~DeviceCore() = default;

    DeviceCore(const DeviceCore &) = delete;
    DeviceCore &operator=(const DeviceCore &) = delete;

    void setMode(const Mode &mode);
    Mode mode() const;
    DeviceSettings settings() const;
    QList<FrameRecord> frames() const;
    void clearFrames();
    // Waits until at least count frames have been handled; false after timeoutMs.
    bool waitForFrames(int count, int timeoutMs) const;
    // Called with each frame's log line (and the transport's own events), from the device's
    // own thread.
    void setLogSink(std::function<void(const QString &)> sink);

    // Connects lineup's devices to the line in turn, the first at once; frames that come while
    // none is connected find nobody.
    void setLineup(const Lineup &lineup);
    // The settings of each device of the lineup now, the connected one's included.
    QList<DeviceSettings> lineupDevices() const;
    // The place in the lineup's order of the device connected now; -1 between two devices.
    int lineupStep() const;

    // Puts bytes on the line toward the program after delayMs, as a device might babble.
    void inject(const QByteArray &bytes, int delayMs = 0);
    // True once the line went dead (hangup mode).
    bool hungUp() const;

protected:
    // The transport's side, called from its own thread.

    // Bytes the program sent, under the line settings the line has now.
    void receive(QByteArrayView bytes, const ObservedLine &line);
    // Judges a frame whose bytes stopped coming FrameGapMs ago, and takes a device of the
    // lineup away or connects the next when that is due.
    void endQuietFrame();
    // Milliseconds until a frame ends or an answer falls due; -1 when nothing waits for a time
    // (answers already due wait for the line to take them).
    int msUntilNextDue() const;
    bool outputDue() const;
    // Hands the answers that are due to write, which returns how many bytes it took; what it
    // did not take stays first in line. lineNow is how the program's end of the line is set as
    // they reach it: an answer sent at other settings arrives garbled, as a receiver set to
    // another speed or format makes noise of it.
    void sendDue(const ObservedLine &lineNow,
                 const std::function<qsizetype(QByteArrayView)> &write);
    // Forgets the bytes of a frame not yet judged, or the answers not yet sent.
    void dropUnjudgedBytes();
    void dropUnsentOutput();
    // A line in the frame log for what the transport saw.
    void logEvent(const QString &text);
    // Called after bytes were queued from another thread, so the transport looks again.
    void setWake(std::function<void()> wake);

private:
    struct Pending
    {
        Clock::time_point due;
        QByteArray bytes;
        // The line settings the device sends these at; none for bytes put on the line as they
        // are (inject, or an answer already garbled).
        std::optional<ObservedLine> line;
    };

    void handleFrame();
    void swapWhenDue();
    void logNow(const QString &text);
    QByteArray noiseBytes(int count);
    void queueOutput(const QByteArray &bytes, int delayMs,
                     const std::optional<ObservedLine> &line = std::nullopt);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_framesChanged;
    DeviceSettings m_settings;
    Mode m_mode;
    bool m_hungUp = false;

    QByteArray m_frame;
    QDateTime m_frameTime;
    ObservedLine m_frameLine;
    Clock::time_point m_lastByte;
    std::deque<Pending> m_output;
    int m_framesSeen = 0;
    uint32_t m_noiseState = 0x2545F491;

    // The lineup, the place in its order, and when the device goes or the next one comes.
    std::optional<Lineup> m_lineup;
    int m_step = 0;
    bool m_connected = true;
    // The connected device took a write and has not answered a read since.
    bool m_writtenUnread = false;
    std::optional<Clock::time_point> m_swapDue;

    QList<FrameRecord> m_records;
    std::function<void(const QString &)> m_logSink;
    std::function<void()> m_wake;
};

} // namespace Devsim
