/*
 * Runs the real MainWindow on settings files in temporary folders. A test puts bytes at a path,
 * the constructor restores the fields from them, fieldsOf() reads back what the operator sees, and
 * a close, or else the destruction of the window, saves. Where the destruction has to save, the
 * window lives in an inner block and the file is read after it. Errors reach the tests through a
 * reporter that the fixture installs with a static function and takes back at the end; the last
 * test does without it and lets the message box appear.
 */
#include "app/MainWindow.h"
#include "app/OstrelApplication.h"
#include "app/RadioGroup.h"
#include "app/SessionStore.h"
#include "tests/persistence/test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The ten entries in the order in which saving adds them. A file that lacks some of them gets the
// missing ones in this same order after the section's last key, so the expected files in the rows
// list their design lines accordingly.
const QByteArray freshFile = "[Last]\r\nfmOstrelSetting_Left=534\r\nfmOstrelSetting_Top=267\r\n"
                             "cbPort_Text=COM1\r\nrgModel_ItemIndex=0\r\ncbBaud_Text=9600\r\n"
                             "cbData_Text=8E1\r\ncbBaudN_Text=9600\r\ncbDataN_Text=8E1\r\n"
                             "cbFreq_Text=410\r\nedAddr_Text=0\r\n";

// The design values as the file holds them.
constexpr const char *designLeft = "fmOstrelSetting_Left=534";
constexpr const char *designTop = "fmOstrelSetting_Top=267";
constexpr const char *designPort = "cbPort_Text=COM1";
constexpr const char *designModel = "rgModel_ItemIndex=0";
constexpr const char *designBaud = "cbBaud_Text=9600";
constexpr const char *designData = "cbData_Text=8E1";
constexpr const char *designBaudN = "cbBaudN_Text=9600";
constexpr const char *designDataN = "cbDataN_Text=8E1";
constexpr const char *designFreq = "cbFreq_Text=410";
constexpr const char *designAddr = "edAddr_Text=0";

// In the form that fieldsOf() builds from the first and last list entry. Refilling the list also
// resets the frequency to its first entry, so band915 without a saved frequency goes with 900.
const QString band433 = QStringLiteral("410..441");
const QString band915 = QStringLiteral("900..931");

// What the operator sees of the saved values, design values by default.
struct Fields
{
    int left = MainWindow::DesignLeft;
    int top = MainWindow::DesignTop;
    QString port = QStringLiteral("COM1");
    int model = 0;
    QString baud = QStringLiteral("9600");
    QString data = QStringLiteral("8E1");
    QString baudN = QStringLiteral("9600");
    QString dataN = QStringLiteral("8E1");
    QString freq = QStringLiteral("410");
    // First and last entry of the frequency list.
    QString band = band433;
    // Kept as text, because 007 and 70000 have to come back exactly as saved.
    QString addr = QStringLiteral("0");

    // Compares all members, so a new one takes part by itself; PrintTo() and fieldsOf() have to be
    // extended by hand.
    bool operator==(const Fields &) const = default;
};

// GoogleTest finds this function by its name and argument type and calls it for failed
// comparisons. Without it the message would show the bytes of the struct instead of its texts.
void PrintTo(const Fields &f, std::ostream *os)
{
    *os << "{left " << f.left << ", top " << f.top << ", port " << f.port.toStdString()
        << ", model " << f.model << ", baud " << f.baud.toStdString() << ", data "
        << f.data.toStdString() << ", baudN " << f.baudN.toStdString() << ", dataN "
        << f.dataN.toStdString() << ", freq " << f.freq.toStdString() << ", band "
        << f.band.toStdString() << ", addr " << f.addr.toStdString() << "}";
}

// Searches the window's descendants by object name and gives null if there is no combo box of that
// name. The callers use the result at once, so the names have to follow the window's.
QComboBox *combo(const QWidget &form, const char *name)
{
    return form.findChild<QComboBox *>(QLatin1String(name));
}

RadioGroup *modelGroup(const QWidget &form)
{
    return form.findChild<RadioGroup *>(QStringLiteral("rgModel"));
}

QLineEdit *addressField(const QWidget &form)
{
    return form.findChild<QLineEdit *>(QStringLiteral("edAddr"));
}

Fields fieldsOf(const QWidget &form)
{
    const QComboBox *freq = combo(form, "cbFreq");
    // Filled by position, so the order must be that of the members in Fields. Swapped texts, such
    // as baud and data, would still compile.
    return {form.x(),
            form.y(),
            combo(form, "cbPort")->currentText(),
            modelGroup(form)->itemIndex(),
            combo(form, "cbBaud")->currentText(),
            combo(form, "cbData")->currentText(),
            combo(form, "cbBaudN")->currentText(),
            combo(form, "cbDataN")->currentText(),
            freq->currentText(),
            freq->itemText(0) + QStringLiteral("..") + freq->itemText(freq->count() - 1),
            addressField(form)->text()};
}

