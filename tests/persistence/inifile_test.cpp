/*
 * Checks IniFile on byte arrays in memory, without a file on disk. A row's bytes go into parse(),
 * a lookup or a write follows, and the result is compared as a value or as the whole output of
 * serialize(), so a write that disturbs another line fails too. The table tests build a new object
 * for each row, so rows do not depend on each other. The last test makes two writes on one empty
 * object, where the second builds on the first.
 */
#include "app/IniFile.h"
#include "tests/persistence/test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The rows spell this section and key out in their bytes, so a change here has to be made there
// too. Case may differ, since both are looked up without regard to it.
const QString lastSection = QStringLiteral("Last");
const QString key = QStringLiteral("k");

// Parsing must lose nothing, not even lines that are neither header, key nor comment: serialize()
// has to give back mixed line ends, a missing last one and bytes that are no valid UTF-8.
TEST(IniFile, KeepsBytesUntilAValueIsWritten)
{
    const struct
    {
        const char *name;
        // A plain literal is taken up to its first NUL. The row with NUL bytes therefore uses
        // QByteArrayLiteral, which keeps the full length.
        QByteArray data;
    } rows[] = {
        {"empty file", ""},
        {"only a line end", "\r\n"},
        {"blank lines with every line end", "\n\r\n\r\r\n\n"},
        {"last line without line end", "[Last]\r\nk=v"},
        {"byte-order mark alone", "\xEF\xBB\xBF"},
        {"a second byte-order mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF[Last]\r\n"},
        {"lone CR line ends", "[Last]\rk=v\rx=1\r"},
        {"CR before CR LF", "[Last]\r\r\nk=v\r\r\n"},
        {"blanks, quotes and comments", "  [ Last ] \r\n ; c\r\n k = \"v\" \r\n#x\r\ngarbage\r\n"},
        {"NUL bytes and invalid UTF-8", QByteArrayLiteral("[Last]\r\nk=\0\xff\xfe\r\n\xc3(\r\n")},
        {"random bytes", noise(64 * 1024, 1)},
        {"random bytes after a byte-order mark", "\xEF\xBB\xBF" + noise(4096, 2)},
    };
    for (const auto &row : rows) {
        // The checks stand on the same lines for all rows; the trace adds the row's name to a
        // failure.
        SCOPED_TRACE(row.name);
        IniFile ini = IniFile::parse(row.data);
        EXPECT_EQ(ini.serialize(), row.data);
        // Writing the value a key already has changes nothing either.
        if (const std::optional<QString> present = ini.value(lastSection, key)) {
            // The value goes back as it was read, without blanks and quotes. For the line k = "v"
            // that is v, which must count as equal to the line, or the user's spelling would be
            // replaced by k=v.
            ini.writeString(lastSection, key, *present);
            EXPECT_EQ(ini.serialize(), row.data);
        }
    }
}

