#include "app/MessageDialog.h"
#include "ui_MessageDialog.h"

#include "app/OstrelApplication.h"
#include "utils/LineWrap.h"
#include "utils/Trace.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int MessageFontPixels = 19;
const QColor Silver(0xC0, 0xC0, 0xC0);

// The design: the box, its text area and the strip with OK at the bottom. The design size is the
// smallest the box gets.
constexpr QSize DesignSize(338, 181);
constexpr QRect DesignText(20, 20, 297, 102);
constexpr int StripHeight = 50;
constexpr int DesignButtonSpareRight = 2;
constexpr int TextRightMargin = DesignSize.width() - DesignText.x() - DesignText.width();
constexpr int TextToStrip
    = DesignSize.height() - StripHeight - DesignText.y() - DesignText.height();
// Wider lines are hard to follow at the message font's size; the box grows in height instead.
constexpr int ReadableTextWidth = 520;

// The fewest characters the last line of a paragraph keeps: "在。" alone reads as a word cut.
constexpr int ShortestLastLine = 4;
// The steps in which a box widens until no paragraph ends in such a line.
constexpr int WideningStep = 8;

// The height of document's text wrapped at width.
int wrappedHeight(QTextDocument &document, int width)
{
    document.setTextWidth(width);
    return qCeil(document.size().height());
}

// Whether a paragraph of document, wrapped at width, ends in a line of a character or three.
bool endsInShortLine(QTextDocument &document, int width)
{
    document.setTextWidth(width);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() < 2)
            continue;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        if (block.text().mid(last.textStart(), last.textLength()).trimmed().size()
            < ShortestLastLine)
            return true;
    }
    return false;
}

// Joins two characters without a break between them, and shows nothing.
constexpr char16_t WordJoiner = 0x2060;

// A word and the number it names ("address 258", "位址 258", "19200 8N1") stay on one line:
// the blank between them does not break, nor a two-character Chinese word before the number.
QString withPairsHeld(const QString &text)
{
    static const QRegularExpression chineseWord(QStringLiteral("(?<=\\p{Han})(?=\\p{Han} [0-9$])"));
    return LineWrap::withPairsHeld(QString(text).replace(chineseWord, QString(QChar(WordJoiner))));
}

} // namespace

MessageDialog::MessageDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::MessageDialog>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    QPalette silverPalette = palette();
    silverPalette.setColor(QPalette::Window, Silver);
    silverPalette.setColor(QPalette::Base, Silver);
    setPalette(silverPalette);

    QFont messageFont = m_ui->mmMsg->font();
    messageFont.setFamilies({OstrelApplication::faceFor(messageFont.family())});
    messageFont.setPixelSize(MessageFontPixels);
    m_ui->mmMsg->setFont(messageFont);
    m_ui->mmMsg->setAcceptRichText(false);
    // A port path has no blanks to break at; it breaks anywhere rather than run out of the box.
    m_ui->mmMsg->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_ui->mmMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->mmMsg->setAccessibleName(tr("Message"));

    connect(m_ui->btOk, &QPushButton::clicked, this, [this] { done(OkResult); });
    // The window takes the keyboard back, so that its Alt shortcuts work at once, also where no
    // window manager hands the focus back when the box closes.
    connect(this, &QDialog::finished, this, [this] {
        if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr)
            owner->activateWindow();
    });
    m_ui->btOk->setFocus();
}

MessageDialog::~MessageDialog() = default;

QString MessageDialog::text() const
{
    return m_ui->mmMsg->toPlainText().remove(QChar(WordJoiner));
}

int MessageDialog::showMessage(const QString &text)
{
    prepare(text);
    return exec();
}

void MessageDialog::present(const QString &text)
{
    prepare(text);
    setWindowModality(Qt::WindowModal);
    open();
}