// Truncates a file that is there, but does not create a missing folder: then the result is false.
// The file is closed on return, so a window opened next finds the bytes.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be opened gives the same empty result as an empty one; snapshot() tells a
// missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What is at a path: a folder's entries or a file's bytes.
QByteArray snapshot(const QString &path)
{
    // QFileInfo answers for the target of a link, so a link is described like the thing it points
    // at; entryAt() adds the link itself.
    const QFileInfo info(path);
    if (info.isDir())
        return "folder: "
            + QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u' ').toUtf8();
    // A pipe or a device is named, never read: reading could block or take another's bytes.
    if (info.isFile())
        return "file: " + readFile(path);
    if (info.exists())
        return "not a file";
    return "nothing";
}

// Clears what an earlier row left, of whatever kind. Nothing at the path is fine too, as the
// result of the removal is not looked at.
void removePath(const QString &path)
{
    // A link goes itself, never what it points at.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Other sections filling the file up to exactly size bytes together with tail.
QByteArray filledTo(qint64 size, const QByteArray &tail)
{
    const QByteArray line = "key=0123456789\r\n";
    QByteArray data = "[Filler]\r\n";
    // Leaves 2 bytes for the line end of the padding line. With size 100 and a tail of 30 bytes,
    // room is 68: the 10 bytes of the header and three lines of 16 make 58, ten semicolons fill up
    // to 68, and line end and tail bring it to 100. size has to be at least 12 more than the tail,
    // or the result gets longer than asked.
    const qint64 room = size - tail.size() - 2;
    while (data.size() + line.size() <= room)
        data += line;
    data += QByteArray(room - data.size(), ';') + "\r\n";
    return data + tail;
}

// Each test gets a fixture object of its own and with it an empty folder and an empty message
// list.
class SessionPersistence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Takes the place of the message box, which would wait for a click and hold up the run.
        // The former reporter is kept for TearDown().
        m_previousReporter = SessionStore::setErrorReporter(
            [this](const QString &message) { m_messages.append(message); });
    }
    // The reporter set in SetUp() refers to this fixture, so it has to go before the fixture does.
    void TearDown() override { SessionStore::setErrorReporter(m_previousReporter); }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("OstrelProgrammer.ini")); }

    QTemporaryDir m_dir;
    // Everything reported since the last clear(); the loops empty it so that one row's message
    // does not count in the next.
    QStringList m_messages;
    SessionStore::ErrorReporter m_previousReporter;
};

