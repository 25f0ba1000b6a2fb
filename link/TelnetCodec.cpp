/*
 * Separates data from commands in a received Telnet stream and frames what is sent. Receiver::feed
 * is a byte-by-byte state machine whose state lives in the object, so a sequence cut between two
 * feeds resumes where it stopped. A finished negotiation or subnegotiation comes out as a Command,
 * and answerFrom reads the payload of a serial-control one. The request builders all go through
 * subnegotiation(), which does the escaping.
 */
#include "link/TelnetCodec.h"

#include <initializer_list>

namespace {

QByteArray bytes(std::initializer_list<quint8> list)
{
    QByteArray out;
    out.reserve(qsizetype(list.size()));
    for (const quint8 byte : list)
        out.append(char(byte));
    return out;
}

} // namespace

namespace Telnet {

// Appends to both outputs without clearing them; what was gathered before a protocol error stays
// there when false is returned.
bool Receiver::feed(QByteArrayView bytes, QByteArray &data, QList<Command> &commands)
{
    for (const char c : bytes) {
        const auto byte = quint8(c);
        switch (m_state) {
        case State::Failed:
            return false;
        case State::Data:
            if (byte == Iac)
                m_state = State::Iac;
            else
                data.append(char(byte));
            break;
        case State::Iac:
            // A doubled IAC is one data byte of 0xFF.
            if (byte == Iac) {
                data.append(char(byte));
                m_state = State::Data;
            } else if (byte == Will || byte == Wont || byte == Do || byte == Dont) {
                m_verb = byte;
                m_state = State::Option;
            } else if (byte == Sb) {
                m_state = State::SbOption;
            } else {
                m_state = State::Data;
            }
            break;
        case State::Option:
            commands.append({m_verb, byte, {}});
            m_state = State::Data;
            break;
        case State::SbOption:
            m_option = byte;
            m_payload.clear();
            m_state = State::SbData;
            break;
        case State::SbData:
        case State::SbIac:
            if (m_state == State::SbData && byte == Iac) {
                m_state = State::SbIac;
                break;
            }
            if (m_state == State::SbIac && byte == Se) {
                commands.append({Sb, m_option, m_payload});
                m_payload.clear();
                m_state = State::Data;
                break;
            }
            // Inside a subnegotiation an IAC may only be followed by SE, handled above, or by a
            // second IAC, which falls through and is stored once. The size is tested before the
            // append, so 64 payload bytes pass and a 65th fails.
            if ((m_state == State::SbIac && byte != Iac) || m_payload.size() >= MaxSubnegotiation) {
                m_payload.clear();
                m_state = State::Failed;
                return false;
            }
            m_payload.append(char(byte));
            m_state = State::SbData;
            break;
        }
    }
    // Still needed for an empty feed after a failure, when the loop does not run.
    return m_state != State::Failed;
}

QByteArray escaped(QByteArrayView data)
{
    QByteArray out;
    out.reserve(data.size() + data.count(char(Iac)));
    for (const char c : data) {
        out.append(c);
        if (quint8(c) == Iac)
            out.append(c);
    }
    return out;
}

QByteArray command(quint8 verb, quint8 option)
{
    return bytes({Iac, verb, option});
}

QByteArray subnegotiation(quint8 option, QByteArrayView payload)
{
    // Only the payload is escaped: doubling the framing IACs would turn them into data.
    return bytes({Iac, Sb, option}) + escaped(payload) + bytes({Iac, Se});
}

} // namespace Telnet

namespace Rfc2217 {

QByteArray setBaudrate(quint32 baud)
{
    // The casts keep the low eight bits of each shift: 9600 is 0x2580, so the value bytes are 0,
    // 0, 37, 128.
    const QByteArray payload = bytes(
        {SetBaudrate, quint8(baud >> 24), quint8(baud >> 16), quint8(baud >> 8), quint8(baud)});
    return Telnet::subnegotiation(Telnet::ComPortOption, payload);
}

QByteArray request(quint8 code, quint8 value)
{
    return Telnet::subnegotiation(Telnet::ComPortOption, bytes({code, value}));
}

std::optional<Answer> answerFrom(QByteArrayView payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    const auto serverCode = quint8(payload[0]);
    // Ruling out 100 and below keeps the subtraction from wrapping; 101 gives 1, SetBaudrate.
    if (serverCode <= ServerOffset)
        return std::nullopt;
    const quint8 code = serverCode - ServerOffset;
    const QByteArrayView value = payload.sliced(1);
    if (code == SetBaudrate) {
        if (value.size() < 4)
            return std::nullopt;
        // Big-endian, the reverse of setBaudrate: 0, 0, 37, 128 gives 9600. Bytes after the fourth
        // are ignored.
        quint32 baud = 0;
        for (int i = 0; i < 4; ++i)
            baud = (baud << 8) | quint8(value[i]);
        return Answer{code, baud};
    }
    if (value.isEmpty())
        return std::nullopt;
    return Answer{code, quint8(value[0])};
}

} // namespace Rfc2217
