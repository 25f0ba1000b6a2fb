#pragma once

#include "link/Frames.h"
#include "link/TelnetCodec.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

// Lines gone wrong, for the fault tests: they send without end, as fast as the other side takes
// bytes, in one of a few ways. Each runs on a thread of its own with plain system calls, so that
// nothing in the test's own process slows the flood down.
namespace Hostile {

// Random but repeatable bytes. Raw noise holds the reply marker about once in 64 KiB by chance,
// and every thousand bytes a frame that begins with it and names channel 70, which no band has.
class Noise
{
public:
    static constexpr int ChannelSeventyEvery = 1000;

    explicit Noise(bool markers)
        : m_markers(markers)
    { }

    QByteArray next(int count)
    {
        QByteArray bytes(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i) {
            m_state ^= m_state << 13;
            m_state ^= m_state >> 17;
            m_state ^= m_state << 5;
            auto value = uint8_t(m_state);
            const uint8_t previous = i > 0 ? uint8_t(bytes[i - 1]) : m_last;
            if (!m_markers && value == Frames::ReplyMarker1 && previous == Frames::ReplyMarker0)
                value = 0;
            bytes[i] = char(value);
        }
        if (m_markers) {
            const QByteArray seventy = Frames::reply(0x1234, 70, 0);
            for (int at = m_phase; at + seventy.size() <= count; at += ChannelSeventyEvery)
                bytes.replace(at, seventy.size(), seventy);
            m_phase = (m_phase + count) % ChannelSeventyEvery;
        }
        if (count > 0)
            m_last = uint8_t(bytes.back());
        return bytes;
    }

private:
    bool m_markers;
    uint32_t m_state = 0x9E3779B9;
    uint8_t m_last = 0;
    int m_phase = 0;
};

// Write requests (header and eight bytes) found in what a program sent.
inline int writeRequestsIn(const QByteArray &sent)
{
    const QByteArray header = Frames::readRequest().left(Frames::HeaderLength);
    int count = 0;
    for (qsizetype at = sent.indexOf(header); at >= 0; at = sent.indexOf(header, at + 1)) {
        if (sent.mid(at, Frames::ReadRequestLength) != Frames::readRequest()
            && at + Frames::WriteRequestLength <= sent.size())
            ++count;
    }
    return count;
}

// The flooding thread's common part: a wake pipe to stop it and the bytes the program sent.
class Flooder
{
public:
    Flooder() { ok = ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) == 0; }
    virtual ~Flooder() { closeAll(); }

    Flooder(const Flooder &) = delete;
    Flooder &operator=(const Flooder &) = delete;

    bool ok = false;
    qint64 bytesSent() const { return m_sent; }
    // Write requests that reached the line: a value read from noise must never come back.
    int writeRequestsSeen() const
    {
        std::lock_guard lock(m_mutex);
        return writeRequestsIn(m_received);
    }

protected:
    void stopThread()
    {
        m_stopping = true;
        const char byte = 0;
        [[maybe_unused]] const ssize_t woken = ::write(m_wake[1], &byte, 1);
        if (m_thread.joinable())
            m_thread.join();
    }
    void closeAll()
    {
        for (int &fd : m_wake) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    // Keeps the latest of what the program sent, which is a few requests at most.
    void noteReceived(const QByteArray &bytes)
    {
        constexpr qsizetype Kept = 64 * 1024;
        std::lock_guard lock(m_mutex);
        m_received += bytes;
        if (m_received.size() > Kept)
            m_received.remove(0, m_received.size() - Kept / 2);
    }

    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic_bool m_stopping = false;
    std::atomic<qint64> m_sent = 0;

private:
    mutable std::mutex m_mutex;
    QByteArray m_received;
};

// A device server on 127.0.0.1 (a port the system picks) that never stops sending.
class DeviceServer : public Flooder
{
public:
    enum class Mode {
        // RFC 2217: takes the line control, confirms every setting as asked, and from the first
        // confirmation on sends noise that never holds a reply marker.
        FloodAfterConfirmation,
        // RFC 2217, confirming as above: random noise from the first moment, reply markers and
        // frames of impossible channels among it, 0xFF escaped as Telnet wants.
        EndlessNoise,
        // Raw TCP: random noise as above, no Telnet, from the first moment.
        RawNoise,
        // RFC 2217: answers the offer with a subnegotiation that never ends.
        EndlessSubnegotiation,
    };

    static constexpr int Chunk = 16 * 1024;

    explicit DeviceServer(Mode mode)
        : m_mode(mode)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ok = ok && m_listen >= 0
            && ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_listen, 4) == 0
            && ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) == 0;
        m_port = ntohs(address.sin_port);
        if (ok)
            m_thread = std::thread([this] { run(); });
    }
    ~DeviceServer() override
    {
        stopThread();
        for (auto &[fd, client] : m_clients)
            ::close(fd);
        if (m_listen >= 0)
            ::close(m_listen);
    }

    QString url() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_mode == Mode::RawNoise ? QStringLiteral("tcp") : QStringLiteral("rfc2217"))
            .arg(m_port);
    }

