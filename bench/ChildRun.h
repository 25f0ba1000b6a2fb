#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One run of a program as a user starts it, its output thrown away.
struct ChildRun
{
    // From just before the spawn to the moment the process is reaped.
    double wallMs = 0;
    // The child's own peak resident memory (VmHWM), read from /proc as it ends; -1 when the
    // system did not let us look. A spawned child's ru_maxrss would not do: it starts from
    // the peak of the process that spawned it.
    long peakKiB = -1;
    // The child's own processor time, user and system, from the system's account of it as it
    // is reaped.
    double cpuMs = 0;
    int exitCode = -1;

    // errorsShown false: standard error is thrown away too.
    static std::optional<ChildRun> of(const QString &program, const QStringList &arguments,
                                      bool errorsShown = true);
};
