/*
 * Puts a simulated device behind a TCP device server that speaks Telnet with the COM-PORT option
 * of RFC 2217. One thread, in run(), waits on the listening socket, one program's connection and a
 * wake-up pipe. What the program sends is split into commands, which change the server's line
 * settings, and data, which goes to DeviceCore with the settings in force at that byte. Answers
 * travel back from DeviceCore through sendDue() into the connection's buffer, which
 * flushToProgram() empties as the socket allows. The mutex guards the stop flag, and stop() joins
 * the thread before it closes descriptors or drops the connection, so the thread works on those
 * without the lock.
 */
#include "tools/devsim/Rfc2217DeviceServer.h"

#include "link/TelnetCodec.h"

#include <QtEndian>

#include <algorithm>
#include <arpa/inet.h>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Devsim {

namespace {

constexpr int ReadChunk = 4096;
constexpr int ListenBacklog = 4;
// Answers beyond this wait inside the device until the program reads what went before.
constexpr qsizetype SendBufferLimit = 64 * 1024;
// An option code is one byte, so 256 bits give every code a place and indexing the bitsets with a
// quint8 stays in range.
constexpr int OptionCount = 256;
// A baud rate travels as a 32-bit number, high byte first: 9600 is 00 00 25 80.
constexpr int BaudBytes = 4;
const QString Localhost = QStringLiteral("localhost");
const QString LoopbackV4 = QStringLiteral("127.0.0.1");

// The codes of the COM-PORT option that this server knows beyond the client's common ones.
constexpr quint8 ParityOdd = 2, ParityMark = 4, ParitySpace = 5;
constexpr quint8 Stopsize2 = 2, Stopsize15 = 3;
constexpr quint8 PurgeReceive = 1, PurgeTransmit = 2;
constexpr quint8 MinDatasize = 5;
// A value of 0 asks what the server has, without changing it.
constexpr quint8 AskOnly = 0;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system's form of address: IPv4 or IPv6.
struct SocketAddress
{
    // Large and aligned enough for either family; length says how much of it the address really
    // uses.
    sockaddr_storage storage = {};
    socklen_t length = 0;
};

// Accepts numeric addresses and the word "localhost", which always means IPv4 here; no name is
// looked up. IPv4 is tried first, then IPv6, and nullopt means the host is neither.
// ListenAddress::parse() uses that result as its validity check.
std::optional<SocketAddress> socketAddressOf(const ListenAddress &address)
{
    SocketAddress result;
    const QByteArray host = (address.host == Localhost ? LoopbackV4 : address.host).toLatin1();
    // Both pointers view the same storage; the family written after a successful conversion
    // decides which view holds.
    auto *v4 = reinterpret_cast<sockaddr_in *>(&result.storage);
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&result.storage);
    if (::inet_pton(AF_INET, host.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(address.port);
        result.length = sizeof(sockaddr_in);
        return result;
    }
    if (::inet_pton(AF_INET6, host.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(address.port);
        result.length = sizeof(sockaddr_in6);
        return result;
    }
    return std::nullopt;
}

// The reverse of socketAddressOf(), with the port turned back to host byte order. It serves both
// the bound address and the address of a connecting program.
ListenAddress listenAddressOf(const sockaddr_storage &storage)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (storage.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(storage);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {QString::fromLatin1(text), ntohs(v6.sin6_port)};
    }
    const auto &v4 = reinterpret_cast<const sockaddr_in &>(storage);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return {QString::fromLatin1(text), ntohs(v4.sin_port)};
}

// A code other than even, odd, mark or space reads as N. Mark and space give formats such as
// "8M1", which the device can then judge as a line it does not know.
QChar parityLetter(quint8 parity)
{
    switch (parity) {
    case Rfc2217::ParityEven:
        return u'E';
    case ParityOdd:
        return u'O';
    case ParityMark:
        return u'M';
    case ParitySpace:
        return u'S';
    default:
        return u'N';
    }
}

QString stopText(quint8 stopSize)
{
    switch (stopSize) {
    case Stopsize2:
        return QStringLiteral("2");
    case Stopsize15:
        return QStringLiteral("1.5");
    default:
        return QStringLiteral("1");
    }
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

std::optional<ListenAddress> ListenAddress::parse(const QString &text)
{
    QString host = LoopbackV4;
    QString port = text;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(QStringLiteral("]:"));
        if (close < 0)
            return std::nullopt;
        // For "[::1]:80" the "]:" is at 4, so the host is the 3 characters from 1, "::1", and the
        // port starts at 6.
        host = text.mid(1, close - 1);
        port = text.mid(close + 2);
    } else if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) {
        host = text.left(colon);
        port = text.mid(colon + 1);
        // An IPv6 address goes in brackets, so that its port can be told from it.
        if (host.contains(u':'))
            return std::nullopt;
    }
    bool isNumber = false;
    const uint number = port.toUInt(&isNumber);
    // Port 0 passes: the system then picks a free port, and start() reads back which one.
    if (!isNumber || number > 0xFFFF || port.startsWith(u'+'))
        return std::nullopt;
    ListenAddress address{host, quint16(number)};
    if (!socketAddressOf(address))
        return std::nullopt;
    return address;
}

