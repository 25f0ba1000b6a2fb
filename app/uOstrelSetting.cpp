/*
 * Shows the settings window and acts as the host through which the read and write operations see
 * it. A click on Read or Write reaches runOperation, which calls the operation on the window's own
 * thread; the operation can then use the ConfigHost overrides to read and set fields, pump events
 * and report progress. Because events can run meanwhile, m_busy keeps out a second operation and
 * turns a close into m_closePending. Field values are restored at the end of construction and
 * saved once, on close or else in the destructor.
 */
#include "uOstrelSetting.h"
#include "ui_uOstrelSetting.h"

#include "OstrelApplication.h"
#include "TBlockSerial.h"
#include "TIniPropStorage.h"
#include "uMsgBox.h"
#include "uutils.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QThread>

TfmOstrelSetting *fmOstrelSetting = nullptr;

namespace {

constexpr int formFontPixels = 15;
constexpr int bannerFontPixels = 21;
constexpr int versionFontPixels = 13;
constexpr int comboRowHeight = 20;
constexpr int scanBarFontPixels = 11;
const QColor bannerBlue(0, 128, 255);

// rgModel.ItemIndex stands before cbFreq.Text because a change of model refills the frequency list
// and resets its text; a frequency set ahead of the model would be lost.
const QString sessionProperties = QStringLiteral(
    "Left;Top;cbPort.Text;rgModel.ItemIndex;cbBaud.Text;cbData.Text;cbBaudN.Text;cbDataN.Text;"
    "cbFreq.Text;edAddr.Text");

// Combo lists show rows of a fixed height.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), comboRowHeight};
    }
};

void setPixelFont(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

TfmOstrelSetting::TfmOstrelSetting(QWidget *parent, const QString &iniFileName)
    : QWidget(parent)
    , ui(new Ui::TfmOstrelSetting)
    , m_iniFileName(iniFileName)
{
    installFontSubstitutes();
    ui->setupUi(this);
    IniPropStorage1 = new TIniPropStorage(this);
    applyDesignLooks();
    connectHandlers();
    // Reaches only the children that exist at this moment, so it has to follow applyDesignLooks,
    // which gives the radio group its items.
    installKeyHandling();
    move(DesignLeft, DesignTop);

    // FormCreate gives the storage its file, section and property list, which Restore needs. It
    // also resets the frequency, so running it after Restore would overwrite the restored one.
    FormCreate();
    IniPropStorage1->Restore();
}

TfmOstrelSetting::~TfmOstrelSetting()
{
    // A window destroyed without being closed saves at the start of its destruction.
    if (!m_sessionSaved)
        IniPropStorage1->Save();
    // Frees only the struct of pointers. The widgets are children of this window and go later, in
    // QWidget's destructor, so Save above could still read them.
    delete ui;
}

void TfmOstrelSetting::applyDesignLooks()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setPixelFont(this, formFontPixels);
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::WindowText, Qt::black);
    setPalette(formPalette);

    QPalette banner = ui->pnProgram->palette();
    banner.setColor(QPalette::Window, bannerBlue);
    banner.setColor(QPalette::WindowText, Qt::white);
    ui->pnProgram->setPalette(banner);
    QFont bannerFont(QStringLiteral("Microsoft JhengHei UI"));
    bannerFont.setPixelSize(bannerFontPixels);
    ui->pnProgram->setFont(bannerFont);
    QFont versionFont(QStringLiteral("Microsoft JhengHei UI"));
    versionFont.setPixelSize(versionFontPixels);
    ui->Panel4->setFont(versionFont);

    const QPixmap logo(QStringLiteral(":/logo.png"));
    ui->Image1->setPixmap(
        logo.scaled(ui->Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    setPixelFont(ui->pbScan, scanBarFontPixels);
    ui->pbScan->hide();

    ui->rgModel->setColumns(2);
    ui->rgModel->setItems({QStringLiteral("Kelvo-433"), QStringLiteral("Kelvo-915")});
    ui->rgModel->setItemIndex(0);

    // The pattern takes exactly one digit: Label1 matches, Label10 would not.
    for (QLabel *label : findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label\\d$"))))
        label->adjustSize();

    // The delegate has its combo as parent and is destroyed with it.
    for (QComboBox *combo : findChildren<QComboBox *>())
        combo->setItemDelegate(new FixedRowDelegate(combo));

    setTabOrder(ui->cbFreq, ui->rgModel->button(0));
    setTabOrder(ui->rgModel->button(0), ui->rgModel->button(1));
    setTabOrder(ui->rgModel->button(1), ui->btRead);
}

void TfmOstrelSetting::connectHandlers()
{
    connect(ui->rgModel, &RadioGroup::itemIndexChanged, this, &TfmOstrelSetting::rgModelClick);
    for (QComboBox *combo :
         {ui->cbPort, ui->cbBaud, ui->cbData, ui->cbBaudN, ui->cbDataN, ui->cbFreq}) {
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] { CheckValue(combo); });
    }
    connect(ui->edAddr, &QLineEdit::textChanged, this, [this] { CheckValue(ui->edAddr); });
    connect(ui->btRead, &QPushButton::clicked, this, &TfmOstrelSetting::btReadClick);
    connect(ui->btWrite, &QPushButton::clicked, this, &TfmOstrelSetting::btWriteClick);
    connect(ui->btExit, &QPushButton::clicked, this, &TfmOstrelSetting::btExitClick);
}

