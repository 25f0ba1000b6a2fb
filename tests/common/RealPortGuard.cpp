// Test equipment: preloaded into every test, and from there into every program a test starts, so
// that nothing under test can open a real serial port. Machines that run the tests may have one
// wired to equipment that is not ours; a test that tries (a bug in the test or in the program)
// ends at once with a message naming the device, before the device is opened. Pseudo-terminals,
// which the simulated device uses, pass.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Character-device majors of the kernel's serial terminal drivers ("ttyS", "ttyUSB", "ttyACM",
// "ttyAMA", the console's "tty"...), read from /proc/devices. "/dev/tty", "ptmx" and "pts" are
// not among them.
const std::set<unsigned> &serialMajors()
{
    static const std::set<unsigned> majors = [] {
        std::set<unsigned> found;
        std::FILE *devices = std::fopen("/proc/devices", "re");
        if (!devices)
            return found;
        char line[128];
        bool character = false;
        while (std::fgets(line, sizeof line, devices)) {
            if (std::strncmp(line, "Character devices:", 18) == 0) {
                character = true;
                continue;
            }
            if (std::strncmp(line, "Block devices:", 14) == 0)
                character = false;
            unsigned major = 0;
            char name[96] = {};
            if (character && std::sscanf(line, "%u %95s", &major, name) == 2
                && std::strncmp(name, "tty", 3) == 0)
                found.insert(major);
        }
        std::fclose(devices);
        // The guard's own test names a harmless device's major here, to see it refused.
        if (const char *extra = std::getenv("OSTREL_GUARD_ALSO_REFUSE_MAJOR"))
            found.insert(unsigned(std::strtoul(extra, nullptr, 10)));
        return found;
    }();
    return majors;
}

void refuseSerialDevice(int dirFd, const char *path, int flags)
{
    // A path handle does not open the device (listing ports takes these).
    if (path == nullptr || (flags & O_PATH) != 0)
        return;
    struct stat info = {};
    if (::fstatat(dirFd, path, &info, 0) != 0 || !S_ISCHR(info.st_mode))
        return;
    if (serialMajors().count(major(info.st_rdev)) == 0)
        return;
    std::fprintf(stderr,
                 "\nREFUSED: a test tried to open the real serial device %s (%u:%u). Tests may "
                 "open only a simulated device's pseudo-terminal.\n",
                 path, major(info.st_rdev), minor(info.st_rdev));
    std::abort();
}

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

#define OSTREL_GUARDED_OPEN(name)                                                                 \
    __attribute__((visibility("default"))) int name(const char *path, int flags, ...)           \
    {                                                                                            \
        using Open = int (*)(const char *, int, ...);                                            \
        static const auto real = next<Open>(#name);                                              \
        va_list arguments;                                                                       \
        va_start(arguments, flags);                                                              \
        const mode_t mode = modeOf(flags, arguments);                                            \
        va_end(arguments);                                                                       \
        refuseSerialDevice(AT_FDCWD, path, flags);                                               \
        return real(path, flags, mode);                                                          \
    }

#define OSTREL_GUARDED_OPENAT(name)                                                              \
    __attribute__((visibility("default"))) int name(int dirFd, const char *path, int flags, ...) \
    {                                                                                            \
        using OpenAt = int (*)(int, const char *, int, ...);                                     \
        static const auto real = next<OpenAt>(#name);                                            \
        va_list arguments;                                                                       \
        va_start(arguments, flags);                                                              \
        const mode_t mode = modeOf(flags, arguments);                                            \
        va_end(arguments);                                                                       \
        refuseSerialDevice(dirFd, path, flags);                                                  \
        return real(dirFd, path, flags, mode);                                                   \
    }

extern "C" {

// Lets a test tell whether the guard is in place.
__attribute__((visibility("default"))) int ostrel_real_port_guard_active = 1;

OSTREL_GUARDED_OPEN(open)
OSTREL_GUARDED_OPEN(open64)
OSTREL_GUARDED_OPENAT(openat)
OSTREL_GUARDED_OPENAT(openat64)

// The checked forms the compiler calls for open() with constant flags.
__attribute__((visibility("default"))) int __open_2(const char *path, int flags)
{
    static const auto real = next<int (*)(const char *, int)>("__open_2");
    refuseSerialDevice(AT_FDCWD, path, flags);
    return real(path, flags);
}

__attribute__((visibility("default"))) int __open64_2(const char *path, int flags)
{
    static const auto real = next<int (*)(const char *, int)>("__open64_2");
    refuseSerialDevice(AT_FDCWD, path, flags);
    return real(path, flags);
}

__attribute__((visibility("default"))) int creat(const char *path, mode_t mode)
{
    static const auto real = next<int (*)(const char *, mode_t)>("creat");
    refuseSerialDevice(AT_FDCWD, path, O_WRONLY);
    return real(path, mode);
}

__attribute__((visibility("default"))) int creat64(const char *path, mode_t mode)
{
    static const auto real = next<int (*)(const char *, mode_t)>("creat64");
    refuseSerialDevice(AT_FDCWD, path, O_WRONLY);
    return real(path, mode);
}

} // extern "C"
