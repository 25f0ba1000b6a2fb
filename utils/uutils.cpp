/*
 * Parses integers, cuts version texts, lists serial ports and writes a simple trace. A trace entry
 * enters at Log, which tests it against Flags and passes it to a status bar, to a file or to both;
 * the file's name and the line's text are built just before the write. Flags, LogFile and the main
 * window are the shared state, read afresh for each entry and without a lock, so a change takes
 * effect at the next entry.
 */
#include "uutils.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSerialPortInfo>
#include <QStatusBar>
#include <QTime>

#ifdef Q_OS_WIN
#include <QSettings>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <limits>
#include <string>

// Flags starts at 0, so Log records nothing until a level bit and a destination bit are both set.
TUtils Utils;

namespace {

const QString rsmsgdebugenterreadapplicationversion = QStringLiteral("===讀取程式版本====");
constexpr int32_t versionTraceLevel = 16;
constexpr qsizetype maxIntegerTextLength = 255;

// Bytes the heap holds free for reuse; the trace prints it to show memory drifting.
qint64 freeHeapBytes()
{
#if defined(__GLIBC__)
    return qint64(mallinfo2().fordblks);
#else
    return 0;
#endif
}

} // namespace

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // Without a dot or slash both are -1, so ext is appended. "/opt/v1.2/tool" also gets it
    // appended, as its last dot comes before the last slash.
    if (dot > slash)
        return path.left(dot) + ext;
    return path + ext;
}

// Reads optional blanks, one sign, one base prefix, then digits up to the very end; a trailing
// blank gives 0. The caller cannot tell rejected text from a real zero.
int32_t TUtils::StrToIntDef0(const QString &text) const
{
    const qsizetype n = text.size();
    if (n == 0 || n > maxIntegerTextLength)
        return 0;

    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    int base = 10;
    if (i < n) {
        const QChar c = text[i];
        if (c == u'$' || c == u'x' || c == u'X') {
            base = 16;
            ++i;
        } else if (c == u'%') {
            base = 2;
            ++i;
        } else if (c == u'&') {
            base = 8;
            ++i;
        } else if (c == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        }
    }
    // Catches blanks, a lone sign or a bare prefix such as "0x", which leave no digits.
    if (i == n)
        return 0;

    std::string digits;
    digits.reserve(size_t(n - i));
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Must come before the narrowing below, which would turn U+0131 into 0x31, the digit 1.
        if (c > 0x7F)
            return 0;
        digits.push_back(char(c));
    }

    // from_chars takes neither a sign nor a prefix, so anything left over is rejected here.
    uint64_t magnitude = 0;
    const char *end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, magnitude, base);
    if (error != std::errc() || stop != end)
        return 0;

    if (base == 10) {
        // The negative side reaches one further: "-2147483648" is accepted, "2147483648" gives 0.
        // Negating in 64 bits keeps that lowest value from overflowing.
        const uint64_t limit = negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
                                        : uint64_t(std::numeric_limits<int32_t>::max());
        if (magnitude > limit)
            return 0;
        return negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
    }

    // Other bases take up to 32 bits and read them as a signed value: $FFFFFFFF is -1.
    if (magnitude > std::numeric_limits<uint32_t>::max())
        return 0;
    const uint32_t bits = uint32_t(magnitude);
    // Unsigned subtraction wraps without overflow, so "-$1" becomes 0xFFFFFFFF, read as -1.
    return int32_t(negative ? 0u - bits : bits);
}

QString TUtils::IntToStrSafe(int32_t value) const
{
    return QString::number(value);
}

QString TUtils::FileVersion()
{
    return QStringLiteral(OSTREL_FILE_VERSION);
}

QString TUtils::CutVersion(const QString &version, int parts)
{
    QString text = version;
    const auto cutLastPart = [&text] {
        const qsizetype dot = text.lastIndexOf(u'.');
        text = dot < 0 ? QString() : text.left(dot);
    };
    if (parts <= 3)
        cutLastPart();
    if (parts <= 2)
        cutLastPart();
    if (parts <= 1)
        cutLastPart();
    return text;
}

QString TUtils::GetAppVersion(int parts)
{
    Log(versionTraceLevel, rsmsgdebugenterreadapplicationversion, false);
    return CutVersion(FileVersion(), parts);
}

int TUtils::ListComPorts(QStringList &list) const
{
    list.clear();
#ifdef Q_OS_WIN
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"),
                  QSettings::NativeFormat);
    const QStringList names = key.childKeys();
    for (const QString &name : names) {
        const QVariant data = key.value(name);
        if (data.typeId() != QMetaType::QString)
            throw std::runtime_error("Invalid registry data type for serial port value");
        list.append(data.toString());
    }
#else
    // Listing ports reads the system's device tables; no port is opened.
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports)
        list.append(port.portName());
#endif
    return int(list.size());
}

QString TUtils::TraceFileName(bool perDay) const
{
    // The base's own extension is replaced: "tool.exe" gives "tool.log", or "tool-20250131.log"
    // when perDay is set.
    const QString base = LogFile.isEmpty() ? QCoreApplication::applicationFilePath() : LogFile;
    if (perDay)
        return ChangeFileExt(base,
                             u'-' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                 + QStringLiteral(".log"));
    return ChangeFileExt(base, QStringLiteral(".log"));
}

QString TUtils::TraceLine(const QString &text)
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + u' '
        + QString::number(freeHeapBytes()) + QChar(0xFF1A) + text + u' ';
}

// Flags holds level and destination bits together: 0x90 sends level 16 to the file. A failed file
// write throws out of here to the caller.
void TUtils::Log(int32_t level, const QString &text, bool perDay)
{
    if ((Flags & level) != 0) {
        if ((Flags & TraceToStatusBar) != 0)
            EchoToStatusBar(TraceStatusPanel, text);
        if ((Flags & TraceToFile) != 0)
            AppendToFile(TraceFileName(perDay), TraceLine(text));
    }
    // Runs even when nothing was recorded, so event handlers may run inside any call to Log.
    QCoreApplication::processEvents();
}

void TUtils::AppendToFile(const QString &fileName, const QString &line) const
{
    QFile file(fileName);
    if (!file.exists()) {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QDir().mkpath(folder))
            throw EInOutError(("Cannot create folder " + folder).toStdString());
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw EInOutError((fileName + QStringLiteral(": ") + file.errorString()).toStdString());
    const QByteArray bytes = (line + u'\n').toUtf8();
    // Flushing pushes buffered bytes out now, so that a write error shows here while it can still
    // be thrown.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EInOutError((fileName + QStringLiteral(": ") + file.errorString()).toStdString());
}

void TUtils::EchoToStatusBar(int panelIndex, const QString &text) const
{
    // The QPointer turns null once the window is destroyed, so late entries skip the status bars.
    if (m_mainForm) {
        const auto bars = m_mainForm->findChildren<QStatusBar *>(Qt::FindDirectChildrenOnly);
        for (QStatusBar *bar : bars) {
            // A status bar's panels are the labels placed on it, in order.
            const auto panels = bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
            // Index 4 needs at least five labels; a bar with fewer shows the text as its message
            // instead.
            if (panels.size() > panelIndex)
                panels[panelIndex]->setText(text);
            else
                bar->showMessage(text);
        }
    }
    QCoreApplication::processEvents();
}
