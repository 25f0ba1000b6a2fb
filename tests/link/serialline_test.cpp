/*
 * Runs a real SerialLine against a simulated device on a terminal port, and against plain files,
 * lock files and other processes, to pin down opening, configuring, sending, receiving and
 * closing. Each test gets its own simulator at 19200 8N1, and the helper that opens the port sets
 * the line to match, so that requests are answered. The test drives the line, and the simulator
 * reports the frames and line settings that reached it. A refused open is judged by its kind and
 * mostly also by the sentence made from it. Where another program must hold the port, a real
 * process is started and polled for before the line is tried.
 */
#include "link/EngineText.h"
#include "link/Frames.h"
#include "link/PortDiagnosis.h"
#include "link/PortLock.h"
#include "link/SerialLine.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DevsimTestSupport.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace DevsimTest;
using Failure = OpenFailure::Kind;

// GoogleTest finds this by argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stay outside it. A lock with empty set and an age of 37 prints as
// its path followed by "(empty, 37 s)".
void PrintTo(const StaleLock &lock, std::ostream *out)
{
    *out << lock.path.toStdString() << (lock.empty ? " (empty, " : " (names nobody, ")
         << lock.ageSeconds << " s)";
}

// The sentence a front end shows for the line's failed open.
QString described(const SerialLine &serial)
{
    // The address is rebuilt from the path the line settled on, not from the text the test passed
    // in, so blanks around a name are gone from the sentence. A line that did open gives an empty
    // text.
    return EngineText::openFailure(serial.openFailure(), PortAddress::parse(serial.portPath()));
}

namespace {

// The limit a receive is given for a frame cut off: a moment, not the patience of a frame that
// is coming.
constexpr int ShortReceiveMs = 300;
// How long silence must last to count as nothing coming. A passing check spends this whole time,
// so it is kept short.
constexpr int QuietMs = 200;
// A wait that must end at once; it is long so that ending "at once" is plain to see.
constexpr int LongWaitMs = 20000;

// One whole reply, six bytes. It has to equal what the simulator answers under the fixture's
// settings, since tests compare it with real answers as well as injecting it.
const QByteArray replyOfDevice = bytes("D451010205A5");

class SerialTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a device
    // that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(parityPreloadActive());
        ASSERT_TRUE(started(device));
    }

    // Opened and set to the device's own line, as a read that found it would be.
    std::unique_ptr<SerialLine> openAtDevice()
    {
        // The result of open is not checked here; a test that depends on it checks isOpen() or
        // what follows. The pointer lets a test close the port early by resetting it.
        auto serial = std::make_unique<SerialLine>();
        serial->open(device.portPath());
        serial->configure(device.settings().line);
        return serial;
    }

    // Built with the fixture but started only in SetUp. It outlives the lines local to a test
    // body, so those close while the device is still there.
    Devsim::DeviceSimulator device{deviceAt(19200, DeviceModel::Format::None8N1)};
};

TEST_F(SerialTest, ConfigureAndSendArriveUnderThoseSettings)
{
    // One open port configured again and again, as the read scan does.
    const struct
    {
        // The format changes at every step and the speed at every second one, and the last row
        // returns to the first setting, so a setting left over from the row before would show.
        int baud;
        const char *format;
    } rows[] = {{9600, "8E1"},  {9600, "8N1"},  {19200, "8E1"}, {19200, "8N1"},
                {38400, "8E1"}, {38400, "8N1"}, {9600, "8E1"}};

    // Opened once, outside the loop: the rows test reconfiguring an open port, not opening it with
    // other settings.
    SerialLine serial;
    serial.open(device.portPath());
    ASSERT_TRUE(serial.isOpen()) << described(serial).toStdString();
    int sent = 0;
    for (const auto &row : rows) {
        const QString format = QString::fromLatin1(row.format);
        serial.configure({row.baud, *DeviceModel::formatFromText(format)});
        EXPECT_EQ(serial.send(Frames::readRequest()), Frames::ReadRequestLength);
        ++sent;
        // The wait takes a running total because the frames are not cleared between rows: the
        // third row waits for 3 frames and then looks at index 2.
        ASSERT_TRUE(device.waitForFrames(sent, PatienceMs)) << row.baud << " " << row.format;
        const Devsim::FrameRecord frame = device.frames().at(sent - 1);
        EXPECT_EQ(frame.bytes, Frames::readRequest());
        // The settings compared are those the simulator observed as the frame arrived, so a
        // configure that was only remembered by the object would fail here.
        EXPECT_EQ(frame.line, (Devsim::ObservedLine{row.baud, format}))
            << "sent at " << row.baud << " " << row.format << ", arrived at "
            << frame.line.text().toStdString();
    }
}

