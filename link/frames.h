#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// The three configuration frames exchanged with the device and the line settings they travel
// under. The program and the simulated device both build and read the bytes here.
namespace Frames {

constexpr uint8_t HeaderByte0 = 0x12;
constexpr uint8_t HeaderByte1 = 0x24;
constexpr uint8_t HeaderByte2 = 0x36;
constexpr uint8_t HeaderByte3 = 0x48;
constexpr int HeaderLength = 4;

constexpr uint8_t ReadRequestCode = 0x03;
constexpr int ReadRequestLength = 5;
constexpr int WriteRequestLength = 8;

// Positions inside a write request after the header.
constexpr int WriteAddressHighPos = 4;
constexpr int WriteAddressLowPos = 5;
constexpr int WriteChannelPos = 6;
constexpr int WriteFormatBaudPos = 7;
// The format index sits in the high nibble of the format/baud byte, the baud index in the low.
constexpr int FormatIndexShift = 4;
constexpr int FormatIndexFactor = 1 << FormatIndexShift;
constexpr uint8_t BaudIndexMask = 0x0F;

constexpr uint8_t ReplyMarker0 = 0xD4;
constexpr uint8_t ReplyMarker1 = 0x51;
constexpr int ReplyLength = 6;
constexpr int ReplyAddressHighPos = 2;
constexpr int ReplyAddressLowPos = 3;
constexpr int ReplyChannelPos = 4;
constexpr int ReplyLastPos = 5;

// Line settings of a connection besides speed and parity.
constexpr int DataBits = 8;
constexpr int StopBits = 1;
constexpr char ParityEven = 'E';
constexpr char ParityNone = 'N';
// The only format text that selects even parity; every other text means none.
inline const QString EvenParityFormat = QStringLiteral("8E1");

QByteArray readRequest();

// Index arguments may be -1 ("not in the list"); they are put on the wire modulo 256 like any
// other value.
QByteArray writeRequest(int address, int channelIndex, int formatIndex, int baudIndex);

// Only the two marker bytes decide; a reply shorter than the markers is not accepted.
bool isReplyAccepted(const QByteArray &reply);

struct ReplyFields
{
    int address = 0;
    int channelIndex = 0;
};

// Reads the address and channel of a reply of at least ReplyLength bytes; missing bytes count
// as 0.
ReplyFields decodeReply(const QByteArray &reply);

// The device's side of the wire: the simulated device builds replies and reads write requests
// with these.
bool isReadRequest(const QByteArray &bytes);
bool isWriteRequest(const QByteArray &bytes);

struct WriteFields
{
    int address = 0;
    int channelIndex = 0;
    int formatIndex = 0;
    int baudIndex = 0;
};

WriteFields decodeWriteRequest(const QByteArray &request);
QByteArray reply(int address, int channelIndex, uint8_t lastByte);

// Position of text in list ignoring letter case, -1 when absent.
int indexOfText(const QStringList &list, const QString &text);

char parityFor(const QString &formatText);
int baudFor(const QString &baudText);

} // namespace Frames
