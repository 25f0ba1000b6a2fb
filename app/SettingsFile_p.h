#pragma once

#include <QByteArray>
#include <QString>

// Inside the settings file's code: what its shared part (SettingsFile.cpp) and each system's part
// (SettingsFile_unix.cpp, SettingsFile_win.cpp) give each other.
namespace SettingsFile::Detail {

// What stands at the settings file's path when it is not a regular file.
enum class NotAFile { Link, Folder, Pipe, Device, Other };

QString shown(const QString &path);
QString tooLarge();
QString tooLargeToSave();
// What it is and what to do.
QString notAFile(NotAFile what);
QString readOnly();
// why: the system's words.
QString unreadable(const QString &why);
QString keptWhole(const QString &why);
QString folderNotWritable(const QString &folder, const QString &why);

// Replaces the file at path by data, its folder made; false with why. Each system's own way.
bool replaceFile(const QString &path, const QByteArray &data, QString &why);

} // namespace SettingsFile::Detail
