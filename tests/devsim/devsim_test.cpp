/*
 * Checks a simulated serial device at two levels, comparing what comes back over its port byte for
 * byte. The DeviceTest cases hold a DeviceSimulator in the test process: they set its mode or
 * lineup directly, talk to its port through SerialLine, and compare the answers with the device's
 * own settings and frame records. The DevsimProgram cases start the built program as a child
 * process and judge it by its output, exit code, files and port. Device and test run side by side,
 * so a case waits for a frame, a lineup step or an output line before it judges the state that
 * follows from it.
 */
#include "link/DeviceSession.h"
#include "link/Frames.h"
#include "link/SerialLine.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DevsimTestSupport.h"
#include "utils/AppVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace DevsimTest;

namespace {

// A window long enough to hear an answer that is coming; silence is only ever judged this way.
constexpr int ListenMs = 400;
// Has to outlast the delay of the late replies that are collected with it, or a reply still on its
// way would count as silence.
constexpr int CollectMs = 800;
constexpr int OneMiB = 1 << 20;
// Also bounds the runs that end by themselves, such as --version or a refused option. The window
// test has a longer limit of its own.
constexpr int TerminateMs = 5000;

// Everything the device sends after a read request at its own settings: what comes within
// CollectMs and, while bytes still come and fewer than expected are in, each CollectMs more.
QByteArray answerToReadRequest(Devsim::DeviceSimulator &device, int expectedBytes)
{
    SerialLine serial;
    serial.open(device.portPath());
    serial.configure(device.settings().line);
    serial.send(Frames::readRequest());
    // Asking for more than can come makes receive gather until its limit. A busy machine may
    // take longer than that to carry a megabyte of noise.
    QByteArray received = serial.receive(expectedBytes + 1, CollectMs);
    // One silent wait ends the loop, so a mode that sends nothing costs a single CollectMs. Each
    // new request is cut to what is left of expectedBytes + 1: with 1048582 expected and 1000000
    // in, the next asks for 48583. That one extra byte lets a surplus show up, so an answer that
    // is too long fails the caller's comparison.
    QByteArray more = received;
    while (!more.isEmpty() && received.size() < expectedBytes) {
        more = serial.receive(expectedBytes + 1 - int(received.size()), CollectMs);
        received += more;
    }
    return received;
}

// Looks for the first two bytes of a reply next to each other, at any position. A lone D4 or a
// lone 51 does not count.
bool containsReplyMarkers(const QByteArray &bytes)
{
    return bytes.contains(QByteArray::fromHex("D451"));
}

// GoogleTest builds a new fixture for each test, so a mode, a lineup or a hang-up set in one test
// does not reach the next.
class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to talk
        // to a device that did not start.
        ASSERT_TRUE(parityPreloadActive());
        ASSERT_TRUE(started(device));
    }

    // Address 258 is 0x0102 and the channel is 5, which the reply D4 51 01 02 05 A5 carries as 01
    // 02 and 05. The two address bytes differ, so a swapped byte order would show.
    Devsim::DeviceSimulator device{deviceAt(19200, DeviceModel::Format::None8N1, 258, 5)};
};

TEST_F(DeviceTest, ModesShapeTheAnswer)
{
    const QByteArray reply = bytes("D451010205A5");
    const struct
    {
        const char *mode;
        QByteArray expected;
    } rows[] = {
        {"ok", reply},
        {"silent", {}},
        {"wrong-marker", bytes("D452010205A5")},
        {"short", bytes("D45101")},
        {"late=150", reply},
        {"glitch=1", bytes("00") + reply},
        {"glitch=7", QByteArray(7, '\0') + reply},
        {"ignore-writes", reply},
        {"hangup=1", {}},
    };
    for (const auto &row : rows) {
        // The modes are written as text and go through the parser, so a row checks both that the
        // spelling is accepted and what the mode then does.
        const std::optional<Devsim::Mode> mode = Devsim::Mode::parse(QString::fromLatin1(row.mode));
        ASSERT_TRUE(mode) << row.mode;
        device.setMode(*mode);
        // Asks for at least a whole reply even where less is expected. For "silent" the row
        // expects 0 bytes but 6 are asked for, so a reply that came after all would be collected
        // and fail the row; "glitch=7" asks for 7 + 6 = 13.
        EXPECT_EQ(answerToReadRequest(
                      device, int(std::max<qsizetype>(Frames::ReplyLength, row.expected.size()))),
                  row.expected)
            << row.mode;
    }
    // Depends on "hangup=1" being the last row. The port is gone after it, so a row placed below
    // would have nothing to open.
    EXPECT_TRUE(device.hungUp());
    EXPECT_FALSE(QFileInfo::exists(device.portPath())) << "the port outlived the hang-up";
}

