// Files on Windows: no devices or pipes among ordinary paths, but a link or a folder may stand
// at one: neither is followed where links are refused, nor written. Files are opened with wide
// calls, so that a folder named in any language is reached, in binary, and with sharing that
// keeps other writers out while a record is appended to.
#include "utils/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace RegularFile {

namespace {

using Kind = Problem::Kind;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isThere(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// What stands at path when it is not a regular file; None for a regular file or nothing.
Kind kindOf(const QFileInfo &info, Links links)
{
    if (!isThere(info))
        return Kind::None;
    if (links == Links::Refused && (info.isSymLink() || info.isJunction()))
        return Kind::SymbolicLink;
    if (info.isDir())
        return Kind::Folder;
    if (!info.isFile())
        return Kind::NotRegular;
    return Kind::None;
}

std::wstring nativePath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath().replace(u'/', u'\\').toStdWString();
}

bool writeAll(int fd, const QByteArray &data, int &error)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const int n = ::_write(fd, data.constData() + done, unsigned(data.size() - done));
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Why a new file cannot be made at path.
Problem creationRefused(const QString &path, int error)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return Problem::of(Kind::NoFolder, path);
    if (error == EACCES)
        return Problem::of(Kind::FolderNotWritable, path, systemError(error));
    return Problem::of(Kind::WriteFailed, path, systemError(error));
}

} // namespace

Content read(const QString &path, qint64 maxSize, Links links)
{
    Content content;
    const QFileInfo info(path);
    if (!isThere(info)) {
        content.problem = Problem::of(Kind::Missing, path);
        return content;
    }
    if (const Kind kind = kindOf(info, links); kind != Kind::None) {
        content.problem = Problem::of(kind, path);
        return content;
    }
    if (info.size() > maxSize) {
        content.problem = Problem::tooLarge(path, maxSize);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.problem = Problem::of(Kind::ReadFailed, path, file.errorString());
        return content;
    }
    // One byte more than the limit tells a file that grew past it since it was looked at.
    content.data = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        content.problem = Problem::of(Kind::ReadFailed, path, file.errorString());
    else if (content.data.size() > maxSize)
        content.problem = Problem::tooLarge(path, maxSize);
    if (!content.problem.isNone())
        content.data.clear();
    return content;
}

Reader::~Reader()
{
    close();
}

void Reader::close()
{
    if (m_fd >= 0)
        ::_close(m_fd);
    m_fd = -1;
}

Problem Reader::open(const QString &path, Links links)
{
    close();
    m_problem = Problem::of(Kind::None, path);
    const QFileInfo info(path);
    if (!isThere(info))
        return m_problem = Problem::of(Kind::Missing, path);
    if (const Kind kind = kindOf(info, links); kind != Kind::None)
        return m_problem = Problem::of(kind, path);
    int fd = -1;
    // A record being appended to is read all the same.
    const errno_t opened
        = ::_wsopen_s(&fd, nativePath(path).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, _S_IREAD);
    if (opened != 0)
        return m_problem = Problem::of(opened == ENOENT ? Kind::Missing : Kind::ReadFailed, path,
                                       systemError(opened));
    m_fd = fd;
    return {};
}

qint64 Reader::size() const
{
    return m_fd >= 0 ? qint64(::_filelengthi64(m_fd)) : -1;
}

qint64 Reader::read(char *data, qint64 size)
{
    const int n = ::_read(m_fd, data, unsigned(std::min<qint64>(size, 1 << 30)));
    if (n < 0)
        m_problem = Problem::of(Kind::ReadFailed, m_problem.path, systemError(errno));
    return n;
}

// A file created new is shut to everyone else until it is whole and closed.
Problem createWhole(const QString &path, const QByteArray &data)
{
    return createNew(path, data);
}

