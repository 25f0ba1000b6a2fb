#include "link/NetworkSerialLine.h"

#include "utils/Trace.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

// The line settings as the server answered them.
LineFailure::Answered answeredLine(const QHash<quint8, quint32> &answers)
{
    return {answers.value(Rfc2217::SetBaudrate), answers.value(Rfc2217::SetDatasize),
            answers.value(Rfc2217::SetParity), answers.value(Rfc2217::SetStopsize)};
}

} // namespace

NetworkSerialLine::~NetworkSerialLine()
{
    closeConnection();
}

void NetworkSerialLine::trace(const QString &text) const
{
    qCDebug(lcLink, "%s", qUtf8Printable(m_address.text + QStringLiteral(": ") + text));
}

bool NetworkSerialLine::failOpen(OpenFailure::Kind kind, const QString &systemText)
{
    m_openFailure = {};
    m_openFailure.kind = kind;
    m_openFailure.systemText = systemText;
    if (kind == OpenFailure::Kind::ConnectTimedOut)
        m_openFailure.timeoutMs = ConnectTimeoutMs;
    trace(QStringLiteral("not connected"));
    closeConnection();
    return false;
}

bool NetworkSerialLine::open(const PortAddress &port)
{
    closeConnection();
    m_address = port;
    m_openFailure = {};
    m_configureFailure = {};
    m_lost = false;
    m_lossCause = LossCause::None;
    m_receiver = {};
    m_data.clear();
    m_control = Control::Unknown;
    m_answered.clear();
    m_answers.clear();
    if (!m_address.isNetwork() || !m_address.isValid())
        return failOpen(OpenFailure::Kind::InvalidAddress);

    trace(QStringLiteral("connecting to %1 port %2").arg(m_address.host).arg(m_address.port));
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->setReadBufferSize(SocketBufferLimit);
    // The connection is waited for with the thread's own events: waitForConnected() gives the
    // attempt up when its wait ends, so waiting for it in short steps would abandon every
    // connection that takes longer than one step (any server further away than the next room).
    // The ticks let a stop and the deadline be seen meanwhile; the name lookup runs the same way.
    QEventLoop events;
    QTimer tick;
    tick.start(StepMs);
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    m_socket->connectToHost(m_address.host, m_address.port);
    while (m_socket->state() != QAbstractSocket::ConnectedState) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            switch (m_socket->error()) {
            case QAbstractSocket::ConnectionRefusedError:
                return failOpen(OpenFailure::Kind::ConnectionRefused, m_socket->errorString());
            case QAbstractSocket::HostNotFoundError:
                return failOpen(OpenFailure::Kind::HostNotFound, m_socket->errorString());
            case QAbstractSocket::SocketResourceError:
                return failOpen(OpenFailure::Kind::ServerOutOfFiles, m_socket->errorString());
            case QAbstractSocket::SocketTimeoutError:
                return failOpen(OpenFailure::Kind::ConnectTimedOut);
            default:
                return failOpen(OpenFailure::Kind::ServerUnreachable, m_socket->errorString());
            }
        }
        if (stopRequested())
            return failOpen(OpenFailure::Kind::StoppedConnecting);
        if (deadline.hasExpired())
            return failOpen(OpenFailure::Kind::ConnectTimedOut);
        events.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // A request's bytes go out at once rather than waiting to be gathered with more.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    trace(QStringLiteral("connected to %1 port %2")
              .arg(m_socket->peerAddress().toString())
              .arg(m_socket->peerPort()));
    m_open = true;
    if (m_address.kind == PortAddress::Kind::Rfc2217) {
        // Eight-bit data both ways, and the offer to control the server's line.
        writeNow(Telnet::command(Telnet::Will, Telnet::Binary)
                 + Telnet::command(Telnet::Do, Telnet::Binary)
                 + Telnet::command(Telnet::Will, Telnet::ComPortOption));
        m_answered = {{Telnet::Will, Telnet::Binary},
                      {Telnet::Do, Telnet::Binary},
                      {Telnet::Will, Telnet::ComPortOption}};
    }
    return !m_lost;
}

