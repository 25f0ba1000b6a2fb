#include "app/SettingsFile.h"

#include "app/SettingsFile_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// What both systems share: the words for why the file cannot be read or written, and the
// save's first steps.
namespace SettingsFile {

namespace Detail {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString tooLarge()
{
    return QCoreApplication::translate("SettingsFile",
                                       "The file is larger than %1 bytes, which no settings file "
                                       "is. Remove it, and the window starts with its first "
                                       "values.")
        .arg(MaxSize);
}

QString tooLargeToSave()
{
    return QCoreApplication::translate("SettingsFile",
                                       "The settings would make the file larger than %1 bytes, "
                                       "more than it can be read back. Remove the sections of "
                                       "other programs from it, or delete it.")
        .arg(MaxSize);
}

QString notAFile(NotAFile what)
{
    switch (what) {
    case NotAFile::Link:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a symbolic link, which is not followed. "
                                           "Nothing is read from it or written to it; remove it "
                                           "to keep the settings there.");
    case NotAFile::Folder:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a folder (directory), not a file. Nothing is "
                                           "read from it or written to it; remove it to keep the "
                                           "settings there.");
    case NotAFile::Pipe:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a named pipe, not a file. Nothing is read from "
                                           "it or written to it; remove it to keep the settings "
                                           "there.");
    case NotAFile::Device:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a device, not a file. Nothing is read from it "
                                           "or written to it; remove it to keep the settings "
                                           "there.");
    case NotAFile::Other:
        break;
    }
    return QCoreApplication::translate("SettingsFile",
                                       "It is not a regular file. Nothing is read from it or "
                                       "written to it; remove it to keep the settings there.");
}

QString readOnly()
{
    return QCoreApplication::translate("SettingsFile",
                                       "The file is read-only, so it keeps its earlier settings. "
                                       "Give yourself the right to write it to keep them.");
}

QString unreadable(const QString &why)
{
    return QCoreApplication::translate("SettingsFile",
                                       "%1. Give yourself the right to read it, or remove it.",
                                       "after the system's words for why a file cannot be read")
        .arg(why);
}

QString keptWhole(const QString &why)
{
    return QCoreApplication::translate("SettingsFile",
                                       "%1. The file is kept whole with its earlier settings; "
                                       "make room on the disk (or raise the file size limit) for "
                                       "the settings to be kept next time.",
                                       "after the system's words for why a save failed")
        .arg(why);
}

QString folderNotWritable(const QString &folder, const QString &why)
{
    return QCoreApplication::translate("SettingsFile",
                                       "The folder %1 cannot be written (%2), so the settings "
                                       "cannot be kept there. Make the folder writable, or start "
                                       "a copy of the program from a folder you can write.")
        .arg(shown(folder), why);
}

} // namespace Detail

namespace {

bool makeFolderFor(const QString &path, QString &reason)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    reason = QCoreApplication::translate("SettingsFile",
                                         "The folder %1 cannot be made. Check that your home "
                                         "folder exists and that you can write to it.")
                 .arg(Detail::shown(folder));
    return false;
}

} // namespace

bool write(const QString &path, const QByteArray &data, QString *reason)
{
    QString why;
    bool saved = false;
    if (data.size() > MaxSize)
        why = Detail::tooLargeToSave();
    else if (makeFolderFor(path, why))
        saved = Detail::replaceFile(path, data, why);
    if (!saved && reason)
        *reason = why;
    return saved;
}

} // namespace SettingsFile
