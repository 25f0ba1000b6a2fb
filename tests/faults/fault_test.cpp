#include "app/OstrelApplication.h"
#include "tests/common/WindowHarness.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DeviceWindowTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <unistd.h>

using namespace DevsimTest;
using Action = Devsim::FrameRecord::Action;
using Kind = Devsim::Mode::Kind;

namespace {

constexpr int ProbeTimeoutMs = 60000;
// A scan that finds nothing takes about 9.1 s whatever comes down the line; one that waits out
// a broken reply per attempt takes minutes.
constexpr int ScanBoundMs = 13000;

class FaultTest : public DeviceWindowTest<>
{
protected:
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (const char *name :
             {"cbPort", "cbBaud", "cbData", "cbBaudN", "cbDataN", "edAddr", "cbFreq"})
            texts << window.text(name);
        return texts;
    }

    // Reads port as another user in a process of its own; returns what the message said.
    QString readAsNobody(const QString &port)
    {
        // The probe runs from a folder the unprivileged user can reach.
        // The guard goes along, where that user can load it: the loader splits its preload
        // list at blanks, so the folder's name has none (the application's name has one).
        QTemporaryDir probeDir(QDir::tempPath() + QStringLiteral("/ostrel-probe-XXXXXX"));
        const QString probe = probeDir.filePath("probe");
        const QString guard = probeDir.filePath("libostrel_real_port_guard.so");
        EXPECT_TRUE(QFile::copy(QStringLiteral(READ_PROBE), probe));
        EXPECT_TRUE(QFile::copy(QStringLiteral(REAL_PORT_GUARD), guard));
        const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        EXPECT_TRUE(QFile::setPermissions(probeDir.path(), everyone));
        EXPECT_TRUE(QFile::setPermissions(probe, everyone));
        EXPECT_TRUE(QFile::setPermissions(guard, everyone));

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", guard);
        env.insert("HOME", probeDir.path());
        env.insert("XDG_RUNTIME_DIR", probeDir.path());
        run.setProcessEnvironment(env);
        run.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", probe, port});
        EXPECT_TRUE(run.waitForFinished(ProbeTimeoutMs));
        return QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed()
            + QString::fromLocal8Bit(run.readAllStandardError());
    }
};

TEST_F(FaultTest, MisbehavingDeviceEndsTheReadWithWhatHappened)
{
    struct Case
    {
        const char *name;
        Devsim::Mode mode;
        QString message; // %1: the port
    };
    const Case cases[] = {
        {"stays silent",
         {Kind::Silent, 0},
         "Read Parameter Error !\nNothing came back at any of the six line settings: check the "
         "cable, the device's power and the port."},
        {"hangs up in the middle of the scan",
         {Kind::Hangup, 3},
         "Read Parameter Error !\nThe serial port \"%1\" was disconnected during the scan: check "
         "the "
         "adapter and its cable, then read again."},
        // The reply is found behind the noise, at the line it answered.
        {"puts noise on the line before its reply",
         {Kind::Noise, 200},
         "Read Parameter OK !\n19200 8E1, address 258, 415 MHz"},
        // Among that much noise a frame that looks like a reply proves nothing: no reply is
        // taken from it, and the scan still ends in its time. It begins at the line the read
        // before found.
        {"floods the line with 1 MiB of noise before its reply",
         {Kind::Noise, 1 << 20},
         "Read Parameter Error !\nBytes kept coming at 19200 8E1, 9600 8E1, 9600 8N1, 19200 8N1, "
         "38400 8E1, 38400 8N1 without a reply: is another device or program sending on the "
         "line, or a device at another speed?"},
        {"answers with a wrong marker",
         {Kind::WrongMarker, 0},
         "Read Parameter Error !\nBytes came back at 19200 8E1 but no reply: is another device "
         "or program on the line?"},
        {"answers short",
         {Kind::Short, 0},
         "Read Parameter Error !\nA reply came back cut short at 19200 8E1: check the cable and "
         "its connections."},
        {"answers late", {Kind::Late, 400}, "Read Parameter OK !\n19200 8E1, address 258, 415 MHz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The device listens at the third pair, so the hang-up comes before the scan gets there.
        startDevice(deviceAt(19200, DeviceModel::Format::Even8E1, 258, 5), c.mode);
        const QString port = device->portPath();
        const QStringList before = fieldTexts();

        QElapsedTimer elapsed;
        elapsed.start();
        const QString message = window.press("btRead");
        EXPECT_LT(elapsed.elapsed(), ScanBoundMs);
        EXPECT_EQ(message, c.message.contains("%1") ? c.message.arg(port) : c.message);
        if (message.startsWith("Read Parameter OK")) {
            EXPECT_EQ(window.text("cbBaud"), "19200");
            EXPECT_EQ(window.text("cbData"), "8E1");
            EXPECT_EQ(window.text("edAddr"), "258");
        } else {
            EXPECT_EQ(fieldTexts(), before);
        }
        if (!device->hungUp())
            EXPECT_TRUE(WindowHarness::portFree(port));
        device.reset();
    }
}

TEST_F(FaultTest, PathsThatAreNotPortsAreNeverWritten)
{
    const QString regular = dir.filePath("settings.txt");
    {
        QFile file(regular);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("unchanged");
    }
    const QDateTime modified = QFileInfo(regular).lastModified();
    for (const QString &port : {regular, dir.path(), QStringLiteral("/dev/null")}) {
        window.setText("cbPort", port);
        for (const char *op : {"btRead", "btWrite"}) {
            const QString message = window.press(op);
            EXPECT_TRUE(message.contains("Error !\n\"" + port + "\" is not a serial port."))
                << message;
        }
    }
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "unchanged");
    EXPECT_EQ(QFileInfo(regular).lastModified(), modified);
}

