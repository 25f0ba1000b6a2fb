/*
 * Runs the write command against simulated devices and compares three accounts of the same run:
 * the JSON report, the frames the device received and the settings it holds at the end. The large
 * table covers single ports, with each row giving the device's start, its behaviour, the arguments
 * and the expected outcome in all three accounts. Two further tests cover several ports in one
 * run, with stepped addresses and with a shared one. The frames are waited for before the device's
 * state is compared, since they can arrive after the program has ended.
 */
#include "tests/cli/CliTestSupport.h"

#include "link/Frames.h"

#include <QHash>
#include <QRegularExpression>

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

// Gives the bytes as the report writes a request, in capitals with a space between: 0x12 0x1f
// becomes \"12 1F\".
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A write normally reads first, to fill in what the arguments leave out, then writes, then reads
// back at the line the device should now have. The rows show that course and where it is cut
// short: by a dry run, by values that are already held, by --no-verify, or by a device that stays
// silent.
TEST(CliWrite, ChangesOnlyWhatIsNamedAndProvesItByReadingBack)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const Devsim::DeviceSettings at19200 = deviceAt(19200, Format::None8N1, 258, 5);
    const struct
    {
        const char *name;
        // What the device holds at the start. Values that the arguments don't name must turn up
        // again in the request and in the settings afterwards.
        Devsim::DeviceSettings device;
        const char *mode;
        // Follows \"write --port PORT --json\", which is the same for each row.
        QStringList arguments;
        int exitCode;
        // Stays empty for a run that succeeds; toString() gives an empty text for a null or
        // missing field as well.
        QString error;
        // What the device itself holds afterwards, checked in each row, even where the report
        // can't know it.
        Devsim::DeviceSettings after;
        // The frames in the order the device received them, each with the line it came at. The
        // entries that begin with \"read \" also set the number of attempts in the report: a new
        // line that is not taken gives three, one before the write and two at 38400 8E1 until the
        // timeout.
        QStringList wire;
        bool written;
        // True or false for a read-back that was tried, null where there was none. False covers
        // both a device that holds something else and one that never answered at the new line.
        QJsonValue verified;
        // The report names what the device holds afterwards; otherwise it says it cannot know.
        bool holdsKnown;
        // Compared word for word. The frequency follows from the channel and the model: channel 5
        // is 410 + 5 = 415 MHz in the 433 band, channel 20 is 900 + 20 = 920 MHz in the 915 band.
        QString message;
    } rows[] = {
        {"only the address; line and channel kept",
         at19200,
         "ok",
         {"--line", "19200-8N1", "--set-address", "7"},
         0,
         {},
         deviceAt(19200, Format::None8N1, 7, 5),
         {"read 19200 8N1", "write 19200 8N1", "read 19200 8N1"},
         true,
         true,
         true,
         "wrote 19200 8N1, address 7, channel 5 (415 MHz), verified"},
        {"a late answer to the first read and to the read-back is credited",
         at19200,
         "late=400",
         {"--line", "19200-8N1", "--set-address", "9"},
         0,
         {},
         deviceAt(19200, Format::None8N1, 9, 5),
         {"read 19200 8N1", "write 19200 8N1", "read 19200 8N1"},
         true,
         true,
         true,
         "wrote 19200 8N1, address 9, channel 5 (415 MHz), verified"},
        {"a hexadecimal address after a glitch",
         at19200,
         "glitch=1",
         {"--line", "19200-8N1", "--set-address", "$1F"},
         0,
         {},
         deviceAt(19200, Format::None8N1, 31, 5),
         {"read 19200 8N1", "write 19200 8N1", "read 19200 8N1"},
         true,
         true,
         true,
         "wrote 19200 8N1, address 31, channel 5 (415 MHz), verified"},
        {"a new line, read back at the new line only",
         deviceAt(9600, Format::Even8E1, 258, 5),
         "ok",
         {"--line", "9600-8E1", "--set-line", "38400-8N1"},
         0,
         {},
         deviceAt(38400, Format::None8N1, 258, 5),
         {"read 9600 8E1", "write 9600 8E1", "read 38400 8N1"},
         true,
         true,
         true,
         "wrote 38400 8N1, address 258, channel 5 (415 MHz), verified"},
        {"a frequency of the 915 band",
         deviceAt(19200, Format::Even8E1, 1, 1),
         "ok",
         {"--line", "19200-8E1", "--model", "915", "--set-frequency", "920"},
         0,
         {},
         deviceAt(19200, Format::Even8E1, 1, 20),
         {"read 19200 8E1", "write 19200 8E1", "read 19200 8E1"},
         true,
         true,
         true,
         "wrote 19200 8E1, address 1, channel 20 (920 MHz), verified"},
        {"the scan finds the line the request goes out at",
         deviceAt(9600, Format::None8N1, 258, 5),
         "ok",
         {"--set-address", "7"},
         0,
         {},
         deviceAt(9600, Format::None8N1, 7, 5),
         {"read 9600 8E1", "read 9600 8N1", "write 9600 8N1", "read 9600 8N1"},
         true,
         true,
         true,
         "wrote 9600 8N1, address 7, channel 5 (415 MHz), verified"},
        {"every value given: no read before the write",
         at19200,
         "ok",
         {"--line", "19200-8N1", "--set-line", "9600-8N1", "--set-address", "9", "--set-channel",
          "3"},
         0,
         {},
         deviceAt(9600, Format::None8N1, 9, 3),
         {"write 19200 8N1", "read 9600 8N1"},
         true,
         true,
         true,
         "wrote 9600 8N1, address 9, channel 3 (413 MHz), verified"},
        {"a dry run sends no write request",
         at19200,
         "ok",
         {"--line", "19200-8N1", "--set-address", "7", "--dry-run"},
         0,
         {},
         at19200,
         {"read 19200 8N1"},
         false,
         QJsonValue::Null,
         true,
         "would write 19200 8N1, address 7, channel 5 (415 MHz) at 19200 8N1 with the request "
         "12 24 36 48 00 07 05 11; nothing was sent"},
        {"nothing to change sends nothing",
         at19200,
         "ok",
         {"--line", "19200-8N1", "--set-address", "258", "--set-frequency", "415"},
         0,
         {},
         at19200,
         {"read 19200 8N1"},
         false,
         QJsonValue::Null,
         true,
         "already holds 19200 8N1, address 258, channel 5 (415 MHz); nothing was sent"},
        {"--force writes all the same",
         at19200,
         "ok",
         {"--line", "19200-8N1", "--set-address", "258", "--force"},
         0,
         {},
         at19200,
         {"read 19200 8N1", "write 19200 8N1", "read 19200 8N1"},
         true,
         true,
         true,
         "wrote 19200 8N1, address 258, channel 5 (415 MHz), verified"},
        {"--no-verify reads nothing back",
         at19200,
         "ok",
         {"--line", "19200-8N1", "--set-channel", "9", "--no-verify"},
         0,
         {},
         deviceAt(19200, Format::None8N1, 258, 9),
         {"read 19200 8N1", "write 19200 8N1"},
         true,
         QJsonValue::Null,
         false,
         "wrote 19200 8N1, address 258, channel 9 (419 MHz), not read back"},
        {"a write not taken, same line: the read-back finds the old values",
         at19200,
         "ignore-writes",
         {"--line", "19200-8N1", "--set-address", "7"},
         5,
         "verify-mismatch",
         at19200,
         {"read 19200 8N1", "write 19200 8N1", "read 19200 8N1"},
         true,
         false,
         true,
         "wrote 19200 8N1, address 7, channel 5 (415 MHz), but the device holds 19200 8N1, "
         "address 258, channel 5 (415 MHz)"},
        {"a write not taken, new line: no answer there until the timeout",
         at19200,
         "ignore-writes",
         {"--line", "19200-8N1", "--set-line", "38400-8E1", "--verify-timeout", "2"},
         4,
         "not-verified",
         at19200,
         {"read 19200 8N1", "write 19200 8N1", "read 38400 8E1", "read 38400 8E1"},
         true,
         false,
         false,
         "wrote 38400 8E1, address 258, channel 5 (415 MHz), but nothing answered at 38400 8E1 "
         "within 2 s: the device may not have taken it; read the device to see what it holds"},
        {"no device: nothing written",
         deviceAt(9600, Format::Even8E1),
         "silent",
         {"--line", "9600-8E1", "--set-address", "7"},
         1,
         "no-answer",
         deviceAt(9600, Format::Even8E1),
         {"read 9600 8E1"},
         false,
         QJsonValue::Null,
         false,
         "Nothing came back at 9600 8E1: check the cable, the device's power and the port. "
         "Nothing was written."},
    };

    // All the rows are started before the first result is collected, so their waiting times
    // overlap instead of adding up. The index ties a row to its device and its process, and the
    // three must stay in the same order.
    auto [devices, processes] = startSideBySide(rows, [&](std::size_t i, const QString &port) {
        return QStringList{"write", "--port", port, "--json"} + rows[i].arguments;
    });
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        const CliRun run = processes[i]->finish();
        Devsim::DeviceSimulator &device = *devices[i];
        // The exit code means something only when the process ended by itself, so a crash has to
        // stop the test first.
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.describe();
        EXPECT_EQ(run.exitCode, row.exitCode) << run.describe();
        const QList<QJsonObject> reports = run.json();
        ASSERT_EQ(reports.size(), 1) << run.describe();
        const QJsonObject &report = reports.first();

        EXPECT_EQ(report.value("port").toString(), device.portPath());
        // The \"ok\" field and the exit code must agree: only code 0 may go with true.
        EXPECT_EQ(report.value("ok").toBool(), row.exitCode == 0);
        EXPECT_EQ(report.value("error").toString(), row.error);
        EXPECT_EQ(report.value("message").toString(), row.message);
        EXPECT_EQ(report.value("written"), QJsonValue(row.written));
        // Compared as a JSON value and not through toBool(), which would turn null into false and
        // blur the two cases.
        EXPECT_EQ(report.value("verified"), row.verified);
        if (row.holdsKnown) {
            EXPECT_EQ(report.value("line").toString(), row.after.line.toString());
            // The default of -1 lies outside the range of addresses and channels, so a missing
            // field can't pass for a 0.
            EXPECT_EQ(report.value("address").toInt(-1), row.after.address);
            EXPECT_EQ(report.value("channel").toInt(-1), row.after.channel);
        } else {
            // Without a read-back that was answered the report must not present the values it sent
            // as the ones the device holds.
            EXPECT_TRUE(report.value("line").isNull());
        }
        // The request named in the report is the one that went out.
        for (const Devsim::FrameRecord &frame : device.frames())
            if (Frames::isWriteRequest(frame.bytes))
                EXPECT_EQ(report.value("request").toString(), hex(frame.bytes));
        // Each attempt of the report is a read request the device received, in order.
        EXPECT_EQ(report.value("attempts").toArray().size(),
                  row.wire.filter(QRegularExpression("^read ")).size());

        // A frame counts as received only after a pause on the line, so the last one may come in
        // after the program has ended. Comparing the frames or settings before this wait could
        // fail by chance.
        EXPECT_TRUE(device.waitForFrames(int(row.wire.size()), DevsimTest::PatienceMs));
        EXPECT_EQ(wire(device), row.wire);
        EXPECT_EQ(device.settings(), row.after);
        // The run has to let go of the port as well, whatever its outcome was.
        EXPECT_TRUE(portFree(device.portPath()));
    }
}

