#include "DeviceWindowTest.h"
#include "OstrelApplication.h"
#include "TBlockSerial.h"
#include "WindowHarness.h"
#include "frames.h"
#include "qt_printers.h"
#include "uMsgBox.h"
#include "uOstrelSetting.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace DevsimTest;
using Action = Devsim::FrameRecord::Action;

namespace {

// The main window and its message box, with the simulated device on the port field.
class ReadWriteTest : public DeviceWindowTest<>
{
protected:
    QString text(const char *name) const { return window.text(name); }
    void setText(const char *name, const QString &value) { window.setText(name, value); }
    QPushButton *button(const char *name) const { return window.button(name); }
    QString press(const char *name, const std::function<void()> &whileRunning = {})
    {
        return window.press(name, whileRunning);
    }

    QList<Devsim::FrameRecord> framesWithAction(Action action) const
    {
        QList<Devsim::FrameRecord> matching;
        for (const auto &frame : device->frames())
            if (frame.action == action)
                matching << frame;
        return matching;
    }

    bool portReleased() const { return WindowHarness::portFree(device->portPath()); }

    TfmOstrelSetting *form = &window.form();
};

TEST_F(ReadWriteTest, ReadFindsTheDeviceOnTheFourthPair)
{
    startDevice(deviceAt(19200, Devsim::Format8N1, 258, 5));
    EXPECT_EQ(press("btRead"), "Read Parameter OK !");

    EXPECT_EQ(text("cbBaud"), "19200");
    EXPECT_EQ(text("cbData"), "8N1");
    EXPECT_EQ(text("cbBaudN"), "19200");
    EXPECT_EQ(text("cbDataN"), "8N1");
    EXPECT_EQ(text("edAddr"), "258");
    EXPECT_EQ(text("cbFreq"), "415");

    const auto frames = device->frames();
    ASSERT_EQ(frames.size(), 4);
    QStringList lines;
    for (const auto &frame : frames) {
        EXPECT_EQ(frame.bytes, Frames::readRequest());
        lines << frame.line.text();
    }
    EXPECT_EQ(lines, (QStringList{"9600 8E1", "9600 8N1", "19200 8E1", "19200 8N1"}));
    EXPECT_EQ(framesWithAction(Action::Answered).size(), 1);
    EXPECT_EQ(form->FSerial, nullptr);
    EXPECT_TRUE(portReleased());
}

TEST_F(ReadWriteTest, WriteChangesTheDeviceAndReadFindsItThere)
{
    startDevice(deviceAt(9600, Devsim::Format8E1, 1, 0));
    setText("cbBaudN", "19200");
    setText("cbDataN", "8N1");
    setText("edAddr", "258");
    setText("cbFreq", "415");
    EXPECT_EQ(press("btWrite"), "Write Parameter Completed !");

    const auto applied = framesWithAction(Action::Applied);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0].bytes.toHex(' '), "12 24 36 48 01 02 05 11");
    EXPECT_EQ(applied[0].line.text(), "9600 8E1");
    EXPECT_EQ(device->settings().baud, 19200);
    EXPECT_EQ(device->settings().format, "8N1");
    EXPECT_TRUE(portReleased());

    setText("edAddr", "0");
    setText("cbFreq", "410");
    EXPECT_EQ(press("btRead"), "Read Parameter OK !");
    EXPECT_EQ(text("cbBaud"), "19200");
    EXPECT_EQ(text("cbData"), "8N1");
    EXPECT_EQ(text("edAddr"), "258");
    EXPECT_EQ(text("cbFreq"), "415");
}

TEST_F(ReadWriteTest, PortThatCannotBeOpenedIsNamedWithItsReason)
{
    const QString regular = dir.filePath("not-a-port");
    {
        QFile file(regular);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const struct
    {
        QString port;
        QString reasonPart;
    } rows[] = {
        {dir.filePath("absent"), "does not exist"},
        {regular, "not a serial port"},
        {dir.path(), "not a serial port"},
    };
    for (const auto &row : rows) {
        setText("cbPort", row.port);
        for (const char *op : {"btRead", "btWrite"}) {
            const QString message = press(op);
            const QString head = QString::fromLatin1(op) == "btRead" ? "Read Parameter Error !"
                                                                     : "Write Parameter Error !";
            EXPECT_TRUE(message.startsWith(head + '\n')) << message.toStdString();
            EXPECT_TRUE(message.contains(row.port)) << message.toStdString();
            EXPECT_TRUE(message.contains(row.reasonPart, Qt::CaseInsensitive))
                << message.toStdString();
        }
    }
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
}

TEST_F(ReadWriteTest, BusyPortIsRefusedAndNamed)
{
    startDevice(deviceAt(9600, Devsim::Format8E1));
    TBlockSerial holder;
    holder.open(device->portPath());
    ASSERT_TRUE(holder.isOpen());

    for (const char *op : {"btRead", "btWrite"}) {
        const QString message = press(op);
        EXPECT_TRUE(message.contains("Error !\n")) << message.toStdString();
        EXPECT_TRUE(message.contains("in use", Qt::CaseInsensitive)
                    || message.contains("busy", Qt::CaseInsensitive))
            << message.toStdString();
    }
    EXPECT_TRUE(device->frames().isEmpty());
}

TEST_F(ReadWriteTest, OperationCannotBeDisturbedWhileItRuns)
{
    // The device answers on the second pair, so the scan lets events run for a while first.
    startDevice(deviceAt(9600, Devsim::Format8N1));
    bool buttonsDisabled = false;
    QString progressText;
    bool stillOpenAfterClose = false;
    SerialPort *heldPort = nullptr;
    const QString message = press("btRead", [&] {
        buttonsDisabled = !button("btRead")->isEnabled() && !button("btWrite")->isEnabled()
            && !button("btExit")->isEnabled();
        auto *bar = form->findChild<QProgressBar *>("pbScan");
        progressText = bar->isVisible() ? bar->text() : QString();
        heldPort = form->FSerial;
        button("btRead")->click();
        button("btWrite")->click();
        form->close();
        stillOpenAfterClose = form->isVisible();
    });
    EXPECT_EQ(message, "Read Parameter OK !");
    EXPECT_TRUE(buttonsDisabled);
    EXPECT_TRUE(progressText == "9600 8E1 (1/6)" || progressText == "9600 8N1 (2/6)")
        << progressText.toStdString();
    EXPECT_NE(heldPort, nullptr);
    EXPECT_TRUE(stillOpenAfterClose);
    // Only the one scan ran: two read requests, no write request.
    EXPECT_EQ(device->frames().size(), 2);
    // The held close takes effect once the scan is over.
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->findChild<QProgressBar *>("pbScan")->isVisible());
    EXPECT_TRUE(button("btRead")->isEnabled());
}

TEST_F(ReadWriteTest, ChannelOutsideTheListLeavesTheFrequencyEmpty)
{
    startDevice(deviceAt(9600, Devsim::Format8E1, 7, 40));
    const QString message = press("btRead");
    EXPECT_TRUE(message.startsWith("Read Parameter OK !\n")) << message.toStdString();
    EXPECT_TRUE(message.contains("40"));
    EXPECT_EQ(text("edAddr"), "7");
    EXPECT_EQ(text("cbFreq"), "");
}

} // namespace
