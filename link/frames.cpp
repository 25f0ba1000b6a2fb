/*
 * Turns settings into the bytes of the read request, the write request and the reply, and turns
 * such bytes back into settings. Both request builders start from the same four-byte header, which
 * the two request checks look for. The decoders read through byteAt, so a short frame yields
 * zeros; they check neither header nor markers, which is left to the separate check functions.
 */
#include "frames.h"

#include "uutils.h"

namespace Frames {

namespace {

constexpr int ByteMask = 0xFF;
constexpr int HighByteFactor = 256;

QByteArray header()
{
    QByteArray bytes;
    bytes.append(char(HeaderByte0));
    bytes.append(char(HeaderByte1));
    bytes.append(char(HeaderByte2));
    bytes.append(char(HeaderByte3));
    return bytes;
}

// The cast keeps bytes from 0x80 up positive where char is signed: 0xD4 would otherwise read as
// -44. pos must not be negative, as just the upper end is checked.
int byteAt(const QByteArray &bytes, int pos)
{
    return pos < bytes.size() ? uint8_t(bytes.at(pos)) : 0;
}

} // namespace

QByteArray readRequest()
{
    QByteArray bytes = header();
    bytes.append(char(ReadRequestCode));
    return bytes;
}

// Address 258, channel 5, format 1 and baud 2 give 12 24 36 48 01 02 05 12 (hex). With both
// indexes -1 the last byte becomes 0xEF.
QByteArray writeRequest(int address, int channelIndex, int formatIndex, int baudIndex)
{
    // The address field has been limited to 0..65535 already; only its low 16 bits travel.
    const auto address16 = uint16_t(address);
    QByteArray bytes = header();
    bytes.append(char(Utils.HiByte(address16)));
    bytes.append(char(Utils.LoByte(address16)));
    bytes.append(char(channelIndex & ByteMask));
    // Unsigned, so that any index wraps into the byte instead of overflowing on the way.
    bytes.append(
        char((unsigned(formatIndex) * FormatIndexFactor + unsigned(baudIndex)) & ByteMask));
    return bytes;
}

bool isReplyAccepted(const QByteArray &reply)
{
    return reply.size() >= 2 && uint8_t(reply.at(0)) == ReplyMarker0
        && uint8_t(reply.at(1)) == ReplyMarker1;
}

ReplyFields decodeReply(const QByteArray &reply)
{
    return {byteAt(reply, ReplyAddressHighPos) * HighByteFactor + byteAt(reply, ReplyAddressLowPos),
            byteAt(reply, ReplyChannelPos)};
}

bool isReadRequest(const QByteArray &bytes)
{
    return bytes == readRequest();
}

// The four bytes after the header may hold anything. The length keeps out a read request, which
// has the same header but five bytes.
bool isWriteRequest(const QByteArray &bytes)
{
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

QByteArray reply(int address, int channelIndex, uint8_t lastByte)
{
    const auto address16 = uint16_t(address);
    QByteArray bytes;
    bytes.append(char(ReplyMarker0));
    bytes.append(char(ReplyMarker1));
    bytes.append(char(Utils.HiByte(address16)));
    bytes.append(char(Utils.LoByte(address16)));
    bytes.append(char(channelIndex & ByteMask));
    bytes.append(char(lastByte));
    return bytes;
}

int indexOfText(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The comparison heeds letter case, unlike indexOfText: "8e1" gives no parity.
char parityFor(const QString &formatText)
{
    return Utils.Iif(formatText == EvenParityFormat, ParityEven, ParityNone);
}

int baudFor(const QString &baudText)
{
    return Utils.StrToIntDef0(baudText);
}

} // namespace Frames
