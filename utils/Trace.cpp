#include "Trace.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

namespace {

constexpr int32_t AllLevels = 0x7F;

// Bytes the heap holds free for reuse; the trace prints it to show memory drifting.
qint64 freeHeapBytes()
{
#if defined(__GLIBC__)
    return qint64(mallinfo2().fordblks);
#else
    return 0;
#endif
}

void reportOnStandardError(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

Trace &Trace::instance()
{
    static Trace trace;
    return trace;
}

int32_t Trace::mask() const
{
    std::lock_guard lock(m_mutex);
    return m_mask;
}

void Trace::setMask(int32_t mask)
{
    std::lock_guard lock(m_mutex);
    m_mask = mask;
}

QString Trace::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_fileName;
}

void Trace::setFileName(const QString &fileName)
{
    std::lock_guard lock(m_mutex);
    m_fileName = fileName;
    m_exactFileName = false;
    m_failing = false;
}

void Trace::setStatusEcho(StatusEcho echo)
{
    std::lock_guard lock(m_mutex);
    m_statusEcho = std::move(echo);
}

void Trace::setErrorReporter(ErrorReporter reporter)
{
    std::lock_guard lock(m_mutex);
    m_errorReporter = std::move(reporter);
}

bool Trace::startToFile(const QString &fileName, QString *error)
{
    // The file is the user's: it is appended to, never replaced.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::Append)) {
        if (error)
            *error
                = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_fileName = path;
    m_exactFileName = true;
    m_mask = AllLevels | ToFile;
    m_failing = false;
    return true;
}

bool Trace::isRecording(int32_t level) const
{
    std::lock_guard lock(m_mutex);
    return (m_mask & level) != 0;
}

void Trace::log(int32_t level, const QString &text, bool perDay)
{
    record(level, text, perDay);
    QCoreApplication::processEvents();
}

void Trace::record(int32_t level, const QString &text, bool perDay)
{
    StatusEcho echo;
    ErrorReporter reporter;
    QString error;
    {
        std::lock_guard lock(m_mutex);
        if ((m_mask & level) == 0)
            return;
        if ((m_mask & ToStatusBar) != 0)
            echo = m_statusEcho;
        if ((m_mask & ToFile) != 0) {
            // Lines of several threads stay whole and in order.
            const QString fileName = fileNameFor(perDay);
            if (appendToFile(fileName, line(text), &error)) {
                m_failing = false;
            } else if (!m_failing) {
                m_failing = true;
                reporter = m_errorReporter ? m_errorReporter : reportOnStandardError;
            }
        }
    }
    if (echo)
        echo(StatusPanel, text);
    if (reporter)
        reporter(QStringLiteral("The trace cannot be written: %1").arg(error));
}

QString Trace::currentFileName(bool perDay) const
{
    std::lock_guard lock(m_mutex);
    return fileNameFor(perDay);
}

QString Trace::fileNameFor(bool perDay) const
{
    if (m_exactFileName)
        return m_fileName;
    const QString base
        = m_fileName.isEmpty() ? QCoreApplication::applicationFilePath() : m_fileName;
    if (perDay)
        return withExtension(base,
                             u'-' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                 + QStringLiteral(".log"));
    return withExtension(base, QStringLiteral(".log"));
}

QString Trace::line(const QString &text)
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + u' '
        + QString::number(freeHeapBytes()) + QChar(0xFF1A) + text + u' ';
}

bool Trace::appendToFile(const QString &fileName, const QString &line, QString *error)
{
    QFile file(fileName);
    if (!file.exists()) {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1")
                             .arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    const QByteArray bytes = (line + u'\n').toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName),
                                                  file.errorString());
        return false;
    }
    return true;
}
