/*
 * Reads and replaces the settings file within a size limit, and words the reasons when that fails.
 * read() and write() hand back a RegularFile::Problem and show nothing themselves; the caller
 * passes it to readRefusal() or saveRefusal() for the text. saveRefusal() changes one answer and
 * leaves the rest to readRefusal(), which therefore also words problems that belong to a save. The
 * texts name their translation context by hand, as free functions have no tr() of their own.
 */
#include "app/SettingsFile.h"

#include "utils/FileMessages.h"
#include "utils/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The words for why the settings file cannot be read or written, with what to do about it: the
// user meets them in a box at the start or the close of the window.
namespace SettingsFile {

namespace {

using Kind = RegularFile::Problem::Kind;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// For a file found too large on reading: none of it is used, so the advice is to remove it.
QString tooLarge()
{
    return QCoreApplication::translate("SettingsFile",
                                       "The file is larger than %1 bytes, which no settings file "
                                       "is. Remove it, and the window starts with its first "
                                       "values.")
        .arg(MaxSize);
}

// For a save that would pass the limit: the file on disk has not been touched, so trimming it is
// offered as well as deleting it.
QString tooLargeToSave()
{
    return QCoreApplication::translate("SettingsFile",
                                       "The settings would make the file larger than %1 bytes, "
                                       "more than it can be read back. Remove the sections of "
                                       "other programs from it, or delete it.")
        .arg(MaxSize);
}

// What it is and what to do.
QString notAFile(Kind what)
{
    switch (what) {
    case Kind::SymbolicLink:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a symbolic link, which is not followed. "
                                           "Nothing is read from it or written to it; remove it "
                                           "to keep the settings there.");
    case Kind::Folder:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a folder (directory), not a file. Nothing is "
                                           "read from it or written to it; remove it to keep the "
                                           "settings there.");
    case Kind::Pipe:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a named pipe, not a file. Nothing is read from "
                                           "it or written to it; remove it to keep the settings "
                                           "there.");
    case Kind::Device:
        return QCoreApplication::translate("SettingsFile",
                                           "It is a device, not a file. Nothing is read from it "
                                           "or written to it; remove it to keep the settings "
                                           "there.");
    // Kinds without words of their own go on to the general text below.
    default:
        break;
    }
    return QCoreApplication::translate("SettingsFile",
                                       "It is not a regular file. Nothing is read from it or "
                                       "written to it; remove it to keep the settings there.");
}

// folder is the one write() tried to make, worked out again from the problem's path.
QString folderMissing(const QString &folder)
{
    return QCoreApplication::translate("SettingsFile",
                                       "The folder %1 cannot be made. Check that your home "
                                       "folder exists and that you can write to it.")
        .arg(shown(folder));
}

} // namespace

// MaxSize limits what is accepted, and a symbolic link comes back as a problem instead of being
// followed.
RegularFile::Content read(const QString &path)
{
    return RegularFile::read(path, MaxSize, RegularFile::Links::Refused);
}

// The size is checked first, so an oversized save leaves no new folder behind, and the folder has
// to exist before replace() can put a file in it. Data of exactly MaxSize bytes passes; one byte
// more is refused.
RegularFile::Problem write(const QString &path, const QByteArray &data)
{
    if (data.size() > MaxSize)
        return RegularFile::Problem::tooLarge(path, MaxSize);
    // For "/home/user/app/x.ini" this is "/home/user/app"; a relative path is completed from the
    // working directory.
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath() makes missing parent folders as well. The problem carries the file's path, not the
    // folder's, because readRefusal() takes the folder from it.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return RegularFile::Problem::of(Kind::NoFolder, path);
    return RegularFile::replace(path, data);
}

// Answers in order: things that are no regular file, then the kinds with advice suited to a
// settings file, then the general words of FileMessages. Where a text begins with systemReason, it
// supplies the full stop and the advice after it, so the reason is expected without one.
QString readRefusal(const RegularFile::Problem &problem)
{
    const QString folder = QFileInfo(problem.path).absolutePath();
    if (problem.isNotAFile())
        return notAFile(problem.kind);
    switch (problem.kind) {
    case Kind::TooLarge:
        return tooLarge();
    case Kind::ReadOnly:
        return QCoreApplication::translate("SettingsFile",
                                           "The file is read-only, so it keeps its earlier "
                                           "settings. Give yourself the right to write it to "
                                           "keep them.");
    case Kind::ReadFailed:
        // The last argument is a note for translators, who would otherwise see a sentence starting
        // with a bare "%1"; the user never sees it. It is part of what the translation is looked
        // up by, so a change to it has to reach the translation files too.
        return QCoreApplication::translate("SettingsFile",
                                           "%1. Give yourself the right to read it, or remove it.",
                                           "after the system's words for why a file cannot be "
                                           "read")
            .arg(problem.systemReason);
    case Kind::WriteFailed:
        return QCoreApplication::translate("SettingsFile",
                                           "%1. The file is kept whole with its earlier "
                                           "settings; make room on the disk (or raise the file "
                                           "size limit) for the settings to be kept next time.",
                                           "after the system's words for why a save failed")
            .arg(problem.systemReason);
    // Both markers are filled in one call, so a "%2" within the folder's name is left as it is.
    case Kind::FolderNotWritable:
        return QCoreApplication::translate("SettingsFile",
                                           "The folder %1 cannot be written (%2), so the settings "
                                           "cannot be kept there. Make the folder writable, or "
                                           "start a copy of the program from a folder you can "
                                           "write.")
            .arg(shown(folder), problem.systemReason);
    case Kind::NoFolder:
        return folderMissing(folder);
    default:
        break;
    }
    return FileMessages::problem(problem);
}

QString saveRefusal(const RegularFile::Problem &problem)
{
    // Only what is saved can pass the limit: a file that was read is within it.
    if (problem.kind == Kind::TooLarge)
        return tooLargeToSave();
    return readRefusal(problem);
}

} // namespace SettingsFile
