/*
 * Tests integer parsing, version cutting, file extensions, the serial port list and the trace
 * file. The first ones are mostly tables of inputs and expected results, run in a loop that names
 * the failing row. The trace tests share process-wide state: each starts the trace on a file in
 * its own temporary folder, logs through the Qt categories and reads the file back after stopping.
 * They also touch the message handler and the file size limit of the process, and put both back.
 */
#include "utils/AppVersion.h"
#include "utils/FileNames.h"
#include "utils/IntegerText.h"
#include "utils/SerialPorts.h"
#include "utils/Trace.h"

#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct IntCase
{
    const char *name;
    QString text;
    int32_t expected;
};

TEST(IntegerText, FollowsTheIntegerGrammar)
{
    // A rejected text gives 0, the same as a real zero, so callers cannot tell the two apart.
    // Prefixed numbers are read as 32-bit patterns: $FFFFFFFF is -1, while the decimal 2147483648
    // is out of range and gives 0. The sign goes before the prefix, so "-$10" is -16 and "$-1" is
    // rejected. The length limit counts leading zeros too: 254 zeros and a 9 pass, 255 zeros and a
    // 9 do not.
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

    // These literals are the program's own version and must change together with it.
    EXPECT_EQ(AppVersion::fileVersion(), "4.5.2.0");
    EXPECT_EQ(AppVersion::text(3), "4.5.2");
}

TEST(FileNames, ReplacesOnlyTheNamesExtension)
{
    EXPECT_EQ(withExtension("/opt/ostrel/ostrel-programmer", ".ini"),
              "/opt/ostrel/ostrel-programmer.ini");
    // The dot in the folder name must not be taken for the start of an extension; the file has
    // none, so the new one is added.
    EXPECT_EQ(withExtension("/opt/v4.5/ostrel-programmer", ".ini"),
              "/opt/v4.5/ostrel-programmer.ini");
    // A backslash ends a folder name as well, even where the system's separator is a slash.
    EXPECT_EQ(withExtension("C:\\v4.5\\Ostrel.exe", ".ini"), "C:\\v4.5\\Ostrel.ini");
    EXPECT_EQ(withExtension("/a/b.c.exe", ".log"), "/a/b.c.log");
}

TEST(SerialPorts, ListedWithWhatTheSystemKnows)
{
    // Filled beforehand to show that a successful call clears the error of an earlier one.
    QString error = "stale";
    const QList<SerialPortEntry> ports = availableSerialPorts(&error);
    EXPECT_TRUE(error.isEmpty());
    // The ports depend on the machine and there may be none, so only what holds for any entry is
    // checked here; the made-up entries below cover the texts.
    for (const SerialPortEntry &port : ports) {
        EXPECT_FALSE(port.name.isEmpty());
        EXPECT_TRUE(port.systemLocation.endsWith(port.name)) << port.systemLocation;
    }

    // What each port is comes first, then what the system knows of it.
    SerialPortEntry adapter;
    adapter.name = "ttyUSB3";
    adapter.description = "FT232R USB UART";
    adapter.manufacturer = "FTDI";
    adapter.serialNumber = "A10K3QZ";
    adapter.vendorId = 0x0403;
    adapter.productId = 0x6001;
    SerialPortEntry uart;
    // Only the name is set here and for rfcomm0 below, so the name alone makes one port built-in
    // and the other not.
    uart.name = "ttyAMA0";
    SerialPortEntry bluetooth;
    bluetooth.name = "rfcomm0";
    SerialPortEntry unnamedAdapter;
    unnamedAdapter.name = "ttyACM0";
    // A vendor without a product: enough to make it a USB adapter, but the details then leave the
    // ID out.
    unnamedAdapter.vendorId = 0x2341;
    const struct
    {
        const char *name;
        SerialPortEntry port;
        SerialPortEntry::Kind kind;
        const char *details;
    } rows[] = {
        {"a USB adapter with its maker and serial", adapter, SerialPortEntry::Kind::UsbAdapter,
         "USB adapter, FT232R USB UART, FTDI, serial A10K3QZ, ID 0403:6001"},
        {"a USB adapter the system knows little of", unnamedAdapter,
         SerialPortEntry::Kind::UsbAdapter, "USB adapter"},
        {"the machine's own UART", uart, SerialPortEntry::Kind::BuiltIn, "built-in serial port"},
        {"a port the system says nothing of", bluetooth, SerialPortEntry::Kind::Other, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.port.kind(), row.kind);
        EXPECT_EQ(row.port.details(), row.details);
    }
}

// What the trace wrote, without its line ends.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the one after the last line end, so the size is the number of
    // lines. A file that cannot be opened gives an empty list, which fails the size checks of the
    // callers.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Stopping in TearDown covers a test that an ASSERT leaves early; otherwise the trace would run on
// into the next test. It also comes before dir is destroyed and removes the folder.
class TraceTest : public ::testing::Test
{
protected:
    void TearDown() override { Trace::stop(); }
    QTemporaryDir dir;
};

