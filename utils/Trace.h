#pragma once

#include "utils/RegularFile.h"

#include <QLoggingCategory>
#include <QString>

// The trace's categories. Their debug messages are off unless the user asks for a trace.
// The device link: ports, line settings, frames in hex, each attempt's outcome.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
// The programs' own steps (what the command line asked for).
Q_DECLARE_LOGGING_CATEGORY(lcProgram)

// The support trace. While it runs, the debug messages of the trace categories go to one file,
// kept open, one line each: "hh:mm:ss.zzz <free heap bytes>：<text> ", after a first line with
// the date and time, the program's version and the system. Every other message goes where it
// went before. Lines of several threads stay whole and in order.
namespace Trace {

// Opens path for appending and starts the trace into it: an existing regular file (a link is
// followed to one), or a new one in an existing folder. Anything else (a missing folder, a
// folder, a device, a pipe, a file that takes no writing) is refused and nothing is traced: a
// device or a pipe is never even opened (a serial line would change its control lines, a pipe
// wait for its reader). None when the trace runs.
RegularFile::Problem start(const QString &path, const QString &program);
// Stops the trace and closes its file; messages go where they went before it started.
void stop();
bool isRunning();
// Why the trace file stopped taking lines (the first failure); None while every line went in.
RegularFile::Problem failure();

// A trace line for text written now, without its line end.
QString line(const QString &text);
// The first line of a trace: the date and time, program and version, and the system.
QString header(const QString &program, const QString &version);

} // namespace Trace
