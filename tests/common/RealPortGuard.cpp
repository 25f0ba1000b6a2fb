// Test equipment: preloaded into every test, and from there into every program a test starts, so
// that nothing under test can open a real serial port. Machines that run the tests may have one
// wired to equipment that is not ours; a test that tries (a bug in the test or in the program)
// ends at once with a message naming the device, before the device is opened. Pseudo-terminals,
// which the simulated device uses, pass.
//
// It is the second layer: scripts/port-shield.sh runs the suite where every serial device is
// /dev/null. The guard sees what goes through the C library's open functions (open, openat, their
// checked and 64-bit forms, creat, fopen and freopen, which std::fstream uses, openat2 and the
// syscall() function); a raw system call instruction or a static program goes past it.

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using FileOpen = FILE *(*)(const char *, const char *);

// Kernel drivers of serial lines: every "tty..." driver (ttyS, ttyUSB, ttyACM, ttyAMA, ttymxc,
// the console's "tty"...) and those named otherwise. "/dev/tty", "ptmx" and "pts" are not among
// them.
bool isSerialDriver(const char *name)
{
    static const char *const otherNames[] = {"rfcomm", "ircomm", "hvc", "hvcs", "cua"};
    if (std::strncmp(name, "tty", 3) == 0 || std::strstr(name, "serial") != nullptr
        || std::strstr(name, "uart") != nullptr)
        return true;
    for (const char *other : otherNames) {
        if (std::strcmp(name, other) == 0)
            return true;
    }
    return false;
}

// Adds the character-device majors of serial drivers listed in a file laid out as
// /proc/devices; false when the file cannot be read.
bool readSerialMajors(const char *path, std::set<unsigned> *majors)
{
    static const auto realFopen = next<FileOpen>("fopen");
    std::FILE *devices = realFopen(path, "re");
    if (!devices)
        return false;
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
        if (character && std::sscanf(line, "%u %95s", &major, name) == 2 && isSerialDriver(name))
            majors->insert(major);
    }
    std::fclose(devices);
    return true;
}

struct SerialDrivers
{
    std::set<unsigned> majors;
    bool known = false; // /proc/devices could be read
};

// The guard's own test uses the OSTREL_GUARD_ variables, on harmless devices, to see each route
// refused; each of them can only make the guard refuse more.
const SerialDrivers &serialDrivers()
{
    static const SerialDrivers drivers = [] {
        SerialDrivers found;
        found.known = std::getenv("OSTREL_GUARD_AS_IF_NO_PROC_DEVICES") == nullptr
            && readSerialMajors("/proc/devices", &found.majors);
        if (const char *extra = std::getenv("OSTREL_GUARD_ALSO_READ_DEVICES"))
            readSerialMajors(extra, &found.majors);
        if (const char *extra = std::getenv("OSTREL_GUARD_ALSO_REFUSE_MAJOR"))
            found.majors.insert(unsigned(std::strtoul(extra, nullptr, 10)));
        return found;
    }();
    return drivers;
}

// Devices whose numbers the kernel fixes and which are no serial line: what the tests may open
// when /proc/devices cannot tell the drivers apart.
bool isHarmless(dev_t device)
{
    const unsigned deviceMajor = major(device);
    const unsigned deviceMinor = minor(device);
    if (deviceMajor == 1) // null, zero, full, random, urandom
        return deviceMinor == 3 || deviceMinor == 5 || deviceMinor == 7 || deviceMinor == 8
            || deviceMinor == 9;
    if (deviceMajor == 5) // /dev/tty, /dev/ptmx
        return deviceMinor == 0 || deviceMinor == 2;
    return deviceMajor >= 128 && deviceMajor <= 143; // pseudo-terminals, both sides
}

void refuseSerialDevice(int dirFd, const char *path, long long flags)
{
    // A path handle does not open the device (listing ports takes these).
    if (path == nullptr || (flags & O_PATH) != 0)
        return;
    // The caller sees the errno of its own call only.
    const int savedErrno = errno;
    struct stat info = {};
    const bool character = ::fstatat(dirFd, path, &info, 0) == 0 && S_ISCHR(info.st_mode);
    errno = savedErrno;
    if (!character)
        return;
    const SerialDrivers &drivers = serialDrivers();
    if (drivers.majors.count(major(info.st_rdev)) != 0) {
        std::fprintf(stderr,
                     "\nREFUSED: a test tried to open the real serial device %s (%u:%u). Tests "
                     "may open only a simulated device's pseudo-terminal.\n",
                     path, major(info.st_rdev), minor(info.st_rdev));
        std::abort();
    }
    if (!drivers.known && !isHarmless(info.st_rdev)) {
        std::fprintf(stderr,
                     "\nREFUSED: a test tried to open the device %s (%u:%u), and /proc/devices "
                     "cannot be read to tell whether it is a serial port. Tests may open only a "
                     "simulated device's pseudo-terminal.\n",
                     path, major(info.st_rdev), minor(info.st_rdev));
        std::abort();
    }
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(arguments, int)) : 0;
}

// The C library's syscall(), found without a function-local static: the C++ runtime's guard for
// those waits through syscall() itself.
using Syscall = long (*)(long, ...);
std::atomic<Syscall> realSyscallFunction{nullptr};

Syscall realSyscall()
{
    Syscall real = realSyscallFunction.load(std::memory_order_acquire);
    if (real == nullptr) {
        real = next<Syscall>("syscall");
        realSyscallFunction.store(real, std::memory_order_release);
    }
    return real;
}

} // namespace

