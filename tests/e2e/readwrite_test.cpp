#include "app/RadioGroup.h"
#include "link/Frames.h"
#include "link/SerialLine.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DeviceWindowTest.h"
#include "utils/Trace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace DevsimTest;
using Action = Devsim::FrameRecord::Action;
using DeviceModel::Format;

namespace {

// The main window and its message box, with the simulated device on the port field.
class ReadWriteTest : public DeviceWindowTest<>
{
protected:
    QString text(const char *name) const { return window.text(name); }
    void setText(const char *name, const QString &value) { window.setText(name, value); }
    QPushButton *button(const char *name) const { return window.button(name); }
    // Returns the text of the message box, or an empty string if the operation ended without one,
    // as a stopped Read does. The first hook runs during the operation and the second while the
    // message is open; both may be left out.
    QString press(const char *name, const std::function<void()> &whileRunning = {},
                  const std::function<void()> &whileMessage = {})
    {
        return window.press(name, whileRunning, whileMessage);
    }
    QProgressBar *bar() const { return window.form().findChild<QProgressBar *>("pbScan"); }

    // Keeps the order in which the device logged the frames. Used to prove that a write was taken,
    // or that none was.
    QList<Devsim::FrameRecord> framesWithAction(Action action) const
    {
        QList<Devsim::FrameRecord> matching;
        for (const auto &frame : device->frames())
            if (frame.action == action)
                matching << frame;
        return matching;
    }

    // The new settings under Modbus Parm. and Ostrel Parm.
    void setNew(const char *baud, const char *data, const char *address, const char *frequency)
    {
        // Leaves cbBaud and cbData alone: those are the current line, the one a write is sent at.
        // The address and the frequency have one field each, which Read fills as well.
        setText("cbBaudN", baud);
        setText("cbDataN", data);
        setText("edAddr", address);
        setText("cbFreq", frequency);
    }
    // Joined as "19200 8N1", the same form as the text of a line, so the two can be compared
    // directly.
    QString currentParm() const { return text("cbBaud") + ' ' + text("cbData"); }

