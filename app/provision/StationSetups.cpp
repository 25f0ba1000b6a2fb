/*
 * Keeps, in one section of a settings file, how the stations were set up for each of the plans
 * last remembered, and the technician's name. Each plan takes a numbered slot, newest first, and
 * the texts travel through SessionStore keys that pair a getter with a setter. of() and remember()
 * call load() before they use m_entries, so they work on the file as it stands at that call.
 * usualLine() stands apart: it reads no settings and picks the line settings found most often in a
 * record.
 */
#include "app/provision/StationSetups.h"

#include "app/SessionStore.h"
#include "link/ValueText.h"

#include <QHash>

namespace {

const QString Section = QStringLiteral("Provisioning");
// No port text has it.
constexpr QChar PortSeparator = u';';
// Written when reading by scan was chosen by hand; an empty text means that nothing was chosen.
const QString WholeScan = QStringLiteral("scan");
const QString Yes = QStringLiteral("1");
const QString TechnicianKey = QStringLiteral("Technician");

// Slots count from 0 and keys from 1, so slot 0 with File gives Plan1_File.
QString key(int slot, const char *what)
{
    return QStringLiteral("Plan%1_%2").arg(slot + 1).arg(QLatin1String(what));
}

} // namespace

StationSetups::StationSetups(const QString &settingsFile, QObject *parent)
    : QObject(parent)
    , m_settingsFile(settingsFile)
{ }

void StationSetups::load()
{
    m_entries.clear();
    if (m_settingsFile.isEmpty())
        return;
    // Both lists get their full size here and must not grow or shrink before restore() is done:
    // the lambdas below hold references to their elements.
    QList<Entry> stored(RememberedPlans);
    // Read-at as stored: empty when not chosen by hand.
    QStringList readAt(RememberedPlans);
    QList<SessionStore::Key> keys;
    for (int slot = 0; slot < RememberedPlans; ++slot) {
        Entry &entry = stored[slot];
        QString &line = readAt[slot];
        keys << SessionStore::Key{key(slot, "File"),
                                  SessionStore::TextValue{[&entry] { return entry.plan; },
                                                          [&entry](const QString &text) {
                                                              entry.plan = text;
                                                          }}}
             << SessionStore::Key{key(slot, "Stations"),
                                  SessionStore::TextValue{
                                      [&entry] { return entry.setup.stations.join(PortSeparator); },
                                      [&entry](const QString &text) {
                                          entry.setup.stations = text.split(PortSeparator);
                                      }}}
             << SessionStore::Key{key(slot, "AutoNext"),
                                  SessionStore::TextValue{
                                      [&entry] { return entry.setup.autoNext ? Yes : QString(); },
                                      [&entry](const QString &text) {
                                          entry.setup.autoNext = text == Yes;
                                      }}}
             << SessionStore::Key{key(slot, "ReadAt"),
                                  SessionStore::TextValue{[&line] { return line; },
                                                          [&line](const QString &text) {
                                                              line = text;
                                                          }}}
             << SessionStore::Key{key(slot, "Ledger"),
                                  SessionStore::TextValue{[&entry] { return entry.setup.ledger; },
                                                          [&entry](const QString &text) {
                                                              entry.setup.ledger = text;
                                                          }}};
    }
    SessionStore(nullptr, m_settingsFile, Section, keys).restore();
    for (int slot = 0; slot < RememberedPlans; ++slot) {
        Entry &entry = stored[slot];
        // A slot without a plan path is unused; skipping it keeps the others in their order.
        if (entry.plan.isEmpty())
            continue;
        // Three cases: the scan word means chosen with no single line, a readable line means
        // chosen with that line, and anything else leaves the read-at as not chosen.
        if (readAt[slot] == WholeScan) {
            entry.setup.readAtChosen = true;
        } else if (const auto line = ValueText::line(readAt[slot]).value) {
            entry.setup.readAtChosen = true;
            entry.setup.readAt = *line;
        }
        // Splitting an empty text gives a list of one empty string, which would pass for a station
        // with no port.
        if (entry.setup.stations == QStringList{QString()})
            entry.setup.stations.clear();
        m_entries << entry;
    }
}

