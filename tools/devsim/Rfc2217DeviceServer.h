#pragma once

#include "tools/devsim/DeviceCore.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The simulated device behind a device server of its own: a program reaches it over TCP with
// the Telnet COM-PORT option, sets the line's speed, data size, parity and stop size from afar,
// and the device judges every frame by the line settings the program set last. One program at a
// time: a second connection is closed at once.
namespace Devsim {

// Where the device server listens: an IPv4 address, an IPv6 address in brackets, or localhost,
// and a port (0: one the system picks).
struct ListenAddress
{
    QString host;
    quint16 port = 0;

    // "HOST:PORT", "[IPV6]:PORT" or "PORT" alone (on 127.0.0.1); empty when it is none of these.
    static std::optional<ListenAddress> parse(const QString &text);
    // Only the machine itself can reach it (127.0.0.0/8, ::1).
    bool isLoopback() const;
    QString text() const;
};

class Rfc2217DeviceServer : public DeviceCore
{
public:
    // The line a device server sets for each connection until the program asks for another.
    static constexpr int DefaultBaud = 9600;

    explicit Rfc2217DeviceServer(const DeviceSettings &settings = defaultSettings(),
                                 const Mode &mode = {});
    ~Rfc2217DeviceServer() override;

    // Listens on address and starts serving; on failure errorText says why.
    bool start(const ListenAddress &address, QString *errorText = nullptr);
    void stop();

    // The address actually bound, its port picked by the system when 0 was asked for.
    ListenAddress boundAddress() const { return m_bound; }

private:
    struct LineState
    {
        quint32 baud = DefaultBaud;
        quint8 dataSize = 8;
        quint8 parity = 1;
        quint8 stopSize = 1;

        ObservedLine observed() const;
    };

    void run();
    void wake();
    void acceptConnection();
    void readFromProgram();
    void takeCommand(quint8 verb, quint8 option, const QByteArray &payload);
    void takeComPortRequest(const QByteArray &payload);
    void queueToProgram(const QByteArray &bytes);
    void flushToProgram();
    void closeConnection(const QString &why);

    ListenAddress m_bound;
    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_thread;

    // The connection's state, kept by the server's own thread.
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    LineState m_line;

    std::mutex m_mutex;
    bool m_stopping = false;
};

} // namespace Devsim
