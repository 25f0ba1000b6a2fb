// The simulated device's judging of frames: any bytes, under its own line settings or others, in
// every mode, one frame after another so that a write it takes governs the frames after it.

#include "link/Frames.h"
#include "tools/devsim/DeviceSimulator.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using Devsim::DeviceSettings;
using Devsim::FrameRecord;
using Devsim::Mode;
using Devsim::ObservedLine;

namespace {

constexpr int AddressMask = 0xFFFF;
constexpr int ByteMask = 0xFF;
// Line settings a program might put on the line besides the device's own.
const QList<int> OtherBauds = {1200, 4800, 57600, 115200};
const QStringList OtherFormats
    = {QStringLiteral("8O1"), QStringLiteral("8N2"), QStringLiteral("7E1")};
constexpr Mode::Kind Kinds[] = {Mode::Kind::Ok,          Mode::Kind::Silent,
                                Mode::Kind::WrongMarker, Mode::Kind::Short,
                                Mode::Kind::Late,        Mode::Kind::Noise,
                                Mode::Kind::Hangup,      Mode::Kind::IgnoreWrites,
                                Mode::Kind::Glitch,      Mode::Kind::ServerKeepsLine,
                                Mode::Kind::ServerSilent};

// Aborts rather than asserts, so a broken property stops a release build as well and the fuzzer
// keeps the input that led to it.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// The list must not be empty: the range's upper end would be -1.
template<typename T>
T pick(FuzzedDataProvider &provider, const QList<T> &list)
{
    return list.at(provider.ConsumeIntegralInRange<qsizetype>(0, list.size() - 1));
}

// Puts the device's line into the form an observed line has, the format as text, so that the two
// compare with ==.
ObservedLine observed(const DeviceModel::LineSettings &line)
{
    return {line.baud, DeviceModel::formatText(line.format)};
}

// Draws from the settings as they stand now, so after a write has been taken "own line" means the
// line that write set.
ObservedLine lineFor(FuzzedDataProvider &provider, const DeviceSettings &device)
{
    // Mostly the device's own line, so that requests get through.
    if (provider.ConsumeBool())
        return observed(device.line);
    QList<int> bauds = OtherBauds;
    for (int speed : DeviceModel::Speeds)
        bauds << speed;
    const QStringList formats = DeviceModel::formatTexts() + OtherFormats;
    return {pick(provider, bauds), pick(provider, formats)};
}

// The bytes alone decide later what a frame is: a raw one that happens to form a request is judged
// as a request.
QByteArray frameFor(FuzzedDataProvider &provider)
{
    // Whole requests most of the time, as the program sends them; raw bytes otherwise.
    switch (provider.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return Frames::readRequest();
    case 1: {
        // Drawn in statements of their own because C++ leaves the order of evaluating arguments
        // open, and the same input must always give the same request. Any int will do, since the
        // request keeps only the low bits.
        const int address = provider.ConsumeIntegral<int>();
        const int channelIndex = provider.ConsumeIntegral<int>();
        const int formatIndex = provider.ConsumeIntegral<int>();
        return Frames::writeRequest(address, channelIndex, formatIndex,
                                    provider.ConsumeIntegral<int>());
    }
    default: {
        // Up to twice a write request's length, so frames too short, of the right length and too
        // long all occur.
        const std::string bytes
            = provider.ConsumeRandomLengthString(Frames::WriteRequestLength * 2);
        // The size is passed along so that NUL bytes inside the frame are kept.
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    }
}

// Judges one frame and checks the outcome in the order the device decides: is it a frame, is it on
// the device's line, is it a write, and only then what the mode does to a read. Settings are
// changed in place and carry over to the next frame.
void checkFrame(const QByteArray &bytes, const ObservedLine &line, DeviceSettings &settings,
                const Mode &mode)
{
    // Copied first, because judging may overwrite the settings.
    const DeviceSettings before = settings;
    const FrameRecord record = Devsim::judgeFrame(bytes, line, settings, mode);
    check(record.bytes == bytes && record.line == line, "the record keeps the frame and its line");
    check(!record.logLine().isEmpty(), "every frame has a log line");

    const bool isRead = Frames::isReadRequest(bytes);
    const bool isWrite = Frames::isWriteRequest(bytes);
    if (record.action != FrameRecord::Action::Applied)
        check(settings == before, "only a write request it takes changes the device");

    if (!isRead && !isWrite) {
        check(record.action == FrameRecord::Action::NotAFrame && record.sent.isEmpty(),
              "other bytes are not a frame and get no answer");
        return;
    }
    // Compared with the line before the frame: a write that was taken has already moved
    // settings.line, though the request itself came in under the old one.
    if (line != observed(before.line)) {
        check(record.action == FrameRecord::Action::Ignored && record.sent.isEmpty(),
              "a request under other line settings is ignored");
        return;
    }
    // Writes are settled before the mode switch below, so a device that is silent to reads still
    // takes them; IgnoreWrites is the one mode that matters here.
    if (isWrite) {
        check(record.sent.isEmpty(), "a write request gets no answer");
        if (mode.kind == Mode::Kind::IgnoreWrites) {
            check(record.action == FrameRecord::Action::Ignored,
                  "a device told to ignore writes takes none");
            return;
        }
        // The indices are taken from the bytes, not from the numbers drawn, as they share one
        // byte: format 1 with speed 18 gives 16 + 18 = 34, read back as format 2, speed 2.
        const Frames::WriteFields fields = Frames::decodeWriteRequest(bytes);
        const bool known = fields.formatIndex < int(DeviceModel::Formats.size())
            && fields.speedIndex < int(DeviceModel::Speeds.size());
        check(record.action
                  == (known ? FrameRecord::Action::Applied : FrameRecord::Action::Rejected),
              "a write request is taken exactly when the device has its indices");
        if (known) {
            check(settings.line.baud == DeviceModel::Speeds.at(fields.speedIndex)
                      && settings.line.format == DeviceModel::Formats.at(fields.formatIndex)
                      && settings.address == fields.address && settings.channel == fields.channel,
                  "the device takes what the request says");
        }
        return;
    }

    switch (mode.kind) {
    case Mode::Kind::Silent:
        check(record.action == FrameRecord::Action::Silent && record.sent.isEmpty(),
              "a silent device answers nothing");
        return;
    case Mode::Kind::WrongMarker:
        check(record.sent.size() == Frames::ReplyLength && !Frames::hasReplyMarker(record.sent)
                  && !Frames::isReplyAccepted(record.sent),
              "a wrong marker is never accepted");
        return;
    case Mode::Kind::Short:
        check(record.sent.size() < Frames::ReplyLength && Frames::hasReplyMarker(record.sent)
                  && !Frames::isReplyAccepted(record.sent),
              "a short reply has its markers but not its fields");
        return;
    // The remaining modes must still send a whole reply; only Glitch puts something before it.
    default:
        break;
    }
    // With a value of 3, the first three bytes sent are glitch bytes and the reply starts at index
    // 3; with 0 both sides of the check are empty.
    const int glitch = mode.kind == Mode::Kind::Glitch ? mode.value : 0;
    check(record.sent.left(glitch) == QByteArray(glitch, Devsim::DeviceSimulator::GlitchByte),
          "a glitch puts its bytes before the reply");
    const QByteArray reply = record.sent.mid(glitch);
    check(record.action == FrameRecord::Action::Answered && reply.size() == Frames::ReplyLength
              && Frames::hasReplyMarker(reply),
          "a read request under its own line gets a whole reply");
    // The channel may be any int but travels as one byte: 261 is sent as 5, and -1 as 255.
    check(Frames::isReplyAccepted(reply)
              == ((settings.channel & ByteMask) < DeviceModel::ChannelCount),
          "the reply is accepted when the device's channel is one of the band's");
    const Frames::Reply fields = Frames::decodeReply(reply);
    check(fields.address == (settings.address & AddressMask)
              && fields.channel == (settings.channel & ByteMask),
          "the reply carries the device's address and channel");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    DeviceSettings settings;
    settings.line = DeviceModel::scanOrder().at(
        provider.ConsumeIntegralInRange<qsizetype>(0, DeviceModel::scanOrder().size() - 1));
    settings.address = provider.ConsumeIntegralInRange(0, AddressMask);
    // Channels outside the list are simulated too.
    settings.channel = provider.ConsumeIntegral<int>();
    // Braces evaluate left to right, so the kind is always drawn before the value.
    const Mode mode{provider.PickValueInArray(Kinds), provider.ConsumeIntegral<uint8_t>()};

    // Each pass draws at least one byte while any are left, so the loop ends.
    while (provider.remaining_bytes() > 0) {
        // Drawn before the frame is judged, since judging may change the settings it depends on.
        const ObservedLine line = lineFor(provider, settings);
        checkFrame(frameFor(provider), line, settings, mode);
    }
    return 0;
}