// Reads the file anew each time and compares paths as plain text, so another spelling of the same
// path is another plan.
std::optional<StationSetups::Setup> StationSetups::of(const QString &planPath)
{
    load();
    for (const Entry &entry : std::as_const(m_entries))
        if (entry.plan == planPath)
            return entry.setup;
    return std::nullopt;
}

bool StationSetups::remember(const QString &planPath, const Setup &setup)
{
    if (m_settingsFile.isEmpty() || planPath.isEmpty())
        return false;
    // Loading first keeps the plans that were saved since this object last read the file, as the
    // slots in use are rewritten below.
    load();
    // An entry already held for the plan is replaced and moves to the front; the others close up
    // behind it, and past RememberedPlans the oldest falls off.
    m_entries.removeIf([&](const Entry &entry) { return entry.plan == planPath; });
    m_entries.prepend({planPath, setup});
    m_entries.resize(std::min<qsizetype>(m_entries.size(), RememberedPlans));
    // Every slot in use is written whole, so that a value taken away does not come back.
    QList<SessionStore::Key> keys;
    for (int slot = 0; slot < int(m_entries.size()); ++slot) {
        const Entry entry = m_entries[slot];
        // The reverse of the three cases in load(); the two must change together.
        const QString line = !entry.setup.readAtChosen ? QString()
            : entry.setup.readAt                       ? entry.setup.readAt->toString()
                                                       : WholeScan;
        // Captures a copy because the joined and chosen texts are gone before save() runs. The
        // setter is empty, as saving only needs the getter.
        const auto text = [](const QString &value) {
            return SessionStore::TextValue{[value] { return value; },
                                           [](const QString &) {
                                           }};
        };
        keys << SessionStore::Key{key(slot, "File"), text(entry.plan)}
             << SessionStore::Key{key(slot, "Stations"),
                                  text(entry.setup.stations.join(PortSeparator))}
             << SessionStore::Key{key(slot, "AutoNext"),
                                  text(entry.setup.autoNext ? Yes : QString())}
             << SessionStore::Key{key(slot, "ReadAt"), text(line)}
             << SessionStore::Key{key(slot, "Ledger"), text(entry.setup.ledger)};
    }
    return SessionStore(nullptr, m_settingsFile, Section, keys).save();
}

QString StationSetups::technician() const
{
    // Stays empty when there is no settings file.
    QString name;
    if (!m_settingsFile.isEmpty())
        SessionStore(nullptr, m_settingsFile, Section,
                     {SessionStore::Key{TechnicianKey,
                                        SessionStore::TextValue{[&name] { return name; },
                                                                [&name](const QString &text) {
                                                                    name = text;
                                                                }}}})
            .restore();
    return name;
}

bool StationSetups::rememberTechnician(const QString &name)
{
    if (m_settingsFile.isEmpty())
        return false;
    return SessionStore(nullptr, m_settingsFile, Section,
                        {SessionStore::Key{TechnicianKey,
                                           SessionStore::TextValue{[name] { return name; },
                                                                   [](const QString &) {
                                                                   }}}})
        .save();
}

std::optional<DeviceModel::LineSettings> StationSetups::usualLine(const RecordContent &record,
                                                                  const PlanTable &plan)
{
    QHash<QString, int> found;
    std::optional<DeviceModel::LineSettings> usual;
    int most = 0;
    // A record without entries found none; the rows are visited, not kept.
    if (record.state.order().isEmpty())
        return usual;
    Report::visit(record, &plan, [&](const ReportRow &row) {
        // Rows without a last entry, or whose entry tells no line, do not count; if no row tells
        // one, the result is empty.
        if (!row.last || !row.last->before.line)
            return;
        const DeviceModel::LineSettings line = *row.last->before.line;
        const int count = ++found[line.toString()];
        // Among lines found as often, the one first in the scan's order.
        const auto order = [](const DeviceModel::LineSettings &candidate) {
            return DeviceModel::scanOrder().indexOf(candidate);
        };
        // For rows A, B, B, A the second B leads with 2, and the last A ties and takes over only
        // if it comes earlier in the scan's order.
        if (count > most || (count == most && usual && order(line) < order(*usual))) {
            most = count;
            usual = line;
        }
    });
    return usual;
}
