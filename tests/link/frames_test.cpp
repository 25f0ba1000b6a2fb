/*
 * Checks how a device's settings pass between typed text, values in the program and bytes on the
 * serial line. Typed text is read into values or refused with a problem, settings become request
 * bytes, and reply bytes are picked out of a noisy stream and decoded. Most tests walk a table of
 * rows and print the row's name or input on a failure, so a new case is usually just a new row.
 * The tests share no changing state and may run in any order. The limits recur throughout:
 * addresses 0 to 65535, channels 0 to 31, three speeds and two formats.
 */
#include "link/DeviceModel.h"
#include "link/Frames.h"
#include "link/ReplyFramer.h"
#include "link/ValueText.h"
#include "tests/common/TypedValueRows.h"
#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using DeviceModel::DeviceSettings;
using DeviceModel::Format;
using DeviceModel::LineSettings;

// fromHex() skips characters that are not hexadecimal digits, so a mistyped literal gives other or
// fewer bytes instead of an error.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The rows come from a shared table, and each one goes to the parser of its field. All results are
// brought to one type, Reading<int>, so that a single pair of checks serves every field.
TEST(ValueText, EveryTypedValueFollowsOneGrammar)
{
    using TypedValueRows::Field;
    for (const TypedValueRows::Row &row : TypedValueRows::Rows) {
        const QString text = QString::fromLatin1(row.text);
        ValueText::Reading<int> reading;
        switch (row.field) {
        case Field::Speed:
            reading = ValueText::speed(text);
            break;
        // A format is read as an enumerator, not a number, so it is converted to fit the common
        // Reading<int>. A refused format must stay without a value here: dereferencing the empty
        // optional would be undefined. The problem is carried over unchanged.
        case Field::Format: {
            const ValueText::Reading<Format> format = ValueText::format(text);
            reading = {format.value ? std::optional<int>(int(*format.value)) : std::nullopt,
                       format.problem};
            break;
        }
        case Field::Address:
            reading = ValueText::address(text);
            break;
        case Field::Channel:
            reading = ValueText::channel(text);
            break;
        // A frequency can only be judged against a band; these rows use the 433 band, whose texts
        // run from 410 to 441.
        case Field::Frequency433:
            reading = ValueText::frequency(text, DeviceModel::Band433);
            break;
        }
        const std::string name
            = std::string(TypedValueRows::fieldName(row.field)) + " \"" + row.text + "\"";
        // Both sides are compared as optionals, so a refused text must give no value at all, not a
        // zero or a clamped one.
        EXPECT_EQ(reading.value, row.value) << name;
        // A refusal always says why; an accepted value has no problem.
        EXPECT_EQ(reading.problem == ValueText::Problem::None, row.value.has_value()) << name;
    }
}

// The problem separates a malformed text from a well-formed one beyond the limits: $1G is no
// address, while 70000 is a number above 65535 and so OutOfRange. Likewise 915 is a proper
// frequency, channel 15 of the other band, but NotInBand for 433.
TEST(ValueText, ARefusalSaysWhatIsWrong)
{
    using ValueText::Problem;
    const struct
    {
        const char *name;
        Problem problem;
        Problem expected;
    } rows[] = {
        {"an address past the top", ValueText::address("70000").problem, Problem::OutOfRange},
        {"a hexadecimal digit that is none", ValueText::address("$1G").problem,
         Problem::NotAnAddress},
        {"an empty address", ValueText::address(" ").problem, Problem::Empty},
        {"a speed the device lacks", ValueText::speed("115200").problem, Problem::NotASpeed},
        {"an empty speed", ValueText::speed("").problem, Problem::Empty},
        {"a format the device lacks", ValueText::format("7O2").problem, Problem::NotAFormat},
        {"a line without a format", ValueText::line("19200").problem, Problem::NotALine},
        {"a channel in hexadecimal", ValueText::channel("$1F").problem, Problem::NotAChannel},
        {"a channel past the last", ValueText::channel("32").problem, Problem::OutOfRange},
        {"a frequency of the other band", ValueText::frequency("915", DeviceModel::Band433).problem,
         Problem::NotInBand},
        {"an empty frequency", ValueText::frequency("", DeviceModel::Band433).problem,
         Problem::Empty},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.problem, row.expected) << row.name;
}

