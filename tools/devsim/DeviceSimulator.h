#pragma once

#include "DeviceModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A configuration device on the slave side of a pseudo-terminal. It judges every frame by the
// line settings the program really put on the line, as a device on a wire would.
namespace Devsim {

// How a frame travelled, as the kernel had the line set: speed and character format ("8E1",
// "8N1", but also "8O1", "8N2"... that the device does not know).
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

// How the device answers a read request it accepts.
struct Mode
{
    enum class Kind { Ok, Silent, WrongMarker, Short, Late, Glitch, Noise, Hangup, IgnoreWrites };

    static constexpr int DefaultNoiseBytes = 32;

    Kind kind = Kind::Ok;
    // Late: delay in ms. Glitch: bytes before each reply. Noise: bytes per burst. Hangup:
    // frames before the line goes dead.
    int value = 0;

    // "ok", "silent", "wrong-marker", "short", "late=MS", "glitch=N", "noise", "noise=BYTES",
    // "hangup=N", "ignore-writes".
    static std::optional<Mode> parse(const QString &text);
    QString text() const;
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

// What a device with settings, answering in mode, makes of one frame that came under line: the
// record with what it sends back (noise aside). A write request it takes changes settings.
FrameRecord judgeFrame(const QByteArray &bytes, const ObservedLine &line, DeviceSettings &settings,
                       const Mode &mode);

class DeviceSimulator
{
public:
    // Bytes that follow each other closer than this belong to one frame.
    static constexpr int FrameGapMs = 20;
    // Byte 5 of a reply; the program does not read it.
    static constexpr uint8_t ReplyTrailer = 0xA5;
    static constexpr int ShortReplyLength = 3;
    static constexpr char WrongMarker1 = char(0x52);
    // What a line turning round puts before a reply in glitch mode.
    static constexpr char GlitchByte = char(0x00);

    explicit DeviceSimulator(const DeviceSettings &settings = defaultSettings(),
                             const Mode &mode = {});
    ~DeviceSimulator();

    DeviceSimulator(const DeviceSimulator &) = delete;
    DeviceSimulator &operator=(const DeviceSimulator &) = delete;

    // Opens the pseudo-terminal and starts answering; on failure errorText says why.
    bool start(QString *errorText = nullptr);
    void stop();

    // The slave side, the path the program opens.
    QString portPath() const { return m_portPath; }

    void setMode(const Mode &mode);
    DeviceSettings settings() const;
    QList<FrameRecord> frames() const;
    void clearFrames();
    // Waits until at least count frames have been handled; false after timeoutMs.
    bool waitForFrames(int count, int timeoutMs) const;
    // Called with each frame's log line, from the device's own thread.
    void setLogSink(std::function<void(const QString &)> sink);

    // Puts bytes on the line toward the program after delayMs, as a device might babble.
    void inject(const QByteArray &bytes, int delayMs = 0);
    // Bytes that reached the port but are still waiting for the program to read them. Opens the
    // terminal side for a moment to ask, so it is for tests, not for the device's own work.
    int queuedTowardProgram() const;
    bool hungUp() const;

private:
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
    };

    void run();
    void handleFrame();
    FrameRecord judge(const QByteArray &bytes, const ObservedLine &line);
    QByteArray noiseBytes(int count);
    void queueOutput(const QByteArray &bytes, int delayMs);
    void flushDueOutput();
    void hangUp();
    void wake();
    void readFromProgram(char *buffer, size_t size);
    void noticeOpenings();
    ObservedLine currentLine() const;

    DeviceSettings m_settings;
    Mode m_mode;
    QString m_portPath;
    // The device's side of the line. The terminal side is never held open here: a program that
    // finds the port open elsewhere refuses it. The line's settings are read through this side.
    int m_masterFd = -1;
    // Tells when the program opens or closes the terminal side; while no program has it open,
    // this side reports a hang-up at once, so it is not waited on then.
    int m_openingsFd = -1;
    bool m_programAway = false;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_thread;
    bool m_stopping = false;
    bool m_hungUp = false;

    QByteArray m_frame;
    QDateTime m_frameTime;
    ObservedLine m_frameLine;
    std::chrono::steady_clock::time_point m_lastByte;
    std::deque<Pending> m_output;
    int m_framesSeen = 0;
    uint32_t m_noiseState = 0x2545F491;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_framesChanged;
    QList<FrameRecord> m_records;
    std::function<void(const QString &)> m_logSink;
};

} // namespace Devsim
