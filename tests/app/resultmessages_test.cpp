// The window's messages for a device server's port: the port named as typed, and a second line
// of their own for what only a device server does.

#include "app/ResultMessages.h"
#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using DeviceModel::Format;

// Both texts must come back letter for letter in the messages, since the port is named as typed.
// The second holds a bracketed IPv6 address, whose own colons must not be taken for the one before
// the port number.
const QString Rfc = QStringLiteral("rfc2217://gateway:4001");
const QString Raw = QStringLiteral("tcp://[fe80::1]:4002");
// Three rows below share this sentence, one for a read and two for writes. Its numbers are those
// of keptLine(), so the two change together.
const QString Kept = QStringLiteral("The device server \"rfc2217://gateway:4001\" kept 9600 8N1 "
                                    "when asked for 19200 8E1: its port may be fixed to one "
                                    "setting, so set the device's line there.");

// Speed and format both differ between what was asked and what was kept, so a message that swaps
// the two cannot match.
LineFailure keptLine()
{
    LineFailure failure;
    failure.kind = LineFailure::Kind::Kept;
    failure.asked = {19200, Format::Even8E1};
    // The kept line is held as plain numbers, not as a Format; these four must read as 9600 8N1 in
    // the message.
    failure.kept = {9600, 8, 1, 1};
    return failure;
}

// The box shows a no-break space as a blank.
QString plain(QString text)
{
    // The text is taken by value because replace() works in place. Without the swap, a message
    // holding U+00A0 would never equal an expected text typed with ordinary blanks.
    return text.replace(QChar(QChar::Nbsp), u' ');
}
// Channel 5 of the 433 band, which begins at 410 MHz, gives the 415 MHz in the expected texts.
const DeviceModel::DeviceSettings Device{{19200, Format::None8N1}, 258, 5};

ReadResult readEnding(ReadResult::Ending ending, const QString &port)
{
    ReadResult result;
    result.ending = ending;
    result.port = PortAddress::parse(port);
    // The failure is filled in whatever the ending, so the row for a lost port also shows that the
    // message goes by the ending and not by a failure that happens to be present.
    result.lineFailure = keptLine();
    return result;
}

WriteResult writeEnding(WriteResult::Ending ending, WriteResult::Check check, const QString &port)
{
    WriteResult result;
    result.ending = ending;
    result.check = check;
    result.port = PortAddress::parse(port);
    result.lineFailure = keptLine();
    result.target = Device;
    // Only the raw port counts as having a fixed line, which brings in the extra sentence about
    // the server's own settings.
    result.lineFixed = port == Raw;
    // The other checks leave the read-back unset; a test that needs one for them sets it itself.
    if (check == WriteResult::Check::Matched)
        result.readBack = Device;
    return result;
}

// The headings are taken from ResultMessages, so this table pins down only what follows them. Each
// row's message is built while the table is, and the loop merely compares.
TEST(ResultMessages, DeviceServersHaveTheirOwnSecondLines)
{
    // An answered read needs a device and the fixed-line mark, neither of which readEnding() sets.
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
         ResultMessages::readError() + u'\n' + Kept},
        {"a lost connection names the port as typed",
         ResultMessages::forRead(readEnding(ReadResult::Ending::PortLost, Rfc),
                                 DeviceModel::Band433),
         ResultMessages::readError()
             + "\nThe connection to the device server \"rfc2217://gateway:4001\" was lost during "
               "the scan: check the network and the server, then read again."},
        {"a raw port's answer leaves the line fields alone and says why",
         ResultMessages::forRead(rawRead, DeviceModel::Band433),
         ResultMessages::readOk()
             + "\naddress 258, 415 MHz"
               "\nThe line settings are fixed at the device server \"tcp://[fe80::1]:4002\": the "
               "device answered at them, and the line fields are left as they were."},
        {"a line the server kept lets nothing be written",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::LineNotSet, WriteResult::Check::Skipped, Rfc),
             DeviceModel::Band433),
         ResultMessages::writeError() + u'\n' + Kept + " Nothing was written."},
        {"a line the server kept during the check leaves the write unconfirmed",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::Sent, WriteResult::Check::LineNotSet, Rfc),
             DeviceModel::Band433),
         ResultMessages::writeError() + "\nThe request was sent but not confirmed. " + Kept},
        {"a connection lost under the write names the port as typed",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::PortLost, WriteResult::Check::Skipped, Rfc),
             DeviceModel::Band433),
         ResultMessages::writeError()
             + "\nThe connection to the device server \"rfc2217://gateway:4001\" was lost: check "
               "the network and the server, then try again."},
        {"a write through a raw port says the server's line must follow",
         ResultMessages::forWrite(
             writeEnding(WriteResult::Ending::Sent, WriteResult::Check::Matched, Raw),
             DeviceModel::Band433),
         ResultMessages::writeCompleted()
             + "\nThe device now holds 19200 8N1, address 258, 415 MHz. The device server "
               "\"tcp://[fe80::1]:4002\" keeps its own line settings: set them to 19200 8N1 "
               "there, or the device will not be found through it again."},
    };
    for (const auto &row : rows)
        EXPECT_EQ(plain(row.message), row.expected) << row.name;
}