TEST_F(SerialTest, WaitForInput)
{
    const struct
    {
        const char *name;
        // Runs once the port is open, because opening discards whatever is already queued.
        std::function<void(Devsim::DeviceSimulator &, SerialLine &)> act;
        bool expected;
    } rows[] = {
        {"nothing comes", [](auto &, auto &) {}, false},
        {"bytes already waiting",
         [](Devsim::DeviceSimulator &device, SerialLine &) {
             // The injected bytes must be in the queue before the wait begins, or this row would
             // test the same thing as the next one. A failed ASSERT in here leaves only the
             // lambda, and the row goes on.
             device.inject(replyOfDevice);
             ASSERT_TRUE(waitUntil([&] { return device.queuedTowardProgram() > 0; }));
         },
         true},
        {"a byte arrives while waiting",
         [](Devsim::DeviceSimulator &device, SerialLine &serial) {
             // The mode is set before the request goes out, as it governs the answer to it. With
             // the reply held back, the wait starts on an empty queue and has to be woken.
             device.setMode(*Devsim::Mode::parse(QStringLiteral("late=100")));
             serial.send(Frames::readRequest());
         },
         true},
    };
    for (const auto &row : rows) {
        // Clears the mode a former row set. The fresh open that follows also drops any reply that
        // row left unread.
        device.setMode({});
        auto serial = openAtDevice();
        row.act(device, *serial);
        // The expected result picks the limit too: silence is sat out for 200 ms, while input gets
        // the full patience and ends the wait as soon as it comes.
        EXPECT_EQ(serial->waitForInput(row.expected ? PatienceMs : QuietMs), row.expected)
            << row.name;
    }
}

TEST_F(SerialTest, ReceiveTakesExactlyTheCountAndKeepsTheRest)
{
    // Fourteen bytes: two frames of six and a tail of two, which the receives below take as 6, 6
    // and 2.
    const QByteArray burst = replyOfDevice + bytes("D45100070105") + bytes("0102");
    const struct
    {
        const char *name;
        // The cuts fall inside frames on purpose. The pieces hold bytes 0-1, 2-8 and 9-13, so the
        // second one completes the first frame and also brings three bytes of the next, which must
        // be kept for the following receive.
        QList<std::pair<QByteArray, int>> pieces; // bytes and their delay
    } rows[] = {
        {"all in one burst", {{burst, 0}}},
        {"in pieces", {{burst.left(2), 0}, {burst.mid(2, 7), 50}, {burst.mid(9), 100}}},
    };
    for (const auto &row : rows) {
        auto serial = openAtDevice();
        for (const auto &[piece, delayMs] : row.pieces)
            device.inject(piece, delayMs);
        // Asking for six bytes when fourteen may be waiting must return six and lose none of the
        // others; the next two calls prove that by picking up where this one stopped.
        EXPECT_EQ(serial->receive(Frames::ReplyLength, PatienceMs), burst.left(6)) << row.name;
        EXPECT_EQ(serial->receive(Frames::ReplyLength, PatienceMs), burst.mid(6, 6)) << row.name;
        EXPECT_EQ(serial->receive(2, PatienceMs), burst.mid(12)) << row.name;
    }
}

TEST_F(SerialTest, ReceiveGivesUpOnACutOffReply)
{
    // In this mode the reply stops after its first three bytes, so a receive of six can end only
    // by its limit.
    device.setMode(*Devsim::Mode::parse(QStringLiteral("short")));
    auto serial = openAtDevice();
    serial->send(Frames::readRequest());

    QElapsedTimer elapsed;
    elapsed.start();
    // The bytes that did come are returned instead of being dropped, so a caller has to compare
    // the length with what it asked for.
    EXPECT_EQ(serial->receive(Frames::ReplyLength, ShortReceiveMs), replyOfDevice.left(3));
    EXPECT_LT(elapsed.elapsed(), PatienceMs);
    // The failure kind tells a frame cut off from a port that went away: after a timeout the line
    // stays open and is not lost.
    EXPECT_EQ(serial->lastFailure(), SerialLine::Failure::ReceiveTimedOut);
    EXPECT_TRUE(serial->isOpen());
    EXPECT_FALSE(serial->isLost());

    // The port is still good for the next frame.
    device.inject(replyOfDevice);
    // The failed receive already handed over the three stray bytes, so this one starts at the head
    // of a frame.
    EXPECT_EQ(serial->receive(Frames::ReplyLength, PatienceMs), replyOfDevice);
}

