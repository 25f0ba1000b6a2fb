/*
 * Exercises TBlockSerial against a simulated device: settings and frames sent, waiting, exact
 * receives, names that open or are refused, and the discarding of queued input. The SerialTest
 * fixture starts a simulator for each test and openAtDevice returns a port opened and configured
 * to match it. The receive limit belongs to the object instead of being passed with each call, and
 * lastFailure covers failed opens as well as failed receives, so it has to be read right after the
 * call it concerns.
 */
#include "DevsimTestSupport.h"
#include "TBlockSerial.h"
#include "frames.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DevsimTest;
using Failure = TBlockSerial::Failure;

namespace {

// Short limits so that a cut-off frame costs a moment instead of half a minute.
constexpr int ShortReceiveMs = 300;
// The time spent watching for something that must not come. A passing test waits it out in full.
constexpr int QuietMs = 200;
// A wait that must end at once; it is long so that ending "at once" is plain to see.
constexpr int LongWaitMs = 20000;

// One whole six-byte reply, as the simulator gives it in its ordinary mode. Tests also inject it
// by hand and cut their expected results from it.
const QByteArray replyOfDevice = bytes("D451010205A5");

class SerialTest : public ::testing::Test
{
protected:
    // When either condition fails, googletest skips the test body, so nothing runs without a
    // started device.
    void SetUp() override
    {
        ASSERT_TRUE(parityPreloadActive());
        ASSERT_TRUE(started(device));
    }

    // Turns a format text such as "8E1" into the separate arguments configure takes. Only the
    // parity is read from the text; data and stop bits are the fixed ones from Frames.
    void configureAt(TBlockSerial &serial, int baud, const QString &format)
    {
        serial.configure(baud, Frames::DataBits, Frames::parityFor(format), Frames::StopBits, false,
                         false);
    }

    // Opened and set to the device's own line, as a read that found it would be.
    std::unique_ptr<TBlockSerial> openAtDevice()
    {
        // The port is returned even if the open failed, so a test that depends on it has to check
        // isOpen or notice the missing bytes.
        auto serial = std::make_unique<TBlockSerial>();
        serial->open(device.portPath());
        configureAt(*serial, device.settings().baud, device.settings().format);
        return serial;
    }

