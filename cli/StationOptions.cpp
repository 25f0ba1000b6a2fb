/*
 * Registers the station options, copies what was typed into the caller's ProvisionOptions, and
 * words a run's refusals in terms of those options. Nothing is judged while reading: a wrong port
 * text is passed on as it stands, and problem() gives the message once a RunProblem names what is
 * wrong.
 */
#include "cli/StationOptions.h"

#include "link/EngineText.h"
#include "link/PortAddress.h"
#include "utils/SerialPorts.h"

void StationOptions::addTo(CommandLine &commandLine) const
{
    commandLine.addOptions({m_port, m_autoNext});
}

void StationOptions::read(const CommandLine &commandLine, ProvisionOptions *options) const
{
    // One entry for each --port, in the order typed, repeats and empty texts included: "--port A
    // --port B" gives A, then B.
    options->stationPorts = commandLine.parser().values(m_port);
    options->autoNext = commandLine.parser().isSet(m_autoNext);
}

QStringList StationOptions::given(const CommandLine &commandLine) const
{
    return commandLine.given({&m_port, &m_autoNext});
}

QString StationOptions::problem(const RunProblem &problem)
{
    switch (problem.kind) {
    case RunProblem::Kind::NoStation:
        // tr() fills %n from the count and picks the plural form by it; the unit and the row are
        // filled in afterwards.
        return tr("%n unit(s) of the plan have no port of their own (the first is %1, on row "
                  "%2): give --port PORT for the station where they are connected in turn",
                  nullptr, problem.count)
            .arg(problem.unit)
            .arg(problem.row);
    case RunProblem::Kind::BadStationPort: {
        const PortAddress address = PortAddress::parse(problem.text);
        // A blank text gets an example of a port, since quoting it back would show the operator
        // nothing.
        if (problem.text.trimmed().isEmpty())
            return tr("--port takes a port such as %1 or rfc2217://HOST:PORT, not an empty text")
                .arg(examplePortName());
        // Both texts go in with one arg() call, so a "%2" inside the typed port is not taken for a
        // placeholder.
        return tr("--port \"%1\" is no port: %2")
            .arg(problem.text, EngineText::addressProblem(address));
    }
    case RunProblem::Kind::StationTwice:
        return tr("--port %1 and --port %2 are the same port; each station takes one unit at a "
                  "time")
            .arg(problem.otherText, problem.text);
    case RunProblem::Kind::StationBound:
        return tr("--port %1 is the port of %2 (row %3) in the plan; a port takes one unit at a "
                  "time")
            .arg(problem.text, problem.unit)
            .arg(problem.row);
    case RunProblem::Kind::StationLineUnknown:
        return tr("--port %1 is a raw TCP port, whose line settings are fixed at the device "
                  "server and unknown here, and %2 (row %3) is given no line settings: give the "
                  "units a line, or --set-line with the server's")
            .arg(problem.text, problem.unit)
            .arg(problem.row);
    case RunProblem::Kind::AutoNextWithoutStation:
        return tr("--auto-next is for the stations --port names; give --port too");
    }
    // Reached only by a kind without a case above; the caller then gets an empty text.
    return {};
}