// A program that finds the port open elsewhere refuses it, so the device must not keep its own
// terminal side open; it still hears each opening whole, under the settings it was sent at.
TEST_F(DeviceTest, HoldsNothingOnItsTerminalSideAndHearsEveryOpening)
{
    // Counts the descriptors of this process that lead to the port. The simulator runs in the same
    // process, so one it kept would be listed too. A port that cannot be looked up gives -1, which
    // fails a comparison with 0 instead of passing as "not open".
    const auto openHere = [&] {
        struct stat port = {};
        if (::stat(QFile::encodeName(device.portPath()).constData(), &port) != 0)
            return -1;
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        // The entries are links to what is open, and QDir leaves device files out of a listing
        // unless System is asked for.
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            struct stat target = {};
            // stat follows the link to the open file itself. Comparing device numbers instead of
            // paths finds the port under whatever name it was opened.
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &target) == 0
                && S_ISCHR(target.st_mode) && target.st_rdev == port.st_rdev)
                ++count;
        }
        return count;
    };
    EXPECT_EQ(openHere(), 0) << "the device holds its terminal side open";

    const struct
    {
        int baud;
        DeviceModel::Format format;
        const char *line;
    } rows[] = {{9600, DeviceModel::Format::Even8E1, "9600 8E1"},
                {38400, DeviceModel::Format::None8N1, "38400 8N1"},
                {19200, DeviceModel::Format::Even8E1, "19200 8E1"}};
    // The device's frames add up over the openings. The third row therefore waits for a total of 3
    // and reads the record at index 2.
    int sent = 0;
    for (const auto &row : rows) {
        {
            // The inner block closes the line at its end, so the next row is a new opening and the
            // count after the block can be 0 again.
            SerialLine serial;
            ASSERT_TRUE(serial.open(device.portPath()))
                << row.line << ": " << traceText(serial.openFailure()).toStdString();
            serial.configure({row.baud, row.format});
            ASSERT_EQ(serial.send(Frames::readRequest()), Frames::ReadRequestLength) << row.line;
            ++sent;
            ASSERT_TRUE(device.waitForFrames(sent, PatienceMs)) << row.line;
        }
        const Devsim::FrameRecord frame = device.frames().at(sent - 1);
        EXPECT_EQ(frame.bytes, Frames::readRequest()) << row.line;
        EXPECT_EQ(frame.line.text(), QString::fromLatin1(row.line));
        // The device has just read a frame, so this also catches a terminal side opened for the
        // reading and then kept.
        EXPECT_EQ(openHere(), 0) << row.line;
    }
}

TEST_F(DeviceTest, NoiseComesBeforeTheReplyAndNeverLooksLikeOne)
{
    // The large size can take more than one round of gathering in answerToReadRequest; the default
    // one checks the usual amount.
    const int sizes[] = {Devsim::Mode::DefaultNoiseBytes, OneMiB};
    for (const int size : sizes) {
        device.setMode({Devsim::Mode::Kind::Noise, size});
        const QByteArray received = answerToReadRequest(device, size + Frames::ReplyLength);
        // Fatal, because the two checks below cut the bytes by position and mean nothing if the
        // total is wrong.
        ASSERT_EQ(received.size(), size + Frames::ReplyLength) << size;
        // The border between noise and reply needs no check of its own: a last noise byte of D4
        // followed by the reply gives D4 D4 51, whose only marker pair is the reply's own.
        EXPECT_FALSE(containsReplyMarkers(received.left(size))) << size;
        EXPECT_EQ(received.right(Frames::ReplyLength), bytes("D451010205A5")) << size;
    }
    // Without "=" and a number the mode takes the default amount, the same one the first round
    // used.
    EXPECT_EQ(Devsim::Mode::parse(QStringLiteral("noise"))->value, Devsim::Mode::DefaultNoiseBytes);
}