TEST_F(SerialTest, ClosedObjectSendsNothingAndDoesNotWait)
{
    const struct
    {
        const char *name;
        const char *portName; // null: never opened
    } rows[] = {{"never opened", nullptr}, {"open failed", "COM1"}};
    for (const auto &row : rows) {
        SerialLine serial;
        if (row.portName)
            serial.open(QString::fromLatin1(row.portName));
        ASSERT_FALSE(serial.isOpen()) << row.name;

        // Configuring a line that is not open must simply do nothing harmful; the object has no
        // port to apply the settings to.
        serial.configure({9600, DeviceModel::Format::Even8E1});
        EXPECT_EQ(serial.send(Frames::readRequest()), 0) << row.name;
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(serial.waitForInput(LongWaitMs)) << row.name;
        EXPECT_TRUE(serial.receive(Frames::ReplyLength, LongWaitMs).isEmpty()) << row.name;
        // Both calls together must take under half of one limit, 10 s of 20 s, so even one of them
        // waiting its time out would fail this.
        EXPECT_LT(elapsed.elapsed(), LongWaitMs / 2) << row.name << ": it waited";
    }
    // Checked once after both rows, since the simulator was running all along and would have
    // recorded a frame from either.
    EXPECT_FALSE(device.waitForFrames(1, QuietMs)) << "bytes reached the device";
}

TEST_F(SerialTest, PortNames)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString linkPath = scratch.filePath(QStringLiteral("ttyDEV"));
    ASSERT_TRUE(QFile::link(device.portPath(), linkPath));
    // For a port at /dev/pts/3 this is "pts/3": it has a slash, so it is not a bare name and gets
    // no /dev in front.
    const QString underDev = device.portPath().mid(QStringLiteral("/dev/").size());
    const QString relativePath = QDir::current().relativeFilePath(device.portPath());

    const struct
    {
        const char *name;
        QString portName;
        // The path portPath() must report: blanks trimmed, a bare name put under /dev, a name with
        // a slash kept as given. A link stays the link and is not replaced by its target.
        QString devicePath;
        Failure failure; // None: opens
    } rows[] = {
        {"path", device.portPath(), device.portPath(), Failure::None},
        {"name with a folder is taken from the current folder, not /dev", underDev, underDev,
         Failure::NotFound},
        {"link to the port", linkPath, linkPath, Failure::None},
        {"bare name of a port that is not there", QStringLiteral("COM1"),
         QStringLiteral("/dev/COM1"), Failure::NotFound},
        {"missing path", scratch.filePath(QStringLiteral("none")),
         scratch.filePath(QStringLiteral("none")), Failure::NotFound},
        {"path with blanks around it", QStringLiteral(" %1\t").arg(device.portPath()),
         device.portPath(), Failure::None},
        {"relative path from the current folder", relativePath, relativePath, Failure::None},
        {"empty name", QString(), QString(), Failure::NoPortGiven},
        {"blanks only", QStringLiteral("  "), QString(), Failure::NoPortGiven},
        {"directory", scratch.path(), scratch.path(), Failure::NotATerminal},
        {"device that is not a terminal", QStringLiteral("/dev/null"), QStringLiteral("/dev/null"),
         Failure::NotATerminal},
    };
    for (const auto &row : rows) {
        SerialLine serial;
        serial.open(row.portName);
        EXPECT_EQ(serial.isOpen(), row.failure == Failure::None) << row.name;
        EXPECT_EQ(serial.portPath(), row.devicePath) << row.name;
        if (row.failure == Failure::None) {
            EXPECT_TRUE(described(serial).isEmpty()) << row.name;
            continue;
        }
        EXPECT_EQ(serial.openFailure().kind, row.failure) << row.name;
        // An empty field names no port, so the operator is told that instead of a bare folder.
        const QString expected = row.devicePath.isEmpty()
            ? QStringLiteral("No serial port is given.")
            : row.devicePath;
        EXPECT_TRUE(described(serial).contains(expected))
            << row.name << ": " << described(serial).toStdString();
        // Holds for each refused row, including those where no port was named at all.
        EXPECT_FALSE(serial.lastErrorText().isEmpty()) << row.name;
    }
}

