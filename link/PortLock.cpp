#include "PortLock.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString DeviceFolder = QStringLiteral("/dev/");
const QString LockPrefix = QStringLiteral("LCK..");
const QStringList LockFolders = {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};

#ifdef Q_OS_UNIX
// A lock file is a line of text; anything longer is not one.
constexpr int LockFileLimit = 128;
// Old lock files hold the number as the bytes of a C int.
constexpr int BinaryPidSize = int(sizeof(int));
constexpr mode_t LockFileMode = 0644;

struct LockContent
{
    enum class Kind { Absent, Pid, Unreadable, TooManyFiles } kind = Kind::Absent;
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
    // "%10d\n"; some programs add their name and user after the number.
    const QList<QByteArray> fields = content.simplified().split(' ');
    bool isNumber = false;
    const qint64 pid = fields.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return std::nullopt;
    return pid;
}

LockContent readLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        return {isTooManyFiles(error) ? LockContent::Kind::TooManyFiles
                                      : LockContent::Kind::Unreadable};
    }
    struct stat info = {};
    QByteArray content(LockFileLimit + 1, Qt::Uninitialized);
    ssize_t count = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        count = ::read(fd, content.data(), size_t(content.size()));
    ::close(fd);
    if (count < 0 || count > LockFileLimit)
        return {LockContent::Kind::Unreadable};
    content.truncate(count);
    const std::optional<qint64> pid = parsePid(content);
    if (!pid)
        return {LockContent::Kind::Unreadable};
    return {LockContent::Kind::Pid, *pid};
}

bool isRunning(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
#endif

} // namespace

PortLock::~PortLock()
{
    release();
}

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
    QStringList found;
    for (const QString &folder : LockFolders) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (!real.isEmpty() && QFileInfo(real).isDir() && !found.contains(real))
            found << real;
    }
    return found;
}

PortLock::State PortLock::check(const QString &devicePath)
{
    m_ownerPid = 0;
    m_lockPath.clear();
#ifdef Q_OS_UNIX
    const QString name = fileNameFor(devicePath);
    for (const QString &folder : folders()) {
        const QString path = folder + u'/' + name;
        const LockContent lock = readLock(path);
        switch (lock.kind) {
        case LockContent::Kind::Absent:
            continue;
        case LockContent::Kind::TooManyFiles:
            return State::TooManyFiles;
        case LockContent::Kind::Unreadable:
            // Not ours to judge: it may be a program's lock in a form we do not know.
            m_lockPath = path;
            return State::Unreadable;
        case LockContent::Kind::Pid:
            break;
        }
        // Another port object of this program: the port's own exclusive opening refuses it.
        if (lock.pid == ::getpid())
            continue;
        if (isRunning(lock.pid)) {
            m_ownerPid = lock.pid;
            m_lockPath = path;
            return State::HeldByOther;
        }
        // Its owner has ended; the lock refuses nobody any more. Where we may not remove it,
        // the opening below meets it as the serial port library does.
        ::unlink(QFile::encodeName(path).constData());
    }
#else
    Q_UNUSED(devicePath);
#endif
    return State::Free;
}

// The serial port library keeps a lock file of its own at this name while the port is open,
// in a form of its own; ours replaces it with our number in the common form, and whichever of
// the two removes it at the close, it is gone. Where no lock folder can be written (a user
// without the right to), the port is used without a lock file of ours: others' are still
// honoured by check().
void PortLock::hold(const QString &devicePath)
{
    release();
#ifdef Q_OS_UNIX
    const QString folder = folders().value(0);
    if (folder.isEmpty())
        return;
    const QString path = folder + u'/' + fileNameFor(devicePath);
    static std::atomic<int> serial{0};
    const QString temporary
        = folder + QStringLiteral("/LTMP.%1.%2").arg(::getpid()).arg(serial.fetch_add(1));
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::open(temporaryName.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, LockFileMode);
    if (fd < 0)
        return;
    const QByteArray content = QByteArray::number(qint64(::getpid())).rightJustified(10) + '\n';
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size()
        && ::fchmod(fd, LockFileMode) == 0;
    ::close(fd);

    const QByteArray pathName = QFile::encodeName(path);
    if (written) {
        const LockContent existing = readLock(path);
        // A new name never replaces another's lock; our own opening's is replaced whole.
        if (existing.kind == LockContent::Kind::Absent
            && ::link(temporaryName.constData(), pathName.constData()) == 0)
            m_heldPath = path;
        else if (existing.kind == LockContent::Kind::Pid && existing.pid == ::getpid()
                 && ::rename(temporaryName.constData(), pathName.constData()) == 0)
            m_heldPath = path;
    }
    ::unlink(temporaryName.constData());
#else
    Q_UNUSED(devicePath);
#endif
}

void PortLock::release()
{
#ifdef Q_OS_UNIX
    if (m_heldPath.isEmpty())
        return;
    const LockContent lock = readLock(m_heldPath);
    if (lock.kind == LockContent::Kind::Pid && lock.pid == ::getpid())
        ::unlink(QFile::encodeName(m_heldPath).constData());
#endif
    m_heldPath.clear();
}
