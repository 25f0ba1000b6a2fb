/*
 * Shows a real MessageDialog over a plain owner window and checks its texts, results, size and
 * place. Showing a message blocks in the box's modal loop, so the fixture queues an action that
 * runs inside that loop, looks at the box while it is on screen and has to close it; without that
 * the call would not return. What was seen is copied out during the loop and checked after it. A
 * second fixture builds on the first to measure how the text fits, using messages of the lengths
 * the program really produces.
 */
#include "app/MessageDialog.h"
#include "app/OstrelApplication.h"
#include "app/ResultMessages.h"

#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

class MsgBoxTest : public ::testing::Test
{
protected:
    // The owner has to be on screen before a box opens, because tests compare the box's centre
    // with the owner's frame.
    void SetUp() override
    {
        owner.setGeometry(300, 200, 424, 349);
        owner.show();
    }

    // Runs action once the box is on screen, from inside its modal loop.
    int showAndThen(const QString &text, std::function<void()> action)
    {
        // Queued before showMessage is entered, so it fires once the modal loop runs. The box as
        // context drops the call if the box is gone. The snapshot is taken only when the box is
        // exposed in time, but the action runs either way, so the box still gets closed.
        QTimer::singleShot(0, &box, [this, action] {
            if (QTest::qWaitForWindowExposed(&box))
                captured = {box.windowTitle(), button()->text(), box.text(), box.geometry()};
            action();
        });
        return box.showMessage(text);
    }

    // The object name ties the tests to the dialog's button; renaming it there means renaming it
    // here.
    QPushButton *button() { return box.findChild<QPushButton *>("btOk"); }

    // Copied while the box is open, since the checks run after it has closed. A later showing in
    // the same test overwrites it.
    struct Seen
    {
        QString title;
        QString buttonText;
        QString text;
        QRect geometry;
    } captured;

    QWidget owner;
    // Declared after owner so that it is destroyed first: a Qt parent deletes the children it
    // still has, and a member must not be deleted that way.
    MessageDialog box{&owner};
};

// The longest messages the program writes: a path, advice, programs named, refused fields.
const QString PermissionGroup
    = ResultMessages::readError()
    + QStringLiteral(
          "\nYou are not allowed to use the serial port \"/dev/ttyUSB0\". The device belongs "
          "to the group \"dialout\"; your user must be a member of that group (log in "
          "again after adding it).");
// Has to stay above the two constants that append it, since objects in one file are initialised in
// the order of their definition.
const QString OwnerOnlyAdvice = QStringLiteral(
    "Only its owner (root) may open it. Ask an administrator to give it a group you belong to, "
    "for example with a udev rule that sets GROUP=\"dialout\" and MODE=\"0660\".");
const QString PermissionOwnerOnly = ResultMessages::readError()
    + QStringLiteral("\nYou are not allowed to use the serial port \"/dev/ttyUSB0\". ")
    + OwnerOnlyAdvice;
// The long path offers no blank to wrap at, so this message strains the width of the box as well
// as its height.
const QString PermissionOwnerOnlyLongPath = ResultMessages::writeError()
    + QStringLiteral("\nYou are not allowed to use the serial port "
                     "\"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3QZ-if00-port0\". ")
    + OwnerOnlyAdvice;
const QString RefusedWrite = ResultMessages::forRefusedWrite(
    {QStringLiteral("The new BAUD \"115200\" is not one of 9600, 19200, 38400."),
     QStringLiteral("The new Data \"7O2\" is not one of 8E1, 8N1."),
     QStringLiteral("The Frequency \"950\" is not one of 410 to 441 MHz.")});
const QString BusyPort
    = ResultMessages::readError()
    + QStringLiteral(
          "\nThe serial port \"/dev/ttyUSB0\" is in use by another program: ModemManager "
          "(process 812), minicom (process 4242), gpsd (process 1234).");
const QString NoAnswer = ResultMessages::readError()
    + QStringLiteral("\nNothing came back at any of the six line settings: check the cable, the "
                     "device's power and the port.");

