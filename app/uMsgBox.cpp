/*
 * Runs a fixed-size modal box that shows one text and reports how the user ended it. The
 * constructor sets the look and wires the button once; each ShowMsg call then swaps in the text,
 * centres it, places the box over its parent, if there is one, and blocks in exec(). Both ways out
 * go through done(), whose argument becomes the value that exec(), and so ShowMsg, returns.
 */
#include "uMsgBox.h"
#include "ui_uMsgBox.h"

#include <QCloseEvent>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>

TfmMsgBox *fmMsgBox = nullptr;

namespace {
constexpr int messageFontPixels = 19;
const QColor silver(0xC0, 0xC0, 0xC0);
} // namespace

TfmMsgBox::TfmMsgBox(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TfmMsgBox)
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    QPalette silverPalette = palette();
    silverPalette.setColor(QPalette::Window, silver);
    silverPalette.setColor(QPalette::Base, silver);
    setPalette(silverPalette);

    QFont messageFont = ui->mmMsg->font();
    messageFont.setPixelSize(messageFontPixels);
    ui->mmMsg->setFont(messageFont);
    ui->mmMsg->setAcceptRichText(false);
    ui->mmMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->mmMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->btOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    connect(ui->btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    ui->btOk->setFocus();
    FormCreate();
}

TfmMsgBox::~TfmMsgBox()
{
    delete ui;
}

void TfmMsgBox::FormCreate() { }

QString TfmMsgBox::text() const
{
    return ui->mmMsg->toPlainText();
}

int TfmMsgBox::ShowMsg(const QString &text)
{
    setWindowTitle(QStringLiteral("Prompt"));
    ui->btOk->setText(QStringLiteral("OK"));

    ui->mmMsg->setPlainText(text);
    // setPlainText replaces the whole document, so the centring is merged in afresh for each
    // message.
    QTextCursor all(ui->mmMsg->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    if (QWidget *owner = parentWidget()) {
        const QRect over = owner->frameGeometry();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    ui->btOk->setFocus();
    return exec();
}

void TfmMsgBox::closeEvent(QCloseEvent *event)
{
    // The close box (or Alt+F4) ends the box with the cancel result.
    event->accept();
    // Called directly because QDialog's own closeEvent goes through reject(), which is empty here
    // and would keep the box open.
    done(mrCancel);
}
