// Which language the programs speak: from the user's, or from --language and OSTREL_LANGUAGE.

#include "utils/Language.h"

#include <gtest/gtest.h>

namespace {

TEST(Language, CodesAsUsersWriteThemNameOurCatalogues)
{
    const struct
    {
        const char *code;
        const char *expected;
    } rows[] = {
        {"zh_TW", "zh_TW"},
        {"zh_TW.UTF-8", "zh_TW"},
        {"zh-Hant-TW", "zh_TW"},
        {"zh_HK", "zh_TW"},
        {"zh-Hant", "zh_TW"},
        {"zh_MO.UTF-8@euro", "zh_TW"},
        {"zh_CN", "zh_CN"},
        {"zh_CN.GB18030", "zh_CN"},
        {"zh-Hans-SG", "zh_CN"},
        {"zh", "zh_CN"},
        {"en_GB.UTF-8", "en"},
        {"en", "en"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"de_DE", "de_DE"},
        {"", ""},
        {"../../etc/passwd", ""},
        {"zh_TW ; rm -rf", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Language::normalized(QString::fromUtf8(row.code)),
                  QString::fromUtf8(row.expected))
            << row.code;
}

TEST(Language, TheOptionIsFoundWhereverItStands)
{
    const struct
    {
        QStringList arguments;
        const char *expected;
    } rows[] = {
        {{"ostrel-cli", "read", "--language", "zh_CN", "--port", "x"}, "zh_CN"},
        {{"ostrel-cli", "--language=zh_TW", "read"}, "zh_TW"},
        {{"ostrel-cli", "read", "--port", "x"}, ""},
        {{"ostrel-cli", "read", "--", "--language", "zh_TW"}, ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Language::fromArguments(row.arguments), QString::fromUtf8(row.expected))
            << row.arguments.join(u' ').toStdString();
}

TEST(Language, EnglishWithoutACatalogueAndTheOverrideFirst)
{
    qputenv("OSTREL_LANGUAGE", "zh_TW");
    EXPECT_EQ(Language::choose(), "zh_TW");
    // An override on the command line wins over the variable.
    EXPECT_EQ(Language::choose(QStringLiteral("zh_CN")), "zh_CN");
    EXPECT_EQ(Language::choose(QStringLiteral("en")), "en");
    // A language without a catalogue is spoken in English.
    EXPECT_EQ(Language::choose(QStringLiteral("de_DE")), "en");
    qputenv("OSTREL_LANGUAGE", "C");
    EXPECT_EQ(Language::choose(), "en");
    qunsetenv("OSTREL_LANGUAGE");
}

} // namespace
