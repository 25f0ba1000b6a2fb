#pragma once

#include "cli/ProgressWriter.h"
#include "fleet/ProvisionRun.h"

#include <QObject>

class ConsoleInput;
class StatusLine;

// Tells the operator which unit to connect at which station, in the main thread. Without
// auto-next one request is shown at a time, "Connect R-017 (address 117) to ttyUSB0, then press
// Enter (s and Enter: skip it).", and Enter confirms it (s and Enter sets the unit aside: it is
// recorded as skipped, and the station asks for its next unit); the next one is shown then. With
// --ask-label the operator scans (or types) the label of the unit connected instead, which picks
// its plan row; a label that picks none is refused with its reason and asked for again. Standard
// input closing while a request waits stops the run, for nobody is left to confirm it. With
// auto-next the request is only said, from the station's own thread, in turn with what the station
// says of its port. On a terminal the requests stay at its bottom, under the status line; elsewhere
// they are lines.
class StationPrompt : public QObject
{
    Q_OBJECT

public:
    // notes: where the requests and refusals go as lines (standard error); status: the bottom
    // of the terminal, when it is shown.
    StationPrompt(ProgressWriter &notes, StatusLine &status, QObject *parent = nullptr);

    // The run to confirm to and stop, and the terminal to hear Enter from (none with
    // auto-next); before the run starts.
    void attach(ProvisionRun &run, ConsoleInput *input);
    // From the main thread; a request with auto-next, which is only said, from any thread.
    void ask(const ConnectRequest &request);

    // Why a label picks no unit, for the operator.
    static QString refusal(const LabelRefusal &refusal);
    // Why the unit asked for is not skipped.
    static QString refusal(const UnitChangeRefusal &refusal);
    // The answer to a request for a unit that skips it: s (any letter case).
    static bool isSkip(const QString &text);

private:
    void showFirst();
    void lineEntered(const QString &text);
    void inputClosed();
    // The request said, at the bottom of the terminal or as a line.
    void tell(const ConnectRequest &request, const QString &text);

    ProvisionRun *m_run = nullptr;
    ProgressWriter &m_notes;
    StatusLine &m_status;
    QList<ConnectRequest> m_waiting;
    bool m_inputClosed = false;
};
