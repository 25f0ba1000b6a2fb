// The Telnet receive stream: any bytes, arriving in any chunks, against the rule written out
// plainly over the whole stream at once: IAC IAC is a data 0xFF, IAC and a verb take the next
// byte as their option, IAC SB runs to IAC SE with IAC IAC inside as one 0xFF, IAC and any other
// byte are dropped together; a subnegotiation growing past its bound, or IAC and anything but IAC
// or SE inside one, is an error that ends the stream.

#include "link/TelnetCodec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t MaxChunk = 16;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

struct Parsed
{
    QByteArray data;
    QList<Telnet::Command> commands;
    bool ok = true;
};

bool isVerb(quint8 byte)
{
    return byte == Telnet::Will || byte == Telnet::Wont || byte == Telnet::Do
        || byte == Telnet::Dont;
}

Parsed parseWhole(const QByteArray &stream)
{
    Parsed parsed;
    const auto at = [&](qsizetype i) {
        return quint8(stream[i]);
    };
    qsizetype i = 0;
    while (i < stream.size()) {
        if (at(i) != Telnet::Iac) {
            parsed.data += stream[i++];
            continue;
        }
        if (i + 1 >= stream.size())
            break;
        const quint8 next = at(i + 1);
        if (next == Telnet::Iac) {
            parsed.data += char(0xff);
            i += 2;
        } else if (isVerb(next)) {
            if (i + 2 >= stream.size())
                break;
            parsed.commands.append({next, at(i + 2), {}});
            i += 3;
        } else if (next == Telnet::Sb) {
            if (i + 2 >= stream.size())
                break;
            const quint8 option = at(i + 2);
            QByteArray payload;
            qsizetype j = i + 3;
            bool closed = false;
            while (j < stream.size() && parsed.ok && !closed) {
                quint8 byte = at(j);
                if (byte == Telnet::Iac) {
                    if (j + 1 >= stream.size()) {
                        j = stream.size();
                        break;
                    }
                    const quint8 after = at(j + 1);
                    if (after == Telnet::Se) {
                        closed = true;
                        j += 2;
                        break;
                    }
                    if (after != Telnet::Iac
                        || payload.size() == Telnet::Receiver::MaxSubnegotiation)
                        parsed.ok = false;
                    else
                        payload += char(0xff);
                    j += 2;
                } else if (payload.size() == Telnet::Receiver::MaxSubnegotiation) {
                    parsed.ok = false;
                } else {
                    payload += char(byte);
                    ++j;
                }
            }
            if (!parsed.ok || !closed)
                break;
            parsed.commands.append({Telnet::Sb, option, payload});
            i = j;
        } else {
            i += 2;
        }
    }
    return parsed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    Telnet::Receiver receiver;
    QByteArray stream;
    QByteArray received;
    QList<Telnet::Command> commands;
    bool ok = true;

    while (provider.remaining_bytes() > 0) {
        const size_t length = provider.ConsumeIntegralInRange<size_t>(0, MaxChunk);
        const std::string chunk = provider.ConsumeBytesAsString(length);
        const QByteArray bytes(chunk.data(), qsizetype(chunk.size()));
        stream += bytes;
        const bool wasFailed = receiver.failed();
        const qsizetype dataBefore = received.size();
        const qsizetype commandsBefore = commands.size();
        ok = receiver.feed(bytes, received, commands);
        check(ok == !receiver.failed(), "feed answers what failed() says");
        if (wasFailed) {
            check(!ok && received.size() == dataBefore && commands.size() == commandsBefore,
                  "after an error nothing more is taken");
            continue;
        }
        const Parsed whole = parseWhole(stream);
        check(whole.ok == ok, "an error comes exactly where the plain rule finds one");
        check(received == whole.data, "data matches the plain rule, however the stream is split");
        check(commands == whole.commands, "commands match the plain rule");
    }

    // What we send comes back as sent: escaped data and our own requests around it.
    const QByteArray plain(reinterpret_cast<const char *>(data), qsizetype(size));
    Telnet::Receiver echo;
    QByteArray echoed;
    QList<Telnet::Command> echoedCommands;
    const QByteArray sent = Rfc2217::request(Rfc2217::PurgeData, Rfc2217::PurgeBoth)
        + Telnet::escaped(plain) + Rfc2217::setBaudrate(quint32(size) * 0x01010101u);
    check(echo.feed(sent, echoed, echoedCommands), "our own output is never an error");
    check(echoed == plain, "escaped data comes back unchanged");
    check(echoedCommands.size() == 2, "both requests come back as subnegotiations");
    return 0;
}