TEST_F(SerialTest, RegularFileIsRefusedAndLeftAlone)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("ttyUSB0"));
    const QByteArray content("settings the operator keeps\n");
    // Far enough in the past that any write to the file would move its time visibly.
    const QDateTime modified(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The content is written and closed first, because a later flush would overwrite the time
        // set here. Setting a file time in Qt needs the file open.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    {
        SerialLine serial;
        serial.open(path);
        EXPECT_FALSE(serial.isOpen());
        EXPECT_EQ(serial.openFailure().kind, Failure::NotATerminal);
        // Called although the open was refused: a line that kept the descriptor would put the
        // request into the operator's file here.
        serial.configure({9600, DeviceModel::Format::Even8E1});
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
    // A second name for the same device: the exclusion has to follow the device, not the text used
    // to open it.
    const QString linkPath = scratch.filePath(QStringLiteral("ttyDEV"));
    ASSERT_TRUE(QFile::link(device.portPath(), linkPath));

    const struct
    {
        const char *name;
        QString secondName;
    } rows[] = {{"same name", device.portPath()}, {"through a link", linkPath}};
    for (const auto &row : rows) {
        // The simulator counts frames over the whole test, so without this the second row's wait
        // for one frame would be met by the first row's.
        device.clearFrames();
        {
            auto first = openAtDevice();
            ASSERT_TRUE(first->isOpen()) << row.name;

            SerialLine second;
            second.open(row.secondName);
            EXPECT_FALSE(second.isOpen()) << row.name;
            EXPECT_EQ(second.openFailure().kind, Failure::Busy) << row.name;
            EXPECT_TRUE(described(second).contains(QStringLiteral("in use")))
                << row.name << ": " << described(second).toStdString();

            // The refusal leaves the first opener's line alone.
            first->send(Frames::readRequest());
            EXPECT_TRUE(device.waitForFrames(1, PatienceMs)) << row.name;
            // The reply still arrives whole, so the refused open neither discarded the first
            // opener's input nor changed its settings.
            EXPECT_EQ(first->receive(Frames::ReplyLength, PatienceMs), replyOfDevice) << row.name;
        }
        // Freeing the first lets the next one in.
        SerialLine next;
        // Both lines above were closed at the end of their block, so nothing but a leftover lock
        // could refuse this one.
        next.open(row.secondName);
        EXPECT_TRUE(next.isOpen()) << row.name << ": " << described(next).toStdString();
    }
}

