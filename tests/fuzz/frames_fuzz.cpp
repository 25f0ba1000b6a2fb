// The program's reply check and decode on any bytes, the write request built from any field
// values read back by the device's side, and the refusal of settings the device cannot hold.

#include "link/Frames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int AddressMask = 0xFFFF;
constexpr int ByteMask = 0xFF;
constexpr int NibbleMask = 0x0F;
constexpr int NibbleShift = 4;
constexpr int HighByteFactor = 256;
constexpr uint8_t AnyTrailer = 0x5A;
constexpr int ChannelCount = 32;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

void checkReply(const QByteArray &bytes)
{
    const bool marker = bytes.size() >= 2 && uint8_t(bytes[0]) == Frames::ReplyMarker0
        && uint8_t(bytes[1]) == Frames::ReplyMarker1;
    check(Frames::hasReplyMarker(bytes) == marker, "the marker is D4 51 at the start");
    check(Frames::isReplyAccepted(bytes)
              == (marker && bytes.size() == Frames::ReplyLength
                  && uint8_t(bytes[Frames::ReplyChannelPos]) < ChannelCount),
          "a reply is accepted when it is six bytes, begins with the marker and names one of "
          "the band's channels");

    const Frames::Reply fields = Frames::decodeReply(bytes);
    check(fields.address >= 0 && fields.address <= AddressMask, "address is 16 bits");
    check(fields.channel >= 0 && fields.channel <= ByteMask, "channel is one byte");
    // Only the first six bytes count, and missing ones read as 0.
    QByteArray padded = bytes.left(Frames::ReplyLength);
    padded.append(Frames::ReplyLength - padded.size(), '\0');
    const Frames::Reply fromPadded = Frames::decodeReply(padded);
    check(fields.address == fromPadded.address && fields.channel == fromPadded.channel,
          "decode reads only the reply's own bytes");
    check(fields.address
                  == uint8_t(padded[Frames::ReplyAddressHighPos]) * HighByteFactor
                      + uint8_t(padded[Frames::ReplyAddressLowPos])
              && fields.channel == uint8_t(padded[Frames::ReplyChannelPos]),
          "address is high byte then low byte, channel is the byte after");
}

// A request is built only from settings the device can hold, and carries them unchanged.
void checkSettingsRequest(int address, int channel, DeviceModel::Format format, int speedIndex)
{
    const bool valid = address >= 0 && address <= AddressMask && channel >= 0
        && channel < ChannelCount && speedIndex >= 0
        && speedIndex < int(DeviceModel::Speeds.size());
    DeviceModel::DeviceSettings settings;
    settings.address = address;
    settings.channel = channel;
    settings.line.format = format;
    // A speed the device does not have is kept as a number of its own.
    settings.line.baud = speedIndex >= 0 && speedIndex < int(DeviceModel::Speeds.size())
        ? DeviceModel::Speeds.at(speedIndex)
        : speedIndex;
    const QByteArray request = Frames::writeRequest(settings);
    check(settings.isValid() == valid, "settings are valid exactly within the device's ranges");
    if (!valid) {
        check(request.isEmpty(), "settings out of range are never wrapped into a request");
        return;
    }
    const Frames::WriteFields fields = Frames::decodeWriteRequest(request);
    check(fields.address == address && fields.channel == channel
              && fields.formatIndex == int(format) && fields.speedIndex == speedIndex,
          "a request carries exactly the settings it was built from");
}

void checkWriteRequest(int address, int channelIndex, int formatIndex, int baudIndex)
{
    const QByteArray request = Frames::writeRequest(address, channelIndex, formatIndex, baudIndex);
    check(request.size() == Frames::WriteRequestLength, "a write request has eight bytes");
    check(Frames::isWriteRequest(request), "the device knows the write request");
    check(!Frames::isReadRequest(request), "a write request is no read request");
    const Frames::WriteFields fields = Frames::decodeWriteRequest(request);
    check(fields.address == (address & AddressMask), "address travels as its low 16 bits");
    check(fields.channel == (channelIndex & ByteMask), "channel travels modulo 256");
    // The format index takes the high nibble and the baud index the low one, modulo 256.
    const auto formatBaud
        = uint8_t(unsigned(formatIndex) * (1u << NibbleShift) + unsigned(baudIndex));
    check(fields.formatIndex == formatBaud >> NibbleShift
              && fields.speedIndex == (formatBaud & NibbleMask),
          "format and baud share one byte");
    if (formatIndex >= 0 && formatIndex <= NibbleMask && baudIndex >= 0 && baudIndex <= NibbleMask)
        check(fields.formatIndex == formatIndex && fields.speedIndex == baudIndex,
              "indices of up to four bits come back unchanged");

    // The device's reply to these settings is accepted and read back the same way.
    const QByteArray reply = Frames::reply(address, channelIndex, AnyTrailer);
    check(Frames::isReplyAccepted(reply) == (fields.channel < ChannelCount),
          "the device's reply is accepted when its channel is one of the band's");
    const Frames::Reply replied = Frames::decodeReply(reply);
    check(replied.address == fields.address && replied.channel == fields.channel,
          "reply carries the address and channel written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkReply(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    FuzzedDataProvider provider(data, size);
    const int address = provider.ConsumeIntegral<int>();
    const int channelIndex = provider.ConsumeIntegral<int>();
    const int formatIndex = provider.ConsumeIntegral<int>();
    const int baudIndex = provider.ConsumeIntegral<int>();
    checkWriteRequest(address, channelIndex, formatIndex, baudIndex);
    // Small values reach the ranges' edges often.
    checkSettingsRequest(address % (AddressMask + 2), channelIndex % (2 * ChannelCount),
                         DeviceModel::Formats.at(formatIndex & 1), baudIndex % 5);
    return 0;
}
