// Which language the programs speak: from the user's, or from --language and OSTREL_LANGUAGE.

#include "utils/Language.h"

#include <gtest/gtest.h>

namespace {

// normalized() is expected to drop what follows the dot or the @ and to tell the two Chinese
// catalogues apart by script or region: Hant, TW, HK and MO lead to zh_TW, while Hans, CN and a
// bare zh lead to zh_CN. So zh_MO.UTF-8@euro ends as zh_TW. A well-formed code without a
// catalogue, such as de_DE, keeps its name here; falling back from it is left to choose().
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

// Both spellings count: the value as the next argument, or after an equals sign. A bare -- ends
// the options, so in the last row --language and zh_TW are ordinary arguments and choose nothing.
TEST(Language, TheOptionIsFoundWhereverItStands)
{
    const struct
    {
        // The whole command line, with the program's name as its first entry.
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

// The language spoken for each setting of the user's variables and the two overrides: gettext's
// order for the user's own (LANGUAGE's list first, except under a C locale), --language over
// OSTREL_LANGUAGE over them, and a code that names no language there is refused, never taken for
// English.
TEST(Language, TheChoiceOfEveryVariable)
{
    using Given = Language::Choice::Given;
    // The order must match the columns of environment below: the loop pairs the two arrays by
    // index, so moving a name here alone would set the rows' values under the wrong variables.
    const char *const variables[]
        = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "OSTREL_LANGUAGE"};
    const struct
    {
        const char *name;
        // LANGUAGE, LC_ALL, LC_MESSAGES, LANG, OSTREL_LANGUAGE; nullptr: not set.
        const char *environment[5];
        // Handed to choose() as the text of --language, whereas the variables reach it through the
        // process environment.
        const char *option;
        // The language spoken in the end, also after a refusal. The fallback is then the user's
        // own locale, not the next override: with --language tw, OSTREL_LANGUAGE=zh_TW and
        // LANG=zh_CN.UTF-8 it is zh_CN.
        const char *expected;
        // Option or Variable names the override whose code was turned down. System is also what a
        // row expects when nothing was refused, even if an override decided the language.
        Given refusedFrom;
    } rows[] = {
        // clang-format off
        {"Traditional from LANG", {nullptr, nullptr, nullptr, "zh_TW.UTF-8", nullptr}, "", "zh_TW", Given::System},
        {"Simplified from LANG", {nullptr, nullptr, nullptr, "zh_CN.UTF-8", nullptr}, "", "zh_CN", Given::System},
        {"a language without a catalogue is English", {nullptr, nullptr, nullptr, "de_DE.UTF-8", nullptr}, "", "en", Given::System},
        {"nothing set is C", {nullptr, nullptr, nullptr, nullptr, nullptr}, "", "en", Given::System},
        {"LC_ALL before LANG", {nullptr, "zh_CN.UTF-8", nullptr, "zh_TW.UTF-8", nullptr}, "", "zh_CN", Given::System},
        {"LC_MESSAGES before LANG", {nullptr, nullptr, "zh_TW.UTF-8", "zh_CN.UTF-8", nullptr}, "", "zh_TW", Given::System},
        {"LC_ALL before LC_MESSAGES", {nullptr, "zh_TW.UTF-8", "zh_CN.UTF-8", nullptr, nullptr}, "", "zh_TW", Given::System},
        {"LANGUAGE before the locale", {"zh_TW", nullptr, nullptr, "en_US.UTF-8", nullptr}, "", "zh_TW", Given::System},
        {"LANGUAGE's first with a catalogue", {"de:zh_CN:zh_TW", nullptr, nullptr, "en_US.UTF-8", nullptr}, "", "zh_CN", Given::System},
        {"LC_ALL=C is English whatever LANGUAGE says", {"zh_TW", "C", nullptr, "zh_CN.UTF-8", nullptr}, "", "en", Given::System},
        {"LC_MESSAGES=POSIX is English whatever LANGUAGE says", {"zh_TW", nullptr, "POSIX", "zh_CN.UTF-8", nullptr}, "", "en", Given::System},
        {"LANG=C is English whatever LANGUAGE says", {"zh_CN", nullptr, nullptr, "C", nullptr}, "", "en", Given::System},
        {"C.UTF-8 is a locale of its own: LANGUAGE counts", {"zh_TW", "C.UTF-8", nullptr, nullptr, nullptr}, "", "zh_TW", Given::System},
        {"OSTREL_LANGUAGE over the locale", {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "en"}, "", "en", Given::System},
        {"--language over OSTREL_LANGUAGE", {nullptr, nullptr, nullptr, "C", "zh_TW"}, "zh_CN", "zh_CN", Given::System},
        {"--language C is English", {nullptr, nullptr, nullptr, "zh_TW.UTF-8", nullptr}, "C", "en", Given::System},
        {"--language tw is refused; the locale's is spoken", {nullptr, nullptr, nullptr, "zh_TW.UTF-8", nullptr}, "tw", "zh_TW", Given::Option},
        {"--language without a catalogue is refused", {nullptr, nullptr, nullptr, "C", nullptr}, "de_DE", "en", Given::Option},
        {"OSTREL_LANGUAGE=bogus is refused; LANG's is spoken", {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "bogus"}, "", "zh_CN", Given::Variable},
        {"a refused --language, then OSTREL_LANGUAGE is not looked at", {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh_TW"}, "tw", "zh_CN", Given::Option},
        // clang-format on
    };
    for (const auto &row : rows) {
        // All five are set or unset for each row, so that neither the row before nor the shell
        // running the tests has a say. This must come before choose(), which looks at the
        // environment as it stands at the call.
        for (int i = 0; i < 5; ++i) {
            if (row.environment[i])
                qputenv(variables[i], row.environment[i]);
            else
                qunsetenv(variables[i]);
        }
        const Language::Choice choice = Language::choose(QString::fromUtf8(row.option));
        EXPECT_EQ(choice.language, QString::fromUtf8(row.expected)) << row.name;
        EXPECT_EQ(choice.refusedFrom, row.refusedFrom) << row.name;
        // A refusal must bring along the text it turned down; for the other rows that field is
        // left unchecked.
        if (row.refusedFrom != Given::System)
            EXPECT_FALSE(choice.refused.isEmpty()) << row.name;
    }
    // The environment belongs to the whole process: left set, the last row's values would steer a
    // later test that calls choose().
    for (const char *variable : variables)
        qunsetenv(variable);
}

// The lists are compared entry by entry, so a change of order fails here just as a missing
// language does.
TEST(Language, TheLanguagesThereAreArePutTraditionalFirst)
{
    EXPECT_EQ(Language::available(), (QStringList{"zh_TW", "zh_CN", "en"}));
}

} // namespace
