// The settings file on Windows: no devices or pipes among ordinary paths; a link or a folder at
// the path is still neither followed nor written, and QSaveFile replaces the file only once the
// new one is whole.
#include "app/SettingsFile.h"

#include "app/SettingsFile_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SettingsFile {

using namespace Detail;

namespace {

QString notAFileAt(const QFileInfo &info)
{
    if (info.isSymLink() || info.isJunction())
        return Detail::notAFile(NotAFile::Link);
    if (info.isDir())
        return Detail::notAFile(NotAFile::Folder);
    return Detail::notAFile(NotAFile::Other);
}

} // namespace

Content read(const QString &path)
{
    Content content;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return content;
    const auto refuse = [&content](const QString &reason) {
        content.status = Content::Status::Refused;
        content.data.clear();
        content.reason = reason;
        return content;
    };
    if (info.isSymLink() || info.isJunction() || !info.isFile())
        return refuse(notAFileAt(info));
    if (info.size() > MaxSize)
        return refuse(tooLarge());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(unreadable(file.errorString()));
    }
    // One byte more than the limit tells a file that grew past it since it was looked at.
    content.data = file.read(MaxSize + 1);
    if (content.data.size() > MaxSize)
        return refuse(tooLarge());
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    content.status = Content::Status::Read;
    return content;
}

namespace Detail {

bool replaceFile(const QString &path, const QByteArray &data, QString &why)
{
    const auto fail = [&why](const QString &text) {
        why = text;
        return false;
    };
    const QFileInfo info(path);
    const bool exists = info.exists() || info.isSymLink();
    if (exists && (info.isSymLink() || info.isJunction() || !info.isFile()))
        return fail(notAFileAt(info));
    if (exists && !info.isWritable())
        return fail(readOnly());

    QSaveFile file(path);
    // Never written in place: a failed save must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(folderNotWritable(info.absolutePath(), file.errorString()));
    if (file.write(data) != data.size() || !file.commit()) {
        why = file.errorString();
        file.cancelWriting();
        return fail(keptWhole(why));
    }
    return true;
}

} // namespace Detail

} // namespace SettingsFile
