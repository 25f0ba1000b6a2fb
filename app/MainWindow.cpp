#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/AccessibleComboBox.h"
#include "app/MessageDialog.h"
#include "app/OstrelApplication.h"
#include "app/PortItemDelegate.h"
#include "app/ResultMessages.h"
#include "app/SessionStore.h"
#include "app/SessionWorker.h"
#include "app/WindowPlacement.h"
#include "link/EngineText.h"
#include "link/PortAddress.h"
#include "link/ValueText.h"
#include "utils/AppVersion.h"
#include "utils/SerialPorts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResource>
#include <QScreen>
#include <QStyleOptionFrame>

using DeviceModel::DeviceSettings;
using DeviceModel::LineSettings;

namespace {

constexpr int FormFontPixels = 15;
constexpr int BannerFontPixels = 21;
constexpr int VersionFontPixels = 13;
constexpr int ScanBarFontPixels = 11;
constexpr int BannerVersionParts = 3;
// The bar of a write: sending, then reading back.
constexpr int WriteStages = 2;
const QColor BannerBlue(0, 128, 255);
// Light enough for black text on it.
const QColor ProgressFill(150, 200, 255);
const QString BannerFontFamily = QStringLiteral("Microsoft JhengHei UI");
// The narrow face the form was laid out with.
const QString FormFontFamily = QStringLiteral("Arial Narrow");
// The logo already stretched in proportion to the banner, as its pixels (RGBA, 8 bits each),
// made by scripts/make-logo.sh: decoding a PNG at every start cost more than all of the
// window's other looks.
const QString LogoPixels = QStringLiteral(":/logo-banner.rgba");
constexpr int LogoWidth = 69;
constexpr int BytesPerPixel = 4;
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

// The separator of the recent device servers' ports in the settings file: no port text has it.
constexpr QChar RecentSeparator = u';';

// The values the window keeps between runs, in the settings file's order.
QList<SessionStore::Key> sessionKeys(QWidget *form, Ui::MainWindow &ui, QStringList *recent)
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
                                     }}},
            // Older versions read none of it and keep it as it is.
            {sessionKey(form, "RecentRemotePorts"),
             SessionStore::TextValue{[recent] { return recent->join(RecentSeparator); },
                                     [recent](const QString &text) {
                                         recent->clear();
                                         for (const QString &port : text.split(RecentSeparator)) {
                                             const PortAddress address = PortAddress::parse(port);
                                             if (address.isNetwork() && address.isValid()
                                                 && !recent->contains(address.text)
                                                 && recent->size()
                                                     < MainWindow::MaxRecentRemotePorts)
                                                 recent->append(address.text);
                                         }
                                     }},
             true}};
}

// Between a field widened for its values and what stands beside it.
constexpr int FieldGap = 4;

// The room a field gives its text: inside its frame, less the margin a line edit keeps on both
// sides of its text.
int textRoom(const QLineEdit *edit)
{
    constexpr int LineEditMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
        : 0;
    const QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return text.width() - margins.left() - margins.right() - 2 * LineEditMargin;
}

// The forms of a local port the port field takes, as this system names ports.
QString localPortExamples()
{
#ifdef Q_OS_WIN
    return examplePortName();
#else
    return EngineText::list({examplePortName(), QStringLiteral("/dev/") + examplePortName()});
#endif
}

