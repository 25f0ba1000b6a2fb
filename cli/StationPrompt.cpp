#include "cli/StationPrompt.h"

#include "cli/ConsoleInput.h"
#include "fleet/FleetMessages.h"

StationPrompt::StationPrompt(ProgressWriter &notes, QObject *parent)
    : QObject(parent)
    , m_notes(notes)
{ }

void StationPrompt::attach(ProvisionRun &run, ConsoleInput *input)
{
    m_run = &run;
    if (input) {
        connect(input, &ConsoleInput::lineEntered, this, &StationPrompt::confirmFirst);
        connect(input, &ConsoleInput::closed, this, &StationPrompt::inputClosed);
    }
}

namespace {

// What the station says of a unit whose last write was not read back: its device is the one to
// connect.
QString inDoubtNote(const ConnectRequest &request)
{
    if (!request.inDoubt)
        return {};
    const RecordEntry &intent = *request.inDoubt;
    return u' '
        + StationPrompt::tr("Its write at %1 on %2 was not read back: connect that device; it "
                            "is read first.")
              .arg(intent.host, FleetMessages::time(intent.time));
}

} // namespace

void StationPrompt::ask(const ConnectRequest &request)
{
    if (request.autoNext) {
        m_notes.write(request.port,
                      tr("connect %1 (address %2); it is worked on as soon as it "
                         "answers.")
                              .arg(request.unit.unit)
                              .arg(request.unit.address)
                          + inDoubtNote(request));
        return;
    }
    // A station asked anew (a shared ledger's news changed which unit comes next) asks for
    // that one instead.
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).station != request.station)
            continue;
        m_waiting[i] = request;
        if (i == 0)
            showFirst();
        return;
    }
    m_waiting << request;
    if (m_waiting.size() == 1)
        showFirst();
}

void StationPrompt::showFirst()
{
    if (m_waiting.isEmpty())
        return;
    if (m_inputClosed) {
        inputClosed();
        return;
    }
    const ConnectRequest &request = m_waiting.first();
    m_notes.write(request.port,
                  tr("connect %1 (address %2), then press Enter.")
                          .arg(request.unit.unit)
                          .arg(request.unit.address)
                      + inDoubtNote(request));
}

void StationPrompt::confirmFirst()
{
    // Enter with nothing asked for is left alone: it confirms nothing still to come.
    if (m_waiting.isEmpty() || !m_run)
        return;
    m_run->confirmConnected(m_waiting.takeFirst().station);
    showFirst();
}

void StationPrompt::inputClosed()
{
    m_inputClosed = true;
    if (m_waiting.isEmpty() || !m_run || m_run->stopRequested())
        return;
    m_notes.write(m_waiting.first().port,
                  tr("standard input is closed, so nobody can confirm that %1 is connected; the "
                     "run stops.")
                      .arg(m_waiting.first().unit.unit));
    m_run->requestStop();
}
