#pragma once

// Reads a terminal's line settings straight from the kernel, past any wrapper of the C library's
// terminal calls, so that the simulated device sees what the line really carries.
namespace Devsim {

struct KernelLine
{
    int baud = 0;
    int dataBits = 8;
    int stopBits = 1;
    bool parity = false;
    bool parityOdd = false;
};

// False when fd is not a terminal.
bool readKernelLine(int fd, KernelLine *line);

} // namespace Devsim