bool ListenAddress::isLoopback() const
{
    const std::optional<SocketAddress> address = socketAddressOf(*this);
    if (!address)
        return false;
    if (address->storage.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address->storage);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == IN_LOOPBACKNET;
    }
    const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address->storage);
    if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr))
        return true;
    // An IPv4 address mapped into IPv6 fills the last 4 of 16 bytes, so byte 12 is its first
    // octet: 127 in ::ffff:127.0.0.1.
    constexpr int MappedV4Offset = 12;
    return IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)
        && v6.sin6_addr.s6_addr[MappedV4Offset] == IN_LOOPBACKNET;
}

QString ListenAddress::text() const
{
    // Brackets go around an IPv6 host so that parse() can read the text back.
    if (host.contains(u':'))
        return QStringLiteral("[%1]:%2").arg(host).arg(port);
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

ObservedLine Rfc2217DeviceServer::LineState::observed() const
{
    return {
        int(baud),
        QStringLiteral("%1%2%3").arg(dataSize).arg(parityLetter(parity)).arg(stopText(stopSize))};
}

// Lives exactly as long as the program's socket: acceptConnection() creates it with m_clientFd and
// closeConnection() drops both. A new program therefore starts with fresh Telnet state and no
// leftover output.
struct Rfc2217DeviceServer::Connection
{
    QString peer;
    Telnet::Receiver receiver;
    // Options the program said it will use, and options we said we will.
    std::bitset<OptionCount> peerWill;
    std::bitset<OptionCount> weWill;
    // Escaped bytes and answers not yet taken by the socket.
    QByteArray toProgram;
};

Rfc2217DeviceServer::Rfc2217DeviceServer(const DeviceSettings &settings, const Mode &mode)
    : DeviceCore(settings, mode)
{
    // Bytes queued from another thread would otherwise wait until poll() returned for some other
    // reason.
    setWake([this] { wake(); });
}

Rfc2217DeviceServer::~Rfc2217DeviceServer()
{
    // The thread uses this object's members, so it must have ended before they are destroyed.
    stop();
}

bool Rfc2217DeviceServer::start(const ListenAddress &address, QString *errorText)
{
    const auto fail = [&](const QString &step) {
        // errno is read before stop(), whose own system calls may overwrite it. stop() also copes
        // with a half-finished start, since it skips descriptors still at -1 and a thread that
        // never ran.
        if (errorText)
            *errorText = QStringLiteral("%1: %2").arg(step, systemText(errno));
        stop();
        return false;
    };

    std::optional<SocketAddress> where = socketAddressOf(address);
    if (!where) {
        // A failed address conversion leaves no useful errno, so one is set for the message fail()
        // builds.
        errno = EINVAL;
        return fail(QStringLiteral("Cannot listen on %1").arg(address.text()));
    }
    m_listenFd = ::socket(where->storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return fail(QStringLiteral("Cannot create a socket"));
    // Lets a restarted server bind its port while connections of the previous run still linger in
    // the system.
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Keeps an IPv6 listener to IPv6, so that listening on "::" does not take IPv4 connections as
    // well.
    if (where->storage.ss_family == AF_INET6)
        ::setsockopt(m_listenFd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr *>(&where->storage), where->length) != 0
        || ::listen(m_listenFd, ListenBacklog) != 0)
        return fail(QStringLiteral("Cannot listen on %1").arg(address.text()));
    SocketAddress bound;
    // getsockname() reads this as the room available and replaces it with the length used.
    bound.length = sizeof bound.storage;
    if (::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&bound.storage), &bound.length) != 0)
        return fail(QStringLiteral("Cannot tell the port bound"));
    // Taken from the socket rather than from the request, so a requested port 0 becomes the real
    // one. It is set before the thread starts.
    m_bound = listenAddressOf(bound.storage);

    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(QStringLiteral("Cannot create a pipe"));

    // An earlier stop() leaves the flag set, and run() would return at once if it were not cleared
    // before the thread starts.
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void Rfc2217DeviceServer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set before wake(), so that the thread finds the flag already raised when poll() returns.
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    // Each descriptor becomes -1 once closed, which makes a second stop(), such as the
    // destructor's, harmless.
    for (int *fd : {&m_clientFd, &m_listenFd, &m_wakeFds[0], &m_wakeFds[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_connection.reset();
}

void Rfc2217DeviceServer::wake()
{
    if (m_wakeFds[1] >= 0) {
        const char byte = 0;
        // The byte's value does not matter. When the pipe is full the write fails, but then unread
        // bytes are already there to end the poll.
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeFds[1], &byte, 1);
    }
}

void Rfc2217DeviceServer::run()
{
    char buffer[ReadChunk];
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        const bool due = outputDue();
        const bool sending = m_connection && !m_connection->toProgram.isEmpty();
        // Answers due with nobody connected are lost, as on a line nobody listens to.
        const int timeoutMs = due && !sending ? 0 : msUntilNextDue();
        // poll() skips negative descriptors, so a missing program or a closed listener needs no
        // special case. POLLOUT is asked for only while bytes wait, because an idle socket is
        // nearly always writable and would keep the loop spinning.
        pollfd fds[3] = {{m_wakeFds[0], POLLIN, 0},
                         {m_listenFd, POLLIN, 0},
                         {m_clientFd, short(POLLIN | (sending ? POLLOUT : 0)), 0}};
        ::poll(fds, 3, timeoutMs);
        if (fds[0].revents & POLLIN) {
            // Empties the pipe, which does not block; a byte left behind would make every later
            // poll() return at once.
            while (::read(m_wakeFds[0], buffer, sizeof buffer) > 0) { }
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }

        if (m_listenFd >= 0 && (fds[1].revents & POLLIN))
            acceptConnection();
        // A program accepted just above is not read in this pass: its slot was polled as -1 and
        // has no events. A hang-up or error is also handled by reading, since recv() tells the
        // reason.
        if (m_clientFd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            readFromProgram();
        endQuietFrame();
        if (hungUp() && m_listenFd >= 0) {
            // The line went dead: nobody gets a new connection, and then the program loses its
            // own (in this order, so that one who sees the loss finds the door closed).
            ::close(m_listenFd);
            m_listenFd = -1;
            closeConnection(QStringLiteral("the line went dead"));
        }
        // The server's line as the program set it last: what the device sent at other settings
        // reaches the server's receiver garbled.
        sendDue(m_line.observed(), [this](QByteArrayView bytes) -> qsizetype {
            if (!m_connection)
                return bytes.size();
            // Returning 0 leaves the answer first in the device's queue. The size is checked
            // before adding, so one answer may carry the buffer past the limit.
            if (m_connection->toProgram.size() >= SendBufferLimit)
                return 0;
            // Telnet gives the byte FF a meaning of its own, so it is doubled inside data. The
            // device is told the unescaped count, since that is what left its queue.
            m_connection->toProgram += Telnet::escaped(bytes);
            return bytes.size();
        });
        // Comes last, so that option replies and answers queued in this pass go out without
        // waiting for another poll().
        flushToProgram();
    }
}

void Rfc2217DeviceServer::acceptConnection()
{
    sockaddr_storage peer = {};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(m_listenFd, reinterpret_cast<sockaddr *>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const QString peerText = listenAddressOf(peer).text();
    // The second connection is accepted and then closed; left in the backlog, it would keep the
    // listener readable and the loop busy.
    if (m_clientFd >= 0) {
        ::close(fd);
        logEvent(QStringLiteral("closed a second connection from %1: one program at a time")
                     .arg(peerText));
        return;
    }
    m_clientFd = fd;
    m_connection = std::make_unique<Connection>();
    m_connection->peer = peerText;
    // Each connection starts at the server's own line, whatever the last program left.
    m_line = {};
    logEvent(QStringLiteral("connection from %1; line %2").arg(peerText, m_line.observed().text()));
}

void Rfc2217DeviceServer::readFromProgram()
{
    char buffer[ReadChunk];
    const ssize_t count = ::recv(m_clientFd, buffer, sizeof buffer, 0);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        // The error text is made before closeConnection() runs, as closing the socket could change
        // errno.
        closeConnection(count == 0 ? QStringLiteral("the program closed the connection")
                                   : systemText(errno));
        return;
    }
    if (count < 0)
        return;
    // One byte at a time, so that a line change and the data after it keep their order.
    for (ssize_t i = 0; i < count && m_connection; ++i) {
        QByteArray data;
        QList<Telnet::Command> commands;
        // The receiver keeps its state between calls, so a command split over two reads still
        // comes out whole.
        if (!m_connection->receiver.feed(QByteArrayView(buffer + i, 1), data, commands)) {
            closeConnection(QStringLiteral("the program broke the Telnet framing"));
            return;
        }
        for (const Telnet::Command &command : commands)
            takeCommand(command.verb, command.option, command.payload);
        // If a baud change and a data byte arrive in the same read, the change is already in
        // m_line here, and the byte is judged at the new speed.
        if (!data.isEmpty())
            receive(data, m_line.observed());
    }
}

void Rfc2217DeviceServer::takeCommand(quint8 verb, quint8 option, const QByteArray &payload)
{
    // A silent device server takes the connection and nothing else.
    if (mode().kind == Mode::Kind::ServerSilent)
        return;
    Connection &connection = *m_connection;
    // Binary and COM-PORT are the options this server agrees to, in either direction.
    const bool known = option == Telnet::Binary || option == Telnet::ComPortOption;
    switch (verb) {
    case Telnet::Will:
        if (!known)
            queueToProgram(Telnet::command(Telnet::Dont, option));
        else if (!connection.peerWill[option]) {
            // The state is recorded and a reply sent only when it changes. A repeated WILL, or one
            // that merely confirms our DO, gets no answer; otherwise both sides could go on
            // acknowledging each other forever.
            connection.peerWill[option] = true;
            queueToProgram(Telnet::command(Telnet::Do, option));
        }
        break;
    case Telnet::Wont:
        // A refusal of an option that was never on changes nothing and needs no reply.
        if (connection.peerWill[option]) {
            connection.peerWill[option] = false;
            queueToProgram(Telnet::command(Telnet::Dont, option));
        }
        break;
    case Telnet::Do:
        if (!known)
            queueToProgram(Telnet::command(Telnet::Wont, option));
        else if (!connection.weWill[option]) {
            // Agreed to independently of peerWill, because Telnet negotiates each direction of an
            // option by itself.
            connection.weWill[option] = true;
            queueToProgram(Telnet::command(Telnet::Will, option));
        }
        break;
    case Telnet::Dont:
        if (connection.weWill[option]) {
            connection.weWill[option] = false;
            queueToProgram(Telnet::command(Telnet::Wont, option));
        }
        break;
    case Telnet::Sb:
        if (option == Telnet::ComPortOption)
            takeComPortRequest(payload);
        break;
    default:
        break;
    }
}

// Sets what the program asks for (unless this server keeps its line) and confirms what the line
// has then, as the server's code with the value.
void Rfc2217DeviceServer::takeComPortRequest(const QByteArray &payload)
{
    if (payload.isEmpty())
        return;
    const auto code = quint8(payload.at(0));
    const QByteArray value = payload.mid(1);
    const bool keeps = mode().kind == Mode::Kind::ServerKeepsLine;
    // The parameter is a copy, so the code can be put in front of it without touching the caller's
    // bytes.
    const auto answer = [&](QByteArray confirmed) {
        confirmed.prepend(char(code + Rfc2217::ServerOffset));
        queueToProgram(Telnet::subnegotiation(Telnet::ComPortOption, confirmed));
    };
    // For requests with exactly one value byte; with any other length the callers neither change
    // the line nor answer.
    const auto byteValue = [&]() -> std::optional<quint8> {
        if (value.size() != 1)
            return std::nullopt;
        return quint8(value.at(0));
    };

    switch (code) {
    case Rfc2217::SetBaudrate: {
        if (value.size() != BaudBytes)
            return;
        const quint32 baud = qFromBigEndian<quint32>(value.constData());
        // The confirmation below is built from m_line, not from the request, so asking with 0 and
        // a server that keeps its line both get the speed in force.
        if (baud != AskOnly && !keeps)
            m_line.baud = baud;
        QByteArray confirmed(BaudBytes, Qt::Uninitialized);
        qToBigEndian<quint32>(m_line.baud, confirmed.data());
        answer(confirmed);
        return;
    }
    case Rfc2217::SetDatasize:
        if (const auto size = byteValue()) {
            // A value out of range, such as 4, leaves the line alone and is answered with the
            // current size. The question value 0 falls below the range and works the same way.
            if (*size >= MinDatasize && *size <= Rfc2217::Datasize8 && !keeps)
                m_line.dataSize = *size;
            answer(QByteArray(1, char(m_line.dataSize)));
        }
        return;
    case Rfc2217::SetParity:
        if (const auto parity = byteValue()) {
            // Parity codes beyond none and even are accepted too; whether the device understands
            // such a line is decided when a frame is judged.
            if (*parity >= Rfc2217::ParityNone && *parity <= ParitySpace && !keeps)
                m_line.parity = *parity;
            answer(QByteArray(1, char(m_line.parity)));
        }
        return;
    case Rfc2217::SetStopsize:
        if (const auto stop = byteValue()) {
            if (*stop >= Rfc2217::Stopsize1 && *stop <= Stopsize15 && !keeps)
                m_line.stopSize = *stop;
            answer(QByteArray(1, char(m_line.stopSize)));
        }
        return;
    case Rfc2217::PurgeData:
        if (const auto which = byteValue();
            which && *which >= PurgeReceive && *which <= Rfc2217::PurgeBoth) {
            // What the device sent that the program has not been handed yet, and what the
            // program sent that the device has not judged yet.
            if (*which != PurgeTransmit)
                dropUnsentOutput();
            if (*which != PurgeReceive)
                dropUnjudgedBytes();
            answer(QByteArray(1, char(*which)));
        }
        return;
    default:
        return;
    }
}

void Rfc2217DeviceServer::queueToProgram(const QByteArray &bytes)
{
    // Appends bytes that are already complete Telnet commands, so unlike the device's data they
    // must not be escaped again.
    if (m_connection)
        m_connection->toProgram += bytes;
}

void Rfc2217DeviceServer::flushToProgram()
{
    while (m_connection && !m_connection->toProgram.isEmpty()) {
        QByteArray &bytes = m_connection->toProgram;
        // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
        // SIGPIPE that would end the process.
        const ssize_t sent
            = ::send(m_clientFd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent < 0) {
            // A full socket buffer is no failure: the rest stays queued and run() waits for
            // POLLOUT. After any other error the connection is gone and the reference above with
            // it, so the function must return.
            if (errno != EAGAIN && errno != EINTR)
                closeConnection(systemText(errno));
            return;
        }
        // send() may take only part; what remains keeps its order for the next round.
        bytes.remove(0, sent);
    }
}

void Rfc2217DeviceServer::closeConnection(const QString &why)
{
    if (m_clientFd < 0)
        return;
    ::close(m_clientFd);
    m_clientFd = -1;
    // The peer's name lives in the connection, so it is logged before the reset.
    logEvent(QStringLiteral("connection from %1 closed: %2").arg(m_connection->peer, why));
    m_connection.reset();
}

} // namespace Devsim
