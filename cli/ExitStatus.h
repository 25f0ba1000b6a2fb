#pragma once

#include "cli/PortReport.h"
#include "fleet/RecordEntry.h"

// The program's exit codes, as --help and the manual page list them.
namespace ExitStatus {

constexpr int Success = 0;
constexpr int NoAnswer = 1;
constexpr int Usage = 2;
constexpr int PortFailure = 3;
constexpr int NotVerified = 4;
constexpr int VerifyMismatch = 5;
// provision: no unit failed, but units of the plan are not done yet (passed over as another
// unit's device, not reached, or their entries not recorded).
constexpr int PlanNotFinished = 6;
// provision: the record could not take an entry (no space, an I/O error, the file size limit,
// the record removed or renamed): the run stopped at once.
constexpr int RecordFailure = 7;
// report: the record is damaged, or does not hold the head --expect-head names.
constexpr int RecordDamaged = 8;
// The shell's code for a program ended by Ctrl+C: 128 + SIGINT.
constexpr int Interrupted = 130;

int forError(PortReport::Error error);
// A unit's attempt as a port's outcome: verified and unchanged succeed; skipped is no failure.
int forOutcome(Outcome outcome);
// Several ports end with the largest of their codes, so the worst outcome shows.
int combined(int code, PortReport::Error error);

// The list for read --help and write --help.
QString helpText();
// The list for the program's own --help: every command's.
QString generalHelpText();
// The list for ports --help: listing opens no port and talks to no device.
QString portsHelpText();
// The list for provision --help.
QString provisionHelpText();
// The list for report --help.
QString reportHelpText();
// The list for ledger --help.
QString ledgerHelpText();

} // namespace ExitStatus