TEST(ValueText, BytesInHex)
{
    // Lower-case digits come out in upper case, with one space between bytes and none at the end.
    EXPECT_EQ(ValueText::hex(bytes("1224364803ff")), "12 24 36 48 03 FF");
}

// A reply is six bytes: D4 51, the address with its high byte first, the channel, and a last byte
// of any value. The framer must find it however the bytes are split, and hand back what came
// before it as garbled. When a marker turns out to be noise, the search resumes inside the bytes
// already read: in D45107 followed by the reply, the first marker would give channel 0x51, which
// is 81, so only D45107 is dropped and the reply behind it is found.
TEST(ReplyFramer, FindsTheFirstPlausibleReplyWhateverTheChunks)
{
    // Address 0x0102, which is 258, channel 5 and last byte 0x77.
    const QByteArray reply = bytes("D45101020577");
    // Replies the device could not have sent: channel 70 and channel 32.
    const QByteArray channel70 = bytes("D451000746A5");
    // The fifth byte 0x20 is 32, the first value past the highest channel, 31.
    const QByteArray channel32 = bytes("D451000720A5");
    const struct
    {
        const char *name;
        // Fed in this order to one framer, one take() for each chunk.
        QList<QByteArray> chunks;
        // The noise of all take() calls joined together; how it is spread over the calls is not
        // checked.
        QByteArray garbled;
        QByteArray found; // empty: no reply
        // True when the input stops after a whole marker but before the sixth byte. A lone D4 at
        // the end does not count as a cut reply, yet it is not reported as garbled either, since
        // the next chunk could begin with 51.
        bool cut;
    } rows[] = {
        {"a whole reply", {reply}, {}, reply, false},
        {"one byte at a time",
         {bytes("D4"), bytes("51"), bytes("01"), bytes("02"), bytes("05"), bytes("77")},
         {},
         reply,
         false},
        {"a glitch byte", {bytes("00") + reply}, bytes("00"), reply, false},
        {"seven glitch bytes of the first marker byte",
         {QByteArray(7, '\xD4') + reply},
         QByteArray(7, '\xD4'),
         reply,
         false},
        {"a marker split across chunks after noise",
         {bytes("3333D4"), bytes("5101020577")},
         bytes("3333"),
         reply,
         false},
        {"cut at five bytes", {reply.left(5)}, {}, {}, true},
        {"a lone first marker byte", {bytes("00D4")}, bytes("00"), {}, false},
        {"no marker", {bytes("D452010205")}, bytes("D452010205"), {}, false},
        // A marker whose fields the device cannot hold is noise; the search goes on behind it.
        {"channel 70, then the real reply",
         {channel70 + bytes("D451000705A5")},
         channel70,
         bytes("D451000705A5"),
         false},
        {"channel 70 alone", {channel70}, channel70, {}, false},
        {"channel 32 a byte at a time, then the reply",
         {channel32.left(1), channel32.mid(1, 1), channel32.mid(2, 3), channel32.mid(5) + reply},
         channel32,
         reply,
         false},
        {"a reply beginning inside a marker that was noise",
         {bytes("D45107") + reply},
         bytes("D45107"),
         reply,
         false},
        {"a reply whose marker came with the noise's last bytes",
         {bytes("D45100074633D4"), bytes("5101020577")},
         bytes("D451000746") + bytes("33"),
         reply,
         false},
        {"noise, then a marker cut short", {channel70 + reply.left(4)}, channel70, {}, true},
    };
    for (const auto &row : rows) {
        // A new framer for each row: it remembers bytes between calls, and once it has found a
        // reply it takes no more.
        ReplyFramer framer;
        QByteArray garbled;
        std::optional<QByteArray> found;
        for (const QByteArray &chunk : row.chunks) {
            const ReplyFramer::Taken taken = framer.take(chunk);
            garbled += taken.garbled;
            // Kept from whichever chunk completes the reply; later chunks bring none and must not
            // clear it.
            if (taken.reply)
                found = taken.reply;
        }
        EXPECT_EQ(garbled, row.garbled) << row.name;
        EXPECT_EQ(found.value_or(QByteArray()), row.found) << row.name;
        EXPECT_EQ(framer.hasReply(), !row.found.isEmpty()) << row.name;
        EXPECT_EQ(framer.holdsCutReply(), row.cut) << row.name;
        // Once found, the surplus is dropped.
        if (!row.found.isEmpty())
            EXPECT_FALSE(framer.take(reply).reply || framer.take(reply).garbled.size()) << row.name;
    }
}

