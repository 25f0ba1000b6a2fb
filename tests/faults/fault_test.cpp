#include "DeviceWindowTest.h"
#include "OstrelApplication.h"
#include "WindowHarness.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

using namespace DevsimTest;
using Action = Devsim::FrameRecord::Action;
using Kind = Devsim::Mode::Kind;

namespace {

// A cut-off reply would hold each receive for half a minute; the faults do not need that long.
constexpr int shortReceiveMs = 1000;
constexpr int probeTimeoutMs = 60000;

class ShortReceiveWindow : public TfmOstrelSetting
{
public:
    using TfmOstrelSetting::TfmOstrelSetting;
    std::unique_ptr<SerialPort> createSerial() override
    {
        auto serial = std::make_unique<TBlockSerial>();
        serial->setReceiveTimeout(shortReceiveMs);
        return serial;
    }
};

class FaultTest : public DeviceWindowTest<ShortReceiveWindow>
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
};

TEST_F(FaultTest, MisbehavingDeviceEndsTheReadCleanly)
{
    struct Case
    {
        const char *name;
        Devsim::Mode mode;
        bool accepted;
    };
    const Case cases[] = {
        {"hangs up in the middle of the scan", {Kind::Hangup, 3}, false},
        {"floods the line with 1 MiB of noise", {Kind::Noise, 1 << 20}, false},
        {"answers with a wrong marker", {Kind::WrongMarker, 0}, false},
        {"answers short", {Kind::Short, 0}, false},
        {"answers late", {Kind::Late, 400}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The device listens at the third pair, so the hang-up comes before the scan gets there.
        startDevice(deviceAt(19200, Devsim::Format8E1, 258, 5), c.mode);
        const QString port = device->portPath();
        const QStringList before = fieldTexts();

        const QString message = window.press("btRead");
        if (c.accepted) {
            EXPECT_EQ(message, "Read Parameter OK !");
            EXPECT_EQ(window.text("edAddr"), "258");
        } else {
            EXPECT_EQ(message, "Read Parameter Error !");
            EXPECT_EQ(fieldTexts(), before);
        }
        EXPECT_EQ(window.form().FSerial, nullptr);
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
            EXPECT_TRUE(message.contains("Error !\n" + port + " is not a serial port.")) << message;
        }
    }
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "unchanged");
    EXPECT_EQ(QFileInfo(regular).lastModified(), modified);
}

TEST_F(FaultTest, PermissionDeniedNamesTheGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    // The device's port belongs to root; an unprivileged user may not open it.
    startDevice(deviceAt(9600, Devsim::Format8E1));
    QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(device->portPath(), ownerOnly));

    // The probe runs from a folder the unprivileged user can reach.
    QTemporaryDir probeDir;
    const QString probe = probeDir.filePath("probe");
    ASSERT_TRUE(QFile::copy(QStringLiteral(READ_PROBE), probe));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(probeDir.path(), everyone));
    ASSERT_TRUE(QFile::setPermissions(probe, everyone));

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LD_PRELOAD");
    env.insert("HOME", probeDir.path());
    env.insert("XDG_RUNTIME_DIR", probeDir.path());
    run.setProcessEnvironment(env);
    run.start("setpriv",
              {"--reuid=nobody", "--regid=nogroup", "--clear-groups", probe, device->portPath()});
    ASSERT_TRUE(run.waitForFinished(probeTimeoutMs));
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    EXPECT_TRUE(output.startsWith("Read Parameter Error !\nYou are not allowed to use the serial "
                                  "port "
                                  + device->portPath()))
        << output << QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_TRUE(output.contains("group \"")) << output;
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
    startDevice(deviceAt(9600, Devsim::Format8E1, 258, 5));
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
        EXPECT_EQ(window.press("btRead"), "Read Parameter OK !");
        EXPECT_EQ(window.text("edAddr"), "258");
        EXPECT_EQ(window.text("cbFreq"), "415");

        // A write with odd text goes out, but the device keeps its settings: it takes no frame
        // under line settings other than its own, nor an index it has no entry for.
        for (const char *name : newFields)
            window.setText(name, odd);
        const QString message = window.press("btWrite");
        EXPECT_TRUE(message == "Write Parameter Completed !"
                    || message == "Write Parameter Error !")
            << message;
        EXPECT_TRUE(device->waitForFrames(device->frames().size(), PatienceMs));
        EXPECT_EQ(device->settings().baud, 9600);
        EXPECT_EQ(device->settings().format, "8E1");
        EXPECT_EQ(device->settings().address, 258);
        EXPECT_TRUE(WindowHarness::portFree(port));
        EXPECT_EQ(window.form().FSerial, nullptr);
        window.setText("cbBaud", "9600");
        window.setText("cbData", "8E1");
    }
    // Nothing was created beside the session file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()
                || QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    == QStringList{"session.ini"});
}

} // namespace