// A reply still on its way when the program sets its end of the line to other settings reaches
// it as a receiver at those settings would make it out: noise, never the reply.
TEST_F(DeviceTest, AReplyArrivesGarbledAtLineSettingsOtherThanItsOwn)
{
    // The delay leaves time to change the line between the request and its reply, and still ends
    // within the CollectMs of the receive below.
    device.setMode({Devsim::Mode::Kind::Late, 300});
    const DeviceModel::LineSettings own = device.settings().line;
    const DeviceModel::LineSettings other{9600, DeviceModel::Format::Even8E1};
    const struct
    {
        const char *name;
        std::optional<DeviceModel::LineSettings> after; // the line set after the request
        bool intact;
    } rows[] = {
        {"the line kept", std::nullopt, true},
        {"the line set to other settings", other, false},
        {"the line set to the same settings again", own, true},
    };
    for (const auto &row : rows) {
        // Starts the count again, so the wait for one frame below means this row's request and not
        // an earlier one.
        device.clearFrames();
        SerialLine serial;
        ASSERT_TRUE(serial.open(device.portPath())) << row.name;
        serial.configure(own);
        serial.send(Frames::readRequest());
        // The request must have been heard before the line changes. Otherwise the change could
        // overtake it, and the row would test a request sent at the wrong settings.
        ASSERT_TRUE(device.waitForFrames(1, PatienceMs)) << row.name;
        if (row.after)
            serial.configure(*row.after);
        const QByteArray received = serial.receive(Frames::ReplyLength, CollectMs);
        // Garbling changes the bytes but not how many there are, so the size is the same in all
        // rows and shows that the reply did come.
        EXPECT_EQ(received.size(), Frames::ReplyLength) << row.name;
        EXPECT_EQ(received == bytes("D451010205A5"), row.intact) << row.name;
        if (!row.intact)
            EXPECT_FALSE(containsReplyMarkers(received)) << row.name;
    }

    // The engine's scan then finds no reply, rather than one credited to the next line.
    device.setMode({Devsim::Mode::Kind::Late, 1500});
    SystemClock clock;
    DeviceSession session(std::make_unique<SerialLine>(), clock);
    ASSERT_TRUE(session.open(PortAddress::parse(device.portPath())));
    // The request at the first pair is heard, but its reply is held back until the scan has moved
    // on to the second. The bytes therefore turn up in the attempt at index 1, where they must
    // count as garbled. This needs the session to leave the first pair before the delay is over.
    const ReadResult result = session.read({own, other});
    EXPECT_EQ(result.ending, ReadResult::Ending::NoAnswer);
    ASSERT_EQ(result.attempts.size(), 2);
    EXPECT_EQ(result.attempts[1].outcome, AttemptOutcome::Garbled);
}

