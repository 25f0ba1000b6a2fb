#include "DeviceModel.h"
#include "Frames.h"
#include "ReplyFramer.h"
#include "TypedValueRows.h"
#include "ValueText.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using DeviceModel::DeviceSettings;
using DeviceModel::Format;
using DeviceModel::LineSettings;

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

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
        case Field::Frequency433:
            reading = ValueText::frequency(text, DeviceModel::Band433);
            break;
        }
        const std::string name
            = std::string(TypedValueRows::fieldName(row.field)) + " \"" + row.text + "\"";
        EXPECT_EQ(reading.value, row.value) << name;
        // A refusal always says why; an accepted value has no problem.
        EXPECT_EQ(reading.problem == ValueText::Problem::None, row.value.has_value()) << name;
    }
}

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
    EXPECT_EQ(ValueText::hex(bytes("1224364803ff")), "12 24 36 48 03 FF");
}

TEST(ReplyFramer, FindsTheFirstMarkerWhateverTheChunks)
{
    const QByteArray reply = bytes("D45101020577");
    const struct
    {
        const char *name;
        QList<QByteArray> chunks;
        QByteArray garbled;
        bool found;
        bool cut;
    } rows[] = {
        {"a whole reply", {reply}, {}, true, false},
        {"one byte at a time",
         {bytes("D4"), bytes("51"), bytes("01"), bytes("02"), bytes("05"), bytes("77")},
         {},
         true,
         false},
        {"a glitch byte", {bytes("00") + reply}, bytes("00"), true, false},
        {"seven glitch bytes of the first marker byte",
         {QByteArray(7, '\xD4') + reply},
         QByteArray(7, '\xD4'),
         true,
         false},
        {"a marker split across chunks after noise",
         {bytes("3333D4"), bytes("5101020577")},
         bytes("3333"),
         true,
         false},
        {"cut at five bytes", {reply.left(5)}, {}, false, true},
        {"a lone first marker byte", {bytes("00D4")}, bytes("00"), false, false},
        {"no marker", {bytes("D452010205")}, bytes("D452010205"), false, false},
    };
    for (const auto &row : rows) {
        ReplyFramer framer;
        QByteArray garbled;
        std::optional<QByteArray> found;
        for (const QByteArray &chunk : row.chunks) {
            const ReplyFramer::Taken taken = framer.take(chunk);
            garbled += taken.garbled;
            if (taken.reply)
                found = taken.reply;
        }
        EXPECT_EQ(garbled, row.garbled) << row.name;
        EXPECT_EQ(found.has_value(), row.found) << row.name;
        if (found)
            EXPECT_EQ(*found, reply) << row.name;
        EXPECT_EQ(framer.holdsCutReply(), row.cut) << row.name;
        // Once found, the surplus is dropped.
        if (row.found)
            EXPECT_FALSE(framer.take(reply).reply || framer.take(reply).garbled.size()) << row.name;
    }
}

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
        if (parsed && row.line)
            EXPECT_EQ(*parsed, *row.line) << row.text;
    }
    EXPECT_EQ((LineSettings{19200, Format::None8N1}).toString(), "19200 8N1");
    // A line typed by hand keeps its speed, which the device does not have.
    const LineSettings typed{115200, Format::Even8E1};
    EXPECT_EQ(typed.toString(), "115200 8E1");
    EXPECT_FALSE(typed.isDeviceSetting());
    EXPECT_EQ(typed.speedIndex(), -1);
}

