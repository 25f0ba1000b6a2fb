#include "cli/OpenFileLimit.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/resource.h>

#include <cstdlib>
#endif

namespace OpenFileLimit {

namespace {

// Files open now. New files take the lowest free numbers below the limit, so files inherited
// above it (a shell's) take no room, and counting them all errs on the safe side.
long long filesOpenNow()
{
#ifdef Q_OS_UNIX
    DIR *folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return 3;
    long long count = 0;
    const int own = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        if (std::atoi(entry->d_name) != own)
            ++count;
    }
    ::closedir(folder);
    return count;
#else
    return 3;
#endif
}

} // namespace

long long filesNeeded(int ports)
{
    return filesOpenNow() + FilesBeside + (long long)FilesPerPort * ports;
}

QString refusalFor(int ports)
{
#ifdef Q_OS_UNIX
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {};
    const long long needed = filesNeeded(ports);
    if (limit.rlim_cur == RLIM_INFINITY || (long long)limit.rlim_cur >= needed)
        return {};
    if (limit.rlim_max == RLIM_INFINITY || (long long)limit.rlim_max >= needed) {
        limit.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return {};
    }
    const long long most = limit.rlim_max == RLIM_INFINITY ? needed : (long long)limit.rlim_max;
    return QCoreApplication::translate("OpenFileLimit",
                                       "too many ports for this system's open-file limit (%1)")
        .arg(most);
#else
    Q_UNUSED(ports);
    return {};
#endif
}

} // namespace OpenFileLimit
