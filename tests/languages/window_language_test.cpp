// The window in the language of the test's run (OSTREL_LANGUAGE: en, zh_TW, zh_CN, or the
// pseudo-language that marks every text of the catalogues "[["), at the scale of the run: every
// text it shows comes from a catalogue, and every one fits its place.

#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/OstrelApplication.h"
#include "app/ResultMessages.h"
#include "link/EngineText.h"
#include "tests/common/qt_printers.h"
#include "utils/Language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

namespace {

QString g_language;

class LanguageEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_language = Language::choose().language;
        const QStringList missing
            = Language::install(g_language, {QStringLiteral("engine"), QStringLiteral("window")});
        ASSERT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
        OstrelApplication::useFontsFor(g_language);
    }
};

[[maybe_unused]] const auto *const environment
    = ::testing::AddGlobalTestEnvironment(new LanguageEnvironment);

const QString Mark = QStringLiteral("[[");

// Texts that are values, names or units, the same in every language.
bool isValue(const QString &text)
{
    static const QRegularExpression value(QStringLiteral(
        "^(MHz|Kelvo-\\d+|Ostrel-4\\.5 Programmer|Ver:[0-9.]+|[0-9A-Za-z./:$_-]+)$"));
    return value.match(text.trimmed()).hasMatch();
}

bool hasHan(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (c >= 0x4E00 && c <= 0x9FFF)
            return true;
    return false;
}

// Whether text reads as the run's language: marked in the pseudo-language, in Chinese
// characters in Chinese; English needs nothing.
bool inLanguage(const QString &text)
{
    if (text.isEmpty() || isValue(text))
        return true;
    if (g_language == QStringLiteral("pseudo"))
        return text.contains(Mark);
    if (Language::isChinese(g_language))
        return hasHan(text);
    return true;
}

QString plain(QString text)
{
    return text.remove(u'&');
}

class WindowLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<MainWindow>(dir.filePath("absent.ini"));
        form->setPortLister([](QString *) { return QList<SerialPortEntry>{}; });
        form->show();
    }

    // Every text the window shows: captions, titles, tips and the names a screen reader says.
    QList<std::pair<QString, QString>> shownTexts() const
    {
        QList<std::pair<QString, QString>> texts;
        for (const QWidget *widget : form->findChildren<QWidget *>()) {
            // The message box's design-time texts never show: they are checked with a message.
            if (!widget->isVisibleTo(form.get()))
                continue;
            const QString name = widget->objectName();
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                texts.append({name, label->text()});
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                texts.append({name, plain(button->text())});
            if (const auto *box = qobject_cast<const QGroupBox *>(widget))
                texts.append({name, box->title()});
            if (!widget->toolTip().isEmpty())
                texts.append({name + QStringLiteral(" tip"), widget->toolTip()});
            if (!widget->accessibleName().isEmpty())
                texts.append({name + QStringLiteral(" name"), widget->accessibleName()});
        }
        return texts;
    }

    // The message the window's Write ends with, answered as soon as it shows.
    QString messageOfWrite()
    {
        QString message;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (form->messageDialog().isVisible()) {
                message = form->messageDialog().text();
                form->messageDialog().done(MessageDialog::OkResult);
            }
        });
        answer.start();
        form->findChild<QPushButton *>("btWrite")->click();
        return message;
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
};

TEST_F(WindowLanguage, EveryTextComesFromTheCatalogues)
{
    for (const auto &[where, text] : shownTexts())
        for (const QString &line : text.split(u'\n'))
            EXPECT_TRUE(inLanguage(line)) << where.toStdString() << ": " << line.toStdString();

    // A message, each of its lines: a write refused for a field's text.
    form->findChild<QLineEdit *>("edAddr")->setText(QStringLiteral("70000"));
    const QString message = messageOfWrite();
    ASSERT_FALSE(message.isEmpty());
    for (const QString &line : message.split(u'\n'))
        EXPECT_TRUE(inLanguage(line)) << line.toStdString();
    if (g_language == QStringLiteral("en"))
        EXPECT_EQ(message, "Write Parameter Error !\nThe Address \"70000\" is outside 0 to 65535.");
}

