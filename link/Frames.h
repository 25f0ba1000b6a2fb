#pragma once

#include "link/DeviceModel.h"

#include <QByteArray>

#include <cstdint>

// The three configuration frames exchanged with the device. The program and the simulated
// device both build and read the bytes here.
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
// The format index sits in the high nibble of the format/baud byte, the speed index in the low.
constexpr int FormatIndexShift = 4;
constexpr int FormatIndexFactor = 1 << FormatIndexShift;
constexpr uint8_t BaudIndexMask = 0x0F;

constexpr uint8_t ReplyMarker0 = 0xD4;
constexpr uint8_t ReplyMarker1 = 0x51;
constexpr int ReplyMarkerLength = 2;
constexpr int ReplyLength = 6;
constexpr int ReplyAddressHighPos = 2;
constexpr int ReplyAddressLowPos = 3;
constexpr int ReplyChannelPos = 4;
constexpr int ReplyLastPos = 5;

QByteArray readRequest();

// The request that gives the device these settings; empty for settings the device cannot hold
// (see DeviceModel::DeviceSettings::isValid), which are never wrapped into a request.
QByteArray writeRequest(const DeviceModel::DeviceSettings &settings);
// The same from raw values, each wrapped into its byte (the device's side and its tests build
// requests the program never sends).
QByteArray writeRequest(int address, int channel, int formatIndex, int speedIndex);

// The bytes begin with the reply marker D4 51.
bool hasReplyMarker(const QByteArray &bytes);
// A whole reply that this device could have sent: the marker, then fields it can hold (the
// channel one of a band's 32). Anything else is noise, however it begins.
bool isReplyAccepted(const QByteArray &reply);

struct Reply
{
    int address = 0;
    int channel = 0;
};

// Reads the address and channel of a reply; bytes missing from a short one count as 0.
Reply decodeReply(const QByteArray &reply);

// The device's side of the wire: the simulated device builds replies and reads write requests
// with these.
bool isReadRequest(const QByteArray &bytes);
bool isWriteRequest(const QByteArray &bytes);

struct WriteFields
{
    int address = 0;
    int channel = 0;
    int formatIndex = 0;
    int speedIndex = 0;
};

WriteFields decodeWriteRequest(const QByteArray &request);
QByteArray reply(int address, int channel, uint8_t lastByte);

} // namespace Frames