TEST_F(SerialTest, BusyPortNamesTheProgramHoldingIt)
{
    // Another program holds the port open and locked.
    QProcess holder;
    // flock opens the port, takes an exclusive lock and keeps it while sleep runs.
    holder.start(
        QStringLiteral("flock"),
        {QStringLiteral("-x"), device.portPath(), QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    SerialLine serial;
    // A started process has not necessarily taken its lock yet, so the open is repeated until it
    // fails.
    ASSERT_TRUE(waitUntil([&] { return !serial.open(device.portPath()); }));
    EXPECT_EQ(serial.openFailure().kind, Failure::Busy);
    const QString description = described(serial);
    EXPECT_TRUE(description.startsWith(
        QStringLiteral("The serial port \"%1\" is in use by ").arg(device.portPath())))
        << description;
    // The sentence is matched in two parts, which leaves the program's name between them
    // unchecked.
    EXPECT_TRUE(description.contains(QStringLiteral("(process %1)").arg(holder.processId())))
        << description;
    holder.kill();
    holder.waitForFinished();
}

// Programs that hold the port open without any lock (a terminal, a logger) would share the line.
TEST_F(SerialTest, PortOpenInAnotherProgramIsRefusedAndItIsNamed)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString linkPath = scratch.filePath(QStringLiteral("ttyDEV"));
    ASSERT_TRUE(QFile::link(device.portPath(), linkPath));

    const struct
    {
        const char *name;
        int holders;
        QString portName;
    } rows[] = {{"one holder", 1, device.portPath()},
                {"two holders, both named", 2, device.portPath()},
                {"opened through a link", 1, linkPath}};
    for (const auto &row : rows) {
        std::vector<std::unique_ptr<QProcess>> holders;
        for (int i = 0; i < row.holders; ++i) {
            auto holder = std::make_unique<QProcess>();
            // The shell opens the port for reading and writing as its standard input; $0 is the
            // path given after the script. Since exec keeps the process number, processId() is
            // then that of sleep.
            holder->start(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("exec sleep 30 <>\"$0\""),
                           device.portPath()});
            ASSERT_TRUE(holder->waitForStarted()) << row.name;
            holders.push_back(std::move(holder));
        }
        // Each holder has become sleep: the shell's exec is over.
        ASSERT_TRUE(waitUntil([&] {
            // Before the exec is over a holder could be listed as the shell, and the exact
            // sentence compared below would not match.
            const QList<PortHolder> found = PortDiagnosis::programsOpening(device.portPath());
            return found.size() == row.holders
                && std::all_of(found.begin(), found.end(), [](const PortHolder &holder) {
                       return holder.program == QStringLiteral("sleep");
                   });
        })) << row.name;

        device.clearFrames();
        SerialLine serial;
        EXPECT_FALSE(serial.open(row.portName)) << row.name;
        EXPECT_EQ(serial.openFailure().kind, Failure::Busy) << row.name;
        QStringList named;
        // The whole sentence is compared, so the holders must be named in the order they were
        // started here.
        for (const auto &holder : holders)
            named << QStringLiteral("sleep (process %1)").arg(holder->processId());
        EXPECT_EQ(described(serial),
                  QStringLiteral("The serial port \"%1\" is in use by %2.")
                      .arg(row.portName, named.join(QStringLiteral(", "))))
            << row.name;
        serial.send(Frames::readRequest());
        EXPECT_FALSE(device.waitForFrames(1, QuietMs)) << row.name << ": a frame went out";

        for (const auto &holder : holders) {
            holder->kill();
            holder->waitForFinished();
        }
        // The same object that was refused is opened again, so a refusal must leave it reusable.
        // The holders were waited for, so their descriptors are closed by now.
        EXPECT_TRUE(serial.open(row.portName))
            << row.name << ": " << described(serial).toStdString();
    }
}

// A program that holds path open without any lock, named "sleep" once its shell has become it.
std::unique_ptr<QProcess> holdOpen(const QString &path)
{
    // Returns null if the process does not start or is not seen as the one holder in time; the
    // pointer then destroys it, which also kills the process. Otherwise the caller ends it.
    auto holder = std::make_unique<QProcess>();
    holder->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec sleep 30 <>\"$0\""), path});
    if (!holder->waitForStarted() || !waitUntil([&] {
            const QList<PortHolder> found = PortDiagnosis::programsOpening(path);
            return found.size() == 1 && found.first().program == QStringLiteral("sleep");
        }))
        return nullptr;
    return holder;
}

