/*
 * Reads, creates and appends to regular files through POSIX calls, handing failures back as
 * Problem values. Reading and appending look at the path first, open it without blocking, then
 * check the open descriptor again, so the decision rests on the file really held. createWhole
 * builds on createNew, which writes and flushes the data under a temporary name before it is
 * linked into place. An Appender carries the known size and the state of the last line from one
 * append to the next, and holds its lock from open until close.
 */
#include "fleet/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// The process's umask takes bits away from this: with 022 a new file ends up as 0644.
constexpr mode_t NewFileMode = 0666;

// Takes the errno value as an argument because a later close or unlink may overwrite errno;
// callers either save it first or build the message before they clean up.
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

// What stands at path when it is not a regular file; None for a regular file.
Problem::Kind kindOf(const struct stat &info)
{
    if (S_ISREG(info.st_mode))
        return Problem::Kind::None;
    // Only lstat can report a link. After stat or fstat this case does not arise, as both describe
    // the file itself.
    if (S_ISLNK(info.st_mode))
        return Problem::Kind::SymbolicLink;
    if (S_ISDIR(info.st_mode))
        return Problem::Kind::Folder;
    if (S_ISFIFO(info.st_mode))
        return Problem::Kind::Pipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return Problem::Kind::Device;
    return Problem::Kind::NotRegular;
}

// Repeats write until all bytes are taken, since one call may accept only part: of 100 bytes, 60
// may go first and the next call starts at offset 60. error is set only when false is returned,
// and by then some of the data may already be in the file.
bool writeAll(int fd, const QByteArray &data, int &error)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no errno, so it is reported as a full disk; going round
        // again could loop for ever.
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
    // absolutePath gives a folder even for a bare file name, which is then taken from the working
    // directory. Failures here are not reported: the file's own data has already been handled by
    // the caller.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

Content read(const QString &path, qint64 maxSize, Links links)
{
    Content content;
    const QByteArray name = QFile::encodeName(path);
    // Drops the bytes read so far, so a Content with a problem never carries part of a file.
    const auto refuse = [&content](const Problem &why) {
        content.data.clear();
        content.problem = why;
        return content;
    };

    // Looked at before opening: opening a device or a pipe already acts on it.
    struct stat info = {};
    // lstat describes the link itself, which kindOf then refuses; stat describes the file the link
    // leads to.
    const int looked = links == Links::Refused ? ::lstat(name.constData(), &info)
                                               : ::stat(name.constData(), &info);
    if (looked != 0) {
        const int error = errno;
        // A folder on the way that is missing or a file, or a link to nothing: nothing is there.
        if (error == ENOENT || error == ENOTDIR)
            return refuse(problem(Problem::Kind::Missing, path));
        return refuse(problem(Problem::Kind::ReadFailed, path, systemError(error)));
    }
    if (const Problem::Kind kind = kindOf(info); kind != Problem::Kind::None)
        return refuse(problem(kind, path));

    // O_NONBLOCK keeps the open from waiting if a pipe took the file's place after the look, and
    // O_NOCTTY keeps a terminal from becoming the process's own.
    const int flags
        = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return refuse(problem(Problem::Kind::Missing, path));
        // With O_NOFOLLOW the system answers ELOOP when the last part of the path is a link, here
        // one that appeared after lstat.
        if (error == ELOOP)
            return refuse(problem(Problem::Kind::SymbolicLink, path));
        return refuse(problem(Problem::Kind::ReadFailed, path, systemError(error)));
    }
    Problem why;
    // Whatever came to be at the path between the look and the opening.
    if (::fstat(fd, &info) != 0) {
        why = problem(Problem::Kind::ReadFailed, path, systemError(errno));
    } else if (const Problem::Kind kind = kindOf(info); kind != Problem::Kind::None) {
        why = problem(kind, path);
    } else if (info.st_size > maxSize) {
        // Refused by its stated size, before any buffer of that size is allocated.
        why = tooLarge(path, maxSize);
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
                why = problem(Problem::Kind::ReadFailed, path, systemError(errno));
                break;
            }
            if (n == 0)
                break;
            done += n;
            // The buffer is full but within the limit, so the file may hold more. With a limit of
            // 1000 and a stated size of 100, the buffer starts at 101 bytes; once filled it grows
            // to 202, then 404, 808 and at last 1001. Filling the 1001st byte ends the loop and
            // proves the file too large.
            if (done == content.data.size() && done <= maxSize)
                content.data.resize(std::min<qint64>(maxSize + 1, done * 2));
        }
        // Cuts off the spare byte and whatever the reads did not fill.
        content.data.truncate(done);
        if (why.isNone() && done > maxSize)
            why = tooLarge(path, maxSize);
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
    // Makes a second close harmless: the system may have given the old number to another file by
    // then.
    m_fd = -1;
}

