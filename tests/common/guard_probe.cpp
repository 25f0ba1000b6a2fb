// Opens the path given for reading and writing, as a program opening a port would, and says
// whether it got a descriptor: the guard's test runs it with the guard in front.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const int fd = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK);
    std::printf("%s\n", fd >= 0 ? "opened" : "not opened");
    if (fd >= 0)
        ::close(fd);
    return 0;
}