// Speed and format are parted by one space or by a hyphen, which may have spaces around it. Outer
// spaces and the case of the letter do not matter, so " 19200 - 8n1 " is read, but two spaces
// without a hyphen are refused. Only speeds and formats of the device are accepted.
TEST(DeviceModel, LineSettingsAsTextBothWays)
{
    const struct
    {
        const char *text;
        std::optional<LineSettings> line;
    } rows[] = {
        {"9600 8E1", LineSettings{9600, Format::Even8E1}},
        {"19200 8N1", LineSettings{19200, Format::None8N1}},
        {"38400-8N1", LineSettings{38400, Format::None8N1}},
        {"19200-8n1", LineSettings{19200, Format::None8N1}},
        {" 19200 - 8n1 ", LineSettings{19200, Format::None8N1}},
        {"19200  8N1", std::nullopt},
        {"19200-8N1-8N1", std::nullopt},
        {"115200 8N1", std::nullopt},
        {"19200 7E1", std::nullopt},
        {"19200", std::nullopt},
        {"19200 8N1 x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : rows) {
        const auto parsed = LineSettings::fromString(QString::fromLatin1(row.text));
        EXPECT_EQ(parsed.has_value(), row.line.has_value()) << row.text;
        // Both are tested because a mismatch above does not end the test, and reading an empty
        // optional is undefined.
        if (parsed && row.line)
            EXPECT_EQ(*parsed, *row.line) << row.text;
    }
    // Text is written with a space, even though a hyphen is accepted when reading.
    EXPECT_EQ((LineSettings{19200, Format::None8N1}).toString(), "19200 8N1");
    // A line typed by hand keeps its speed, which the device does not have.
    const LineSettings typed{115200, Format::Even8E1};
    EXPECT_EQ(typed.toString(), "115200 8E1");
    EXPECT_FALSE(typed.isDeviceSetting());
    // -1 stands for a speed outside the device's list. Code that builds a request from an index
    // has to expect it.
    EXPECT_EQ(typed.speedIndex(), -1);
}

TEST(DeviceModel, ScanOrderListsAndBands)
{
    QStringList order;
    for (const LineSettings &line : DeviceModel::scanOrder())
        order << line.toString();
    // Speeds rise, and at each speed 8E1 comes before 8N1.
    EXPECT_EQ(
        order,
        (QStringList{"9600 8E1", "9600 8N1", "19200 8E1", "19200 8N1", "38400 8E1", "38400 8N1"}));
    // The positions agree with the indexes in a write request's last byte: 38400 is speed 2 and
    // 8N1 is format 1, which makes 0x12.
    EXPECT_EQ(DeviceModel::speedTexts(), (QStringList{"9600", "19200", "38400"}));
    EXPECT_EQ(DeviceModel::formatTexts(), (QStringList{"8E1", "8N1"}));

    EXPECT_EQ(DeviceModel::bandOf(DeviceModel::Model::Kelvo433), DeviceModel::Band433);
    EXPECT_EQ(DeviceModel::bandOf(DeviceModel::Model::Kelvo915), DeviceModel::Band915);
    EXPECT_EQ(DeviceModel::modelNames(), (QStringList{"Kelvo-433", "Kelvo-915"}));
    const QStringList band433 = DeviceModel::Band433.frequencyTexts();
    // An assertion that stops the test, because first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(band433.size(), 32);
    EXPECT_EQ(band433.first(), "410");
    EXPECT_EQ(band433.last(), "441");
    // Channels are 1 MHz apart: the 915 band starts at 900, so channel 31 is 931 and 915 is
    // channel 15. A frequency one step outside a band, 932 here or 409 in the other, has no
    // channel.
    EXPECT_EQ(DeviceModel::Band915.frequencyMhz(31), 931);
    EXPECT_EQ(DeviceModel::Band915.channelOf(915), 15);
    EXPECT_EQ(DeviceModel::Band915.channelOf(932), std::nullopt);
    EXPECT_EQ(DeviceModel::Band433.channelOf(409), std::nullopt);

    // Eleven bits a character: six at 9600 baud take 6.875 ms, rounded up to the microsecond.
    EXPECT_EQ((LineSettings{9600, Format::Even8E1}).characterTimeUs(6), 6875);
    // Eleven bits are counted for 8N1 as well: 11 / 38400 s is about 286.5 microseconds, rounded
    // up to 287.
    EXPECT_EQ((LineSettings{38400, Format::None8N1}).characterTimeUs(1), 287);
    // A speed of 0 gives a time of 0 instead of a division by zero.
    EXPECT_EQ((LineSettings{0, Format::None8N1}).characterTimeUs(6), 0);
}

// The known line is moved to the front, not added, so the scan still tries six lines and none of
// them twice. A line the device cannot have is ignored: 115200 8N1 leaves the usual order as it
// is.
TEST(DeviceModel, ScanStartsAtTheKnownLine)
{
    const struct
    {
        const char *name;
        std::optional<LineSettings> known;
        const char *order;
    } rows[] = {
        {"nothing known: the usual order", std::nullopt,
         "9600 8E1,9600 8N1,19200 8E1,19200 8N1,38400 8E1,38400 8N1"},
        {"the first pair stays first", LineSettings{9600, Format::Even8E1},
         "9600 8E1,9600 8N1,19200 8E1,19200 8N1,38400 8E1,38400 8N1"},
        {"a middle pair moves ahead, the rest keep their order",
         LineSettings{19200, Format::None8N1},
         "19200 8N1,9600 8E1,9600 8N1,19200 8E1,38400 8E1,38400 8N1"},
        {"the last pair moves ahead", LineSettings{38400, Format::None8N1},
         "38400 8N1,9600 8E1,9600 8N1,19200 8E1,19200 8N1,38400 8E1"},
        {"a speed the device lacks changes nothing", LineSettings{115200, Format::None8N1},
         "9600 8E1,9600 8N1,19200 8E1,19200 8N1,38400 8E1,38400 8N1"},
    };
    for (const auto &row : rows) {
        QStringList order;
        for (const LineSettings &line : DeviceModel::scanOrder(row.known))
            order << line.toString();
        EXPECT_EQ(order.join(u','), QString::fromLatin1(row.order)) << row.name;
    }
}

TEST(Frames, ReadRequestIsFixed)
{
    // The first four bytes also open every write request. A write to an address from 768 to 1023
    // even has 03 as its fifth byte, so these five bytes alone do not tell the two kinds apart.
    EXPECT_EQ(Frames::readRequest(), bytes("1224364803"));
}

// After the four fixed bytes come the address, high byte first, the channel, and a byte with the
// format index in its upper half and the speed index in its lower. Address 258 is 01 02, channel 5
// is 05, and 8N1 at 19200 is 11.
TEST(Frames, WriteRequestFromDeviceSettings)
{
    const struct
    {
        const char *name;
        DeviceSettings settings;
        // In upper-case hexadecimal; an empty text means that the settings are refused and no
        // request is built.
        const char *expected;
    } rows[] = {
        {"address 258, 415 MHz, 8N1, 19200",
         {{19200, Format::None8N1}, 258, 5},
         "1224364801020511"},
        {"all lowest", {{9600, Format::Even8E1}, 0, 0}, "1224364800000000"},
        {"all highest", {{38400, Format::None8N1}, 65535, 31}, "12243648FFFF1F12"},
        // Settings the device cannot hold are refused, never wrapped into a byte.
        {"channel beyond the band", {{9600, Format::Even8E1}, 7, 32}, ""},
        {"channel 70, as noise might say", {{9600, Format::Even8E1}, 7, 70}, ""},
        {"negative channel", {{9600, Format::Even8E1}, 7, -1}, ""},
        {"address beyond 16 bits", {{9600, Format::Even8E1}, 65536, 5}, ""},
        {"negative address", {{9600, Format::Even8E1}, -1, 5}, ""},
        {"a speed the device does not have", {{115200, Format::Even8E1}, 7, 5}, ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Frames::writeRequest(row.settings).toHex().toUpper(), QByteArray(row.expected))
            << row.name;
        // isValid() must agree with writeRequest(): settings are valid exactly when a request
        // comes out.
        EXPECT_EQ(row.settings.isValid(), *row.expected != '\0') << row.name;
    }
}

// This overload takes bare numbers and checks no range. The address keeps its low 16 bits and the
// channel its low 8. The last byte is 16 times the format index plus the speed index, cut to 8
// bits: 0x123 and 1 give 0x1231, so 31 remains. A speed index of -1 borrows from the format: 16 -
// 1 is 0F.
TEST(Frames, WriteRequestWrapsAnyIndexIntoItsByte)
{
    // The device's side and its tests build requests the program never sends.
    constexpr int most = std::numeric_limits<int>::max();
    // Only the top bit is set in this value, so every byte taken from the low end is zero.
    constexpr int least = std::numeric_limits<int>::min();
    const struct
    {
        const char *name;
        int address;
        int channel;
        int formatIndex;
        int speedIndex;
        const char *expected;
    } rows[] = {
        {"largest values", most, most, most, most, "12243648FFFFFFEF"},
        {"smallest values", least, least, least, least, "1224364800000000"},
        {"format index beyond four bits", 1, 2, 0x123, 1, "1224364800010231"},
        {"no speed index", 258, 5, 1, -1, "122436480102050F"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Frames::writeRequest(row.address, row.channel, row.formatIndex, row.speedIndex)
                      .toHex()
                      .toUpper(),
                  QByteArray(row.expected))
            << row.name;
    }
}

// The marker test looks at the first two bytes alone. Acceptance also needs exactly six bytes and
// a channel of at most 31. The address and the last byte may hold anything, so noise that meets
// these conditions would pass.
TEST(Frames, ReplyAcceptedOnlyWhenTheDeviceCouldHaveSentIt)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool marker;
        bool accepted;
    } rows[] = {
        {"full reply", bytes("D45101020507"), true, true},
        {"any address and last byte", bytes("D451FFFF1FFF"), true, true},
        {"the lowest channel", bytes("D45100000000"), true, true},
        // Noise that begins with the marker is still noise.
        {"channel 32, beyond every band", bytes("D45100072000"), true, false},
        {"channel 70", bytes("D45112344600"), true, false},
        {"channel 255", bytes("D451FFFFFFFF"), true, false},
        {"markers alone", bytes("D451"), true, false},
        {"five bytes", bytes("D451010205"), true, false},
        {"seven bytes", bytes("D4510102050700"), true, false},
        {"second marker wrong", bytes("D45001020507"), false, false},
        {"markers swapped", bytes("51D401020507"), false, false},
        {"one byte", bytes("D4"), false, false},
        {"nothing", QByteArray(), false, false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Frames::hasReplyMarker(row.bytes), row.marker) << row.name;
        EXPECT_EQ(Frames::isReplyAccepted(row.bytes), row.accepted) << row.name;
    }
}