void TfmOstrelSetting::installKeyHandling()
{
    // The form previews the keys of all its fields, as a dialog would for its default button.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TfmOstrelSetting::FormCreate()
{
    const QString title = OstrelApplication::title();
    ui->pnProgram->setText(title);
    setWindowTitle(title);
    ui->pnVersion->setText(QStringLiteral("Ver:") + Utils.GetAppVersion(3));

    IniPropStorage1->IniFileName = m_iniFileName.isEmpty()
        ? ChangeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".ini"))
        : m_iniFileName;
    IniPropStorage1->IniSection = QStringLiteral("Last");
    IniPropStorage1->SessionProperties = sessionProperties;

    // Index 0 was selected before the handlers were connected, so no signal has filled the
    // frequency list yet; this call does.
    rgModelClick();
}

// Rebuilds the frequency list for the chosen model: 32 whole numbers from the base, so 410 to 441
// for index 0 and 900 to 931 for any other index. The text goes back to the first entry, which
// drops whatever frequency was chosen before.
void TfmOstrelSetting::rgModelClick()
{
    const int base = ui->rgModel->itemIndex() == 0 ? 410 : 900;
    ui->cbFreq->clear();
    QStringList frequencies;
    for (int i = 0; i < FrequencyCount; ++i)
        frequencies.append(Utils.IntToStrSafe(base + i));
    ui->cbFreq->addItems(frequencies);
    ui->cbFreq->setEditText(frequencies.first());
}

// Keeps the address within 0 to 65535 while it is typed; a parsed 70000 becomes 65535 and -5
// becomes 0. Calls for the combos return at once. setText fires textChanged and so enters this
// method again, but by then the text equals its canonical form and the recursion ends. Without
// that comparison the cursor would also jump on each keystroke.
void TfmOstrelSetting::CheckValue(QObject *sender)
{
    if (sender != ui->edAddr)
        return;
    const int32_t value = std::clamp(Utils.StrToIntDef0(ui->edAddr->text()), 0, MaxAddress);
    const QString canonical = Utils.IntToStrSafe(value);
    if (ui->edAddr->text() != canonical)
        ui->edAddr->setText(canonical);
}

void TfmOstrelSetting::cbPortEnter()
{
    // Refilling an editable combo clears its text too; the port typed or restored stays.
    const QString port = ui->cbPort->currentText();
    QStringList ports;
    Utils.ListComPorts(ports);
    // Plain text order, not numeric: a name ending in 10 comes before the same name ending in 2.
    ports.sort(Qt::CaseInsensitive);
    ui->cbPort->clear();
    ui->cbPort->addItems(ports);
    ui->cbPort->setEditText(port);
}

void TfmOstrelSetting::btReadClick()
{
    runOperation(ConfigOperations::readParameters);
}

void TfmOstrelSetting::btWriteClick()
{
    runOperation(ConfigOperations::writeParameters);
}