TEST_F(SessionPersistence, RestoresTheSectionAndSavesItLineByLine)
{
    const auto design = [](Fields &) {
    };
    const struct
    {
        const char *name;
        // No value means no file at all, an empty array a file of 0 bytes.
        std::optional<QByteArray> before;
        std::function<void(Fields &)> restored;
        // The whole file once the window is gone. Entries whose value is unchanged keep their line
        // as written, with its quotes, blanks and spelling.
        QByteArray after;
    } rows[] = {
        {"no file: design values, and the fresh file byte for byte", std::nullopt, design,
         freshFile},
        {"empty file: design values, the section without byte-order mark", "", design, freshFile},
        {"model 1 refills the 900 list, the saved frequency then replaces the reset one",
         crlfLines({"[Last]", "rgModel_ItemIndex=1", "cbFreq_Text=915"}),
         [](Fields &f) {
             // Selecting a model resets the frequency, so the restore has to take the model first.
             // In the other order the field would end at 900 and 915 would be lost.
             f.model = 1;
             f.band = band915;
             f.freq = QStringLiteral("915");
         },
         crlfLines({"[Last]", "rgModel_ItemIndex=1", "cbFreq_Text=915", designLeft, designTop,
                    designPort, designBaud, designData, designBaudN, designDataN, designAddr})},
        {"model -1 leaves none selected and the 900 band",
         crlfLines({"[Last]", "rgModel_ItemIndex=-1"}),
         [](Fields &f) {
             // Taken as a value, unlike 5, which is refused and leaves item 0 selected. No
             // selection gets the same list as item 1.
             f.model = -1;
             f.band = band915;
             f.freq = QStringLiteral("900");
         },
         crlfLines({"[Last]", "rgModel_ItemIndex=-1", designLeft, designTop, designPort, designBaud,
                    designData, designBaudN, designDataN, "cbFreq_Text=900", designAddr})},
        {"model 5 is rejected and the entries after it still apply",
         crlfLines({"[Last]", "rgModel_ItemIndex=5", "cbFreq_Text=415"}),
         [](Fields &f) { f.freq = QStringLiteral("415"); },
         crlfLines({"[Last]", "rgModel_ItemIndex=0", "cbFreq_Text=415", designLeft, designTop,
                    designPort, designBaud, designData, designBaudN, designDataN, designAddr})},
        {"model abc reads as item 0", crlfLines({"[Last]", "rgModel_ItemIndex=abc"}), design,
         crlfLines({"[Last]", designModel, designLeft, designTop, designPort, designBaud,
                    designData, designBaudN, designDataN, designFreq, designAddr})},
        {"model in the integer grammar", crlfLines({"[Last]", "rgModel_ItemIndex=$1"}),
         [](Fields &f) {
             // The dollar sign marks a hexadecimal number. The save compares texts: 1 is not $1,
             // so this line is rewritten in decimal, while a quoted COM3 counts as equal to COM3
             // and stays.
             f.model = 1;
             f.band = band915;
             f.freq = QStringLiteral("900");
         },
         crlfLines({"[Last]", "rgModel_ItemIndex=1", designLeft, designTop, designPort, designBaud,
                    designData, designBaudN, designDataN, "cbFreq_Text=900", designAddr})},
        // A saved address is shown as saved, as typed text is: one that is no address is
        // marked in the field and refused by Write, never turned into another address.
        {"address above 65535 is kept as saved", crlfLines({"[Last]", "edAddr_Text=70000"}),
         [](Fields &f) { f.addr = QStringLiteral("70000"); },
         crlfLines({"[Last]", "edAddr_Text=70000", designLeft, designTop, designPort, designModel,
                    designBaud, designData, designBaudN, designDataN, designFreq})},
        {"address with leading zeros kept", crlfLines({"[Last]", "edAddr_Text=007"}),
         [](Fields &f) { f.addr = QStringLiteral("007"); },
         crlfLines({"[Last]", "edAddr_Text=007", designLeft, designTop, designPort, designModel,
                    designBaud, designData, designBaudN, designDataN, designFreq})},
        {"position restored",
         crlfLines({"[Last]", "fmOstrelSetting_Left=100", "fmOstrelSetting_Top=40"}),
         [](Fields &f) {
             f.left = 100;
             f.top = 40;
         },
         crlfLines({"[Last]", "fmOstrelSetting_Left=100", "fmOstrelSetting_Top=40", designPort,
                    designModel, designBaud, designData, designBaudN, designDataN, designFreq,
                    designAddr})},
        {"position that is no number reads as 0", crlfLines({"[Last]", "fmOstrelSetting_Left=abc"}),
         [](Fields &f) { f.left = 0; },
         crlfLines({"[Last]", "fmOstrelSetting_Left=0", designTop, designPort, designModel,
                    designBaud, designData, designBaudN, designDataN, designFreq, designAddr})},
        {"double-quoted text loses its quotes, the line stays as written",
         crlfLines({"[Last]", "cbPort_Text=\"COM3\""}),
         [](Fields &f) { f.port = QStringLiteral("COM3"); },
         crlfLines({"[Last]", "cbPort_Text=\"COM3\"", designLeft, designTop, designModel,
                    designBaud, designData, designBaudN, designDataN, designFreq, designAddr})},
        {"single-quoted text loses its quotes", crlfLines({"[Last]", "cbPort_Text='COM4'"}),
         [](Fields &f) { f.port = QStringLiteral("COM4"); },
         crlfLines({"[Last]", "cbPort_Text='COM4'", designLeft, designTop, designModel, designBaud,
                    designData, designBaudN, designDataN, designFreq, designAddr})},
        {"keys in capitals found and updated where they stand",
         crlfLines({"[LAST]", "FMOSTRELSETTING_LEFT=100", "CBPORT_TEXT=COM5", "EDADDR_TEXT=99999"}),
         [](Fields &f) {
             f.left = 100;
             f.port = QStringLiteral("COM5");
             f.addr = QStringLiteral("99999");
         },
         crlfLines({"[LAST]", "FMOSTRELSETTING_LEFT=100", "CBPORT_TEXT=COM5", "EDADDR_TEXT=99999",
                    designTop, designModel, designBaud, designData, designBaudN, designDataN,
                    designFreq})},
        {"blanks and control characters around names and values cut",
         crlfLines({"[Last]", " \t cbBaud_Text \x01= \x1f 19200 \t"}),
         [](Fields &f) { f.baud = QStringLiteral("19200"); },
         crlfLines({"[Last]", " \t cbBaud_Text \x01= \x1f 19200 \t", designLeft, designTop,
                    designPort, designModel, designData, designBaudN, designDataN, designFreq,
                    designAddr})},
        {"line split at its first equals sign", crlfLines({"[Last]", "cbData_Text=8N1=x"}),
         [](Fields &f) { f.data = QStringLiteral("8N1=x"); },
         crlfLines({"[Last]", "cbData_Text=8N1=x", designLeft, designTop, designPort, designModel,
                    designBaud, designBaudN, designDataN, designFreq, designAddr})},
        {"empty text restored and written as key and equals sign",
         crlfLines({"[Last]", "cbPort_Text="}), [](Fields &f) { f.port.clear(); },
         crlfLines({"[Last]", "cbPort_Text=", designLeft, designTop, designModel, designBaud,
                    designData, designBaudN, designDataN, designFreq, designAddr})},
        {"texts outside the lists restored as they are",
         crlfLines({"[Last]", "cbBaudN_Text=12345", "cbDataN_Text=7O2",
                    "cbPort_Text=/dev/\xE4\xB8\xB2\xE5\x8F\xA3"}),
         [](Fields &f) {
             f.baudN = QStringLiteral("12345");
             f.dataN = QStringLiteral("7O2");
             // The row holds these two characters as six bytes of UTF-8, three for each.
             f.port = QStringLiteral("/dev/串口");
         },
         crlfLines({"[Last]", "cbBaudN_Text=12345", "cbDataN_Text=7O2",
                    "cbPort_Text=/dev/\xE4\xB8\xB2\xE5\x8F\xA3", designLeft, designTop, designModel,
                    designBaud, designData, designFreq, designAddr})},
        {"a complete section in another order keeps its order",
         crlfLines({"[Last]", designAddr, designFreq, designDataN, designBaudN, designData,
                    designBaud, designModel, designPort, designTop, designLeft}),
         design,
         crlfLines({"[Last]", designAddr, designFreq, designDataN, designBaudN, designData,
                    designBaud, designModel, designPort, designTop, designLeft})},
        {"keys before the first section are not read and stay",
         crlfLines({"cbPort_Text=COM9", "[Last]"}), design,
         crlfLines({"cbPort_Text=COM9", "[Last]", designLeft, designTop, designPort, designModel,
                    designBaud, designData, designBaudN, designDataN, designFreq, designAddr})},
        {"keys of other sections are not read; the section is added at the end",
         crlfLines({"[Other]", "cbPort_Text=COM9"}), design,
         crlfLines({"[Other]", "cbPort_Text=COM9", "[Last]", designLeft, designTop, designPort,
                    designModel, designBaud, designData, designBaudN, designDataN, designFreq,
                    designAddr})},
        {"comments, unknown keys, garbage and other sections stay where they are",
         crlfLines({"; written by hand", "[Last]", "foo=bar", "cbPort_Text=COM2", "# trailer",
                    "garbage", "", "[Other]", "k=v"}),
         [](Fields &f) { f.port = QStringLiteral("COM2"); },
         crlfLines({"; written by hand", "[Last]", "foo=bar", "cbPort_Text=COM2", designLeft,
                    designTop, designModel, designBaud, designData, designBaudN, designDataN,
                    designFreq, designAddr, "# trailer", "garbage", "", "[Other]", "k=v"})},
        {"byte-order mark kept", "\xEF\xBB\xBF" + crlfLines({"[Last]", "cbPort_Text=COM2"}),
         [](Fields &f) { f.port = QStringLiteral("COM2"); },
         "\xEF\xBB\xBF"
             + crlfLines({"[Last]", "cbPort_Text=COM2", designLeft, designTop, designModel,
                          designBaud, designData, designBaudN, designDataN, designFreq,
                          designAddr})},
        {"LF lines keep their line ends, new lines end with CR LF",
         "[Last]\ncbPort_Text=COM2\n[Other]\nk=v\n",
         [](Fields &f) { f.port = QStringLiteral("COM2"); },
         "[Last]\ncbPort_Text=COM2\n"
             + crlfLines({designLeft, designTop, designModel, designBaud, designData, designBaudN,
                          designDataN, designFreq, designAddr})
             + "[Other]\nk=v\n"},
        {"a last line without line end gets one", "[Last]\r\ncbPort_Text=COM2",
         [](Fields &f) { f.port = QStringLiteral("COM2"); },
         crlfLines({"[Last]", "cbPort_Text=COM2", designLeft, designTop, designModel, designBaud,
                    designData, designBaudN, designDataN, designFreq, designAddr})},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        removePath(iniPath());
        if (row.before)
            ASSERT_TRUE(writeFile(iniPath(), *row.before));
        Fields expected;
        row.restored(expected);
        {
            // The constructor restores and, as nothing closes this window, its destruction saves.
            // The block therefore has to end before the file is read.
            MainWindow form(iniPath());
            EXPECT_EQ(fieldsOf(form), expected);
            EXPECT_EQ(QFileInfo::exists(iniPath()), row.before.has_value())
                << "restoring never creates the file";
        }
        EXPECT_EQ(readFile(iniPath()), row.after);
        EXPECT_EQ(m_messages, QStringList());
        m_messages.clear();
    }
}

