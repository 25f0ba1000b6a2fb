#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SettingsFile {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString tooLarge()
{
    return QStringLiteral("The file is larger than %1 bytes, which no settings file is. Remove it, "
                          "and the window starts with its first values.")
        .arg(MaxSize);
}

QString tooLargeToSave()
{
    return QStringLiteral("The settings would make the file larger than %1 bytes, more than it "
                          "can be read back. Remove the sections of other programs from it, or "
                          "delete it.")
        .arg(MaxSize);
}

QString notAFile(const QString &what)
{
    return what
        + QStringLiteral(" Nothing is read from it or written to it; remove it to keep the "
                         "settings there.");
}

QString readOnly()
{
    return QStringLiteral("The file is read-only, so it keeps its earlier settings. Give "
                          "yourself the right to write it to keep them.");
}

QString keptWhole(const QString &why)
{
    return why
        + QStringLiteral(". The file is kept whole with its earlier settings; make room on the "
                         "disk (or raise the file size limit) for the settings to be kept next "
                         "time.");
}

QString folderNotWritable(const QString &folder, const QString &why)
{
    return QStringLiteral("The folder %1 cannot be written (%2), so the settings cannot be kept "
                          "there. Make the folder writable, or start a copy of the program from "
                          "a folder you can write.")
        .arg(shown(folder), why);
}

bool makeFolderFor(const QString &path, QString &reason)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    reason = QStringLiteral("The folder %1 cannot be made. Check that your home folder exists and "
                            "that you can write to it.")
                 .arg(shown(folder));
    return false;
}

#ifdef Q_OS_UNIX
constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;
constexpr mode_t AnyWriteBit = 0222;
constexpr int TemporaryNameTries = 16;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at the settings file's path when it is not a regular file, and what to do.
QString notAFile(const struct stat &info)
{
    QString what;
    if (S_ISLNK(info.st_mode))
        what = QStringLiteral("It is a symbolic link, which is not followed.");
    else if (S_ISDIR(info.st_mode))
        what = QStringLiteral("It is a folder (directory), not a file.");
    else if (S_ISFIFO(info.st_mode))
        what = QStringLiteral("It is a named pipe, not a file.");
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        what = QStringLiteral("It is a device, not a file.");
    else
        what = QStringLiteral("It is not a regular file.");
    return notAFile(what);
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

#endif

} // namespace

#ifdef Q_OS_UNIX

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
        return refuse(notAFile(info));

    const int fd
        = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return content;
        if (error == ELOOP) {
            info.st_mode = S_IFLNK;
            return refuse(notAFile(info));
        }
        return refuse(systemError(error)
                      + QStringLiteral(". Give yourself the right to read it, or remove it."));
    }
    QString reason;
    bool ok = false;
    // Whatever came to be at the path between the look and the opening.
    if (::fstat(fd, &info) != 0)
        reason = systemError(errno);
    else if (!S_ISREG(info.st_mode))
        reason = notAFile(info);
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

namespace {

// Replaces the file at path by data, its folder made; false with why.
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
        return fail(systemError(errno) + QStringLiteral("."));
    if (exists && !S_ISREG(info.st_mode))
        return fail(notAFile(info));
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

} // namespace

#else

// Windows has no devices or pipes among ordinary paths; a link or a folder at the path is still
// neither followed nor written, and QSaveFile replaces the file only once the new one is whole.
namespace {

QString notAFile(const QFileInfo &info)
{
    if (info.isSymLink() || info.isJunction())
        return notAFile(QStringLiteral("It is a link, which is not followed."));
    if (info.isDir())
        return notAFile(QStringLiteral("It is a folder (directory), not a file."));
    return notAFile(QStringLiteral("It is not a regular file."));
}

} // namespace

Content read(const QString &path)
{
    Content content;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return content;
    const auto refuse = [&content](const QString &reason) {
        content.status = Content::Status::Refused;
        content.data.clear();
        content.reason = reason;
        return content;
    };
    if (info.isSymLink() || info.isJunction() || !info.isFile())
        return refuse(notAFile(info));
    if (info.size() > MaxSize)
        return refuse(tooLarge());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString()
                      + QStringLiteral(". Give yourself the right to read it, or remove it."));
    }
    // One byte more than the limit tells a file that grew past it since it was looked at.
    content.data = file.read(MaxSize + 1);
    if (content.data.size() > MaxSize)
        return refuse(tooLarge());
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    content.status = Content::Status::Read;
    return content;
}

namespace {

bool replaceFile(const QString &path, const QByteArray &data, QString &why)
{
    const auto fail = [&why](const QString &text) {
        why = text;
        return false;
    };
    const QFileInfo info(path);
    const bool exists = info.exists() || info.isSymLink();
    if (exists && (info.isSymLink() || info.isJunction() || !info.isFile()))
        return fail(notAFile(info));
    if (exists && !info.isWritable())
        return fail(readOnly());

    QSaveFile file(path);
    // Never written in place: a failed save must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(folderNotWritable(info.absolutePath(), file.errorString()));
    if (file.write(data) != data.size() || !file.commit()) {
        why = file.errorString();
        file.cancelWriting();
        return fail(keptWhole(why));
    }
    return true;
}

} // namespace

#endif

bool write(const QString &path, const QByteArray &data, QString *reason)
{
    QString why;
    bool saved = false;
    if (data.size() > MaxSize)
        why = tooLargeToSave();
    else if (makeFolderFor(path, why))
        saved = replaceFile(path, data, why);
    if (!saved && reason)
        *reason = why;
    return saved;
}

} // namespace SettingsFile