// Calls the operation synchronously, so the lines after it run once the work is over. If the
// operation pumps events, a click or key can arrive in the middle: the disabled buttons ignore it,
// and m_busy stops a direct call to btReadClick or btWriteClick.
template<typename Operation>
void TfmOstrelSetting::runOperation(Operation operation)
{
    if (m_busy)
        return;
    m_busy = true;
    for (QPushButton *button : {ui->btRead, ui->btWrite, ui->btExit})
        button->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorOverridden = true;

    operation(*this);

    workDone();
    for (QPushButton *button : {ui->btRead, ui->btWrite, ui->btExit})
        button->setEnabled(true);
    m_busy = false;
    // m_busy must already be false here, or closeEvent would only postpone the close again.
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

// Returns null for the address, which is a line edit and not a combo. fieldText and setFieldText
// handle that field before they call this, and fieldList turns the null into an empty list.
QComboBox *TfmOstrelSetting::combo(Field field) const
{
    switch (field) {
    case Field::Port:
        return ui->cbPort;
    case Field::Baud:
        return ui->cbBaud;
    case Field::Data:
        return ui->cbData;
    case Field::BaudN:
        return ui->cbBaudN;
    case Field::DataN:
        return ui->cbDataN;
    case Field::Frequency:
        return ui->cbFreq;
    case Field::Address:
        break;
    }
    return nullptr;
}

QString TfmOstrelSetting::fieldText(Field field) const
{
    if (field == Field::Address)
        return ui->edAddr->text();
    return combo(field)->currentText();
}

QStringList TfmOstrelSetting::fieldList(Field field) const
{
    QStringList list;
    if (QComboBox *box = combo(field)) {
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
    }
    return list;
}

// Both branches fire the change signals of the field, so an address set by an operation is clamped
// by CheckValue just like a typed one.
void TfmOstrelSetting::setFieldText(Field field, const QString &text)
{
    if (field == Field::Address)
        ui->edAddr->setText(text);
    else
        combo(field)->setEditText(text);
}

void TfmOstrelSetting::processEvents()
{
    QCoreApplication::processEvents();
}

double TfmOstrelSetting::now() const
{
    // Local wall-clock time in days, to the millisecond.
    constexpr double msPerDay = 86'400'000.0;
    const QDateTime local = QDateTime::currentDateTime();
    // Adding the UTC offset makes whole numbers fall on local midnight. For noon on 2 January 1970
    // at UTC+2, 122,400,000 ms plus 7,200,000 ms gives 129,600,000 ms, which is 1.5 days.
    return double(local.toMSecsSinceEpoch() + qint64(local.offsetFromUtc()) * 1000) / msPerDay;
}

// Blocks the window's thread, so nothing is repainted or clicked until it returns. ms must not be
// negative: the cast would make it a huge wait.
void TfmOstrelSetting::sleep(int ms)
{
    QThread::msleep(ulong(ms));
}

// The caller owns the new port; FSerial is a plain pointer that never deletes it.
std::unique_ptr<SerialPort> TfmOstrelSetting::createSerial()
{
    return std::make_unique<TBlockSerial>();
}

void TfmOstrelSetting::scanAttempt(int attempt, int attempts, const QString &pair)
{
    // The range is set on each call, so the number of attempts may differ between scans. Attempt 3
    // of 24 fills an eighth of the bar and reads "(3/24)" after the pair.
    ui->pbScan->setRange(0, attempts);
    ui->pbScan->setValue(attempt);
    ui->pbScan->setFormat(QStringLiteral("%1 (%2/%3)").arg(pair).arg(attempt).arg(attempts));
    ui->pbScan->show();
}

void TfmOstrelSetting::workDone()
{
    ui->pbScan->hide();
    // Override cursors form a stack, so each set needs exactly one restore. The flag lets an
    // operation call workDone itself, for instance before a message, without the later call from
    // runOperation popping a cursor it did not push.
    if (m_cursorOverridden) {
        m_cursorOverridden = false;
        QApplication::restoreOverrideCursor();
    }
}

int TfmOstrelSetting::showMessage(const QString &text)
{
    // 0 means that no box exists and nothing was shown; it differs from both results of the box, 1
    // and 2.
    return fmMsgBox ? fmMsgBox->ShowMsg(text) : 0;
}

void TfmOstrelSetting::btExitClick()
{
    close();
}

bool TfmOstrelSetting::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Combo popups are windows of their own and keep their keys.
    if (!widget || widget->window() != this)
        return QWidget::eventFilter(watched, event);

    // Returning true swallows the key before the field sees it. Escape does nothing; Enter clicks
    // the focused push button, or Read when the focus is elsewhere. A disabled button ignores
    // click(), so Enter starts nothing during an operation.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape)
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto *button = qobject_cast<QPushButton *>(widget))
                button->click();
            else
                ui->btRead->click();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == ui->cbPort) {
        // Focus also comes back when the list closes or the window is activated again;
        // only a real entry into the field refills the list.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cbPortEnter();
    }
    return QWidget::eventFilter(watched, event);
}

void TfmOstrelSetting::closeEvent(QCloseEvent *event)
{
    // Closing under a running operation would end the program beneath it: wait for its end.
    if (m_busy) {
        // runOperation picks this up and calls close() again when the operation returns.
        m_closePending = true;
        event->ignore();
        return;
    }
    // Set first: the error box of a failed save runs events, and the window closes anyway.
    if (!m_sessionSaved) {
        m_sessionSaved = true;
        IniPropStorage1->Save();
    }
    event->accept();
}
