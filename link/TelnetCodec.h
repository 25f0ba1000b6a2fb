#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The Telnet framing a device server wraps around the serial line's bytes: commands and
// subnegotiations interleaved with data, 0xFF in data sent twice.
namespace Telnet {

constexpr quint8 Iac = 255, Dont = 254, Do = 253, Wont = 252, Will = 251, Sb = 250, Se = 240;
constexpr quint8 Binary = 0, ComPortOption = 44;

// verb Will/Wont/Do/Dont, or Sb with payload (un-escaped).
struct Command
{
    quint8 verb = 0;
    quint8 option = 0;
    QByteArray payload;

    friend bool operator==(const Command &, const Command &) = default;
};

// A receive stream: data un-escaped, commands and subnegotiations removed, also when split
// across feeds. IAC followed by a byte that is no negotiation verb (NOP, GA, a stray byte) is
// dropped with that byte.
class Receiver
{
public:
    // Our subnegotiations carry at most four value bytes; anything much longer is a server gone
    // wrong, not something to keep in memory.
    static constexpr int MaxSubnegotiation = 64;

    // Appends data bytes to data and commands to commands; false on a protocol error (a
    // subnegotiation longer than MaxSubnegotiation, or IAC followed by anything but IAC or SE
    // inside one), after which it stays in error and takes nothing more.
    bool feed(QByteArrayView bytes, QByteArray &data, QList<Command> &commands);
    bool failed() const { return m_state == State::Failed; }

private:
    enum class State { Data, Iac, Option, SbOption, SbData, SbIac, Failed };

    State m_state = State::Data;
    quint8 m_verb = 0;
    quint8 m_option = 0;
    QByteArray m_payload;
};

QByteArray escaped(QByteArrayView data); // 0xFF doubled
QByteArray command(quint8 verb, quint8 option); // IAC verb option
QByteArray subnegotiation(quint8 option, QByteArrayView payload); // IAC SB option payload IAC SE

} // namespace Telnet

// The serial line control carried in Telnet subnegotiations of ComPortOption.
namespace Rfc2217 { // client→server codes; the server's answers are code + 100

constexpr quint8 SetBaudrate = 1, SetDatasize = 2, SetParity = 3, SetStopsize = 4, PurgeData = 12;
constexpr quint8 ParityNone = 1, ParityEven = 3, PurgeBoth = 3;
constexpr quint8 ServerOffset = 100;
constexpr quint8 Datasize8 = 8, Stopsize1 = 1;

// The subnegotiation asking for the speed, four bytes big-endian.
QByteArray setBaudrate(quint32 baud);
// The subnegotiation of a one-byte request (data size, parity, stop size, purge).
QByteArray request(quint8 code, quint8 value);

// A server's answer to one of our requests, read from a ComPortOption subnegotiation payload.
struct Answer
{
    quint8 code = 0; // the client code it answers (server code - 100)
    quint32 value = 0; // baud for SetBaudrate, else the one value byte
};
// Empty for a payload that answers none of our requests, or is too short for its code.
std::optional<Answer> answerFrom(QByteArrayView payload);

} // namespace Rfc2217