// Writes a rectangle for failure messages, for example "300,200 424x349" for the owner as set up.
std::string str(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// What the box looked like while it was shown.
struct Fit
{
    QSize size;
    // Includes the title bar and borders the window system adds, so it is this one, not size, that
    // must lie on the screen.
    QRect frame;
    QRect screen;
    // The height the laid out text needs; it fits while this is no more than the viewport's
    // height.
    qreal documentHeight = 0;
    int viewportHeight = 0;
    bool scrollBarShown = false;
    // The scroll bar's maximum, where 0 means there is nothing to scroll to, even if the bar were
    // merely hidden.
    int scrollRange = 0;
};

class MsgBoxFitTest : public MsgBoxTest
{
protected:
    // Measures inside the modal loop, since the scroll bar counts as visible only while the box is
    // shown. The local can be captured by reference because showAndThen returns only after the
    // click has closed the box.
    Fit showFitting(const QString &text)
    {
        Fit fit;
        showAndThen(text, [this, &fit] {
            auto *memo = box.findChild<QTextEdit *>("mmMsg");
            // Filled by position, so the order must follow Fit's fields.
            fit = {box.size(),
                   box.frameGeometry(),
                   box.screen()->availableGeometry(),
                   memo->document()->size().height(),
                   memo->viewport()->height(),
                   memo->verticalScrollBar()->isVisible(),
                   memo->verticalScrollBar()->maximum()};
            button()->click();
        });
        return fit;
    }
};

TEST_F(MsgBoxFitTest, EveryMessageOfTheProgramFitsWithoutScrolling)
{
    const struct
    {
        const char *name;
        QString text;
    } rows[] = {
        {"not allowed, group to join", PermissionGroup},
        {"not allowed, owner only", PermissionOwnerOnly},
        {"not allowed, long port path", PermissionOwnerOnlyLongPath},
        {"write refused for three fields", RefusedWrite},
        {"port held by programs", BusyPort},
        {"no answer", NoAnswer},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Fit fit = showFitting(row.text);
        EXPECT_EQ(box.text(), row.text);
        EXPECT_LE(fit.documentHeight, fit.viewportHeight);
        EXPECT_FALSE(fit.scrollBarShown);
        EXPECT_EQ(fit.scrollRange, 0);
        // The design size, 338x181, is also the smallest: the box may grow for a long text but not
        // shrink.
        EXPECT_GE(fit.size.width(), 338);
        EXPECT_GE(fit.size.height(), 181);
        EXPECT_TRUE(fit.screen.contains(fit.frame)) << str(fit.frame) << " on " << str(fit.screen);
        // Halving odd sizes can shift a centre by a pixel on each axis, hence the leeway of 2.
        const QPoint offset = fit.frame.center() - owner.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    }
}

TEST_F(MsgBoxFitTest, ShortMessagesKeepTheDesignSize)
{
    for (const QString &text :
         {ResultMessages::readOk(), ResultMessages::writeCompleted(),
          ResultMessages::readError()
              + QStringLiteral("\nThe serial port \"/dev/ttyX\" does not exist.")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(showFitting(text).size, QSize(338, 181));
    }
    // A long message does not leave the box large for the short one after it.
    showFitting(PermissionOwnerOnly);
    EXPECT_EQ(showFitting(ResultMessages::readOk()).size, QSize(338, 181));
}

TEST_F(MsgBoxFitTest, FrequencyKeepsItsUnitOnItsLine)
{
    // At the design width this line breaks right before the unit, unless the two are held.
    const QString text = ResultMessages::readOk() + u'\n'
        + ResultMessages::settings({{38400, DeviceModel::Format::None8N1}, 258, 5},
                                   DeviceModel::Band433);
    QStringList lines;
    showAndThen(text, [this, &lines] {
        auto *memo = box.findChild<QTextEdit *>("mmMsg");
        // A block is a paragraph of the text, while the lines of its layout are what wrapping made
        // of it on screen, so the line breaks have to be read from the layout.
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                // The line's start counts from its own block, so it indexes the block's text
                // directly; trimming drops the blank the line broke at.
                lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
            }
        button()->click();
    });
    // The text read back has plain spaces where the message holds non-breaking ones, as with the
    // plain text of a QTextDocument, so the expected text is converted the same way.
    EXPECT_EQ(captured.text, QString(text).replace(QChar(QChar::Nbsp), u' '));
    // With no lines the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : std::as_const(lines))
        EXPECT_FALSE(line.startsWith("MHz")) << lines.join(" | ").toStdString();
}

TEST_F(MsgBoxFitTest, TheStripAndOkFollowTheBoxSize)
{
    showFitting(PermissionOwnerOnly);
    const auto *strip = box.findChild<QWidget *>("Panel1");
    const auto *memo = box.findChild<QWidget *>("mmMsg");
    // The checks below say something about resizing only if the box has outgrown its design width.
    ASSERT_GT(box.width(), 338);
    EXPECT_EQ(strip->geometry(), QRect(0, box.height() - 50, box.width(), 50));
    EXPECT_EQ(button()->size(), QSize(88, 30));
    const int spareLeft = button()->x();
    // QRect's right() is the last pixel inside, hence the extra 1: in a box 338 wide, a button at
    // 125 ends at pixel 212 and leaves 125 on its right too.
    const int spareRight = box.width() - button()->geometry().right() - 1;
    EXPECT_LE(std::abs(spareRight - spareLeft), 3) << spareLeft << " and " << spareRight;
    EXPECT_EQ(memo->pos(), QPoint(20, 20));
    // Leaves a gap of 9 pixels above the strip: with a box 181 high the strip starts at 131 and
    // the memo's last pixel row is 121.
    EXPECT_EQ(memo->geometry().bottom() + 1 + 9, strip->y());
}

TEST_F(MsgBoxFitTest, TheBoxStaysOnTheScreen)
{
    const QRect screen = owner.screen()->availableGeometry();
    // An owner in a corner of the screen, and a text longer than any screen.
    const struct
    {
        const char *name;
        QPoint ownerAt;
        QString text;
        bool scrolls;
    } rows[] = {
        {"owner at the bottom right", screen.bottomRight() - QPoint(100, 60), PermissionOwnerOnly,
         false},
        {"owner above the top left", screen.topLeft() - QPoint(300, 300), BusyPort, false},
        {"text taller than the screen", screen.topLeft() + QPoint(10, 10),
         QStringList(200, OwnerOnlyAdvice).join(u'\n'), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // In the first two rows, centring on the owner alone would push the box over the screen's
        // edge, so it has to be moved back in.
        owner.move(row.ownerAt);
        const Fit fit = showFitting(row.text);
        EXPECT_TRUE(fit.screen.contains(fit.frame)) << str(fit.frame) << " on " << str(fit.screen);
        EXPECT_EQ(fit.scrollBarShown, row.scrolls);
    }
}

TEST_F(MsgBoxTest, DesignTextsGiveWayToPromptAndOk)
{
    // Before the first message the box still carries its design texts. The checks further down use
    // the values captured on screen, by which time they have been replaced.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("提示訊息"));
    EXPECT_EQ(button()->text(), QStringLiteral("確定"));
    EXPECT_FALSE(box.isVisible());

    showAndThen("Read Parameter OK !", [this] { button()->click(); });
    EXPECT_EQ(captured.title, "Prompt");
    EXPECT_EQ(captured.buttonText, "OK");
    EXPECT_EQ(captured.text, "Read Parameter OK !");
    EXPECT_EQ(captured.geometry.size(), QSize(338, 181));
    EXPECT_FALSE(box.isVisible());
}

TEST_F(MsgBoxTest, EveryLineIsCentred)
{
    showAndThen("Read Parameter Error !\nThe serial port \"/dev/ttyX\" does not exist.",
                [this] { button()->click(); });
    const QTextDocument *document = box.findChild<QTextEdit *>("mmMsg")->document();
    // The newline starts a second block, and alignment belongs to a block, so centring just the
    // first would leave the second line at the left.
    ASSERT_EQ(document->blockCount(), 2);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(box.findChild<QTextEdit *>("mmMsg")->isReadOnly());
}

TEST_F(MsgBoxTest, ResultTellsOkFromTheCloseBox)
{
    struct Case
    {
        const char *name;
        // The box and button come in as arguments because the lambdas in the table capture
        // nothing.
        std::function<void(MessageDialog &, QPushButton *)> act;
        int expected;
    };
    const Case cases[] = {
        {"mouse on OK",
         [](MessageDialog &, QPushButton *ok) { QTest::mouseClick(ok, Qt::LeftButton); }, 1},
        {"Enter", [](MessageDialog &b, QPushButton *) { QTest::keyClick(&b, Qt::Key_Return); }, 1},
        {"Space on OK",
         [](MessageDialog &, QPushButton *ok) { QTest::keyClick(ok, Qt::Key_Space); }, 1},
        {"Escape", [](MessageDialog &b, QPushButton *) { QTest::keyClick(&b, Qt::Key_Escape); }, 1},
        {"close box", [](MessageDialog &b, QPushButton *) { b.close(); }, 2},
    };
    // The same box serves every case, with the close box last: its 2 after four results of 1 shows
    // that no result is carried over.
    for (const Case &c : cases) {
        const int result = showAndThen("text", [this, &c] { c.act(box, button()); });
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_FALSE(box.isVisible()) << c.name;
    }
}

TEST_F(MsgBoxTest, SecondMessageReplacesTheFirst)
{
    showAndThen("first", [this] { button()->click(); });
    showAndThen("second", [this] { button()->click(); });
    EXPECT_EQ(box.text(), "second");
}

TEST_F(MsgBoxTest, CentredOnTheMainWindowAndModal)
{
    bool modal = false;
    bool ownerBlocked = false;
    showAndThen("text", [this, &modal, &ownerBlocked] {
        // Asked inside the loop, because the box stops being the active modal widget once it
        // closes.
        modal = QApplication::activeModalWidget() == &box;
        ownerBlocked = !owner.isEnabled() || QApplication::activeModalWidget() != &owner;
        button()->click();
    });
    EXPECT_TRUE(modal);
    EXPECT_TRUE(ownerBlocked);
    const QPoint offset = captured.geometry.center() - owner.frameGeometry().center();
    // Looser than the limit in the fit test because the captured geometry leaves out the box's
    // title bar and borders, while the owner's frame includes them.
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
}

} // namespace
