#include "utils/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace ProgramModule {

QFunctionPointer resolve(const QString &name, const char *entry, QString *problem)
{
    if (!QCoreApplication::instance()) {
        *problem = QStringLiteral("the program has no folder to find it in");
        return nullptr;
    }
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QStringList errors;
    for (const QString &folder : {QStringLiteral("."), InstalledFolder}) {
        // Never unloaded: what the module makes runs its code until the program ends.
        QLibrary library(QDir::cleanPath(programFolder.filePath(folder + u'/' + name)));
        if (const QFunctionPointer found = library.resolve(entry))
            return found;
        errors << library.errorString();
    }
    *problem = errors.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace ProgramModule