// The ports of a run, opened at once from their own threads, share one walk over the other
// programs' open files, and a port another program holds is still refused with its holder
// named. The next run walks again, so a program that took a port since is found.
TEST_F(SerialTest, PortsOpenedTogetherShareOneWalk)
{
    Devsim::DeviceSimulator held{deviceAt(9600, DeviceModel::Format::None8N1)};
    Devsim::DeviceSimulator later{deviceAt(38400, DeviceModel::Format::None8N1)};
    ASSERT_TRUE(started(held));
    ASSERT_TRUE(started(later));
    const std::unique_ptr<QProcess> holder = holdOpen(held.portPath());
    ASSERT_TRUE(holder);
    const QString heldText
        = QStringLiteral("The serial port \"%1\" is in use by sleep (process %2).")
              .arg(held.portPath())
              .arg(holder->processId());

    // Each port opens on its own thread, as the command line's do, and closes there.
    const auto openTogether = [](const QStringList &paths) {
        // Sized before any thread starts: each thread writes only its own element and the vector
        // never moves, so no lock is needed. The results keep the order of the paths, whichever
        // thread ends first.
        std::vector<QString> outcomes(size_t(paths.size()));
        std::vector<std::unique_ptr<QThread>> threads;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            threads.emplace_back(QThread::create([&outcomes, &paths, i] {
                SerialLine serial;
                outcomes[size_t(i)]
                    = serial.open(paths[i]) ? QStringLiteral("opened") : described(serial);
            }));
            threads.back()->start();
        }
        // The threads refer to the local outcomes and to the caller's paths, so all must have
        // ended before this returns.
        for (const auto &thread : threads)
            thread->wait();
        return QStringList(outcomes.begin(), outcomes.end());
    };

    // The count is a running total, so only the difference over a block means anything.
    const int walksBefore = PortDiagnosis::walkCount();
    {
        // The walk is shared while this object lives. It ends with the block, and the next block's
        // object begins a run of its own.
        const PortDiagnosis::SharedWalk run;
        EXPECT_EQ(openTogether({device.portPath(), held.portPath(), later.portPath()}),
                  (QStringList{QStringLiteral("opened"), heldText, QStringLiteral("opened")}));
        // A port of the run opened again, as a station's is, looks at the same walk.
        EXPECT_EQ(openTogether({device.portPath()}), QStringList(QStringLiteral("opened")));
        // Four openings, three of them at once, and one walk in total.
        EXPECT_EQ(PortDiagnosis::walkCount() - walksBefore, 1);
    }

    // This port was free in the first run and opened there. An answer kept from that run would let
    // it open again, where it must now be refused.
    const std::unique_ptr<QProcess> laterHolder = holdOpen(later.portPath());
    ASSERT_TRUE(laterHolder);
    // Read after holdOpen, since its polling asks for the holders too and may add to the count.
    const int walksBeforeNext = PortDiagnosis::walkCount();
    {
        const PortDiagnosis::SharedWalk run;
        const QStringList outcomes = openTogether({device.portPath(), later.portPath()});
        EXPECT_EQ(outcomes.value(0), QStringLiteral("opened"));
        EXPECT_EQ(outcomes.value(1),
                  QStringLiteral("The serial port \"%1\" is in use by sleep (process %2).")
                      .arg(later.portPath())
                      .arg(laterHolder->processId()));
        EXPECT_EQ(PortDiagnosis::walkCount() - walksBeforeNext, 1);
    }

    for (QProcess *process : {holder.get(), laterHolder.get()}) {
        process->kill();
        process->waitForFinished();
    }
}

// A lock file made by the test, removed however the test ends.
struct ScopedLockFile
{
    // Only remembers the path: no file is made until write() is called, or until the line under
    // test makes its own lock there.
    explicit ScopedLockFile(QString filePath)
        : path(std::move(filePath))
    { }
    ~ScopedLockFile() { QFile::remove(path); }
    // True only if every byte was accepted. Empty content succeeds and leaves an empty file, which
    // some rows need.
    bool write(const QByteArray &content) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(content) == content.size();
    }
    // Also empty for a file that is missing or cannot be read, so an empty result alone does not
    // prove that the file exists.
    QByteArray content() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path;
};

QByteArray lockContent(qint64 pid)
{
    // The number is padded to ten columns and ends with a newline: 4321 becomes six blanks, the
    // four digits and the newline, eleven bytes in all.
    return QByteArray::number(pid).rightJustified(10) + '\n';
}

// A lock file made the way the serial port library makes its own (created, locked, then
// written) by a program killed before it wrote it.
bool makeLockAndDieBeforeWriting(const QString &path)
{
    // The child dies by SIGKILL, so no cleanup runs and its file stays behind, while the kernel
    // drops its lock on the file. O_EXCL means that the path must be free beforehand.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::flock(fd, LOCK_EX | LOCK_NB);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // The test for a positive number comes first because waitpid with -1 would wait for any child,
    // such as one that belongs to a QProcess.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status)
        && QFileInfo(path).size() == 0;
}

