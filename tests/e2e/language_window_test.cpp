// A Read in Traditional Chinese against the simulated device: the window's message speaks the
// language of the run (OSTREL_LANGUAGE=zh_TW), and the fields hold what the device holds.

#include "app/OstrelApplication.h"
#include "tests/devsim/DeviceWindowTest.h"
#include "utils/Language.h"

#include <gtest/gtest.h>

namespace {

using namespace DevsimTest;

class ChineseRead : public DeviceWindowTest<>
{
protected:
    static void SetUpTestSuite()
    {
        const QString language = Language::choose().language;
        ASSERT_EQ(language, "zh_TW");
        ASSERT_TRUE(
            Language::install(language, {QStringLiteral("engine"), QStringLiteral("window")})
                .isEmpty());
        OstrelApplication::useFontsFor(language);
    }
};

TEST_F(ChineseRead, TheMessageSpeaksTheLanguage)
{
    startDevice(deviceAt(19200, DeviceModel::Format::None8N1, 258, 5));
    const QStringList lines = window.press("btRead").split(u'\n');
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("讀取參數成功！"));
    // The values as the device gave them, in the language's sentence.
    for (const char *value : {"19200 8N1", "258", "415"})
        EXPECT_TRUE(lines[1].contains(QString::fromLatin1(value))) << lines[1].toStdString();
    EXPECT_NE(lines[1], QStringLiteral("19200 8N1, address 258, 415 MHz"));
    EXPECT_EQ(window.text("cbBaud"), "19200");
    EXPECT_EQ(window.text("edAddr"), "258");
    EXPECT_EQ(window.text("cbFreq"), "415");
}

} // namespace