    // Ask this only while the device exists, as the path is taken from it.
    bool portReleased() const { return WindowHarness::portFree(device->portPath()); }
};

// The device is at the fourth of the six pairs, so the scan must fail three times, change the line
// each time and stop at the first answer.
TEST_F(ReadWriteTest, ReadFindsTheDeviceOnTheFourthPair)
{
    startDevice(deviceAt(19200, Format::None8N1, 258, 5));
    EXPECT_EQ(press("btRead"), "Read Parameter OK !\n19200 8N1, address 258, 415 MHz");

    EXPECT_EQ(text("cbBaud"), "19200");
    EXPECT_EQ(text("cbData"), "8N1");
    // Read copies the line it found into the new settings too, so a Write pressed right after
    // would not move the device to another line.
    EXPECT_EQ(text("cbBaudN"), "19200");
    EXPECT_EQ(text("cbDataN"), "8N1");
    EXPECT_EQ(text("edAddr"), "258");
    EXPECT_EQ(text("cbFreq"), "415");

    const auto frames = device->frames();
    ASSERT_EQ(frames.size(), 4);
    QStringList lines;
    for (const auto &frame : frames) {
        // The request is the same at every pair; what changes between attempts is the line it is
        // sent at.
        EXPECT_EQ(frame.bytes, Frames::readRequest());
        lines << frame.line.text();
    }
    EXPECT_EQ(lines, (QStringList{"9600 8E1", "9600 8N1", "19200 8E1", "19200 8N1"}));
    EXPECT_EQ(framesWithAction(Action::Answered).size(), 1);
    EXPECT_TRUE(portReleased());
}

// Follows one device through two writes and a read. The write goes out at the old line, the check
// listens at the new one, and only then do the current fields move.
TEST_F(ReadWriteTest, VerifiedWriteMovesCurrentParmAndReadFindsItThere)
{
    startDevice(deviceAt(9600, Format::Even8E1, 1, 0));
    setNew("19200", "8N1", "258", "415");
    EXPECT_EQ(press("btWrite"),
              "Write Parameter Completed !\n"
              "The device now holds 19200 8N1, address 258, 415 MHz.");

    const auto applied = framesWithAction(Action::Applied);
    ASSERT_EQ(applied.size(), 1);
    // 01 02 is the address, high byte first: 1 * 256 + 2 = 258. The 05 after it is the channel,
    // 415 - 410.
    EXPECT_EQ(applied[0].bytes.toHex(' '), "12 24 36 48 01 02 05 11");
    EXPECT_EQ(applied[0].line.text(), "9600 8E1");
    // The check read the device back at the new line only.
    EXPECT_EQ(device->frames().last().line.text(), "19200 8N1");
    EXPECT_EQ(device->frames().last().action, Action::Answered);
    EXPECT_EQ(device->settings(), (Devsim::DeviceSettings{{19200, Format::None8N1}, 258, 5}));
    EXPECT_EQ(currentParm(), "19200 8N1");
    EXPECT_TRUE(portReleased());

    // The next write goes out under the settings the device uses now.
    setNew("19200", "8N1", "300", "416");
    // The test did not touch the current fields, so this write succeeds only if the first one
    // moved them to 19200 8N1. Sent at 9600 8E1 it would not be understood.
    EXPECT_EQ(press("btWrite"),
              "Write Parameter Completed !\n"
              "The device now holds 19200 8N1, address 300, 416 MHz.");

    // Puts other values into the fields first, so the checks after Read prove that it filled them
    // again.
    setNew("9600", "8E1", "0", "410");
    EXPECT_EQ(press("btRead"), "Read Parameter OK !\n19200 8N1, address 300, 416 MHz");
    EXPECT_EQ(currentParm(), "19200 8N1");
    EXPECT_EQ(text("edAddr"), "300");
    EXPECT_EQ(text("cbFreq"), "416");
}

// A sent request is no success until the device confirms it. The rows cover the device still
// answering with old values, no answer at the new line, a request sent at the wrong line, and a
// port that disappears.
TEST_F(ReadWriteTest, WriteThatDoesNotStickIsReported)
{
    const struct
    {
        const char *name;
        Devsim::Mode mode;
        const char *current; // baud and format after Current Parm.
        const char *newBaud;
        QString message; // %1: the port
        const char *currentAfter;
        // Whether the device took the values in spite of the error shown. Rows that leave it out
        // mean false; in the lost-port row the write arrived and just its confirmation is missing.
        bool applied = false;
    } rows[] = {
        {"the device ignores writes, same line",
         {Devsim::Mode::Kind::IgnoreWrites, 0},
         "19200 8N1",
         "19200",
         "Write Parameter Error !\nThe device holds 19200 8N1, address 1, 410 MHz instead.",
         "19200 8N1"},
        {"the device ignores writes, new line",
         {Devsim::Mode::Kind::IgnoreWrites, 0},
         "19200 8N1",
         "38400",
         "Write Parameter Error !\nThe request was sent but not confirmed: the device has not "
         "answered at 38400 8N1 since. Press Read to find it.",
         "19200 8N1"},
        {"Current Parm. does not match the device",
         {},
         "9600 8E1",
         "38400",
         "Write Parameter Error !\nThe request was sent but not confirmed: the device has not "
         "answered at 38400 8N1 since. Press Read to find it.",
         "9600 8E1"},
        // The request is the first frame; the line goes dead at the first read-back.
        {"the port is lost during the check",
         {Devsim::Mode::Kind::Hangup, 2},
         "19200 8N1",
         "19200",
         "Write Parameter Error !\nThe request was sent but not confirmed. The serial port "
         "\"%1\" was disconnected: check the adapter and its cable, then try again.",
         "19200 8N1",
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        startDevice(deviceAt(19200, Format::None8N1, 1, 0), row.mode);
        const QStringList current = QString::fromLatin1(row.current).split(' ');
        setText("cbBaud", current[0]);
        setText("cbData", current[1]);
        setNew(row.newBaud, "8N1", "258", "415");
        const QString port = device->portPath();
        // The port's path is known only once the device runs, so it is put in here. Rows without
        // the placeholder are compared as they stand.
        EXPECT_EQ(press("btWrite"),
                  row.message.contains("%1") ? row.message.arg(port) : row.message);
        // Without a confirmation the current fields stay as they were, even in the row where the
        // device took the write, so they keep showing the line last used.
        EXPECT_EQ(currentParm(), row.currentAfter);
        if (row.applied) {
            EXPECT_EQ(device->settings(),
                      (Devsim::DeviceSettings{{19200, Format::None8N1}, 258, 5}));
        } else {
            EXPECT_EQ(device->settings(), (Devsim::DeviceSettings{{19200, Format::None8N1}, 1, 0}));
            EXPECT_TRUE(framesWithAction(Action::Applied).isEmpty());
        }
        // After a hang-up the port is gone, so trying to open it would say nothing about whether
        // the window let go of it.
        if (!device->hungUp())
            EXPECT_TRUE(portReleased());
        // Ends this row's device before the next row starts one with another mode.
        device.reset();
    }
}

// The window checks the texts before it opens the port. The test holds the port itself, so a
// message about a bad value, and not about a busy port, proves that order.
TEST_F(ReadWriteTest, TextThatIsNoValueIsRefusedBeforeThePortIsTouched)
{
    startDevice(deviceAt(9600, Format::Even8E1, 1, 0));
    const struct
    {
        const char *field;
        const char *text;
        const char *line;
    } rows[] = {
        {"cbFreq", "999", "The Frequency \"999\" is not one of 410 to 441 MHz."},
        {"cbBaudN", "115200", "The new BAUD \"115200\" is not one of 9600, 19200, 38400."},
        {"cbDataN", "7O1", "The new Data \"7O1\" is not one of 8E1, 8N1."},
        {"cbFreq", "", "The Frequency is empty: it takes one of 410 to 441 MHz."},
        {"edAddr", "70000", "The Address \"70000\" is outside 0 to 65535."},
        {"cbBaud", "abc", "The current BAUD \"abc\" is not one of 9600, 19200, 38400."},
        {"cbData", "8e2", "The current Data \"8e2\" is not one of 8E1, 8N1."},
    };
    for (const auto &row : rows) {
        // Each row starts from four good texts and spoils one field, so the message can name just
        // that one.
        setText("cbBaud", "9600");
        setText("cbData", "8E1");
        setNew("9600", "8E1", "258", "415");
        setText(row.field, row.text);
        // Held open by the test: a write that touched the port would find it busy instead.
        SerialLine holder;
        ASSERT_TRUE(holder.open(device->portPath()));
        EXPECT_EQ(press("btWrite"), QStringLiteral("Write Parameter Error !\n") + row.line)
            << row.field;
    }
    // Several at once: one line each.
    setText("cbData", "8E1");
    // The last row spoiled just the current data, so with that put right the current line is good
    // again. Address 7 is valid too, which leaves three lines, in the order of the fields.
    setNew("4800", "8O1", "7", "1");
    EXPECT_EQ(press("btWrite"),
              "Write Parameter Error !\n"
              "The new BAUD \"4800\" is not one of 9600, 19200, 38400.\n"
              "The new Data \"8O1\" is not one of 8E1, 8N1.\n"
              "The Frequency \"1\" is not one of 410 to 441 MHz.");
    // Covers every refused write above: the device heard nothing from any of them.
    EXPECT_TRUE(device->frames().isEmpty());

    // Letter case and blanks around a value do not matter; hexadecimal is an address too.
    setText("cbData", "8e1");
    // The blanks and the small letters are accepted, and 0x10 is read as 1 * 16 + 0 = 16.
    setNew(" 9600", "8n1", "0x10", "415 ");
    EXPECT_TRUE(press("btWrite").startsWith("Write Parameter Completed !\n"));
    EXPECT_EQ(device->settings().line.toString(), "9600 8N1");
    EXPECT_EQ(device->settings().address, 16);
}

// Read and the check must both find the answer when it is not alone on the line or not on time.
// The two rows try Read; the part after them tries the check of a write.
TEST_F(ReadWriteTest, DeviceIsFoundBehindGlitchesAndLateReplies)
{
    const struct
    {
        const char *name;
        Devsim::Mode mode;
        int baud;
        Format format;
    } rows[] = {
        {"seven glitch bytes before each reply",
         {Devsim::Mode::Kind::Glitch, 7},
         9600,
         Format::None8N1},
        {"a late reply to the last attempt",
         {Devsim::Mode::Kind::Late, 400},
         38400,
         Format::None8N1},
    };
    // In the second row the device is at 38400 8N1, the last of the six pairs. No later attempt is
    // left to hear its delayed reply, so Read must still take it after the last request.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        startDevice(deviceAt(row.baud, row.format, 258, 5), row.mode);
        const QString line = DeviceModel::LineSettings({row.baud, row.format}).toString();
        EXPECT_EQ(press("btRead"), "Read Parameter OK !\n" + line + ", address 258, 415 MHz");
        EXPECT_EQ(currentParm(), line);
        EXPECT_EQ(text("edAddr"), "258");
        EXPECT_TRUE(portReleased());
        device.reset();
    }

    // A check credits an answer that comes after its read-back's listening window.
    startDevice(deviceAt(19200, Format::None8N1, 258, 5), {Devsim::Mode::Kind::Late, 900});
    setText("cbBaud", "19200");
    setText("cbData", "8N1");
    // The dollar sign marks a hexadecimal address as well: $1F is 1 * 16 + 15 = 31. The line stays
    // the same, so the delayed answer is the one difficulty here.
    setNew("19200", "8N1", "$1F", "415");
    EXPECT_EQ(press("btWrite"),
              "Write Parameter Completed !\nThe device now holds 19200 8N1, address 31, 415 MHz.");
    // The fields show what the device confirmed, as the device reads it back.
    EXPECT_EQ(text("edAddr"), "31");
    EXPECT_EQ(text("cbFreq"), "415");
}

// Channel and frequency are tied through the model: channel 31 shows as 441 MHz under the first
// and as 931 MHz under the second. Changing the model must change the text and keep the channel,
// or the write would move the device to another one.
TEST_F(ReadWriteTest, ModelChangeKeepsTheChannelTheDeviceReported)
{
    startDevice(deviceAt(9600, Format::Even8E1, 7, 31));
    EXPECT_EQ(press("btRead"), "Read Parameter OK !\n9600 8E1, address 7, 441 MHz");
    EXPECT_EQ(text("cbFreq"), "441");
    window.form().findChild<RadioGroup *>("rgModel")->setItemIndex(1);
    EXPECT_EQ(text("cbFreq"), "931");
    EXPECT_TRUE(press("btWrite").startsWith("Write Parameter Completed !\n"));
    // The device reports 31 again after the write, the number it held at the start.
    EXPECT_EQ(device->settings().channel, 31);
}

TEST_F(ReadWriteTest, LateReplyIsShownAtTheLineItAnswered)
{
    // The reply to 19200 8E1 comes 400 ms late, during the next attempt's wait.
    startDevice(deviceAt(19200, Format::Even8E1, 258, 5), {Devsim::Mode::Kind::Late, 400});
    // The message must name 19200 8E1, where the request was sent, and not the pair that was due
    // next. Naming the later one would make the following write go out at a line the device does
    // not use.
    EXPECT_EQ(press("btRead"), "Read Parameter OK !\n19200 8E1, address 258, 415 MHz");
    EXPECT_EQ(currentParm(), "19200 8E1");
    EXPECT_EQ(text("cbBaudN"), "19200");
    EXPECT_EQ(text("cbDataN"), "8E1");
    EXPECT_EQ(text("edAddr"), "258");
    // The fourth request never went out.
    EXPECT_EQ(device->frames().size(), 3);
}

// Read begins with the line in the current fields and then goes through the usual order without
// repeating it. With 38400 8E1 shown and the device at 9600 8N1, it tries 38400 8E1, 9600 8E1 and
// 9600 8N1. A text that is no valid line, such as 115200, changes nothing in the usual order.
TEST_F(ReadWriteTest, ReadTriesTheLineShownFirst)
{
    const struct
    {
        const char *name;
        int baud;
        Format format;
        const char *shown; // baud and format after Current Parm.
        // The pairs expected up to and including the one that answers; the frames and the bar
        // texts are both compared with this list.
        QStringList tried;
    } rows[] = {
        {"the device is at the line shown, last in the usual order",
         38400,
         Format::None8N1,
         "38400 8N1",
         {"38400 8N1"}},
        {"the device is at the next pair",
         9600,
         Format::None8N1,
         "9600 8E1",
         {"9600 8E1", "9600 8N1"}},
        {"the line shown is wrong: the usual order follows it, without it",
         9600,
         Format::None8N1,
         "38400 8E1",
         {"38400 8E1", "9600 8E1", "9600 8N1"}},
        {"no line shown: the usual order",
         19200,
         Format::Even8E1,
         "115200 8E1",
         {"9600 8E1", "9600 8N1", "19200 8E1"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        startDevice(deviceAt(row.baud, row.format, 258, 5));
        const QStringList shown = QString::fromLatin1(row.shown).split(' ');
        setText("cbBaud", shown[0]);
        setText("cbData", shown[1]);
        // Belongs to this row, while the form lives on. The lambda refers to it, so the connection
        // must be cut before the row ends.
        QStringList barTexts;
        QObject::connect(&window.form(), &MainWindow::progressShown, &window.form(),
                         [&barTexts](const QString &text) { barTexts << text; });

        const QString line = DeviceModel::LineSettings({row.baud, row.format}).toString();
        EXPECT_EQ(press("btRead"), "Read Parameter OK !\n" + line + ", address 258, 415 MHz");
        QStringList sentAt;
        for (const auto &frame : device->frames())
            sentAt << frame.line.text();
        EXPECT_EQ(sentAt, row.tried);
        // The bar names each pair in the order tried, counted out of the six.
        QStringList expectedBar;
        // The count starts at 1 and its total stays six even if fewer pairs are tried: the second
        // pair gives "Reading 9600 8N1 (2/6)".
        for (qsizetype i = 0; i < row.tried.size(); ++i)
            expectedBar << QStringLiteral("Reading %1 (%2/6)").arg(row.tried[i]).arg(i + 1);
        EXPECT_EQ(barTexts, expectedBar);
        EXPECT_EQ(currentParm(), line);
        // Removes the lambda above. Left in place, the next row's texts would be added to a list
        // that no longer exists.
        QObject::disconnect(&window.form(), &MainWindow::progressShown, &window.form(), nullptr);
        device.reset();
    }
}

// Collects the bar's texts during a write to a new line. The first names the old line, where the
// request goes out; those after it name the new line, where the check reads back.
TEST_F(ReadWriteTest, BarSaysWhatTheWriteDoes)
{
    startDevice(deviceAt(9600, Format::Even8E1, 1, 0));
    QStringList barTexts;
    QObject::connect(&window.form(), &MainWindow::progressShown, &window.form(),
                     [&barTexts](const QString &text) { barTexts << text; });
    setNew("19200", "8N1", "258", "415");
    EXPECT_TRUE(press("btWrite").startsWith("Write Parameter Completed !\n"));
    // Fatal, as the next lines read the first two texts. How many follow depends on how soon the
    // device answers, so no exact count is asked for.
    ASSERT_GE(barTexts.size(), 2);
    EXPECT_EQ(barTexts[0], "Writing 9600 8E1");
    EXPECT_EQ(barTexts[1], "Checking 19200 8N1 (1)");
    // Each read-back of the check is counted.
    for (qsizetype i = 1; i < barTexts.size(); ++i)
        EXPECT_EQ(barTexts[i], QStringLiteral("Checking 19200 8N1 (%1)").arg(i));
}

// Presses Stop from inside the progress signal, at a chosen bar text, so the stop falls at the
// same point of the operation on each run. It then measures the time to the end and looks at the
// port, the message and the button.
TEST_F(ReadWriteTest, StopButtonEndsTheOperationAndReleasesThePortAtOnce)
{
    const struct
    {
        const char *name;
        Devsim::Mode mode;
        const char *operation;
        // The bar text at which Stop is pressed.
        const char *stopAt;
        // A stopped Read says nothing; a stopped check says that the request went out.
        const char *message;
        // Stop by its shortcut instead of a click.
        bool shortcut = false;
    } rows[] = {
        {"mid-read: nothing answers",
         {Devsim::Mode::Kind::Silent, 0},
         "btRead",
         "Reading 9600 8N1 (2/6)",
         ""},
        {"mid-read, stopped with Alt+S",
         {Devsim::Mode::Kind::Silent, 0},
         "btRead",
         "Reading 9600 8N1 (2/6)",
         "",
         true},
        {"mid-check: the device ignored the write at a new speed",
         {Devsim::Mode::Kind::IgnoreWrites, 0},
         "btWrite",
         "Checking 38400 8N1 (1)",
         "Write Parameter Error !\n"
         "The request was sent but not confirmed: the check was stopped. Press Read to see what "
         "the device holds now."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        startDevice(deviceAt(19200, Format::None8N1, 1, 0), row.mode);
        setText("cbBaud", "19200");
        setText("cbData", "8N1");
        // For the write row: the device ignores the request and stays at 19200, so the check at
        // 38400 hears nothing and is still going when Stop comes.
        setNew("38400", "8N1", "258", "415");
        // Read starts from 9600 8E1 here, as no line is shown.
        if (QString::fromLatin1(row.operation) == "btRead")
            setText("cbBaud", "");

        QPushButton *exitButton = button("btExit");
        QString captionWhileBusy;
        QString nameWhileBusy;
        // Serves as a flag too: it is invalid until Stop is pressed, which keeps the lambda from
        // pressing twice and shows afterwards whether the text ever came.
        QElapsedTimer sinceStop;
        bool pressedAfterShortcut = false;
        QObject::connect(&window.form(), &MainWindow::progressShown, &window.form(),
                         [&](const QString &text) {
                             if (text != QLatin1String(row.stopAt) || sinceStop.isValid())
                                 return;
                             // Read before the stop, since the button turns back into Exit when
                             // the operation ends.
                             captionWhileBusy = exitButton->text();
                             nameWhileBusy = exitButton->accessibleName();
                             sinceStop.start();
                             if (!row.shortcut) {
                                 exitButton->click();
                                 return;
                             }
                             // A shortcut reaches its button only in the active window, so the
                             // form is made active before the keys are sent.
                             QApplication::setActiveWindow(&window.form());
                             QTest::keyClick(&window.form(), Qt::Key_S, Qt::AltModifier);
                             // The shortcut stops at once: no animated press comes first.
                             pressedAfterShortcut = exitButton->isDown();
                         });
        // Set from the message hook. It shows that the port is free while the box is still open,
        // before the operator has answered it.
        bool releasedWhileMessageShown = false;
        const QString message
            = press(row.operation, {}, [&] { releasedWhileMessageShown = portReleased(); });
        const bool releasedAtOnce = portReleased();
        // The lambda refers to variables of this row and must not outlive them.
        QObject::disconnect(&window.form(), &MainWindow::progressShown, &window.form(), nullptr);

        ASSERT_TRUE(sinceStop.isValid()) << "the bar never showed " << row.stopAt;
        EXPECT_FALSE(pressedAfterShortcut) << "Alt+S waited for the button's animation";
        // The session looks for a stop every 10 ms; the bound is generous for a loaded machine.
        EXPECT_LT(sinceStop.elapsed(), 1000);
        EXPECT_EQ(message, row.message);
        // A stopped Read shows no message, so its hook does not run and the flag stays false; the
        // port is then judged by the check made right after the press.
        if (!message.isEmpty())
            EXPECT_TRUE(releasedWhileMessageShown);
        EXPECT_TRUE(releasedAtOnce);
        EXPECT_EQ(captionWhileBusy, "&Stop");
        EXPECT_EQ(nameWhileBusy, "Stop");
        EXPECT_EQ(exitButton->text(), "&Exit");
        EXPECT_EQ(exitButton->accessibleName(), "Exit");
        // Stopping kept the window open.
        EXPECT_TRUE(window.form().isVisible());
        EXPECT_FALSE(bar()->isVisible());
        device.reset();
    }
}

// What is typed into the port field is what is used: a prefix of a port the list offers is not
// completed into it, so the device on the listed port hears nothing.
TEST_F(ReadWriteTest, APrefixOfAListedPortIsNotCompletedIntoIt)
{
    startDevice(deviceAt(9600, Format::Even8E1, 1, 0));
    const QString listed = device->portPath();
    // The lister captures the path by value, because the form keeps it and may call it later. It
    // offers one port, the device's own.
    window.form().setPortLister([listed](QString *) {
        SerialPortEntry entry;
        entry.name = listed;
        entry.systemLocation = listed;
        return QList<SerialPortEntry>{entry};
    });
    QComboBox *port = window.combo("cbPort");
    // One character short of the listed path, the case in which completion would have just a
    // single character to add.
    const QString typed = listed.left(listed.size() - 1);
    port->setEditText(QString());
    QApplication::setActiveWindow(&window.form());
    // Entering the field is what fills the list, as the next check confirms. An empty list would
    // make the test pass without trying anything.
    port->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(port->count(), 1) << "the list was not filled on entering the field";
    // Typed key by key, as completion acts on typing and would not be tried by setting the text.
    QTest::keyClicks(port, typed);
    EXPECT_EQ(port->currentText(), typed);

    const QString message = press("btRead");
    EXPECT_TRUE(message.startsWith("Read Parameter Error !\n")) << message.toStdString();
    EXPECT_TRUE(message.contains('"' + typed + '"')) << message.toStdString();
    EXPECT_TRUE(device->frames().isEmpty()) << "the listed device was written to";
}

// Tries a missing path, a plain file and a folder with both buttons. Each message must begin with
// the operation's own error and give the path and the reason.
TEST_F(ReadWriteTest, PortThatCannotBeOpenedIsNamedWithItsReason)
{
    const QString regular = dir.filePath("not-a-port");
    {
        // The inner block closes the file, so its bytes are on disk before the window tries the
        // path as a port.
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
            EXPECT_TRUE(message.startsWith(head + '\n')) << message;
            EXPECT_TRUE(message.contains('"' + row.port + '"')) << message;
            // Letter case is ignored because the reason may stand at the start of a sentence.
            EXPECT_TRUE(message.contains(row.reasonPart, Qt::CaseInsensitive)) << message;
        }
    }
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's content must be unchanged: neither Read nor Write may send its request into
    // something that is not a port.
    EXPECT_EQ(file.readAll(), "keep me");
}

// The same device is reached through differently written paths, so the text must be trimmed and
// resolved before the port is opened.
TEST_F(ReadWriteTest, PortTextIsTakenAsTheOperatorMeantIt)
{
    startDevice(deviceAt(9600, Format::Even8E1));
    const struct
    {
        const char *name;
        QString port;
    } rows[] = {
        {"blanks around a path", QStringLiteral("  %1 ").arg(device->portPath())},
        {"path relative to the current folder",
         QDir::current().relativeFilePath(device->portPath())},
    };
    for (const auto &row : rows) {
        setText("cbPort", row.port);
        EXPECT_EQ(press("btRead"), "Read Parameter OK !\n9600 8E1, address 258, 415 MHz")
            << row.name;
        EXPECT_TRUE(portReleased()) << row.name;
    }
    // A missing port is named as it was used, without the blanks typed around it.
    const QString absent = dir.filePath("absent");
    // The quotes are part of the check below: a name still carrying its blanks would not match
    // between them.
    setText("cbPort", QStringLiteral(" %1  ").arg(absent));
    const QString message = press("btRead");
    EXPECT_TRUE(message.contains('"' + absent + '"')) << message;
}

TEST_F(ReadWriteTest, BusyPortIsRefusedAndNamed)
{
    startDevice(deviceAt(9600, Format::Even8E1));
    // Held until the end of the test, so both presses meet a busy port and the device must log
    // nothing.
    SerialLine holder;
    ASSERT_TRUE(holder.open(device->portPath()));

    for (const char *op : {"btRead", "btWrite"}) {
        const QString message = press(op);
        EXPECT_TRUE(message.contains("Error !\n")) << message;
        EXPECT_TRUE(message.contains("in use by another program")) << message;
    }
    EXPECT_TRUE(device->frames().isEmpty());
}

// Acts as an impatient operator: while a Read runs, it clicks Read and Write. The clicks must
// start nothing, neither at once nor after the scan.
TEST_F(ReadWriteTest, NothingElseRunsWhileAReadRuns)
{
    // The device answers on the second pair, so the scan lets events run for a while first.
    startDevice(deviceAt(9600, Format::None8N1));
    bool buttonsDisabled = false;
    QString progressText;
    const QString message = press("btRead", [&] {
        // Only the Exit button stays, to stop the read.
        buttonsDisabled = !button("btRead")->isEnabled() && !button("btWrite")->isEnabled()
            && button("btExit")->isEnabled() && button("btExit")->text() == "&Stop";
        // Read only if the bar is visible; an empty text then fails the check below, so a hidden
        // bar does not pass unseen.
        progressText = bar()->isVisible() ? bar()->text() : QString();
        // A click on a disabled button does nothing in Qt, so the buttons' state is what keeps a
        // second operation out.
        button("btRead")->click();
        button("btWrite")->click();
    });
    EXPECT_EQ(message, "Read Parameter OK !\n9600 8N1, address 258, 415 MHz");
    EXPECT_TRUE(buttonsDisabled);
    // The hook may run during the first or the second attempt, so either text is right.
    EXPECT_TRUE(progressText == "Reading 9600 8E1 (1/6)"
                || progressText == "Reading 9600 8N1 (2/6)")
        << progressText;
    // Only the one scan ran: two read requests, no write request.
    EXPECT_EQ(device->frames().size(), 2);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(button("btRead")->isEnabled());
}

// Stops a scan twice, first with Esc, which keeps the window open, and then by closing the window,
// which must also save the settings. A silent device would otherwise keep the scan going through
// all six pairs.
TEST_F(ReadWriteTest, CloseOrEscapeStopsARead)
{
    // Nothing answers, so only a stop ends the scan early.
    startDevice(deviceAt(38400, Format::None8N1), {Devsim::Mode::Kind::Silent, 0});
    QElapsedTimer sinceStop;
    bool releasedAtOnce = false;
    QString message = press("btRead", [&] {
        QTest::keyClick(window.combo("cbPort"), Qt::Key_Escape);
        sinceStop.start();
    });
    // Looked at right after the press returns, before other checks give the port more time to be
    // released.
    releasedAtOnce = portReleased();
    // The session looks for a stop every 10 ms; the bound is generous for a loaded machine.
    EXPECT_LT(sinceStop.elapsed(), 1000);
    EXPECT_TRUE(message.isEmpty()) << message;
    EXPECT_TRUE(releasedAtOnce);
    EXPECT_TRUE(window.form().isVisible());
    EXPECT_FALSE(bar()->isVisible());
    // Esc was sent to the port field, and its text must survive that.
    EXPECT_EQ(text("cbPort"), device->portPath());
    // Fewer than six requests means that the scan was cut short and did not simply run to its end.
    EXPECT_LT(device->frames().size(), 6);

    // Esc outside a read does nothing, as before.
    QTest::keyClick(window.combo("cbPort"), Qt::Key_Escape);
    EXPECT_TRUE(window.form().isVisible());

    // The device's log goes on from the first scan, so the second is judged by the difference.
    const qsizetype sent = device->frames().size();
    message = press("btRead", [&] {
        window.form().close();
        sinceStop.start();
    });
    EXPECT_LT(sinceStop.elapsed(), 1000);
    EXPECT_TRUE(message.isEmpty()) << message;
    EXPECT_TRUE(portReleased());
    EXPECT_FALSE(window.form().isVisible());
    EXPECT_LT(device->frames().size() - sent, 6);
    // The settings were saved on the way out.
    QFile saved(dir.filePath("session.ini"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Saved under the key cbPort_Text, with the port the stopped Read had used.
    EXPECT_TRUE(saved.readAll().contains("cbPort_Text=" + device->portPath().toUtf8()));
}

// The device answers with channel 40, beyond the last channel, 31, which is 441 MHz. Such a reply
// is counted as noise: the message tells where bytes came from, the fields keep their texts, and
// the scan goes on.
TEST_F(ReadWriteTest, ReplyWithAChannelNoBandHasIsNoReply)
{
    // No device holds channel 40: such bytes are noise, however they begin, and fill nothing.
    startDevice(deviceAt(9600, Format::Even8E1, 7, 40));
    // Taken before the read, so the comparison holds whatever texts the window started with.
    const QStringList before = {text("cbBaud"), text("cbData"), text("edAddr"), text("cbFreq")};
    EXPECT_EQ(press("btRead"),
              "Read Parameter Error !\nBytes came back at 9600 8E1 but no reply: "
              "is another device or program on the line?");
    EXPECT_EQ((QStringList{text("cbBaud"), text("cbData"), text("edAddr"), text("cbFreq")}),
              before);
    // The scan went on past the line that sent them.
    EXPECT_EQ(device->frames().size(), 6);
}

TEST_F(ReadWriteTest, TraceRecordsTheReadByteForByte)
{
    QTemporaryDir traceDir;
    const QString tracePath = traceDir.filePath("support.trace");
    ASSERT_TRUE(Trace::start(tracePath, "ostrel-programmer").isNone());
    startDevice(deviceAt(9600, Format::None8N1, 258, 5));
    EXPECT_EQ(press("btRead"), "Read Parameter OK !\n9600 8N1, address 258, 415 MHz");
    Trace::stop();

    QFile file(tracePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.takeFirst().contains(" ostrel-programmer ")) << "headed by the program";
    QStringList texts;
    for (const QString &line : lines)
        texts << line.section(QChar(0xFF1A), 1).chopped(1);
    const QString port = device->portPath() + ": ";
    EXPECT_EQ(texts,
              (QStringList{
                  port + "opened",
                  port + "line 9600 8E1",
                  port + "sent 12 24 36 48 03",
                  port + "attempt 1/6 at 9600 8E1: silent, 0 bytes",
                  port + "line 9600 8N1",
                  port + "sent 12 24 36 48 03",
                  port + "received D4 51 01 02 05 A5",
                  port + "attempt 2/6 at 9600 8N1: answered, 6 bytes",
                  port + "answer at 9600 8N1: address 258, channel 5",
                  port + "closed",
                  // What the user was shown, for support.
                  "message: Read Parameter OK ! 9600 8N1, address 258, 415 MHz",
              }));
}

} // namespace
