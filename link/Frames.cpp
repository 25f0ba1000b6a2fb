/*
 * Builds and takes apart the fixed-length frames for reading settings, writing them and replying.
 * Requests start with a shared four-byte header and replies with a two-byte marker. The decoders
 * use the positions in the header file, but the builders simply append fields in order, so a
 * change of layout must be made in both.
 */
#include "link/Frames.h"

namespace Frames {

namespace {

constexpr unsigned ByteMask = 0xFF;
constexpr int ByteShift = 8;
constexpr int HighByteFactor = 256;

// Keeps the low eight bits of each value: 300 (0x12C) becomes 0x2C.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(unsigned(value) & ByteMask));
    return bytes;
}

QByteArray header()
{
    return bytesOf({HeaderByte0, HeaderByte1, HeaderByte2, HeaderByte3});
}

int byteAt(const QByteArray &bytes, int pos)
{
    // The cast matters where char is signed: byte 0xD4 would otherwise read as -44.
    return pos < bytes.size() ? uint8_t(bytes.at(pos)) : 0;
}

// Only the low 16 bits of an address travel, high byte first.
QByteArray addressBytes(int address)
{
    const auto address16 = uint16_t(address);
    return bytesOf({address16 >> ByteShift, address16});
}

} // namespace

QByteArray readRequest()
{
    return header() + char(ReadRequestCode);
}

QByteArray writeRequest(const DeviceModel::DeviceSettings &settings)
{
    if (!settings.isValid())
        return {};
    return writeRequest(settings.address, settings.channel, settings.line.formatIndex(),
                        settings.line.speedIndex());
}

// Format 2 and speed 3 share one byte as 0x23. A speed index above 15 spills into the format bits:
// format 0 with speed 17 gives 0x11.
QByteArray writeRequest(int address, int channel, int formatIndex, int speedIndex)
{
    // Unsigned, so that any index wraps into the byte instead of overflowing on the way.
    return header() + addressBytes(address)
        + bytesOf({int(unsigned(channel) & ByteMask),
                   int((unsigned(formatIndex) * FormatIndexFactor + unsigned(speedIndex))
                       & ByteMask)});
}

bool hasReplyMarker(const QByteArray &bytes)
{
    // The size is tested first, because at() must not be called beyond the end.
    return bytes.size() >= ReplyMarkerLength && uint8_t(bytes.at(0)) == ReplyMarker0
        && uint8_t(bytes.at(1)) == ReplyMarker1;
}

bool isReplyAccepted(const QByteArray &reply)
{
    // Address and last byte may be anything; only the channel byte has values the device never
    // holds.
    return reply.size() == ReplyLength && hasReplyMarker(reply)
        && byteAt(reply, ReplyChannelPos) < DeviceModel::ChannelCount;
}

Reply decodeReply(const QByteArray &reply)
{
    // Address bytes 01 02 give 1 * 256 + 2 = 258.
    return {byteAt(reply, ReplyAddressHighPos) * HighByteFactor + byteAt(reply, ReplyAddressLowPos),
            byteAt(reply, ReplyChannelPos)};
}

bool isReadRequest(const QByteArray &bytes)
{
    return bytes == readRequest();
}

bool isWriteRequest(const QByteArray &bytes)
{
    // Checks only length and header; the fields may hold any values.
    return bytes.size() == WriteRequestLength && bytes.startsWith(header());
}

WriteFields decodeWriteRequest(const QByteArray &request)
{
    const int formatBaud = byteAt(request, WriteFormatBaudPos);
    return {byteAt(request, WriteAddressHighPos) * HighByteFactor
                + byteAt(request, WriteAddressLowPos),
            byteAt(request, WriteChannelPos), formatBaud >> FormatIndexShift,
            formatBaud & BaudIndexMask};
}

// Channel 40 is built as given, though isReplyAccepted would turn that reply down.
QByteArray reply(int address, int channel, uint8_t lastByte)
{
    return bytesOf({ReplyMarker0, ReplyMarker1}) + addressBytes(address)
        + bytesOf({int(unsigned(channel) & ByteMask), lastByte});
}

} // namespace Frames
