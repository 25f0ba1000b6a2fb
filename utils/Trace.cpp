#include "utils/Trace.h"

#include "utils/RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <QTime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>
#include <mutex>
#include <utility>

Q_LOGGING_CATEGORY(lcLink, "ostrel.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProgram, "ostrel.program", QtInfoMsg)

namespace Trace {

namespace {

constexpr char CategoryPrefix[] = "ostrel.";

struct State
{
    std::mutex mutex;
    RegularFile::Appender file;
    RegularFile::Problem failure;
    QtMessageHandler previousHandler = nullptr;
    QLoggingCategory::CategoryFilter previousFilter = nullptr;
};

State &state()
{
    static State s;
    return s;
}

// Bytes the heap holds free for reuse; the trace prints it to show memory drifting.
qint64 freeHeapBytes()
{
#if defined(__GLIBC__)
    return qint64(mallinfo2().fordblks);
#else
    return 0;
#endif
}

bool isTraceCategory(const char *name)
{
    return name && std::strncmp(name, CategoryPrefix, sizeof(CategoryPrefix) - 1) == 0;
}

void categoryFilter(QLoggingCategory *category)
{
    State &s = state();
    if (s.previousFilter)
        s.previousFilter(category);
    if (isTraceCategory(category->categoryName()))
        category->setEnabled(QtDebugMsg, true);
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    State &s = state();
    if (type != QtDebugMsg || !isTraceCategory(context.category)) {
        if (s.previousHandler)
            s.previousHandler(type, context, text);
        return;
    }
    const QByteArray bytes = (line(text) + u'\n').toUtf8();
    std::lock_guard lock(s.mutex);
    if (!s.file.isOpen() || !s.failure.isNone())
        return;
    // A line that does not go in whole is taken out again, so the file ends with whole lines.
    s.failure = s.file.append(bytes);
}

} // namespace

RegularFile::Problem start(const QString &path, const QString &program)
{
    stop();
    if (path.isEmpty())
        return RegularFile::Problem::of(RegularFile::Problem::Kind::Missing, path);
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.failure = s.file.open(path, RegularFile::NoLimit, RegularFile::LogAppending);
    if (s.failure.isNone()) {
        // A file that takes part of the line (a size limit, a full disk) is left as it was.
        s.failure = s.file.append(
            (header(program, QCoreApplication::applicationVersion()) + u'\n').toUtf8());
    }
    if (!s.failure.isNone()) {
        s.file.close();
        return std::exchange(s.failure, {});
    }
    s.previousHandler = qInstallMessageHandler(messageHandler);
    s.previousFilter = QLoggingCategory::installFilter(categoryFilter);
    return {};
}

void stop()
{
    State &s = state();
    if (!isRunning())
        return;
    // Switching the categories back off first means no new line is on its way in.
    QLoggingCategory::installFilter(s.previousFilter);
    qInstallMessageHandler(s.previousHandler);
    s.previousFilter = nullptr;
    s.previousHandler = nullptr;
    std::lock_guard lock(s.mutex);
    s.file.close();
}

bool isRunning()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.file.isOpen();
}

RegularFile::Problem failure()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.failure;
}

QString line(const QString &text)
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + u' '
        + QString::number(freeHeapBytes()) + QChar(0xFF1A) + text + u' ';
}

QString header(const QString &program, const QString &version)
{
    return QStringLiteral("%1 %2 %3 on %4, %5 %6 %7")
        .arg(QDateTime::currentDateTime().toString(Qt::ISODate), program, version,
             QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

} // namespace Trace
