#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <stdexcept>

// An input/output failure of the trace file.
class EInOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Conversions and system queries shared by the windows and the device link, plus the trace.
class TUtils
{
public:
    // Trace mask: an entry is recorded when its level bit is set here.
    int32_t Flags = 0;
    // Trace file; empty means "named after the executable".
    QString LogFile;

    static constexpr int32_t TraceToFile = 0x80;
    static constexpr int32_t TraceToStatusBar = 0x100;
    static constexpr int TraceStatusPanel = 4;

    // Tolerant integer conversion: any text the integer grammar rejects gives 0.
    int32_t StrToIntDef0(const QString &text) const;
    QString IntToStrSafe(int32_t value) const;
    uint8_t LoByte(uint16_t value) const { return uint8_t(value & 0xFF); }
    uint8_t HiByte(uint16_t value) const { return uint8_t(value >> 8); }
    template<typename T>
    T Iif(bool condition, const T &a, const T &b) const
    {
        return condition ? a : b;
    }

    // The program's FileVersion cut to the given number of parts.
    QString GetAppVersion(int parts);
    // The cut rule itself: parts decides how many times the text is cut at its last dot.
    static QString CutVersion(const QString &version, int parts);
    static QString FileVersion();

    // Clears list and fills it with the machine's serial ports; returns the number of entries.
    int ListComPorts(QStringList &list) const;

    void Log(int32_t level, const QString &text, bool perDay);
    // Appends line and a line end; throws EInOutError when any file step fails.
    void AppendToFile(const QString &fileName, const QString &line) const;
    void EchoToStatusBar(int panelIndex, const QString &text) const;

    // The trace file for an entry written now, and the trace line for a text.
    QString TraceFileName(bool perDay) const;
    static QString TraceLine(const QString &text);

    // The window whose status bars receive trace entries.
    void setMainForm(QWidget *form) { m_mainForm = form; }
    QWidget *mainForm() const { return m_mainForm; }

private:
    QPointer<QWidget> m_mainForm;
};

extern TUtils Utils;

// path with its extension replaced by ext (which includes its dot); a dot inside a folder
// name is not an extension, and a name without one gets ext appended.
QString ChangeFileExt(const QString &path, const QString &ext);
