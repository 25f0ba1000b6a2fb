// Test equipment, preloaded into ostrel-cli by the record fault tests: the record's own file
// descriptor fails as a failing disk fails it. OSTREL_FAIL_CALL names the call ("write",
// "fsync" or "read"), OSTREL_FAIL_AFTER how many of them on the record succeed first,
// OSTREL_FAIL_ERRNO the error (a number; EIO by default). Only files whose name ends in
// ".record.jsonl" are touched; every other file, and every port, is left to the system.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

namespace {

constexpr const char *Suffix = ".record.jsonl";

std::mutex mutex;
std::set<int> recordFds;
std::atomic<int> calls{0};

bool isRecord(const char *path)
{
    const size_t length = std::strlen(path);
    const size_t suffix = std::strlen(Suffix);
    return length >= suffix && std::strcmp(path + length - suffix, Suffix) == 0;
}

void track(int fd, const char *path)
{
    if (fd < 0 || !path || !isRecord(path))
        return;
    std::lock_guard lock(mutex);
    recordFds.insert(fd);
}

bool tracked(int fd)
{
    std::lock_guard lock(mutex);
    return recordFds.count(fd) > 0;
}

// Whether this call on the record fails, as the environment says.
bool fails(const char *call)
{
    const char *which = std::getenv("OSTREL_FAIL_CALL");
    if (!which || std::strcmp(which, call) != 0)
        return false;
    const char *after = std::getenv("OSTREL_FAIL_AFTER");
    return ++calls > (after ? std::atoi(after) : 0);
}

int failure()
{
    const char *error = std::getenv("OSTREL_FAIL_ERRNO");
    return error ? std::atoi(error) : EIO;
}

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto real = next<int (*)(const char *, int, ...)>("open");
    const int fd = real(path, flags, mode);
    track(fd, path);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto real = next<int (*)(const char *, int, ...)>("open64");
    const int fd = real(path, flags, mode);
    track(fd, path);
    return fd;
}

// What a fortified open() without a mode calls when its flags are not known when compiled.
int __open_2(const char *path, int flags)
{
    static auto real = next<int (*)(const char *, int)>("__open_2");
    const int fd = real(path, flags);
    track(fd, path);
    return fd;
}

int __open64_2(const char *path, int flags)
{
    static auto real = next<int (*)(const char *, int)>("__open64_2");
    const int fd = real(path, flags);
    track(fd, path);
    return fd;
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto real = next<int (*)(int, const char *, int, ...)>("openat");
    const int fd = real(folder, path, flags, mode);
    track(fd, path);
    return fd;
}

int close(int fd)
{
    {
        std::lock_guard lock(mutex);
        recordFds.erase(fd);
    }
    static auto real = next<int (*)(int)>("close");
    return real(fd);
}

ssize_t write(int fd, const void *data, size_t size)
{
    if (tracked(fd) && fails("write")) {
        errno = failure();
        return -1;
    }
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    return real(fd, data, size);
}

ssize_t read(int fd, void *data, size_t size)
{
    if (tracked(fd) && fails("read")) {
        errno = failure();
        return -1;
    }
    static auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    return real(fd, data, size);
}

int fsync(int fd)
{
    if (tracked(fd) && fails("fsync")) {
        errno = failure();
        return -1;
    }
    static auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

} // extern "C"
