#pragma once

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

// Opens path for appending and starts the trace into it: an existing regular file, or a new one
// in an existing folder. Anything else (a missing folder, a folder, a device, a pipe, a file that
// takes no writing) is refused, false with the reason in error, and nothing is traced.
bool start(const QString &path, const QString &program, QString *error);
// Stops the trace and closes its file; messages go where they went before it started.
void stop();
bool isRunning();
// Why the trace file stopped taking lines (the first failure); empty while every line went in.
QString failure();
// "the trace FILE is incomplete: WHY", as every program tells it after its work.
QString incompleteText(const QString &file, const QString &why);

// A trace line for text written now, without its line end.
QString line(const QString &text);
// The first line of a trace: the date and time, program and version, and the system.
QString header(const QString &program, const QString &version);

} // namespace Trace
