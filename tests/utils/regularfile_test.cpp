// The files the programs keep share one set of checks: whatever stands at the path, the settings
// file, the trace and the record each take it or refuse it for the same reason, and a refused
// path is left exactly as it was.
#include "app/SettingsFile.h"
#include "fleet/FleetMessages.h"
#include "fleet/Record.h"
#include "fleet/RecordFile.h"
#include "utils/FileMessages.h"
#include "utils/RegularFile.h"
#include "utils/Trace.h"

#include "tests/common/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = RegularFile::Problem::Kind;

// Not empty, so that saving it over the empty file changes what a snapshot shows.
const QByteArray Settings = "[Last]\r\ncbPort_Text=COM2\r\n";

// Each of the programs' files, as its own code takes it: the kind of problem, None when taken.
struct User
{
    const char *name;
    // Writes the file when it takes it.
    bool writes;
    // Runs the code on the path and reduces its answer to one kind. On the way most of them check
    // that a refusal also has a message for the user.
    std::function<Kind(const QString &path)> use;
};

// The order here is the order of the kinds in each row of the test, so a user added or moved needs
// the same change in every row. Reading and writing one file are separate users because their
// answers differ: where nothing stands yet, reading the settings gives Missing and saving them
// gives None.
const User Users[] = {
    {"the settings file, read", false,
     [](const QString &path) {
         const RegularFile::Content content = SettingsFile::read(path);
         // A missing file is kept out of the message check; a text is asked for only when
         // something else kept the file from being read.
         if (!content.isRead() && content.problem.kind != Kind::Missing)
             EXPECT_FALSE(SettingsFile::readRefusal(content.problem).isEmpty());
         return content.problem.kind;
     }},
    {"the settings file, saved", true,
     [](const QString &path) {
         const RegularFile::Problem problem = SettingsFile::write(path, Settings);
         if (!problem.isNone())
             EXPECT_FALSE(SettingsFile::saveRefusal(problem).isEmpty());
         return problem.kind;
     }},
    {"the trace", true,
     [](const QString &path) {
         const RegularFile::Problem problem = Trace::start(path, QStringLiteral("test"));
         // Has to be asked before stop. A trace runs exactly when start reported no problem, and
         // stopping it in either case keeps it from running on into the next row.
         EXPECT_EQ(Trace::isRunning(), problem.isNone());
         Trace::stop();
         if (!problem.isNone())
             EXPECT_TRUE(FileMessages::problem(problem).startsWith(QDir::toNativeSeparators(path)));
         return problem.kind;
     }},
    {"the record, read", false,
     [](const QString &path) {
         const RecordContent content = Record::read(path);
         // Only a problem of the kind File speaks of the path itself. Others concern the contents
         // and are passed over, so /proc/version, which is no record but can be read, comes out as
         // None.
         for (const RecordProblem &problem : content.check.problems) {
             if (problem.kind == RecordProblem::Kind::File) {
                 EXPECT_FALSE(FleetMessages::recordProblem(problem).isEmpty());
                 return problem.file.kind;
             }
         }
         // With no problem of the file itself, exists tells a file that was taken from a path with
         // nothing at it.
         return content.exists() ? Kind::None : Kind::Missing;
     }},
    {"the record, appended to", true,
     [](const QString &path) {
         RecordFile file(path);
         LedgerOpening opening;
         // The record is read first and its present head handed to open as the expected one, so
         // the opening matches whatever the path holds. The entries themselves are not needed,
         // hence the empty callback.
         opening.expected = file.stream([](const RecordEntry &) {}).head;
         RecordHeader header;
         header.created = QDateTime::currentDateTimeUtc();
         // Opening and appending share one result: an entry is appended only after open succeeded,
         // and a refusal by either is reported below in the same way.
         std::optional<RecordProblem> problem = file.open(header, opening);
         if (!problem) {
             RecordEntry entry;
             entry.unit = QStringLiteral("R-016");
             entry.outcome = Outcome::Verified;
             entry.time = QDateTime::currentDateTimeUtc();
             // A SHA-256 written in hex has 64 digits, and "a" is one of them, so the value has
             // the right form without a plan behind it.
             entry.planSha256 = QByteArray(64, 'a');
             QList<RecordEntry> entries{entry};
             problem = file.append(entries);
         }
         // A file that holds something other than a record is refused as another kind of file.
         if (problem && problem->kind == RecordProblem::Kind::NotARecord)
             return Kind::NotRegular;
         return problem ? problem->file.kind : Kind::None;
     }},
};
// Sizes the expected kinds of each row. A row with too many does not compile, but one with too few
// does, and the rest take the enumeration's zero value.
constexpr size_t UserCount = std::size(Users);

