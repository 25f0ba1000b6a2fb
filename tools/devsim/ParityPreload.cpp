// Test and demonstration equipment, never loaded into the program by default: a pseudo-terminal
// drops the parity bit that the program asks for, so this library, preloaded into the program
// that talks to the simulated device, keeps the request in CMSPAR (which pseudo-terminals leave
// alone and which means nothing without parity) and reports it back as the parity the program
// asked for. The simulated device reads CMSPAR straight from the kernel. Other terminals are
// passed through untouched.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

namespace {

// Device numbers of pseudo-terminal slaves.
constexpr unsigned int FirstPtySlaveMajor = 136;
constexpr unsigned int LastPtySlaveMajor = 143;

using SetAttr = int (*)(int, int, const termios *);
using GetAttr = int (*)(int, termios *);

bool isPtySlave(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const unsigned int deviceMajor = major(info.st_rdev);
    return deviceMajor >= FirstPtySlaveMajor && deviceMajor <= LastPtySlaveMajor;
}

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// Lets a test tell whether the preload is in place.
__attribute__((visibility("default"))) int ostrel_parity_preload_active = 1;

__attribute__((visibility("default"))) int tcsetattr(int fd, int action,
                                                     const termios *settings) noexcept
{
    static const auto real = next<SetAttr>("tcsetattr");
    if (settings == nullptr || !isPtySlave(fd))
        return real(fd, action, settings);
    termios kept = *settings;
    // The kernel drops PARENB on a pseudo-terminal; asking for it anyway would make the C
    // library report the call as refused once nothing else changes (it reads the settings back).
    if (kept.c_cflag & PARENB)
        kept.c_cflag = (kept.c_cflag | CMSPAR) & ~tcflag_t(PARENB);
    else
        kept.c_cflag &= ~tcflag_t(CMSPAR);
    return real(fd, action, &kept);
}

__attribute__((visibility("default"))) int tcgetattr(int fd, termios *settings) noexcept
{
    static const auto real = next<GetAttr>("tcgetattr");
    const int result = real(fd, settings);
    if (result == 0 && isPtySlave(fd) && (settings->c_cflag & CMSPAR)) {
        settings->c_cflag |= PARENB;
        settings->c_cflag &= ~tcflag_t(CMSPAR);
    }
    return result;
}

} // extern "C"
