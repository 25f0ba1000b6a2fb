/*
 * Keeps a queue of connect requests, at most one for each station, and shows the one at its head
 * until it is answered. ask() fills the queue, showFirst() and tell() put the head on the
 * terminal's bottom or write it as a line, and lineEntered() hands the operator's answer to the
 * run as a label, a skip or a confirmation before the next request is shown. An answer the run
 * refuses normally leaves the request at the head, so it is asked again. The queue has no lock and
 * belongs to the main thread; an auto-next request that needs no label never touches it.
 */
#include "cli/StationPrompt.h"

#include "cli/ConsoleInput.h"
#include "cli/StatusLine.h"
#include "fleet/FleetMessages.h"

StationPrompt::StationPrompt(ProgressWriter &notes, StatusLine &status, QObject *parent)
    : QObject(parent)
    , m_notes(notes)
    , m_status(status)
{ }

void StationPrompt::attach(ProvisionRun &run, ConsoleInput *input)
{
    // Only the address is kept, so the run has to outlive the prompts. Until it is set, typed
    // lines are ignored and a closed input stops nothing.
    m_run = &run;
    if (input) {
        connect(input, &ConsoleInput::lineEntered, this, &StationPrompt::lineEntered);
        connect(input, &ConsoleInput::closed, this, &StationPrompt::inputClosed);
    }
}

namespace {

// The prompt, and for a unit whose last write was not read back what the station says of it:
// its device is the one to connect.
QString withDoubt(const ConnectRequest &request, const QString &prompt)
{
    if (!request.inDoubt)
        return prompt;
    const RecordEntry &intent = *request.inDoubt;
    // The prompt already holds plan texts; filling both places in one arg() call keeps a percent
    // sign in them from being replaced.
    return StationPrompt::tr("%1 %2", "a prompt, then why its unit's device is the one to connect")
        .arg(prompt,
             StationPrompt::tr("Its write at %1 on %2 was not read back: connect that "
                               "device; it is read first.")
                 .arg(intent.host, FleetMessages::time(intent.time)));
}

} // namespace

void StationPrompt::tell(const ConnectRequest &request, const QString &text)
{
    // The status is updated first, so that the footer drawn with the prompt already names the unit
    // this station waits for.
    m_status.stationWaiting(request.station, request.unit.unit);
    if (m_status.isShown())
        m_status.setPrompt(request.station, request.port + QStringLiteral(": ") + text);
    else
        m_notes.write(request.port, text);
}

void StationPrompt::ask(const ConnectRequest &request)
{
    // This branch has to return before m_waiting is read, because it may run in a station's
    // thread. With askLabel even an auto-next request goes through the queue, as someone must type
    // the label.
    if (request.autoNext && !request.askLabel) {
        tell(request,
             withDoubt(request,
                       tr("connect %1 (address %2); it is worked on as soon as it "
                          "answers.")
                           .arg(request.unit.unit)
                           .arg(request.unit.address)));
        return;
    }
    // A station that asked for a label while another took the last unit asks for nothing now.
    if (request.askLabel && m_run && !m_run->isAskingForLabel(request.station)) {
        m_status.stationDone(request.station);
        return;
    }
    // The status line says at once that the station waits, also while another station's
    // request is the one shown.
    m_status.stationWaiting(request.station, request.askLabel ? QString() : request.unit.unit);
    // A station asked anew (a shared ledger's news changed which unit comes next, or a unit was
    // set aside or redone) asks for that one instead.
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).station != request.station)
            continue;
        // Replaced in place, the station keeps its turn: with stations 0, 1 and 2 waiting, a new
        // request from 1 stays second and is not shown yet. Only a change at the head needs
        // showing at once.
        m_waiting[i] = request;
        if (i == 0)
            showFirst();
        return;
    }
    m_waiting << request;
    // A size of one means that nothing was being shown. Otherwise the request stays silent until
    // those ahead of it are answered.
    if (m_waiting.size() == 1)
        showFirst();
}

void StationPrompt::showFirst()
{
    if (m_waiting.isEmpty())
        return;
    // A request that comes to the head after the input closed cannot be answered, so it is
    // reported and the run stopped. inputClosed() does not call back here, so the two cannot loop.
    if (m_inputClosed) {
        inputClosed();
        return;
    }
    const ConnectRequest &request = m_waiting.first();
    if (request.askLabel)
        tell(request, tr("scan the label of the unit connected here (or type it), then Enter:"));
    else
        tell(request,
             withDoubt(request,
                       tr("connect %1 (address %2), then press Enter (s and Enter: skip it).")
                           .arg(request.unit.unit)
                           .arg(request.unit.address)));
}

// The whole answer has to be the letter: " S " skips, while "skip" or an empty line does not, and
// lineEntered() then takes it as a confirmation.
bool StationPrompt::isSkip(const QString &text)
{
    return PlanText::stripBlanks(text).compare(QStringLiteral("s"), Qt::CaseInsensitive) == 0;
}

