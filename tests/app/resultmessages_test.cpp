// The window's messages for a device server's port: the port named as typed, and a second line
// of their own for what only a device server does.

#include "ResultMessages.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using DeviceModel::Format;

const QString Rfc = QStringLiteral("rfc2217://gateway:4001");
const QString Raw = QStringLiteral("tcp://[fe80::1]:4002");
const QString Kept = QStringLiteral("The device server \"rfc2217://gateway:4001\" kept 9600 8N1 "
                                    "when asked for 19200 8E1.");
const DeviceModel::DeviceSettings Device{{19200, Format::None8N1}, 258, 5};

ReadResult readEnding(ReadResult::Ending ending, const QString &port)
{
    ReadResult result;
    result.ending = ending;
    result.portPath = port;
    result.lineFailure = Kept;
    return result;
}

WriteResult writeEnding(WriteResult::Ending ending, WriteResult::Check check, const QString &port)
{
    WriteResult result;
    result.ending = ending;
    result.check = check;
    result.portPath = port;
    result.lineFailure = Kept;
    result.target = Device;
    result.lineFixed = port == Raw;
    if (check == WriteResult::Check::Matched)
        result.readBack = Device;
    return result;
}

TEST(ResultMessages, DeviceServersHaveTheirOwnSecondLines)
{
    ReadResult rawRead = readEnding(ReadResult::Ending::Answered, Raw);
    rawRead.device = Device;
    rawRead.lineFixed = true;
    const struct
    {
        const char *name;
        QString message;
        QString expected;
    } rows[] = {
        {"a line the server kept ends the read with what it kept",
         ResultMessages::forRead(readEnding(ReadResult::Ending::LineNotSet, Rfc),
                                 DeviceModel::Band433),
         ResultMessages::ReadError + u'\n' + Kept},
        {"a lost connection names the port as typed",
         ResultMessages::forRead(readEnding(ReadResult::Ending::PortLost, Rfc),
                                 DeviceModel::Band433),
         ResultMessages::ReadError
             + "\nThe connection to the device server \"rfc2217://gateway:4001\" was lost during "
               "the scan: check the network and the server, then read again."},
        {"a raw port's answer leaves the line fields alone and says why",
         ResultMessages::forRead(rawRead, DeviceModel::Band433),
         ResultMessages::ReadOk
             + "\naddress 258, 415 MHz"
               "\nThe line settings are fixed at the device server \"tcp://[fe80::1]:4002\": the "
               "device answered at them, and the line fields are left as they were."},
        {"a line the server kept lets nothing be written",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::LineNotSet, WriteResult::Check::Skipped, Rfc),
             DeviceModel::Band433),
         ResultMessages::WriteError + u'\n' + Kept + " Nothing was written."},
        {"a line the server kept during the check leaves the write unconfirmed",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::Sent, WriteResult::Check::LineNotSet, Rfc),
             DeviceModel::Band433),
         ResultMessages::WriteError + "\nThe request was sent but not confirmed. " + Kept},
        {"a connection lost under the write names the port as typed",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::PortLost, WriteResult::Check::Skipped, Rfc),
             DeviceModel::Band433),
         ResultMessages::WriteError
             + "\nThe connection to the device server \"rfc2217://gateway:4001\" was lost: check "
               "the network and the server, then try again."},
        {"a write through a raw port says the server's line must follow",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::Sent, WriteResult::Check::Matched, Raw),
             DeviceModel::Band433),
         ResultMessages::WriteCompleted
             + "\nThe device now holds 19200 8N1, address 258, 415 MHz. The device server "
               "\"tcp://[fe80::1]:4002\" keeps its own line settings: set them to 19200 8N1 "
               "there, or the device will not be found through it again."},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.message, row.expected) << row.name;
}

} // namespace