TEST_F(SerialTest, LockFilesOfOtherProgramsAreHonoured)
{
    const QString folder = PortLock::folders().value(0);
    if (folder.isEmpty() || !QFileInfo(folder).isWritable())
        GTEST_SKIP() << "no lock folder this user may write";
    ScopedLockFile lock(folder + u'/' + PortLock::fileNameFor(device.portPath()));
    // The five characters of "/dev/" are dropped and the other slashes become underscores:
    // /dev/pts/3 gives LCK..pts_3.
    ASSERT_EQ(PortLock::fileNameFor(device.portPath()),
              QStringLiteral("LCK..") + device.portPath().mid(5).replace(u'/', u'_'));

    QProcess live;
    live.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(live.waitForStarted());
    // A process that has ended and been waited for: its number names no running program.
    const pid_t deadPid = ::fork();
    // _exit leaves without running the exit handlers or flushing the buffers copied from the test
    // process.
    if (deadPid == 0)
        ::_exit(0);
    ASSERT_GT(deadPid, 0);
    // Until it is waited for, an ended child still occupies its number and would look like a
    // running program.
    ASSERT_EQ(::waitpid(deadPid, nullptr, 0), deadPid);

    // Older than a lock being written can be.
    constexpr qint64 StaleSeconds = PortLock::StaleAfterMs / 1000 + 7;
    const QString unreadable = QStringLiteral("The serial port \"%1\" is locked by the file %2, "
                                              "which does not say which program holds it. If no "
                                              "program uses the port, remove that file.")
                                   .arg(device.portPath(), lock.path);
    const struct
    {
        const char *name;
        // Nothing: no lock file.
        std::optional<QByteArray> content;
        // How long ago the file last changed.
        qint64 ageSeconds;
        // The test holds the file locked, as a program that is still writing it does.
        bool held;
        QString refusal; // empty: opens
        // What the line should report as taken away. Only locks that name nobody are reported: the
        // row with the ended program's number opens too, but expects nothing here.
        std::optional<StaleLock> removed;
    } rows[] = {
        {"no lock file", std::nullopt, 0, false, {}, {}},
        {"a running program's lock",
         lockContent(live.processId()),
         0,
         false,
         QStringLiteral("The serial port \"%1\" is in use by sleep (process %2).")
             .arg(device.portPath())
             .arg(live.processId()),
         {}},
        {"a running program's lock, however old",
         lockContent(live.processId()),
         StaleSeconds,
         false,
         QStringLiteral("The serial port \"%1\" is in use by sleep (process %2).")
             .arg(device.portPath())
             .arg(live.processId()),
         {}},
        {"the lock of a program that ended is taken over", lockContent(deadPid), 0, false, {}, {}},
        {"a fresh lock that says nothing we know: it may be being written",
         QByteArray("not a number\n"),
         0,
         false,
         unreadable,
         {}},
        {"a fresh empty lock", QByteArray(), 0, false, unreadable, {}},
        {"an old empty lock that a program still holds locked",
         QByteArray(),
         StaleSeconds,
         true,
         unreadable,
         {}},
        {"an old empty lock nobody holds: taken away",
         QByteArray(),
         StaleSeconds,
         false,
         {},
         StaleLock{lock.path, true, StaleSeconds}},
        {"an old lock that says nothing we know, nobody holding it: taken away",
         QByteArray("not a number\n"),
         StaleSeconds,
         false,
         {},
         StaleLock{lock.path, false, StaleSeconds}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(lock.path);
        if (row.content)
            ASSERT_TRUE(lock.write(*row.content));
        if (row.ageSeconds > 0) {
            // The age is set after the content, since writing would make the file new again.
            QFile file(lock.path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-row.ageSeconds),
                                         QFileDevice::FileModificationTime));
        }
        // A flock belongs to the open file description, so this lock conflicts with one tried
        // through another open of the file, even from the same process.
        const int holder = row.held
            ? ::open(QFile::encodeName(lock.path).constData(), O_RDONLY | O_CLOEXEC)
            : -1;
        if (row.held)
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        device.clearFrames();
        {
            SerialLine serial;
            const bool opened = serial.open(device.portPath());
            EXPECT_EQ(opened, row.refusal.isEmpty());
            if (!opened) {
                // Busy is for a lock that names a running program, the other kind for one that
                // names nobody; the exact sentence below tells which one the row means.
                EXPECT_TRUE(serial.openFailure().kind == Failure::Busy
                            || serial.openFailure().kind == Failure::LockedByUnreadableFile);
                EXPECT_EQ(described(serial), row.refusal);
                EXPECT_EQ(lock.content(), row.content.value_or(QByteArray()))
                    << "the lock was touched";
                EXPECT_EQ(serial.removedLock(), std::nullopt);
            } else {
                // Whatever the file held before, it now carries this process's number in the same
                // padded form.
                EXPECT_EQ(lock.content(), lockContent(QCoreApplication::applicationPid()))
                    << "no lock of ours while the port is open";
                // Its age in whole seconds, as the clock turned while the test ran.
                std::optional<StaleLock> removed = serial.removedLock();
                // A second passing between ageing the file and opening the port makes the age 1
                // larger than the row says. An older value is taken as equal; a younger one is
                // left as it is and fails.
                if (removed && row.removed && removed->ageSeconds >= row.removed->ageSeconds)
                    removed->ageSeconds = row.removed->ageSeconds;
                EXPECT_EQ(removed, row.removed);
            }
        }
        // Closing the only descriptor also releases the flock, so it cannot reach into the next
        // row.
        if (holder >= 0)
            ::close(holder);
        // The line went out of scope above, and closing it must have removed its own lock.
        if (row.refusal.isEmpty())
            EXPECT_FALSE(QFile::exists(lock.path)) << "our lock was left behind";
    }

    // A program killed between making its lock and writing it leaves an empty file: in a few
    // seconds it no longer keeps anyone from the port.
    QFile::remove(lock.path);
    ASSERT_TRUE(makeLockAndDieBeforeWriting(lock.path));
    {
        // The file is made to look old instead of waiting for it to become so.
        QFile file(lock.path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-StaleSeconds),
                                     QFileDevice::FileModificationTime));
    }
    {
        SerialLine serial;
        ASSERT_TRUE(serial.open(device.portPath())) << described(serial).toStdString();
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(serial.removedLock());
        EXPECT_TRUE(serial.removedLock()->empty);
    }
    EXPECT_FALSE(QFile::exists(lock.path));
    live.kill();
    live.waitForFinished();
}

