#include "SettingsLocation.h"

#include "FileNames.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString ConfigFileName = QStringLiteral("ostrel-programmer.ini");

// Folders the package manager owns: nothing but the package may be written there, whoever
// could (root can write anywhere, and a file left there would outlive the package).
bool isSystemFolder(const QString &folder)
{
    return folder.startsWith(QStringLiteral("/usr/")) || folder == QStringLiteral("/bin")
        || folder == QStringLiteral("/sbin");
}

} // namespace

QString settingsFilePath(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString folder = program.absolutePath();
    if (!isSystemFolder(folder) && QFileInfo(folder).isWritable())
        return withExtension(program.absoluteFilePath(), QStringLiteral(".ini"));
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/'
        + ConfigFileName;
}