TEST_F(SessionPersistence, SecondRunRestoresWhatTheFirstSaved)
{
    // Every field differs from its design value, so one that is not saved or not restored cannot
    // pass unnoticed.
    Fields edited;
    edited.left = 100;
    edited.top = 120;
    edited.port = QStringLiteral("ttyUSB7");
    edited.model = 1;
    edited.band = band915;
    edited.baud = QStringLiteral("19200");
    edited.data = QStringLiteral("8N1");
    edited.baudN = QStringLiteral("38400");
    edited.dataN = QStringLiteral("8N1");
    edited.freq = QStringLiteral("917");
    edited.addr = QStringLiteral("1234");
    {
        MainWindow form(iniPath());
        form.show();
        form.move(edited.left, edited.top);
        combo(form, "cbPort")->setEditText(edited.port);
        // Has to come before the frequency: it refills that list and resets the field to 900,
        // which would undo 917.
        modelGroup(form)->setItemIndex(edited.model);
        combo(form, "cbBaud")->setEditText(edited.baud);
        combo(form, "cbData")->setEditText(edited.data);
        combo(form, "cbBaudN")->setEditText(edited.baudN);
        combo(form, "cbDataN")->setEditText(edited.dataN);
        combo(form, "cbFreq")->setEditText(edited.freq);
        addressField(form)->setText(edited.addr);
        ASSERT_EQ(fieldsOf(form), edited);
        EXPECT_TRUE(form.close());
    }
    const QByteArray saved = readFile(iniPath());
    EXPECT_EQ(saved,
              crlfLines({"[Last]", "fmOstrelSetting_Left=100", "fmOstrelSetting_Top=120",
                         "cbPort_Text=ttyUSB7", "rgModel_ItemIndex=1", "cbBaud_Text=19200",
                         "cbData_Text=8N1", "cbBaudN_Text=38400", "cbDataN_Text=8N1",
                         "cbFreq_Text=917", "edAddr_Text=1234"}));
    {
        MainWindow form(iniPath());
        EXPECT_EQ(fieldsOf(form), edited);
        // Showing the window keeps the restored position.
        form.show();
        EXPECT_EQ(form.pos(), QPoint(edited.left, edited.top));
    }
    // The second window has saved as well when it was destroyed. With nothing edited, the bytes
    // must be the same.
    EXPECT_EQ(readFile(iniPath()), saved);
    EXPECT_EQ(m_messages, QStringList());
}

