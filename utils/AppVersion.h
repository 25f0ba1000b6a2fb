#pragma once

#include <QString>

// The program's version: the FileVersion compiled in ("4.5.2.0"), cut to fewer parts for show.
namespace AppVersion {

QString fileVersion();

// Cuts text at its last dot once for parts 3 or less, twice for 2 or less, three times for 1
// or less; a text without a dot left to cut becomes empty. The number of cuts depends on parts
// alone, not on how many parts the text has.
QString cut(const QString &version, int parts);

// The FileVersion cut to parts.
QString text(int parts);

} // namespace AppVersion