    // New for each test, but shared by the rows within one, which is why loops reset the mode or
    // clear the frames.
    Devsim::DeviceSimulator device{deviceAt(19200, Devsim::Format8N1)};
};

TEST_F(SerialTest, ConfigureAndSendArriveUnderThoseSettings)
{
    // One open port configured again and again, as the read scan does.
    const struct
    {
        int baud;
        const char *format;
    } rows[] = {{9600, "8E1"},  {9600, "8N1"},  {19200, "8E1"}, {19200, "8N1"},
                {38400, "8E1"}, {38400, "8N1"}, {9600, "8E1"}};

    // A single object serves all the rows, so each configure has to replace the settings of the
    // one before. The last row returns to the first row's settings.
    TBlockSerial serial;
    serial.open(device.portPath());
    ASSERT_TRUE(serial.isOpen()) << serial.openFailureDescription().toStdString();
    int sent = 0;
    for (const auto &row : rows) {
        const QString format = QString::fromLatin1(row.format);
        configureAt(serial, row.baud, format);
        EXPECT_EQ(serial.send(Frames::readRequest()), Frames::ReadRequestLength);
        ++sent;
        ASSERT_TRUE(device.waitForFrames(sent, PatienceMs)) << row.baud << " " << row.format;
        // Recorded frames are not cleared between rows; after the second send, sent is 2 and this
        // row's frame is at index 1.
        const Devsim::FrameRecord frame = device.frames().at(sent - 1);
        EXPECT_EQ(frame.bytes, Frames::readRequest());
        EXPECT_EQ(frame.line, (Devsim::LineSettings{row.baud, format}))
            << "sent at " << row.baud << " " << row.format << ", arrived at "
            << frame.line.text().toStdString();
    }
}

TEST_F(SerialTest, WaitForInput)
{
    const struct
    {
        const char *name;
        // Void functions, as the ASSERT macros inside them require. A fatal failure ends the
        // function but not the loop.
        std::function<void(Devsim::DeviceSimulator &, TBlockSerial &)> act;
        bool expected;
    } rows[] = {
        {"nothing comes", [](auto &, auto &) {}, false},
        {"bytes already waiting",
         [](Devsim::DeviceSimulator &device, TBlockSerial &) {
             device.inject(replyOfDevice);
             // Makes sure the bytes are queued before the wait starts, which sets this row apart
             // from the one where a byte arrives later.
             ASSERT_TRUE(waitUntil([&] { return device.queuedTowardProgram() > 0; }));
         },
         true},
        {"a byte arrives while waiting",
         [](Devsim::DeviceSimulator &device, TBlockSerial &serial) {
             device.setMode(*Devsim::Mode::parse(QStringLiteral("late=100")));
             serial.send(Frames::readRequest());
         },
         true},
    };
    for (const auto &row : rows) {
        device.setMode({});
        auto serial = openAtDevice();
        row.act(device, *serial);
        // The row that expects nothing runs to its limit and so gets the short one; the others end
        // when input is there.
        EXPECT_EQ(serial->waitForInput(row.expected ? PatienceMs : QuietMs), row.expected)
            << row.name;
    }
}

TEST_F(SerialTest, ReceiveTakesExactlyTheCountAndKeepsTheRest)
{
    const QByteArray burst = replyOfDevice + bytes("D45100070105") + bytes("0102");
    const struct
    {
        const char *name;
        // The second row cuts the fourteen bytes at offsets 2 and 9, while the replies end at 6
        // and 12, so both reply boundaries lie inside a piece.
        QList<std::pair<QByteArray, int>> pieces; // bytes and their delay
    } rows[] = {
        {"all in one burst", {{burst, 0}}},
        {"in pieces", {{burst.left(2), 0}, {burst.mid(2, 7), 50}, {burst.mid(9), 100}}},
    };
    for (const auto &row : rows) {
        auto serial = openAtDevice();
        for (const auto &[piece, delayMs] : row.pieces)
            device.inject(piece, delayMs);
        // The calls build on each other: what the first leaves over, the second must begin with.
        EXPECT_EQ(serial->receive(Frames::ReplyLength), burst.left(6)) << row.name;
        EXPECT_EQ(serial->receive(Frames::ReplyLength), burst.mid(6, 6)) << row.name;
        EXPECT_EQ(serial->receive(2), burst.mid(12)) << row.name;
    }
}

TEST_F(SerialTest, ReceiveGivesUpOnACutOffReply)
{
    device.setMode(*Devsim::Mode::parse(QStringLiteral("short")));
    auto serial = openAtDevice();
    // Has to be set before the receive, which takes no limit of its own.
    serial->setReceiveTimeout(ShortReceiveMs);
    serial->send(Frames::readRequest());

    // The three bytes that arrived are returned, so a short result, and not only an empty one,
    // means the reply is incomplete.
    EXPECT_EQ(serial->receive(Frames::ReplyLength), replyOfDevice.left(3));
    // A timeout has no kind of its own here and is reported as Other; the port stays open, which
    // tells it from a port that is gone.
    EXPECT_EQ(serial->lastFailure(), Failure::Other);
    EXPECT_TRUE(serial->isOpen());

    // The port is still good for the next frame.
    device.inject(replyOfDevice);
    EXPECT_EQ(serial->receive(Frames::ReplyLength), replyOfDevice);
}

TEST_F(SerialTest, ClosedObjectSendsNothingAndDoesNotWait)
{
    const struct
    {
        const char *name;
        const char *portName; // null: never opened
    } rows[] = {{"never opened", nullptr}, {"open failed", "COM1"}};
    for (const auto &row : rows) {
        TBlockSerial serial;
        EXPECT_EQ(serial.Tag, 0) << row.name;
        if (row.portName)
            serial.open(QString::fromLatin1(row.portName));
        ASSERT_FALSE(serial.isOpen()) << row.name;

        configureAt(serial, 9600, Devsim::Format8E1);
        EXPECT_EQ(serial.send(Frames::readRequest()), 0) << row.name;
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(serial.waitForInput(LongWaitMs)) << row.name;
        EXPECT_TRUE(serial.receive(Frames::ReplyLength).isEmpty()) << row.name;
        // A full waitForInput would last 20000 ms, well over the bound of 10000 ms.
        EXPECT_LT(elapsed.elapsed(), LongWaitMs / 2) << row.name << ": it waited";
    }
    EXPECT_FALSE(device.waitForFrames(1, QuietMs)) << "bytes reached the device";
}

TEST_F(SerialTest, PortNames)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString linkPath = scratch.filePath(QStringLiteral("ttyDEV"));
    ASSERT_TRUE(QFile::link(device.portPath(), linkPath));
    // For a path such as /dev/pts/3 this is pts/3. It is expected to open, because a name that is
    // not an absolute path is looked up under /dev even when it contains a slash.
    const QString underDev = device.portPath().mid(QStringLiteral("/dev/").size());

