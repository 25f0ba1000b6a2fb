#include "SessionStore.h"

#include "IniFile.h"
#include "OstrelApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

const QString leftProperty = QStringLiteral("Left");
const QString topProperty = QStringLiteral("Top");
const QString textProperty = QStringLiteral("Text");
constexpr QChar entrySeparator = u';';
constexpr QChar componentSeparator = u'.';
constexpr QChar keySeparator = u'_';

void showCritical(const QString &message)
{
    QMessageBox::critical(QApplication::activeWindow(), OstrelApplication::title(), message);
}

SessionStore::ErrorReporter &errorReporter()
{
    static SessionStore::ErrorReporter reporter = showCritical;
    return reporter;
}

// The Qt property behind a stored property name: "ItemIndex" is "itemIndex", and the text of
// a combo box is the text in its edit field.
QByteArray qtPropertyName(const QWidget *component, const QString &property)
{
    if (property == textProperty && qobject_cast<const QComboBox *>(component))
        return QByteArrayLiteral("currentText");
    QString name = property;
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name.toLatin1();
}

// An int or a QString; invalid when the component has no such property of either type.
QVariant currentValue(const QWidget *component, const QString &property)
{
    // The position of a window is that of its frame, as move() takes it.
    if (property == leftProperty)
        return component->x();
    if (property == topProperty)
        return component->y();
    const QVariant value = component->property(qtPropertyName(component, property));
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::QString)
        return value;
    return {};
}

void applyValue(QWidget *component, const QString &property, const QVariant &value)
{
    if (property == leftProperty)
        component->move(value.toInt(), component->y());
    else if (property == topProperty)
        component->move(component->x(), value.toInt());
    else
        component->setProperty(qtPropertyName(component, property), value);
}

// The content of an existing file; nothing, and the reason, when it cannot be read.
std::optional<QByteArray> readSettingsFile(const QString &fileName, QString &reason)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return std::nullopt;
    }
    const QString tooLarge
        = SessionStore::tr("The file is larger than %1 bytes.").arg(SessionStore::MaxFileSize);
    if (file.size() > SessionStore::MaxFileSize) {
        reason = tooLarge;
        return std::nullopt;
    }
    // A device or pipe reports no size; its reading stops after the limit.
    const QByteArray data
        = file.isSequential() ? file.read(SessionStore::MaxFileSize + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return std::nullopt;
    }
    if (data.size() > SessionStore::MaxFileSize) {
        reason = tooLarge;
        return std::nullopt;
    }
    return data;
}

} // namespace

SessionStore::SessionStore(QWidget *form, const QString &fileName, const QString &section,
                           const QString &properties)
    : QObject(form)
    , m_form(form)
    , m_fileName(fileName)
    , m_section(section)
    , m_properties(properties)
{ }

SessionStore::ErrorReporter SessionStore::setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(errorReporter(), std::move(reporter));
}

void SessionStore::report(const QString &message) const
{
    if (errorReporter())
        errorReporter()(message);
}

std::optional<QByteArray> SessionStore::readOrReport() const
{
    QString reason;
    std::optional<QByteArray> data = readSettingsFile(m_fileName, reason);
    if (!data)
        report(tr("The settings file %1 cannot be read:\n%2")
                   .arg(QDir::toNativeSeparators(m_fileName), reason));
    return data;
}

QList<SessionStore::SessionValue> SessionStore::sessionValues() const
{
    QList<SessionValue> values;
    for (const QString &entry : m_properties.split(entrySeparator, Qt::SkipEmptyParts)) {
        const QString trimmed = entry.trimmed();
        const qsizetype dot = trimmed.lastIndexOf(componentSeparator);
        QWidget *component = m_form;
        if (dot >= 0)
            component = m_form->findChild<QWidget *>(trimmed.first(dot));
        const QString property = trimmed.sliced(dot + 1);
        // An entry naming no component or no usable property is left out.
        if (!component || !currentValue(component, property).isValid())
            continue;
        values.append({component->objectName() + keySeparator + property, component, property});
    }
    return values;
}

void SessionStore::restore()
{
    m_fileUnreadable = false;
    if (!QFileInfo::exists(m_fileName))
        return;
    const std::optional<QByteArray> data = readOrReport();
    if (!data) {
        m_fileUnreadable = true;
        return;
    }

    const IniFile ini = IniFile::parse(*data);
    for (const SessionValue &entry : sessionValues()) {
        const QVariant current = currentValue(entry.component, entry.property);
        const QVariant stored = current.typeId() == QMetaType::Int
            ? QVariant(ini.readInteger(m_section, entry.key, current.toInt()))
            : QVariant(ini.readString(m_section, entry.key, current.toString()));
        // A value the property rejects (an item index outside the list) is dropped by the
        // property itself.
        if (stored != current)
            applyValue(entry.component, entry.property, stored);
    }
}

bool SessionStore::save()
{
    // Writing would replace the sections of that file that could not be read.
    if (m_fileUnreadable)
        return false;

    IniFile ini;
    if (QFileInfo::exists(m_fileName)) {
        const std::optional<QByteArray> data = readOrReport();
        if (!data)
            return false;
        ini = IniFile::parse(*data);
    }
    for (const SessionValue &entry : sessionValues()) {
        const QVariant current = currentValue(entry.component, entry.property);
        if (current.typeId() == QMetaType::Int)
            ini.writeInteger(m_section, entry.key, current.toInt());
        else
            ini.writeString(m_section, entry.key, current.toString());
    }

    // The previous file stays whole until the new content is complete on disk. A configuration
    // folder is made on the first save.
    const QByteArray content = ini.serialize();
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile file(m_fileName);
    QString reason;
    bool saved = false;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (file.write(content) != content.size()) {
        reason = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    } else {
        saved = true;
    }
    if (!saved) {
        report(tr("The settings cannot be saved to the file %1:\n%2")
                   .arg(QDir::toNativeSeparators(m_fileName), reason));
    }
    return saved;
}
