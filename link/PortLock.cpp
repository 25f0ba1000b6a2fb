#include "link/PortLock.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

const QString DeviceFolder = QStringLiteral("/dev/");
const QString LockPrefix = QStringLiteral("LCK..");
const QStringList LockFolders = {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};

#ifdef Q_OS_UNIX
// A lock file is a line or a few of text; anything longer is not one.
constexpr int LockFileLimit = 1024;
// Old lock files hold the number as the bytes of a C int.
constexpr int BinaryPidSize = int(sizeof(int));
// "%10d\n": the number right-aligned in ten characters.
constexpr int PidWidth = 10;
// Looks at a lock that is being taken over at most this often before leaving it to the opening.
constexpr int StaleLooks = 2;

// A lock file is created empty and written at once; one still empty is looked at again this
// often until it has been empty this long.
constexpr int EmptyLockStepMs = 2;
constexpr int EmptyLockPatienceMs = 100;
constexpr qint64 MsPerSecond = 1000;
constexpr qint64 NsPerMs = 1000 * 1000;

struct LockContent
{
    enum class Kind { Absent, Pid, Empty, Unreadable, TooManyFiles } kind = Kind::Absent;
    qint64 pid = 0;
};

bool isTooManyFiles(int error)
{
    return error == EMFILE || error == ENFILE;
}

std::optional<qint64> parsePid(const QByteArray &content)
{
    if (content.size() == BinaryPidSize && !content.contains('\n')) {
        int pid = 0;
        std::memcpy(&pid, content.constData(), sizeof pid);
        bool isText = true;
        for (char c : content)
            isText = isText && (c == ' ' || (c >= '0' && c <= '9'));
        if (!isText)
            return pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
    }
    // "%10d\n"; some programs add their name and user after the number, the serial port
    // library its name and host on the lines after it.
    const QList<QByteArray> fields = content.simplified().split(' ');
    bool isNumber = false;
    const qint64 pid = fields.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return std::nullopt;
    return pid;
}

LockContent readLock(int fd)
{
    struct stat info = {};
    QByteArray content(LockFileLimit + 1, Qt::Uninitialized);
    ssize_t count = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        count = ::pread(fd, content.data(), size_t(content.size()), 0);
    if (count == 0)
        return {LockContent::Kind::Empty};
    if (count < 0 || count > LockFileLimit)
        return {LockContent::Kind::Unreadable};
    content.truncate(count);
    const std::optional<qint64> pid = parsePid(content);
    if (!pid)
        return {LockContent::Kind::Unreadable};
    return {LockContent::Kind::Pid, *pid};
}