// The screens of the platform: one by default, and under ctest also a small laptop screen with a
// monitor far from it, where the design position is off both.
TEST_F(SessionPersistence, SavedPositionOffEveryScreenOpensWholeOnOne)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The variable holds the number of screens that the run is set up with; unset, the test takes
    // the screens it finds. The check stops a run that would pass on one screen without trying the
    // layout.
    if (const QByteArray expected = qgetenv("OSTREL_EXPECT_SCREENS"); !expected.isEmpty())
        ASSERT_EQ(screens.size(), expected.toInt()) << "the screen layout was not taken";
    QList<QRect> areas;
    QRect all;
    for (const QScreen *screen : screens) {
        areas << screen->availableGeometry();
        // The rectangle around all areas. It also covers gaps between screens, so it serves only
        // for points beyond every screen; whether a window can be seen is asked of each area.
        all |= areas.last();
    }
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    // One area alone has to hold the frame; lying across two screens or in the gap between them is
    // not enough.
    const auto wholeOnAScreen = [&](const QRect &frame) {
        return std::any_of(areas.begin(), areas.end(),
                           [&](const QRect &area) { return area.contains(frame); });
    };

    const struct
    {
        const char *name;
        // Mostly computed from the screens found. In the last row the window starts at right() -
        // 5; as right() is the last column inside, only six columns of it are on the primary
        // screen.
        QPoint saved;
        // Whether the saved position is used as it is. If not, the test asks only that the window
        // is whole on some screen, not on which.
        bool kept;
    } rows[] = {
        {"top left of the primary screen", primary.topLeft(), true},
        {"on the last screen", areas.last().topLeft() + QPoint(50, 50), true},
        {"partly left of the primary screen", primary.topLeft() + QPoint(-300, 50), false},
        {"right of every screen", QPoint(all.right() + 100, primary.top() + 50), false},
        {"far above every screen", QPoint(primary.left() + 50, all.top() - 2000), false},
        {"below every screen", QPoint(primary.left() + 50, all.bottom() + 500), false},
        {"as once saved on a second monitor", QPoint(3000, -2000), false},
        {"far negative", QPoint(-5000, -5000), false},
        {"a sliver of the title bar at the right edge",
         QPoint(primary.right() - 5, primary.top() + 50), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Port and address go along to show that correcting the position leaves the other entries
        // in force.
        ASSERT_TRUE(writeFile(
            iniPath(),
            crlfLines({"[Last]", "fmOstrelSetting_Left=" + QByteArray::number(row.saved.x()),
                       "fmOstrelSetting_Top=" + QByteArray::number(row.saved.y()),
                       "cbPort_Text=ttyUSB3", "edAddr_Text=258"})));
        QPoint shown;
        {
            MainWindow form(iniPath());
            shown = form.pos();
            Fields fields;
            // Copied from the window, so the comparison of the fields says nothing about the
            // position; that is judged by row.kept and wholeOnAScreen().
            fields.left = shown.x();
            fields.top = shown.y();
            fields.port = QStringLiteral("ttyUSB3");
            fields.addr = QStringLiteral("258");
            EXPECT_EQ(fieldsOf(form), fields) << "only the position changes";
            form.show();
            // The position is settled in the constructor; showing the window must not move it
            // again.
            EXPECT_EQ(form.pos(), shown);
            if (row.kept)
                EXPECT_EQ(shown, row.saved);
            else
                EXPECT_NE(shown, row.saved);
            // The frame includes the title bar, by which the user moves the window.
            EXPECT_TRUE(wholeOnAScreen(form.frameGeometry()));
            EXPECT_TRUE(form.close());
        }
        const QByteArray saved = readFile(iniPath());
        // The two lines stand next to each other because the file had them so and they are updated
        // in place.
        EXPECT_TRUE(saved.contains("fmOstrelSetting_Left=" + QByteArray::number(shown.x())
                                   + "\r\nfmOstrelSetting_Top=" + QByteArray::number(shown.y())
                                   + "\r\n"))
            << "the position shown is saved: " << saved.toStdString();
        EXPECT_EQ(m_messages, QStringList());
    }
}