QPixmap bannerLogo()
{
    const QResource pixels(LogoPixels);
    constexpr qint64 lineBytes = LogoWidth * BytesPerPixel;
    if (pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() <= 0
        || pixels.size() % lineBytes != 0)
        return {};
    return QPixmap::fromImage(QImage(pixels.data(), LogoWidth, int(pixels.size() / lineBytes),
                                     lineBytes, QImage::Format_RGBA8888));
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

namespace {

// The background of a field whose text is not a value it takes.
const QColor InvalidFieldBase(255, 205, 205);

} // namespace

// The design's frame (no maximize button) is given with the widget itself: set after its ninety
// children are made, the flags would make each resolve its font again.
MainWindow::MainWindow(const QString &settingsFile, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::MainWindow>())
{
    installFontSubstitutes();
    AccessibleComboBox::install();
    prepareFormLooks();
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
    m_sessionStore = new SessionStore(this, settingsFile, SettingsSection,
                                      sessionKeys(this, *m_ui, &m_recentRemotePorts));
    describeFields();
    updateFrequencyList();

    m_sessionStore->restore();
    keepWholeOnScreen();
}

// Made when first needed: most starts show no message before the window.
MessageDialog &MainWindow::messageDialog()
{
    if (!m_messageDialog) {
        m_messageDialog = new MessageDialog(this);
        connect(m_messageDialog, &QDialog::finished, this, [this] {
            if (m_operationMessageShown) {
                m_operationMessageShown = false;
                finishOperation();
            }
        });
    }
    return *m_messageDialog;
}

MainWindow::~MainWindow()
{
    // A window destroyed under a running operation stops it and waits for its work to end, so
    // that the port is released before the program goes.
    if (m_worker)
        m_worker->requestStop();
    m_jobThreads.waitForDone();
    // A window destroyed without being closed saves at the start of its destruction.
    saveSession();
}

// The form's own font and colours, given before its widgets are made so that each is laid out
// once: set afterwards, they are handed down to ninety widgets and laid out again. The form
// (MainWindow.ui) names no font: its face, the design's narrow one or the language's, and the
// design's size come from the font the window is given here. The window's own, not one for its
// class in the application: that one the window resolves again, for all its widgets, when shown.
void MainWindow::prepareFormLooks()
{
    QFont formFont = QApplication::font();
    formFont.setFamilies({OstrelApplication::faceFor(FormFontFamily)});
    formFont.setPixelSize(FormFontPixels);
    setFont(formFont);
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::WindowText, Qt::black);
    setPalette(formPalette);
}

void MainWindow::applyDesignLooks()
{
    setFixedSize(size());

    QPalette banner = m_ui->pnProgram->palette();
    banner.setColor(QPalette::Window, BannerBlue);
    banner.setColor(QPalette::WindowText, Qt::white);
    m_ui->pnProgram->setPalette(banner);
    QFont bannerFont(OstrelApplication::faceFor(BannerFontFamily));
    bannerFont.setPixelSize(BannerFontPixels);
    m_ui->pnProgram->setFont(bannerFont);
    QFont versionFont(OstrelApplication::faceFor(BannerFontFamily));
    versionFont.setPixelSize(VersionFontPixels);
    m_ui->Panel4->setFont(versionFont);

    m_ui->Image1->setPixmap(bannerLogo());

    setPixelFont(m_ui->pbScan, ScanBarFontPixels);
    // The bar's text reads the same over the fill and beside it: dark on a light fill.
    QPalette bar = m_ui->pbScan->palette();
    bar.setColor(QPalette::Highlight, ProgressFill);
    bar.setColor(QPalette::HighlightedText, Qt::black);
    bar.setColor(QPalette::Text, Qt::black);
    bar.setColor(QPalette::WindowText, Qt::black);
    m_ui->pbScan->setPalette(bar);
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

    for (QComboBox *box : findChildren<QComboBox *>()) {
        box->setItemDelegate(new FixedRowDelegate(box));
        // What is typed is what is used: no entry of the list is put in by itself, and one is
        // taken only when it is picked.
        box->setCompleter(nullptr);
    }
    m_ui->cbPort->setItemDelegate(new PortItemDelegate(m_ui->cbPort));

    describeForAssistiveTools();
    fitFieldsToTheirValues();
}

