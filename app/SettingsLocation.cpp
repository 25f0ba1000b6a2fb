#include "SettingsLocation.h"

#include "FileNames.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString ConfigFileName = QStringLiteral("ostrel-programmer.ini");
} // namespace

QString settingsFilePath(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString beside = withExtension(program.absoluteFilePath(), QStringLiteral(".ini"));
    const QFileInfo folder(program.absolutePath());
    // A settings file already there that can be written keeps working even where new files
    // cannot be made.
    if (folder.isWritable() || QFileInfo(beside).isWritable())
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/'
        + ConfigFileName;
}
