#include "tools/devsim/KernelLine.h"

// The kernel's own terminal structure carries the speed as a number; it cannot share a file
// with the C library's <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace Devsim {

namespace {

int dataBitsOf(unsigned int cflag)
{
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

} // namespace

bool readKernelLine(int fd, KernelLine *line)
{
    termios2 settings = {};
    if (::ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    line->baud = int(settings.c_ospeed);
    line->dataBits = dataBitsOf(settings.c_cflag);
    line->stopBits = (settings.c_cflag & CSTOPB) ? 2 : 1;
    // A pseudo-terminal clears PARENB whatever the program asked; the tests' preload keeps the
    // request in CMSPAR instead, which a pseudo-terminal leaves alone.
    line->parity = (settings.c_cflag & (PARENB | CMSPAR)) != 0;
    line->parityOdd = (settings.c_cflag & PARODD) != 0;
    return true;
}

} // namespace Devsim