TEST_F(WindowLanguage, TheFixedHeadingsInEachLanguage)
{
    const QMap<QString, QStringList> headings = {
        {"en",
         {"Read Parameter OK !", "Read Parameter Error !", "Write Parameter Completed !",
          "Write Parameter Error !"}},
        {"zh_TW", {"讀取參數成功！", "讀取參數失敗！", "寫入參數完成！", "寫入參數失敗！"}},
        {"zh_CN", {"读取参数成功！", "读取参数失败！", "写入参数完成！", "写入参数失败！"}},
    };
    if (!headings.contains(g_language))
        GTEST_SKIP() << "no fixed headings for " << g_language.toStdString();
    EXPECT_EQ((QStringList{ResultMessages::readOk(), ResultMessages::readError(),
                           ResultMessages::writeCompleted(), ResultMessages::writeError()}),
              headings.value(g_language));
}

// A caption, a title or a label must not run into what stands beside it, nor out of its own
// frame: the form keeps its fixed size in every language.
TEST_F(WindowLanguage, EveryTextFitsItsPlace)
{
    // Room the style takes around a caption: a button's bevel and margins, a radio button's
    // indicator, a group box's title inset.
    constexpr int ButtonMargins = 8;
    constexpr int IndicatorRoom = 22;
    constexpr int TitleInset = 16;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(form.get()))
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        const std::string name = widget->objectName().toStdString();
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            // Up to whatever stands to its right in the same row, or its parent's edge.
            QWidget *parent = label->parentWidget();
            int room = parent->width() - label->x();
            for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                const QRect other = sibling->geometry();
                if (sibling == label || !sibling->isVisibleTo(form.get()) || other.x() <= label->x()
                    || other.bottom() < label->y() || other.top() > label->geometry().bottom())
                    continue;
                room = std::min(room, other.x() - label->x());
            }
            EXPECT_LE(metrics.horizontalAdvance(label->text()), room)
                << name << ": " << label->text().toStdString();
        } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
            EXPECT_LE(metrics.horizontalAdvance(plain(radio->text())) + IndicatorRoom,
                      radio->width())
                << name << ": " << radio->text().toStdString();
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_LE(metrics.horizontalAdvance(plain(button->text())) + ButtonMargins,
                      button->width())
                << name << ": " << button->text().toStdString();
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            EXPECT_LE(metrics.horizontalAdvance(box->title()) + TitleInset, box->width())
                << name << ": " << box->title().toStdString();
        }
    }
    // Stop takes Exit's place while an operation runs.
    auto *exit = form->findChild<QPushButton *>("btExit");
    EXPECT_LE(exit->fontMetrics().horizontalAdvance(plain(MainWindow::tr("&Stop"))) + ButtonMargins,
              exit->width());
    // The longest texts of the progress bar, within the bar.
    const auto *bar = form->findChild<QProgressBar *>("pbScan");
    for (const QString &text :
         {MainWindow::tr("Reading %1 (%2/%3)").arg(QStringLiteral("38400 8N1")).arg(6).arg(6),
          MainWindow::tr("Writing %1").arg(QStringLiteral("38400 8N1")),
          MainWindow::tr("Checking %1 (%2)").arg(QStringLiteral("38400 8N1")).arg(99)})
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(text), bar->width()) << text.toStdString();
}

// The room a field gives its text: inside its frame, less the margins a line edit keeps.
int textRoom(QLineEdit *edit)
{
    // QLineEdit keeps this much between its frame and the text on both sides.
    constexpr int TextMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
        : 0;
    const QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return text.width() - margins.left() - margins.right() - 2 * TextMargin;
}

