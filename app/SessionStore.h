#pragma once

#include "app/SettingsFile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <variant>

// Saves and restores a window's values in one section of an INI file. The window names its
// keys in a table, each with the functions that read the value from it and write it back, so
// the store needs to know nothing of the window's parts.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    // Tells the user about a settings file that cannot be read or written.
    using ErrorReporter = std::function<void(const QString &message)>;

    static constexpr qint64 MaxFileSize = SettingsFile::MaxSize;

    struct IntegerValue
    {
        std::function<int32_t()> read;
        std::function<void(int32_t)> write;
    };
    struct TextValue
    {
        std::function<QString()> read;
        std::function<void(const QString &)> write;
    };
    struct Key
    {
        QString name;
        std::variant<IntegerValue, TextValue> value;
        // An empty text is not written: a key added later stays out of the files of those who
        // never use it.
        bool skipWhenEmpty = false;
    };

    // The keys are restored and saved in the table's order.
    SessionStore(QObject *owner, const QString &fileName, const QString &section, QList<Key> keys);

    QString fileName() const { return m_fileName; }

    // Applies the saved values; without a file nothing changes. A file that cannot be read (or
    // is not a file of our own) is reported and is then never written by save().
    void restore();
    // Writes the values; returns false when they are not in the file afterwards: the file
    // could not be read or written (the user was told once) or was left alone after a failed
    // restore().
    bool save();

    // Replaces the reporter of all storages (standard error and a critical message box by
    // default) and returns the previous one, so that tests can record the messages instead.
    static ErrorReporter setErrorReporter(ErrorReporter reporter);

private:
    void report(const QString &message) const;
    // The file's content (empty when there is none); nothing, after telling the user why,
    // when it cannot be read.
    std::optional<QByteArray> readOrReport() const;

    QString m_fileName;
    QString m_section;
    QList<Key> m_keys;
    bool m_fileUnreadable = false;
};