TEST_F(SessionPersistence, SavesOnceWhenTheWindowCloses)
{
    const QByteArray changedOutside = crlfLines({"[Other]", "k=v"});
    {
        MainWindow form(iniPath());
        form.show();
        // Leads to the same save as closing the window: the file is complete while the object
        // still exists.
        form.findChild<QPushButton *>(QStringLiteral("btExit"))->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(readFile(iniPath()), freshFile);

        // Other bytes in the file and an edited field make a second save visible: it would add a
        // [Last] section with COM9.
        ASSERT_TRUE(writeFile(iniPath(), changedOutside));
        combo(form, "cbPort")->setEditText(QStringLiteral("COM9"));
        // The window is hidden already; this close and the destruction after it must both leave
        // the file alone.
        form.close();
    }
    EXPECT_EQ(readFile(iniPath()), changedOutside)
        << "neither a second close nor the destruction saves again";
}

// What is at a path without following a link: the link and what it points at, or as snapshot().
QByteArray entryAt(const QString &path)
{
    const QFileInfo info(path);
    // Asked first, because QFileInfo answers for the target when asked whether the path is a
    // folder or a file.
    if (info.isSymLink())
        return "link to " + info.symLinkTarget().toUtf8() + ": " + snapshot(info.symLinkTarget());
    return snapshot(path);
}