Problem Reader::open(const QString &path, Links links)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    const int looked = links == Links::Refused ? ::lstat(name.constData(), &info)
                                               : ::stat(name.constData(), &info);
    if (looked != 0) {
        const int error = errno;
        // The namespace is spelled out because the member problem() hides the free function of the
        // same name.
        if (error == ENOENT || error == ENOTDIR)
            return m_problem = RegularFile::problem(Problem::Kind::Missing, path);
        return m_problem
            = RegularFile::problem(Problem::Kind::ReadFailed, path, systemError(error));
    }
    if (const Problem::Kind kind = kindOf(info); kind != Problem::Kind::None)
        return m_problem = RegularFile::problem(kind, path);
    const int flags
        = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return m_problem = RegularFile::problem(Problem::Kind::Missing, path);
        if (error == ELOOP)
            return m_problem = RegularFile::problem(Problem::Kind::SymbolicLink, path);
        return m_problem
            = RegularFile::problem(Problem::Kind::ReadFailed, path, systemError(error));
    }
    // Whatever came to be at the path between the look and the opening.
    Problem why;
    if (::fstat(fd, &info) != 0)
        why = RegularFile::problem(Problem::Kind::ReadFailed, path, systemError(errno));
    else if (const Problem::Kind kind = kindOf(info); kind != Problem::Kind::None)
        why = RegularFile::problem(kind, path);
    if (!why.isNone()) {
        ::close(fd);
        return m_problem = why;
    }
    m_fd = fd;
    m_problem = {};
    // Kept although nothing is wrong, so that a later failure in read can name the file.
    m_problem.path = path;
    return {};
}

// Asks the system at each call, so a file that is still growing can give a larger figure later.
qint64 Reader::size() const
{
    struct stat info = {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

// Fewer bytes than asked for is no sign of the end; only 0 is. On a Reader that is not open the
// system refuses the descriptor, which comes back as -1 with ReadFailed.
qint64 Reader::read(char *data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_problem = RegularFile::problem(Problem::Kind::ReadFailed, m_problem.path,
                                             systemError(errno));
        return n;
    }
}

Problem createWhole(const QString &path, const QByteArray &data)
{
    const QFileInfo info(path);
    // The temporary name lies in the same folder because a hard link cannot cross file systems.
    // For plan.txt and process 42 it is .plan.txt.42.new; the unlink below clears one left by an
    // earlier process with the same number, which createNew would refuse.
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName()
        + QStringLiteral(".%1.new").arg(::getpid());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    ::unlink(temporaryName.constData());
    if (const Problem written = createNew(temporary, data); !written.isNone()) {
        Problem why = written;
        // The caller asked for path and knows nothing of the temporary name.
        why.path = path;
        return why;
    }
    // link fails when the name is taken, where rename would replace the file. Afterwards both
    // names lead to the same data, so removing the temporary one leaves path intact.
    const int linked = ::link(temporaryName.constData(), QFile::encodeName(path).constData());
    // Saved before the unlink, which may change errno.
    const int error = errno;
    ::unlink(temporaryName.constData());
    if (linked != 0)
        return error == EEXIST ? problem(Problem::Kind::Exists, path)
                               : problem(Problem::Kind::WriteFailed, path, systemError(error));
    flushFolderOf(path);
    return {};
}

Problem createNew(const QString &path, const QByteArray &data)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the check and the creation one step, so of two processes creating the same path
    // only one succeeds.
    const int fd
        = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                 NewFileMode);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return problem(Problem::Kind::Exists, path);
        return problem(Problem::Kind::WriteFailed, path, systemError(error));
    }
    int error = 0;
    bool ok = writeAll(fd, data, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // close runs in either case, but its error counts only if nothing failed before, so the first
    // cause is the one reported.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        // Half a file is worse than none: it would be taken for a whole one.
        ::unlink(name.constData());
        return problem(Problem::Kind::WriteFailed, path, systemError(error));
    }
    flushFolderOf(path);
    return {};
}

