#include "uutils.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

struct IntCase
{
    const char *name;
    QString text;
    int32_t expected;
};

TEST(StrToIntDef0, FollowsTheIntegerGrammar)
{
    const IntCase cases[] = {
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"trailing blank rejects", "12 ", 0},
        {"fraction", "1.5", 0},
        {"sign after prefix", "$-1", 0},
        {"range belongs to the caller", "65536", 65536},
        {"dollar hex", "$1F", 31},
        {"0x hex", "0x1F", 31},
        {"0X hex", "0X1f", 31},
        {"x hex", "x1F", 31},
        {"X hex", "X1f", 31},
        {"binary", "%101", 5},
        {"octal", "&17", 15},
        {"octal rejects 8", "&18", 0},
        {"binary rejects 2", "%102", 0},
        {"negative hex", "-$10", -16},
        {"plus sign", "+7", 7},
        {"two signs", "--7", 0},
        {"sign alone", "-", 0},
        {"prefix alone", "$", 0},
        {"0x alone", "0x", 0},
        {"leading blanks", "  12", 12},
        {"leading tab", "\t12", 12},
        {"other leading white space", "\n12", 0},
        {"blank between sign and digits", "- 5", 0},
        {"leading zeros", "007", 7},
        {"decimal max", "2147483647", 2147483647},
        {"decimal min", "-2147483648", std::numeric_limits<int32_t>::min()},
        {"decimal beyond max", "2147483648", 0},
        {"decimal beyond min", "-2147483649", 0},
        {"far beyond 64 bits", "99999999999999999999999", 0},
        {"hex top bit is negative", "$FFFFFFFF", -1},
        {"hex 0x80000000", "$80000000", std::numeric_limits<int32_t>::min()},
        {"hex beyond 32 bits", "$100000000", 0},
        {"hex with many leading zeros", "$000000000000FF", 255},
        {"binary 32 bits", "%11111111111111111111111111111110", -2},
        {"non-ASCII digit", QStringLiteral("1٢"), 0},
        {"full-width digit", QStringLiteral("１"), 0},
        {"255 characters accepted", QString(254, u'0') + u'9', 9},
        {"256 characters rejected", QString(255, u'0') + u'9', 0},
        {"minus zero", "-0", 0},
    };
    for (const IntCase &c : cases)
        EXPECT_EQ(Utils.StrToIntDef0(c.text), c.expected)
            << c.name << ": \"" << c.text.toStdString() << '"';
}