// Everything under folder, links not followed: each entry's name and kind, and a file's bytes.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    // System is needed for pipes and for links that lead nowhere, which would otherwise be left
    // out. Without FollowSymlinks the iterator does not descend into linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = info.fileName();
        // Links come first because isFile looks at the target: a link to a file would otherwise be
        // listed as the file itself.
        if (info.isSymLink())
            entry += " -> " + info.symLinkTarget();
        else if (info.isFile()) {
            // The size is noted besides the bytes, as only the first 64 KiB are read: a large file
            // that grew at its end still shows. Pipes and devices are never opened here, since
            // opening a pipe could wait for its other end.
            entry += QStringLiteral(" (%1 bytes)").arg(info.size());
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                entry += ": " + QString::fromLatin1(file.read(64 * 1024).toHex());
        } else
            entry += info.isDir() ? "/" : " (special)";
        entries << entry;
    }
    // QDirIterator promises no order, and two snapshots are compared entry by entry.
    entries.sort();
    return entries;
}

TEST(RegularFile, TheSettingsFileTheTraceAndTheRecordAreCheckedAlike)
{
    // The master end stays open through all rows, which keeps the terminal's path in place.
    // O_NOCTTY keeps it from becoming the test's controlling terminal, and O_NONBLOCK lets the
    // read at the end return when nothing has arrived.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // Comes after grantpt and unlockpt, without which the other end cannot be opened. The name is
    // copied into the QString, as ptsname returns a buffer that it uses again.
    const QString terminal = QString::fromLocal8Bit(::ptsname(master));

    // What stands at the path, made in folder; the path to use.
    using Make = std::function<QString(const QString &folder)>;
    // Turns a function that makes something at a path into a Make: it joins folder and name, runs
    // the function and returns the path. Both are captured by value because the result is called
    // long after inFolder has returned.
    const auto inFolder = [](const char *name, std::function<bool(const QString &path)> make) {
        return [name, make](const QString &folder) {
            const QString path = folder + u'/' + QLatin1String(name);
            EXPECT_TRUE(make(path)) << name;
            return path;
        };
    };
    // Holds its own copy of the data, since the callers pass temporaries. A short write counts as
    // a failure to make the file.
    const auto fileWith = [](const QByteArray &data) {
        return [data](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
        };
    };
    // The target lies in the same folder as the link, so the snapshot covers it too: a write
    // through the link shows, both where the trace is meant to make one and where the others must
    // not.
    const Make linkToAFile = [&](const QString &folder) {
        EXPECT_TRUE(fileWith("theirs\n")(folder + "/target"));
        return inFolder("link", [folder](const QString &path) {
            return QFile::link(folder + "/target", path);
        })(folder);
    };
    const Make pipe = inFolder("pipe", [](const QString &path) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    });
    const Make subfolder
        = inFolder("folder", [](const QString &path) { return QDir().mkdir(path); });
    // Sparse: one byte more than a record may hold, without the disk space.
    const Make large = inFolder("large", [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(Record::MaxSize + 1);
    });
    // Makes nothing, not even the parent folder, so a user that takes this path has to create
    // both.
    const Make missingFolder = [](const QString &folder) {
        return folder + "/missing/file";
    };
    const Make empty = inFolder("empty", fileWith({}));
    const Make nothing = [](const QString &folder) {
        return folder + "/new";
    };

    const Kind N = Kind::None;
    // The expected kind also chooses the check on the folder: anything but None means that it must
    // be unchanged afterwards, also for a reader that found the file missing.
    const struct
    {
        const char *name;
        Make make;
        // For each of Users, in its order.
        std::array<Kind, UserCount> expected;
    } rows[] = {
        {"a link: the trace follows it where the user points it, the others never",
         linkToAFile,
         {Kind::SymbolicLink, Kind::SymbolicLink, N, Kind::SymbolicLink, Kind::SymbolicLink}},
        {"a named pipe, which would wait for its reader",
         pipe,
         {Kind::Pipe, Kind::Pipe, Kind::Pipe, Kind::Pipe, Kind::Pipe}},
        {"a pseudo-terminal, another device's line",
         [&](const QString &) { return terminal; },
         {Kind::Device, Kind::Device, Kind::Device, Kind::Device, Kind::Device}},
        {"a device that takes everything",
         [](const QString &) { return QStringLiteral("/dev/null"); },
         {Kind::Device, Kind::Device, Kind::Device, Kind::Device, Kind::Device}},
        {"a device that takes nothing",
         [](const QString &) { return QStringLiteral("/dev/full"); },
         {Kind::Device, Kind::Device, Kind::Device, Kind::Device, Kind::Device}},
        {"a folder",
         subfolder,
         {Kind::Folder, Kind::Folder, Kind::Folder, Kind::Folder, Kind::Folder}},
        {"beyond the size limits of the settings file and the record; a trace has none",
         large,
         {Kind::TooLarge, N, N, Kind::TooLarge, Kind::TooLarge}},
        {"a missing folder: only the settings file makes its own",
         missingFolder,
         {Kind::Missing, N, Kind::NoFolder, Kind::Missing, Kind::NoFolder}},
        {"a file that takes no writing, read-only for the settings file, even for root; no "
         "record either, and refused as one before anything is written",
         [](const QString &) { return QStringLiteral("/proc/version"); },
         {N, Kind::ReadOnly, Kind::WriteFailed, N, Kind::NotRegular}},
        {"an empty regular file, which each of them takes", empty, {N, N, N, N, N}},
        {"nothing there yet: each that writes makes a new file",
         nothing,
         {Kind::Missing, N, N, Kind::Missing, N}},
    };
    for (const auto &row : rows) {
        for (size_t user = 0; user < UserCount; ++user) {
            SCOPED_TRACE(std::string(row.name) + ", " + Users[user].name);
            // A new folder for each pair of row and user. With a shared one, the file that the
            // first writer makes at "new" would already be there for the next user.
            QTemporaryDir dir;
            const QString path = row.make(dir.path());
            // Taken after make, so that what the row itself puts there does not count as a change.
            const QStringList before = snapshot(dir.path());
            EXPECT_EQ(Users[user].use(path), row.expected[user]);
            // A refusal must leave the folder as it was, and a writer that took the file must have
            // changed it. A reader that took it gets neither check, nor does a path outside the
            // folder, where a snapshot would show nothing.
            if (row.expected[user] != N)
                EXPECT_EQ(snapshot(dir.path()), before) << "nothing changed, nothing left beside";
            else if (Users[user].writes && path.startsWith(dir.path()))
                EXPECT_NE(snapshot(dir.path()), before) << "written where the path leads";
        }
    }
    char byte = 0;
    // A single byte written to the terminal by any user would be read here and give 1. With none
    // the read fails, whether the other end was never opened or was opened and closed again.
    EXPECT_EQ(::read(master, &byte, 1), -1) << "nothing was written to the terminal";
    ::close(master);
}

} // namespace
