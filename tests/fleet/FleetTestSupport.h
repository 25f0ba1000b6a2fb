#pragma once

#include "fleet/PlanReader.h"
#include "fleet/RecordEntry.h"
#include "fleet/RecordFile.h"
#include "tests/common/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Plans and records written for a test, and the entries a run would append.
namespace FleetTest {

inline QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// Writes bytes to name in dir and returns the path.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    // Nothing closes the file by hand: QFile flushes and closes as it goes out of scope, so the
    // path can be read as soon as it is returned.
    file.write(bytes);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

inline QDateTime at(const char *text)
{
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    EXPECT_TRUE(time.isValid()) << text;
    return time.toUTC();
}

// As long as a SHA-256 in hex digits; the second value differs so that entries of two plans can be
// told apart.
inline const QByteArray PlanSha = QByteArray(64, 'a');
inline const QByteArray OtherPlanSha = QByteArray(64, 'b');

// An entry for unit with outcome whose device was found holding after (and planned the same).
inline RecordEntry entry(const char *unit, Outcome outcome,
                         const DeviceModel::DeviceSettings &after,
                         const char *time = "2026-05-03T10:32:07.000Z",
                         const QByteArray &sha = PlanSha)
{
    RecordEntry entry;
    entry.time = at(time);
    entry.tool = QStringLiteral("ostrel-cli");
    entry.toolVersion = QStringLiteral("4.5.2.0");
    entry.host = QStringLiteral("bench-3");
    entry.user = QStringLiteral("tech");
    entry.planFile = QStringLiteral("/plans/batch1.csv");
    entry.planSha256 = sha;
    entry.unit = QString::fromUtf8(unit);
    entry.port = QStringLiteral("/dev/ttyUSB0");
    // The planned part is filled whatever the outcome, whereas after stays empty for the four
    // outcomes excluded below.
    entry.planned = RecordSettings::of(after);
    if (outcome != Outcome::NotFound && outcome != Outcome::PortError && outcome != Outcome::Skipped
        && outcome != Outcome::Stopped)
        entry.after = RecordSettings::of(after);
    entry.outcome = outcome;
    entry.durationMs = 2310;
    return entry;
}

inline DeviceModel::DeviceSettings settings(int address, int channel = 5, int baud = 19200,
                                            DeviceModel::Format format
                                            = DeviceModel::Format::None8N1)
{
    return {{baud, format}, address, channel};
}

// A header as a run of the test tool writes it.
inline RecordHeader header(const QByteArray &sha = QByteArray(64, 'a'))
{
    RecordHeader header;
    header.created = QDateTime::currentDateTimeUtc();
    header.tool = QStringLiteral("ostrel-cli");
    header.toolVersion = QStringLiteral("4.5.2.0");
    header.host = QStringLiteral("bench-3");
    header.user = QStringLiteral("tech");
    header.planFile = QStringLiteral("/plans/batch1.csv");
    header.planSha256 = sha;
    return header;
}

// Opens the record at path as a run does, for appending: made new with its header, or
// continued from what is there.
inline std::optional<RecordProblem> openRecord(RecordFile &file, bool damageOk = false,
                                               const RecordHeader &made = header())
{
    const LedgerCheck found = file.stream([](const RecordEntry &) {});
    LedgerOpening opening;
    opening.expected = found.head;
    opening.expectedLegacyEntries = found.legacyEntries;
    opening.damageOk = damageOk;
    return file.open(made, opening);
}

// Appends entries to the record at path, as a run would, in one write.
inline std::optional<RecordProblem> appendTo(const QString &path, QList<RecordEntry> entries,
                                             const RecordHeader &made = header())
{
    RecordFile file(path);
    if (const std::optional<RecordProblem> refused = openRecord(file, false, made))
        return refused;
    return file.append(entries);
}

} // namespace FleetTest