TEST(IniFile, ReadsValues)
{
    const struct
    {
        const char *name;
        QByteArray data;
        // No value means that the key was not found. That is different from an empty string, which
        // stands for a key with nothing after its equals sign, as in k= or k=''.
        std::optional<QString> expected;
    } rows[] = {
        {"plain key", "[Last]\r\nk=v\r\n", "v"},
        {"section name in other case", "[LAST]\r\nk=v\r\n", "v"},
        {"key in other case", "[Last]\r\nK=v\r\n", "v"},
        {"line split at its first equals sign", "[Last]\r\nk=a=b\r\n", "a=b"},
        {"blanks and control characters cut around names and values",
         "\t[ Last ]\x01\r\n \t k \x1f= \x01 v w\x7f \t\r\n", "v w\x7f"},
        {"empty value", "[Last]\r\nk=\r\n", ""},
        {"only blanks after the equals sign", "[Last]\r\nk= \t \r\n", ""},
        {"double quotes removed", "[Last]\r\nk=\"COM3\"\r\n", "COM3"},
        {"single quotes removed", "[Last]\r\nk='COM3'\r\n", "COM3"},
        {"quotes removed after the blanks are cut", "[Last]\r\nk = \"v\" \r\n", "v"},
        {"blanks inside quotes kept", "[Last]\r\nk=\" v \"\r\n", " v "},
        {"two quotes give an empty value", "[Last]\r\nk=''\r\n", ""},
        {"a lone quote stays", "[Last]\r\nk=\"\r\n", "\""},
        {"different quotes stay", "[Last]\r\nk=\"v'\r\n", "\"v'"},
        {"only one pair of quotes removed", "[Last]\r\nk=\"\"v\"\"\r\n", "\"v\""},
        {"UTF-8 value", "[Last]\r\nk=\xE9\xA0\xBB\xE7\x8E\x87\r\n", QStringLiteral("頻率")},
        {"byte-order mark before the section", "\xEF\xBB\xBF[Last]\r\nk=v\r\n", "v"},
        {"a second byte-order mark makes the header text",
         "\xEF\xBB\xBF\xEF\xBB\xBF[Last]\r\nk=v\r\n", std::nullopt},
        {"a byte-order mark starting a line inside the file is text",
         "[Last]\r\n\xEF\xBB\xBFk=v\r\n", std::nullopt},
        {"LF line ends", "[Last]\nk=v\n", "v"},
        {"CR line ends", "[Last]\rk=v\rx=1", "v"},
        {"empty lines inside the section", "[Last]\r\n\r\n\r\nk=v\r\n", "v"},
        {"first of repeated keys", "[Last]\r\nk=1\r\nk=2\r\n", "1"},
        {"repeated section read as one", "[Last]\r\na=1\r\n[Other]\r\n[last]\r\nk=2\r\n", "2"},
        {"key missing", "[Last]\r\nkk=v\r\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"key before the first section ignored", "k=v\r\n[Last]\r\n", std::nullopt},
        {"key of another section ignored", "[Other]\r\nk=v\r\n[Last]\r\n", std::nullopt},
        {"section name with a prefix is another section", "[LastX]\r\nk=v\r\n", std::nullopt},
        {"header with text after the bracket is no header", "[Last] x\r\nk=v\r\n", std::nullopt},
        {"comment line with semicolon is no key", "[Last]\r\n;k=v\r\n", std::nullopt},
        {"comment line with hash is no key", "[Last]\r\n#k=v\r\n", std::nullopt},
        {"line without equals sign is no key", "[Last]\r\nk\r\n", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IniFile::parse(row.data).value(lastSection, key), row.expected);
    }
}

TEST(IniFile, ReadsIntegersWithFallbackZero)
{
    // Not 0, so that a missing key, which gives the default, can be told from unreadable text,
    // which gives 0 whatever the default is.
    constexpr int32_t missing = 7;
    const struct
    {
        const char *name;
        QByteArray data;
        // The dollar sign starts a hexadecimal number: $1F is 1 * 16 + 15 = 31. 99999999999 does
        // not fit 32 bits and counts as no number.
        int32_t expected;
    } rows[] = {
        {"missing key gives the default", "[Last]\r\n", missing},
        {"decimal", "[Last]\r\nk=42\r\n", 42},
        {"negative", "[Last]\r\nk=-3\r\n", -3},
        {"hexadecimal prefix of the integer grammar", "[Last]\r\nk=$1F\r\n", 31},
        {"quoted number", "[Last]\r\nk=\"12\"\r\n", 12},
        {"text that is no number gives 0", "[Last]\r\nk=abc\r\n", 0},
        {"empty value gives 0", "[Last]\r\nk=\r\n", 0},
        {"number with trailing text gives 0", "[Last]\r\nk=12x\r\n", 0},
        {"out of range gives 0", "[Last]\r\nk=99999999999\r\n", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IniFile::parse(row.data).readInteger(lastSection, key, missing), row.expected);
    }
}

TEST(IniFile, WritesLineByLine)
{
    const struct
    {
        const char *name;
        QByteArray before;
        // As a caller passes it, before cleaning. Blanks and control characters at the ends go,
        // and a CR or LF inside becomes one blank each, which is why CR LF between a and b leaves
        // two.
        QString value;
        // A value with quotes at both ends gets a further pair, because reading removes one: "v"
        // is written as ""v"" and read back as "v".
        QByteArray after;
    } rows[] = {
        {"new file: the section without byte-order mark", "", "v", crlfLines({"[Last]", "k=v"})},
        {"value trimmed on writing", "", " \tv w\x01 ", crlfLines({"[Last]", "k=v w"})},
        {"empty value written as key and equals sign", "", "", crlfLines({"[Last]", "k="})},
        {"line break inside a value becomes a blank", "", "a\r\nb",
         crlfLines({"[Last]", "k=a  b"})},
        {"UTF-8 value", "", QStringLiteral("頻率"),
         crlfLines({"[Last]", "k=\xE9\xA0\xBB\xE7\x8E\x87"})},
        {"key updated in place, neighbours untouched", "[Last]\r\na=1\r\nk=old\r\nb=2\n", "v",
         "[Last]\r\na=1\r\nk=v\r\nb=2\n"},
        {"key in other case updated where it stands, its spelling kept",
         crlfLines({"[LAST]", "K=old", "x=1"}), "v", crlfLines({"[LAST]", "K=v", "x=1"})},
        {"equal value leaves the line as the user wrote it", "[Last]\n  k = \"v\" \n", "v",
         "[Last]\n  k = \"v\" \n"},
        {"rewritten line ends with CR LF", "[Last]\nk=old\nx=1\n", "v", "[Last]\nk=v\r\nx=1\n"},
        {"only the first of repeated keys updated", crlfLines({"[Last]", "k=1", "k=2"}), "v",
         crlfLines({"[Last]", "k=v", "k=2"})},
        {"new key after the last key of the section, before comments and blank line",
         crlfLines({"[Last]", "a=1", "; c", "garbage", "", "[Other]", "b=2"}), "v",
         crlfLines({"[Last]", "a=1", "k=v", "; c", "garbage", "", "[Other]", "b=2"})},
        {"new key right after the header of a section without keys",
         crlfLines({"[Last]", "", "[Other]"}), "v", crlfLines({"[Last]", "k=v", "", "[Other]"})},
        {"new key into the first of repeated sections",
         crlfLines({"[Last]", "a=1", "[Other]", "[Last]", "b=2"}), "v",
         crlfLines({"[Last]", "a=1", "k=v", "[Other]", "[Last]", "b=2"})},
        {"new section at the end, other sections untouched", crlfLines({"k=x", "[Other]", "k=x"}),
         "v", crlfLines({"k=x", "[Other]", "k=x", "[Last]", "k=v"})},
        {"last line without line end gets one before a new section", "[Other]\r\nx=1", "v",
         crlfLines({"[Other]", "x=1", "[Last]", "k=v"})},
        {"last line without line end gets one before a new key", "[Last]\r\na=1", "v",
         crlfLines({"[Last]", "a=1", "k=v"})},
        {"byte-order mark kept", "\xEF\xBB\xBF[Last]\r\n", "v",
         "\xEF\xBB\xBF" + crlfLines({"[Last]", "k=v"})},
        {"value in quotes of its own gets a further pair", "", "\"v\"",
         crlfLines({"[Last]", "k=\"\"v\"\""})},
        {"value in single quotes gets a pair of double quotes", "", "'v'",
         crlfLines({"[Last]", "k=\"'v'\""})},
        {"invalid UTF-8 in other lines kept", "\xff\xfe\r\n[Last]\r\nx=\xc3(\n", "v",
         "\xff\xfe\r\n[Last]\r\nx=\xc3(\nk=v\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        IniFile ini = IniFile::parse(row.before);
        // An existing key is changed on its own line. A new one goes after the last key of the
        // first section of that name, or after its header if it has no keys. Without the section,
        // header and key are added at the end of the file.
        ini.writeString(lastSection, key, row.value);
        EXPECT_EQ(ini.serialize(), row.after);
    }
}

TEST(IniFile, WritesIntegersAsDecimal)
{
    // Nothing is parsed, so the first write has to create the section. The second finds it and
    // puts its key after the first.
    IniFile ini;
    ini.writeInteger(lastSection, QStringLiteral("a"), -5);
    ini.writeInteger(lastSection, QStringLiteral("b"), 65535);
    EXPECT_EQ(ini.serialize(), crlfLines({"[Last]", "a=-5", "b=65535"}));
}

} // namespace
