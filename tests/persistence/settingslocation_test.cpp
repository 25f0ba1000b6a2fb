/*
 * Checks which settings path settingsFilePath gives for a program's path, and that a MainWindow
 * handed that path keeps its position there across two runs. Each test works on two temporary
 * folders: one becomes XDG_CONFIG_HOME, the other holds the portable program folders. The variable
 * has to be set before settingsFilePath is asked, since configFile builds the expected path from
 * the same folder.
 */
#include "app/MainWindow.h"
#include "app/SettingsLocation.h"
#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

class SettingsLocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && portable.isValid());
        previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous); }

    QString configFile() const
    {
        return config.filePath(QStringLiteral("Ostrel-4.5 Programmer/ostrel-programmer.ini"));
    }

    QTemporaryDir config;
    QTemporaryDir portable;
    QByteArray previous;
};

TEST_F(SettingsLocationTest, BesideAPortableProgramOtherwiseInTheConfigurationFolder)
{
    const QString program = portable.filePath(QStringLiteral("bin/ostrel-programmer"));
    // Only the folder is made, not the program in it: the first row needs a folder that exists and
    // takes files, while "missing" in the last row is never made and so falls back.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
    const struct
    {
        QString program;
        QString settings;
    } rows[] = {
        {program, portable.filePath(QStringLiteral("bin/ostrel-programmer.ini"))},
        // Folders the package manager owns take no settings file, even from root.
        {QStringLiteral("/usr/bin/ostrel-programmer"), configFile()},
        {QStringLiteral("/usr/local/bin/ostrel-programmer"), configFile()},
        {QStringLiteral("/bin/ostrel-programmer"), configFile()},
        {portable.filePath(QStringLiteral("missing/ostrel-programmer")), configFile()},
    };
    for (const auto &row : rows)
        EXPECT_EQ(settingsFilePath(row.program), row.settings) << row.program;

    // Root may write to a folder whatever its permission bits say, so the fallback for a read-only
    // folder shows only for other users.
    if (::geteuid() != 0) {
        const QString readOnly = portable.filePath(QStringLiteral("read-only"));
        ASSERT_TRUE(QDir().mkpath(readOnly));
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_EQ(settingsFilePath(readOnly + QStringLiteral("/ostrel-programmer")), configFile());
        // A portable folder made read-only that holds its settings keeps to them.
        const QString held = portable.filePath(QStringLiteral("held"));
        ASSERT_TRUE(QDir().mkpath(held));
        // The temporary QFile closes at the end of the statement and leaves an empty file. This
        // has to come before the folder loses its write permission.
        ASSERT_TRUE(
            QFile(held + QStringLiteral("/ostrel-programmer.ini")).open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::setPermissions(held, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_EQ(settingsFilePath(held + QStringLiteral("/ostrel-programmer")),
                  held + QStringLiteral("/ostrel-programmer.ini"));
        // Removing a file needs write permission on its folder, so it is given back for
        // QTemporaryDir to clean up. The folder "read-only" is empty and goes without this.
        QFile::setPermissions(held, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(SettingsLocationTest, EachPlaceIsReadAtStartAndWrittenAtCloseAlone)
{
    const QString program = portable.filePath(QStringLiteral("bin/ostrel-programmer"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
    for (const QString &path : {program, QStringLiteral("/usr/bin/ostrel-programmer")}) {
        // Asked while neither place has a file yet, so the folder alone decides.
        const QString settings = settingsFilePath(path);
        {
            // The block ends the first window before the second is made, so the position has to
            // outlive the window that had it.
            MainWindow window(settings);
            window.move(100, 120);
            window.close();
        }
        {
            MainWindow window(settings);
            EXPECT_EQ(window.pos(), QPoint(100, 120)) << path;
        }
        // The other place never gets a file.
        const QString other = settings == configFile()
            ? portable.filePath(QStringLiteral("bin/ostrel-programmer.ini"))
            : configFile();
        EXPECT_TRUE(QFileInfo::exists(settings)) << path;
        EXPECT_FALSE(QFileInfo::exists(other)) << path;
        // Without this the portable file of the first round would still be there in the second,
        // where it is the other place and must not exist.
        QFile::remove(settings);
    }
    // Looks at files directly in the configuration folder: the subfolder that configFile names may
    // stay, a file beside it may not.
    EXPECT_TRUE(QDir(config.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
