// Qt's file dialog in Traditional Chinese, as the provisioning window opens it: a file's size
// and time in words a reader in Taiwan reads ("116 位元組", "2027/1/4 下午6:24"), where Qt's own
// locale data gives "116 byte" and a literal "B" for the day period.

#include "app/FileDialog.h"
#include "app/OstrelApplication.h"
#include "utils/Language.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

TEST(FileDialogInChinese, SizeAndTimeInOurWords)
{
    const QString language = Language::choose().language;
    ASSERT_EQ(language, "zh_TW");
    ASSERT_TRUE(Language::install(language, {QStringLiteral("engine"), QStringLiteral("window")})
                    .isEmpty());
    OstrelApplication::useFontsFor(language);

    QTemporaryDir folder;
    QFile plan(folder.filePath(QStringLiteral("batch1.csv")));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write(QByteArray(116, 'x'));
    plan.close();
    // An afternoon: the day period shows.
    const QDateTime afternoon(QDate(2027, 1, 4), QTime(18, 24));
    ASSERT_TRUE(plan.open(QIODevice::ReadWrite));
    ASSERT_TRUE(plan.setFileTime(afternoon, QFileDevice::FileModificationTime));
    plan.close();

    QFileDialog dialog(nullptr, QStringLiteral("Open plan"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileListText(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    auto *files = dialog.findChild<QFileSystemModel *>();
    ASSERT_TRUE(files);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.show();

    const auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(view && view->model());
    const auto findPlan = [view] {
        const QAbstractItemModel *shown = view->model();
        for (int i = 0; i < shown->rowCount(view->rootIndex()); ++i)
            if (shown->index(i, 0, view->rootIndex()).data() == QStringLiteral("batch1.csv"))
                return shown->index(i, 0, view->rootIndex());
        return QModelIndex();
    };
    // The list fills in as the model reads the folder.
    QModelIndex row = findPlan();
    while (!row.isValid() && loaded.wait(10000))
        row = findPlan();
    ASSERT_TRUE(row.isValid());
    const QString size = row.siblingAtColumn(1).data().toString();
    const QString time = row.siblingAtColumn(3).data().toString();
    EXPECT_EQ(size, QStringLiteral("116 位元組"));
    EXPECT_FALSE(time.contains(u'B')) << time.toStdString();
    EXPECT_TRUE(time.contains(QStringLiteral("下午")) && time.contains(QStringLiteral("6:24")))
        << time.toStdString();
    EXPECT_TRUE(time.startsWith(QStringLiteral("2027/1/4"))) << time.toStdString();
}

} // namespace
