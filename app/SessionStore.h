#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Saves and restores named properties of a form and its components in one section of an
// INI file.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    // Tells the user about a settings file that cannot be read or written.
    using ErrorReporter = std::function<void(const QString &message)>;

    // A settings file is a few hundred bytes; anything beyond this is not one.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // properties reads "Left;Top;cbPort.Text;...": an entry without a component part belongs
    // to the form itself; the key of an entry is the component's object name, "_", the property.
    SessionStore(QWidget *form, const QString &fileName, const QString &section,
                 const QString &properties);

    QString fileName() const { return m_fileName; }

    // Applies the saved values; without a file nothing changes. A file that cannot be read is
    // reported and is then never overwritten by save().
    void restore();
    // Writes the entries; returns false when they are not in the file afterwards: the file
    // could not be read or written (the user was told) or was left alone after a failed restore().
    bool save();

    // Replaces the reporter of all storages (a critical message box by default) and returns the
    // previous one, so that tests can record the messages instead.
    static ErrorReporter setErrorReporter(ErrorReporter reporter);

private:
    struct SessionValue
    {
        QString key;
        QWidget *component = nullptr;
        QString property;
    };

    QList<SessionValue> sessionValues() const;
    void report(const QString &message) const;
    // The file's content; nothing, after telling the user why, when it cannot be read.
    std::optional<QByteArray> readOrReport() const;

    QWidget *m_form;
    QString m_fileName;
    QString m_section;
    QString m_properties;
    bool m_fileUnreadable = false;
};
