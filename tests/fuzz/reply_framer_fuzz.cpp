// The reply assembly: any bytes, arriving in any chunks, against the rule written out plainly:
// the reply is the first D4 51 with the four bytes after it whose channel byte names one of a
// band's 32 channels; a marker with any other channel is noise, and the search goes on from its
// next byte. What comes before the reply is garbled, nothing is a reply until its sixth byte has
// come, and the framer never holds more than a reply's length.

#include "link/Frames.h"
#include "link/ReplyFramer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t MaxChunk = 16;
constexpr int ChannelCount = 32;
const QByteArray Marker = QByteArray::fromHex("D451");

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// Where the first reply the device could have sent begins in stream, or -1.
qsizetype plausibleReplyAt(const QByteArray &stream)
{
    for (qsizetype at = stream.indexOf(Marker); at >= 0; at = stream.indexOf(Marker, at + 1)) {
        if (at + Frames::ReplyLength <= stream.size()
            && uint8_t(stream[at + Frames::ReplyChannelPos]) < ChannelCount)
            return at;
    }
    return -1;
}

// Where the bytes still held begin when no reply was found: at a marker whose reply may yet
// complete, or at a last byte that may begin one.
qsizetype heldFrom(const QByteArray &stream)
{
    for (qsizetype at = stream.indexOf(Marker); at >= 0; at = stream.indexOf(Marker, at + 1)) {
        if (at + Frames::ReplyLength > stream.size())
            return at;
    }
    if (stream.endsWith(char(Frames::ReplyMarker0)))
        return stream.size() - 1;
    return stream.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    ReplyFramer framer;
    QByteArray stream;
    QByteArray garbled;
    std::optional<QByteArray> reply;

    while (provider.remaining_bytes() > 0) {
        const size_t length = provider.ConsumeIntegralInRange<size_t>(0, MaxChunk);
        const std::string chunk = provider.ConsumeBytesAsString(length);
        const QByteArray bytes(chunk.data(), qsizetype(chunk.size()));
        const bool foundBefore = framer.hasReply();
        const ReplyFramer::Taken taken = framer.take(bytes);
        if (foundBefore) {
            check(!taken.reply && taken.garbled.isEmpty(), "after a reply, bytes are dropped");
            continue;
        }
        stream += bytes;
        garbled += taken.garbled;
        const qsizetype start = plausibleReplyAt(stream);
        check(taken.reply.has_value() == (start >= 0),
              "a reply is found as soon as the sixth byte of a plausible one has come, never "
              "before");
        check(framer.hasReply() == taken.reply.has_value(), "the framer knows it has its reply");
        if (taken.reply) {
            reply = taken.reply;
            check(*reply == stream.mid(start, Frames::ReplyLength),
                  "the reply is the first plausible marker and the four bytes after it");
            check(Frames::isReplyAccepted(*reply), "a reply found is accepted");
            check(Frames::decodeReply(*reply).channel < ChannelCount,
                  "a reply found names a channel of the band");
            check(garbled == stream.left(start), "exactly the bytes before the reply are garbled");
        } else {
            const qsizetype held = heldFrom(stream);
            check(garbled == stream.left(held),
                  "everything but a reply that may still complete is garbled, in order");
            check(stream.size() - held < Frames::ReplyLength,
                  "the framer holds less than a reply's length");
            check(framer.holdsCutReply() == stream.mid(held).startsWith(Marker),
                  "a started reply is held as cut");
            check(framer.missing() == Frames::ReplyLength - (stream.size() - held),
                  "the missing count is what a reply from the held bytes still needs");
        }
    }
    return 0;
}
