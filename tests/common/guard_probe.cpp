// Opens the path given for reading and writing through the route named, as a program opening a
// port would, and says whether it got the file: the guard's test runs it with the guard in front.
// Usage: ostrel_guard_probe ROUTE PATH
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

// The checked forms a fortified build calls; declared here so that each is called by name.
extern "C" {
int __open_2(const char *path, int flags);
int __open64_2(const char *path, int flags);
int __openat_2(int dirFd, const char *path, int flags);
int __openat64_2(int dirFd, const char *path, int flags);
}

namespace {

constexpr int Flags = O_RDWR | O_NOCTTY | O_NONBLOCK;

bool closed(int fd)
{
    return fd >= 0 && ::close(fd) == 0;
}

bool closed(std::FILE *file)
{
    return file != nullptr && std::fclose(file) == 0;
}

int openAt2(const char *path)
{
    open_how how = {};
    how.flags = Flags;
    return int(::syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how));
}

// Through the C library's function where it has one (or whoever stands in front of it).
int openAt2Function(const char *path)
{
    using OpenAt2 = int (*)(int, const char *, const open_how *, size_t);
    const auto function = reinterpret_cast<OpenAt2>(::dlsym(RTLD_DEFAULT, "openat2"));
    if (function == nullptr)
        return -1;
    open_how how = {};
    how.flags = Flags;
    return function(AT_FDCWD, path, &how, sizeof how);
}

bool openThrough(const char *route, const char *path)
{
    const std::string name = route;
    if (name == "open")
        return closed(::open(path, Flags));
    if (name == "open64")
        return closed(::open64(path, Flags));
    if (name == "openat")
        return closed(::openat(AT_FDCWD, path, Flags));
    if (name == "openat64")
        return closed(::openat64(AT_FDCWD, path, Flags));
    if (name == "__open_2")
        return closed(__open_2(path, Flags));
    if (name == "__open64_2")
        return closed(__open64_2(path, Flags));
    if (name == "__openat_2")
        return closed(__openat_2(AT_FDCWD, path, Flags));
    if (name == "__openat64_2")
        return closed(__openat64_2(AT_FDCWD, path, Flags));
    if (name == "creat") // on a device: opens it for writing, truncates nothing
        return closed(::creat(path, 0600));
    if (name == "fopen")
        return closed(std::fopen(path, "r+"));
    if (name == "fopen64")
        return closed(::fopen64(path, "r+"));
    if (name == "freopen")
        return closed(std::freopen(path, "r", stdin));
    if (name == "freopen64")
        return closed(::freopen64(path, "r", stdin));
    if (name == "fstream") {
        std::fstream stream(path, std::ios::in | std::ios::out);
        return stream.is_open();
    }
    if (name == "syscall-open")
        return closed(int(::syscall(SYS_open, path, Flags)));
    if (name == "syscall-openat")
        return closed(int(::syscall(SYS_openat, AT_FDCWD, path, Flags)));
    if (name == "syscall-openat2")
        return closed(openAt2(path));
    if (name == "openat2")
        return closed(openAt2Function(path));
    std::fprintf(stderr, "unknown route %s\n", route);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    std::printf("%s\n", openThrough(argv[1], argv[2]) ? "opened" : "not opened");
    return 0;
}
