#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

// The program's diagnostic trace. An entry is recorded only when its level bit is in the mask;
// further bits send recorded entries to a file, to the main window's status bars, or both.
// Off (mask 0) unless the user asks for it; then every entry is one line of the trace file:
// "hh:mm:ss.zzz <free heap bytes>：<text> ".
class Trace
{
public:
    static constexpr int32_t VersionLevel = 0x10;
    // The device link: ports, line settings, frames in hex, each attempt's outcome.
    static constexpr int32_t LinkLevel = 0x20;
    static constexpr int32_t ToFile = 0x80;
    static constexpr int32_t ToStatusBar = 0x100;
    static constexpr int StatusPanel = 4;

    // Shows a text in the main window's status bars; the window program installs it.
    using StatusEcho = std::function<void(int panel, const QString &text)>;
    // Tells the user that the trace file cannot be written.
    using ErrorReporter = std::function<void(const QString &message)>;

    // The one trace of the program.
    static Trace &instance();

    int32_t mask() const;
    void setMask(int32_t mask);
    // Empty: named after the executable.
    QString fileName() const;
    void setFileName(const QString &fileName);
    void setStatusEcho(StatusEcho echo);
    // Standard error by default.
    void setErrorReporter(ErrorReporter reporter);

    // Switches the trace on for every level into exactly fileName (its extension kept);
    // false, with the reason in error, when that file cannot be written.
    bool startToFile(const QString &fileName, QString *error);

    bool isRecording(int32_t level) const;
    // Records text when level is in the mask, then lets pending events run.
    void log(int32_t level, const QString &text, bool perDay = false);
    // Records without running events: for the device link, which lets events run only at the
    // points of its own, and for other threads.
    void record(int32_t level, const QString &text, bool perDay = false);

    // The trace file for an entry written now.
    QString currentFileName(bool perDay) const;
    static QString line(const QString &text);
    // Appends line and a line end, creating the folder when it is missing; false, with the
    // reason in error, when any step fails.
    static bool appendToFile(const QString &fileName, const QString &line, QString *error);

private:
    Trace() = default;
    QString fileNameFor(bool perDay) const;

    mutable std::mutex m_mutex;
    int32_t m_mask = 0;
    QString m_fileName;
    // Set by startToFile(): the user named the file, so its extension stays.
    bool m_exactFileName = false;
    StatusEcho m_statusEcho;
    ErrorReporter m_errorReporter;
    // Reported once until the file can be written again, so a full disk is not a flood.
    bool m_failing = false;
};