// A value a field takes must read whole in it, in every language's face: the longest of each
// field, a port's usual bare names among them.
TEST_F(WindowLanguage, EveryFieldShowsItsLongestValuesWhole)
{
    QStringList frequencies;
    for (const DeviceModel::Model model : DeviceModel::Models)
        frequencies << DeviceModel::bandOf(model).frequencyTexts();
    const QStringList speeds = DeviceModel::speedTexts();
    const struct
    {
        const char *field;
        QStringList values;
    } rows[] = {
        {"cbPort", {QStringLiteral("ttyUSB0"), QStringLiteral("ttyACM0"), QStringLiteral("COM12")}},
        {"cbBaud", speeds},
        {"cbBaudN", speeds},
        {"cbData", DeviceModel::formatTexts()},
        {"cbDataN", DeviceModel::formatTexts()},
        {"cbFreq", frequencies},
        {"edAddr", {QStringLiteral("65535"), QStringLiteral("$FFFF"), QStringLiteral("0xFFFF")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.field);
        auto *field = form->findChild<QWidget *>(QString::fromLatin1(row.field));
        ASSERT_NE(field, nullptr);
        auto *combo = qobject_cast<QComboBox *>(field);
        QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
        ASSERT_NE(edit, nullptr);
        for (const QString &value : row.values)
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(value), textRoom(edit))
                << value.toStdString() << " in " << edit->font().family().toStdString();
        // Widened within the form: the field stays inside its frame and beside, not over, what
        // stands next to it.
        QWidget *parent = field->parentWidget();
        EXPECT_LE(field->geometry().right(), parent->contentsRect().right());
        for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (sibling != field && sibling->isVisibleTo(form.get()))
                EXPECT_FALSE(sibling->geometry().intersects(field->geometry()))
                    << sibling->objectName().toStdString();
    }
}

// The message box as it lays a message out: a word and its number ("位址 258") stay on one line
// wherever the line ends, and no paragraph ends in a line of a character or three ("在。").
TEST_F(WindowLanguage, TheMessageBoxKeepsPairsAndWordsWhole)
{
    const DeviceModel::DeviceSettings settings{{38400, DeviceModel::Format::None8N1}, 258, 5};
    const QString held = ResultMessages::tr("The device now holds %1.")
                             .arg(ResultMessages::settings(settings, DeviceModel::Band433));
    // A Chinese word of two characters, or a word of letters, and its number.
    static const QRegularExpression pair(QStringLiteral("(?:\\p{Han}{1,2}|[A-Za-z]+) [0-9]+"));
    auto *memo = form->messageDialog().findChild<QTextEdit *>("mmMsg");
    ASSERT_TRUE(memo);
    // A lead of growing length puts each pair at every place of a line.
    const QString filler = MainWindow::tr("Port");
    for (int lead = 0; lead < 24; ++lead) {
        const QString paragraph = filler.repeated(lead) + held;
        form->messageDialog().present(ResultMessages::writeCompleted() + u'\n' + paragraph);
        const QTextBlock block = memo->document()->lastBlock();
        const QTextLayout *layout = block.layout();
        ASSERT_TRUE(layout) << lead;
        // The box may join characters with invisible ones: positions are counted past them.
        const QString shown = block.text();
        const auto lineOf = [layout, &shown](int index) {
            int position = 0;
            for (int seen = 0; position < shown.size(); ++position) {
                if (shown.at(position).category() == QChar::Other_Format)
                    continue;
                if (seen++ == index)
                    break;
            }
            return layout->lineForTextPosition(position).lineNumber();
        };
        for (auto it = pair.globalMatch(paragraph); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            EXPECT_EQ(lineOf(int(match.capturedStart())), lineOf(int(match.capturedEnd()) - 1))
                << lead << ": " << match.captured().toStdString() << " in " << [&] {
                       QStringList lines;
                       for (int i = 0; i < layout->lineCount(); ++i)
                           lines << shown.mid(layout->lineAt(i).textStart(),
                                              layout->lineAt(i).textLength());
                       return lines.join(QStringLiteral(" | ")).toStdString();
                   }();
        }
        if (layout->lineCount() > 1) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            EXPECT_GE(block.text().mid(last.textStart(), last.textLength()).trimmed().size(), 4)
                << lead << ": " << paragraph.toStdString();
        }
        form->messageDialog().done(MessageDialog::OkResult);
    }
}

} // namespace