TEST_F(DeviceTest, WriteRequestTakenOnlyUnderItsOwnSettings)
{
    using Action = Devsim::FrameRecord::Action;
    // The last two arguments of writeRequest choose format and speed by index. As the rows show, 0
    // and 2 lead to 8E1 at 38400, and 1 and 1 to 8N1 at 19200; a speed index of -1 names no speed.
    const struct
    {
        const char *name;
        int baud;
        DeviceModel::Format format;
        QByteArray request;
        Action action;
        Devsim::DeviceSettings after;
    } rows[] = {
        {"other speed", 9600, DeviceModel::Format::None8N1, Frames::writeRequest(1000, 7, 0, 2),
         Action::Ignored, deviceAt(19200, DeviceModel::Format::None8N1, 258, 5)},
        {"other parity", 19200, DeviceModel::Format::Even8E1, Frames::writeRequest(1000, 7, 0, 2),
         Action::Ignored, deviceAt(19200, DeviceModel::Format::None8N1, 258, 5)},
        {"baud not listed", 19200, DeviceModel::Format::None8N1,
         Frames::writeRequest(1000, 7, 0, -1), Action::Rejected,
         deviceAt(19200, DeviceModel::Format::None8N1, 258, 5)},
        {"own settings", 19200, DeviceModel::Format::None8N1, Frames::writeRequest(1000, 7, 0, 2),
         Action::Applied, deviceAt(38400, DeviceModel::Format::Even8E1, 1000, 7)},
        {"new settings", 38400, DeviceModel::Format::Even8E1, Frames::writeRequest(258, 5, 1, 1),
         Action::Applied, deviceAt(19200, DeviceModel::Format::None8N1, 258, 5)},
    };
    SerialLine serial;
    serial.open(device.portPath());
    int frames = 0;
    // The order of the rows matters. The first three must leave the device as it was, "own
    // settings" moves it to 38400 8E1, and "new settings" can only be heard there; it then puts
    // the starting values back.
    for (const auto &row : rows) {
        serial.configure({row.baud, row.format});
        serial.send(row.request);
        // Requests that are ignored or rejected are recorded as well, so each row adds one frame.
        // Only after this wait are the action and the settings those of this row.
        ASSERT_TRUE(device.waitForFrames(++frames, PatienceMs)) << row.name;
        EXPECT_EQ(device.frames().last().action, row.action) << row.name;
        EXPECT_EQ(device.settings(), row.after) << row.name;
    }

    // A device told to ignore writes keeps its settings under its own line too.
    device.setMode(*Devsim::Mode::parse(QStringLiteral("ignore-writes")));
    const Devsim::DeviceSettings before = device.settings();
    // Uses the device's present line, so a mismatch cannot be the reason for the request being
    // ignored. The note checked below must name the mode.
    serial.configure(before.line);
    serial.send(Frames::writeRequest(7, 1, 0, 0));
    ASSERT_TRUE(device.waitForFrames(++frames, PatienceMs));
    EXPECT_EQ(device.frames().last().action, Action::Ignored);
    EXPECT_TRUE(device.frames().last().note.contains("ignore-writes"));
    EXPECT_EQ(device.settings(), before);
}

