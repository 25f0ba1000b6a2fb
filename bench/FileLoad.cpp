/*
 * Forks helper processes that open and close /dev/null on command, so that many files are open on
 * the system without counting against the benchmark's own limit. Each helper has a pipe for
 * commands and one for answers; tellAll sends one byte to them all, then collects one byte from
 * each. Closing a command pipe ends its helper, since serve then reads end of file and exits. If a
 * helper cannot be started, the constructor ends the others, which leaves isReady false.
 */
#include "bench/FileLoad.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr char HoldCommand = 'h';
constexpr char ReleaseCommand = 'r';
constexpr char Done = 'y';
constexpr char Failed = 'n';
// Descriptors a helper keeps for itself besides its share (its pipes, the standard ones).
constexpr rlim_t OwnDescriptors = 16;

// A helper's life: hold or release its share on command until the benchmark closes its pipe.
[[noreturn]] void serve(int share, int commandFd, int answerFd)
{
    std::vector<int> held;
    held.reserve(size_t(share));
    char command = 0;
    while (::read(commandFd, &command, 1) == 1) {
        char answer = Done;
        if (command == HoldCommand) {
            // Opens only what is missing, so a second hold in a row opens nothing more.
            while (int(held.size()) < share) {
                const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                if (fd < 0) {
                    answer = Failed;
                    break;
                }
                held.push_back(fd);
            }
        } else {
            for (int fd : held)
                ::close(fd);
            held.clear();
        }
        if (::write(answerFd, &answer, 1) != 1)
            break;
    }
    ::_exit(0);
}

} // namespace

FileLoad::FileLoad(int files)
    : m_files(files)
{
    rlimit limit = {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    const rlim_t perHelper = limit.rlim_max > OwnDescriptors ? limit.rlim_max - OwnDescriptors : 1;
    // Rounded up: with a hard limit of 1024 a helper holds 1008, and 50000 files need 50 helpers.
    const int count = int((rlim_t(files) + perHelper - 1) / perHelper);
    for (int i = 0; i < count; ++i) {
        int commands[2] = {-1, -1};
        int answers[2] = {-1, -1};
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0)
            break;
        // The first helpers take one more each until the remainder is used up: 10 files over 3
        // helpers give 4, 3 and 3.
        const int share = files / count + (i < files % count ? 1 : 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setrlimit(RLIMIT_NOFILE, &limit);
            ::close(commands[1]);
            ::close(answers[0]);
            // An earlier helper must see its pipe close when the benchmark closes it.
            for (const Helper &earlier : m_helpers) {
                ::close(earlier.commandFd);
                ::close(earlier.answerFd);
            }
            serve(share, commands[0], answers[1]);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        if (pid < 0) {
            ::close(commands[1]);
            ::close(answers[0]);
            break;
        }
        m_helpers.push_back({pid, commands[1], answers[0]});
    }
    if (int(m_helpers.size()) != count)
        end();
}

FileLoad::~FileLoad()
{
    end();
}

void FileLoad::end()
{
    for (const Helper &helper : m_helpers) {
        ::close(helper.commandFd);
        ::close(helper.answerFd);
    }
    for (const Helper &helper : m_helpers)
        ::waitpid(helper.pid, nullptr, 0);
    m_helpers.clear();
}

bool FileLoad::tellAll(char command)
{
    for (const Helper &helper : m_helpers)
        if (::write(helper.commandFd, &command, 1) != 1)
            return false;
    bool done = true;
    for (const Helper &helper : m_helpers) {
        char answer = Failed;
        // The read stands before done so that it runs even after a failure: an answer left in the
        // pipe would be taken for the reply to the next command.
        done = ::read(helper.answerFd, &answer, 1) == 1 && answer == Done && done;
    }
    return done;
}

bool FileLoad::hold()
{
    return tellAll(HoldCommand);
}

bool FileLoad::release()
{
    return tellAll(ReleaseCommand);
}
