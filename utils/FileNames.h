#pragma once

#include <QString>

// path with its extension replaced by extension (which includes its dot); a dot inside a folder
// name is not an extension, and a name without one gets extension appended.
QString withExtension(const QString &path, const QString &extension);
