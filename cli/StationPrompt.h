#pragma once

#include "cli/ProgressWriter.h"
#include "fleet/ProvisionRun.h"

#include <QObject>

class ConsoleInput;

// Tells the operator which unit to connect at which station, in the main thread. Without
// auto-next one request is shown at a time, "Connect R-017 (address 117) to ttyUSB0, then press
// Enter.", and Enter confirms it; the next one is shown then. Standard input closing while a
// request waits stops the run, for nobody is left to confirm it. With auto-next the request is
// only said, from the station's own thread, in turn with what the station says of its port.
class StationPrompt : public QObject
{
    Q_OBJECT

public:
    // notes: where the requests and notes go (standard error).
    explicit StationPrompt(ProgressWriter &notes, QObject *parent = nullptr);

    // The run to confirm to and stop, and the terminal to hear Enter from (none with
    // auto-next); before the run starts.
    void attach(ProvisionRun &run, ConsoleInput *input);
    // From the main thread; a request with auto-next, which is only said, from any thread.
    void ask(const ConnectRequest &request);

private:
    void showFirst();
    void confirmFirst();
    void inputClosed();

    ProvisionRun *m_run = nullptr;
    ProgressWriter &m_notes;
    QList<ConnectRequest> m_waiting;
    bool m_inputClosed = false;
};