void MainWindow::fitFieldsToTheirValues()
{
    QStringList frequencies;
    for (const DeviceModel::Model model : DeviceModel::Models)
        frequencies << DeviceModel::bandOf(model).frequencyTexts();
    // The highest address in hexadecimal, as typed after $ or 0x.
    const QString highest = QString::number(DeviceModel::MaxAddress, 16).toUpper();
    const std::pair<QWidget *, QStringList> fields[] = {
        {m_ui->cbPort, {examplePortName(), QStringLiteral("ttyACM0"), QStringLiteral("COM12")}},
        {m_ui->cbBaud, DeviceModel::speedTexts()},
        {m_ui->cbData, DeviceModel::formatTexts()},
        {m_ui->cbBaudN, DeviceModel::speedTexts()},
        {m_ui->cbDataN, DeviceModel::formatTexts()},
        {m_ui->cbFreq, frequencies},
        {m_ui->edAddr,
         {QString::number(DeviceModel::MaxAddress), QStringLiteral("$") + highest,
          QStringLiteral("0x") + highest}},
    };
    for (const auto &[field, values] : fields) {
        auto *box = qobject_cast<QComboBox *>(field);
        QLineEdit *edit = box ? box->lineEdit() : qobject_cast<QLineEdit *>(field);
        int widest = 0;
        for (const QString &value : values)
            widest = std::max(widest, edit->fontMetrics().horizontalAdvance(value));
        const int missing = widest - textRoom(edit);
        if (missing <= 0)
            continue;
        // Into the room to its right, up to what stands there in its row or its frame's edge.
        const QWidget *parent = field->parentWidget();
        const QRect at = field->geometry();
        int limit = parent->contentsRect().right() + 1;
        for (const QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect beside = other->geometry();
            if (other != field && beside.left() > at.right() && beside.bottom() >= at.top()
                && beside.top() <= at.bottom())
                limit = std::min(limit, beside.left() - FieldGap);
        }
        const int grow = std::min(missing, limit - at.right() - 1);
        if (grow > 0)
            field->resize(at.width() + grow, at.height());
    }
}

void MainWindow::describeForAssistiveTools()
{
    // A screen reader names a field by what it holds and where it sits, never by its value, so
    // that the current and new line settings do not sound alike.
    const std::pair<QWidget *, QString> names[] = {
        {m_ui->cbPort, tr("Port")},
        {m_ui->cbBaud, tr("Current baud rate")},
        {m_ui->cbData, tr("Current data format")},
        {m_ui->cbBaudN, tr("New baud rate")},
        {m_ui->cbDataN, tr("New data format")},
        {m_ui->cbFreq, tr("Radio frequency (MHz)")},
        {m_ui->edAddr, tr("Radio address")},
        {m_ui->rgModel, tr("Model")},
        {m_ui->pbScan, tr("Progress")},
        {m_ui->Image1, tr("Logo")},
    };
    for (const auto &[widget, name] : names)
        widget->setAccessibleName(name);
    for (int i = 0; i < int(DeviceModel::Models.size()); ++i)
        m_ui->rgModel->button(i)->setAccessibleName(m_ui->rgModel->button(i)->text());
    // The captions keep their words; Alt and the underlined letter press them.
    m_ui->btRead->setText(tr("&Read"));
    m_ui->btWrite->setText(tr("&Write"));
    showExitAsStop(false);

    // Tab follows the reading order: the port row, the model, the new line settings, the radio,
    // then the buttons.
    QList<QWidget *> order{m_ui->cbPort, m_ui->cbBaud, m_ui->cbData};
    for (int i = 0; i < int(DeviceModel::Models.size()); ++i)
        order << m_ui->rgModel->button(i);
    order << m_ui->cbBaudN << m_ui->cbDataN << m_ui->cbFreq << m_ui->edAddr << m_ui->btRead
          << m_ui->btWrite << m_ui->btExit;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectHandlers()
{
    connect(m_ui->rgModel, &RadioGroup::itemIndexChanged, this, &MainWindow::updateFrequencyList);
    // Typed text is never rewritten: a field whose text is no value is marked.
    for (QComboBox *box : {m_ui->cbBaud, m_ui->cbData, m_ui->cbBaudN, m_ui->cbDataN, m_ui->cbFreq})
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { markField(box); });
    // A list opens at the entry the field shows.
    for (QComboBox *box : findChildren<QComboBox *>())
        connect(box, &QComboBox::editTextChanged, this, [box](const QString &text) {
            if (const int row = box->findText(text); row >= 0 && row != box->currentIndex())
                box->setCurrentIndex(row);
        });
    connect(m_ui->edAddr, &QLineEdit::textChanged, this, [this] { markField(m_ui->edAddr); });
    connect(m_ui->cbPort, &QComboBox::currentTextChanged, this, &MainWindow::updatePortToolTip);
    connect(m_ui->btRead, &QPushButton::clicked, this, &MainWindow::read);
    connect(m_ui->btWrite, &QPushButton::clicked, this, &MainWindow::write);
    connect(m_ui->btExit, &QPushButton::clicked, this, &MainWindow::exitOrStop);
}

