/*
 * Runs a modal open or save dialog and rewords two columns of its file list. openFileName() and
 * saveFileName() differ only in the modes they set; chosen() puts the proxy in front of the
 * dialog's model, runs the dialog and returns the path. Meanwhile the list draws its texts through
 * FileListText::data(), which words size and time from the file's own information and leaves the
 * rest to the base class.
 */
#include "app/FileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// The columns of the dialog's file list.
constexpr int SizeColumn = 1;
constexpr int TimeColumn = 3;
constexpr qint64 BytesPerKilobyte = 1024;

} // namespace

namespace FileDialog {

namespace {

QString chosen(QFileDialog &dialog)
{
    // The dialog is the proxy's parent and deletes it. The proxy has to be in place before exec()
    // shows the list.
    dialog.setProxyModel(new FileListText(&dialog));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                     const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return chosen(dialog);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                     const QString &filter)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosen(dialog);
}

} // namespace FileDialog

QVariant FileListText::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files
        || (index.column() != SizeColumn && index.column() != TimeColumn))
        return QIdentityProxyModel::data(index, role);
    // The index belongs to the proxy, while fileInfo() takes one of the source model.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (index.column() == TimeColumn)
        return time(info.lastModified());
    return info.isDir() ? QString() : size(info.size());
}

QString FileListText::size(qint64 bytes)
{
    // Below 1024 the cast to int loses nothing: 1023 is still counted in bytes with its plural
    // form, 1024 goes to the locale.
    if (bytes < BytesPerKilobyte)
        return tr("%n byte(s)", "the size of a file", int(bytes));
    return QLocale().formattedDataSize(bytes);
}

QString FileListText::time(const QDateTime &time)
{
    const QLocale locale;
    QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    // The flexible day period, which Qt does not know, is the morning or afternoon it knows.
    format.replace(u'B', QStringLiteral("AP"));
    return locale.toString(time, format);
}