#define OSTREL_GUARDED_OPEN(name)                                                                  \
    __attribute__((visibility("default"))) int name(const char *path, int flags, ...)              \
    {                                                                                              \
        using Open = int (*)(const char *, int, ...);                                              \
        static const auto real = next<Open>(#name);                                                \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        refuseSerialDevice(AT_FDCWD, path, flags);                                                 \
        return real(path, flags, mode);                                                            \
    }

#define OSTREL_GUARDED_OPENAT(name)                                                                \
    __attribute__((visibility("default"))) int name(int dirFd, const char *path, int flags, ...)   \
    {                                                                                              \
        using OpenAt = int (*)(int, const char *, int, ...);                                       \
        static const auto real = next<OpenAt>(#name);                                              \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        refuseSerialDevice(dirFd, path, flags);                                                    \
        return real(dirFd, path, flags, mode);                                                     \
    }

// The checked forms the compiler calls for open() and openat() without a mode.
#define OSTREL_GUARDED_CHECKED_OPEN(name)                                                          \
    __attribute__((visibility("default"))) int name(const char *path, int flags)                   \
    {                                                                                              \
        static const auto real = next<int (*)(const char *, int)>(#name);                          \
        refuseSerialDevice(AT_FDCWD, path, flags);                                                 \
        return real(path, flags);                                                                  \
    }

#define OSTREL_GUARDED_CHECKED_OPENAT(name)                                                        \
    __attribute__((visibility("default"))) int name(int dirFd, const char *path, int flags)        \
    {                                                                                              \
        static const auto real = next<int (*)(int, const char *, int)>(#name);                     \
        refuseSerialDevice(dirFd, path, flags);                                                    \
        return real(dirFd, path, flags);                                                           \
    }

#define OSTREL_GUARDED_CREAT(name)                                                                 \
    __attribute__((visibility("default"))) int name(const char *path, mode_t mode)                 \
    {                                                                                              \
        static const auto real = next<int (*)(const char *, mode_t)>(#name);                       \
        refuseSerialDevice(AT_FDCWD, path, O_WRONLY);                                              \
        return real(path, mode);                                                                   \
    }

// Streams: std::fstream opens its file through these.
#define OSTREL_GUARDED_FOPEN(name)                                                                 \
    __attribute__((visibility("default"))) FILE *name(const char *path, const char *modes)         \
    {                                                                                              \
        static const auto real = next<FileOpen>(#name);                                            \
        refuseSerialDevice(AT_FDCWD, path, 0);                                                     \
        return real(path, modes);                                                                  \
    }

#define OSTREL_GUARDED_FREOPEN(name)                                                               \
    __attribute__((visibility("default"))) FILE *name(const char *path, const char *modes,         \
                                                      FILE *stream)                                \
    {                                                                                              \
        static const auto real = next<FILE *(*)(const char *, const char *, FILE *)>(#name);       \
        refuseSerialDevice(AT_FDCWD, path, 0);                                                     \
        return real(path, modes, stream);                                                          \
    }

extern "C" {

// Lets a test tell whether the guard is in place.
__attribute__((visibility("default"))) int ostrel_real_port_guard_active = 1;

OSTREL_GUARDED_OPEN(open)
OSTREL_GUARDED_OPEN(open64)
OSTREL_GUARDED_OPENAT(openat)
OSTREL_GUARDED_OPENAT(openat64)
OSTREL_GUARDED_CHECKED_OPEN(__open_2)
OSTREL_GUARDED_CHECKED_OPEN(__open64_2)
OSTREL_GUARDED_CHECKED_OPENAT(__openat_2)
OSTREL_GUARDED_CHECKED_OPENAT(__openat64_2)
OSTREL_GUARDED_CREAT(creat)
OSTREL_GUARDED_CREAT(creat64)
OSTREL_GUARDED_FOPEN(fopen)
OSTREL_GUARDED_FOPEN(fopen64)
OSTREL_GUARDED_FREOPEN(freopen)
OSTREL_GUARDED_FREOPEN(freopen64)

// Newer C libraries have a function for it; with an older one, programs reach it through
// syscall(), below.
__attribute__((visibility("default"))) int openat2(int dirFd, const char *path,
                                                   const struct open_how *how, size_t size)
{
    using OpenAt2 = int (*)(int, const char *, const struct open_how *, size_t);
    static const auto real = next<OpenAt2>("openat2");
    refuseSerialDevice(dirFd, path, how != nullptr ? static_cast<long long>(how->flags) : 0);
    if (real != nullptr)
        return real(dirFd, path, how, size);
    return int(realSyscall()(SYS_openat2, dirFd, path, how, size));
}

__attribute__((visibility("default"))) long syscall(long number, ...) noexcept
{
    // The kernel takes six arguments at most; the C library's own syscall() reads as many.
    long arguments[6];
    va_list list;
    va_start(list, number);
    for (long &argument : arguments)
        argument = va_arg(list, long);
    va_end(list);
    switch (number) {
    case SYS_open:
        refuseSerialDevice(AT_FDCWD, reinterpret_cast<const char *>(arguments[0]), arguments[1]);
        break;
    case SYS_openat:
        refuseSerialDevice(int(arguments[0]), reinterpret_cast<const char *>(arguments[1]),
                           arguments[2]);
        break;
    case SYS_openat2: {
        const auto *how = reinterpret_cast<const struct open_how *>(arguments[2]);
        refuseSerialDevice(int(arguments[0]), reinterpret_cast<const char *>(arguments[1]),
                           how != nullptr ? static_cast<long long>(how->flags) : 0);
        break;
    }
    default:
        break;
    }
    return realSyscall()(number, arguments[0], arguments[1], arguments[2], arguments[3],
                         arguments[4], arguments[5]);
}

} // extern "C"