// Files that are not ours, or not a settings file, at the settings file's path: nothing is read
// through them or written to them, the user is told once, and the window still opens and closes.
TEST_F(SessionPersistence, PathsThatAreNotASettingsFileAreNeverWritten)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + QStringLiteral("/target.ini");
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. The
    // device that ptsname() names exists only while master is open, so master is closed after the
    // last row.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(::ptsname(master));
    // Also written to the target of the first link row: if that link were followed, the port would
    // read COM2 instead of COM1.
    const QByteArray ours = crlfLines({"[Last]", "cbPort_Text=COM2"});
    Fields withCom2;
    withCom2.port = QStringLiteral("COM2");
    // For the file that is exactly at the size limit. It can be read, but the save would add the
    // nine entries it lacks.
    Fields withCom8;
    withCom8.port = QStringLiteral("COM8");
    // Gives back a function for the make member of a row. The permissions come after the bytes,
    // because without root a read-only file could not be written.
    const auto fileWith = [](const QByteArray &data, QFile::Permissions permissions) {
        return [data, permissions](const QString &path) {
            return writeFile(path, data) && QFile::setPermissions(path, permissions);
        };
    };
    const auto linkTo = [](const QString &to) {
        return [to](const QString &path) {
            return QFile::link(to, path);
        };
    };
    // Root can write to such a file in spite of its permissions, so the permissions themselves
    // have to decide, not an attempt to write.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

    const struct
    {
        const char *name;
        std::function<bool(const QString &path)> make;
        Fields restored;
        // Told at the start; otherwise at the close. Empty: nothing to tell, the file is saved.
        QString toldAtStart;
        QString toldAtClose;
    } rows[] = {
        {"a link to a file, which is not followed",
         linkTo(target),
         Fields(),
         QStringLiteral("symbolic link"),
         {}},
        {"a link to a folder", linkTo(elsewhere), Fields(), QStringLiteral("symbolic link"), {}},
        {"a link to a pseudo-terminal, which is never opened",
         linkTo(terminal),
         Fields(),
         QStringLiteral("symbolic link"),
         {}},
        {"a named pipe, which would block the start",
         [](const QString &path) {
             // Nobody opens the other end, so a plain open for reading would wait without end.
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         Fields(),
         QStringLiteral("named pipe"),
         {}},
        {"a device node",
         [](const QString &path) {
             // Made only where the test may (as root); a null device, never opened.
             return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3))
                 == 0;
         },
         Fields(),
         QStringLiteral("a device"),
         {}},
        {"a folder",
         [](const QString &path) { return QDir().mkpath(path + QStringLiteral("/inside")); },
         Fields(),
         QStringLiteral("folder"),
         {}},
        {"a file above the size limit",
         [](const QString &path) {
             // resize() needs a file that exists, hence the write first. The section stands at the
             // start, so COM9 in the port field would give away that part of the file was used.
             QFile file(path);
             return writeFile(path, crlfLines({"[Last]", "cbPort_Text=COM9"}))
                 && file.resize(SessionStore::MaxFileSize + 1);
         },
         Fields(),
         QStringLiteral("larger than"),
         {}},
        {"a read-only file is read but kept as it is, even by root",
         fileWith(ours, readOnly),
         withCom2,
         {},
         QStringLiteral("read-only")},
        {"a file at the size limit is read; saving it would pass the limit",
         fileWith(filledTo(SessionStore::MaxFileSize, crlfLines({"[Last]", "cbPort_Text=COM8"})),
                  ownerOnly),
         withCom8,
         {},
         QStringLiteral("larger than")},
        {"a private file is saved and stays private", fileWith(ours, ownerOnly), withCom2, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        removePath(iniPath());
        writeFile(target, ours);
        if (!row.make(iniPath())) {
            EXPECT_NE(::geteuid(), 0u) << "only a test without root may leave a row out";
            continue;
        }
        // The state before the window exists: the entry itself, its permissions and the names in
        // the folder, where a temporary file would show up.
        const QByteArray before = entryAt(iniPath());
        const QFile::Permissions permissions = QFile::permissions(iniPath());
        const QByteArray folderBefore = snapshot(m_dir.path());
        {
            MainWindow form(iniPath());
            EXPECT_EQ(fieldsOf(form), row.restored);
            // Counted before the close, which ties a message to the start or to the close.
            ASSERT_EQ(m_messages.size(), row.toldAtStart.isEmpty() ? 0 : 1)
                << m_messages.join('\n');
            form.show();
            EXPECT_TRUE(form.close());
        }
        const QString told = row.toldAtStart.isEmpty() ? row.toldAtClose : row.toldAtStart;
        if (told.isEmpty()) {
            EXPECT_EQ(m_messages, QStringList());
            // The nine entries missing from the file are added, so its bytes cannot stay equal.
            EXPECT_NE(entryAt(iniPath()), before) << "saved";
        } else {
            // A path refused at the start must not be reported a second time by the close.
            ASSERT_EQ(m_messages.size(), 1) << "told once: " << m_messages.join('\n');
            EXPECT_TRUE(m_messages.first().contains(QDir::toNativeSeparators(iniPath())))
                << m_messages.first();
            EXPECT_TRUE(m_messages.first().contains(told)) << m_messages.first();
            EXPECT_EQ(entryAt(iniPath()), before) << "nothing written there";
            EXPECT_EQ(snapshot(m_dir.path()), folderBefore) << "no file left beside it";
        }
        // For a link the value is compared with itself, which leaves the check out. For the others
        // the permissions must be the old ones, after a save too.
        EXPECT_EQ(QFileInfo(iniPath()).isSymLink() ? permissions : QFile::permissions(iniPath()),
                  permissions);
        EXPECT_EQ(readFile(target), ours) << "a link's target is never written";
        m_messages.clear();
    }
    ::close(master);
}