// One run serves three devices and a port that doesn't exist. It shows that the ports are worked
// on at the same time, that each gets the address for its place in the list, and that one failure
// doesn't hold up the others.
TEST(CliWrite, PortsRunInParallelWithSteppedAddresses)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    // Each device at a line of its own, so each port finds its own.
    std::vector<std::unique_ptr<Devsim::DeviceSimulator>> devices;
    // All three start at address 1, so an address that was not written is noticed on each of them.
    devices.push_back(startDevice(deviceAt(9600, Format::Even8E1, 1, 5)));
    devices.push_back(startDevice(deviceAt(19200, Format::None8N1, 1, 5)));
    devices.push_back(startDevice(deviceAt(38400, Format::None8N1, 1, 5)));
    const QString missing = QStringLiteral("/nonexistent/ttyUSB7");
    QStringList arguments{"write",     "--line",         "9600-8E1",  "--line",
                          "19200-8N1", "--line",         "38400-8N1", "--set-address",
                          "100",       "--address-step", "10",        "--json"};
    // The order of the --port options decides the addresses: 100, 110 and 120. The missing port
    // comes last, so it shifts none of them.
    for (const auto &device : devices)
        arguments << "--port" << device->portPath();
    arguments << "--port" << missing;

    const CliRun run = runCli(arguments);
    // The missing port decides the exit code; the others still do their work and report.
    EXPECT_EQ(run.exitCode, 3) << run.describe();
    // Looked up by port, so that the test doesn't depend on the order in which the reports are
    // printed.
    QHash<QString, QJsonObject> reports;
    for (const QJsonObject &report : run.json())
        reports.insert(report.value("port").toString(), report);
    // Three devices and the missing port. Two reports for one port would fall together in the hash
    // and leave fewer than four.
    ASSERT_EQ(reports.size(), 4) << run.describe();
    EXPECT_EQ(reports[missing].value("error").toString(), "port");

    for (std::size_t i = 0; i < devices.size(); ++i) {
        const Devsim::DeviceSimulator &device = *devices[i];
        SCOPED_TRACE(device.portPath().toStdString());
        // The step is counted from the first port, which gets the start address itself: 100 + 2 *
        // 10 = 120 for the third.
        const int address = 100 + int(i) * 10;
        EXPECT_EQ(device.settings().address, address);
        const QJsonObject report = reports.value(device.portPath());
        EXPECT_TRUE(report.value("ok").toBool()) << run.describe();
        EXPECT_EQ(report.value("address").toInt(), address);
        EXPECT_EQ(report.value("verified"), QJsonValue(true));
    }

    // Running side by side, every device's traffic overlaps every other's in time; one port
    // after another, the first would be done before the last began.
    for (const auto &first : devices)
        for (const auto &second : devices) {
            const QList<Devsim::FrameRecord> a = first->frames();
            const QList<Devsim::FrameRecord> b = second->frames();
            ASSERT_FALSE(a.isEmpty());
            ASSERT_FALSE(b.isEmpty());
            // Each pair is checked in both orders, and together the two checks mean that the spans
            // of time overlap. A device is also paired with itself, which asks for its first frame
            // to be earlier than its last, so at least two frames are needed.
            EXPECT_LT(a.first().time.toMSecsSinceEpoch(), b.last().time.toMSecsSinceEpoch())
                << first->portPath() << " began after " << second->portPath() << " was done";
        }
}

// With --allow-same-address, and without a step, the same address goes to both ports. The devices
// start at 1 and 2, so a 7 on each shows that both were written.
TEST(CliWrite, SeveralPortsGetOneAddressWhenAllowed)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    const auto first = startDevice(deviceAt(19200, Format::None8N1, 1, 5));
    const auto second = startDevice(deviceAt(19200, Format::None8N1, 2, 5));
    const CliRun run
        = runCli({"write", "--port", first->portPath(), "--port", second->portPath(), "--line",
                  "19200-8N1", "--set-address", "7", "--allow-same-address"});
    // One exit code stands for both ports, so 0 means that neither of them failed.
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    EXPECT_EQ(first->settings().address, 7);
    EXPECT_EQ(second->settings().address, 7);
}

} // namespace
