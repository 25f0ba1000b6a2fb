#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

// Prints the monotonic clock twice, then ends the program; startup_bench.py measures from process
// start to both moments. "painting": the watched window's first paint event, when the first
// frame begins; its widgets (the logo, the banner's text) are painted after it in the same pass.
// "shown": that pass is over and the frame is on screen. Under callgrind the counts until each
// moment are written apart (the second file counts from the first moment on).
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            printMoment("painting");
            QTimer::singleShot(0, this, [] {
                printMoment("shown");
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

    // The process's own peak resident memory (VmHWM) as it ends: a spawned child's ru_maxrss
    // would start from the peak of the process that started it.
    static void printOwnPeak()
    {
        long peak = -1;
        if (std::FILE *status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
                    break;
            std::fclose(status);
        }
        std::printf("peak %ld\n", peak);
        std::fflush(stdout);
    }

private:
    static void printMoment(const char *name)
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        CALLGRIND_DUMP_STATS_AT(name);
        std::printf("%s %lld\n", name,
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    }

    bool m_seen = false;
};
