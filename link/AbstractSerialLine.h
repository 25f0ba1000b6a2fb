#pragma once

#include "link/DeviceModel.h"
#include "link/PortAddress.h"
#include "link/PortFailure.h"

#include <QByteArray>
#include <QString>

class StopLatch;

// What the read and write operations need of a serial port. SerialLine provides it over a real
// port; tests provide a scripted device on a fake clock. No call throws: failures are recorded
// as facts.
class AbstractSerialLine
{
public:
    virtual ~AbstractSerialLine() = default;

    // Opens the port exclusively; false when it cannot be opened, with the reason in
    // openFailure().
    virtual bool open(const PortAddress &port) = 0;
    virtual bool isOpen() const = 0;
    // Why the last open failed; Kind::None after a successful one.
    virtual OpenFailure openFailure() const = 0;
    // A lock file naming nobody that the last open took away before it opened the port.
    virtual std::optional<StaleLock> removedLock() const { return std::nullopt; }

    // The line's speed and format from now on, 8 data bits, one stop bit, no flow control.
    virtual void configure(const DeviceModel::LineSettings &line) = 0;
    // Kind::None when the line runs at what the last configure() asked for; otherwise why not
    // (a device server that kept other settings or did not confirm them).
    virtual LineFailure configureFailure() const { return {}; }
    // False when the line's settings are fixed elsewhere (at a device server): configure() then
    // changes nothing, and a read makes one attempt at whatever the line runs at.
    virtual bool setsLine() const { return true; }
    // The session's stop, set before the line is opened and alive as long as it: every wait of
    // the line (for bytes, a connection, a confirmation) sleeps on it too and ends as soon as it
    // is set. Sending is not cut by it.
    virtual void setStopLatch(const StopLatch *stop) = 0;
    // Returns the number of bytes the system took; a closed line takes none.
    virtual qint64 send(const QByteArray &bytes) = 0;
    // True as soon as a received byte is queued; false after timeoutMs, or at once when the stop
    // is set. It sleeps until one of them happens.
    virtual bool waitForInput(int timeoutMs) = 0;
    // Up to count queued or arriving bytes, waiting at most timeoutMs for the rest (less when
    // the stop is set); what lies beyond count stays queued.
    virtual QByteArray receive(int count, int timeoutMs) = 0;
    // The device went away under an open port (an adapter pulled out, a hang-up).
    virtual bool isLost() const = 0;
    virtual LossCause lossCause() const { return isLost() ? LossCause::Gone : LossCause::None; }
};
