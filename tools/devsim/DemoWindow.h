#pragma once

#include <QString>

#include <csignal>

// The window program started beside the simulated device for a demonstration. A pseudo-terminal
// drops the parity bit, so the window runs with the parity helper that keeps it; that helper is
// demonstration and test equipment and is loaded nowhere else.
namespace DemoWindow {

// The port path a demonstration uses when none is given: the same at every run, so the window
// finds the port it saved last time.
QString defaultLinkPath();

// The helper library beside this program (build tree) or in its library folder (installed);
// empty when there is none.
QString parityHelperPath();

// Runs the window, with port in its port field, until it closes or one of stopSignals (blocked
// in this thread) arrives; the window's exit code, or 1 with error set when it could not be
// started.
int run(const QString &port, const sigset_t &stopSignals, QString *error);

} // namespace DemoWindow
