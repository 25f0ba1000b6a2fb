/*
 * Keeps, by station number, the text of the current request, a note about the unit before or the
 * port, and the port's name, and joins them into the lines the operator reads. asked fills a
 * station's request and port, confirmFirst and started rewrite the request as the work goes on,
 * and finished trades it for a note. Requests that need Enter also stand in a first-come queue,
 * from which confirmFirst takes one at a time. Nothing here reaches the run: the caller passes on
 * what confirmFirst returns and asks for the lines again after a change.
 */
#include "app/provision/ProvisionPrompt.h"

#include "fleet/FleetMessages.h"

void ProvisionPrompt::clear()
{
    m_waiting.clear();
    m_requests.clear();
    m_notes.clear();
    m_ports.clear();
}

void ProvisionPrompt::asked(const ConnectRequest &request)
{
    const PlanUnit &unit = request.unit;
    // A unit without a channel, or a band that has no frequency for it, gives no MHz, and the
    // prompt then names the address alone.
    const std::optional<int> mhz
        = unit.channel ? unit.band().frequencyOf(*unit.channel) : std::nullopt;
    const QString which = mhz
        ? tr("Connect %1 — address %2, %3 MHz").arg(unit.unit).arg(unit.address).arg(*mhz)
        : tr("Connect %1 — address %2").arg(unit.unit).arg(unit.address);
    m_requests[request.station] = request.autoNext
        ? tr("%1. It is worked on as soon as it answers.", "after which unit to connect").arg(which)
        : tr("%1, then press Enter.", "after which unit to connect").arg(which);
    m_ports[request.station] = request.port;
    // A station asked anew (a unit set aside or redone) waits for this request only.
    m_waiting.removeIf(
        [&](const ConnectRequest &waiting) { return waiting.station == request.station; });
    // A station on automatic next must not enter the queue: isWaiting would then turn on Enter for
    // a unit nobody has to confirm.
    if (!request.autoNext)
        m_waiting << request;
}

std::optional<ConnectRequest> ProvisionPrompt::confirmFirst()
{
    if (m_waiting.isEmpty())
        return std::nullopt;
    const ConnectRequest request = m_waiting.takeFirst();
    m_requests[request.station]
        = tr("Reading %1…", "the unit the operator connected").arg(request.unit.unit);
    return request;
}

void ProvisionPrompt::started(const PlanUnit &unit, const QString &port)
{
    // Units at their own ports are reported here too; their port matches no station, so the prompt
    // stays as it is for them.
    for (auto it = m_ports.cbegin(); it != m_ports.cend(); ++it) {
        if (it.value() == port) {
            m_requests[it.key()] = tr("Working on %1 — leave it connected.").arg(unit.unit);
            m_notes.remove(it.key());
        }
    }
}

void ProvisionPrompt::finished(const UnitResult &result)
{
    // A negative station marks a unit worked at its own port, about which the prompt asks nothing.
    if (result.station < 0)
        return;
    m_requests.remove(result.station);
    m_notes[result.station] = result.again
        ? tr("%1; nothing was sent to it.", "which unit the device is")
              .arg(FleetMessages::sameUnitAgain(*result.again, result.unit.model, result.lastUnit))
        : tr("%1: %2", "unit: what happened")
              .arg(result.unit.unit, FleetMessages::unitOutcome(result));
}

void ProvisionPrompt::sameUnitAgain(const ConnectRequest &request, const ResumeState::Given &given)
{
    m_notes[request.station]
        = tr("%1; nothing is sent to it. Connect %2 instead.", "after which unit the device is")
              .arg(FleetMessages::sameUnitAgain(given, request.unit.model, request.lastUnit),
                   request.unit.unit);
}

void ProvisionPrompt::portFailed(const ConnectRequest &request, const ReadResult &read)
{
    m_notes[request.station] = FleetMessages::stationRetried(read);
}

void ProvisionPrompt::portBack(const ConnectRequest &request)
{
    m_notes[request.station] = tr("The port works again.");
}

QStringList ProvisionPrompt::lines(bool severalStations) const
{
    QList<int> stations = m_requests.keys();
    for (const int station : m_notes.keys())
        if (!stations.contains(station))
            stations << station;
    // QHash gives its keys in no set order; sorting keeps the stations' lines from changing places
    // between calls.
    std::sort(stations.begin(), stations.end());
    QStringList lines;
    for (const int station : std::as_const(stations)) {
        const QString port = m_ports.value(station);
        // The note on the unit before stands above the request for the next.
        for (const QString &text : {m_notes.value(station), m_requests.value(station)}) {
            if (text.isEmpty())
                continue;
            lines << (severalStations && !port.isEmpty()
                          ? tr("%1: %2", "station's port: what it says").arg(port, text)
                          : text);
        }
    }
    return lines;
}
