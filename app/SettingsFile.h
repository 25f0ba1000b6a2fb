#pragma once

#include "utils/RegularFile.h"

#include <QByteArray>
#include <QString>

// The settings file on disk. It is only ever a regular file of our own: a link is not followed,
// and a pipe, device or folder at its path is neither opened for reading nor written, so
// nothing outside the file is read or changed through it. Reading and writing share one size
// limit, so a file that is saved can always be read back.
namespace SettingsFile {

// A settings file is a few hundred bytes; anything beyond this is not one.
constexpr qint64 MaxSize = 1024 * 1024;

// The file's content; Missing when nothing is at path.
RegularFile::Content read(const QString &path);

// Replaces the file at path by data, or creates it (and its folder). The previous file stays
// whole until the new content is complete on disk, and a failed write never replaces it. An
// existing file keeps its permissions and owner; a read-only one is left as it is. None when
// data was saved.
RegularFile::Problem write(const QString &path, const QByteArray &data);

// Why the file could not be read, and what to do about it.
QString readRefusal(const RegularFile::Problem &problem);
// Why the settings could not be saved, and what to do about it.
QString saveRefusal(const RegularFile::Problem &problem);

} // namespace SettingsFile