Problem createNew(const QString &path, const QByteArray &data)
{
    if (isThere(QFileInfo(path)))
        return Problem::of(Kind::Exists, path);
    int fd = -1;
    const errno_t opened
        = ::_wsopen_s(&fd, nativePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (opened != 0) {
        if (opened == EEXIST)
            return Problem::of(Kind::Exists, path);
        return creationRefused(path, opened);
    }
    int error = 0;
    bool ok = writeAll(fd, data, error);
    if (ok && ::_commit(fd) != 0) {
        error = errno;
        ok = false;
    }
    ::_close(fd);
    if (!ok) {
        // Half a file is worse than none: it would be taken for a whole one.
        QFile::remove(path);
        return Problem::of(Kind::WriteFailed, path, systemError(error));
    }
    return {};
}

Problem replace(const QString &path, const QByteArray &data)
{
    const QFileInfo info(path);
    const bool exists = isThere(info);
    if (const Kind kind = kindOf(info, Links::Refused); kind != Kind::None)
        return Problem::of(kind, path);
    if (exists && !info.isWritable())
        return Problem::of(Kind::ReadOnly, path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return Problem::of(Kind::NoFolder, path);

    QSaveFile file(path);
    // Never written in place: a failed save must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return Problem::of(Kind::FolderNotWritable, path, file.errorString());
    if (file.write(data) != data.size() || !file.commit()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Problem::of(Kind::WriteFailed, path, why);
    }
    return {};
}

Appender::~Appender()
{
    close();
}

void Appender::close()
{
    if (m_fd >= 0)
        ::_close(m_fd);
    m_fd = -1;
}

Problem Appender::open(const QString &path, qint64 maxSize, AppendMode mode)
{
    close();
    m_path = path;
    m_maxSize = maxSize;
    m_mode = mode;
    const QFileInfo info(path);
    const bool existed = isThere(info);
    if (const Kind kind = kindOf(info, mode.links); kind != Kind::None)
        return Problem::of(kind, path);

    int fd = -1;
    // Others may read the file while it grows; only a shared one may be written by others too.
    const errno_t opened = ::_wsopen_s(
        &fd, nativePath(path).c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
        mode.exclusive ? _SH_DENYWR : _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (opened != 0) {
        if (opened == EACCES && existed && info.isWritable())
            return Problem::of(Kind::InUse, path);
        if (!existed)
            return creationRefused(path, opened);
        return Problem::of(Kind::WriteFailed, path, systemError(opened));
    }
    const qint64 size = ::_lseeki64(fd, 0, SEEK_END);
    if (size < 0) {
        const int error = errno;
        ::_close(fd);
        return Problem::of(Kind::WriteFailed, path, systemError(error));
    }
    if (size > maxSize) {
        ::_close(fd);
        return Problem::tooLarge(path, maxSize);
    }
    m_lastLineOpen = false;
    if (size > 0) {
        // Unknown counts as open: an empty line costs a reader nothing, two entries on one
        // line would cost both.
        char last = 0;
        m_lastLineOpen
            = ::_lseeki64(fd, size - 1, SEEK_SET) < 0 || ::_read(fd, &last, 1) != 1 || last != '\n';
    }
    m_fd = fd;
    return {};
}

// A file open for appending cannot be removed or renamed on Windows: it is at its path while it
// is there at all.
bool Appender::isAtPath() const
{
    return m_fd >= 0 && QFileInfo::exists(m_path);
}

Problem Appender::append(const QByteArray &line)
{
    if (m_fd < 0)
        return Problem::of(Kind::WriteFailed, m_path, systemError(EBADF));
    // Where the file ends now, whoever else appended to it.
    const qint64 end = ::_lseeki64(m_fd, 0, SEEK_END);
    if (end < 0)
        return Problem::of(Kind::WriteFailed, m_path, systemError(errno));
    const QByteArray data = m_lastLineOpen ? QByteArray(1, '\n') + line : line;
    if (data.size() > m_maxSize - end)
        return Problem::tooLarge(m_path, m_maxSize);
    int error = 0;
    if (!writeAll(m_fd, data, error)) {
        // Whatever part of the line reached the file is taken out again; where it cannot be,
        // it is a torn line and the next one starts anew.
        if (::_chsize_s(m_fd, end) != 0)
            m_lastLineOpen = true;
        return Problem::of(Kind::WriteFailed, m_path, systemError(error));
    }
    m_lastLineOpen = !data.endsWith('\n');
    if (m_mode.durable && ::_commit(m_fd) != 0)
        return Problem::of(Kind::WriteFailed, m_path, systemError(errno));
    return {};
}

} // namespace RegularFile