TEST_F(DeviceTest, ALineupConnectsDevicesInTurnAsAStationDoes)
{
    using Action = Devsim::FrameRecord::Action;
    const Devsim::DeviceSettings first = device.settings();
    // Both devices use 19200 8N1, and the write below keeps those settings, so the line is
    // configured once for all three steps.
    const Devsim::DeviceSettings second = deviceAt(19200, DeviceModel::Format::None8N1, 300, 6);
    Devsim::Lineup lineup;
    lineup.devices = {first, second};
    // The first comes back after the second, holding what it was given.
    lineup.order = {0, 1, 0};
    lineup.unplugAfterWriteMs = 200;
    lineup.unplugUnwrittenMs = 1500;
    lineup.gapMs = 300;
    device.setLineup(lineup);
    // A step is a position in the order and not a device: step 2 is device 0 again, and -1 means
    // that nobody is connected.
    EXPECT_EQ(device.lineupStep(), 0);

    SerialLine serial;
    serial.open(device.portPath());
    serial.configure(first.line);
    serial.send(Frames::writeRequest(1000, 7, 1, 1));
    ASSERT_TRUE(device.waitForFrames(1, PatienceMs));
    EXPECT_EQ(device.frames().last().action, Action::Applied);
    // Written, it stays until it has been read back; then it is taken away, and a request
    // meanwhile finds nobody.
    QThread::msleep(2 * lineup.unplugAfterWriteMs);
    EXPECT_EQ(device.lineupStep(), 0);
    serial.send(Frames::readRequest());
    EXPECT_EQ(serial.receive(Frames::ReplyLength, CollectMs), Frames::reply(1000, 7, 0xA5));
    // Nobody is connected for gapMs, here 300 ms. This poll has to notice it, and the request
    // below has to arrive, within that time.
    ASSERT_TRUE(waitUntil([&] { return device.lineupStep() == -1; }));
    serial.send(Frames::readRequest());
    // The third frame follows the write and the reading back. A request is recorded even when no
    // device is there to take it.
    ASSERT_TRUE(device.waitForFrames(3, PatienceMs));
    EXPECT_EQ(device.frames().last().note, "no device on the line");
    // ListenMs is longer than the gap, so the second device may be connected while this still
    // listens. It must not answer a request sent before it came.
    EXPECT_TRUE(serial.receive(Frames::ReplyLength, ListenMs).isEmpty());

    // The second is connected after the gap, and taken away unwritten after its time.
    ASSERT_TRUE(waitUntil([&] { return device.lineupStep() == 1; }));
    EXPECT_EQ(device.settings(), second);
    serial.send(Frames::readRequest());
    // The reading succeeds but does not count as a write, so this device still leaves by
    // unplugUnwrittenMs.
    EXPECT_EQ(serial.receive(Frames::ReplyLength, CollectMs), Frames::reply(300, 6, 0xA5));
    ASSERT_TRUE(waitUntil([&] { return device.lineupStep() == 2; }));
    const Devsim::DeviceSettings written = deviceAt(19200, DeviceModel::Format::None8N1, 1000, 7);
    EXPECT_EQ(device.settings(), written);
    // The last one stays.
    QThread::msleep(2 * lineup.unplugUnwrittenMs);
    // The sleep was 3000 ms, twice the time after which an unwritten device is taken away, yet the
    // step is unchanged.
    EXPECT_EQ(device.lineupStep(), 2);
    // The list goes by device and not by step: two entries for three steps, with the first holding
    // what was written to it.
    EXPECT_EQ(device.lineupDevices(), QList<Devsim::DeviceSettings>({written, second}));
}

