#include "link/PortDiagnosis.h"

#include "link/PortLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace PortDiagnosis {

#ifdef Q_OS_UNIX

namespace {

const QString ProcFolder = QStringLiteral("/proc");
// Where serial programs leave "LCK..<name>" files holding their process number.
const QStringList LockFolders = {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"),
                                 QStringLiteral("/var/spool/locks"), QStringLiteral("/tmp")};

QString processFile(qint64 pid, const char *name)
{
    return QStringLiteral("%1/%2/%3").arg(ProcFolder).arg(pid).arg(QLatin1StringView(name));
}

// The command line's first argument names the program as it was started; a process that
// rewrote it to nothing still has its executable; a kernel thread only its short name.
QString programName(qint64 pid)
{
    QFile commandLine(processFile(pid, "cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QByteArray first = commandLine.readAll().split('\0').value(0).trimmed();
        if (!first.isEmpty())
            return QFileInfo(QFile::decodeName(first)).fileName();
    }
    const QString executable = QFileInfo(processFile(pid, "exe")).symLinkTarget();
    if (!executable.isEmpty())
        return QFileInfo(executable).fileName().remove(QStringLiteral(" (deleted)"));
    QFile comm(processFile(pid, "comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// A folder of /proc named by a process number; 0 for the others.
qint64 processNumber(const char *name)
{
    qint64 pid = 0;
    for (const char *digit = name; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9')
            return 0;
        pid = pid * 10 + (*digit - '0');
    }
    return pid;
}

// Which other processes hold which character devices open, from one walk over every process's
// descriptors.
struct Openers
{
    std::unordered_map<dev_t, std::vector<qint64>> byDevice;
    // The system's error when the walk could not look everywhere (too many files open).
    int error = 0;
};

std::atomic_int g_walks = 0;

// Read with the system's own calls, relative to the folders already open and without a Qt
// string per descriptor: a busy machine has tens of thousands of them, and a failure to look
// (too many files open) must be known.
std::shared_ptr<Openers> walkOpeners()
{
    ++g_walks;
    auto openers = std::make_shared<Openers>();
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *processes = procFd < 0 ? nullptr : ::fdopendir(procFd);
    if (processes == nullptr) {
        openers->error = errno;
        if (procFd >= 0)
            ::close(procFd);
        return openers;
    }
    const qint64 self = ::getpid();
    while (const dirent *process = ::readdir(processes)) {
        const qint64 pid = processNumber(process->d_name);
        if (pid <= 0 || pid == self)
            continue;
        char fdFolder[sizeof process->d_name + 4];
        std::snprintf(fdFolder, sizeof fdFolder, "%s/fd", process->d_name);
        const int fdsFd = ::openat(procFd, fdFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *fds = fdsFd < 0 ? nullptr : ::fdopendir(fdsFd);
        if (fds == nullptr) {
            // A process that ended meanwhile or that we may not look into is not the point.
            if (errno == EMFILE || errno == ENFILE)
                openers->error = errno;
            if (fdsFd >= 0)
                ::close(fdsFd);
            continue;
        }
        while (const dirent *fd = ::readdir(fds)) {
            struct stat target = {};
            if (fd->d_name[0] == '.' || ::fstatat(fdsFd, fd->d_name, &target, 0) != 0
                || !S_ISCHR(target.st_mode))
                continue;
            std::vector<qint64> &pids = openers->byDevice[target.st_rdev];
            if (pids.empty() || pids.back() != pid)
                pids.push_back(pid);
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return openers;
}

// The walk a SharedWalk keeps, while any exists.
struct SharedOpeners
{
    std::mutex mutex;
    std::condition_variable walked;
    int scopes = 0;
    // A walk for the scopes is under way.
    bool walking = false;
    std::shared_ptr<const Openers> openers;
};

SharedOpeners &shared()
{
    static SharedOpeners state;
    return state;
}

// The scopes' walk, made now unless another is under way; a walk cut short (too many files
// open) is not kept, so the next port looks again. Called with lock held.
std::shared_ptr<const Openers> walkForScopes(std::unique_lock<std::mutex> &lock)
{
    SharedOpeners &state = shared();
    state.walked.wait(lock, [&] { return !state.walking; });
    if (state.openers || state.scopes == 0)
        return state.openers;
    state.walking = true;
    lock.unlock();
    std::shared_ptr<Openers> openers = walkOpeners();
    lock.lock();
    state.walking = false;
    if (openers->error == 0 && state.scopes > 0)
        state.openers = openers;
    state.walked.notify_all();
    return openers;
}

std::shared_ptr<const Openers> currentOpeners()
{
    SharedOpeners &state = shared();
    std::unique_lock lock(state.mutex);
    if (state.scopes == 0) {
        lock.unlock();
        return walkOpeners();
    }
    // The run's other ports wait for this walk instead of making their own.
    return walkForScopes(lock);
}

QSet<qint64> openersOf(const Openers &openers, const struct stat &device)
{
    const auto found = openers.byDevice.find(device.st_rdev);
    if (found == openers.byDevice.end())
        return {};
    return QSet<qint64>(found->second.begin(), found->second.end());
}

QList<PortHolder> describe(const QSet<qint64> &pids)
{
    QList<qint64> sorted(pids.begin(), pids.end());
    std::sort(sorted.begin(), sorted.end());
    QList<PortHolder> programs;
    for (qint64 pid : sorted)
        programs << holderOf(pid);
    return programs;
}

// Processes holding a whole-file lock on the device node ("FLOCK ... <pid>
// <major>:<minor>:<inode>").
void addLockers(const struct stat &device, QSet<qint64> &pids)
{
    QFile locks(ProcFolder + QStringLiteral("/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return;
    const QString node = QStringLiteral("%1:%2:%3")
                             .arg(major(device.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(device.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(device.st_ino);
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE 1234 00:05:1234 0 EOF"
        if (fields.size() >= 6 && QString::fromLatin1(fields[5]) == node
            && fields[4].toLongLong() != ::getpid())
            pids.insert(fields[4].toLongLong());
    }
}

// Lock files of the serial programs that keep them ("LCK..ttyUSB0" holding a process number).
void addLockFileOwners(const QString &devicePath, QSet<qint64> &pids)
{
    const QString name = PortLock::fileNameFor(QFileInfo(devicePath).canonicalFilePath());
    for (const QString &folder : LockFolders) {
        QFile lock(folder + u'/' + name);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        if (pid > 0 && pid != ::getpid()
            && QFileInfo::exists(ProcFolder + u'/' + QString::number(pid)))
            pids.insert(pid);
    }
}

QString groupName(gid_t gid)
{
    if (const group *entry = ::getgrgid(gid))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(gid);
}

QString userName(uid_t uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

} // namespace

PortHolder holderOf(qint64 pid)
{
    return {programName(pid), pid};
}

QList<PortHolder> programsOpening(const QString &devicePath, int *error)
{
    struct stat device = {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return {};
    const std::shared_ptr<const Openers> openers = currentOpeners();
    if (error)
        *error = openers->error;
    return describe(openersOf(*openers, device));
}

QList<PortHolder> programsHolding(const QString &devicePath)
{
    struct stat device = {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return {};
    // A port refused after the run's walk was made: whoever holds it now is named.
    QSet<qint64> pids = openersOf(*walkOpeners(), device);
    addLockers(device, pids);
    addLockFileOwners(devicePath, pids);
    return describe(pids);
}

struct SharedWalk::Walker
{
    std::thread thread;
};

SharedWalk::SharedWalk()
{
    std::lock_guard lock(shared().mutex);
    if (++shared().scopes > 1 || shared().openers)
        return;
    m_walker = new Walker;
    m_walker->thread = std::thread([] {
        std::unique_lock walkLock(shared().mutex);
        walkForScopes(walkLock);
    });
}

SharedWalk::~SharedWalk()
{
    if (m_walker) {
        m_walker->thread.join();
        delete m_walker;
    }
    std::lock_guard lock(shared().mutex);
    if (--shared().scopes == 0)
        shared().openers.reset();
}

int walkCount()
{
    return g_walks;
}

void describeAccess(const QString &devicePath, OpenFailure &failure)
{
    struct stat device = {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0)
        return;
    constexpr mode_t groupReadWrite = S_IRGRP | S_IWGRP;
    if ((device.st_mode & groupReadWrite) == groupReadWrite) {
        failure.access = OpenFailure::Access::Group;
        failure.accessName = groupName(device.st_gid);
    } else {
        failure.access = OpenFailure::Access::OwnerOnly;
        failure.accessName = userName(device.st_uid);
    }
}

#else

PortHolder holderOf(qint64 pid)
{
    return {QString(), pid};
}

QList<PortHolder> programsOpening(const QString &, int *error)
{
    if (error)
        *error = 0;
    return {};
}

QList<PortHolder> programsHolding(const QString &)
{
    return {};
}

struct SharedWalk::Walker
{
};

SharedWalk::SharedWalk() = default;
SharedWalk::~SharedWalk() = default;

int walkCount()
{
    return 0;
}

void describeAccess(const QString &, OpenFailure &) { }

#endif

} // namespace PortDiagnosis