// The request was sent in all four rows; what differs is the check after it. Matched alone earns
// the heading of a completed write, and the other three get the error heading.
TEST(ResultMessages, OnlyAReadBackThatMatchedCompletesAWrite)
{
    const struct
    {
        const char *name;
        WriteResult::Check check;
        QString heading;
        // A part of the second line is enough here, so the wording around it may change.
        const char *secondHas;
    } rows[] = {
        {"a read-back that matched", WriteResult::Check::Matched, ResultMessages::writeCompleted(),
         "The device now holds 19200 8N1, address 258, 415 MHz."},
        {"a check stopped by the operator", WriteResult::Check::Stopped,
         ResultMessages::writeError(), "sent but not confirmed: the check was stopped. Press Read"},
        {"no answer at the new settings", WriteResult::Check::NoAnswer,
         ResultMessages::writeError(), "not answered at 19200 8N1 since. Press Read"},
        {"another answer", WriteResult::Check::Mismatched, ResultMessages::writeError(),
         "The device holds 19200 8N1, address 258, 415 MHz instead."},
    };
    for (const auto &row : rows) {
        // A plain serial port adds no sentence about a server, which leaves two lines: heading and
        // explanation.
        WriteResult result
            = writeEnding(WriteResult::Ending::Sent, row.check, QStringLiteral("/dev/ttyUSB0"));
        // The answer put in equals the target, yet the text must still say "instead": the message
        // follows the check, not a comparison of its own.
        if (row.check == WriteResult::Check::Mismatched)
            result.readBack = Device;
        const QStringList lines
            = plain(ResultMessages::forWrite(result, DeviceModel::Band433)).split(u'\n');
        // This has to stop the test, because lines[1] is read next and would lie outside a shorter
        // list.
        ASSERT_EQ(lines.size(), 2) << row.name;
        EXPECT_EQ(lines[0], row.heading) << row.name;
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(row.secondHas)))
            << row.name << ": " << lines[1].toStdString();
    }
}

// The first start shows COM1, a Windows name: on another system the message says how ports are
// named there, and where to find them.
TEST(ResultMessages, AWindowsPortNameIsToldHowPortsAreNamedHere)
{
    // No port is opened here: the failure is filled in by hand, so the result does not depend on
    // the machine.
    ReadResult result;
    result.ending = ReadResult::Ending::PortNotOpened;
    result.port = PortAddress::parse(QStringLiteral("COM1"));
    result.openFailure.kind = OpenFailure::Kind::NotFound;
    const QString message = ResultMessages::forRead(result, DeviceModel::Band433);
#ifdef Q_OS_WIN
    // COM1 is an ordinary name on Windows, so a missing one brings no advice about /dev names.
    EXPECT_FALSE(message.contains(u"/dev/ttyUSB0")) << message.toStdString();
#else
    // The typed COM1 appears as /dev/COM1, the path it stands for on this system.
    EXPECT_TRUE(message.startsWith(ResultMessages::readError()
                                   + "\nThe serial port \"/dev/COM1\" "
                                     "does not exist."))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"/dev/ttyUSB0")) << message.toStdString();
    EXPECT_TRUE(message.contains(u"port list")) << message.toStdString();
    // Another name that is not there says only that.
    result.port = PortAddress::parse(QStringLiteral("ttyUSB7"));
    // The result is reused with only the port changed, so the name alone decides whether the
    // advice is given.
    EXPECT_FALSE(ResultMessages::forRead(result, DeviceModel::Band433).contains(u"/dev/ttyACM0"));
#endif
}

} // namespace