TEST(DevsimProgram, AnswersOnlyAtItsOwnSpeedAndFormat)
{
    ASSERT_TRUE(parityPreloadActive());
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The folder "x" does not exist yet, so the program has to make it before it can place the
    // link.
    const QString linkPath = scratch.filePath(QStringLiteral("x/ttyDEV"));
    const QString logPath = scratch.filePath(QStringLiteral("devsim.log"));

    // Declared after the folder and so destroyed before it. If an ASSERT leaves the test early,
    // the QProcess destructor kills the program while its files are still there.
    QProcess program;
    program.start(QStringLiteral(OSTREL_DEVSIM_PROGRAM),
                  {QStringLiteral("--baud"), QStringLiteral("19200"), QStringLiteral("--format"),
                   QStringLiteral("8N1"), QStringLiteral("--address"), QStringLiteral("258"),
                   QStringLiteral("--channel"), QStringLiteral("5"), QStringLiteral("--link"),
                   linkPath, QStringLiteral("--log"), logPath});
    // There is no event loop here, so the output is only read inside waitForReadyRead. Waiting for
    // a whole line avoids taking half a path for the port.
    ASSERT_TRUE(waitUntil([&] {
        program.waitForReadyRead(PollStepMs);
        return program.canReadLine();
    })) << program.readAllStandardError().toStdString();
    const QString portPath = QString::fromLocal8Bit(program.readLine()).trimmed();
    EXPECT_TRUE(portPath.startsWith(QStringLiteral("/dev/pts/"))) << portPath.toStdString();
    EXPECT_EQ(QFileInfo(linkPath).symLinkTarget(), portPath);

    {
        SerialLine serial;
        serial.open(linkPath);
        ASSERT_TRUE(serial.isOpen()) << traceText(serial.openFailure()).toStdString();
        for (const DeviceModel::LineSettings &line : DeviceModel::scanOrder()) {
            const bool own = line.toString() == "19200 8N1";
            serial.configure(line);
            serial.send(Frames::readRequest());
            // An answer ends the wait at once, so the long limit costs nothing at the device's own
            // settings. At the others the whole of ListenMs has to pass before silence is proved.
            const bool answered = serial.waitForInput(own ? PatienceMs : ListenMs);
            EXPECT_EQ(answered, own) << line.toString().toStdString();
            if (answered) {
                const QByteArray reply = serial.receive(Frames::ReplyLength, PatienceMs);
                EXPECT_EQ(reply.left(5), bytes("D451010205")) << reply.toHex().toStdString();
                EXPECT_EQ(reply.size(), Frames::ReplyLength);
            }
        }
        // Listens once more after the last pair, so that a delayed answer to an earlier request is
        // not missed.
        EXPECT_FALSE(serial.waitForInput(ListenMs)) << "an answer came late";
    }

    program.terminate();
    // terminate sends SIGTERM, which ends a program that does not handle it. A normal exit with
    // code 0 shows that it shut down by itself, and the missing link that it tidied up on the way.
    ASSERT_TRUE(program.waitForFinished(TerminateMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(linkPath).isSymLink()) << "the link outlived the device";
    // Parity is not seen here, and the note names the ways where it is.
    const QString note = QString::fromLocal8Bit(program.readAllStandardError());
    for (const char *named : {"parity", "--window", "--rfc2217"})
        EXPECT_TRUE(note.contains(QLatin1String(named))) << note.toStdString();
    EXPECT_LE(note.count(u'\n'), 2) << note.toStdString();

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList frameLines = QString::fromUtf8(log.readAll())
                                       .split(u'\n', Qt::SkipEmptyParts)
                                       .filter(QStringLiteral(" rx "));
    const QList<DeviceModel::LineSettings> pairs = DeviceModel::scanOrder();
    // Requests at the wrong settings are logged too, one line each in the order sent. That lets
    // line i be matched with pair i below, and the size is checked first so that at(i) stays in
    // range.
    ASSERT_EQ(frameLines.size(), pairs.size()) << frameLines.join(u'\n').toStdString();
    for (int i = 0; i < pairs.size(); ++i) {
        const QString &line = frameLines.at(i);
        EXPECT_TRUE(line.contains(QStringLiteral("12 24 36 48 03"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("line %1").arg(pairs[i].toString())))
            << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("answered")), pairs[i].toString() == "19200 8N1")
            << line.toStdString();
    }
}

// A file size limit ("ulimit -f") that the log reaches stops the log, not the device.
TEST(DevsimProgram, GoesOnWithoutItsLogAtAFileSizeLimit)
{
    // The log has to pass this size within the four requests. If it did not, no message would come
    // and the count of one below would fail.
    constexpr int LimitBytes = 300;
    constexpr int Requests = 4;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString logPath = scratch.filePath(QStringLiteral("devsim.log"));
    QProcess program;
    // Runs in the child between fork and exec, so the limit holds for the program and not for the
    // test itself. Only calls that are allowed in a signal handler belong here.
    program.setChildProcessModifier([] {
        const rlimit limit{rlim_t(LimitBytes), rlim_t(LimitBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(OSTREL_DEVSIM_PROGRAM),
                  {QStringLiteral("--log"), logPath, QStringLiteral("--address"),
                   QStringLiteral("258"), QStringLiteral("--channel"), QStringLiteral("5")});
    ASSERT_TRUE(waitUntil([&] {
        program.waitForReadyRead(PollStepMs);
        return program.canReadLine();
    })) << program.readAllStandardError().toStdString();
    const QString portPath = QString::fromLocal8Bit(program.readLine()).trimmed();

    {
        SerialLine serial;
        ASSERT_TRUE(serial.open(portPath)) << traceText(serial.openFailure()).toStdString();
        // Neither --baud nor --format was given, so the device runs at the default line and the
        // test has to use the same.
        serial.configure(Devsim::defaultSettings().line);
        for (int i = 0; i < Requests; ++i) {
            serial.send(Frames::readRequest());
            EXPECT_EQ(serial.receive(Frames::ReplyLength, PatienceMs), bytes("D451010205A5"))
                << "request " << i;
        }
    }

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(TerminateMs));
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. That would be
    // reported as a crash and not as a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the size limit";
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList told = QString::fromLocal8Bit(program.readAllStandardError())
                                 .split(u'\n', Qt::SkipEmptyParts)
                                 .filter(QStringLiteral("log"));
    // The loss is told once, not again for each line that can no longer be written.
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(
        QStringLiteral("ostrel-devsim: the log %1 is incomplete from here: ").arg(logPath)))
        << told[0].toStdString();
    EXPECT_LE(QFileInfo(logPath).size(), LimitBytes);
}

TEST(DevsimProgram, TellsItsVersion)
{
    QProcess program;
    program.start(QStringLiteral(OSTREL_DEVSIM_PROGRAM), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(TerminateMs));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed(),
              QStringLiteral("ostrel-devsim %1").arg(AppVersion::fileVersion()));
}

