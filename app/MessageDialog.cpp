#include "MessageDialog.h"
#include "ui_MessageDialog.h"

#include <QCloseEvent>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace {
constexpr int MessageFontPixels = 19;
const QColor Silver(0xC0, 0xC0, 0xC0);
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
    messageFont.setPixelSize(MessageFontPixels);
    m_ui->mmMsg->setFont(messageFont);
    m_ui->mmMsg->setAcceptRichText(false);
    m_ui->mmMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->mmMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ui->btOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    connect(m_ui->btOk, &QPushButton::clicked, this, [this] { done(OkResult); });
    m_ui->btOk->setFocus();
}

MessageDialog::~MessageDialog() = default;

QString MessageDialog::text() const
{
    return m_ui->mmMsg->toPlainText();
}

int MessageDialog::showMessage(const QString &text)
{
    setWindowTitle(QStringLiteral("Prompt"));
    m_ui->btOk->setText(QStringLiteral("OK"));

    m_ui->mmMsg->setPlainText(text);
    QTextCursor all(m_ui->mmMsg->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    if (QWidget *owner = parentWidget()) {
        const QRect over = owner->frameGeometry();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    m_ui->btOk->setFocus();
    return exec();
}

void MessageDialog::closeEvent(QCloseEvent *event)
{
    // The close box (or Alt+F4) ends the box with its own result.
    event->accept();
    done(ClosedResult);
}
