#include "link/NetworkSerialLine.h"

#include "link/StopLatch.h"
#include "utils/Trace.h"

#include <QEventLoop>
#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

#include <algorithm>

namespace {

constexpr int MsPerTenth = 100;

// A notifier that wakes this thread's events once the stop is set. It stays watched from the
// open on (watching it anew for each wait would wake each wait at its start); once the stop has
// woken a wait it is watched no more, since the latch stays set.
std::unique_ptr<QObject> stopNotifierFor(const StopLatch &stop)
{
#ifdef Q_OS_WIN
    auto notifier = std::make_unique<QWinEventNotifier>(stop.event());
    QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(),
                     [notifier = notifier.get()] { notifier->setEnabled(false); });
#else
    auto notifier = std::make_unique<QSocketNotifier>(stop.descriptor(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [notifier = notifier.get()] { notifier->setEnabled(false); });
#endif
    return notifier;
}

// The milliseconds a deadline has left, rounded up, so that a timer set to them never fires
// before it.
int msLeft(const QDeadlineTimer &deadline)
{
    return int((deadline.remainingTimeNSecs() + 999'999) / 1'000'000);
}

// The line settings as the server answered them.
LineFailure::Answered answeredLine(const QHash<quint8, quint32> &answers)
{
    // value() gives 0 for a code that has no answer.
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
    // The text goes in through "%s", so a percent sign in an address or an error text is not read
    // as a format.
    qCDebug(lcLink, "%s", qUtf8Printable(m_address.text + QStringLiteral(": ") + text));
}

bool NetworkSerialLine::failOpen(OpenFailure::Kind kind, const QString &systemText)
{
    // Starts from an empty record so that nothing of an earlier failure remains. The false at the
    // end lets open() report and return in one statement.
    m_openFailure = {};
    m_openFailure.kind = kind;
    m_openFailure.systemText = systemText;
    if (kind == OpenFailure::Kind::ConnectTimedOut)
        m_openFailure.timeoutMs = ConnectTimeoutMs;
    trace(QStringLiteral("not connected"));
    closeConnection();
    return false;
}

bool NetworkSerialLine::stopRequested() const
{
    return m_stop && m_stop->isSet();
}

int NetworkSerialLine::confirmBoundMs() const
{
    const qint64 fitted = ConfirmRoundTrips * m_roundTripMs;
    const qint64 tenths = (fitted + MsPerTenth - 1) / MsPerTenth;
    return int(std::clamp<qint64>(tenths * MsPerTenth, ConfirmFloorMs, ConfirmCeilingMs));
}

void NetworkSerialLine::noteRoundTrip(qint64 ms)
{
    m_roundTripMs = std::max(m_roundTripMs, ms);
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
    m_roundTripMs = 0;
    if (!m_address.isNetwork() || !m_address.isValid())
        return failOpen(OpenFailure::Kind::InvalidAddress);

    trace(QStringLiteral("connecting to %1 port %2").arg(m_address.host).arg(m_address.port));
    m_socket = std::make_unique<QTcpSocket>();
    if (m_stop && !m_stopNotifier)
        m_stopNotifier = stopNotifierFor(*m_stop);
    m_deadlineTimer.setSingleShot(true);
    m_deadlineTimer.setTimerType(Qt::PreciseTimer);
    // The connection is waited for with the thread's own events: waitForConnected() gives the
    // attempt up when its wait ends, and it could not be woken by a stop. The name lookup runs
    // the same way; the round trip is timed from the moment the connection is asked for.
    QElapsedTimer connecting;
    QObject::connect(m_socket.get(), &QAbstractSocket::stateChanged, m_socket.get(),
                     [&connecting](QAbstractSocket::SocketState state) {
                         if (state == QAbstractSocket::ConnectingState)
                             connecting.start();
                     });
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    m_socket->connectToHost(m_address.host, m_address.port,
                            QIODevice::ReadWrite | QIODevice::Unbuffered);
    const bool settled = waitUntil(
        [this] {
            return m_socket->state() == QAbstractSocket::ConnectedState
                || m_socket->state() == QAbstractSocket::UnconnectedState;
        },
        deadline);
    QObject::disconnect(m_socket.get(), &QAbstractSocket::stateChanged, m_socket.get(), nullptr);
    if (!settled) {
        if (stopRequested())
            return failOpen(OpenFailure::Kind::StoppedConnecting);
        return failOpen(OpenFailure::Kind::ConnectTimedOut);
    }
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
    if (connecting.isValid())
        noteRoundTrip(connecting.elapsed());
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
        m_sinceAsked.start();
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
    // One bound for the whole confirmation, from now, fitted to the round trips seen before
    // each wait: the answer to the offer to control the line is one of them.
    QElapsedTimer confirming;
    confirming.start();
    int boundMs = confirmBoundMs();
    const auto fail = [&](LineFailure::Kind kind) {
        m_configureFailure.kind = kind;
        m_configureFailure.asked = line;
        m_configureFailure.timeoutMs = boundMs;
    };
    const auto waitFor = [&](const std::function<bool()> &done) {
        boundMs = confirmBoundMs();
        return waitUntil(done, QDeadlineTimer(std::max<qint64>(0, boundMs - confirming.elapsed())));
    };

    // Line settings go out only once the server has agreed to take them.
    if (!waitFor([this] { return m_control != Control::Unknown; })) {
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
    m_sinceAsked.start();
    const auto allAnswered = [&] {
        for (auto it = asked.cbegin(); it != asked.cend(); ++it)
            if (!m_answers.contains(it.key()))
                return false;
        return true;
    };
    const bool answered = waitFor(allAnswered);
    if (answered)
        noteRoundTrip(m_sinceAsked.elapsed());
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
    // Sending is never cut by a stop: a request goes out whole or the connection is gone. Each
    // wait lasts until the system takes more of it.
    const QDeadlineTimer deadline(SendTimeoutMs);
    while (m_socket->bytesToWrite() > 0 && !m_lost) {
        if (deadline.hasExpired()) {
            loseConnection(LossCause::SendTimedOut, QStringLiteral("sending timed out"));
            break;
        }
        if (!m_socket->waitForBytesWritten(msLeft(deadline))
            && m_socket->error() != QAbstractSocket::SocketTimeoutError)
            loseConnection(LossCause::Gone, m_socket->errorString());
    }
    return m_lost ? 0 : bytes.size();
}

bool NetworkSerialLine::waitForInput(int timeoutMs)
{
    if (!m_open)
        return false;
    return waitUntil([this] { return !m_data.isEmpty(); }, QDeadlineTimer(std::max(timeoutMs, 0)));
}

QByteArray NetworkSerialLine::receive(int count, int timeoutMs)
{
    if (!m_open || count <= 0)
        return {};
    // What the system holds already comes without a wait: the look reads it.
    waitUntil([&] { return m_data.size() >= count; }, QDeadlineTimer(std::max(timeoutMs, 0)));
    const QByteArray taken = m_data.left(count);
    m_data.remove(0, taken.size());
    return taken;
}

bool NetworkSerialLine::waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline)
{
    if (!m_socket)
        return done();
    QEventLoop events;
    for (;;) {
        takeArrived();
        if (done() || m_lost || stopRequested() || deadline.hasExpired())
            break;
        m_deadlineTimer.start(msLeft(deadline));
        events.processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_deadlineTimer.stop();
    return done();
}

void NetworkSerialLine::takeArrived()
{
    if (!m_socket || m_lost || !m_open)
        return;
    // Straight from the system, until it has no more or the look has taken its share; a read
    // also lets the socket tell of the next bytes, and of the connection's end.
    char buffer[ReadChunk];
    for (qint64 looked = 0;
         looked < LookLimit && !m_lost && m_socket->state() == QAbstractSocket::ConnectedState;) {
        const qint64 count = m_socket->read(buffer, ReadChunk);
        if (count <= 0)
            break;
        take(QByteArray(buffer, qsizetype(count)));
        looked += count;
    }
    if (m_lost || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    // What came with the end of the connection was taken above and still counts.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError
        || m_socket->state() != QAbstractSocket::UnconnectedState)
        loseConnection(LossCause::ServerClosed, QStringLiteral("the server closed the connection"));
    else
        loseConnection(LossCause::Gone, m_socket->errorString());
}

// Raw bytes are line data as they come; otherwise the Telnet receiver separates data from
// commands. Either way m_data is held to DataLimit by dropping the oldest bytes.
void NetworkSerialLine::take(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_address.kind == PortAddress::Kind::RawTcp) {
        m_data += bytes;
    } else {
        QList<Telnet::Command> commands;
        const bool ok = m_receiver.feed(bytes, m_data, commands);
        // Commands completed before a broken one are still answered, so this comes ahead of the
        // test of ok.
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
    if (command.option == Telnet::ComPortOption
        && (command.verb == Telnet::Do || command.verb == Telnet::Dont)) {
        // The first answer to our offer is a round trip of the server's.
        if (m_control == Control::Unknown)
            noteRoundTrip(m_sinceAsked.elapsed());
        m_control = command.verb == Telnet::Do ? Control::Agreed : Control::Refused;
    }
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

// Unlike send(), does not wait until the bytes are gone: flush() passes on what the system takes
// at once, and the rest leaves during later waits on the socket.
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
    // The first cause is kept. Failures while connecting come before m_open is set and go through
    // failOpen() instead.
    if (m_lost || !m_open)
        return;
    m_lost = true;
    m_lossCause = cause;
    trace(QStringLiteral("connection lost: ") + why);
    // Closes at once and drops unsent bytes, but keeps the socket object: send() and pump() still
    // use m_socket after this returns. m_open stays true as well, so receive() can hand out what
    // is left in m_data.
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
    m_stopNotifier.reset();
    m_open = false;
}