void MessageDialog::prepare(const QString &text)
{
    setWindowTitle(tr("Prompt"));
    m_ui->btOk->setText(tr("OK"));
    // Looked up in the icon theme the first time the box is shown, not while the program starts.
    if (m_ui->btOk->icon().isNull())
        m_ui->btOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    m_ui->mmMsg->setPlainText(withPairsHeld(text));
    // What the user was told, for support.
    qCDebug(lcProgram, "message: %s",
            qUtf8Printable(QString(text).replace(u'\n', u' ').replace(QChar(QChar::Nbsp), u' ')));
    // A screen reader reads the message with the box, before OK takes the focus.
    m_ui->mmMsg->setAccessibleDescription(text);
    QTextCursor all(m_ui->mmMsg->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    fitToText();
    placeOverOwner();
    m_ui->btOk->setFocus();
}

QRect MessageDialog::screenArea() const
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner ? QGuiApplication::screenAt(owner->frameGeometry().center()) : nullptr;
    if (!screen)
        screen = owner ? owner->screen() : this->screen();
    return screen ? screen->availableGeometry() : QRect(QPoint(), size());
}

QSize MessageDialog::frameAllowance() const
{
    // The box's own frame is known only once it has been shown; the main window's frame comes
    // from the same window manager.
    const QWidget *framed = isVisible() || !parentWidget() ? this : parentWidget()->window();
    return framed->frameGeometry().size() - framed->size();
}

void MessageDialog::fitToText()
{
    const QRect area = screenArea();
    const QSize frame = frameAllowance();
    const int sideMargins = DesignText.x() + TextRightMargin;
    const int otherHeights = DesignText.y() + TextToStrip + StripHeight;
    const int widest
        = std::max(DesignText.width(),
                   std::min(ReadableTextWidth, area.width() - frame.width() - sideMargins));
    const int tallest
        = std::max(DesignText.height(), area.height() - frame.height() - otherHeights);

    const QTextDocument *shown = m_ui->mmMsg->document();
    const std::unique_ptr<QTextDocument> document(shown->clone());
    document->setDefaultFont(shown->defaultFont());
    document->setDefaultTextOption(shown->defaultTextOption());
    document->setDocumentMargin(shown->documentMargin());

    int width = DesignText.width();
    int height = wrappedHeight(*document, width);
    if (height > DesignText.height()) {
        // As few lines as the widest text allows, then the narrowest width that keeps them so
        // few: the lines come out of even length.
        height = wrappedHeight(*document, widest);
        int narrow = DesignText.width();
        width = widest;
        while (narrow < width) {
            const int middle = (narrow + width) / 2;
            if (wrappedHeight(*document, middle) <= height)
                width = middle;
            else
                narrow = middle + 1;
        }
    }
    // A paragraph that would end in a word cut short ("不存" / "在。") gets the room to end whole.
    if (endsInShortLine(*document, width)) {
        for (int wider = width + WideningStep; wider <= widest; wider += WideningStep) {
            if (!endsInShortLine(*document, wider)) {
                width = wider;
                height = wrappedHeight(*document, width);
                break;
            }
        }
    }
    // No message of the program is this long; any other text scrolls rather than leave the screen.
    // A text that fits gets no bar: one shown while the text was laid out at the old size would
    // narrow its lines and stay.
    const bool scrolls = height > tallest;
    m_ui->mmMsg->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    if (scrolls) {
        width = widest;
        height = tallest;
    }
    height = std::max(height, DesignText.height());

    const QSize box(width + sideMargins, height + otherHeights);
    setFixedSize(box);
    m_ui->mmMsg->setGeometry(DesignText.x(), DesignText.y(), width, height);
    m_ui->Panel1->setGeometry(0, box.height() - StripHeight, box.width(), StripHeight);
    // OK stays in the middle, with the design's two pixels more on its right.
    const int buttonSpare = box.width() - m_ui->btOk->width() - DesignButtonSpareRight;
    m_ui->btOk->move(buttonSpare / 2, m_ui->btOk->y());
}

void MessageDialog::placeOverOwner()
{
    const QRect area = screenArea();
    QRect framed(QPoint(), size() + frameAllowance());
    if (const QWidget *owner = parentWidget())
        framed.moveCenter(owner->window()->frameGeometry().center());
    else
        framed.moveCenter(area.center());
    // Inside the screen; where the box is larger than the screen its title bar stays on it.
    framed.moveRight(std::min(framed.right(), area.right()));
    framed.moveBottom(std::min(framed.bottom(), area.bottom()));
    framed.moveLeft(std::max(framed.left(), area.left()));
    framed.moveTop(std::max(framed.top(), area.top()));
    move(framed.topLeft());
}

void MessageDialog::closeEvent(QCloseEvent *event)
{
    // The close box (or Alt+F4) ends the box with its own result.
    event->accept();
    done(ClosedResult);
}
