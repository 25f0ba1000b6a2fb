#include "frames.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QStringList formatList = {QStringLiteral("8E1"), QStringLiteral("8N1")};
const QStringList baudList
    = {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")};

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

TEST(Frames, ReadRequestIsFixed)
{
    EXPECT_EQ(Frames::readRequest(), bytes("1224364803"));
}

TEST(Frames, WriteRequestFromFieldValues)
{
    // Indices are looked up in the field lists as the write operation does, so a text that is
    // not listed travels as -1.
    struct Row
    {
        const char *name;
        int address;
        int channelIndex;
        const char *format;
        const char *baud;
        const char *expected;
    };
    const Row rows[] = {
        {"address 258, 415 MHz, 8N1, 19200", 258, 5, "8N1", "19200", "1224364801020511"},
        {"all lowest", 0, 0, "8E1", "9600", "1224364800000000"},
        {"all highest", 65535, 31, "8N1", "38400", "12243648FFFF1F12"},
        {"format found ignoring case", 258, 5, "8n1", "19200", "1224364801020511"},
        {"frequency not in the list", 258, -1, "8N1", "19200", "122436480102FF11"},
        {"format not in the list", 258, 5, "8O1", "19200",
         "122436480102"
         "05F1"},
        {"baud not in the list", 258, 5, "8N1", "4800", "122436480102050F"},
        {"neither format nor baud listed", 258, 5, "", "", "12243648010205EF"},
        {"format not listed, first baud", 1, 2, "7E1", "9600",
         "122436480001"
         "02F0"},
    };
    for (const Row &row : rows) {
        const int formatIndex = Frames::indexOfText(formatList, QString::fromLatin1(row.format));
        const int baudIndex = Frames::indexOfText(baudList, QString::fromLatin1(row.baud));
        EXPECT_EQ(Frames::writeRequest(row.address, row.channelIndex, formatIndex, baudIndex)
                      .toHex()
                      .toUpper(),
                  QByteArray(row.expected).toUpper())
            << row.name;
    }
}

TEST(Frames, WriteRequestWrapsAnyIndexIntoItsByte)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const struct
    {
        const char *name;
        int address;
        int channelIndex;
        int formatIndex;
        int baudIndex;
        const char *expected;
    } rows[] = {
        {"largest values", most, most, most, most, "12243648FFFFFFEF"},
        {"smallest values", least, least, least, least, "1224364800000000"},
        {"format index beyond four bits", 1, 2, 0x123, 1, "1224364800010231"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(
            Frames::writeRequest(row.address, row.channelIndex, row.formatIndex, row.baudIndex)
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
        int channelIndex;
    } rows[] = {
        {bytes("D45101020507"), 258, 5},
        {bytes("D451FFFF1F00"), 65535, 31},
        {bytes("D45100002000"), 0, 32},
    };
    for (const auto &row : rows) {
        const Frames::ReplyFields fields = Frames::decodeReply(row.reply);
        EXPECT_EQ(fields.address, row.address) << row.reply.toHex().constData();
        EXPECT_EQ(fields.channelIndex, row.channelIndex) << row.reply.toHex().constData();
    }
}

TEST(Frames, ListLookupIgnoresCase)
{
    const QStringList list = {QStringLiteral("410"), QStringLiteral("8E1"), QStringLiteral("8N1")};
    const struct
    {
        const char *text;
        int index;
    } rows[] = {{"8N1", 2}, {"8e1", 1}, {"410", 0}, {"8N2", -1}, {"", -1}, {" 8N1", -1}};
    for (const auto &row : rows)
        EXPECT_EQ(Frames::indexOfText(list, QString::fromLatin1(row.text)), row.index) << row.text;
}

TEST(Frames, LineSettingsFromFieldTexts)
{
    // Even parity needs the exact text; every other text, lower case included, means none.
    const struct
    {
        const char *format;
        char parity;
    } parityRows[] = {{"8E1", 'E'}, {"8N1", 'N'}, {"8e1", 'N'}, {"8E1 ", 'N'}, {"", 'N'}};
    for (const auto &row : parityRows)
        EXPECT_EQ(Frames::parityFor(QString::fromLatin1(row.format)), row.parity) << row.format;

    const struct
    {
        const char *baud;
        int value;
    } baudRows[] = {{"19200", 19200}, {"38400", 38400}, {"fast", 0}, {"", 0}};
    for (const auto &row : baudRows)
        EXPECT_EQ(Frames::baudFor(QString::fromLatin1(row.baud)), row.value) << row.baud;
}

TEST(Frames, DeviceSideReadsWhatProgramSideBuilds)
{
    const QByteArray request = Frames::writeRequest(258, 5, 1, 1);
    ASSERT_TRUE(Frames::isWriteRequest(request));
    EXPECT_FALSE(Frames::isReadRequest(request));
    const Frames::WriteFields fields = Frames::decodeWriteRequest(request);
    EXPECT_EQ(fields.address, 258);
    EXPECT_EQ(fields.channelIndex, 5);
    EXPECT_EQ(fields.formatIndex, 1);
    EXPECT_EQ(fields.baudIndex, 1);

    EXPECT_TRUE(Frames::isReadRequest(Frames::readRequest()));
    EXPECT_FALSE(Frames::isWriteRequest(Frames::readRequest()));
    EXPECT_EQ(Frames::reply(258, 5, 0xA5), bytes("D451010205A5"));
}

} // namespace
