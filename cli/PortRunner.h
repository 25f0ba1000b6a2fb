#pragma once

#include "cli/CliRequest.h"

#include <QObject>

// Runs the request on every port at once, each in a thread of its own, prints each port's line
// as soon as that port is done, and stops every port on Ctrl+C or SIGTERM.
class PortRunner : public QObject
{
    Q_OBJECT

public:
    explicit PortRunner(const CliRequest &request, QObject *parent = nullptr);

    // Returns the exit code: the largest of the ports'.
    int run();

private:
    const CliRequest &m_request;
};
