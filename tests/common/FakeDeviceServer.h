#pragma once

#include "link/DeviceModel.h"
#include "link/Frames.h"
#include "link/TelnetCodec.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

// A small scripted device server for tests: a device behind a line offered over the network,
// listening on 127.0.0.1 only, on a port the system chooses. It runs on a thread of its own (or
// on one it shares with other servers, for a test with many), so that a client blocking in the
// test's thread or another process can reach it. The device answers a read request when the
// line runs at its settings and takes write requests.
class FakeDeviceServer
{
public:
    enum class Mode {
        Rfc2217, // confirms the line settings asked for and applies them
        KeepsLine, // answers every line setting request with 9600 8N1 and keeps that
        Silent, // takes the connection and never answers a negotiation
        RawTcp, // no Telnet: the line is fixed at the device's settings
    };

    struct Script
    {
        Mode mode = Mode::Rfc2217;
        DeviceModel::DeviceSettings device;
        // The connection is closed when this read request comes (1 = the first), unanswered.
        int hangUpAtRead = 0;
        // The connection is closed when a write request comes, before the device takes it.
        bool hangUpAtWrite = false;
        // For this long the server's queue of connections is kept full, so that the system
        // ignores a client's connection request and the client asks again a second later, as
        // a server far away or busy is slow to take a connection (0: taken at once).
        int holdConnectionsMs = 0;
        // Every answer to a negotiation (the line control offer, each line setting) goes out
        // this much later, as from a server a long round trip away.
        int answerDelayMs = 0;
        // False: the server agrees to control its line and then never answers a line setting.
        bool confirms = true;
    };

    // What the server saw, for the test to check.
    struct Seen
    {
        int reads = 0;
        int writes = 0;
        int purges = 0;
        int connections = 0;
        QList<DeviceModel::LineSettings> linesSet;
        DeviceModel::DeviceSettings device;
        // The negotiations the client sent: verb and option.
        QList<QPair<quint8, quint8>> negotiations;
    };

