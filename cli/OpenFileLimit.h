#pragma once

#include <QString>

// Every port's job holds files of its own at once; past the process's open-file limit, the
// threads' event loops fail and the whole program ends while other ports' requests are out.
namespace OpenFileLimit {

// What one port's job holds open at its busiest, measured: its thread's event loop (an eventfd),
// the stop its waits sleep on (another), the port, the serial port library's lock file, and ours
// being written (or, before the port is opened, the two folders the look for other holders
// reads at once). A device server's port holds fewer: the event loop, the stop, its socket, and
// for a moment a host lookup's socket and file.
constexpr int FilesPerPort = 5;
// Beyond those open when the check runs: the stop signals' pipe, and room for the files the
// program opens for moments (its own lock file's folder, /proc/locks, a message catalogue).
constexpr int FilesBeside = 8;

// The files the ports need besides those open now.
long long filesNeeded(int ports);

// Raises the soft open-file limit as far as the hard limit allows when the ports need more;
// returns "" when they fit, otherwise the refusal ("too many ports for this system's open-file
// limit (N)"), with nothing opened.
QString refusalFor(int ports);

} // namespace OpenFileLimit
