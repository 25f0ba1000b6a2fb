#include "MessageDialog.h"
#include "OstrelApplication.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

class MsgBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.setGeometry(300, 200, 424, 349);
        owner.show();
    }

    // Runs action once the box is on screen, from inside its modal loop.
    int showAndThen(const QString &text, std::function<void()> action)
    {
        QTimer::singleShot(0, &box, [this, action] {
            if (QTest::qWaitForWindowExposed(&box))
                captured = {box.windowTitle(), button()->text(), box.text(), box.geometry()};
            action();
        });
        return box.showMessage(text);
    }

    QPushButton *button() { return box.findChild<QPushButton *>("btOk"); }

    struct Seen
    {
        QString title;
        QString buttonText;
        QString text;
        QRect geometry;
    } captured;

    QWidget owner;
    MessageDialog box{&owner};
};

TEST_F(MsgBoxTest, DesignTextsGiveWayToPromptAndOk)
{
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
    showAndThen("Read Parameter Error !\nThe serial port /dev/ttyX does not exist.",
                [this] { button()->click(); });
    const QTextDocument *document = box.findChild<QTextEdit *>("mmMsg")->document();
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
        std::function<void(MessageDialog &, QPushButton *)> act;
        int expected;
    };
    const Case cases[] = {
        {"mouse on OK",
         [](MessageDialog &, QPushButton *ok) { QTest::mouseClick(ok, Qt::LeftButton); }, 1},
        {"Enter", [](MessageDialog &b, QPushButton *) { QTest::keyClick(&b, Qt::Key_Return); }, 1},
        {"Space on OK",
         [](MessageDialog &, QPushButton *ok) { QTest::keyClick(ok, Qt::Key_Space); }, 1},
        {"close box", [](MessageDialog &b, QPushButton *) { b.close(); }, 2},
    };
    for (const Case &c : cases) {
        const int result = showAndThen("text", [this, &c] { c.act(box, button()); });
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_FALSE(box.isVisible()) << c.name;
    }
}

TEST_F(MsgBoxTest, EscapeLeavesTheBoxOpen)
{
    bool stillOpen = false;
    const int result = showAndThen("text", [this, &stillOpen] {
        QTest::keyClick(&box, Qt::Key_Escape);
        QCoreApplication::processEvents();
        stillOpen = box.isVisible();
        button()->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 1);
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
        modal = QApplication::activeModalWidget() == &box;
        ownerBlocked = !owner.isEnabled() || QApplication::activeModalWidget() != &owner;
        button()->click();
    });
    EXPECT_TRUE(modal);
    EXPECT_TRUE(ownerBlocked);
    const QPoint offset = captured.geometry.center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
}

} // namespace
