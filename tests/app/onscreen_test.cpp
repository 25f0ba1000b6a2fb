#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Run once per screen size and scale factor (see CMakeLists.txt): the window opens whole on the
// screen, at the design position when that holds it, else as near to it as it fits.
class OnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 1) << "the screen layout was not taken";
        if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty())
            ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(),
                             scale.toDouble());
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }

    QString settingsAt(QPoint position)
    {
        const QString path
            = dir.filePath(QStringLiteral("%1,%2.ini").arg(position.x()).arg(position.y()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Last]\r\nfmOstrelSetting_Left=" + QByteArray::number(position.x())
                   + "\r\nfmOstrelSetting_Top=" + QByteArray::number(position.y()) + "\r\n");
        return path;
    }

    // The window with room for a title bar above it, the frame it has once shown on a desktop.
    static QRect framed(const MainWindow &form)
    {
        return QRect(form.pos(), form.size()).adjusted(0, 0, 0, 20);
    }

    QTemporaryDir dir;
    QRect area;
};

TEST_F(OnScreen, WindowOpensWholeOnTheScreen)
{
    const QPoint design(MainWindow::DesignLeft, MainWindow::DesignTop);
    const QSize size(424, 349);
    const struct
    {
        const char *name;
        QString settings;
        // Where the window's top left corner may be, at least.
        QRect near;
    } rows[] = {
        {"no settings file: the design position or nearest to it",
         dir.filePath(QStringLiteral("absent.ini")),
         QRect(QPoint(std::min(design.x(), area.right() - size.width() - 40),
                      std::min(design.y(), area.bottom() - size.height() - 80)),
               design)},
        {"saved over the bottom right corner: pulled in just enough",
         settingsAt(area.bottomRight() - QPoint(100, 100)),
         QRect(area.bottomRight() - QPoint(size.width() + 40, size.height() + 80),
               area.bottomRight() - QPoint(size.width(), size.height()))},
        {"saved past the left edge: pulled right to it",
         settingsAt(QPoint(area.left() - 200, area.top() + 10)),
         QRect(QPoint(area.left(), area.top() + 10), QSize(20, 1))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow form(row.settings);
        form.show();
        EXPECT_TRUE(area.contains(framed(form)))
            << form.x() << "," << form.y() << " on " << area.width() << "x" << area.height();
        EXPECT_TRUE(row.near.normalized().contains(form.pos()))
            << form.x() << "," << form.y() << " on " << area.width() << "x" << area.height();
        if (area.contains(QRect(design, size).adjusted(-10, -40, 10, 10))
            && row.settings.contains("absent"))
            EXPECT_EQ(form.pos(), design);
    }
}

} // namespace
