// The settings file on Unix: looked at before it is opened, never through a link, replaced by a
// new file renamed over it once the new one is whole on disk.
#include "app/SettingsFile.h"

#include "app/SettingsFile_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFile {

using namespace Detail;

namespace {

constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;
constexpr mode_t AnyWriteBit = 0222;
constexpr int TemporaryNameTries = 16;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at the settings file's path when it is not a regular file, and what to do.
QString notAFileAt(const struct stat &info)
{
    if (S_ISLNK(info.st_mode))
        return Detail::notAFile(NotAFile::Link);
    if (S_ISDIR(info.st_mode))
        return Detail::notAFile(NotAFile::Folder);
    if (S_ISFIFO(info.st_mode))
        return Detail::notAFile(NotAFile::Pipe);
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return Detail::notAFile(NotAFile::Device);
    return Detail::notAFile(NotAFile::Other);
}

bool readAll(int fd, QByteArray &data, QString &reason)
{
    // One byte more than the limit tells a file that grew past it since it was looked at.
    data.resize(MaxSize + 1);
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = systemError(errno);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    data.truncate(done);
    if (done > MaxSize) {
        reason = tooLarge();
        return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &data, QString &reason)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            reason = systemError(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        reason = systemError(errno);
        return false;
    }
    return true;
}

// A new file beside path that nobody else can have opened; -1 with errno set when none can be
// made.
int createTemporary(const QString &path, mode_t mode, QByteArray &name)
{
    for (int i = 0; i < TemporaryNameTries; ++i) {
        name = QFile::encodeName(path)
            + QByteArray::number(QRandomGenerator::global()->generate(), 36).prepend(".new-");
        const int fd
            = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

Content read(const QString &path)
{
    Content content;
    const QByteArray name = QFile::encodeName(path);
    const auto refuse = [&content](const QString &reason) {
        content.status = Content::Status::Refused;
        content.data.clear();
        content.reason = reason;
        return content;
    };

    // Looked at before opening: opening a device or a pipe already acts on it.
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0) {
        // A folder on the way that is missing or a file: nothing is there yet.
        if (errno == ENOENT || errno == ENOTDIR)
            return content;
        return refuse(systemError(errno));
    }
    if (!S_ISREG(info.st_mode))
        return refuse(notAFileAt(info));

    const int fd
        = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return content;
        if (error == ELOOP) {
            info.st_mode = S_IFLNK;
            return refuse(notAFileAt(info));
        }
        return refuse(unreadable(systemError(error)));
    }
    QString reason;
    bool ok = false;
    // Whatever came to be at the path between the look and the opening.
    if (::fstat(fd, &info) != 0)
        reason = systemError(errno);
    else if (!S_ISREG(info.st_mode))
        reason = notAFileAt(info);
    else if (info.st_size > MaxSize)
        reason = tooLarge();
    else
        ok = readAll(fd, content.data, reason);
    ::close(fd);
    if (!ok)
        return refuse(reason);
    content.status = Content::Status::Read;
    return content;
}

namespace Detail {

bool replaceFile(const QString &path, const QByteArray &data, QString &why)
{
    const auto fail = [&why](const QString &text) {
        why = text;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();

    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    const bool exists = ::lstat(name.constData(), &info) == 0;
    if (!exists && errno != ENOENT)
        return fail(
            QCoreApplication::translate("SettingsFile", "%1.", "the system's words as a sentence")
                .arg(systemError(errno)));
    if (exists && !S_ISREG(info.st_mode))
        return fail(notAFileAt(info));
    // A file without any write bit was made read-only on purpose: root too leaves it alone.
    if (exists && ((info.st_mode & AnyWriteBit) == 0 || ::access(name.constData(), W_OK) != 0))
        return fail(readOnly());

    QByteArray temporary;
    // A new file gets the usual permissions (the umask applies); an existing one its own.
    const int fd = createTemporary(path, exists ? 0600 : NewFileMode, temporary);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EROFS || error == EPERM)
            return fail(folderNotWritable(folder, systemError(error)));
        return fail(systemError(error));
    }
    bool ok = writeAll(fd, data, why);
    if (ok && exists) {
        if (::fchmod(fd, info.st_mode & PermissionBits) != 0) {
            why = systemError(errno);
            ok = false;
        }
        // Only root can give a file away; the owner keeps the file root saved for them.
        if (ok && ::geteuid() == 0 && ::fchown(fd, info.st_uid, info.st_gid) != 0) {
            why = systemError(errno);
            ok = false;
        }
    }
    if (::close(fd) != 0 && ok) {
        why = systemError(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.constData(), name.constData()) != 0) {
        why = systemError(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return fail(keptWhole(why));
    }
    return true;
}

} // namespace Detail

} // namespace SettingsFile
