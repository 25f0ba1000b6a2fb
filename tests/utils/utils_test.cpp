#include "AppVersion.h"
#include "FileNames.h"
#include "IntegerText.h"
#include "SerialPorts.h"
#include "Trace.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct IntCase
{
    const char *name;
    QString text;
    int32_t expected;
};

TEST(IntegerText, FollowsTheIntegerGrammar)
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
        EXPECT_EQ(IntegerText::parse(c.text), c.expected)
            << c.name << ": \"" << c.text.toStdString() << '"';
}

struct VersionCase
{
    QString version;
    int parts;
    QString expected;
};

TEST(AppVersion, CutsByPartsOnly)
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
        EXPECT_EQ(AppVersion::cut(c.version, c.parts), c.expected)
            << c.version.toStdString() << " parts " << c.parts;

    EXPECT_EQ(AppVersion::fileVersion(), "4.5.2.0");
    EXPECT_EQ(AppVersion::text(3), "4.5.2");
}

TEST(FileNames, ReplacesOnlyTheNamesExtension)
{
    EXPECT_EQ(withExtension("/opt/ostrel/ostrel-programmer", ".ini"),
              "/opt/ostrel/ostrel-programmer.ini");
    EXPECT_EQ(withExtension("/opt/v4.5/ostrel-programmer", ".ini"),
              "/opt/v4.5/ostrel-programmer.ini");
    EXPECT_EQ(withExtension("C:\\v4.5\\Ostrel.exe", ".ini"), "C:\\v4.5\\Ostrel.ini");
    EXPECT_EQ(withExtension("/a/b.c.exe", ".log"), "/a/b.c.log");
}

TEST(SerialPorts, ListedWithWhatTheSystemKnows)
{
    QString error = "stale";
    const QList<SerialPortEntry> ports = availableSerialPorts(&error);
    EXPECT_TRUE(error.isEmpty());
    for (const SerialPortEntry &port : ports) {
        EXPECT_FALSE(port.name.isEmpty());
        EXPECT_TRUE(port.systemLocation.endsWith(port.name)) << port.systemLocation;
    }

    SerialPortEntry adapter;
    adapter.description = "FT232R USB UART";
    adapter.manufacturer = "FTDI";
    adapter.serialNumber = "A10K3QZ";
    adapter.vendorId = 0x0403;
    adapter.productId = 0x6001;
    EXPECT_EQ(adapter.details(), "FT232R USB UART, FTDI, serial A10K3QZ, USB 0403:6001");
    EXPECT_EQ(SerialPortEntry{}.details(), "");
}

class TraceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        trace.setMask(0);
        trace.setFileName({});
        trace.setErrorReporter({});
    }
    Trace &trace = Trace::instance();
    QTemporaryDir dir;
};

TEST_F(TraceTest, MaskZeroWritesNothingButRunsPendingEvents)
{
    trace.setFileName(dir.filePath("trace.log"));
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    trace.log(Trace::VersionLevel, "x");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(QFile::exists(dir.filePath("trace.log")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(TraceTest, FileBitAppendsOneLinePerEntry)
{
    trace.setMask(0x90);
    trace.setFileName(dir.filePath("sub/folder/trace.txt"));
    trace.log(16, "x");
    trace.log(32, "not recorded");
    trace.log(16, QStringLiteral("第二"));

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
    trace.setMask(0x90);
    trace.setFileName(dir.filePath("trace"));
    trace.log(16, "x", true);
    const QString expected
        = dir.filePath("trace-" + QDate::currentDate().toString("yyyyMMdd") + ".log");
    EXPECT_TRUE(QFile::exists(expected)) << expected.toStdString();
}

TEST_F(TraceTest, DefaultFileIsNamedAfterTheExecutable)
{
    EXPECT_EQ(trace.currentFileName(false),
              withExtension(QCoreApplication::applicationFilePath(), ".log"));
}

TEST_F(TraceTest, FileNamedByTheUserIsKeptAsGivenAndAppendedTo)
{
    const QString path = dir.filePath("support.txt");
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("earlier\n");
    }
    QString error;
    ASSERT_TRUE(trace.startToFile(path, &error)) << error;
    trace.record(Trace::LinkLevel, "link");
    trace.log(Trace::VersionLevel, "version");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_TRUE(lines[1].endsWith("：link "));
    EXPECT_TRUE(lines[2].endsWith("：version "));
    EXPECT_FALSE(QFile::exists(dir.filePath("support.log")));
}

TEST_F(TraceTest, UnwritableFileIsReportedOnceNotThrown)
{
    // A regular file where the folder should be cannot be created as a folder.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(Trace::appendToFile(dir.filePath("blocker/trace.log"), "x", &error));
    EXPECT_TRUE(error.contains("blocker")) << error;
    EXPECT_FALSE(trace.startToFile(dir.filePath("blocker/trace.log"), &error));

    QStringList reported;
    trace.setErrorReporter([&](const QString &message) { reported << message; });
    trace.setMask(0x90);
    trace.setFileName(dir.filePath("blocker/trace"));
    trace.log(16, "x");
    trace.log(16, "y");
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith("The trace cannot be written")) << reported[0];
}

} // namespace
