#include "app/SettingsLocation.h"

#include "utils/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString ConfigFileName = QStringLiteral("ostrel-programmer.ini");

// Folders the package manager owns: nothing but the package may be written there, whoever
// could (root can write anywhere, and a file left there would outlive the package).
bool isSystemFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    // Programs installed for everyone live under Program Files, which may be writable (an
    // administrator, an older system, Wine) and is still no place for one user's settings.
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(folder)) + u'/';
    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString programFiles = qEnvironmentVariable(variable);
        if (!programFiles.isEmpty()
            && cleaned.startsWith(QDir::cleanPath(QDir::fromNativeSeparators(programFiles)) + u'/',
                                  Qt::CaseInsensitive))
            return true;
    }
    return false;
#else
    return folder.startsWith(QStringLiteral("/usr/")) || folder == QStringLiteral("/bin")
        || folder == QStringLiteral("/sbin");
#endif
}

} // namespace

QString settingsFilePath(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString folder = program.absolutePath();
    const QString beside = withExtension(program.absoluteFilePath(), QStringLiteral(".ini"));
    // A portable folder made read-only still holds its settings: they are read from there, and
    // saving says why they cannot be kept, rather than starting over elsewhere unasked.
    if (!isSystemFolder(folder)
        && (QFileInfo(folder).isWritable() || QFileInfo(beside).isSymLink()
            || QFileInfo::exists(beside)))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/'
        + ConfigFileName;
}
