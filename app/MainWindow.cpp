#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AppVersion.h"
#include "DeviceSession.h"
#include "IntegerText.h"
#include "MessageDialog.h"
#include "OstrelApplication.h"
#include "PortItemDelegate.h"
#include "ResultMessages.h"
#include "SerialLine.h"
#include "SerialPorts.h"
#include "SessionStore.h"
#include "WindowPlacement.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

using DeviceModel::DeviceSettings;
using DeviceModel::LineSettings;

namespace {

constexpr int FormFontPixels = 15;
constexpr int BannerFontPixels = 21;
constexpr int VersionFontPixels = 13;
constexpr int ScanBarFontPixels = 11;
constexpr int BannerVersionParts = 3;
const QColor BannerBlue(0, 128, 255);
const QString BannerFontFamily = QStringLiteral("Microsoft JhengHei UI");
const QString SettingsSection = QStringLiteral("Last");

// The settings file's key of a value: the object name of its part, "_", what it is.
QString sessionKey(const QObject *part, const char *what)
{
    return part->objectName() + u'_' + QLatin1String(what);
}

SessionStore::Key textKey(QComboBox *box)
{
    return {sessionKey(box, "Text"),
            SessionStore::TextValue{[box] { return box->currentText(); },
                                    [box](const QString &text) {
                                        box->setCurrentText(text);
                                    }}};
}

// The values the window keeps between runs, in the settings file's order.
QList<SessionStore::Key> sessionKeys(QWidget *form, Ui::MainWindow &ui)
{
    // The position of a window is that of its frame, as move() takes it.
    const SessionStore::Key left{sessionKey(form, "Left"),
                                 SessionStore::IntegerValue{[form] { return form->x(); },
                                                            [form](int32_t x) {
                                                                form->move(x, form->y());
                                                            }}};
    const SessionStore::Key top{sessionKey(form, "Top"),
                                SessionStore::IntegerValue{[form] { return form->y(); },
                                                           [form](int32_t y) {
                                                               form->move(form->x(), y);
                                                           }}};
    RadioGroup *model = ui.rgModel;
    QLineEdit *address = ui.edAddr;
    // The model comes before the frequency, whose list it fills.
    return {left,
            top,
            textKey(ui.cbPort),
            {sessionKey(model, "ItemIndex"),
             SessionStore::IntegerValue{[model] { return model->itemIndex(); },
                                        [model](int32_t index) {
                                            model->setItemIndex(index);
                                        }}},
            textKey(ui.cbBaud),
            textKey(ui.cbData),
            textKey(ui.cbBaudN),
            textKey(ui.cbDataN),
            textKey(ui.cbFreq),
            {sessionKey(address, "Text"),
             SessionStore::TextValue{[address] { return address->text(); },
                                     [address](const QString &text) {
                                         address->setText(text);
                                     }}}};
}

// "9600, 19200 or 38400".
QString oneOf(const QStringList &values)
{
    if (values.size() < 2)
        return values.join(QString());
    return values.first(values.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ")
        + values.last();
}

void setPixelFont(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void fill(QComboBox *box, const QStringList &items)
{
    // Refilling an editable combo clears its text too; the text stays what it was.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

} // namespace

// Shows the scan's progress and lets pending window events run at the points of the scan.
class MainWindow::ScanProgress : public ScanObserver
{
public:
    enum class Purpose { Read, Check };

    ScanProgress(MainWindow &window, Purpose purpose)
        : m_window(window)
        , m_purpose(purpose)
    { }

    void attemptStarted(int number, int count, const LineSettings &line) override
    {
        // Shown before events run, so that they repaint the current attempt.
        if (m_purpose == Purpose::Read)
            m_window.showProgress(
                QStringLiteral("%1 (%2/%3)").arg(line.toString()).arg(number).arg(count), number,
                count);
        else
            m_window.showProgress(
                QStringLiteral("Checking %1 (%2)").arg(line.toString()).arg(++m_checks), 0, 0);
        QCoreApplication::processEvents();
    }
    void listeningPassEnded() override { QCoreApplication::processEvents(); }
    void replyAccepted(const DeviceSettings &device) override
    {
        if (m_purpose == Purpose::Read)
            m_window.showReply(device);
    }

private:
    MainWindow &m_window;
    Purpose m_purpose;
    int m_checks = 0;
};

// The buttons are disabled and the cursor waits while an operation runs.
class MainWindow::BusyScope
{
public:
    explicit BusyScope(MainWindow &window)
        : m_window(window)
    {
        m_window.m_busy = true;
        for (QPushButton *button : buttons())
            button->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        portWorkDone();
        for (QPushButton *button : buttons())
            button->setEnabled(true);
        m_window.m_busy = false;
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    // The operation's work on the port is over; only its message remains.
    void portWorkDone()
    {
        m_window.hideProgress();
        if (m_waitCursor) {
            m_waitCursor = false;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    QList<QPushButton *> buttons() const
    {
        return {m_window.m_ui->btRead, m_window.m_ui->btWrite, m_window.m_ui->btExit};
    }
    MainWindow &m_window;
    bool m_waitCursor = true;
};

MainWindow::MainWindow(const QString &settingsFile, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::MainWindow>())
{
    installFontSubstitutes();
    m_ui->setupUi(this);
    applyDesignLooks();
    connectHandlers();
    // The window previews the keys of all its fields, as a dialog would for its default button.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    move(DesignLeft, DesignTop);

    const QString title = OstrelApplication::title();
    m_ui->pnProgram->setText(title);
    setWindowTitle(title);
    m_ui->pnVersion->setText(QStringLiteral("Ver:") + AppVersion::text(BannerVersionParts));
    m_sessionStore
        = new SessionStore(this, settingsFile, SettingsSection, sessionKeys(this, *m_ui));
    describeFields();
    updateFrequencyList();

    m_sessionStore->restore();
    keepTitleBarOnScreen();
    m_messageDialog = new MessageDialog(this);
}

MainWindow::~MainWindow()
{
    // A window destroyed without being closed saves at the start of its destruction.
    saveSession();
}

void MainWindow::applyDesignLooks()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setPixelFont(this, FormFontPixels);
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::WindowText, Qt::black);
    setPalette(formPalette);

    QPalette banner = m_ui->pnProgram->palette();
    banner.setColor(QPalette::Window, BannerBlue);
    banner.setColor(QPalette::WindowText, Qt::white);
    m_ui->pnProgram->setPalette(banner);
    QFont bannerFont(installedFamily(BannerFontFamily));
    bannerFont.setPixelSize(BannerFontPixels);
    m_ui->pnProgram->setFont(bannerFont);
    QFont versionFont(installedFamily(BannerFontFamily));
    versionFont.setPixelSize(VersionFontPixels);
    m_ui->Panel4->setFont(versionFont);

    // The logo already stretched in proportion to the banner (scripts/make-logo.sh).
    m_ui->Image1->setPixmap(QPixmap(QStringLiteral(":/logo-banner.png")));

    setPixelFont(m_ui->pbScan, ScanBarFontPixels);
    m_ui->pbScan->hide();

    // The device's speeds and formats: the scan tries the current-settings lists in order.
    for (QComboBox *box : {m_ui->cbBaud, m_ui->cbBaudN})
        fill(box, DeviceModel::speedTexts());
    for (QComboBox *box : {m_ui->cbData, m_ui->cbDataN})
        fill(box, DeviceModel::formatTexts());

    m_ui->rgModel->setColumns(2);
    m_ui->rgModel->setItems(DeviceModel::modelNames());
    m_ui->rgModel->setItemIndex(0);

    for (QLabel *label : findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label\\d$"))))
        label->adjustSize();

    for (QComboBox *box : findChildren<QComboBox *>())
        box->setItemDelegate(new FixedRowDelegate(box));
    m_ui->cbPort->setItemDelegate(new PortItemDelegate(m_ui->cbPort));

    setTabOrder(m_ui->cbFreq, m_ui->rgModel->button(0));
    setTabOrder(m_ui->rgModel->button(0), m_ui->rgModel->button(1));
    setTabOrder(m_ui->rgModel->button(1), m_ui->btRead);
}

void MainWindow::connectHandlers()
{
    connect(m_ui->rgModel, &RadioGroup::itemIndexChanged, this, &MainWindow::updateFrequencyList);
    connect(m_ui->edAddr, &QLineEdit::textChanged, this, &MainWindow::normalizeAddress);
    connect(m_ui->cbPort, &QComboBox::currentTextChanged, this, &MainWindow::updatePortToolTip);
    connect(m_ui->btRead, &QPushButton::clicked, this, &MainWindow::read);
    connect(m_ui->btWrite, &QPushButton::clicked, this, &MainWindow::write);
    connect(m_ui->btExit, &QPushButton::clicked, this, &MainWindow::close);
}

void MainWindow::keepTitleBarOnScreen()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    // Before the window is first shown its frame is not known; the style's title bar stands in.
    const int titleHeight
        = std::max(geometry().top() - frameGeometry().top(),
                   style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QPoint shown = WindowPlacement::reachablePosition(
        {pos(), frameGeometry().size(), titleHeight}, QPoint(DesignLeft, DesignTop), areas,
        primary->availableGeometry());
    if (shown != pos())
        move(shown);
}

DeviceModel::Band MainWindow::band() const
{
    return DeviceModel::bandOfModel(m_ui->rgModel->itemIndex());
}

void MainWindow::updateFrequencyList()
{
    // The device knows a frequency by its channel: a frequency of the old list keeps its
    // channel in the new one.
    const qsizetype channel = itemsOf(m_ui->cbFreq).indexOf(m_ui->cbFreq->currentText());
    const QStringList frequencies = band().frequencyTexts();
    m_ui->cbFreq->clear();
    m_ui->cbFreq->addItems(frequencies);
    m_ui->cbFreq->setEditText(channel >= 0 ? frequencies[channel] : frequencies.first());
    const int model = m_ui->rgModel->itemIndex();
    const QString modelName = model >= 0 && model < m_ui->rgModel->items().size()
        ? QStringLiteral(" for the %1").arg(m_ui->rgModel->items().at(model))
        : QString();
    m_ui->cbFreq->setToolTip(QStringLiteral("Radio frequency for the device, in MHz: %1 to %2%3")
                                 .arg(frequencies.first(), frequencies.last(), modelName));
}

void MainWindow::normalizeAddress()
{
    const int32_t value
        = std::clamp(IntegerText::parse(m_ui->edAddr->text()), 0, DeviceModel::MaxAddress);
    const QString canonical = QString::number(value);
    if (m_ui->edAddr->text() != canonical)
        m_ui->edAddr->setText(canonical);
}

void MainWindow::refreshPortList()
{
    QString error;
    m_ports = m_portLister(&error);
    std::stable_sort(m_ports.begin(), m_ports.end(), [](const auto &a, const auto &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    // The details go in with each name: a change to the data of the current row would put its
    // name into the field in place of the text there.
    QComboBox *box = m_ui->cbPort;
    const QString text = box->currentText();
    box->clear();
    for (const SerialPortEntry &port : std::as_const(m_ports)) {
        const QString details = port.details();
        box->addItem(port.name);
        const int row = box->count() - 1;
        box->setItemData(row, details, PortItemDelegate::DetailsRole);
        if (!details.isEmpty())
            box->setItemData(row, details, Qt::ToolTipRole);
    }
    box->setEditText(text);
    // The list may be wider than the field, so that the details are seen whole.
    QAbstractItemView *list = m_ui->cbPort->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth()
                          + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    updatePortToolTip();
    if (!error.isEmpty())
        OstrelApplication::showError(error);
}

void MainWindow::updatePortToolTip()
{
    QComboBox *port = m_ui->cbPort;
    const QString text = port->currentText();
    QString details;
    for (const SerialPortEntry &entry : std::as_const(m_ports))
        if (!text.isEmpty() && (text == entry.name || text == entry.systemLocation))
            details = entry.details();
    const QLineEdit *field = port->lineEdit();
    const bool cut
        = field && field->fontMetrics().horizontalAdvance(text) > field->contentsRect().width() - 4;
    QStringList lines;
    if (!details.isEmpty())
        lines << QStringLiteral("%1: %2").arg(text, details);
    else if (cut)
        lines << text;
    lines << QStringLiteral("Port the device is on now, e.g. ttyUSB0, /dev/ttyUSB0 or COM3; the "
                            "list shows this computer's ports");
    port->setToolTip(lines.join(u'\n'));
}

void MainWindow::describeFields()
{
    const QString speeds = oneOf(DeviceModel::speedTexts());
    const QString formats = QStringLiteral("8E1 (even parity) or 8N1 (no parity)");
    m_ui->cbBaud->setToolTip(
        QStringLiteral("Speed the device uses now: %1 baud (Read fills it in, Write sends at it)")
            .arg(speeds));
    m_ui->cbData->setToolTip(QStringLiteral("Data format the device uses now: %1").arg(formats));
    m_ui->cbBaudN->setToolTip(QStringLiteral("New speed for the device: %1 baud").arg(speeds));
    m_ui->cbDataN->setToolTip(QStringLiteral("New data format for the device: %1").arg(formats));
    m_ui->edAddr->setToolTip(
        QStringLiteral("Radio address for the device: 0 to %1 (hexadecimal with $, e.g. $1F)")
            .arg(DeviceModel::MaxAddress));
    m_ui->rgModel->setToolTip(QStringLiteral("The device's model; it sets the frequency list"));
    const QStringList models = m_ui->rgModel->items();
    for (int i = 0; i < models.size(); ++i) {
        const QStringList frequencies = DeviceModel::bandOfModel(i).frequencyTexts();
        m_ui->rgModel->button(i)->setToolTip(
            QStringLiteral("%1: %2 to %3 MHz")
                .arg(models[i], frequencies.first(), frequencies.last()));
    }
    m_ui->btRead->setToolTip(QStringLiteral(
        "Find the device on the port, trying each speed and data format, and show its settings"));
    m_ui->btWrite->setToolTip(QStringLiteral(
        "Send the new settings under Current Parm., then read them back to check them"));
    m_ui->btExit->setToolTip(
        QStringLiteral("Close the program; the fields are kept for the next start"));
    updatePortToolTip();
}

LineSettings MainWindow::currentLine() const
{
    const DeviceModel::Format format
        = m_ui->cbData->currentText() == DeviceModel::formatText(DeviceModel::Format::Even8E1)
        ? DeviceModel::Format::Even8E1
        : DeviceModel::Format::None8N1;
    return {IntegerText::parse(m_ui->cbBaud->currentText()), format};
}

void MainWindow::setCurrentLine(const LineSettings &line)
{
    m_ui->cbBaud->setEditText(QString::number(line.baud));
    m_ui->cbData->setEditText(DeviceModel::formatText(line.format));
}

QStringList MainWindow::checkNewSettings(DeviceSettings *target) const
{
    // A list's entries are found without regard to letter case.
    const auto position = [](const QComboBox *box) {
        const QStringList items = itemsOf(box);
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].compare(box->currentText(), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    const auto refusal = [](const QString &field, const QComboBox *box, const QString &accepted) {
        return QStringLiteral("%1 \"%2\" is not one of %3.")
            .arg(field, box->currentText(), accepted);
    };

    QStringList problems;
    const int speed = position(m_ui->cbBaudN);
    if (speed < 0)
        problems << refusal(QStringLiteral("The new BAUD"), m_ui->cbBaudN,
                            DeviceModel::speedTexts().join(QStringLiteral(", ")));
    const int format = position(m_ui->cbDataN);
    if (format < 0)
        problems << refusal(QStringLiteral("The new Data"), m_ui->cbDataN,
                            DeviceModel::formatTexts().join(QStringLiteral(", ")));
    const int channel = position(m_ui->cbFreq);
    if (channel < 0)
        problems << refusal(QStringLiteral("The Frequency"), m_ui->cbFreq,
                            QStringLiteral("%1 to %2 MHz")
                                .arg(band().frequencyMhz(0))
                                .arg(band().frequencyMhz(DeviceModel::ChannelCount - 1)));
    if (problems.isEmpty()) {
        target->line = {DeviceModel::Speeds.at(speed), DeviceModel::Formats.at(format)};
        target->address = IntegerText::parse(m_ui->edAddr->text());
        target->channel = channel;
    }
    return problems;
}

void MainWindow::showReply(const DeviceSettings &device)
{
    const QString speed = QString::number(device.line.baud);
    const QString format = DeviceModel::formatText(device.line.format);
    m_ui->cbBaud->setEditText(speed);
    m_ui->cbData->setEditText(format);
    m_ui->cbBaudN->setEditText(speed);
    m_ui->cbDataN->setEditText(format);
    QCoreApplication::processEvents();
    m_ui->edAddr->setText(QString::number(device.address));
    // Better an empty field than a frequency the device did not report.
    const QStringList frequencies = itemsOf(m_ui->cbFreq);
    m_ui->cbFreq->setEditText(device.channel < frequencies.size() ? frequencies[device.channel]
                                                                  : QString());
}

void MainWindow::showProgress(const QString &text, int value, int maximum)
{
    m_ui->pbScan->setRange(0, maximum);
    m_ui->pbScan->setValue(value);
    m_ui->pbScan->setFormat(text);
    m_ui->pbScan->show();
}

void MainWindow::hideProgress()
{
    m_ui->pbScan->hide();
}

void MainWindow::read()
{
    runOperation([this](BusyScope &busy) {
        ScanProgress progress(*this, ScanProgress::Purpose::Read);
        DeviceSession session(std::make_unique<SerialLine>(), m_clock);
        session.setObserver(&progress);
        m_session = &session;
        session.open(m_ui->cbPort->currentText());
        const ReadResult result = session.read(DeviceModel::scanOrder());
        m_session = nullptr;

        busy.portWorkDone();
        // The port stays held while the message is on screen; a stopped read says nothing.
        const QString message = ResultMessages::forRead(result);
        if (!message.isEmpty() && !m_closePending)
            m_messageDialog->showMessage(message);
    });
}

void MainWindow::write()
{
    runOperation([this](BusyScope &busy) {
        DeviceSettings target;
        if (const QStringList problems = checkNewSettings(&target); !problems.isEmpty()) {
            // Nothing is opened or sent for text that is not in a list.
            busy.portWorkDone();
            m_messageDialog->showMessage(ResultMessages::forRefusedWrite(problems));
            return;
        }

        ScanProgress progress(*this, ScanProgress::Purpose::Check);
        DeviceSession session(std::make_unique<SerialLine>(), m_clock);
        m_session = &session;
        session.open(m_ui->cbPort->currentText());
        WriteResult result = session.write(currentLine(), target);
        // The device never acknowledges a write: reading it back is the only proof it took it.
        session.setObserver(&progress);
        session.check(result, target);
        m_session = nullptr;

        if (result.readBack)
            setCurrentLine(result.readBack->line);
        busy.portWorkDone();
        if (!m_closePending)
            m_messageDialog->showMessage(ResultMessages::forWrite(result, band()));
    });
}

template<typename Operation>
void MainWindow::runOperation(Operation operation)
{
    if (m_busy)
        return;
    {
        BusyScope busy(*this);
        operation(busy);
    }
    // A close asked for meanwhile takes effect now that the port is released.
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void MainWindow::saveSession()
{
    if (m_sessionSaved)
        return;
    // Set first: the error box of a failed save runs events, and the window closes anyway.
    m_sessionSaved = true;
    m_sessionStore->save();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Combo popups are windows of their own and keep their keys.
    if (!widget || widget->window() != this)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            // Esc stops a running scan and keeps the window; otherwise it does nothing.
            if (m_session)
                m_session->requestStop();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto *button = qobject_cast<QPushButton *>(widget))
                button->click();
            else
                m_ui->btRead->click();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == m_ui->cbPort) {
        // Focus also comes back when the list closes or the window is activated again;
        // only a real entry into the field refills the list.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            refreshPortList();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing under a running operation would end the program beneath it: the operation stops
    // at its next chance, releases its port, and the close follows.
    if (m_busy) {
        m_closePending = true;
        if (m_session)
            m_session->requestStop();
        event->ignore();
        return;
    }
    saveSession();
    event->accept();
}
