/*
 * Shows the programmer's main window, sends it keys, clicks and focus events, and checks its
 * layout, texts, tips, lists and messages. WindowTest builds a new window for each of its tests,
 * with settings in a temporary folder and invented ports, and finds widgets by object name. A Read
 * or Write may run on its own thread, so tests wait in operationEnded(), whose event loop also
 * lets the fixture's timer answer message boxes and collect their texts. PortDetailsTest swaps in
 * other ports before the same setup runs. The PortList test alone keeps the default port lister,
 * and it only lists.
 */
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/OstrelApplication.h"
#include "app/RadioGroup.h"
#include "tests/common/FakeDeviceServer.h"
#include "utils/SerialPorts.h"

#include "tests/common/TypedValueRows.h"
#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <map>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

namespace {

// Ports that exist on no machine: a test never puts a real port into the field.
SerialPortEntry fakePort(const QString &name, const QString &description = {},
                         const QString &manufacturer = {}, const QString &serialNumber = {},
                         std::optional<quint16> vendor = {}, std::optional<quint16> product = {})
{
    // The location lies in a folder that is not there, so opening it fails, yet the window can
    // still match a path typed into the field against it. An ID that is not given stays unset,
    // which is different from 0.
    SerialPortEntry entry;
    entry.name = name;
    entry.systemLocation = QStringLiteral("/nonexistent/") + name;
    entry.description = description;
    entry.manufacturer = manufacturer;
    entry.serialNumber = serialNumber;
    entry.vendorId = vendor;
    entry.productId = product;
    return entry;
}

// Offset of a group box's client area: the layout places its children below the caption.
constexpr QPoint groupClient(2, 18);

// One window per test, active and with its messages answered by a timer. A test that wants to look
// at a message box itself must stop that timer first, or the box may be gone before it looks.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No file of this name exists yet, so the window starts with its defaults; closing the
        // window writes it.
        form = std::make_unique<MainWindow>(dir.filePath("absent.ini"));
        // Entering the port field lists these, never the machine's ports.
        form->setPortLister([this](QString *) { return ports; });
        // The lister is already in place here, because showing the window can move the focus into
        // a field.
        form->show();
        // Focus changes and QApplication::focusWidget() depend on an active window. If it does not
        // become active, the ASSERT ends the setup and the test body is not run.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A button pressed here opens no port ("COM1" does not exist); its message is answered.
        answer.setInterval(10);
        // A box shown from a button press runs an event loop of its own, and the timer goes on
        // firing inside it. Without this the press would wait for an operator and never return.
        QObject::connect(&answer, &QTimer::timeout, [this] {
            if (form->messageDialog().isVisible()) {
                // The text is stored before the box is ended, so a test may read it as soon as the
                // press returns.
                messages << form->messageDialog().text();
                form->messageDialog().done(MessageDialog::OkResult);
            }
        });
        answer.start();
    }

    // The name and the type must both fit, so asking for a QComboBox named "edAddr" gives null. A
    // function that returns a value cannot use ASSERT, so the failure is recorded and null is
    // returned: a caller that goes on must expect it.
    template<typename T = QWidget>
    T *get(const char *name) const
    {
        T *widget = form->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QComboBox *combo(const char *name) const { return get<QComboBox>(name); }
    QLineEdit *address() const { return get<QLineEdit>("edAddr"); }

    // An operation runs on its own thread; true once it has ended and its message is answered.
    bool operationEnded() const
    {
        // Waiting here keeps the event loop turning, which both the end of the operation and the
        // answering timer need; a plain sleep would block them.
        return QTest::qWaitFor([this] { return !form->isBusy(); }, OperationLimitMs);
    }
    // The wait ends as soon as the window is no longer busy, so only an operation that hangs takes
    // the full ten seconds.
    static constexpr int OperationLimitMs = 10000;

    static QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // timer goes before the window it looks at, and the window before the port list and the folder
    // it uses.
    QTemporaryDir dir;
    // Given in the opposite order to the one expected in the list. Ignoring case, 2 comes before
    // 7; a sort that minded case would put "F" before "f" and leave ttyFAKE7 first.
    QList<SerialPortEntry> ports{fakePort("ttyFAKE7"), fakePort("ttyfake2")};
    std::unique_ptr<MainWindow> form;
    QTimer answer;
    // Texts gather here over the whole test, so a test that counts them clears the list first.
    QStringList messages;
};

// Where one widget belongs. The geometry is relative to the named parent, and a width of -1 stands
// for a label whose size follows its caption.
struct Placement
{
    const char *name;
    const char *parent;
    QRect geometry;
    // For a list field or an edit field this is the text it shows at the start; a panel without
    // text has it empty.
    QString caption;
};