void NetworkSerialLine::configure(const DeviceModel::LineSettings &line)
{
    m_configureFailure = {};
    if (!m_open || m_lost || m_address.kind != PortAddress::Kind::Rfc2217)
        return;

    const quint8 parity = line.hasParity() ? Rfc2217::ParityEven : Rfc2217::ParityNone;
    const QHash<quint8, quint32> asked = {{Rfc2217::SetBaudrate, quint32(line.baud)},
                                          {Rfc2217::SetDatasize, Rfc2217::Datasize8},
                                          {Rfc2217::SetParity, parity},
                                          {Rfc2217::SetStopsize, Rfc2217::Stopsize1}};
    const auto fail = [&](LineFailure::Kind kind) {
        m_configureFailure.kind = kind;
        m_configureFailure.asked = line;
        m_configureFailure.timeoutMs = ConfirmTimeoutMs;
    };
    const QDeadlineTimer deadline(ConfirmTimeoutMs);
    const auto waitUntil = [&](const std::function<bool()> &done) {
        while (!done() && !m_lost && !stopRequested() && !deadline.hasExpired())
            pump(int(std::min<qint64>(StepMs, deadline.remainingTime())));
        return done();
    };

    // Line settings go out only once the server has agreed to take them.
    if (!waitUntil([this] { return m_control != Control::Unknown; })) {
        if (!m_lost && !stopRequested())
            fail(LineFailure::Kind::NoControlAnswer);
        return;
    }
    if (m_control == Control::Refused) {
        fail(LineFailure::Kind::ControlRefused);
        return;
    }

    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        m_answers.remove(it.key());
    writeNow(Rfc2217::setBaudrate(asked[Rfc2217::SetBaudrate])
             + Rfc2217::request(Rfc2217::SetDatasize, Rfc2217::Datasize8)
             + Rfc2217::request(Rfc2217::SetParity, parity)
             + Rfc2217::request(Rfc2217::SetStopsize, Rfc2217::Stopsize1));
    const bool answered = waitUntil([&] {
        for (auto it = asked.cbegin(); it != asked.cend(); ++it)
            if (!m_answers.contains(it.key()))
                return false;
        return true;
    });
    if (m_lost || stopRequested())
        return;
    if (!answered) {
        fail(LineFailure::Kind::NotConfirmed);
        return;
    }
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        if (m_answers.value(it.key()) != it.value()) {
            fail(LineFailure::Kind::Kept);
            m_configureFailure.kept = answeredLine(m_answers);
            trace(QStringLiteral("server kept other line settings"));
            return;
        }
    }
    trace(QStringLiteral("server confirmed ") + line.toString());
}

qint64 NetworkSerialLine::send(const QByteArray &bytes)
{
    if (!m_open || m_lost)
        return 0;
    // A raw port carries the bytes as they are; Telnet doubles 0xFF.
    QByteArray out = bytes;
    if (m_address.kind == PortAddress::Kind::Rfc2217)
        out = Rfc2217::request(Rfc2217::PurgeData, Rfc2217::PurgeBoth) + Telnet::escaped(bytes);
    if (m_socket->write(out) != out.size()) {
        loseConnection(LossCause::Gone, m_socket->errorString());
        return 0;
    }
    // Sending is never cut by a stop: a request goes out whole or the connection is gone.
    const QDeadlineTimer deadline(SendTimeoutMs);
    while (m_socket->bytesToWrite() > 0 && !m_lost) {
        if (deadline.hasExpired()) {
            loseConnection(LossCause::SendTimedOut, QStringLiteral("sending timed out"));
            break;
        }
        if (!m_socket->waitForBytesWritten(StepMs)
            && m_socket->error() != QAbstractSocket::SocketTimeoutError)
            loseConnection(LossCause::Gone, m_socket->errorString());
    }
    return m_lost ? 0 : bytes.size();
}

bool NetworkSerialLine::waitForInput(int timeoutMs)
{
    if (!m_open)
        return false;
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    while (m_data.isEmpty() && !m_lost) {
        pump(int(std::min<qint64>(StepMs, deadline.remainingTime())));
        if (deadline.hasExpired())
            break;
    }
    return !m_data.isEmpty();
}

