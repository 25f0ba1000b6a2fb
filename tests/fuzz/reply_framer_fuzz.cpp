// The reply assembly: any bytes, arriving in any chunks, against the rule written out plainly:
// the reply is the first D4 51 with the four bytes after it, what comes before it is garbled,
// and nothing is a reply until its sixth byte has come.

#include "Frames.h"
#include "ReplyFramer.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    ReplyFramer framer;
    QByteArray stream;
    QByteArray garbled;
    std::optional<QByteArray> reply;
    const QByteArray marker = QByteArray::fromHex("D451");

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
        const qsizetype start = stream.indexOf(marker);
        const bool complete = start >= 0 && stream.size() >= start + Frames::ReplyLength;
        check(taken.reply.has_value() == complete,
              "a reply is found as soon as its sixth byte has come, never before");
        if (taken.reply) {
            reply = taken.reply;
            check(*reply == stream.mid(start, Frames::ReplyLength),
                  "the reply is the first marker and the four bytes after it");
            check(Frames::isReplyAccepted(*reply), "a reply found is accepted");
            check(garbled == stream.left(start), "exactly the bytes before the marker are garbled");
        } else {
            check(garbled == stream.left(garbled.size()), "garbled bytes come in order");
            check(start < 0 || garbled.size() == start, "no byte of the marker is garbled");
            check(framer.holdsCutReply() == (start >= 0), "a started reply is held as cut");
            check(framer.missing() >= 1 && framer.missing() <= Frames::ReplyLength,
                  "a missing count is one to six bytes");
            check(start >= 0
                      || garbled.size() + (stream.endsWith(char(Frames::ReplyMarker0)) ? 1 : 0)
                          == stream.size(),
                  "only a last first marker byte is held back");
        }
    }
    return 0;
}