// Position, size, parent and caption of the window's widgets, checked in one table so that a
// failure names the widget.
TEST_F(WindowTest, ComponentsArePlacedAsDesigned)
{
    const QRect any;
    // The four bands fill the window from top to bottom: 50, 46, 174 and 79 add up to its height
    // of 349. Inside a group box the caption's offset is added, so cbBaudN at (87, 8) is expected
    // at (89, 26).
    const Placement table[] = {
        {"pnProgram", "fmOstrelSetting", {0, 0, 424, 50}, "Ostrel-4.5 Programmer"},
        {"Panel4", "pnProgram", {350, 1, 73, 48}, {}},
        {"pnVersion", "Panel4", {0, 26, 73, 22}, "Ver:4.5.2"},
        {"Image1", "Panel4", {4, 0, 69, 26}, {}},
        {"Panel6", "fmOstrelSetting", {0, 50, 424, 46}, {}},
        {"Label1", "Panel6", {16, 12, -1, -1}, "Current Parm. :"},
        {"cbPort", "Panel6", {112, 8, 77, 28}, "COM1"},
        {"cbBaud", "Panel6", {204, 8, 69, 28}, "9600"},
        {"cbData", "Panel6", {288, 8, 57, 28}, "8E1"},
        {"Panel2", "fmOstrelSetting", {0, 96, 424, 174}, {}},
        {"Panel3", "Panel2", {1, 1, 422, 172}, {}},
        {"rgModel", "Panel3", {68, -2, 298, 49}, "Select Model"},
        {"GroupBox1", "Panel3", {16, 52, 180, 110}, "Modbus Parm."},
        {"cbBaudN", "GroupBox1", QRect(QPoint(87, 8) + groupClient, QSize(68, 28)), "9600"},
        {"cbDataN", "GroupBox1", QRect(QPoint(87, 48) + groupClient, QSize(68, 28)), "8E1"},
        {"Label2", "GroupBox1", QRect(QPoint(24, 12) + groupClient, QSize(-1, -1)), "BAUD :"},
        {"Label3", "GroupBox1", QRect(QPoint(24, 48) + groupClient, QSize(-1, -1)), "Data :"},
        {"GroupBox2", "Panel3", {204, 52, 201, 110}, "Ostrel Parm."},
        {"cbFreq", "GroupBox2", QRect(QPoint(92, 8) + groupClient, QSize(56, 28)), "410"},
        {"edAddr", "GroupBox2", QRect(QPoint(92, 47) + groupClient, QSize(56, 28)), "0"},
        {"Label4", "GroupBox2", QRect(QPoint(20, 12) + groupClient, QSize(-1, -1)), "Frequency :"},
        {"Label5", "GroupBox2", QRect(QPoint(20, 51) + groupClient, QSize(-1, -1)), "Address  :"},
        {"Label6", "GroupBox2", QRect(QPoint(156, 12) + groupClient, QSize(-1, -1)), "MHz"},
        {"Panel5", "fmOstrelSetting", {0, 270, 424, 79}, {}},
        {"btRead", "Panel5", {56, 24, 75, 30}, "&Read"},
        {"btWrite", "Panel5", {168, 24, 75, 30}, "&Write"},
        {"btExit", "Panel5", {284, 24, 75, 30}, "&Exit"},
    };
    Q_UNUSED(any);
    for (const Placement &p : table) {
        QWidget *w = get(p.name);
        // The missing widget has already been reported by get(); going on lets the rest of the
        // table be checked.
        if (!w)
            continue;
        // Positions count from the parent, so the same numbers under another parent would be
        // another place in the window.
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent) << p.name;
        EXPECT_EQ(w->pos(), p.geometry.topLeft()) << p.name;
        if (p.geometry.width() > 0)
            EXPECT_EQ(w->size(), p.geometry.size()) << p.name;
        else // a label is sized to its caption, which must not be clipped
            EXPECT_GE(w->width(), w->sizeHint().width()) << p.name;
        // Each kind of widget keeps its text elsewhere, so the casts pick the right getter. The
        // model selector is reached through the QGroupBox branch, and a bare panel matches none
        // and keeps the empty text its row expects.
        QString caption;
        if (auto *label = qobject_cast<QLabel *>(w))
            caption = label->text();
        else if (auto *box = qobject_cast<QComboBox *>(w))
            caption = box->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            caption = edit->text();
        else if (auto *button = qobject_cast<QPushButton *>(w))
            caption = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            caption = group->title();
        EXPECT_EQ(caption, p.caption) << p.name;
    }
}

TEST_F(WindowTest, WindowIsFixedWithTitleAndPosition)
{
    EXPECT_EQ(form->objectName(), "fmOstrelSetting");
    EXPECT_EQ(form->windowTitle(), "Ostrel-4.5 Programmer");
    EXPECT_EQ(form->size(), QSize(424, 349));
    // Equal limits are what keep the window from being resized; the size alone would hold only
    // until someone drags an edge.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->pos(), QPoint(534, 267));
}

