#include "fleet/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

// Windows has no devices or pipes among ordinary paths, but a link or a folder may stand at one:
// neither is followed for a record nor written. Files are opened with sharing that keeps other
// writers out while a record is appended to.
namespace RegularFile {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Problem problem(Problem::Kind kind, const QString &path, const QString &reason = {})
{
    Problem result;
    result.kind = kind;
    result.path = path;
    result.systemReason = reason;
    return result;
}

Problem tooLarge(const QString &path, qint64 limit)
{
    Problem result = problem(Problem::Kind::TooLarge, path);
    result.limit = limit;
    return result;
}

// What stands at path when it is not a regular file; None for a regular file or nothing.
Problem::Kind kindOf(const QFileInfo &info, Links links)
{
    if (!info.exists() && !info.isSymLink())
        return Problem::Kind::None;
    if (links == Links::Refused && (info.isSymLink() || info.isJunction()))
        return Problem::Kind::SymbolicLink;
    if (info.isDir())
        return Problem::Kind::Folder;
    if (!info.isFile())
        return Problem::Kind::NotRegular;
    return Problem::Kind::None;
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

} // namespace

Content read(const QString &path, qint64 maxSize, Links links)
{
    Content content;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        content.problem = problem(Problem::Kind::Missing, path);
        return content;
    }
    if (const Problem::Kind kind = kindOf(info, links); kind != Problem::Kind::None) {
        content.problem = problem(kind, path);
        return content;
    }
    if (info.size() > maxSize) {
        content.problem = tooLarge(path, maxSize);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.problem = problem(Problem::Kind::ReadFailed, path, file.errorString());
        return content;
    }
    // One byte more than the limit tells a file that grew past it since it was looked at.
    content.data = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        content.problem = problem(Problem::Kind::ReadFailed, path, file.errorString());
    else if (content.data.size() > maxSize)
        content.problem = tooLarge(path, maxSize);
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
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return m_problem = RegularFile::problem(Problem::Kind::Missing, path);
    if (const Problem::Kind kind = kindOf(info, links); kind != Problem::Kind::None)
        return m_problem = RegularFile::problem(kind, path);
    int fd = -1;
    // A record being appended to is read all the same.
    const errno_t opened
        = ::_wsopen_s(&fd, nativePath(path).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, _S_IREAD);
    if (opened != 0)
        return m_problem = RegularFile::problem(opened == ENOENT ? Problem::Kind::Missing
                                                                 : Problem::Kind::ReadFailed,
                                                path, systemError(opened));
    m_fd = fd;
    m_problem = {};
    m_problem.path = path;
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
        m_problem
            = RegularFile::problem(Problem::Kind::ReadFailed, m_problem.path, systemError(errno));
    return n;
}

// A file created new is shut to everyone until it is whole and closed.
Problem createWhole(const QString &path, const QByteArray &data)
{
    return createNew(path, data);
}

Problem createNew(const QString &path, const QByteArray &data)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return problem(Problem::Kind::Exists, path);
    int fd = -1;
    const errno_t opened
        = ::_wsopen_s(&fd, nativePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (opened != 0) {
        if (opened == EEXIST)
            return problem(Problem::Kind::Exists, path);
        return problem(Problem::Kind::WriteFailed, path, systemError(opened));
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
        return problem(Problem::Kind::WriteFailed, path, systemError(error));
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

Problem Appender::open(const QString &path, qint64 maxSize)
{
    close();
    m_path = path;
    m_maxSize = maxSize;
    const QFileInfo info(path);
    const bool existed = info.exists() || info.isSymLink();
    if (const Problem::Kind kind = kindOf(info, Links::Refused); kind != Problem::Kind::None)
        return problem(kind, path);

    int fd = -1;
    // Others may read the record while it grows, but not write it.
    const errno_t opened
        = ::_wsopen_s(&fd, nativePath(path).c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY,
                      _SH_DENYWR, _S_IREAD | _S_IWRITE);
    if (opened != 0) {
        if (opened == EACCES && existed && info.isWritable())
            return problem(Problem::Kind::InUse, path);
        return problem(Problem::Kind::WriteFailed, path, systemError(opened));
    }
    const qint64 size = ::_lseeki64(fd, 0, SEEK_END);
    if (size < 0) {
        const int error = errno;
        ::_close(fd);
        return problem(Problem::Kind::WriteFailed, path, systemError(error));
    }
    if (size > maxSize) {
        ::_close(fd);
        return tooLarge(path, maxSize);
    }
    m_size = size;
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
        return problem(Problem::Kind::WriteFailed, m_path, systemError(EBADF));
    const QByteArray data = m_lastLineOpen ? QByteArray(1, '\n') + line : line;
    if (m_size + data.size() > m_maxSize)
        return tooLarge(m_path, m_maxSize);
    int error = 0;
    if (!writeAll(m_fd, data, error)) {
        // Whatever part of the line reached the file is a torn line; the next one starts anew.
        m_lastLineOpen = true;
        const qint64 size = ::_lseeki64(m_fd, 0, SEEK_END);
        if (size >= 0)
            m_size = size;
        return problem(Problem::Kind::WriteFailed, m_path, systemError(error));
    }
    m_size += data.size();
    m_lastLineOpen = !data.endsWith('\n');
    if (::_commit(m_fd) != 0)
        return problem(Problem::Kind::WriteFailed, m_path, systemError(errno));
    return {};
}

} // namespace RegularFile
