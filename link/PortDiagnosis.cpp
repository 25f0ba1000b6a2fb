#include "PortDiagnosis.h"

#include "PortLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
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

bool isProcessFolder(const QString &name)
{
    bool isNumber = false;
    name.toLongLong(&isNumber);
    return isNumber;
}

// Processes with a descriptor on the device, whatever name they opened it under. Read with
// the system's own calls, so that a failure to look (too many files open) is known.
int addOpeners(const struct stat &device, QSet<qint64> &pids)
{
    DIR *processes = ::opendir(QFile::encodeName(ProcFolder).constData());
    if (processes == nullptr)
        return errno;
    int failure = 0;
    while (const dirent *process = ::readdir(processes)) {
        const QString name = QString::fromLatin1(process->d_name);
        if (!isProcessFolder(name) || name.toLongLong() == ::getpid())
            continue;
        const QByteArray fdFolder
            = QFile::encodeName(ProcFolder + u'/' + name + QStringLiteral("/fd"));
        DIR *fds = ::opendir(fdFolder.constData());
        if (fds == nullptr) {
            // A process that ended meanwhile or that we may not look into is not the point.
            if (errno == EMFILE || errno == ENFILE)
                failure = errno;
            continue;
        }
        while (const dirent *fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            struct stat target = {};
            const QByteArray path = fdFolder + '/' + fd->d_name;
            if (::stat(path.constData(), &target) == 0 && S_ISCHR(target.st_mode)
                && target.st_rdev == device.st_rdev) {
                pids.insert(name.toLongLong());
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return failure;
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
    QSet<qint64> pids;
    const int failure = addOpeners(device, pids);
    if (error)
        *error = failure;
    return describe(pids);
}

QList<PortHolder> programsHolding(const QString &devicePath)
{
    struct stat device = {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return {};
    QSet<qint64> pids;
    addOpeners(device, pids);
    addLockers(device, pids);
    addLockFileOwners(devicePath, pids);
    return describe(pids);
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

void describeAccess(const QString &, OpenFailure &) { }

#endif

} // namespace PortDiagnosis