TEST(DevsimProgram, HelpNamesTheProgramAndOnlyItsOwnOptions)
{
    QProcess program;
    program.start(QStringLiteral(OSTREL_DEVSIM_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(TerminateMs));
    EXPECT_EQ(program.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: ostrel-devsim [options]\n")))
        << help.toStdString();
    // Started by its full path, it still names itself as the user calls it.
    EXPECT_FALSE(help.contains(QFileInfo(QStringLiteral(OSTREL_DEVSIM_PROGRAM)).path()))
        << help.toStdString();
    // Qt's command line parser can add --help-all, which lists the options of Qt itself.
    EXPECT_FALSE(help.contains(QStringLiteral("--help-all"))) << help.toStdString();
    for (const char *option : {"--window", "--rfc2217", "--mode", "--version"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

// The demonstration starts the window with the device's port in its port field, in place of
// the port its settings file held, and asks the user to type nothing. The programs run from a
// folder of their own, where the window keeps its settings file.
TEST(DevsimProgram, WindowStartsWithTheDevicesPortInItsField)
{
    constexpr int WindowMs = 60000;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QFile::copy carries the permissions over, so the copied programs can still be started.
    for (const QString &file :
         {QStringLiteral(OSTREL_DEVSIM_PROGRAM), QStringLiteral(OSTREL_PROGRAMMER_PROGRAM),
          QStringLiteral(OSTREL_PARITY_HELPER)})
        ASSERT_TRUE(QFile::copy(file, folder.filePath(QFileInfo(file).fileName()))) << file;
    const QString settingsPath = folder.filePath(QStringLiteral("ostrel-programmer.ini"));
    {
        // The block closes the file, so its contents are on disk before the program starts. The
        // old port differs from the device's, which makes a field that was not replaced show up in
        // the saved file.
        QFile settings(settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Last]\r\ncbPort_Text=COM7\r\n");
    }
    const QString runtime = folder.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    const QString link = runtime + QStringLiteral("/ostrel-devsim/ttyDEV");

    // The program hands this environment on to the window it starts. Offscreen drawing needs no
    // display, and the folder variables keep the run away from the user's own files.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    // The window says when it is shown; only then does it close the normal way on a request.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("ostrel.program.debug=true"));
    // The demonstration puts its own parity helper in front of the window; the guard stays.
    QStringList preload = environment.value(QStringLiteral("LD_PRELOAD")).split(u':');
    // Drops only the libraries with "parity" in their path and keeps the rest of the list in its
    // order.
    preload.removeIf(
        [](const QString &library) { return library.contains(QStringLiteral("parity")); });
    environment.insert(QStringLiteral("LD_PRELOAD"), preload.join(u':'));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(folder.filePath(QStringLiteral("ostrel-devsim")),
                  {QStringLiteral("--window"), QStringLiteral("--baud"), QStringLiteral("19200"),
                   QStringLiteral("--format"), QStringLiteral("8N1"), QStringLiteral("--address"),
                   QStringLiteral("258"), QStringLiteral("--channel"), QStringLiteral("5")});

    QString err;
    // A program that has ended stops the wait too, so a failed start is reported at once instead
    // of after a minute. The result alone does not prove the window is up, which is why the state
    // is checked below. The error text is gathered over the rounds because a message may arrive in
    // pieces.
    const bool shown = waitUntil(
        [&] {
            program.waitForReadyRead(PollStepMs);
            err += QString::fromLocal8Bit(program.readAllStandardError());
            return err.contains(QStringLiteral("window shown"))
                || program.state() == QProcess::NotRunning;
        },
        WindowMs);
    ASSERT_TRUE(shown && program.state() == QProcess::Running) << err.toStdString();
    // The port, then what to do; the frame log follows.
    const QStringList lines
        = QString::fromLocal8Bit(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << lines.join(u'\n').toStdString();
    // value(0) gives an empty string when no such line was printed, so the checks below fail
    // instead of reading past the end of the list.
    const QString said = lines.filter(QStringLiteral("Simulated device at ")).value(0);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Simulated device at %1 (").arg(link)))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("port field"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("type"))) << said.toStdString();

    // Ended as by Ctrl+C: the window closes the normal way and saves what its field holds.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(WindowMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Read only after the program has ended, which relies on the program outliving its window,
    // since the window saves as it closes.
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    // The line ends on both sides pin the whole entry, so a path with anything added to it fails
    // as well. The file is opened without Text mode, so the CR characters are still there to
    // compare.
    EXPECT_TRUE(saved.contains("\r\ncbPort_Text=" + QFile::encodeName(link) + "\r\n"))
        << saved.toStdString();
}

TEST(DevsimProgram, RefusesSettingsTheDeviceDoesNotHave)
{
    // Some rows sit just outside a range: 65536 is one more than two address bytes can hold.
    // "late" is refused because it needs a value, while "noise" has a default. The rows with
    // --window or --link are refused for the combination with --rfc2217.
    const QStringList rows[] = {
        {QStringLiteral("--baud"), QStringLiteral("4800")},
        {QStringLiteral("--format"), QStringLiteral("8O1")},
        {QStringLiteral("--address"), QStringLiteral("65536")},
        {QStringLiteral("--channel"), QStringLiteral("-1")},
        {QStringLiteral("--mode"), QStringLiteral("late")},
        {QStringLiteral("--mode"), QStringLiteral("loud")},
        // Nothing listens where other machines reach it unless told to.
        {QStringLiteral("--rfc2217"), QStringLiteral("0.0.0.0:0")},
        {QStringLiteral("--rfc2217"), QStringLiteral("[::]:0")},
        {QStringLiteral("--rfc2217"), QStringLiteral("gateway:2217")},
        {QStringLiteral("--rfc2217"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--window")},
        {QStringLiteral("--rfc2217"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--link"),
         QStringLiteral("/tmp/x")},
        // A device server's misbehaviour needs a device server.
        {QStringLiteral("--mode"), QStringLiteral("server-silent")},
        {QStringLiteral("--mode"), QStringLiteral("server-keeps-line")},
        {QStringLiteral("--listen-anywhere")},
        // Options it does not know, and values missing or left over.
        {QStringLiteral("--bogus")},
        {QStringLiteral("--baud")},
        {QStringLiteral("ttyUSB0")},
    };
    for (const QStringList &arguments : rows) {
        QProcess program;
        program.start(QStringLiteral(OSTREL_DEVSIM_PROGRAM), arguments);
        // Accepted arguments would leave the device running until this wait fails, so a missing
        // refusal costs TerminateMs and does not hang the test.
        ASSERT_TRUE(program.waitForFinished(TerminateMs)) << arguments.join(u' ').toStdString();
        EXPECT_EQ(program.exitCode(), 2) << arguments.join(u' ').toStdString();
        // The first line of standard output is where a caller reads the port, so a refusal must
        // leave it empty.
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty())
            << arguments.join(u' ').toStdString();
    }
}

} // namespace