TEST_F(TraceTest, LineCarriesTheTimeTheFreeHeapAndTheText)
{
    // Time with milliseconds, a number, a full-width colon, the text and one blank at the end. The
    // other trace tests match on that colon and blank to find where the text starts and ends.
    const QRegularExpression shape(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\d+：x $"));
    EXPECT_TRUE(shape.match(Trace::line("x")).hasMatch()) << Trace::line("x").toStdString();
    EXPECT_TRUE(Trace::line(QStringLiteral("第二")).endsWith(QStringLiteral("：第二 ")));
    const QString header = Trace::header("ostrel-cli", "4.5.2.0");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d "
                                                  "ostrel-cli 4\\.5\\.2\\.0 on .+, "))
                    .match(header)
                    .hasMatch())
        << header.toStdString();
    EXPECT_TRUE(header.contains(QSysInfo::kernelVersion())) << header.toStdString();
}

TEST_F(TraceTest, OnlyTheTraceCategoriesGoToTheFileOtherMessagesAsBefore)
{
    // Static because a lambda converts to a plain handler function only when it captures nothing;
    // cleared because it outlives one run of the test.
    static QStringList passedOn;
    passedOn.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { passedOn << text; });

    qCDebug(lcLink, "before the start");
    const QString path = dir.filePath("support.txt");
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("earlier\n");
    }
    ASSERT_TRUE(Trace::start(path, "utils_test").isNone());
    qCDebug(lcLink, "link");
    qCDebug(lcProgram, "program %d", 2);
    // Same category as the traced lines but a warning: it goes to the earlier handler and not into
    // the file.
    qCWarning(lcLink, "a warning of the link");
    qWarning("another message");
    // Kept open: the lines follow the file where it goes.
    const QString moved = dir.filePath("moved.txt");
    ASSERT_TRUE(QFile::rename(path, moved));
    qCDebug(lcLink, "after the move");
    Trace::stop();
    qCDebug(lcLink, "after the stop");
    qInstallMessageHandler(before);

    const QStringList lines = linesOf(moved);
    // The line that was there before, the header and three traced messages; those before the start
    // and after the stop are in neither the file nor passedOn.
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "earlier") << "appended to, never replaced";
    EXPECT_TRUE(lines[1].contains(" utils_test ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("：link ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith("：program 2 ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].endsWith("：after the move ")) << lines[4].toStdString();
    EXPECT_FALSE(QFile::exists(path)) << "the file is not opened again per line";
    EXPECT_EQ(passedOn, QStringList({"a warning of the link", "another message"}));
    EXPECT_TRUE(Trace::failure().isNone());
}

TEST_F(TraceTest, LinesOfSeveralThreadsStayWhole)
{
    const QString path = dir.filePath("threads.log");
    ASSERT_TRUE(Trace::start(path, "utils_test").isNone());
    constexpr int Threads = 4;
    constexpr int LinesEach = 300;
    // Long enough that pieces of two lines written at once would break the pattern below.
    const QString payload(200, u'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is copied because the loop changes it; payload may be a reference because the threads
        // are joined before it goes out of scope.
        threads.emplace_back([t, &payload] {
            for (int i = 0; i < LinesEach; ++i)
                qCDebug(lcLink, "%d %d %s", t, i, qUtf8Printable(payload));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    Trace::stop();

    // The first line is the header; 4 threads with 300 lines each leave 1200.
    const QStringList lines = linesOf(path).mid(1);
    ASSERT_EQ(lines.size(), Threads * LinesEach);
    std::array<int, Threads> next{};
    // The thread number is matched as one digit, so Threads can be at most 10.
    const QRegularExpression shape(QStringLiteral("：(\\d) (\\d+) x{200} $"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = shape.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int thread = match.captured(1).toInt();
        // Lines of different threads may mix in any order, but those of one thread must count 0,
        // 1, 2 and so on, so each thread has its own counter.
        EXPECT_EQ(match.captured(2).toInt(), next[thread]++) << "each thread's lines in order";
    }
}

// SIGXFSZ has to be ignored first: by default it ends the process at the first write past the
// limit, and the write would never return EFBIG.
TEST_F(TraceTest, AFailureLaterIsKeptOnceAndTheRestIsDropped)
{
    // A file size limit just above the first line: the next lines fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit before = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const QString path = dir.filePath("limited.log");
    ASSERT_TRUE(Trace::start(path, "utils_test").isNone());
    const qint64 headerSize = QFileInfo(path).size();
    // Only the soft limit is lowered; the hard one is kept, so the old value can be set again
    // without privileges.
    struct rlimit limited = before;
    // Ten bytes more than the header: the time at the start of a line already takes 12 characters,
    // so no line fits.
    limited.rlim_cur = rlim_t(headerSize + 10);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    qCDebug(lcLink, "too long for the limit");
    qCDebug(lcLink, "another");
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The limit is lifted by now and this write could succeed, so its absence shows that the trace
    // gave up at the first failure.
    qCDebug(lcLink, "after the failure");
    EXPECT_EQ(Trace::failure().kind, RegularFile::Problem::Kind::WriteFailed);
    EXPECT_EQ(Trace::failure().systemReason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    Trace::stop();
    // Ten bytes would still have fitted before the limit; a count of one shows that no such piece
    // was left after the header.
    EXPECT_EQ(linesOf(path).size(), 1) << "no line cut in half follows the failure";
}

} // namespace
