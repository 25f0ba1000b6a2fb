#include "utils/Trace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_WIN
#include <io.h>
#endif

Q_LOGGING_CATEGORY(lcLink, "ostrel.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProgram, "ostrel.program", QtInfoMsg)

namespace Trace {

namespace {

constexpr char CategoryPrefix[] = "ostrel.";

#ifdef Q_OS_WIN
// Wide calls, so that a folder named in any language is reached; the lines go in as they are,
// without the text translation of Windows.
using FileInfo = struct _stat64;

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

int lookAt(const QString &path, FileInfo *info)
{
    return ::_wstat64(nativePath(path).c_str(), info);
}

int lookAt(int fd, FileInfo *info)
{
    return ::_fstat64(fd, info);
}

int openForAppending(const QString &path)
{
    return ::_wopen(nativePath(path).c_str(),
                    _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
#else
using FileInfo = struct stat;
constexpr mode_t NewFileMode = 0644;

int lookAt(const QString &path, FileInfo *info)
{
    return ::stat(QFile::encodeName(path).constData(), info);
}

int lookAt(int fd, FileInfo *info)
{
    return ::fstat(fd, info);
}

int openForAppending(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, NewFileMode);
}
#endif

struct State
{
    std::mutex mutex;
    int fd = -1;
    QString failure;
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

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole of bytes into fd; the reason when it did not all go in.
bool writeAll(int fd, const QByteArray &bytes, QString *reason)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *reason = n < 0 ? systemError(errno)
                            : QCoreApplication::translate("Trace", "nothing was written");
            return false;
        }
        done += n;
    }
    return true;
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
    if (s.fd < 0 || !s.failure.isEmpty())
        return;
    // A line that does not go in whole is taken out again, so the file ends with whole lines.
    const off_t end = ::lseek(s.fd, 0, SEEK_END);
    QString reason;
    if (!writeAll(s.fd, bytes, &reason)) {
        s.failure = reason;
        if (end >= 0) [[maybe_unused]]
            const int cut = ::ftruncate(s.fd, end);
    }
}

// Why the trace may not go to what is at path, when it is not a file.
QString notAFile(const FileInfo &info)
{
    if (S_ISDIR(info.st_mode))
        return QCoreApplication::translate("Trace", "a folder, not a file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QCoreApplication::translate("Trace", "a device, not a file");
    if (S_ISFIFO(info.st_mode))
        return QCoreApplication::translate("Trace", "a pipe, not a file");
#ifdef S_ISSOCK
    if (S_ISSOCK(info.st_mode))
        return QCoreApplication::translate("Trace", "a socket, not a file");
#endif
    return QCoreApplication::translate("Trace", "not a regular file, not a file");
}

} // namespace

bool start(const QString &path, const QString &program, QString *error)
{
    stop();
    const QString shown = QDir::toNativeSeparators(path);
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(shown, why);
        return false;
    };
    if (path.isEmpty())
        return refuse(QCoreApplication::translate("Trace", "no file named"));

    // Looked at before opening: opening a device or a pipe already acts on it (a serial line
    // changes its control lines, a pipe waits for its reader).
    FileInfo info = {};
    if (lookAt(path, &info) == 0 && !S_ISREG(info.st_mode))
        return refuse(notAFile(info));

    const int fd = openForAppending(path);
    if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT)
            return refuse(QCoreApplication::translate("Trace", "its folder does not exist"));
        return refuse(systemError(openError));
    }
    // Whatever came to be at the path between the look and the opening.
    if (lookAt(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(notAFile(info));
    }
    QString reason;
    const QByteArray first
        = (header(program, QCoreApplication::applicationVersion()) + u'\n').toUtf8();
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (!writeAll(fd, first, &reason)) {
        // A file that took part of the line (a size limit, a full disk) is left as it was.
        if (end >= 0) [[maybe_unused]]
            const int cut = ::ftruncate(fd, end);
        ::close(fd);
        return refuse(QCoreApplication::translate("Trace", "it takes no writing (%1)").arg(reason));
    }

    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        s.fd = fd;
        s.failure.clear();
    }
    s.previousHandler = qInstallMessageHandler(messageHandler);
    s.previousFilter = QLoggingCategory::installFilter(categoryFilter);
    return true;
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
    ::close(s.fd);
    s.fd = -1;
}

bool isRunning()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.fd >= 0;
}

QString incompleteText(const QString &file, const QString &why)
{
    return QCoreApplication::translate("Trace", "the trace %1 is incomplete: %2").arg(file, why);
}

QString failure()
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
