// The face each language is drawn with: the system's own face for the language's characters in
// their own shapes, found by name among the installed families, and one that has every character
// of the language's catalogues (a missing one would be searched for at every start, or drawn as
// a box).

#include "app/OstrelApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QXmlStreamReader>

namespace {

// The choice is tested on made-up family lists passed in as arguments, so these rows give the same
// answer whatever fonts the machine has; the two tests after it use the installed families
// instead.
TEST(LanguageFace, TheLanguagesOwnShapesFirst)
{
    const QStringList windows = {"Arial",
                                 "Arial Narrow",
                                 "Microsoft JhengHei UI",
                                 "Microsoft JhengHei",
                                 "Microsoft YaHei UI",
                                 "Microsoft YaHei",
                                 "PMingLiU",
                                 "SimSun"};
    // SC stands before TC here, so taking the first Chinese family in list order would give zh_TW
    // the wrong face: zh_TW must pass over "Noto Sans CJK SC" and answer "Noto Sans CJK TC".
    const QStringList noto = {"DejaVu Sans", "Liberation Sans Narrow", "Noto Sans CJK SC",
                              "Noto Sans CJK TC", "WenQuanYi Micro Hei"};
    // Shapes outrank both list order and style: zh_TW passes over the earlier WenQuanYi for "AR PL
    // UMing TW", while zh_CN takes WenQuanYi although "AR PL UMing CN" is there too.
    const QStringList wenQuanYiAndMing
        = {"Liberation Sans", "WenQuanYi Micro Hei", "AR PL UMing TW", "AR PL UMing CN"};
    const QStringList wenQuanYi = {"Liberation Sans", "WenQuanYi Micro Hei"};
    const QStringList latinOnly = {"DejaVu Sans", "Liberation Sans"};
    const struct
    {
        const char *name;
        QStringList families;
        // The face expected for zh_TW, and below it the one for zh_CN; an empty string means that
        // no family in the list is chosen.
        const char *taiwan;
        const char *mainland;
    } rows[] = {
        {"Windows: its two UI faces", windows, "Microsoft JhengHei UI", "Microsoft YaHei UI"},
        {"Noto CJK: TC and SC", noto, "Noto Sans CJK TC", "Noto Sans CJK SC"},
        {"Taiwanese shapes in a Ming face before mainland ones", wenQuanYiAndMing, "AR PL UMing TW",
         "WenQuanYi Micro Hei"},
        {"one face for both where there is one", wenQuanYi, "WenQuanYi Micro Hei",
         "WenQuanYi Micro Hei"},
        {"none: the design's faces, and Qt's own search", latinOnly, "", ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(OstrelApplication::chineseFace("zh_TW", row.families), row.taiwan) << row.name;
        EXPECT_EQ(OstrelApplication::chineseFace("zh_CN", row.families), row.mainland) << row.name;
        // English gets no Chinese face even from the lists that hold several.
        EXPECT_EQ(OstrelApplication::chineseFace("en", row.families), "") << row.name;
    }
}

// The characters of every translation of language's catalogues.
QString cataloguesText(const QString &language)
{
    QString text;
    const QDir folder(QStringLiteral(OSTREL_SOURCE_DIR "/translations"));
    for (const QString &name :
         folder.entryList({QStringLiteral("*_%1.ts").arg(language)}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // A catalogue that can't be opened adds nothing here; the caller's lower bound on the
        // text's size catches a folder that yields too little.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        // atEnd() is also true after an XML error, so a malformed file ends the loop with the text
        // read so far. IncludeChildElements is needed for plural translations, whose text sits in
        // child elements: the default treats a child element as an error.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"translation")
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return text;
}

TEST(LanguageFace, TheFaceChosenHereHasEveryCharacterOfTheCatalogues)
{
    for (const QString language : {QStringLiteral("zh_TW"), QStringLiteral("zh_CN")}) {
        const QString face = OstrelApplication::chineseFace(language, QFontDatabase::families());
        ASSERT_FALSE(face.isEmpty())
            << language.toStdString() << ": no face for it here; scripts/install-deps.sh "
            << "installs one";
        // Braces, because with parentheses this line would declare a function taking a QFont.
        const QFontMetrics metrics{QFont(face)};
        const QString text = cataloguesText(language);
        // Without this bound, an empty text would leave nothing missing and the test would pass
        // having checked no character.
        ASSERT_GT(text.size(), 10000) << language.toStdString();
        QString missing;
        // Whole code points, so that a character outside the basic plane is looked up once and not
        // as two surrogates.
        for (const char32_t c : text.toUcs4()) {
            // Line breaks, control and format characters have no shape of their own to draw, so a
            // face lacking them is not at fault.
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_Control || category == QChar::Separator_Line
                || category == QChar::Separator_Paragraph || category == QChar::Other_Format)
                continue;
            // Each missing character is listed once, however often the catalogues use it.
            if (!metrics.inFontUcs4(c) && !missing.contains(QString::fromUcs4(&c, 1)))
                missing += QString::fromUcs4(&c, 1);
        }
        EXPECT_TRUE(missing.isEmpty()) << language.toStdString() << ", " << face.toStdString()
                                       << ": " << missing.toStdString();
    }
}

// Where the system has a face with Taiwanese shapes, zh_TW is drawn with it, not with a
// mainland face that has the same characters.
TEST(LanguageFace, TraditionalChineseHereHasTaiwaneseShapes)
{
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Noto Sans CJK TC")))
        GTEST_SKIP() << "no Noto Sans CJK TC here (scripts/install-deps.sh installs it)";
    EXPECT_EQ(OstrelApplication::chineseFace(QStringLiteral("zh_TW"), families),
              QStringLiteral("Noto Sans CJK TC"));
}

} // namespace
