#pragma once

#include "PortReport.h"

// The program's exit codes, as --help and the manual page list them.
namespace ExitStatus {

constexpr int Success = 0;
constexpr int NoAnswer = 1;
constexpr int Usage = 2;
constexpr int PortFailure = 3;
constexpr int NotVerified = 4;
constexpr int VerifyMismatch = 5;
// The shell's code for a program ended by Ctrl+C: 128 + SIGINT.
constexpr int Interrupted = 130;

int forError(PortReport::Error error);
// Several ports end with the largest of their codes, so the worst outcome shows.
int combined(int code, PortReport::Error error);

// The list for --help.
QString helpText();
// The list for ports --help: listing opens no port and talks to no device.
QString portsHelpText();

} // namespace ExitStatus
