#pragma once

#include <QIdentityProxyModel>
#include <QString>

class QWidget;

// The file dialogs of the windows. Where the system has no dialog of its own and Qt's is shown,
// its list says a file's size and time in our words: Qt's locale data gives "116 byte" and a
// literal "B" for the day period of the time in zh_TW ("2027/1/4 B6:24").
namespace FileDialog {

// The plan or report to open; empty when the user cancels.
QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                     const QString &filter);
// Where to save; an existing file is confirmed first. Empty when the user cancels.
QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                     const QString &filter);

} // namespace FileDialog

// A file's size and modification time in the Qt dialog's list, as the program words them.
class FileListText : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override;

    // "116 bytes", "1.5 KB".
    static QString size(qint64 bytes);
    // The locale's short date and time, its day period ("B") worded as AM/PM.
    static QString time(const QDateTime &time);
};