// Decoding judges nothing: channel 32 is reported as it stands, so a caller must ask
// isReplyAccepted() first if it matters. Missing bytes count as zero: D45101 has only the high
// byte of the address, which gives 0x0100, or 256, and channel 0.
TEST(Frames, ReplyFieldsDecoded)
{
    const struct
    {
        QByteArray reply;
        int address;
        int channel;
    } rows[] = {
        {bytes("D45101020507"), 258, 5},
        {bytes("D451FFFF1F00"), 65535, 31},
        {bytes("D45100002000"), 0, 32},
        {bytes("D45101"), 256, 0},
    };
    for (const auto &row : rows) {
        const Frames::Reply fields = Frames::decodeReply(row.reply);
        EXPECT_EQ(fields.address, row.address) << row.reply.toHex().constData();
        EXPECT_EQ(fields.channel, row.channel) << row.reply.toHex().constData();
    }
}

// A request built by the program is taken apart with the functions of the device's side, so a
// change to the layout on one side alone fails here.
TEST(Frames, DeviceSideReadsWhatProgramSideBuilds)
{
    const QByteArray request = Frames::writeRequest({{19200, Format::None8N1}, 258, 5});
    // Decoding below makes sense only for a write request, so the test stops if this fails.
    ASSERT_TRUE(Frames::isWriteRequest(request));
    EXPECT_FALSE(Frames::isReadRequest(request));
    const Frames::WriteFields fields = Frames::decodeWriteRequest(request);
    EXPECT_EQ(fields.address, 258);
    EXPECT_EQ(fields.channel, 5);
    // The last byte, 0x11, is split into its halves: format 1 is 8N1 and speed 1 is 19200.
    EXPECT_EQ(fields.formatIndex, 1);
    EXPECT_EQ(fields.speedIndex, 1);

    EXPECT_TRUE(Frames::isReadRequest(Frames::readRequest()));
    EXPECT_FALSE(Frames::isWriteRequest(Frames::readRequest()));
    // The third argument becomes the reply's last byte unchanged.
    EXPECT_EQ(Frames::reply(258, 5, 0xA5), bytes("D451010205A5"));
}

} // namespace