int openLock(const QByteArray &path, int access)
{
    return ::open(path.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

LockContent readLockOnce(const QString &path)
{
    const int fd = openLock(QFile::encodeName(path), O_RDONLY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        return {isTooManyFiles(error) ? LockContent::Kind::TooManyFiles
                                      : LockContent::Kind::Unreadable};
    }
    const LockContent content = readLock(fd);
    ::close(fd);
    return content;
}

// The lock at path, waiting a moment for one that its owner is writing right now.
LockContent readLock(const QString &path)
{
    LockContent lock = readLockOnce(path);
    for (int waited = 0; lock.kind == LockContent::Kind::Empty && waited < EmptyLockPatienceMs;
         waited += EmptyLockStepMs) {
        ::usleep(EmptyLockStepMs * 1000);
        lock = readLockOnce(path);
    }
    if (lock.kind == LockContent::Kind::Empty)
        lock.kind = LockContent::Kind::Unreadable;
    return lock;
}

bool isRunning(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Removes the lock of a process that has ended, as the serial port library removes a stale lock:
// only while nobody holds the file locked (its new owner may be taking it over right now) and
// only the very file that was read, still naming that process.
bool removeStale(const QString &path, qint64 stalePid)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = openLock(name, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT;
    bool removed = false;
    struct stat opened = {};
    struct stat named = {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
        && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino) {
        const LockContent lock = readLock(fd);
        removed = lock.kind == LockContent::Kind::Pid && lock.pid == stalePid
            && ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

// How long ago the file last changed, in milliseconds; negative for a time still to come.
qint64 ageMs(const struct stat &info)
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (qint64(now.tv_sec) - qint64(info.st_mtim.tv_sec)) * MsPerSecond
        + (qint64(now.tv_nsec) - qint64(info.st_mtim.tv_nsec)) / NsPerMs;
}

// Removes a lock that names nobody once it is stale: nobody holds it locked (a program that
// makes a lock holds it from before it writes it), it has not changed for StaleAfterMs, and it
// is still the very file that was read, naming nobody still.
std::optional<StaleLock> removeNameless(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = openLock(name, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::optional<StaleLock> removed;
    struct stat opened = {};
    struct stat named = {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
        && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino && ageMs(opened) >= PortLock::StaleAfterMs) {
        const LockContent lock = readLock(fd);
        if ((lock.kind == LockContent::Kind::Empty || lock.kind == LockContent::Kind::Unreadable)
            && ::unlink(name.constData()) == 0)
            removed = StaleLock{path, lock.kind == LockContent::Kind::Empty,
                                ageMs(opened) / MsPerSecond};
    }
    ::close(fd);
    return removed;
}
#endif

} // namespace

QString PortLock::fileNameFor(const QString &devicePath)
{
    QString name
        = devicePath.startsWith(DeviceFolder) ? devicePath.mid(DeviceFolder.size()) : devicePath;
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    return LockPrefix + name.replace(u'/', u'_');
}

QStringList PortLock::folders()
{
    // The system's own folders, looked up once for the process: resolving their links for each
    // port's opening would cost a thousand ports' threads the system's path resolution deep on
    // their stacks, each touching a page more for it.
    static const QStringList found = [] {
        QStringList real;
        for (const QString &folder : LockFolders) {
            const QString path = QFileInfo(folder).canonicalFilePath();
            if (!path.isEmpty() && QFileInfo(path).isDir() && !real.contains(path))
                real << path;
        }
        return real;
    }();
    return found;
}

PortLock::State PortLock::check(const QString &devicePath)
{
    m_ownerPid = 0;
    m_lockPath.clear();
    m_removed.reset();
#ifdef Q_OS_UNIX
    const QString name = fileNameFor(devicePath);
    for (const QString &folder : folders()) {
        const QString path = folder + u'/' + name;
        for (int look = 0; look < StaleLooks; ++look) {
            const LockContent lock = readLock(path);
            switch (lock.kind) {
            case LockContent::Kind::Absent:
                break;
            case LockContent::Kind::TooManyFiles:
                return State::TooManyFiles;
            case LockContent::Kind::Empty:
            case LockContent::Kind::Unreadable:
                // A lock being written, or in a form we do not know, until it is stale.
                if (const std::optional<StaleLock> stale = removeNameless(path)) {
                    m_removed = stale;
                    continue;
                }
                m_lockPath = path;
                return State::Unreadable;
            case LockContent::Kind::Pid:
                break;
            }
            // Another port object of this program: the port's own exclusive opening refuses it.
            if (lock.kind == LockContent::Kind::Absent || lock.pid == ::getpid())
                break;
            if (isRunning(lock.pid)) {
                m_ownerPid = lock.pid;
                m_lockPath = path;
                return State::HeldByOther;
            }
            // Its owner has ended; the lock refuses nobody any more. Where we may not remove it,
            // or it is being taken over, the opening meets it as the serial port library does.
            if (removeStale(path, lock.pid))
                break;
        }
    }
#else
    Q_UNUSED(devicePath);
#endif
    return State::Free;
}

PortLock::State PortLock::hold(const QString &devicePath)
{
    m_ownerPid = 0;
    m_lockPath.clear();
#ifdef Q_OS_UNIX
    const QString folder = folders().value(0);
    if (folder.isEmpty())
        return State::Free;
    const QString path = folder + u'/' + fileNameFor(devicePath);
    const LockContent lock = readLock(path);
    switch (lock.kind) {
    case LockContent::Kind::Absent:
        // The library's lock went to a folder of its own: none here names anyone.
        return State::Free;
    case LockContent::Kind::TooManyFiles:
        return State::TooManyFiles;
    case LockContent::Kind::Empty:
    case LockContent::Kind::Unreadable:
        m_lockPath = path;
        return State::Unreadable;
    case LockContent::Kind::Pid:
        break;
    }
    if (lock.pid != ::getpid()) {
        m_ownerPid = lock.pid;
        m_lockPath = path;
        return State::HeldByOther;
    }
    // The same file, rewritten in place so that it keeps the library's flock: the number first,
    // so that the file names us at every moment of the change, then the rest cut off.
    const int fd = openLock(QFile::encodeName(path), O_WRONLY);
    if (fd >= 0) {
        const QByteArray content
            = QByteArray::number(qint64(::getpid())).rightJustified(PidWidth) + '\n';
        if (::pwrite(fd, content.constData(), size_t(content.size()), 0) == content.size())
            [[maybe_unused]]
            const int cut = ::ftruncate(fd, content.size());
        ::close(fd);
    }
#else
    Q_UNUSED(devicePath);
#endif
    return State::Free;
}