TEST(IntToStrSafe, WritesPlainDecimal)
{
    EXPECT_EQ(Utils.IntToStrSafe(-5), "-5");
    EXPECT_EQ(Utils.IntToStrSafe(0), "0");
    EXPECT_EQ(Utils.IntToStrSafe(65535), "65535");
    EXPECT_EQ(Utils.IntToStrSafe(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(ByteSplit, TakesHighAndLowByte)
{
    EXPECT_EQ(Utils.HiByte(0x1234), 0x12);
    EXPECT_EQ(Utils.LoByte(0x1234), 0x34);
    EXPECT_EQ(Utils.HiByte(65535), 0xFF);
    EXPECT_EQ(Utils.LoByte(65535), 0xFF);
}

TEST(Iif, ChoosesByCondition)
{
    EXPECT_EQ(Utils.Iif<QString>(true, "E", "N"), "E");
    EXPECT_EQ(Utils.Iif<QString>(false, "E", "N"), "N");
}

struct VersionCase
{
    QString version;
    int parts;
    QString expected;
};

TEST(GetAppVersion, CutsByPartsOnly)
{
    const VersionCase cases[] = {
        {"4.5.2.0", 4, "4.5.2.0"},
        {"4.5.2.0", 5, "4.5.2.0"},
        {"4.5.2.0", 3, "4.5.2"},
        {"4.5.2.0", 2, "4.5"},
        {"4.5.2.0", 1, "4"},
        {"4.5.2.0", 0, "4"},
        {"4.5", 3, "4"},
        {"4.5", 2, ""},
        {"4", 3, ""},
        {"4", 1, ""},
        {"4", 4, "4"},
        {"", 3, ""},
    };
    for (const VersionCase &c : cases)
        EXPECT_EQ(TUtils::CutVersion(c.version, c.parts), c.expected)
            << c.version.toStdString() << " parts " << c.parts;

    EXPECT_EQ(TUtils::FileVersion(), "4.5.2.0");
    EXPECT_EQ(Utils.GetAppVersion(3), "4.5.2");
}

TEST(ChangeFileExt, ReplacesOnlyTheNamesExtension)
{
    EXPECT_EQ(ChangeFileExt("/opt/ostrel/ostrel-programmer", ".ini"),
              "/opt/ostrel/ostrel-programmer.ini");
    EXPECT_EQ(ChangeFileExt("/opt/v4.5/ostrel-programmer", ".ini"),
              "/opt/v4.5/ostrel-programmer.ini");
    EXPECT_EQ(ChangeFileExt("C:\\v4.5\\Ostrel.exe", ".ini"), "C:\\v4.5\\Ostrel.ini");
    EXPECT_EQ(ChangeFileExt("/a/b.c.exe", ".log"), "/a/b.c.log");
}

TEST(ListComPorts, ReplacesTheListAndCountsIt)
{
    QStringList list{"stale entry"};
    const int count = Utils.ListComPorts(list);
    EXPECT_EQ(count, list.size());
    EXPECT_FALSE(list.contains("stale entry"));
}

class TraceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Utils.Flags = 0;
        Utils.LogFile.clear();
        Utils.setMainForm(nullptr);
    }
    QTemporaryDir dir;
};

TEST_F(TraceTest, MaskZeroWritesNothingButRunsPendingEvents)
{
    Utils.LogFile = dir.filePath("trace.log");
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    Utils.Log(16, "x", false);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(QFile::exists(dir.filePath("trace.log")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(TraceTest, FileBitAppendsOneLinePerEntry)
{
    Utils.Flags = 0x90;
    Utils.LogFile = dir.filePath("sub/folder/trace.txt");
    Utils.Log(16, "x", false);
    Utils.Log(32, "not recorded", false);
    Utils.Log(16, QStringLiteral("第二"), false);

    QFile file(dir.filePath("sub/folder/trace.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    const QRegularExpression shape(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\d+：x $"));
    EXPECT_TRUE(shape.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("：第二 "))) << lines[1].toStdString();
}

TEST_F(TraceTest, PerDayFileCarriesTheDate)
{
    Utils.Flags = 0x90;
    Utils.LogFile = dir.filePath("trace");
    Utils.Log(16, "x", true);
    const QString expected
        = dir.filePath("trace-" + QDate::currentDate().toString("yyyyMMdd") + ".log");
    EXPECT_TRUE(QFile::exists(expected)) << expected.toStdString();
}

TEST_F(TraceTest, DefaultFileIsNamedAfterTheExecutable)
{
    EXPECT_EQ(Utils.TraceFileName(false),
              ChangeFileExt(QCoreApplication::applicationFilePath(), ".log"));
}

TEST_F(TraceTest, UnwritableFileRaises)
{
    // A regular file where the folder should be cannot be created as a folder.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(Utils.AppendToFile(dir.filePath("blocker/trace.log"), "x"), EInOutError);
}

TEST_F(TraceTest, StatusBarGetsPanelFourOrItsSingleLine)
{
    QWidget form;
    auto *fourPanels = new QStatusBar(&form);
    auto *fivePanels = new QStatusBar(&form);
    QList<QLabel *> panels;
    for (int i = 0; i < 4; ++i)
        fourPanels->addWidget(new QLabel);
    for (int i = 0; i < 5; ++i) {
        panels.append(new QLabel);
        fivePanels->addWidget(panels.last());
    }
    Utils.setMainForm(&form);
    Utils.Flags = 0x110;
    Utils.Log(16, "echo", false);

    EXPECT_EQ(fourPanels->currentMessage(), "echo");
    EXPECT_EQ(panels[4]->text(), "echo");
    EXPECT_TRUE(fivePanels->currentMessage().isEmpty());
}

} // namespace
