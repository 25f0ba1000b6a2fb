// Several ostrel-cli processes started together on one port: one at a time holds it, and while
// one does, the port's lock file is there and names it, so that any program that honours lock
// files keeps out too.

#include "link/PortLock.h"
#include "tests/cli/CliTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <set>
#include <sys/stat.h>

using namespace CliTest;
using DeviceModel::Format;
using DevsimTest::deviceAt;

namespace {

constexpr int Rounds = 10;
constexpr int PortFailure = 3;

// The processes among pids that have the device open now.
std::set<qint64> holdersOf(dev_t device, const std::vector<qint64> &pids)
{
    std::set<qint64> holders;
    for (const qint64 pid : pids) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            struct stat target = {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &target) == 0
                && S_ISCHR(target.st_mode) && target.st_rdev == device)
                holders.insert(pid);
        }
    }
    return holders;
}

// The process number the lock file names; 0 when there is none.
qint64 lockOwner(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().simplified().split(' ').value(0).toLongLong();
}

// A simulated device and the name of its port's lock file, where this user may write one.
class CliLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DevsimTest::parityPreloadActive());
        const QString folder = PortLock::folders().value(0);
        if (folder.isEmpty() || !QFileInfo(folder).isWritable())
            GTEST_SKIP() << "no lock folder this user may write";
        device = startDevice(deviceAt(9600, Format::Even8E1, 258, 5));
        lockPath = folder + u'/' + PortLock::fileNameFor(device->portPath());
    }

    std::unique_ptr<Devsim::DeviceSimulator> device;
    QString lockPath;
};

TEST_F(CliLock, ProcessesStartedTogetherTakeThePortInTurnUnderOneLockFile)
{
    struct stat port = {};
    ASSERT_EQ(::stat(QFile::encodeName(device->portPath()).constData(), &port), 0);

    const QStringList read{"read", "--port", device->portPath(), "--line", "9600-8E1", "--json"};
    int samples = 0;
    int heldSamples = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const QList<QStringList> together
            = {{"write", "--port", device->portPath(), "--line", "9600-8E1", "--set-address",
                QString::number(round + 1), "--json"},
               read,
               read};
        std::vector<std::unique_ptr<QProcess>> processes;
        std::vector<qint64> pids;
        for (const QStringList &arguments : together) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral(OSTREL_CLI_PROGRAM), arguments);
            ASSERT_TRUE(processes.back()->waitForStarted());
            pids.push_back(processes.back()->processId());
        }
        // While they run: whenever a process holds the port (seen with it open before and after
        // the look at the lock file; each opens it once), the lock file is there and names a
        // process seen with the port open. A refused process may look at the port for a moment
        // too, so the lock may name the other one seen.
        QElapsedTimer elapsed;
        elapsed.start();
        const auto running = [&] {
            bool any = false;
            for (auto &process : processes)
                any = !process->waitForFinished(0) && process->state() != QProcess::NotRunning
                    ? true
                    : any;
            return any;
        };
        while (running() && elapsed.elapsed() < FinishMs) {
            const std::set<qint64> before = holdersOf(port.st_rdev, pids);
            const qint64 owner = lockOwner(lockPath);
            const std::set<qint64> after = holdersOf(port.st_rdev, pids);
            const bool heldThroughout = std::any_of(before.begin(), before.end(),
                                                    [&](qint64 pid) { return after.count(pid); });
            ++samples;
            if (heldThroughout) {
                ++heldSamples;
                EXPECT_TRUE(before.count(owner) || after.count(owner))
                    << "the port is held without a lock file naming its holder (lock: " << owner
                    << ")";
            }
        }

        int succeeded = 0;
        for (auto &process : processes) {
            if (process->state() != QProcess::NotRunning)
                ASSERT_TRUE(process->waitForFinished(FinishMs));
            const QByteArray out = process->readAllStandardOutput();
            const QByteArray err = process->readAllStandardError();
            const std::string described = (out + err).toStdString();
            // Nothing fought over the lock file (the serial port library warns when it finds
            // its own file gone).
            EXPECT_FALSE(err.contains("lock file")) << described;
            if (process->exitCode() == 0) {
                ++succeeded;
                continue;
            }
            // The others were refused before anything was sent, naming the holder.
            EXPECT_EQ(process->exitCode(), PortFailure) << described;
            const QJsonObject report = QJsonDocument::fromJson(out).object();
            EXPECT_TRUE(report.value("message").toString().contains("is in use by")) << described;
        }
        EXPECT_GE(succeeded, 1);
        EXPECT_FALSE(QFileInfo::exists(lockPath)) << "a lock file was left behind";
        EXPECT_FALSE(QFileInfo::exists(lockPath + ".rmlock")) << "a lock file was left behind";
    }
    EXPECT_GT(heldSamples, 0) << "never saw the port held in " << samples << " looks";
}

// A lock left empty by a program that ended while it made it is taken away once it is stale,
// and the program says so on standard error, naming the file; the output stays the device's.
TEST_F(CliLock, AStaleEmptyLockIsTakenAwayWithANote)
{
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    const CliRun run
        = runCli({"read", "--port", device->portPath(), "--line", "9600-8E1", "--json"});
    QFile::remove(lockPath);
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    ASSERT_EQ(run.json().size(), 1) << run.describe();
    ASSERT_EQ(run.errLines().size(), 1) << run.describe();
    EXPECT_TRUE(run.errLines().first().startsWith(device->portPath() + ": The lock file " + lockPath
                                                  + " was empty and unchanged for "))
        << run.describe();
    EXPECT_TRUE(run.errLines().first().endsWith("It was removed.")) << run.describe();
}

} // namespace