    const struct
    {
        const char *name;
        QString portName;
        // The path devicePath must report, also after a refusal. A link keeps its own name, and an
        // empty name yields the bare "/dev/", which counts as NotFound.
        QString devicePath;
        Failure failure; // None: opens
    } rows[] = {
        {"path", device.portPath(), device.portPath(), Failure::None},
        {"name under /dev", underDev, device.portPath(), Failure::None},
        {"link to the port", linkPath, linkPath, Failure::None},
        {"bare name of a port that is not there", QStringLiteral("COM1"),
         QStringLiteral("/dev/COM1"), Failure::NotFound},
        {"missing path", scratch.filePath(QStringLiteral("none")),
         scratch.filePath(QStringLiteral("none")), Failure::NotFound},
        {"empty name", QString(), QStringLiteral("/dev/"), Failure::NotFound},
        {"directory", scratch.path(), scratch.path(), Failure::NotATerminal},
        {"device that is not a terminal", QStringLiteral("/dev/null"), QStringLiteral("/dev/null"),
         Failure::NotATerminal},
    };
    for (const auto &row : rows) {
        TBlockSerial serial;
        serial.open(row.portName);
        EXPECT_EQ(serial.isOpen(), row.failure == Failure::None) << row.name;
        EXPECT_EQ(serial.devicePath(), row.devicePath) << row.name;
        if (row.failure == Failure::None) {
            EXPECT_TRUE(serial.openFailureDescription().isEmpty()) << row.name;
            continue;
        }
        EXPECT_EQ(serial.lastFailure(), row.failure) << row.name;
        // An empty field names no port, so the operator is told that instead of a bare folder.
        const QString expected
            = row.portName.isEmpty() ? QStringLiteral("No serial port is given.") : row.devicePath;
        EXPECT_TRUE(serial.openFailureDescription().contains(expected))
            << row.name << ": " << serial.openFailureDescription().toStdString();
        EXPECT_FALSE(serial.lastErrorText().isEmpty()) << row.name;
    }
}

TEST_F(SerialTest, RegularFileIsRefusedAndLeftAlone)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("ttyUSB0"));
    const QByteArray content("settings the operator keeps\n");
    const QDateTime modified(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set in a second opening, after the content has been written and closed, so that the
        // write cannot move the time again.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    {
        // Destroyed at the end of this scope, so the checks on the file also cover what closing
        // the port does.
        TBlockSerial serial;
        serial.open(path);
        EXPECT_FALSE(serial.isOpen());
        EXPECT_EQ(serial.lastFailure(), Failure::NotATerminal);
        serial.configure(9600, 8, 'E', 1, false, false);
        serial.send(Frames::readRequest());
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

TEST_F(SerialTest, SecondOpenerIsRefused)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString linkPath = scratch.filePath(QStringLiteral("ttyDEV"));
    ASSERT_TRUE(QFile::link(device.portPath(), linkPath));

    const struct
    {
        const char *name;
        // The link leads to the same terminal under another name, so the refusal may not rest on
        // comparing names.
        QString secondName;
    } rows[] = {{"same name", device.portPath()}, {"through a link", linkPath}};
    for (const auto &row : rows) {
        device.clearFrames();
        {
            // Both ports go out of scope together, which frees the terminal for the opener that
            // follows.
            auto first = openAtDevice();
            ASSERT_TRUE(first->isOpen()) << row.name;

            TBlockSerial second;
            second.open(row.secondName);
            EXPECT_FALSE(second.isOpen()) << row.name;
            EXPECT_EQ(second.lastFailure(), Failure::Busy) << row.name;
            EXPECT_TRUE(second.openFailureDescription().contains(QStringLiteral("in use")))
                << row.name << ": " << second.openFailureDescription().toStdString();

            // The refusal leaves the first opener's line alone.
            first->send(Frames::readRequest());
            // The first port must still reach the device and get its answer after the second has
            // been turned away, so a refused open may not disturb settings or queues.
            EXPECT_TRUE(device.waitForFrames(1, PatienceMs)) << row.name;
            EXPECT_EQ(first->receive(Frames::ReplyLength), replyOfDevice) << row.name;
        }
        // Freeing the first lets the next one in.
        TBlockSerial next;
        next.open(row.secondName);
        EXPECT_TRUE(next.isOpen())
            << row.name << ": " << next.openFailureDescription().toStdString();
    }
}

TEST_F(SerialTest, QueuedInputIsDiscarded)
{
    const QByteArray stale = bytes("D45100000000");
    const auto queueStale = [&] {
        device.inject(stale);
        // Comparing with the full size makes sure no stale byte arrives after the open has emptied
        // the queue.
        return waitUntil([&] { return device.queuedTowardProgram() == stale.size(); });
    };

    // Bytes that wait before the port is opened never reach the program.
    ASSERT_TRUE(queueStale());
    auto serial = openAtDevice();
    EXPECT_EQ(device.queuedTowardProgram(), 0) << "open kept stale input";
    EXPECT_FALSE(serial->waitForInput(QuietMs)) << "open kept stale input";

    // Freeing the port drops what the program did not read.
    ASSERT_TRUE(queueStale());
    // Destroying the object frees the port, and the six unread bytes must go with it so that the
    // next opener does not take them for a reply.
    serial.reset();
    EXPECT_EQ(device.queuedTowardProgram(), 0) << "free kept unread input";
}

} // namespace