private:
    struct Client
    {
        Telnet::Receiver receiver;
        // Negotiation answers go out before any more noise.
        QByteArray control;
        QByteArray pending;
        bool flooding = false;
        Noise noise{true};
    };

    void run()
    {
        while (!m_stopping) {
            std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            for (auto &[fd, client] : m_clients) {
                const bool sending = client.flooding || !client.control.isEmpty();
                fds.push_back({fd, short(POLLIN | (sending ? POLLOUT : 0)), 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents & POLLIN)
                accept();
            for (std::size_t i = 2; i < fds.size(); ++i) {
                const int fd = fds[i].fd;
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    if (!readFrom(fd, m_clients.at(fd))) {
                        ::close(fd);
                        m_clients.erase(fd);
                        continue;
                    }
                }
                if (fds[i].revents & POLLOUT)
                    sendTo(fd, m_clients.at(fd));
            }
        }
    }

    void accept()
    {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Client &client = m_clients[fd];
        client.noise = Noise(m_mode != Mode::FloodAfterConfirmation);
        client.flooding = m_mode == Mode::EndlessNoise || m_mode == Mode::RawNoise;
        if (m_mode == Mode::EndlessSubnegotiation) {
            client.control = Telnet::command(Telnet::Do, Telnet::ComPortOption);
            client.control += char(Telnet::Iac);
            client.control += char(Telnet::Sb);
            client.control += char(Telnet::ComPortOption);
            client.flooding = true;
        }
    }

    bool readFrom(int fd, Client &client)
    {
        char buffer[Chunk];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (count < 0)
            return true;
        const QByteArray bytes(buffer, count);
        if (m_mode == Mode::RawNoise) {
            noteReceived(bytes);
            return true;
        }
        QByteArray data;
        QList<Telnet::Command> commands;
        client.receiver.feed(bytes, data, commands);
        noteReceived(data);
        for (const Telnet::Command &command : std::as_const(commands))
            answer(client, command);
        return true;
    }

    void answer(Client &client, const Telnet::Command &command)
    {
        if (m_mode == Mode::EndlessSubnegotiation)
            return;
        if (command.verb == Telnet::Will)
            client.control += Telnet::command(Telnet::Do, command.option);
        else if (command.verb == Telnet::Do)
            client.control += Telnet::command(Telnet::Will, command.option);
        if (command.verb != Telnet::Sb || command.option != Telnet::ComPortOption
            || command.payload.isEmpty())
            return;
        // Every setting is confirmed as asked.
        QByteArray confirmed = command.payload;
        confirmed[0] = char(quint8(confirmed[0]) + Rfc2217::ServerOffset);
        client.control += Telnet::subnegotiation(Telnet::ComPortOption, confirmed);
        client.flooding = true;
    }

    void sendTo(int fd, Client &client)
    {
        if (client.pending.isEmpty()) {
            client.pending.swap(client.control);
            if (client.pending.isEmpty() && client.flooding) {
                if (m_mode == Mode::EndlessSubnegotiation)
                    client.pending = QByteArray(Chunk, 'x');
                else if (m_mode == Mode::RawNoise)
                    client.pending = client.noise.next(Chunk);
                else
                    client.pending = Telnet::escaped(client.noise.next(Chunk));
            }
        }
        const ssize_t sent
            = ::send(fd, client.pending.constData(), size_t(client.pending.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            client.pending.remove(0, sent);
            m_sent += sent;
        }
    }

    const Mode m_mode;
    int m_listen = -1;
    quint16 m_port = 0;
    std::map<int, Client> m_clients;
};

// A pseudo-terminal whose far side floods it with noise without a reply marker, as a busy line
// at a wrong speed would, from the start and whatever the program sends.
class FloodingTerminal : public Flooder
{
public:
    static constexpr int Chunk = 4096;
    // While no program has the terminal open, the far side waits this long between tries.
    static constexpr int AwayMs = 5;

    FloodingTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128] = {};
        ok = ok && m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0
            && ::ptsname_r(m_master, name, sizeof name) == 0;
        m_path = QString::fromLocal8Bit(name);
        termios raw = {};
        if (ok && ::tcgetattr(m_master, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_master, TCSANOW, &raw);
        }
        if (ok)
            m_thread = std::thread([this] { run(); });
    }
    ~FloodingTerminal() override
    {
        stopThread();
        if (m_master >= 0)
            ::close(m_master);
    }

    QString portPath() const { return m_path; }

private:
    void run()
    {
        Noise noise(false);
        QByteArray pending;
        char buffer[Chunk];
        while (!m_stopping) {
            pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_master, POLLIN | POLLOUT, 0}};
            ::poll(fds, 2, AwayMs);
            // Without a program on the far side the terminal reports a hang-up at once.
            if (fds[1].revents & POLLHUP) {
                ::usleep(AwayMs * 1000);
                continue;
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t count = ::read(m_master, buffer, sizeof buffer);
                if (count > 0)
                    noteReceived(QByteArray(buffer, count));
            }
            if (fds[1].revents & POLLOUT) {
                if (pending.isEmpty())
                    pending = noise.next(Chunk);
                const ssize_t sent = ::write(m_master, pending.constData(), size_t(pending.size()));
                if (sent > 0) {
                    pending.remove(0, sent);
                    m_sent += sent;
                }
            }
        }
    }

    int m_master = -1;
    QString m_path;
};

} // namespace Hostile