TEST_F(WindowTest, FontsAndColoursFollowTheDesign)
{
    // The narrow face must really be there, or captions are laid out wider than designed.
    EXPECT_EQ(QFontInfo(get("Label1")->font()).family(), "Liberation Sans Narrow");
    // A font set in points reports a pixel size of -1, so these lines also show that the sizes are
    // given in pixels and do not grow with the screen's resolution.
    EXPECT_EQ(form->font().pixelSize(), 15);
    EXPECT_EQ(get("pnProgram")->font().pixelSize(), 21);
    EXPECT_EQ(get("pnVersion")->font().pixelSize(), 13);
    EXPECT_EQ(get("pnProgram")->palette().color(QPalette::Window), QColor(0, 128, 255));
    EXPECT_EQ(get("pnProgram")->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(get("pnVersion")->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(get("Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));

    const QPixmap logo = get<QLabel>("Image1")->pixmap();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.width(), 69); // 341 x 112 kept in proportion
    // 69 * 112 / 341 is 22.66, which integer division cuts to 22; the tolerance of 1 accepts
    // rounding to 23 as well.
    EXPECT_NEAR(logo.height(), 69 * 112 / 341, 1);
    // The pixels stored for the window are those of the logo drawn for the banner.
    const QImage drawn(QStringLiteral(OSTREL_RESOURCES_DIR "/logo-banner.png"));
    ASSERT_FALSE(drawn.isNull());
    // Images of different formats never compare equal, even with the same pixels, so both are
    // brought to one format first.
    EXPECT_EQ(logo.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(WindowTest, ListsAndDefaults)
{
    const QStringList bauds{"9600", "19200", "38400"};
    const QStringList formats{"8E1", "8N1"};
    EXPECT_EQ(items(combo("cbBaud")), bauds);
    EXPECT_EQ(items(combo("cbBaudN")), bauds);
    EXPECT_EQ(items(combo("cbData")), formats);
    EXPECT_EQ(items(combo("cbDataN")), formats);
    EXPECT_EQ(items(combo("cbPort")), QStringList{"COM1"});
    // One entry for each channel: entry 0 is 410 MHz and entry 31 is 410 + 31 = 441.
    EXPECT_EQ(combo("cbFreq")->count(), 32);
    EXPECT_EQ(combo("cbFreq")->itemText(0), "410");
    EXPECT_EQ(combo("cbFreq")->itemText(31), "441");

    auto *model = get<RadioGroup>("rgModel");
    EXPECT_EQ(model->items(), (QStringList{"Kelvo-433", "Kelvo-915"}));
    EXPECT_EQ(model->itemIndex(), 0);
    EXPECT_EQ(model->columns(), 2);

    // The boxes are searched for, not named, so one added later falls under the same rules.
    for (QComboBox *box : form->findChildren<QComboBox *>()) {
        EXPECT_TRUE(box->isEditable()) << box->objectName().toStdString();
        EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert) << box->objectName().toStdString();
        // Nothing is completed as it is typed: the text used is the text typed or picked.
        EXPECT_EQ(box->completer(), nullptr) << box->objectName().toStdString();
    }
}

// A list opens at the entry its field shows, also one typed or restored.
TEST_F(WindowTest, AListOpensAtTheEntryItsFieldShows)
{
    const struct
    {
        const char *field;
        const char *text;
        int row;
    } rows[] = {
        {"cbFreq", "415", 5},  {"cbFreq", "441", 31},   {"cbBaud", "38400", 2},
        {"cbDataN", "8N1", 1}, {"cbBaudN", "19200", 1},
    };
    for (const auto &row : rows) {
        // QComboBox does not move its current entry when the edit text is set, so the window has
        // to do it. Text 415 must lead to entry 5, since the list begins at 410.
        combo(row.field)->setEditText(QString::fromLatin1(row.text));
        EXPECT_EQ(combo(row.field)->currentIndex(), row.row) << row.field << " " << row.text;
        // Moving to the entry must not disturb the text that caused the move.
        EXPECT_EQ(combo(row.field)->currentText(), row.text);
    }
    // A text that is no entry leaves the text as typed.
    combo("cbFreq")->setEditText("41");
    // "41" begins many entries, 410 among them, and must neither be completed nor replaced by one.
    EXPECT_EQ(combo("cbFreq")->currentText(), "41");
}

// The walk begins in the middle of the window, at the first of the new settings. The expected list
// ends with the field it began with, so its eleven Tab presses prove a closed circle.
TEST_F(WindowTest, TabVisitsFieldsInReadingOrder)
{
    // Row by row, left to right, top to bottom; round again to the start.
    const QStringList expected{"cbBaudN", "cbDataN", "cbFreq",        "edAddr",
                               "btRead",  "btWrite", "btExit",        "cbPort",
                               "cbBaud",  "cbData",  "rgModel_item0", "cbBaudN"};
    combo("cbBaudN")->setFocus(Qt::TabFocusReason);
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Walks up from an unnamed inner widget to the nearest one with a name, so a list field is
    // found under its own name whichever part has the focus.
    auto owner = [](QWidget *w) {
        // An editable combo's focus lands on its line edit.
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    visited = {owner(QApplication::focusWidget())};
    for (int i = 1; i < expected.size(); ++i) {
        // The key goes to whatever has the focus at that moment, so one wrong stop shifts all the
        // names after it. The model selector is a single stop, at its chosen button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << owner(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(WindowTest, AltAndTheUnderlinedLetterPressTheButtons)
{
    // The offscreen platform delivers no shortcuts; the button's own mnemonic is what a desktop
    // presses (tried under Xvfb).
    const std::pair<const char *, QKeySequence> rows[] = {
        {"btRead", QKeySequence(Qt::ALT | Qt::Key_R)},
        {"btWrite", QKeySequence(Qt::ALT | Qt::Key_W)},
        {"btExit", QKeySequence(Qt::ALT | Qt::Key_E)},
    };
    // Qt takes the shortcut from the letter after the ampersand in the caption, so "&Read" gives
    // Alt+R.
    for (const auto &[name, keys] : rows)
        EXPECT_EQ(get<QPushButton>(name)->shortcut(), keys) << name;
}

TEST_F(WindowTest, AScreenReaderHearsWhatEachFieldIs)
{
    const std::pair<const char *, QString> rows[] = {
        {"cbPort", "Port"},
        {"cbBaud", "Current baud rate"},
        {"cbData", "Current data format"},
        {"cbBaudN", "New baud rate"},
        {"cbDataN", "New data format"},
        {"cbFreq", "Radio frequency (MHz)"},
        {"edAddr", "Radio address"},
        {"rgModel_item0", "Kelvo-433"},
        {"rgModel_item1", "Kelvo-915"},
        {"pbScan", "Progress"},
        {"Image1", "Logo"},
        {"btRead", "Read"},
        {"btExit", "Exit"},
    };
    // The names come from the accessibility interface, as a screen reader gets them. For buttons
    // that means the caption without its ampersand.
    for (const auto &[name, heard] : rows) {
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(get(name));
        // Must stop the test here, because the interface is used on the next line.
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->text(QAccessible::Name), heard) << name;
    }
    // Two combos with the same value still sound different, and their value is still told.
    QAccessibleInterface *current = QAccessible::queryAccessibleInterface(get("cbBaud"));
    EXPECT_EQ(current->text(QAccessible::Value), combo("cbBaud")->currentText());
}

TEST_F(WindowTest, EnterInAFieldPressesReadWithoutTouchingLists)
{
    QSignalSpy read(get<QPushButton>("btRead"), &QPushButton::clicked);
    const char *fields[] = {"edAddr", "cbPort", "cbBaud", "cbData", "cbBaudN", "cbDataN", "cbFreq"};
    // A running total over the whole test: a key that presses twice, or not at all, shows at the
    // field where it happens.
    int presses = 0;
    for (const char *name : fields) {
        QWidget *field = get(name);
        // The message of the last press took the focus away with it.
        QApplication::setActiveWindow(form.get());
        field->setFocus(Qt::TabFocusReason);
        // "77" is an entry of none of the lists. By default an editable QComboBox adds typed text
        // to its list on Return, so the count taken before the key is compared with the count
        // after it.
        if (auto *box = qobject_cast<QComboBox *>(field))
            box->setEditText("77");
        const int countBefore
            = qobject_cast<QComboBox *>(field) ? qobject_cast<QComboBox *>(field)->count() : 0;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(read.count(), ++presses) << name;
        // The next press must find the window idle, so the operation is waited for before going
        // on.
        EXPECT_TRUE(operationEnded()) << name;
        if (auto *box = qobject_cast<QComboBox *>(field)) {
            EXPECT_EQ(box->count(), countBefore) << name;
            EXPECT_EQ(box->currentText(), "77") << name;
        }
    }
    QApplication::setActiveWindow(form.get());
    get("rgModel_item0")->setFocus(Qt::TabFocusReason);
    // Key_Enter is the key on the number pad and has another code than Key_Return; both have to
    // work.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(read.count(), ++presses) << "model selector";
}

// With the focus on a button, Enter belongs to that button. Both presses are counted, because
// Write must go off without Read going off as well.
TEST_F(WindowTest, EnterOnAButtonPressesThatButton)
{
    QSignalSpy read(get<QPushButton>("btRead"), &QPushButton::clicked);
    QSignalSpy write(get<QPushButton>("btWrite"), &QPushButton::clicked);
    get("btWrite")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(write.count(), 1);
    EXPECT_EQ(read.count(), 0);
    EXPECT_TRUE(operationEnded());

    QApplication::setActiveWindow(form.get());
    get("btRead")->setFocus(Qt::TabFocusReason);
    // Space is the button's own key; it must still press once, beside what the window does with
    // Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(read.count(), 1);
    EXPECT_TRUE(operationEnded());
}

// Escape is tried in an edit field, a list field and on the Exit button, and must not close the
// window, start a Read or change a text.
TEST_F(WindowTest, EscapeDoesNothing)
{
    QSignalSpy read(get<QPushButton>("btRead"), &QPushButton::clicked);
    for (const char *name : {"edAddr", "cbPort", "btExit"}) {
        get(name)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(read.count(), 0);
    EXPECT_EQ(address()->text(), "0");
}

// Three fields hold refused values, which makes this a long message; it must fit its box without
// scrolling, and the box must fit the screen.
TEST_F(WindowTest, RefusedWriteIsShownWholeOverTheWindow)
{
    combo("cbBaudN")->setEditText("115200");
    combo("cbDataN")->setEditText("7O2");
    combo("cbFreq")->setEditText("950");
    // This test looks at the box before answering it.
    answer.stop();
    // These start empty and false, so a box that never appears fails the checks below.
    QString text;
    bool whole = false;
    bool onScreen = false;
    QTimer look;
    look.setInterval(10);
    // Looks at the box from inside its own event loop, the only time it is open. The locals are
    // captured by reference, which holds because the timer is declared after them and ends first.
    QObject::connect(&look, &QTimer::timeout, [&] {
        MessageDialog &box = form->messageDialog();
        if (!box.isVisible())
            return;
        const auto *memo = box.findChild<QTextEdit *>("mmMsg");
        text = box.text();
        // The memo shows the whole text if its document is no taller than the visible part and no
        // scroll bar is shown.
        whole = memo->document()->size().height() <= memo->viewport()->height()
            && !memo->verticalScrollBar()->isVisible();
        onScreen = form->screen()->availableGeometry().contains(box.frameGeometry());
        // The box is ended last, after the measuring; until then the click below does not return.
        box.done(MessageDialog::OkResult);
    });
    look.start();
    // Returns once the box is answered, so the results can be checked at once.
    get<QPushButton>("btWrite")->click();
    // Three line breaks mean four lines: the heading and one for each refused value.
    EXPECT_EQ(text.count('\n'), 3) << text;
    EXPECT_TRUE(whole);
    EXPECT_TRUE(onScreen);
}

TEST_F(WindowTest, ExitClosesTheWindow)
{
    QTest::mouseClick(get("btExit"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, ModelChoosesTheFrequencyBandAndKeepsTheChannel)
{
    auto *model = get<RadioGroup>("rgModel");
    QComboBox *freq = combo("cbFreq");

    QTest::mouseClick(model->button(1), Qt::LeftButton);
    EXPECT_EQ(model->itemIndex(), 1);
    EXPECT_EQ(freq->count(), 32);
    EXPECT_EQ(freq->itemText(0), "900");
    EXPECT_EQ(freq->itemText(31), "931");
    // 410 was channel 0 of the first band, so the second band shows its own channel 0, 900.
    EXPECT_EQ(freq->currentText(), "900");

    // The device knows a frequency by its channel: the other band shows the same channel.
    const struct
    {
        int model;
        const char *before;
        const char *after;
    } rows[] = {
        {0, "925", "435"}, {1, "441", "931"}, {0, "931", "441"},
        {1, "999", "900"}, {0, "", "410"},    {-1, "415", "905"},
    };
    for (const auto &row : rows) {
        // The text is set before the model changes, because the change reads it in the old band.
        freq->setEditText(row.before);
        model->setItemIndex(row.model);
        EXPECT_EQ(freq->itemText(0), row.model == 0 ? "410" : "900") << row.before;
        EXPECT_EQ(freq->currentText(), row.after) << row.before;
    }

    model->setItemIndex(5); // outside the items: refused
    // The refused index leaves the one set before, which is the -1 of the last row.
    EXPECT_EQ(model->itemIndex(), -1);
}

// Runs each text of the shared table through the fields of its kind. Valid text must leave the
// field unmarked; other text must be marked, explained in the tip and refused by Write before any
// operation starts.
TEST_F(WindowTest, TypedTextIsMarkedNeverRewrittenAndRefusedByWrite)
{
    // The same table as the engine's and ostrel-cli's: each field keeps its text as typed, a
    // text that is no value is marked, its tip says why, and Write names it.
    using TypedValueRows::Field;
    // Table rows of a kind not named here are skipped. The frequency rows are those of the 433
    // band, which is the one chosen at the start.
    const std::map<Field, QStringList> fields = {
        {Field::Speed, {"cbBaud", "cbBaudN"}},
        {Field::Format, {"cbData", "cbDataN"}},
        {Field::Address, {"edAddr"}},
        {Field::Frequency433, {"cbFreq"}},
    };
    const std::map<QString, QString> names = {
        {"cbBaud", "The current BAUD"}, {"cbBaudN", "The new BAUD"}, {"cbData", "The current Data"},
        {"cbDataN", "The new Data"},    {"edAddr", "The Address"},   {"cbFreq", "The Frequency"},
    };
    // One accepted text for each field, put back before each row.
    const std::map<QString, QString> valid
        = {{"cbBaud", "9600"}, {"cbBaudN", "9600"}, {"cbData", "8E1"},
           {"cbDataN", "8E1"}, {"edAddr", "0"},     {"cbFreq", "410"}};
    const auto textOf = [this](const QString &name) {
        if (auto *edit = form->findChild<QLineEdit *>(name); edit && name == "edAddr")
            return edit->text();
        return combo(name.toLatin1().constData())->currentText();
    };
    const auto setTextOf = [this](const QString &name, const QString &text) {
        if (name == "edAddr")
            address()->setText(text);
        else
            combo(name.toLatin1().constData())->setEditText(text);
    };
    // The colour is read from the edit part of a list field, since that is the part that gets
    // marked.
    const auto editOf = [this](const QString &name) {
        if (name == "edAddr")
            return address();
        return combo(name.toLatin1().constData())->lineEdit();
    };
    // Taken while the address holds its valid start value, so it is the unmarked colour.
    const QColor plainBase = address()->palette().color(QPalette::Base);
    for (const TypedValueRows::Row &row : TypedValueRows::Rows) {
        if (!fields.count(row.field))
            continue;
        for (const QString &name : fields.at(row.field)) {
            const QString text = QString::fromLatin1(row.text);
            const std::string what = name.toStdString() + " \"" + row.text + "\"";
            // The other fields are made valid first, so that the field under test is the one Write
            // complains about.
            for (const auto &[other, value] : valid)
                setTextOf(other, value);
            setTextOf(name, text);
            EXPECT_EQ(textOf(name), text) << what;
            QWidget *field = form->findChild<QWidget *>(name);
            const bool marked = editOf(name)->palette().color(QPalette::Base) != plainBase;
            EXPECT_EQ(marked, !row.value.has_value()) << what;
            // An empty field is said to be empty, other text is quoted as typed.
            const QString named
                = text.trimmed().isEmpty() ? QStringLiteral("is empty") : "\"" + text + "\" ";
            // Blanks alone count as empty. For valid text the tip must hold neither wording, so
            // the comparison works in both directions.
            EXPECT_EQ(field->toolTip().contains(text.trimmed().isEmpty() ? "empty" : named),
                      !row.value.has_value())
                << what << ": " << field->toolTip().toStdString();
            // Valid text stops here, because pressing Write with it would start a real operation.
            if (row.value)
                continue;
            messages.clear();
            get<QPushButton>("btWrite")->click();
            // Counted straight after the click: the refusal is shown and answered before the click
            // returns.
            ASSERT_EQ(messages.size(), 1) << what;
            // The start of the message is compared, so the field under test has to be the first
            // one named.
            EXPECT_TRUE(messages.first().startsWith("Write Parameter Error !\n" + names.at(name)
                                                    + u' ' + named))
                << what << ": " << messages.first().toStdString();
            EXPECT_FALSE(form->isBusy()) << what;
        }
    }

    // Typing goes key by key, and nothing is rewritten on the way.
    address()->setFocus(Qt::TabFocusReason);
    // Selecting the whole text first makes the typed keys replace it, not add to it.
    address()->selectAll();
    QTest::keyClicks(address(), "$1F");
    EXPECT_EQ(address()->text(), "$1F");
    EXPECT_EQ(address()->palette().color(QPalette::Base), plainBase);
    address()->selectAll();
    // On the way the field holds 7, 70, 700 and 7000, all within range; only the last key takes it
    // past 65535.
    QTest::keyClicks(address(), "70000");
    EXPECT_EQ(address()->text(), "70000");
    EXPECT_TRUE(address()->toolTip().contains("\"70000\" is outside 0 to 65535."));
    // The frequency is read in the chosen model's band.
    combo("cbFreq")->setEditText("905");
    EXPECT_NE(combo("cbFreq")->lineEdit()->palette().color(QPalette::Base), plainBase);
    get<RadioGroup>("rgModel")->setItemIndex(1);
    // The text is set again because changing the model rewrote it: 905 was no channel of the first
    // band, so the field went to 900.
    combo("cbFreq")->setEditText("905");
    EXPECT_EQ(combo("cbFreq")->lineEdit()->palette().color(QPalette::Base), plainBase);
}

TEST_F(WindowTest, OtherFieldsAcceptAnyText)
{
    // Neither a letter outside ASCII nor a blank is held back while typing. Text that is no value
    // is refused by Write, not by the field.
    for (const char *name : {"cbPort", "cbBaud", "cbData", "cbBaudN", "cbDataN", "cbFreq"}) {
        combo(name)->setEditText(QStringLiteral("anything ü"));
        EXPECT_EQ(combo(name)->currentText(), QStringLiteral("anything ü")) << name;
    }
}

TEST_F(WindowTest, PortListRefillsOnlyWhenTheFieldIsEntered)
{
    QComboBox *port = combo("cbPort");
    port->setEditText("/tmp/typed-by-hand");
    // A refill throws this entry away, so its presence tells whether the list was refilled.
    port->addItem("MARKER");

    // Focus coming back from the list or from another window is not an entry.
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // The event is sent directly, so the reason is the one given here, whatever really has the
        // focus.
        QFocusEvent back(QEvent::FocusIn, reason);
        QApplication::sendEvent(port, &back);
        EXPECT_TRUE(items(port).contains("MARKER"));
    }

    get("cbBaud")->setFocus(Qt::TabFocusReason);
    // The focus was moved away just before, since setting it on a field that already has it would
    // be no entry.
    port->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(items(port), (QStringList{"ttyfake2", "ttyFAKE7"}));
    // The refill must keep the typed text, although it is no entry of the new list.
    EXPECT_EQ(port->currentText(), "/tmp/typed-by-hand");
}

// Device servers' ports used for a Read come back in the list, the latest first, ten at most,
// and are kept in the settings file under a key of their own; one that refused the connection
// is not offered again.
TEST_F(WindowTest, RecentDeviceServerPortsAreOfferedAndKept)
{
    // Servers that take the connection and close it: each Read ends at once, its port lost.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QStringList typed;
    // Two servers more than the list may hold, so that the oldest must drop out.
    while (typed.size() < MainWindow::MaxRecentRemotePorts + 2) {
        auto server = std::make_unique<QTcpServer>();
        // Port 0 lets the system choose a free one. The servers stay open until the test ends, so
        // no two of them share a number.
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        QTcpServer *listening = server.get();
        // The connection goes away together with the server, its context object. Aborting the
        // socket at once is what makes the Read end without a wait for answers.
        QObject::connect(listening, &QTcpServer::newConnection, listening, [listening] {
            while (QTcpSocket *socket = listening->nextPendingConnection())
                socket->abort();
        });
        typed << QStringLiteral("rfc2217://127.0.0.1:%1").arg(listening->serverPort());
        servers.push_back(std::move(server));
    }
    typed << typed[5]; // used again: to the front, not twice
    const QString refused
        = QStringLiteral("rfc2217://127.0.0.1:%1").arg(FakeDeviceServer::closedPort());
    typed << refused;
    QComboBox *port = combo("cbPort");
    for (const QString &text : std::as_const(typed)) {
        // The blanks around the text must be gone when the port is listed, so the same port with
        // and without them is one entry.
        port->setEditText(u' ' + text + u' ');
        form->read();
        // The Reads go one after the other, because their order decides the order of the list.
        ASSERT_TRUE(operationEnded()) << text;
    }
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(
        messages.last().contains(QStringLiteral("\"%1\" refused the connection").arg(refused)))
        << messages.last();
    // The refused port was typed last and would stand first if it were kept, so it is left out of
    // what is expected.
    typed.removeLast();

    // With a limit of ten, 13 texts remain, numbers 0 to 12, the last a repeat of number 5. The
    // list is therefore 5, then 11 down to 6, then 4, 3 and 2; numbers 0 and 1 have dropped out.
    QStringList expected{typed[5]};
    for (qsizetype i = typed.size() - 2; expected.size() < MainWindow::MaxRecentRemotePorts; --i)
        if (i != 5)
            expected << typed[i];
    // Entering the field fills the list, whichever window the message boxes left active.
    const auto enter = [](QComboBox *box) {
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &entered);
    };
    enter(port);
    // The machine's ports come first in their sorted order, and the device servers follow, the
    // latest first.
    EXPECT_EQ(items(port), QStringList({"ttyfake2", "ttyFAKE7"}) + expected);

    // Closing saves the settings, so the file can be read only after this.
    form->close();
    QFile file(dir.filePath("absent.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(
        ("fmOstrelSetting_RecentRemotePorts=" + expected.join(u';')).toUtf8()));

    // A second window on the same file stands for the next start. Its lister finds no ports, so
    // the list can hold only what came from the file.
    MainWindow again(dir.filePath("absent.ini"));
    again.setPortLister([](QString *) { return QList<SerialPortEntry>{}; });
    QComboBox *againPort = again.findChild<QComboBox *>("cbPort");
    enter(againPort);
    EXPECT_EQ(items(againPort), expected);
}

// A settings file that never had a device server's port gets no key for them.
TEST_F(WindowTest, NoDeviceServerPortsNoKey)
{
    form->close();
    QFile file(dir.filePath("absent.ini"));
    // The file must exist for the next check to mean anything: closing writes it even when there
    // is no port to keep.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("RecentRemotePorts"));
}

// Only listed here, never pressed: the machine's own ports.
TEST(PortList, MachinePortsFillTheListByDefault)
{
    // The fixture is not used here, because it would put its own lister in place of the default
    // one.
    QTemporaryDir dir;
    MainWindow form(dir.filePath("absent.ini"));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QComboBox *port = form.findChild<QComboBox *>("cbPort");
    form.findChild<QWidget *>("cbBaud")->setFocus(Qt::TabFocusReason);
    port->setEditText("/tmp/typed-by-hand");
    port->setFocus(Qt::TabFocusReason);
    QStringList machinePorts;
    for (const SerialPortEntry &entry : availableSerialPorts())
        machinePorts << entry.name;
    // The window sorts without regard to case, so the names are sorted the same way. On a machine
    // with no ports both lists are empty, which also means that the first entry, COM1, has gone.
    machinePorts.sort(Qt::CaseInsensitive);
    QStringList listed;
    for (int i = 0; i < port->count(); ++i)
        listed << port->itemText(i);
    EXPECT_EQ(listed, machinePorts);
    EXPECT_EQ(port->currentText(), "/tmp/typed-by-hand");
}

// Works like WindowTest, but with three ports of which two carry USB details. These appear beside
// the name in the list, as the tip of the entry, and in the tip of the field.
class PortDetailsTest : public WindowTest
{
protected:
    // The details are joined with commas, and the two IDs come last as four hexadecimal digits in
    // small letters, so 0x0403 keeps its leading zero.
    const QString ftdi
        = QStringLiteral("USB adapter, FT232R USB UART, FTDI, serial A10K3QZ, ID 0403:6001");
    const QString silabs
        = QStringLiteral("USB adapter, CP2102 USB to UART Bridge Controller, Silicon Labs, "
                         "serial 0001, ID 10c4:ea60");

    void SetUp() override
    {
        // Replaced before the base setup shows the window, so no entry into the field can see the
        // base's ports. They are given out of order, to show that the list sorts them.
        ports = {fakePort("ttyFAKEUSB1", "FT232R USB UART", "FTDI", "A10K3QZ", 0x0403, 0x6001),
                 fakePort("ttyFAKES0"),
                 fakePort("ttyFAKEUSB0", "CP2102 USB to UART Bridge Controller", "Silicon Labs",
                          "0001", 0x10c4, 0xea60)};
        WindowTest::SetUp();
    }

    // Types the text, then leaves the field and comes back, since only an entry refills the list.
    // The text is still in the field afterwards.
    QComboBox *enterPortField(const QString &text)
    {
        QComboBox *port = combo("cbPort");
        port->setEditText(text);
        get("cbBaud")->setFocus(Qt::TabFocusReason);
        port->setFocus(Qt::TabFocusReason);
        return port;
    }
};

TEST_F(PortDetailsTest, EachPortIsListedByNameWithItsDetailsBeside)
{
    QComboBox *port = enterPortField("COM1");
    EXPECT_EQ(items(port), (QStringList{"ttyFAKES0", "ttyFAKEUSB0", "ttyFAKEUSB1"}));
    EXPECT_EQ(port->currentText(), "COM1");
    // In the order of the sorted list, not that of the ports above; a port without details has an
    // empty tip.
    const QString tips[] = {{}, silabs, ftdi};
    for (int row = 0; row < port->count(); ++row)
        EXPECT_EQ(port->itemData(row, Qt::ToolTipRole).toString(), tips[row]) << row;

    // The list is wide enough for name and details, which are drawn beside the names.
    port->showPopup();
    QAbstractItemView *list = port->view();
    // The picture taken below needs the list to be on the screen with its size settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QFontMetrics metrics(list->font());
    int widestName = 0;
    // The details begin to the right of the longest name, so that name decides where to look for
    // them.
    for (const QString &name : items(port))
        widestName = std::max(widestName, metrics.horizontalAdvance(name));
    const QImage shown = list->viewport()->grab().toImage();
    for (int row = 0; row < port->count(); ++row) {
        SCOPED_TRACE(items(port)[row].toStdString());
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const int detailsWidth = tips[row].isEmpty() ? 0 : metrics.horizontalAdvance(tips[row]);
        EXPECT_GE(list->viewport()->width(), widestName + detailsWidth);
        // Text beside the name shows as pixels that differ along a line; the background of a
        // row (a gradient, when it is the current one) does not.
        bool drawn = false;
        // Eight pixels past the longest name, so the end of a name is not taken for details.
        const int from = rect.left() + widestName + 8;
        for (int y = rect.top() + 1; y < rect.bottom(); ++y)
            for (int x = from; x < rect.right() - 2; ++x)
                drawn = drawn || shown.pixel(x, y) != shown.pixel(from, y);
        // The port without details must leave this part blank; a stray mark there fails as much as
        // missing text.
        EXPECT_EQ(drawn, !tips[row].isEmpty());
    }

    // Choosing a port puts its bare name into the field.
    const QRect chosen = list->visualRect(list->model()->index(2, 0));
    // visualRect() counts from the viewport, so the click has to be sent there and not to the list
    // itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, chosen.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(port->currentText(), "ttyFAKEUSB1");
}

TEST_F(PortDetailsTest, FieldTipNamesThePortInFullWithItsDetails)
{
    // Taken while the field shows COM1, a short name that is not listed, so it is the tip without
    // a line about the port.
    const QString general = combo("cbPort")->toolTip();
    ASSERT_FALSE(general.isEmpty());
    const QString byId
        = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3QZ-if00-port0");
    // An empty firstLine means that the general tip stands alone. A line about the port is added
    // when the port has details or when its text is too long for the field to show.
    const struct
    {
        const char *name;
        QString text;
        QString firstLine;
    } rows[] = {
        {"short name not listed", "COM1", {}},
        {"listed port", "ttyFAKEUSB1", "ttyFAKEUSB1: " + ftdi},
        {"listed port by its path", "/nonexistent/ttyFAKEUSB0",
         "/nonexistent/ttyFAKEUSB0: " + silabs},
        {"listed port without details, longer than the field", "ttyFAKES0", "ttyFAKES0"},
        {"path longer than the field", byId, byId},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QComboBox *port = enterPortField(row.text);
        const QString expected = row.firstLine.isEmpty() ? general : row.firstLine + '\n' + general;
        EXPECT_EQ(port->toolTip(), expected);
        // Typed text changes the tip as well.
        port->setEditText("COM1");
        EXPECT_EQ(port->toolTip(), general);
        // The list was filled on entry, so setting the text is enough to bring the line back; the
        // field is not entered again.
        port->setEditText(row.text);
        EXPECT_EQ(port->toolTip(), expected);
    }
}

TEST_F(WindowTest, EveryFieldAndButtonExplainsItselfOnOneLine)
{
    const struct
    {
        const char *name;
        QStringList says;
    } rows[] = {
        {"cbPort", {"Port", "now", "ttyUSB0"}},
        {"cbBaud", {"Speed", "now", "9600, 19200 or 38400 baud"}},
        {"cbData", {"format", "now", "8E1", "8N1"}},
        {"cbBaudN", {"New speed", "9600, 19200 or 38400 baud"}},
        {"cbDataN", {"New data format", "8E1", "8N1"}},
        {"cbFreq", {"frequency", "MHz", "410 to 441", "Kelvo-433"}},
        {"edAddr", {"address", "0 to 65535"}},
        {"rgModel", {"model", "frequency"}},
        {"rgModel_item0", {"Kelvo-433", "410 to 441 MHz"}},
        {"rgModel_item1", {"Kelvo-915", "900 to 931 MHz"}},
        {"btRead", {"Find the device", "show its settings"}},
        {"btWrite", {"Send the new settings", "Current Parm.", "read them back"}},
        {"btExit", {"Close"}},
    };
    // Collects the names checked, to be compared at the end with what the window really holds.
    QStringList described;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget *widget = get(row.name);
        ASSERT_NE(widget, nullptr);
        described << row.name;
        const QString tip = widget->toolTip();
        EXPECT_FALSE(tip.contains('\n')) << tip;
        // A tip longer than this would hardly stay on one line.
        EXPECT_LE(tip.size(), 110) << tip;
        for (const QString &word : row.says)
            EXPECT_TRUE(tip.contains(word)) << tip << " lacks " << word;

        // The mouse over the field shows it, also over the edit part of a list field.
        if (widget->objectName() == "rgModel")
            continue;
        // childAt() gives the innermost widget, which is the edit part for a list field. Qt passes
        // a tip event on to the parents until one takes it, so the field's own tip must show up.
        const QPoint centre = widget->mapTo(form.get(), widget->rect().center());
        QWidget *under = form->childAt(centre);
        ASSERT_NE(under, nullptr);
        QHelpEvent hover(QEvent::ToolTip, under->mapFrom(form.get(), centre),
                         form->mapToGlobal(centre));
        QApplication::sendEvent(under, &hover);
        EXPECT_EQ(QToolTip::text(), tip);
        // Cleared so that the next row cannot find this one's text still showing.
        QToolTip::hideText();
    }

    // Every field and button of the window is among them.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // The edit part inside a list field is left out, because its combo already counts. The
        // message box belongs to another window, so its button is not asked for either.
        const bool field = qobject_cast<QComboBox *>(widget)
            || (qobject_cast<QLineEdit *>(widget) && !qobject_cast<QComboBox *>(widget->parent()))
            || qobject_cast<QAbstractButton *>(widget) || qobject_cast<RadioGroup *>(widget);
        if (field && widget->window() == form.get())
            EXPECT_TRUE(described.contains(widget->objectName())) << widget->objectName();
    }

    // The frequency tip follows the model.
    get<RadioGroup>("rgModel")->setItemIndex(1);
    // Both the range and the model's name must change; the first band's tip was checked in the
    // table above.
    EXPECT_TRUE(combo("cbFreq")->toolTip().contains("900 to 931")) << combo("cbFreq")->toolTip();
    EXPECT_TRUE(combo("cbFreq")->toolTip().contains("Kelvo-915")) << combo("cbFreq")->toolTip();
}

} // namespace