QByteArray NetworkSerialLine::receive(int count, int timeoutMs)
{
    if (!m_open || count <= 0)
        return {};
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    pump(0);
    while (m_data.size() < count && !m_lost && !deadline.hasExpired())
        pump(int(std::min<qint64>(StepMs, deadline.remainingTime())));
    const QByteArray taken = m_data.left(count);
    m_data.remove(0, taken.size());
    return taken;
}

bool NetworkSerialLine::pump(int timeoutMs)
{
    if (!m_socket || m_lost)
        return false;
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(std::max(timeoutMs, 0))
        && m_socket->error() != QAbstractSocket::SocketTimeoutError) {
        // What came with the end of the connection still counts.
        take(m_socket->read(ReadChunk));
        if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
            loseConnection(LossCause::ServerClosed,
                           QStringLiteral("the server closed the connection"));
        else
            loseConnection(LossCause::Gone, m_socket->errorString());
        return false;
    }
    take(m_socket->read(ReadChunk));
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        loseConnection(LossCause::ServerClosed, QStringLiteral("the server closed the connection"));
    return !m_lost;
}

void NetworkSerialLine::take(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_address.kind == PortAddress::Kind::RawTcp) {
        m_data += bytes;
    } else {
        QList<Telnet::Command> commands;
        const bool ok = m_receiver.feed(bytes, m_data, commands);
        for (const Telnet::Command &command : std::as_const(commands))
            answer(command);
        if (!ok)
            loseConnection(LossCause::ProtocolError,
                           QStringLiteral("the server sent an overlong or broken Telnet "
                                          "subnegotiation"));
    }
    // Nobody took them in time: the line overran.
    if (m_data.size() > DataLimit)
        m_data.remove(0, m_data.size() - DataLimit);
}

void NetworkSerialLine::answer(const Telnet::Command &command)
{
    if (command.verb == Telnet::Sb) {
        if (command.option != Telnet::ComPortOption)
            return;
        if (const std::optional<Rfc2217::Answer> answer = Rfc2217::answerFrom(command.payload))
            m_answers.insert(answer->code, answer->value);
        return;
    }
    if (command.option == Telnet::ComPortOption && command.verb == Telnet::Do)
        m_control = Control::Agreed;
    else if (command.option == Telnet::ComPortOption && command.verb == Telnet::Dont)
        m_control = Control::Refused;
    const char *verb = command.verb == Telnet::Will ? "WILL"
        : command.verb == Telnet::Wont              ? "WONT"
        : command.verb == Telnet::Do                ? "DO"
                                                    : "DONT";
    trace(QStringLiteral("server %1 %2").arg(QLatin1StringView(verb)).arg(command.option));

    // Everything but what we offered ourselves is declined, once.
    quint8 reply = 0;
    if (command.verb == Telnet::Will)
        reply = command.option == Telnet::Binary ? Telnet::Do : Telnet::Dont;
    else if (command.verb == Telnet::Do)
        reply = command.option == Telnet::Binary || command.option == Telnet::ComPortOption
            ? Telnet::Will
            : Telnet::Wont;
    else
        return;
    const QPair<quint8, quint8> key{reply, command.option};
    if (m_answered.contains(key))
        return;
    m_answered.append(key);
    writeNow(Telnet::command(reply, command.option));
}

void NetworkSerialLine::writeNow(const QByteArray &bytes)
{
    if (!m_socket || m_lost)
        return;
    if (m_socket->write(bytes) != bytes.size()) {
        loseConnection(LossCause::Gone, m_socket->errorString());
        return;
    }
    m_socket->flush();
}

void NetworkSerialLine::loseConnection(LossCause cause, const QString &why)
{
    if (m_lost || !m_open)
        return;
    m_lost = true;
    m_lossCause = cause;
    trace(QStringLiteral("connection lost: ") + why);
    m_socket->abort();
}

void NetworkSerialLine::closeConnection()
{
    if (!m_socket)
        return;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(CloseTimeoutMs);
    }
    m_socket->abort();
    m_socket.reset();
    m_open = false;
}