    // thread, when given, is a running thread the server shares; otherwise it has its own.
    explicit FakeDeviceServer(const Script &script, QThread *thread = nullptr)
        : m_script(script)
        , m_thread(thread)
    {
        m_seen.device = script.device;
        if (!m_thread) {
            m_ownThread = std::make_unique<QThread>();
            m_thread = m_ownThread.get();
            m_thread->start();
        }
        m_server = new QTcpServer;
        m_server->moveToThread(m_thread);
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                if (m_script.holdConnectionsMs > 0)
                    m_server->setListenBacklogSize(0);
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
                QObject::connect(m_server, &QTcpServer::newConnection, m_server,
                                 [this] { takeConnections(); });
                if (m_script.holdConnectionsMs > 0)
                    holdConnections();
            },
            Qt::BlockingQueuedConnection);
    }

    ~FakeDeviceServer()
    {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        if (m_ownThread) {
            m_ownThread->quit();
            m_ownThread->wait();
        }
    }

    FakeDeviceServer(const FakeDeviceServer &) = delete;
    FakeDeviceServer &operator=(const FakeDeviceServer &) = delete;

    quint16 port() const { return m_port; }
    QString url() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_script.mode == Mode::RawTcp ? QStringLiteral("tcp") : QStringLiteral("rfc2217"))
            .arg(m_port);
    }
    Seen seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    // Called on the server's thread whenever it has seen more (a negotiation, a request), with
    // what it has seen; set it before a client connects.
    void onSeen(std::function<void(const Seen &)> tell)
    {
        QMutexLocker lock(&m_mutex);
        m_onSeen = std::move(tell);
    }

    // A port on loopback that nothing listens on: the system chose it free a moment ago.
    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        Telnet::Receiver receiver;
        QByteArray data;
        DeviceModel::LineSettings line;
    };

    // One connection of the server's own, never taken, fills a queue of none.
    void holdConnections()
    {
        m_server->pauseAccepting();
        auto *filler = new QTcpSocket(m_server);
        filler->connectToHost(QHostAddress::LocalHost, m_port);
        QTimer::singleShot(m_script.holdConnectionsMs, m_server, [this, filler] {
            m_fillerPort = filler->localPort();
            filler->abort();
            filler->deleteLater();
            m_server->resumeAccepting();
        });
    }

    void takeConnections()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            if (m_fillerPort != 0 && socket->peerPort() == m_fillerPort) {
                m_fillerPort = 0;
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto connection = std::make_shared<Connection>();
            connection->socket = socket;
            connection->line = m_script.mode == Mode::KeepsLine
                ? DeviceModel::LineSettings{9600, DeviceModel::Format::None8N1}
                : m_script.device.line;
            {
                QMutexLocker lock(&m_mutex);
                ++m_seen.connections;
            }
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, connection] { takeBytes(*connection); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void takeBytes(Connection &connection)
    {
        const QByteArray bytes = connection.socket->readAll();
        if (m_script.mode == Mode::RawTcp) {
            connection.data += bytes;
        } else {
            QList<Telnet::Command> commands;
            connection.receiver.feed(bytes, connection.data, commands);
            for (const Telnet::Command &command : std::as_const(commands))
                negotiate(connection, command);
        }
        serveFrames(connection);
    }

    void negotiate(Connection &connection, const Telnet::Command &command)
    {
        QMutexLocker lock(&m_mutex);
        if (command.verb != Telnet::Sb)
            m_seen.negotiations.append({command.verb, command.option});
        const auto told = qScopeGuard([this] { tell(); });
        if (m_script.mode == Mode::Silent)
            return;
        if (command.verb == Telnet::Will && command.option == Telnet::ComPortOption) {
            answerLater(connection, Telnet::command(Telnet::Do, Telnet::ComPortOption));
            return;
        }
        if (command.verb != Telnet::Sb || command.option != Telnet::ComPortOption
            || command.payload.size() < 2)
            return;
        const auto code = quint8(command.payload[0]);
        const auto value = quint8(command.payload.back());
        const bool keeps = m_script.mode == Mode::KeepsLine;
        DeviceModel::LineSettings &line = connection.line;
        QByteArray answer(1, char(code + Rfc2217::ServerOffset));
        switch (code) {
        case Rfc2217::SetBaudrate: {
            quint32 baud = 0;
            for (qsizetype i = 1; i < 5 && i < command.payload.size(); ++i)
                baud = (baud << 8) | quint8(command.payload[i]);
            if (!keeps)
                line.baud = int(baud);
            const auto kept = quint32(line.baud);
            answer += QByteArray(1, char(kept >> 24)) + char(kept >> 16) + char(kept >> 8)
                + char(kept);
            m_seen.linesSet.append(line);
            if (!m_script.confirms)
                return;
            break;
        }
        case Rfc2217::SetParity:
            if (!keeps)
                line.format = value == Rfc2217::ParityEven ? DeviceModel::Format::Even8E1
                                                           : DeviceModel::Format::None8N1;
            answer += char(line.hasParity() ? Rfc2217::ParityEven : Rfc2217::ParityNone);
            if (!m_seen.linesSet.isEmpty())
                m_seen.linesSet.last() = line;
            if (!m_script.confirms)
                return;
            break;
        case Rfc2217::PurgeData:
            ++m_seen.purges;
            answer += char(value);
            break;
        default:
            if (!m_script.confirms)
                return;
            answer += char(value);
            break;
        }
        answerLater(connection, Telnet::subnegotiation(Telnet::ComPortOption, answer));
    }

    // Under m_mutex.
    void tell()
    {
        if (m_onSeen)
            m_onSeen(m_seen);
    }

    // The answers keep their order: each waits as long as the one before it.
    void answerLater(Connection &connection, const QByteArray &answer)
    {
        if (m_script.answerDelayMs <= 0) {
            connection.socket->write(answer);
            return;
        }
        QTimer::singleShot(m_script.answerDelayMs, connection.socket.data(),
                           [socket = connection.socket, answer] {
                               if (socket)
                                   socket->write(answer);
                           });
    }

    // The device on the line: requests are taken whole, as they come in one piece.
    void serveFrames(Connection &connection)
    {
        QByteArray &data = connection.data;
        const QByteArray read = Frames::readRequest();
        while (!data.isEmpty()) {
            // A write request to an address from 0x0300 begins as a read request does; each
            // request comes whole and alone, so a write's length tells it.
            if (data.size() >= Frames::WriteRequestLength
                && Frames::isWriteRequest(data.left(Frames::WriteRequestLength))) {
                const QByteArray request = data.left(Frames::WriteRequestLength);
                data.remove(0, request.size());
                if (!serveWrite(connection, request))
                    return;
            } else if (data.startsWith(read)) {
                data.remove(0, read.size());
                if (!serveRead(connection))
                    return;
            } else if (read.startsWith(data.left(read.size()))
                       && data.size() < Frames::WriteRequestLength) {
                return; // the rest of a request is on its way
            } else {
                data.remove(0, 1);
            }
        }
    }

    bool serveRead(Connection &connection)
    {
        DeviceModel::DeviceSettings device;
        {
            QMutexLocker lock(&m_mutex);
            ++m_seen.reads;
            tell();
            if (m_seen.reads == m_script.hangUpAtRead) {
                connection.socket->abort();
                return false;
            }
            device = m_seen.device;
        }
        if (connection.line != device.line && m_script.mode != Mode::RawTcp)
            return true;
        const QByteArray reply = Frames::reply(device.address, device.channel, 0xA5);
        connection.socket->write(m_script.mode == Mode::RawTcp ? reply : Telnet::escaped(reply));
        return true;
    }

    bool serveWrite(Connection &connection, const QByteArray &request)
    {
        QMutexLocker lock(&m_mutex);
        ++m_seen.writes;
        tell();
        if (m_script.hangUpAtWrite) {
            connection.socket->abort();
            return false;
        }
        if (connection.line != m_seen.device.line && m_script.mode != Mode::RawTcp)
            return true;
        const Frames::WriteFields fields = Frames::decodeWriteRequest(request);
        m_seen.device
            = {{DeviceModel::Speeds[fields.speedIndex], DeviceModel::Format(fields.formatIndex)},
               fields.address,
               fields.channel};
        return true;
    }

    const Script m_script;
    std::unique_ptr<QThread> m_ownThread;
    QThread *m_thread = nullptr;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    quint16 m_fillerPort = 0; // the held connection, turned away once the server takes it
    mutable QMutex m_mutex;
    Seen m_seen;
    std::function<void(const Seen &)> m_onSeen;
};
