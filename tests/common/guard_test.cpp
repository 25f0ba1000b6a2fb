#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <dlfcn.h>

namespace {

// Runs the probe on path with the guard in front, told to count extraMajor as a serial driver.
struct Probe
{
    QString output;
    QString errors;
    bool crashed = false;
};

Probe probe(const QString &path, const QString &extraMajor = {})
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", QStringLiteral(OSTREL_GUARD));
    if (!extraMajor.isEmpty())
        environment.insert("OSTREL_GUARD_ALSO_REFUSE_MAJOR", extraMajor);
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(OSTREL_GUARD_PROBE), {path});
    EXPECT_TRUE(run.waitForFinished());
    return {QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(),
            QString::fromLocal8Bit(run.readAllStandardError()), run.exitStatus() == QProcess::CrashExit};
}

TEST(RealPortGuard, IsInFrontOfEveryTest)
{
    EXPECT_NE(::dlsym(RTLD_DEFAULT, "ostrel_real_port_guard_active"), nullptr)
        << "run through ctest, which preloads the guard";
}

TEST(RealPortGuard, RefusesASerialDeviceBeforeOpeningIt)
{
    // /dev/null stands in for a serial device: major 1 is told to be one. Nothing real is
    // ever tried here.
    const Probe refused = probe("/dev/null", "1");
    EXPECT_TRUE(refused.crashed);
    EXPECT_TRUE(refused.output.isEmpty()) << refused.output;
    EXPECT_TRUE(refused.errors.contains("REFUSED: a test tried to open the real serial device "
                                        "/dev/null (1:3)"))
        << refused.errors;

    // What is no serial device opens as before: the pseudo-terminal master, ordinary files.
    EXPECT_EQ(probe("/dev/null").output, "opened");
    EXPECT_EQ(probe("/dev/ptmx").output, "opened");
}

} // namespace