Appender::~Appender()
{
    close();
}

// Closing the descriptor also gives up the lock taken in open, which lets another Appender have
// the file.
void Appender::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Problem Appender::open(const QString &path, qint64 maxSize)
{
    close();
    m_path = path;
    m_maxSize = maxSize;
    const QByteArray name = QFile::encodeName(path);

    struct stat info = {};
    // Remembered because O_CREAT does not tell whether it created the file; the folder is flushed
    // at the end only for a new one.
    bool existed = ::lstat(name.constData(), &info) == 0;
    if (!existed && errno != ENOENT)
        return problem(Problem::Kind::WriteFailed, path, systemError(errno));
    if (existed) {
        if (const Problem::Kind kind = kindOf(info); kind != Problem::Kind::None)
            return problem(kind, path);
    }

    const int fd = ::open(
        name.constData(),
        // Read too: the last byte says whether the last line was ended.
        O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, NewFileMode);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return problem(Problem::Kind::SymbolicLink, path);
        return problem(Problem::Kind::WriteFailed, path, systemError(error));
    }
    // Every refusal from here on must close fd, as m_fd is not set yet and the destructor would
    // not know of it.
    const auto refuse = [fd](const Problem &why) {
        ::close(fd);
        return why;
    };
    if (::fstat(fd, &info) != 0)
        return refuse(problem(Problem::Kind::WriteFailed, path, systemError(errno)));
    if (const Problem::Kind kind = kindOf(info); kind != Problem::Kind::None)
        return refuse(problem(kind, path));
    // Two runs appending to one record would work on the same units at the same time.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB makes flock return at once with EWOULDBLOCK instead of waiting for the other
        // holder.
        const int error = errno;
        if (error == EWOULDBLOCK)
            return refuse(problem(Problem::Kind::InUse, path));
        return refuse(problem(Problem::Kind::WriteFailed, path, systemError(error)));
    }
    // A file of exactly maxSize still opens; append then refuses any line for it.
    if (info.st_size > maxSize)
        return refuse(tooLarge(path, maxSize));

    m_size = info.st_size;
    m_lastLineOpen = false;
    if (m_size > 0) {
        // Unknown counts as open: an empty line costs a reader nothing, two entries on one
        // line would cost both.
        char last = 0;
        // pread leaves the file offset alone, and O_APPEND sends each write to the end in any
        // case.
        m_lastLineOpen = ::pread(fd, &last, 1, m_size - 1) != 1 || last != '\n';
    }
    if (!existed)
        flushFolderOf(path);
    // Set last, so isOpen is true only after every check has passed and the lock is held.
    m_fd = fd;
    return {};
}

// Device and inode number together identify a file, so a different file under the same name is
// noticed. A link count of 0 means that the opened file has no name left.
bool Appender::isAtPath() const
{
    struct stat opened = {};
    struct stat atPath = {};
    return m_fd >= 0 && ::fstat(m_fd, &opened) == 0 && opened.st_nlink > 0
        && ::lstat(QFile::encodeName(m_path).constData(), &atPath) == 0
        && opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}

Problem Appender::append(const QByteArray &line)
{
    if (m_fd < 0)
        return problem(Problem::Kind::WriteFailed, m_path, systemError(EBADF));
    // The added line end counts towards the limit: at size 90 of 100, a 10-byte line fits after an
    // ended line, but makes 101 and is refused after an open one.
    const QByteArray data = m_lastLineOpen ? QByteArray(1, '\n') + line : line;
    if (m_size + data.size() > m_maxSize)
        return tooLarge(m_path, m_maxSize);
    int error = 0;
    if (!writeAll(m_fd, data, error)) {
        // Whatever part of the line reached the file is a torn line; the next one starts anew.
        m_lastLineOpen = true;
        // How much was written is unknown here, so the size is taken from the file to keep the
        // next limit check right.
        struct stat info = {};
        if (::fstat(m_fd, &info) == 0)
            m_size = info.st_size;
        return problem(Problem::Kind::WriteFailed, m_path, systemError(error));
    }
    // Updated before the flush, because the bytes are in the file even when fsync then fails.
    m_size += data.size();
    m_lastLineOpen = !data.endsWith('\n');
    if (::fsync(m_fd) != 0)
        return problem(Problem::Kind::WriteFailed, m_path, systemError(errno));
    return {};
}

} // namespace RegularFile
