/*
 * Takes the ports, read and write commands from their arguments to an exit status. run() parses
 * first and answers help, version and refusals itself; a request that passes goes to listPorts()
 * or to PortRunner. Refusals found on the way go through refuse(), before PortRunner is made.
 */
#include "cli/DeviceCommand.h"

#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/CommandTrace.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/OpenFileLimit.h"
#include "cli/PortRunner.h"
#include "cli/ReportFormatter.h"
#include "cli/RequestParser.h"
#include "utils/SerialPorts.h"

DeviceCommand::DeviceCommand(const QString &programName, CliRequest::Command command)
    : m_programName(programName)
    , m_command(command)
{ }

int DeviceCommand::refuse(const QString &programName, const QString &text, bool json)
{
    Console::writeLine(Console::Stream::Err, programName, text);
    if (json)
        Console::writeData(Console::Stream::Out, ReportFormatter::usageJson(text));
    return ExitStatus::Usage;
}

int DeviceCommand::listPorts(bool json) const
{
    QString error;
    const QList<SerialPortEntry> ports = availableSerialPorts(&error);
    const ReportFormatter formatter(json, DeviceModel::Band433);
    for (const SerialPortEntry &port : ports)
        formatter.writePort(port);
    // Entries are written before the error is told, so a list that comes with an error is still
    // shown, though the status is PortFailure.
    if (!error.isEmpty()) {
        Console::writeLine(Console::Stream::Err, m_programName, error);
        return ExitStatus::PortFailure;
    }
    return ExitStatus::Success;
}

int DeviceCommand::run(const QStringList &arguments)
{
    const ParseResult parsed = RequestParser(m_programName, m_command).parse(arguments);
    switch (parsed.action) {
    case CommandLine::Parsed::Help:
    case CommandLine::Parsed::Version:
        Console::writeText(Console::Stream::Out, parsed.text);
        return ExitStatus::Success;
    case CommandLine::Parsed::Refused:
        return refuse(m_programName, parsed.text, parsed.json);
    case CommandLine::Parsed::Run:
        break;
    }

    if (const std::optional<int> ended
        = CommandLine::endIfArgumentsOnly(m_programName, RequestParser::name(m_command)))
        return *ended;
    const CliRequest &request = parsed.request;
    // Listing ends here, so ports neither starts the trace nor meets the open file check below.
    if (request.command == CliRequest::Command::Ports)
        return listPorts(request.json);

    CommandTrace trace(request.traceFile, m_programName);
    if (const QString refusal = trace.start(); !refusal.isEmpty())
        return refuse(m_programName, refusal, request.json);
    if (const QString refusal = OpenFileLimit::refusalFor(int(request.ports.size()));
        !refusal.isEmpty())
        return refuse(m_programName, refusal, request.json);
    const int status = PortRunner(request).run();
    // The status is already fixed, so a trace that failed does not change the exit code.
    trace.tellFailure();
    return status;
}
