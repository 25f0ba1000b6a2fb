// Files on Unix: looked at before they are opened (opening a device or a pipe already acts on
// it), looked at again through the opened descriptor (whatever came to be at the path between
// the two), and replaced by a new file renamed over the old one once the new one is whole.
#include "utils/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

using Kind = Problem::Kind;

constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;
constexpr mode_t AnyWriteBit = 0222;
constexpr int TemporaryNameTries = 16;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at path when it is not a regular file; None for a regular file.
Kind kindOf(const struct stat &info)
{
    if (S_ISREG(info.st_mode))
        return Kind::None;
    if (S_ISLNK(info.st_mode))
        return Kind::SymbolicLink;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (S_ISFIFO(info.st_mode))
        return Kind::Pipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return Kind::Device;
    return Kind::NotRegular;
}

int lookAt(const QByteArray &name, Links links, struct stat *info)
{
    return links == Links::Refused ? ::lstat(name.constData(), info)
                                   : ::stat(name.constData(), info);
}

bool writeAll(int fd, const QByteArray &data, int &error)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// A new file's name is on disk only once its folder is flushed too.
void flushFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Why a new file cannot be made in its folder.
Problem creationRefused(const QString &path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return Problem::of(Kind::NoFolder, path);
    if (error == EACCES || error == EROFS || error == EPERM)
        return Problem::of(Kind::FolderNotWritable, path, systemError(error));
    return Problem::of(Kind::WriteFailed, path, systemError(error));
}