TEST(DeviceModel, ScanOrderListsAndBands)
{
    QStringList order;
    for (const LineSettings &line : DeviceModel::scanOrder())
        order << line.toString();
    EXPECT_EQ(
        order,
        (QStringList{"9600 8E1", "9600 8N1", "19200 8E1", "19200 8N1", "38400 8E1", "38400 8N1"}));
    EXPECT_EQ(DeviceModel::speedTexts(), (QStringList{"9600", "19200", "38400"}));
    EXPECT_EQ(DeviceModel::formatTexts(), (QStringList{"8E1", "8N1"}));

    EXPECT_EQ(DeviceModel::bandOf(DeviceModel::Model::Kelvo433), DeviceModel::Band433);
    EXPECT_EQ(DeviceModel::bandOf(DeviceModel::Model::Kelvo915), DeviceModel::Band915);
    EXPECT_EQ(DeviceModel::modelNames(), (QStringList{"Kelvo-433", "Kelvo-915"}));
    const QStringList band433 = DeviceModel::Band433.frequencyTexts();
    ASSERT_EQ(band433.size(), 32);
    EXPECT_EQ(band433.first(), "410");
    EXPECT_EQ(band433.last(), "441");
    EXPECT_EQ(DeviceModel::Band915.frequencyMhz(31), 931);
    EXPECT_EQ(DeviceModel::Band915.channelOf(915), 15);
    EXPECT_EQ(DeviceModel::Band915.channelOf(932), std::nullopt);
    EXPECT_EQ(DeviceModel::Band433.channelOf(409), std::nullopt);

    // Eleven bits a character: six at 9600 baud take 6.875 ms, rounded up to the microsecond.
    EXPECT_EQ((LineSettings{9600, Format::Even8E1}).characterTimeUs(6), 6875);
    EXPECT_EQ((LineSettings{38400, Format::None8N1}).characterTimeUs(1), 287);
    EXPECT_EQ((LineSettings{0, Format::None8N1}).characterTimeUs(6), 0);
}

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
    EXPECT_EQ(Frames::readRequest(), bytes("1224364803"));
}

TEST(Frames, WriteRequestFromDeviceSettings)
{
    const struct
    {
        const char *name;
        DeviceSettings settings;
        const char *expected;
    } rows[] = {
        {"address 258, 415 MHz, 8N1, 19200",
         {{19200, Format::None8N1}, 258, 5},
         "1224364801020511"},
        {"all lowest", {{9600, Format::Even8E1}, 0, 0}, "1224364800000000"},
        {"all highest", {{38400, Format::None8N1}, 65535, 31}, "12243648FFFF1F12"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Frames::writeRequest(row.settings).toHex().toUpper(), QByteArray(row.expected))
            << row.name;
}

TEST(Frames, WriteRequestWrapsAnyIndexIntoItsByte)
{
    // The device's side and its tests build requests the program never sends.
    constexpr int most = std::numeric_limits<int>::max();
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

TEST(Frames, ReplyAcceptedOnMarkersAlone)
{
    const struct
    {
        const char *name;
        QByteArray reply;
        bool accepted;
    } rows[] = {
        {"full reply", bytes("D45101020507"), true},
        {"other bytes do not matter", bytes("D451FFFFFFFF"), true},
        {"markers alone", bytes("D451"), true},
        {"second marker wrong", bytes("D45001020507"), false},
        {"markers swapped", bytes("51D401020507"), false},
        {"one byte", bytes("D4"), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Frames::isReplyAccepted(row.reply), row.accepted) << row.name;
}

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

TEST(Frames, DeviceSideReadsWhatProgramSideBuilds)
{
    const QByteArray request = Frames::writeRequest({{19200, Format::None8N1}, 258, 5});
    ASSERT_TRUE(Frames::isWriteRequest(request));
    EXPECT_FALSE(Frames::isReadRequest(request));
    const Frames::WriteFields fields = Frames::decodeWriteRequest(request);
    EXPECT_EQ(fields.address, 258);
    EXPECT_EQ(fields.channel, 5);
    EXPECT_EQ(fields.formatIndex, 1);
    EXPECT_EQ(fields.speedIndex, 1);

    EXPECT_TRUE(Frames::isReadRequest(Frames::readRequest()));
    EXPECT_FALSE(Frames::isWriteRequest(Frames::readRequest()));
    EXPECT_EQ(Frames::reply(258, 5, 0xA5), bytes("D451010205A5"));
}

} // namespace
