#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Runs the probe with the guard in front: it opens path through route. environment adds the
// guard's test variables (a major counted as a serial driver, a devices list...). Nothing real
// is ever tried here: /dev/null stands in for a serial device.
struct Probe
{
    QString output;
    QString errors;
    bool crashed = false;
};

Probe probe(const QString &route, const QString &path,
            const QList<QPair<QString, QString>> &variables = {})
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", QStringLiteral(OSTREL_GUARD));
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(OSTREL_GUARD_PROBE), {route, path});
    EXPECT_TRUE(run.waitForFinished());
    return {QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(),
            QString::fromLocal8Bit(run.readAllStandardError()),
            run.exitStatus() == QProcess::CrashExit};
}

const QString RefusedNull
    = QStringLiteral("REFUSED: a test tried to open the real serial device /dev/null (1:3)");

TEST(RealPortGuard, IsInFrontOfEveryTest)
{
    EXPECT_NE(::dlsym(RTLD_DEFAULT, "ostrel_real_port_guard_active"), nullptr)
        << "run through ctest, which preloads the guard";
}

TEST(RealPortGuard, EveryRouteToOpenAFileRefusesASerialDeviceBeforeOpeningIt)
{
    // The C library's functions, the checked forms a fortified build calls, the streams, and
    // the system calls made through syscall().
    const char *const routes[]
        = {"open",           "open64",          "openat",       "openat64", "__open_2",
           "__open64_2",     "__openat_2",      "__openat64_2", "creat",    "fopen",
           "fopen64",        "freopen",         "freopen64",    "fstream",  "syscall-open",
           "syscall-openat", "syscall-openat2", "openat2"};
    for (const char *route : routes) {
        SCOPED_TRACE(route);
        // Major 1 (/dev/null's) is told to be a serial driver's.
        const Probe refused = probe(route, "/dev/null", {{"OSTREL_GUARD_ALSO_REFUSE_MAJOR", "1"}});
        EXPECT_TRUE(refused.crashed);
        EXPECT_TRUE(refused.output.isEmpty()) << refused.output;
        EXPECT_TRUE(refused.errors.contains(RefusedNull)) << refused.errors;

        // What is no serial device opens as before.
        const Probe opened = probe(route, "/dev/null");
        EXPECT_EQ(opened.output, "opened") << opened.errors;
    }
    EXPECT_EQ(probe("open", "/dev/ptmx").output, "opened");
}

TEST(RealPortGuard, KnowsSerialDriversByTheirNamesInTheDevicesList)
{
    // A list laid out as /proc/devices, naming /dev/null's major.
    struct Case
    {
        const char *name;
        const char *devices;
        bool refused;
    };
    const Case cases[] = {
        {"ttyS", "Character devices:\n  1 ttyS\n", true},
        {"ttyUSB", "Character devices:\n  1 ttyUSB\n", true},
        {"ttyAMA, named like ttyS", "Character devices:\n  1 ttyAMA\n", true},
        {"ttymxc, named like ttyS", "Character devices:\n  1 ttymxc\n", true},
        {"rfcomm, a serial driver not named tty", "Character devices:\n  1 rfcomm\n", true},
        {"memory devices", "Character devices:\n  1 mem\n", false},
        {"a block device's major", "Character devices:\n  1 mem\n\nBlock devices:\n  1 ttyS\n",
         false},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = folder.filePath("devices");
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.devices);
        file.close();
        const Probe result = probe("open", "/dev/null", {{"OSTREL_GUARD_ALSO_READ_DEVICES", list}});
        EXPECT_EQ(result.crashed, c.refused);
        if (c.refused)
            EXPECT_TRUE(result.errors.contains(RefusedNull)) << result.errors;
        else
            EXPECT_EQ(result.output, "opened") << result.errors;
    }
}

TEST(RealPortGuard, WithoutTheDevicesListOnlyHarmlessDevicesOpen)
{
    const QList<QPair<QString, QString>> noList = {{"OSTREL_GUARD_AS_IF_NO_PROC_DEVICES", "1"}};
    for (const char *path : {"/dev/null", "/dev/zero", "/dev/urandom", "/dev/ptmx"}) {
        SCOPED_TRACE(path);
        const Probe opened = probe("open", path, noList);
        EXPECT_EQ(opened.output, "opened") << opened.errors;
    }

    // A device node of a memory device the kernel does not have: nothing would open even
    // without the guard. Making one needs the right to make device nodes.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString node = folder.filePath("unlisted");
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 99)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    const Probe refused = probe("open", node, noList);
    EXPECT_TRUE(refused.crashed);
    EXPECT_TRUE(refused.errors.contains(
        QStringLiteral("REFUSED: a test tried to open the device %1 (1:99), and /proc/devices "
                       "cannot be read")
            .arg(node)))
        << refused.errors;
}

} // namespace
