/*
 * Turns the result of a port or a unit into the program's exit code, and builds the lists of codes
 * the help texts show. forError() and forOutcome() map their enums to the same constants, and
 * combined() folds one port after another into a single code. Because it keeps the larger number,
 * the numeric order of the constants is their order of severity. The help texts take their numbers
 * from those constants too, so each chain of arg() calls must follow the order of the rows above
 * it.
 */
#include "cli/ExitStatus.h"

#include <QCoreApplication>

#include <algorithm>

namespace ExitStatus {

int forError(PortReport::Error error)
{
    // There is no default label, so a compiler that checks enum switches can point out an error
    // added without a case. A value that matches no case ends as Success below.
    switch (error) {
    case PortReport::Error::None:
        return Success;
    case PortReport::Error::NoAnswer:
        return NoAnswer;
    case PortReport::Error::Usage:
        return Usage;
    case PortReport::Error::Port:
    case PortReport::Error::PortLost:
        return PortFailure;
    case PortReport::Error::NotVerified:
        return NotVerified;
    case PortReport::Error::VerifyMismatch:
        return VerifyMismatch;
    case PortReport::Error::Interrupted:
        return Interrupted;
    }
    return Success;
}

int forOutcome(Outcome outcome)
{
    // The codes agree with forError(): Mismatch here and VerifyMismatch there both give 5, so a
    // script reads them alike for a unit and a port.
    switch (outcome) {
    case Outcome::Verified:
    case Outcome::Unchanged:
    // A skipped unit gives 0, and no case gives PlanNotFinished: one unit's outcome cannot tell
    // that, so the caller has to work it out from the plan.
    case Outcome::Skipped:
        return Success;
    case Outcome::NotFound:
        return NoAnswer;
    case Outcome::PortError:
        return PortFailure;
    case Outcome::NotVerified:
        return NotVerified;
    case Outcome::Mismatch:
        return VerifyMismatch;
    case Outcome::Stopped:
        return Interrupted;
    }
    return Success;
}

int combined(int code, PortReport::Error error)
{
    // Starting from Success, the errors NoAnswer, NotVerified and None give 1, then 4, then still
    // 4. Interrupted, at 130, outranks the other codes.
    return std::max(code, forError(error));
}

QString helpText()
{
    // Each arg() fills the lowest marker left. The last row has two spaces after its marker where
    // the others have four, as 130 is two digits wider than the other codes.
    return QCoreApplication::translate(
               "ExitStatus",
               "Exit codes (with several ports, the largest among them):\n"
               "  %1    every port succeeded\n"
               "  %2    a device did not answer\n"
               "  %3    usage error: nothing was opened, nothing was sent\n"
               "  %4    a port (or device server) could not be opened or was lost\n"
               "  %5    written, but the device did not answer the verifying read\n"
               "  %6    the verifying read found other values than written\n"
               "  %7  interrupted (Ctrl+C, SIGINT or SIGTERM)\n")
        .arg(Success)
        .arg(NoAnswer)
        .arg(Usage)
        .arg(PortFailure)
        .arg(NotVerified)
        .arg(VerifyMismatch)
        .arg(Interrupted);
}

QString generalHelpText()
{
    // Markers may have two digits, so %10 is the tenth value and not %1 followed by a zero.
    return QCoreApplication::translate(
               "ExitStatus",
               "Exit codes (with several ports or units, the largest among them):\n"
               "  %1    every port succeeded\n"
               "  %2    a device did not answer\n"
               "  %3    usage error: nothing was opened, nothing was sent\n"
               "  %4    a port (or device server) could not be opened or was lost\n"
               "  %5    written, but the device did not answer the verifying read\n"
               "  %6    the verifying read found other values than written\n"
               "  %7    provision: no unit failed, but the plan is not finished\n"
               "  %8    provision: the record could not take an entry; the run stopped\n"
               "  %9    report: the record is damaged or does not hold the expected head\n"
               "  %10  interrupted (Ctrl+C, SIGINT or SIGTERM)\n")
        .arg(Success)
        .arg(NoAnswer)
        .arg(Usage)
        .arg(PortFailure)
        .arg(NotVerified)
        .arg(VerifyMismatch)
        .arg(PlanNotFinished)
        .arg(RecordFailure)
        .arg(RecordDamaged)
        .arg(Interrupted);
}

QString provisionHelpText()
{
    // Markers count rows, not codes: %7 becomes 6 and %9 becomes 130. RecordDamaged has no row in
    // this list.
    return QCoreApplication::translate(
               "ExitStatus",
               "Exit codes (the largest among the units worked on):\n"
               "  %1    every unit of the plan is done (verified or unchanged, now or before)\n"
               "  %2    a unit's device did not answer\n"
               "  %3    usage error, or a plan or record that cannot be used: nothing was "
               "opened, nothing was sent\n"
               "  %4    a port (or device server) could not be opened or was lost\n"
               "  %5    written, but the device did not answer the verifying read\n"
               "  %6    the verifying read found other values than written\n"
               "  %7    plan not finished: no unit failed, but units are not done yet\n"
               "  %8    the record could not take an entry (no space, an I/O error, the file "
               "size limit, the record removed or renamed): the run stopped at once\n"
               "  %9  interrupted (Ctrl+C, SIGINT or SIGTERM)\n")
        .arg(Success)
        .arg(NoAnswer)
        .arg(Usage)
        .arg(PortFailure)
        .arg(NotVerified)
        .arg(VerifyMismatch)
        .arg(PlanNotFinished)
        .arg(RecordFailure)
        .arg(Interrupted);
}

QString reportHelpText()
{
    // The codes skip here: the four rows show 0, 2, 8 and 130.
    return QCoreApplication::translate(
               "ExitStatus",
               "Exit codes:\n"
               "  %1    the report was written, and the record's chain is whole\n"
               "  %2    usage error, or a record or plan that cannot be read\n"
               "  %3    the report was written, but the record is damaged or does not hold the "
               "head --expect-head names\n"
               "  %4  --follow was ended by Ctrl+C\n")
        .arg(Success)
        .arg(Usage)
        .arg(RecordDamaged)
        .arg(Interrupted);
}

QString ledgerHelpText()
{
    // Failures found after the arguments were read, such as a plan with problems, also end with 2.
    return QCoreApplication::translate(
               "ExitStatus",
               "Exit codes:\n"
               "  %1    the record was brought in, or the role given its rights\n"
               "  %2    usage error, or a ledger, record or plan that cannot be used: nothing "
               "was changed\n")
        .arg(Success)
        .arg(Usage);
}

QString portsHelpText()
{
    // DeviceCommand::listPorts() returns the third code when the list comes with an error; an
    // empty list without one is a success.
    return QCoreApplication::translate(
               "ExitStatus",
               "Exit codes:\n"
               "  %1    the ports were listed (none, when the machine has none)\n"
               "  %2    usage error: nothing was listed\n"
               "  %3    the system's list of serial ports could not be read\n")
        .arg(Success)
        .arg(Usage)
        .arg(PortFailure);
}

} // namespace ExitStatus