void MainWindow::keepWholeOnScreen()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    // Before the window is first shown its frame is not known; the style's title bar and frame
    // stand in.
    const int titleHeight
        = std::max(geometry().top() - frameGeometry().top(),
                   style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    QSize frameSize = frameGeometry().size();
    if (frameGeometry() == geometry()) {
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        frameSize += QSize(2 * border, titleHeight + border);
    }
    const QPoint shown = WindowPlacement::wholeOnScreen({pos(), frameSize, titleHeight},
                                                        QPoint(DesignLeft, DesignTop), areas,
                                                        primary->availableGeometry());
    if (shown != pos())
        move(shown);
}

std::optional<DeviceModel::Model> MainWindow::model() const
{
    const int index = m_ui->rgModel->itemIndex();
    if (index < 0 || index >= int(DeviceModel::Models.size()))
        return std::nullopt;
    return DeviceModel::Models[index];
}

DeviceModel::Band MainWindow::band() const
{
    // With no model chosen the frequencies are those of the 915 band.
    return DeviceModel::bandOf(model().value_or(DeviceModel::Model::Kelvo915));
}

void MainWindow::updateFrequencyList()
{
    // The device knows a frequency by its channel: a frequency of the old band keeps its
    // channel in the new one.
    const std::optional<int> channel
        = ValueText::frequency(m_ui->cbFreq->currentText(), m_listedBand).value;
    m_listedBand = band();
    const QStringList frequencies = m_listedBand.frequencyTexts();
    m_ui->cbFreq->clear();
    m_ui->cbFreq->addItems(frequencies);
    m_ui->cbFreq->setEditText(channel ? frequencies[*channel] : frequencies.first());
    if (const std::optional<DeviceModel::Model> chosen = model())
        m_fieldTips[m_ui->cbFreq]
            = tr("Radio frequency for the device, in MHz: %1 to %2 for the %3")
                  .arg(frequencies.first(), frequencies.last(), DeviceModel::modelName(*chosen));
    else
        m_fieldTips[m_ui->cbFreq] = tr("Radio frequency for the device, in MHz: %1 to %2")
                                        .arg(frequencies.first(), frequencies.last());
    markField(m_ui->cbFreq);
}

ValueText::Problem MainWindow::problemOf(const QWidget *field) const
{
    const QString text = fieldText(field);
    if (field == m_ui->cbBaud || field == m_ui->cbBaudN)
        return ValueText::speed(text).problem;
    if (field == m_ui->cbData || field == m_ui->cbDataN)
        return ValueText::format(text).problem;
    if (field == m_ui->edAddr)
        return ValueText::address(text).problem;
    if (field == m_ui->cbFreq)
        return ValueText::frequency(text, band()).problem;
    return ValueText::Problem::None;
}

QString MainWindow::problemText(const QWidget *field, ValueText::Problem problem) const
{
    using ValueText::Problem;
    const QString text = fieldText(field);
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Empty:
        return tr("The field is empty.");
    case Problem::NotASpeed:
        return tr("\"%1\" is not one of %2.")
            .arg(text, EngineText::list(DeviceModel::speedTexts()));
    case Problem::NotAFormat:
        return tr("\"%1\" is not one of %2.")
            .arg(text, EngineText::list(DeviceModel::formatTexts()));
    case Problem::NotAnAddress:
        return tr("\"%1\" is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x "
                  "(e.g. $1F or 0x1F).")
            .arg(text)
            .arg(DeviceModel::MaxAddress);
    case Problem::OutOfRange:
        return tr("\"%1\" is outside 0 to %2.").arg(text).arg(DeviceModel::MaxAddress);
    case Problem::NotInBand:
        return tr("\"%1\" is not one of %2.").arg(text, EngineText::bandRange(band()));
    case Problem::NotALine:
    case Problem::NotAChannel:
        break;
    }
    return {};
}

QString MainWindow::fieldText(const QWidget *field) const
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *box = qobject_cast<const QComboBox *>(field))
        return box->currentText();
    return {};
}

