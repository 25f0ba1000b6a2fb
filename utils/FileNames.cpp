#include "utils/FileNames.h"

#include <algorithm>

QString withExtension(const QString &path, const QString &extension)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // With neither found both are -1, and the extension is appended.
    if (dot > slash)
        return path.left(dot) + extension;
    return path + extension;
}