QString StationPrompt::refusal(const UnitChangeRefusal &refusal)
{
    switch (refusal.kind) {
    case UnitChangeRefusal::Kind::Working:
        return tr("%1 is being worked at %2 now and cannot be skipped.")
            .arg(refusal.unit.unit, refusal.port);
    case UnitChangeRefusal::Kind::Done:
        return tr("%1 is done already and is not skipped.").arg(refusal.unit.unit);
    case UnitChangeRefusal::Kind::SetAside:
        return tr("%1 is skipped already.").arg(refusal.unit.unit);
    case UnitChangeRefusal::Kind::NotInPlan:
    case UnitChangeRefusal::Kind::NoStation:
    case UnitChangeRefusal::Kind::NotNow:
        // These kinds have no wording of their own and share the general sentence below.
        break;
    }
    return tr("%1 cannot be skipped now.").arg(refusal.unit.unit);
}

QString StationPrompt::refusal(const LabelRefusal &refusal)
{
    switch (refusal.kind) {
    case LabelRefusal::Kind::NotInPlan:
        return tr("no unit of the plan is labelled \"%1\"; scan the label of a unit of the plan.")
            .arg(refusal.label);
    case LabelRefusal::Kind::Done:
        // The earlier outcome and its time are named only if the refusal carries a record entry.
        if (refusal.last)
            return tr("%1 is done already (%2, %3): take it away and scan the next unit's label.")
                .arg(refusal.unit.unit, FleetMessages::outcome(refusal.last->outcome),
                     FleetMessages::time(refusal.last->time));
        return tr("%1 is done already: take it away and scan the next unit's label.")
            .arg(refusal.unit.unit);
    case LabelRefusal::Kind::OwnPort:
        return tr("%1 has a port of its own in the plan (%2) and is worked there; scan the label "
                  "of a unit for this station.")
            .arg(refusal.unit.unit, refusal.port);
    case LabelRefusal::Kind::AtAnotherStation:
        return tr("%1 is being worked at %2 now; scan another label.")
            .arg(refusal.unit.unit, refusal.port);
    case LabelRefusal::Kind::NotInRun:
        return tr("%1 is not among the units this run works on; scan another label.")
            .arg(refusal.unit.unit);
    case LabelRefusal::Kind::NotAsked:
        // No text for this kind: lineEntered() drops the request instead of writing a refusal.
        break;
    }
    return {};
}

void StationPrompt::lineEntered(const QString &text)
{
    // Enter with nothing asked for is left alone: it confirms nothing still to come.
    if (m_waiting.isEmpty() || !m_run)
        return;
    // A copy, because the entry at the head can be replaced by ask() and is removed below, while
    // its station, port and unit are still needed here.
    const ConnectRequest request = m_waiting.first();
    // Comes before the answer is judged: it takes the prompt off the footer, so each path that
    // keeps the request has to call showFirst() to bring it back.
    m_status.answered(request.station, text);
    if (request.askLabel) {
        // Enter alone is no label; the same request is put again without troubling the run.
        if (PlanText::stripBlanks(text).isEmpty()) {
            showFirst();
            return;
        }
        // A returned value is a refusal; an empty one means that the label picked its unit.
        if (const std::optional<LabelRefusal> refused = m_run->pickUnit(request.station, text)) {
            // The station was asking for nothing more: every unit is taken.
            if (refused->kind == LabelRefusal::Kind::NotAsked)
                m_waiting.removeFirst();
            else
                m_notes.write(request.port, refusal(*refused));
            showFirst();
            return;
        }
        // Until the run reports the unit as started, the status line names the label just typed
        // instead of asking for a scan.
        if (request.autoNext)
            m_status.stationWaiting(request.station, PlanText::stripBlanks(text));
    } else if (isSkip(text)) {
        // The station moves on and asks for its next unit, if any.
        if (const std::optional<UnitChangeRefusal> refused = m_run->skipUnit(request.unit.unit)) {
            m_notes.write(request.port, refusal(*refused));
            showFirst();
            return;
        }
        m_notes.write(request.port,
                      tr("%1 skipped: recorded as set aside.").arg(request.unit.unit));
    } else {
        // Any text other than the skip letter confirms, an empty line included.
        m_run->confirmConnected(request.station);
    }
    // Only accepted answers get here; the refused ones returned above.
    m_waiting.removeFirst();
    // A label that took the last unit leaves the other stations nothing to ask for.
    m_waiting.removeIf([this](const ConnectRequest &waiting) {
        // Requests for a known unit stay, and so do label requests the run still wants answered.
        if (!waiting.askLabel || m_run->isAskingForLabel(waiting.station))
            return false;
        // Prompts are kept by station in the footer, so one whose request is dropped has to be
        // cleared by hand.
        m_status.setPrompt(waiting.station, {});
        m_status.stationDone(waiting.station);
        return true;
    });
    showFirst();
}

void StationPrompt::inputClosed()
{
    // Set before the early return, so that a request arriving later finds the input closed and
    // stops the run then.
    m_inputClosed = true;
    // With nothing asked, the run can go on without the operator. A run already stopping needs no
    // second message.
    if (m_waiting.isEmpty() || !m_run || m_run->stopRequested())
        return;
    const ConnectRequest &request = m_waiting.first();
    m_status.setPrompt(request.station, {});
    if (request.askLabel)
        m_notes.write(request.port,
                      tr("standard input is closed, so nobody can give the next unit's label; the "
                         "run stops."));
    else
        m_notes.write(request.port,
                      tr("standard input is closed, so nobody can confirm that %1 is connected; "
                         "the run stops.")
                          .arg(request.unit.unit));
    // Asked for last, after the prompt is cleared and the reason is written, so the operator sees
    // why the run ends.
    m_run->requestStop();
}