void MainWindow::markField(QWidget *field)
{
    const ValueText::Problem problem = problemOf(field);
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (auto *box = qobject_cast<QComboBox *>(field))
        edit = box->lineEdit();
    if (edit) {
        QPalette marked = edit->parentWidget() ? edit->parentWidget()->palette() : palette();
        if (problem != ValueText::Problem::None)
            marked.setColor(QPalette::Base, InvalidFieldBase);
        edit->setPalette(marked);
    }
    QString tip = m_fieldTips.value(field);
    if (problem != ValueText::Problem::None)
        tip += u'\n' + problemText(field, problem);
    field->setToolTip(tip);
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
    for (const QString &port : std::as_const(m_recentRemotePorts)) {
        box->addItem(port);
        const QString details = tr("device server, used before");
        box->setItemData(box->count() - 1, details, PortItemDelegate::DetailsRole);
        box->setItemData(box->count() - 1, details, Qt::ToolTipRole);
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
        lines << tr("%1: %2", "a port and what the system knows of it").arg(text, details);
    else if (cut)
        lines << text;
    lines << tr("Port the device is on now: %1, rfc2217://HOST:PORT or tcp://HOST:PORT")
                 .arg(localPortExamples());
    port->setToolTip(lines.join(u'\n'));
}

void MainWindow::describeFields()
{
    const QString speeds = EngineText::oneOf(DeviceModel::speedTexts());
    const QString formats = tr("8E1 (even parity) or 8N1 (no parity)");
    m_fieldTips[m_ui->cbBaud]
        = tr("Speed the device uses now: %1 baud (Read fills it in, Write sends at it)")
              .arg(speeds);
    m_fieldTips[m_ui->cbData] = tr("Data format the device uses now: %1").arg(formats);
    m_fieldTips[m_ui->cbBaudN] = tr("New speed for the device: %1 baud").arg(speeds);
    m_fieldTips[m_ui->cbDataN] = tr("New data format for the device: %1").arg(formats);
    m_fieldTips[m_ui->edAddr]
        = tr("Radio address for the device: 0 to %1 (hexadecimal with $ or 0x, e.g. $1F)")
              .arg(DeviceModel::MaxAddress);
    for (QWidget *field : std::initializer_list<QWidget *>{
             m_ui->cbBaud, m_ui->cbData, m_ui->cbBaudN, m_ui->cbDataN, m_ui->edAddr})
        markField(field);
    m_ui->rgModel->setToolTip(tr("The device's model; it sets the frequency list"));
    for (int i = 0; i < int(DeviceModel::Models.size()); ++i) {
        const DeviceModel::Model shown = DeviceModel::Models[i];
        const QStringList frequencies = DeviceModel::bandOf(shown).frequencyTexts();
        m_ui->rgModel->button(i)->setToolTip(
            tr("%1: %2 to %3 MHz")
                .arg(DeviceModel::modelName(shown), frequencies.first(), frequencies.last()));
    }
    m_ui->btRead->setToolTip(tr(
        "Find the device on the port, trying each speed and data format, and show its settings"));
    m_ui->btWrite->setToolTip(
        tr("Send the new settings under Current Parm., then read them back to check them"));
    updatePortToolTip();
}

std::optional<LineSettings> MainWindow::currentLine() const
{
    const std::optional<int> speed = ValueText::speed(m_ui->cbBaud->currentText()).value;
    const std::optional<DeviceModel::Format> format
        = ValueText::format(m_ui->cbData->currentText()).value;
    if (!speed || !format)
        return std::nullopt;
    return LineSettings{*speed, *format};
}

void MainWindow::setCurrentLine(const LineSettings &line)
{
    m_ui->cbBaud->setEditText(QString::number(line.baud));
    m_ui->cbData->setEditText(DeviceModel::formatText(line.format));
}

QStringList MainWindow::checkSettings(LineSettings *current, DeviceSettings *target) const
{
    using Field = ResultMessages::Field;
    const std::pair<const QWidget *, Field> fields[] = {
        {m_ui->cbBaud, Field::CurrentBaud}, {m_ui->cbData, Field::CurrentData},
        {m_ui->cbBaudN, Field::NewBaud},    {m_ui->cbDataN, Field::NewData},
        {m_ui->edAddr, Field::Address},     {m_ui->cbFreq, Field::Frequency},
    };
    QStringList problems;
    for (const auto &[field, name] : fields)
        if (const ValueText::Problem problem = problemOf(field);
            problem != ValueText::Problem::None)
            problems << ResultMessages::fieldProblem(name, fieldText(field), problem, band());
    if (!problems.isEmpty())
        return problems;

    *current = {*ValueText::speed(m_ui->cbBaud->currentText()).value,
                *ValueText::format(m_ui->cbData->currentText()).value};
    target->line = {*ValueText::speed(m_ui->cbBaudN->currentText()).value,
                    *ValueText::format(m_ui->cbDataN->currentText()).value};
    target->address = *ValueText::address(m_ui->edAddr->text()).value;
    target->channel = *ValueText::frequency(m_ui->cbFreq->currentText(), band()).value;
    return {};
}

void MainWindow::showReply(const DeviceSettings &device)
{
    const QString speed = QString::number(device.line.baud);
    const QString format = DeviceModel::formatText(device.line.format);
    if (!m_lineFixed) {
        m_ui->cbBaud->setEditText(speed);
        m_ui->cbData->setEditText(format);
        m_ui->cbBaudN->setEditText(speed);
        m_ui->cbDataN->setEditText(format);
    }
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
    m_ui->pbScan->setAccessibleDescription(m_ui->pbScan->text());
    m_ui->pbScan->show();
    emit progressShown(m_ui->pbScan->text());
}

void MainWindow::hideProgress()
{
    m_ui->pbScan->hide();
}

void MainWindow::showExitAsStop(bool stop)
{
    QPushButton *button = m_ui->btExit;
    button->setText(stop ? tr("&Stop") : tr("&Exit"));
    // A screen reader hears the caption without its mnemonic.
    button->setAccessibleName(stop ? tr("Stop") : tr("Exit"));
    button->setToolTip(stop ? tr("Stop the operation; the port is released at once")
                            : tr("Close the program; the fields are kept for the next start"));
}

void MainWindow::exitOrStop()
{
    if (m_stoppable && m_worker) {
        m_worker->requestStop();
        return;
    }
    close();
}

void MainWindow::read()
{
    if (m_busy)
        return;
    const PortAddress port = PortAddress::parse(m_ui->cbPort->currentText());
    // The line settings the window shows are most likely the device's: they go first.
    const QList<LineSettings> candidates = DeviceModel::scanOrder(currentLine());
    const DeviceModel::Band readBand = band();
    m_lineFixed = port.kind == PortAddress::Kind::RawTcp;
    SessionWorker *worker = startOperation(port);
    connect(worker, &SessionWorker::attemptStarted, this,
            [this](int number, int count, const LineSettings &line) {
                showProgress(tr("Reading %1 (%2/%3)").arg(line.toString()).arg(number).arg(count),
                             number, count);
            });
    connect(worker, &SessionWorker::replyAccepted, this, &MainWindow::showReply);
    connect(worker, &SessionWorker::readFinished, this, [this, readBand](const ReadResult &result) {
        // The port is free already; the message only reports what was found.
        // A server that refused the connection is no port to offer again.
        if (result.portOpened)
            rememberRemotePort(result.port);
        workDone(ResultMessages::withLockNote(ResultMessages::forRead(result, readBand),
                                              result.removedLock));
    });
    runOperation(worker, [worker, candidates] { worker->read(candidates); });
}

void MainWindow::write()
{
    if (m_busy)
        return;
    LineSettings current;
    DeviceSettings target;
    if (const QStringList problems = checkSettings(&current, &target); !problems.isEmpty()) {
        // Nothing is opened or sent for text that is not a value of its field.
        messageDialog().showMessage(ResultMessages::forRefusedWrite(problems));
        return;
    }

    const PortAddress port = PortAddress::parse(m_ui->cbPort->currentText());
    SessionWorker *worker = startOperation(port);
    // A bar without a range shows no text: the write and the check are its two halves.
    showProgress(tr("Writing %1").arg(current.toString()), 0, WriteStages);
    connect(worker, &SessionWorker::attemptStarted, this,
            [this](int number, int, const LineSettings &line) {
                showProgress(tr("Checking %1 (%2)").arg(line.toString()).arg(number),
                             WriteStages - 1, WriteStages);
            });
    const DeviceModel::Band writtenBand = band();
    connect(worker, &SessionWorker::writeFinished, this,
            [this, writtenBand](const WriteResult &result) {
                if (result.check == WriteResult::Check::Matched)
                    showConfirmed(*result.readBack, result.lineFixed);
                if (result.portOpened)
                    rememberRemotePort(result.port);
                // A write stopped before its request went out says nothing, as a stopped read;
                // one stopped during its check says that the request went out unconfirmed.
                workDone(ResultMessages::withLockNote(ResultMessages::forWrite(result, writtenBand),
                                                      result.removedLock));
            });
    runOperation(worker, [worker, current, target] { worker->write(current, target); });
}

void MainWindow::showConfirmed(const DeviceSettings &device, bool lineFixed)
{
    // The fields show what the device confirmed, as it reads back ("$1f" becomes 31).
    m_lineFixed = lineFixed;
    showReply(device);
    if (!lineFixed)
        setCurrentLine(device.line);
}

void MainWindow::rememberRemotePort(const PortAddress &address)
{
    if (!address.isNetwork() || !address.isValid())
        return;
    m_recentRemotePorts.removeAll(address.text);
    m_recentRemotePorts.prepend(address.text);
    while (m_recentRemotePorts.size() > MaxRecentRemotePorts)
        m_recentRemotePorts.removeLast();
}

SessionWorker *MainWindow::startOperation(const PortAddress &port)
{
    m_busy = true;
    m_stoppable = true;
    for (QPushButton *button : {m_ui->btRead, m_ui->btWrite})
        button->setEnabled(false);
    showExitAsStop(true);
    // The pointer still points: Stop is to be pressed while the operation runs.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_waitCursor = true;

    // The worker is the window's; it goes once its work on the engine's thread has returned,
    // and nobody waits for that.
    auto *worker = new SessionWorker(port, this);
    m_worker = worker;
    return worker;
}

void MainWindow::runOperation(SessionWorker *worker, std::function<void()> work)
{
    m_jobThreads.start([worker, work = std::move(work)] {
        work();
        // After the worker's last signal, on the window's thread.
        QMetaObject::invokeMethod(
            worker, [worker] { delete worker; }, Qt::QueuedConnection);
    });
}

void MainWindow::workDone(const QString &message)
{
    hideProgress();
    m_stoppable = false;
    showExitAsStop(false);
    if (m_waitCursor) {
        m_waitCursor = false;
        QApplication::restoreOverrideCursor();
    }
    // The worker is on its way out: nothing is left to stop.
    m_worker = nullptr;
    if (message.isEmpty() || m_closePending)
        finishOperation();
    else
        showMessage(message);
}

void MainWindow::showMessage(const QString &text)
{
    for (QPushButton *button : {m_ui->btRead, m_ui->btWrite, m_ui->btExit})
        button->setEnabled(false);
    // Shown without an event loop of its own: the window's thread goes on with its events.
    m_operationMessageShown = true;
    messageDialog().present(text);
}

void MainWindow::finishOperation()
{
    for (QPushButton *button : {m_ui->btRead, m_ui->btWrite, m_ui->btExit})
        button->setEnabled(true);
    m_busy = false;
    emit operationFinished();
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
            if (m_stoppable && m_worker)
                m_worker->requestStop();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto *button = qobject_cast<QPushButton *>(widget))
                button->click();
            else
                m_ui->btRead->click();
            return true;
        }
    } else if (event->type() == QEvent::Shortcut && watched == m_ui->btExit && m_stoppable) {
        // Alt+S stops at once, without the button's animated press first.
        exitOrStop();
        return true;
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
    if (m_stoppable) {
        m_closePending = true;
        if (m_worker)
            m_worker->requestStop();
        event->ignore();
        return;
    }
    // A message still on screen only reports; it goes with the window.
    if (m_messageDialog && m_messageDialog->isVisible())
        m_messageDialog->done(MessageDialog::ClosedResult);
    saveSession();
    event->accept();
}
