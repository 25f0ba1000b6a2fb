#pragma once

#include "link/AbstractSerialLine.h"
#include "link/PortAddress.h"
#include "link/TelnetCodec.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// A serial line that a device server offers over the network: "rfc2217://HOST:PORT", whose line
// settings are set from here and must be confirmed by the server, or "tcp://HOST:PORT", a plain
// stream whose line settings are fixed at the server. It runs on the thread that opened it, and
// every wait (for the connection, an answer, bytes) runs that thread's events until the socket,
// a deadline or the session's stop wakes it: nothing wakes it in steps to look.
class NetworkSerialLine : public AbstractSerialLine
{
public:
    // A connection the server has not accepted by then is given up.
    static constexpr int ConnectTimeoutMs = 5000;
    // A server answers each line setting at once (within a millisecond on a local network, as
    // long as a round trip further away). The bound of the wait for its confirmation fits what
    // this connection has shown: ConfirmRoundTrips times its slowest round trip so far (taking
    // the connection, answering the offer to control the line, confirming earlier settings),
    // never less than ConfirmFloorMs nor more than ConfirmCeilingMs, in whole tenths of a
    // second. A server that has not answered all settings by then does not confirm them.
    static constexpr int ConfirmFloorMs = 1000;
    static constexpr int ConfirmCeilingMs = 10000;
    static constexpr int ConfirmRoundTrips = 10;
    static constexpr int SendTimeoutMs = 5000;
    // What a close waits for the server to take the connection down.
    static constexpr int CloseTimeoutMs = 100;
    // Received data waiting to be taken: a server that floods the line fills this, and its
    // oldest bytes give way to new ones, as a serial port's overrun drops bytes.
    static constexpr qsizetype DataLimit = 64 * 1024;
    // The socket keeps no buffer of its own (Qt's would hold 16 KiB in and 32 KiB out for every
    // connection once used): what one read takes from the system at most (on the stack of the
    // port's thread, a thousand of them), and what one look takes at most before the wait
    // looks at its deadline again. The connection's own flow
    // control holds the rest at the server.
    static constexpr qint64 ReadChunk = 512;
    static constexpr qint64 LookLimit = DataLimit;

    NetworkSerialLine() = default;
    // Closes the connection; nothing is left queued to go out.
    ~NetworkSerialLine() override;

    NetworkSerialLine(const NetworkSerialLine &) = delete;
    NetworkSerialLine &operator=(const NetworkSerialLine &) = delete;

    // Connects to the server the port names and, for RFC 2217, offers to control its line.
    bool open(const PortAddress &port) override;
    bool isOpen() const override { return m_open; }
    OpenFailure openFailure() const override { return m_openFailure; }

    // RFC 2217: asks the server for the speed, 8 data bits, the parity and one stop bit, and
    // waits until it has confirmed all four; raw TCP: changes nothing.
    void configure(const DeviceModel::LineSettings &line) override;
    LineFailure configureFailure() const override { return m_configureFailure; }
    bool setsLine() const override { return m_address.kind != PortAddress::Kind::RawTcp; }
    void setStopLatch(const StopLatch *stop) override { m_stop = stop; }
    // The slowest round trip this connection has shown so far, in milliseconds, and the bound
    // a confirmation is waited for with now.
    qint64 roundTripMs() const { return m_roundTripMs; }
    int confirmBoundMs() const;

    // Sends the bytes escaped, for RFC 2217 after asking the server to discard what its line
    // still holds both ways; returns bytes.size() once all went out, 0 otherwise.
    qint64 send(const QByteArray &bytes) override;
    bool waitForInput(int timeoutMs) override;
    QByteArray receive(int count, int timeoutMs) override;
    bool isLost() const override { return m_lost; }
    LossCause lossCause() const override { return m_lossCause; }

private:
    bool stopRequested() const;
    void trace(const QString &text) const;
    bool failOpen(OpenFailure::Kind kind, const QString &systemText = {});
    // Runs this thread's events until done() holds, the connection is lost, the stop is set or
    // the deadline passes, taking in what the server sends meanwhile; true when done() holds.
    bool waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline);
    // Takes in what the socket holds, and notices a connection that has ended.
    void takeArrived();
    // A round trip of ms seen on this connection.
    void noteRoundTrip(qint64 ms);
    void take(const QByteArray &bytes);
    void answer(const Telnet::Command &command);
    void writeNow(const QByteArray &bytes);
    void loseConnection(LossCause cause, const QString &why);
    void closeConnection();

    PortAddress m_address;
    std::unique_ptr<QTcpSocket> m_socket;
    const StopLatch *m_stop = nullptr;
    // Wakes a wait at the stop, and at its deadline.
    std::unique_ptr<QObject> m_stopNotifier;
    QTimer m_deadlineTimer;
    // Since the last request the server is to answer (the offer to control the line, the line
    // settings), and the slowest round trip seen.
    QElapsedTimer m_sinceAsked;
    qint64 m_roundTripMs = 0;
    bool m_open = false;
    bool m_lost = false;
    LossCause m_lossCause = LossCause::None;
    OpenFailure m_openFailure;
    LineFailure m_configureFailure;

    Telnet::Receiver m_receiver;
    // Data received and not yet taken, un-escaped.
    QByteArray m_data;
    // The server's word on the line control option: unknown, agreed (DO), refused (DONT).
    enum class Control { Unknown, Agreed, Refused };
    Control m_control = Control::Unknown;
    // Negotiations already answered, so that a server repeating one gets no second answer.
    QList<QPair<quint8, quint8>> m_answered;
    // The server's latest answer to each line setting request, by request code.
    QHash<quint8, quint32> m_answers;
};
