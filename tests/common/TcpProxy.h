#pragma once

#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

// A TCP proxy on loopback for tests: it forwards every connection to a target port until told to
// stop forwarding, and then keeps the connections open and takes their bytes without passing
// anything on, as a network that went away between a client and its server does (the client's
// system still sees its bytes taken, so only the client's own limits notice). Runs on a thread
// of its own.
class TcpProxy
{
public:
    explicit TcpProxy(quint16 target)
        : m_target(target)
    {
        m_thread.start();
        m_server = new QTcpServer;
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
                QObject::connect(m_server, &QTcpServer::newConnection, m_server,
                                 [this] { takeConnections(); });
            },
            Qt::BlockingQueuedConnection);
    }

    ~TcpProxy()
    {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    TcpProxy(const TcpProxy &) = delete;
    TcpProxy &operator=(const TcpProxy &) = delete;

    quint16 port() const { return m_port; }
    // Bytes stop going either way; connections made from now on go nowhere either.
    void stopForwarding() { m_forwarding = false; }
    // Connections made from now on are forwarded again; those cut stay cut.
    void forwardAgain() { m_forwarding = true; }

private:
    void takeConnections()
    {
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            client->setParent(m_server);
            if (!m_forwarding) {
                QObject::connect(client, &QTcpSocket::readyRead, client,
                                 [client] { client->readAll(); });
                continue;
            }
            auto *server = new QTcpSocket(client);
            server->connectToHost(QHostAddress::LocalHost, m_target);
            const QPointer<QTcpSocket> to(server);
            // A connection cut once stays cut, as a client that gave up on it expects.
            auto cut = std::make_shared<bool>(false);
            auto pass = [this, cut](QTcpSocket *from, QTcpSocket *into) {
                const QByteArray bytes = from->readAll();
                if (!m_forwarding)
                    *cut = true;
                if (!*cut)
                    into->write(bytes);
            };
            QObject::connect(client, &QTcpSocket::readyRead, client, [client, to, pass] {
                if (to)
                    pass(client, to);
            });
            QObject::connect(server, &QTcpSocket::readyRead, server,
                             [client, server, pass] { pass(server, client); });
            QObject::connect(client, &QTcpSocket::disconnected, client, [client, cut] {
                if (!*cut)
                    client->deleteLater();
            });
            QObject::connect(server, &QTcpSocket::disconnected, client, [client, cut] {
                if (!*cut)
                    client->disconnectFromHost();
            });
        }
    }

    const quint16 m_target;
    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    std::atomic<bool> m_forwarding{true};
};
