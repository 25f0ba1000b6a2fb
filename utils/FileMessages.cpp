#include "utils/FileMessages.h"

#include <QDir>
#include <QFileInfo>

QString FileMessages::problem(const RegularFile::Problem &problem)
{
    using Kind = RegularFile::Problem::Kind;
    const QString path = QDir::toNativeSeparators(problem.path);
    switch (problem.kind) {
    case Kind::None:
        return {};
    case Kind::Missing:
        return tr("%1 does not exist.").arg(path);
    case Kind::NoFolder:
        return tr("%1 cannot be made: its folder does not exist.").arg(path);
    case Kind::SymbolicLink:
        return tr("%1 is a symbolic link, which is not followed; nothing is read from it or "
                  "written to it.")
            .arg(path);
    case Kind::Folder:
        return tr("%1 is a folder, not a file.").arg(path);
    case Kind::Pipe:
        return tr("%1 is a named pipe, not a file; nothing is read from it or written to it.")
            .arg(path);
    case Kind::Device:
        return tr("%1 is a device, not a file; nothing is read from it or written to it.")
            .arg(path);
    case Kind::NotRegular:
        return tr("%1 is not a regular file; nothing is read from it or written to it.").arg(path);
    case Kind::TooLarge:
        return tr("%1 is too large: such a file may hold at most %2 bytes.")
            .arg(path, QString::number(problem.limit));
    case Kind::Exists:
        return tr("%1 already exists and is not overwritten; remove it or choose another name.")
            .arg(path);
    case Kind::InUse:
        return tr("%1 is in use by another run of the program, which appends to it.").arg(path);
    case Kind::ReadOnly:
        return tr("%1 is read-only and is left as it is.").arg(path);
    case Kind::FolderNotWritable:
        return tr("%1 cannot be made: its folder %2 cannot be written (%3).")
            .arg(path, QDir::toNativeSeparators(QFileInfo(problem.path).absolutePath()),
                 problem.systemReason);
    case Kind::ReadFailed:
        return tr("%1 cannot be read: %2.").arg(path, problem.systemReason);
    case Kind::WriteFailed:
        return tr("%1 cannot be written: %2.").arg(path, problem.systemReason);
    }
    return {};
}

QString FileMessages::traceIncomplete(const RegularFile::Problem &failure)
{
    return tr("the trace %1 is incomplete: %2")
        .arg(QDir::toNativeSeparators(failure.path), failure.systemReason);
}