// A new file beside path that nobody else can have opened; -1 with errno set when none can be
// made.
int createTemporary(const QString &path, mode_t mode, QByteArray &name)
{
    for (int i = 0; i < TemporaryNameTries; ++i) {
        name = QFile::encodeName(path)
            + QByteArray::number(QRandomGenerator::global()->generate(), 36).prepend(".new-");
        const int fd
            = ::open(name.constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

Content read(const QString &path, qint64 maxSize, Links links)
{
    Content content;
    const QByteArray name = QFile::encodeName(path);
    const auto refuse = [&content](const Problem &why) {
        content.data.clear();
        content.problem = why;
        return content;
    };

    struct stat info = {};
    if (lookAt(name, links, &info) != 0) {
        const int error = errno;
        // A folder on the way that is missing or a file, or a link to nothing: nothing is there.
        if (error == ENOENT || error == ENOTDIR)
            return refuse(Problem::of(Kind::Missing, path));
        return refuse(Problem::of(Kind::ReadFailed, path, systemError(error)));
    }
    if (const Kind kind = kindOf(info); kind != Kind::None)
        return refuse(Problem::of(kind, path));

    const int flags
        = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return refuse(Problem::of(Kind::Missing, path));
        if (error == ELOOP)
            return refuse(Problem::of(Kind::SymbolicLink, path));
        return refuse(Problem::of(Kind::ReadFailed, path, systemError(error)));
    }
    Problem why;
    if (::fstat(fd, &info) != 0) {
        why = Problem::of(Kind::ReadFailed, path, systemError(errno));
    } else if (const Kind kind = kindOf(info); kind != Kind::None) {
        why = Problem::of(kind, path);
    } else if (info.st_size > maxSize) {
        why = Problem::tooLarge(path, maxSize);
    } else {
        // One byte more than the limit tells a file that grew past it since it was looked at.
        content.data.resize(qsizetype(info.st_size) + 1);
        qsizetype done = 0;
        while (done < content.data.size()) {
            const ssize_t n
                = ::read(fd, content.data.data() + done, size_t(content.data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = Problem::of(Kind::ReadFailed, path, systemError(errno));
                break;
            }
            if (n == 0)
                break;
            done += n;
            if (done == content.data.size() && done <= maxSize)
                content.data.resize(std::min<qint64>(maxSize + 1, done * 2));
        }
        content.data.truncate(done);
        if (why.isNone() && done > maxSize)
            why = Problem::tooLarge(path, maxSize);
    }
    ::close(fd);
    if (!why.isNone())
        return refuse(why);
    return content;
}

Reader::~Reader()
{
    close();
}

void Reader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Problem Reader::open(const QString &path, Links links)
{
    close();
    m_problem = Problem::of(Kind::None, path);
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a device or a pipe already acts on it.
    struct stat info = {};
    if (lookAt(name, links, &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return m_problem = Problem::of(Kind::Missing, path);
        return m_problem = Problem::of(Kind::ReadFailed, path, systemError(error));
    }
    if (const Kind kind = kindOf(info); kind != Kind::None)
        return m_problem = Problem::of(kind, path);
    const int fd = ::open(name.constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                              | (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return m_problem = Problem::of(Kind::Missing, path);
        if (error == ELOOP)
            return m_problem = Problem::of(Kind::SymbolicLink, path);
        return m_problem = Problem::of(Kind::ReadFailed, path, systemError(error));
    }
    // Whatever came to be at the path between the look and the opening.
    Problem why;
    if (::fstat(fd, &info) != 0)
        why = Problem::of(Kind::ReadFailed, path, systemError(errno));
    else if (const Kind kind = kindOf(info); kind != Kind::None)
        why = Problem::of(kind, path);
    if (!why.isNone()) {
        ::close(fd);
        return m_problem = why;
    }
    m_fd = fd;
    return {};
}

qint64 Reader::size() const
{
    struct stat info = {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

qint64 Reader::read(char *data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_problem = Problem::of(Kind::ReadFailed, m_problem.path, systemError(errno));
        return n;
    }
}

Problem createWhole(const QString &path, const QByteArray &data)
{
    QByteArray temporary;
    const int fd = createTemporary(path, NewFileMode, temporary);
    if (fd < 0)
        return creationRefused(path, errno);
    int error = 0;
    bool ok = writeAll(fd, data, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // Linked, not renamed: a file that came to the path meanwhile is left as it is.
    const int linked = ok ? ::link(temporary.constData(), QFile::encodeName(path).constData()) : -1;
    if (ok && linked != 0)
        error = errno;
    ::unlink(temporary.constData());
    if (!ok)
        return Problem::of(Kind::WriteFailed, path, systemError(error));
    if (linked != 0)
        return error == EEXIST ? Problem::of(Kind::Exists, path)
                               : Problem::of(Kind::WriteFailed, path, systemError(error));
    flushFolderOf(path);
    return {};
}

Problem createNew(const QString &path, const QByteArray &data)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd
        = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                 NewFileMode);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Problem::of(Kind::Exists, path);
        return creationRefused(path, error);
    }
    int error = 0;
    bool ok = writeAll(fd, data, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        // Half a file is worse than none: it would be taken for a whole one.
        ::unlink(name.constData());
        return Problem::of(Kind::WriteFailed, path, systemError(error));
    }
    flushFolderOf(path);
    return {};
}

Problem replace(const QString &path, const QByteArray &data)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    const bool exists = ::lstat(name.constData(), &info) == 0;
    if (!exists && errno != ENOENT)
        return creationRefused(path, errno);
    if (exists) {
        if (const Kind kind = kindOf(info); kind != Kind::None)
            return Problem::of(kind, path);
        // A file without any write bit was made read-only on purpose: root too leaves it alone.
        if ((info.st_mode & AnyWriteBit) == 0 || ::access(name.constData(), W_OK) != 0)
            return Problem::of(Kind::ReadOnly, path);
    }

    QByteArray temporary;
    // A new file gets the usual permissions (the umask applies); an existing one its own.
    const int fd = createTemporary(path, exists ? 0600 : NewFileMode, temporary);
    if (fd < 0)
        return creationRefused(path, errno);
    int error = 0;
    bool ok = writeAll(fd, data, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (ok && exists) {
        if (::fchmod(fd, info.st_mode & PermissionBits) != 0) {
            error = errno;
            ok = false;
        }
        // Only root can give a file away; the owner keeps the file root saved for them.
        if (ok && ::geteuid() == 0 && ::fchown(fd, info.st_uid, info.st_gid) != 0) {
            error = errno;
            ok = false;
        }
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.constData(), name.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return Problem::of(Kind::WriteFailed, path, systemError(error));
    }
    flushFolderOf(path);
    return {};
}

Appender::~Appender()
{
    close();
}

void Appender::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Problem Appender::open(const QString &path, qint64 maxSize, AppendMode mode)
{
    close();
    m_path = path;
    m_maxSize = maxSize;
    m_mode = mode;
    const QByteArray name = QFile::encodeName(path);

    struct stat info = {};
    const bool existed = lookAt(name, mode.links, &info) == 0;
    if (!existed && errno != ENOENT)
        return creationRefused(path, errno);
    if (existed) {
        if (const Kind kind = kindOf(info); kind != Kind::None)
            return Problem::of(kind, path);
    }

    const int flags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
        | (mode.links == Links::Refused ? O_NOFOLLOW : 0);
    // Read too: the last byte says whether the last line was ended. A file that may only be
    // written is still appended to, its last line taken as open.
    bool readable = true;
    int fd = ::open(name.constData(), O_RDWR | flags, NewFileMode);
    if (fd < 0 && errno == EACCES && existed) {
        readable = false;
        fd = ::open(name.constData(), O_WRONLY | flags, NewFileMode);
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return Problem::of(Kind::SymbolicLink, path);
        if (!existed)
            return creationRefused(path, error);
        return Problem::of(Kind::WriteFailed, path, systemError(error));
    }
    const auto refuse = [fd](const Problem &why) {
        ::close(fd);
        return why;
    };
    if (::fstat(fd, &info) != 0)
        return refuse(Problem::of(Kind::WriteFailed, path, systemError(errno)));
    if (const Kind kind = kindOf(info); kind != Kind::None)
        return refuse(Problem::of(kind, path));
    // Two runs appending to one record would work on the same units at the same time.
    if (mode.exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            return refuse(Problem::of(Kind::InUse, path));
        return refuse(Problem::of(Kind::WriteFailed, path, systemError(error)));
    }
    if (info.st_size > maxSize)
        return refuse(Problem::tooLarge(path, maxSize));

    m_lastLineOpen = false;
    if (info.st_size > 0) {
        // Unknown counts as open: an empty line costs a reader nothing, two entries on one
        // line would cost both.
        char last = 0;
        m_lastLineOpen = !readable || ::pread(fd, &last, 1, info.st_size - 1) != 1 || last != '\n';
    }
    if (!existed && mode.durable)
        flushFolderOf(path);
    m_fd = fd;
    return {};
}

bool Appender::isAtPath() const
{
    struct stat opened = {};
    struct stat atPath = {};
    return m_fd >= 0 && ::fstat(m_fd, &opened) == 0 && opened.st_nlink > 0
        && lookAt(QFile::encodeName(m_path), m_mode.links, &atPath) == 0
        && opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}

Problem Appender::append(const QByteArray &line)
{
    if (m_fd < 0)
        return Problem::of(Kind::WriteFailed, m_path, systemError(EBADF));
    // Where the file ends now, whoever else appended to it.
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0)
        return Problem::of(Kind::WriteFailed, m_path, systemError(errno));
    const QByteArray data = m_lastLineOpen ? QByteArray(1, '\n') + line : line;
    if (data.size() > m_maxSize - end)
        return Problem::tooLarge(m_path, m_maxSize);
    int error = 0;
    if (!writeAll(m_fd, data, error)) {
        // Whatever part of the line reached the file is taken out again; where it cannot be,
        // it is a torn line and the next one starts anew.
        if (::ftruncate(m_fd, end) != 0)
            m_lastLineOpen = true;
        return Problem::of(Kind::WriteFailed, m_path, systemError(error));
    }
    m_lastLineOpen = !data.endsWith('\n');
    if (m_mode.durable && ::fsync(m_fd) != 0)
        return Problem::of(Kind::WriteFailed, m_path, systemError(errno));
    return {};
}

} // namespace RegularFile