TEST_F(FaultTest, PermissionDeniedSaysWhoMayOpenThePort)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    startDevice(deviceAt(9600, DeviceModel::Format::Even8E1));
    const QString port = device->portPath();
    const QString head
        = "Read Parameter Error !\nYou are not allowed to use the serial port \"" + port + "\". ";

    // A port its group may use: join the group.
    const group *dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    ASSERT_EQ(::chown(QFile::encodeName(port).constData(), 0, dialout->gr_gid), 0);
    ASSERT_TRUE(QFile::setPermissions(
        port, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    QString output = readAsNobody(port);
    EXPECT_TRUE(output.startsWith(head + "The device belongs to the group \"dialout\"")) << output;

    // A port only its owner may use: joining a group would not help.
    ASSERT_TRUE(QFile::setPermissions(port, QFile::ReadOwner | QFile::WriteOwner));
    output = readAsNobody(port);
    EXPECT_TRUE(output.startsWith(head + "Only its owner (root) may open it.")) << output;
    EXPECT_FALSE(output.contains("group \"")) << output;
    EXPECT_TRUE(device->frames().isEmpty());
}

TEST_F(FaultTest, OddTextInEveryField)
{
    const QString oddTexts[] = {
        QString(),
        QString(10000, u'9'),
        QStringLiteral("ポート ü ©"),
        QStringLiteral("$FFFFFFFF"),
        QStringLiteral("-0"),
        QStringLiteral("    "),
    };
    startDevice(deviceAt(9600, DeviceModel::Format::Even8E1, 258, 5));
    const QString port = device->portPath();
    const char *const newFields[] = {"cbBaud", "cbData", "cbBaudN", "cbDataN", "edAddr", "cbFreq"};

    for (const QString &odd : oddTexts) {
        SCOPED_TRACE(odd.left(20).toStdString());

        // As the port: nothing opens, and the message names what was typed.
        window.setText("cbPort", odd);
        EXPECT_TRUE(window.press("btRead").startsWith("Read Parameter Error !\n"));
        EXPECT_TRUE(window.press("btWrite").startsWith("Write Parameter Error !\n"));

        // In every other field: the read scan walks the lists, so it still finds the device.
        window.setText("cbPort", port);
        for (const char *name : newFields)
            window.setText(name, odd);
        EXPECT_EQ(window.press("btRead"), "Read Parameter OK !\n9600 8E1, address 258, 415 MHz");
        EXPECT_EQ(window.text("edAddr"), "258");
        EXPECT_EQ(window.text("cbFreq"), "415");

        // A write with odd text in the new settings is refused before anything is sent.
        for (const char *name : newFields)
            window.setText(name, odd);
        const qsizetype framesBefore = device->frames().size();
        EXPECT_TRUE(
            window.press("btWrite").startsWith("Write Parameter Error !\nThe current BAUD"));
        EXPECT_EQ(device->frames().size(), framesBefore);
        EXPECT_EQ(device->settings(), deviceAt(9600, DeviceModel::Format::Even8E1, 258, 5));
        EXPECT_TRUE(WindowHarness::portFree(port));
        window.setText("cbBaud", "9600");
        window.setText("cbData", "8E1");
    }
    // Nothing was created beside the session file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()
                || QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    == QStringList{"session.ini"});
}

} // namespace
