#include "cli/StationPrompt.h"

#include "cli/ConsoleInput.h"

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

void StationPrompt::ask(const ConnectRequest &request)
{
    if (request.autoNext) {
        m_notes.write(request.port,
                      tr("connect %1 (address %2); it is worked on as soon as it "
                         "answers.")
                          .arg(request.unit.unit)
                          .arg(request.unit.address));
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
                      .arg(request.unit.address));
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