TEST_F(SessionPersistence, FailedSaveIsReportedAndTheWindowStillCloses)
{
    // A regular file takes this name, so no path below it can be opened or created.
    const QString notAFolder = m_dir.filePath(QStringLiteral("notAFolder"));
    const QString replacedPath = m_dir.filePath(QStringLiteral("replaced.ini"));
    const struct
    {
        const char *name;
        QString path;
        std::function<void()> beforeStart;
        std::function<void()> whileRunning;
        Fields restored;
        // The file of the second row was read without trouble at the start, so its "cannot be
        // read" comes from the close, which looks at the file again.
        QString reason;
    } rows[] = {
        {"the file's folder is a regular file",
         notAFolder + QStringLiteral("/OstrelProgrammer.ini"), [&] { writeFile(notAFolder, "x"); },
         [] {}, Fields(), QStringLiteral("cannot be saved")},
        {"the file turned into a folder while the program ran", replacedPath,
         [&] {
             writeFile(replacedPath, crlfLines({"[Last]", "cbPort_Text=COM2"}));
         },
         [&] {
             // The file has to go first, as a folder cannot be made in its place. The inner folder
             // gives snapshot() something to compare.
             QFile::remove(replacedPath);
             QDir().mkpath(replacedPath + QStringLiteral("/inside"));
         },
         [] {
             Fields f;
             f.port = QStringLiteral("COM2");
             return f;
         }(),
         QStringLiteral("cannot be read")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.beforeStart();
        // Lives until the end of the row, past m_messages.clear(). A report from its destruction
        // in the first row would raise the count in the second.
        MainWindow form(row.path);
        EXPECT_EQ(fieldsOf(form), row.restored);
        row.whileRunning();
        const QByteArray before = snapshot(row.path);
        const QByteArray folderBefore = snapshot(QFileInfo(row.path).path());
        form.show();
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages.first().contains(QDir::toNativeSeparators(row.path)))
            << m_messages.first().toStdString();
        EXPECT_TRUE(m_messages.first().contains(row.reason)) << m_messages.first().toStdString();
        EXPECT_EQ(snapshot(row.path), before);
        EXPECT_EQ(snapshot(QFileInfo(row.path).path()), folderBefore)
            << "no temporary file left behind";
        m_messages.clear();
    }
}

TEST_F(SessionPersistence, LargeOrBinaryFilesWithinTheLimitAreReadAndKept)
{
    const QByteArray section = crlfLines({"[Last]", "cbPort_Text=COM8"});
    const struct
    {
        const char *name;
        QByteArray before;
    } rows[] = {
        {"random bytes before the section", noise(256 * 1024, 3) + "\r\n" + section},
        {"a file that the saved values keep within the size limit",
         filledTo(SessionStore::MaxFileSize - 1024, section)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Guards the rows themselves, since a larger file would not be read. The nine lines added
        // by the save take 176 bytes, which the 1024 bytes left free in the second row can hold.
        ASSERT_LE(row.before.size(), SessionStore::MaxFileSize);
        ASSERT_TRUE(writeFile(iniPath(), row.before));
        {
            MainWindow form(iniPath());
            EXPECT_EQ(fieldsOf(form).port, QStringLiteral("COM8"));
        }
        // Compared as a whole: a megabyte of bytes in a failure message helps nobody.
        const QByteArray expected = row.before
            + crlfLines({designLeft, designTop, designModel, designBaud, designData, designBaudN,
                         designDataN, designFreq, designAddr});
        EXPECT_TRUE(readFile(iniPath()) == expected)
            << "the file differs from its expected content";
        EXPECT_EQ(m_messages, QStringList());
        m_messages.clear();
    }
}

// Without a reporter of its own the storage shows a critical message box with the title.
TEST(SessionPersistenceMessage, ErrorIsShownInACriticalBoxCaptionedWithTheTitle)
{
    // A folder at the file's path makes the restore fail. No fixture is used, so its reporter is
    // not in place.
    QTemporaryDir folderAsFile;
    ASSERT_TRUE(folderAsFile.isValid());
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer watcher;
    // An interval of 0 fires on each turn of the event loop. The box runs such a loop inside the
    // window's constructor, so the watcher is the only code of this test that can act meanwhile.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Null while no message box is up; the next timeout tries again.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Ends the box's loop. Without it the constructor of the window would never return.
            box->done(QMessageBox::Ok);
        }
    });
    watcher.start();
    {
        MainWindow form(folderAsFile.path());
        // From this point nothing would dismiss a box, so the destruction of the window must not
        // report the error again.
        watcher.stop();
    }
    EXPECT_EQ(caption, OstrelApplication::title());
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folderAsFile.path()))) << text.toStdString();
}

} // namespace
