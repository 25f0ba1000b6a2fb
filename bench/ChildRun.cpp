/*
 * Spawns a program with posix_spawn, attaches to it with ptrace to catch the moment it exits, and
 * gathers wall time, peak memory, processor time and exit code into one ChildRun. The wait loop
 * drives the rest: each stop of the traced child is answered with PTRACE_CONT until wait4 reports
 * its end. The peak is read from /proc at the exit stop, while the memory still exists, and the
 * processor time comes from the final wait4. When ptrace cannot attach, the run is still timed and
 * the peak stays -1.
 */
#include "bench/ChildRun.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double MsPerSecond = 1000;
constexpr double NsPerMs = 1e6;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * MsPerSecond + double(t.tv_nsec) / NsPerMs;
}

double msOf(const timeval &time)
{
    return double(time.tv_sec) * MsPerSecond + double(time.tv_usec) / 1000;
}

// The peak of a process whose memory still exists (running, or stopped on its way out).
long peakOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    std::FILE *status = std::fopen(path, "re");
    if (!status)
        return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
            break;
    std::fclose(status);
    return peak;
}

} // namespace

std::optional<ChildRun> ChildRun::of(const QString &program, const QStringList &arguments,
                                     bool errorsShown)
{
    // argv points into these arrays, so storage is filled completely before a pointer is taken,
    // and it has to outlive the spawn.
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : storage)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!errorsShown)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const double start = nowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    // Stopped on its way out, the child still has its memory to look at; nothing else of it is
    // traced.
    const bool traced
        = ::ptrace(PTRACE_SEIZE, pid, nullptr, reinterpret_cast<void *>(PTRACE_O_TRACEEXIT)) == 0;
    int status = 0;
    rusage usage{};
    for (;;) {
        if (::wait4(pid, &status, 0, &usage) != pid)
            return std::nullopt;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (!traced || !WIFSTOPPED(status))
            continue;
        // A ptrace event stop has its event number above the low 16 bits. A plain signal stop has
        // 0 there, and its signal is passed on with PTRACE_CONT, or the child would never receive
        // it.
        const int event = status >> 16;
        int signal = 0;
        if (event == PTRACE_EVENT_EXIT)
            run.peakKiB = peakOf(pid);
        else if (event == 0)
            signal = WSTOPSIG(status);
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void *>(intptr_t(signal)));
    }
    run.wallMs = nowMs() - start;
    run.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
    // A child killed by a signal has no exit code and gets -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
