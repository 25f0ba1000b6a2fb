#pragma once

#include <QByteArray>
#include <QString>

// The settings file on disk. It is only ever a regular file of our own: a link is not followed,
// and a pipe, device or folder at its path is neither opened for reading nor written, so
// nothing outside the file is read or changed through it. Reading and writing share one size
// limit, so a file that is saved can always be read back.
namespace SettingsFile {

// A settings file is a few hundred bytes; anything beyond this is not one.
constexpr qint64 MaxSize = 1024 * 1024;

struct Content
{
    enum class Status : quint8 { Read, Missing, Refused };
    Status status = Status::Missing;
    QByteArray data;
    // Why it was refused, and what to do about it.
    QString reason;
};

// The file's content; Missing when nothing is at path.
Content read(const QString &path);

// Replaces the file at path by data, or creates it (and its folder). The previous file stays
// whole until the new content is complete on disk, and a failed write never replaces it. An
// existing file keeps its permissions and owner; a read-only one is left as it is. False, with
// the reason and what to do, when data was not saved.
bool write(const QString &path, const QByteArray &data, QString *reason);

} // namespace SettingsFile
