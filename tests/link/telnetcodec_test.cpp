/*
 * Checks a Telnet codec in both directions against byte streams written as hex. Incoming streams
 * go through a stateful receiver that is given one piece after another, appends to the caller's
 * data and command lists, and reports failure through both its return value and a flag. Outgoing
 * bytes come from free functions whose results are compared whole. RFC 2217 payloads are then
 * decoded as a server's answers. The cases sit in tables, and each check carries its row's name so
 * that a failure can be traced.
 */
#include "link/TelnetCodec.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Telnet::Command;

QByteArray hex(const char *text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so a typo in a literal changes
    // the bytes without any error. An empty string gives an empty array.
    return QByteArray::fromHex(text);
}

} // namespace

namespace Telnet {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Command.
// Verb and option are cast to int to print as numbers, not as raw characters.
inline void PrintTo(const Command &command, std::ostream *out)
{
    *out << '{' << int(command.verb) << ' ' << int(command.option) << ' '
         << command.payload.toHex(' ').toStdString() << '}';
}
} // namespace Telnet

namespace {

struct ReceiveRow
{
    // The commands are expected in stream order, and data holds what is left once they are taken
    // out.
    const char *name;
    QByteArray stream; // hex
    const char *data; // hex
    QList<Command> commands;
    bool ok;
};

// Each stream is fed whole and also cut at every point, in two pieces and byte by byte: the
// outcome never depends on how the network split it.
TEST(TelnetReceiver, DataAndCommandsApartHoweverTheStreamIsSplit)
{
    // Left without its closing IAC SE, so that appending 61 makes the payload one byte too long.
    // The failure must come from that byte alone, not from the end of the subnegotiation. The
    // option byte 2c does not count towards the bound.
    const QByteArray longSub
        = "fffa2c" + QByteArray(Telnet::Receiver::MaxSubnegotiation, 'a').toHex();
    const QByteArray fullSub
        = "fffa2c" + QByteArray(Telnet::Receiver::MaxSubnegotiation, 'a').toHex() + "fff0";
    const QList<ReceiveRow> rows = {
        {"plain data passes", "d45101020304", "d45101020304", {}, true},
        {"a doubled IAC is one 0xFF of data", "d451ffff0102", "d451ff0102", {}, true},
        {"negotiations are taken out of the data",
         "01fffb2c02fffd0003",
         "010203",
         {{Telnet::Will, 44, {}}, {Telnet::Do, 0, {}}},
         true},
        {"WONT and DONT are reported too",
         "fffc01fffe03",
         "",
         {{Telnet::Wont, 1, {}}, {Telnet::Dont, 3, {}}},
         true},
        {"a subnegotiation carries its payload",
         "aafffa2c6500002580fff0bb",
         "aabb",
         {{Telnet::Sb, 44, hex("6500002580")}},
         true},
        {"an escaped 0xFF inside a subnegotiation is one byte",
         "fffa2c65ffff0000fff0",
         "",
         {{Telnet::Sb, 44, hex("65ff0000")}},
         true},
        {"NOP and other bare commands are dropped", "01fff102fff903", "010203", {}, true},
        {"IAC before a byte that is no command drops both", "01ff4102", "0102", {}, true},
        {"a stray SE outside a subnegotiation is dropped", "01fff002", "0102", {}, true},
        {"a subnegotiation at the bound is accepted",
         fullSub,
         "",
         {{Telnet::Sb, 44, QByteArray(Telnet::Receiver::MaxSubnegotiation, 'a')}},
         true},
        {"a subnegotiation beyond the bound is an error", longSub + "61", "", {}, false},
        {"an endless subnegotiation is an error, not kept", longSub + "616161", "", {}, false},
        {"IAC then another byte inside a subnegotiation is an error",
         "fffa2c65fffb2c01",
         "",
         {},
         false},
        {"data before an error is kept, nothing after it", "0102fffa2c65ff0103", "0102", {}, false},
    };
    for (const ReceiveRow &row : rows) {
        const QByteArray stream = hex(row.stream);
        QList<QList<QByteArray>> splits;
        splits.append({stream});
        // Cuts run from 1 to size - 1, so neither piece is empty. The work grows with the square
        // of the stream length, so a larger MaxSubnegotiation slows the bound rows sharply.
        for (qsizetype cut = 1; cut < stream.size(); ++cut)
            splits.append({stream.left(cut), stream.mid(cut)});
        QList<QByteArray> single;
        for (const char c : stream)
            single.append(QByteArray(1, c));
        splits.append(single);
        for (const QList<QByteArray> &pieces : splits) {
            // A new receiver for each split keeps a half-read sequence or a failure from leaking
            // into the next one.
            Telnet::Receiver receiver;
            QByteArray data;
            QList<Command> commands;
            bool ok = true;
            // feed stands left of && so that it still runs after a failure. This shows that later
            // pieces add nothing to data or commands.
            for (const QByteArray &piece : pieces)
                ok = receiver.feed(piece, data, commands) && ok;
            const std::string name = std::string(row.name) + " (" + std::to_string(pieces.size())
                + " pieces, first " + std::to_string(pieces.first().size()) + " bytes)";
            // toHex writes lowercase digits, so the expected strings must be lowercase too.
            EXPECT_EQ(data.toHex().toStdString(), row.data) << name;
            EXPECT_EQ(commands, row.commands) << name;
            EXPECT_EQ(ok, row.ok) << name;
            EXPECT_EQ(receiver.failed(), !row.ok) << name;
        }
    }
}

TEST(TelnetReceiver, StaysFailedAfterAnError)
{
    Telnet::Receiver receiver;
    QByteArray data;
    QList<Command> commands;
    // IAC followed by 02 inside the subnegotiation causes the failure. The second feed holds plain
    // data and a complete WILL 44, which would fill both lists if the receiver had started afresh.
    EXPECT_FALSE(receiver.feed(hex("fffa2c01ff02"), data, commands));
    EXPECT_FALSE(receiver.feed(hex("0102fffb2c"), data, commands));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(commands.isEmpty());
}

TEST(TelnetSender, EscapesAndFramesWhatGoesOut)
{
    const struct
    {
        const char *name;
        QByteArray made;
        const char *expected;
    } rows[] = {
        {"data without 0xFF is unchanged", Telnet::escaped(hex("d4520102")), "d4520102"},
        {"every 0xFF in data is doubled", Telnet::escaped(hex("ff01ffff")), "ffff01ffffffff"},
        {"a negotiation is IAC verb option", Telnet::command(Telnet::Will, 44), "fffb2c"},
        {"a subnegotiation escapes its payload", Telnet::subnegotiation(44, hex("01ff")),
         "fffa2c01fffffff0"},
        {"the speed goes as four bytes, high first", Rfc2217::setBaudrate(38400),
         "fffa2c0100009600fff0"},
        {"a speed with 0xFF in it is escaped", Rfc2217::setBaudrate(0xff),
         "fffa2c01000000fffffff0"},
        {"a one-byte request", Rfc2217::request(Rfc2217::SetParity, Rfc2217::ParityEven),
         "fffa2c0303fff0"},
        {"purge both buffers", Rfc2217::request(Rfc2217::PurgeData, Rfc2217::PurgeBoth),
         "fffa2c0c03fff0"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.made.toHex().toStdString(), row.expected) << row.name;
}

// Payloads start after the option byte. The first byte is the request's code plus 100: 0x65 is
// 101, so the answer is code 1, and 00 00 4b 00 reads as 19200. Codes below 100, such as 01, give
// no answer.
TEST(Rfc2217Answer, ServerAnswersReadBackAsTheRequestTheyAnswer)
{
    const struct
    {
        const char *name;
        const char *payload;
        std::optional<std::pair<int, quint32>> answer;
    } rows[] = {
        {"speed confirmed", "6500004b00", std::pair{1, 19200u}},
        {"data size confirmed", "6608", std::pair{2, 8u}},
        {"parity confirmed", "6703", std::pair{3, 3u}},
        {"stop size confirmed", "6801", std::pair{4, 1u}},
        {"purge confirmed", "7003", std::pair{12, 3u}},
        {"a speed answer cut short answers nothing", "650000", std::nullopt},
        {"a one-byte answer without its value answers nothing", "67", std::nullopt},
        {"a client code is no answer", "0100002580", std::nullopt},
        {"an empty payload is no answer", "", std::nullopt},
    };
    for (const auto &row : rows) {
        const std::optional<Rfc2217::Answer> answer = Rfc2217::answerFrom(hex(row.payload));
        // ASSERT ends the whole test on a mismatch, so row.answer surely holds a value when it is
        // dereferenced below.
        ASSERT_EQ(answer.has_value(), row.answer.has_value()) << row.name;
        if (answer) {
            EXPECT_EQ(answer->code, row.answer->first) << row.name;
            EXPECT_EQ(answer->value, row.answer->second) << row.name;
        }
    }
}

} // namespace