TEST_F(SerialTest, TooManyOpenFilesIsSaidSo)
{
    rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> filler;
    {
        rlimit low = saved;
        // Only the soft limit is lowered, and to 256 at most, so that filling it is quick and the
        // process may raise it again without privileges.
        low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        // Duplicates standard input until the system refuses, which leaves no descriptor free for
        // the port.
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            filler.push_back(fd);
    }
    SerialLine serial;
    const bool opened = serial.open(device.portPath());
    // The results are kept in locals and checked only after the descriptors are freed and the
    // limit is restored, so that reporting a failure does not itself run short of files.
    const Failure failure = serial.openFailure().kind;
    const QString description = described(serial);
    for (int fd : filler)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_FALSE(opened);
    EXPECT_EQ(failure, Failure::TooManyFiles);
    EXPECT_TRUE(description.contains(QStringLiteral("too many files are open"))) << description;
    // A port that could not be opened for want of descriptors must not be blamed on another
    // program.
    EXPECT_FALSE(description.contains(QStringLiteral("in use"))) << description;
}

TEST_F(SerialTest, HangUpIsNoticedAsALostPort)
{
    device.setMode(*Devsim::Mode::parse(QStringLiteral("hangup=1")));
    auto serial = openAtDevice();
    serial->send(Frames::readRequest());
    // The hang-up is waited for first, so that the wait below meets a port already gone.
    ASSERT_TRUE(waitUntil([&] { return device.hungUp(); }));
    // A hang-up can wake a wait just as input does, so false here means it was not taken for
    // bytes. isLost() then tells it from a plain timeout.
    EXPECT_FALSE(serial->waitForInput(PatienceMs));
    EXPECT_TRUE(serial->isLost());
    EXPECT_EQ(serial->lastFailure(), SerialLine::Failure::Lost);
    EXPECT_EQ(serial->send(Frames::readRequest()), 0);
}

TEST_F(SerialTest, QueuedInputIsDiscarded)
{
    // As long as a real reply but different from the device's own, so it could pass for an answer
    // if it were kept.
    const QByteArray stale = bytes("D45100000000");
    // Waits until all six bytes are queued: any still on their way could arrive after the discard
    // and make the checks fail by chance.
    const auto queueStale = [&] {
        device.inject(stale);
        return waitUntil([&] { return device.queuedTowardProgram() == stale.size(); });
    };

    // Bytes that wait before the port is opened never reach the program.
    ASSERT_TRUE(queueStale());
    auto serial = openAtDevice();
    EXPECT_EQ(device.queuedTowardProgram(), 0) << "open kept stale input";
    EXPECT_FALSE(serial->waitForInput(QuietMs)) << "open kept stale input";

    // Freeing the port drops what the program did not read.
    ASSERT_TRUE(queueStale());
    // Destroying the line closes the port, and the queue is then read from the device's side, as
    // no program has it open any more.
    serial.reset();
    EXPECT_EQ(device.queuedTowardProgram(), 0) << "free kept unread input";
}

} // namespace
