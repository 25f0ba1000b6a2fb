#pragma once

#include "link/DeviceModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// A plan: the units of a fleet, one row of a spreadsheet each, with the values every unit is to
// be given. Column names and model names are the file's own words, never translated.

enum class PlanColumn : quint8 { Unit, Address, Frequency, Channel, Line, Model, Port };
inline constexpr std::array<PlanColumn, 7> PlanColumns = {
    PlanColumn::Unit, PlanColumn::Address, PlanColumn::Frequency, PlanColumn::Channel,
    PlanColumn::Line, PlanColumn::Model,   PlanColumn::Port,
};

namespace PlanText {

// "unit", "address", "frequency", "channel", "line", "model", "port".
QString columnName(PlanColumn column);
// A header cell: the name in any letter case, blanks around it ignored.
std::optional<PlanColumn> columnFromName(const QString &text);
// "unit, address, frequency, channel, line, model, port", for a message.
QString columnNames();

// A model cell: 433 or 915, or the model's name (Kelvo-433), in any letter case.
std::optional<DeviceModel::Model> model(const QString &text);
// "433" or "915", as the plan and the command line write it.
QString modelText(DeviceModel::Model model);

// The text without the blanks and tabs around it, as the grammar of typed values drops them; a line
// break is no blank a technician typed, and stays.
QString stripBlanks(const QString &text);

// Two labels name one unit when they differ only in letter case or blanks around them: a
// technician reads "r-016" and "R-016 " as the same label on the same unit.
QString unitKey(const QString &label);

// Labels are read by people and land in spreadsheets: at most this many characters.
constexpr int MaxUnitLength = 64;
// Far longer than any port's name or path; a record's line stays short.
constexpr int MaxPortLength = 1024;
// Text that lands in a report as typed has no control characters and does not begin with
// = + - or @, which a spreadsheet takes for a formula.
bool isPlainText(const QString &text);
// A label is plain text, not empty, of at most MaxUnitLength characters.
bool isUsableLabel(const QString &label);

} // namespace PlanText

// The first row of each unit key (PlanText::unitKey), held as the key's hash beside the row: a
// key is read again from its row when it matches, so a plan of tens of thousands of units keeps
// no second copy of its labels. The rare key whose hash another key has is held whole, apart.
// Rows are whatever numbers the caller gives, with keyOf giving the key of a row noted before.
class UnitKeyRows
{
public:
    using KeyOf = std::function<QString(int row)>;

    void reserve(qsizetype size) { m_byHash.reserve(size); }
    void clear();
    // The first row of the key, or nothing when row is its first, which is then noted.
    std::optional<int> note(const QString &key, int row, const KeyOf &keyOf);
    // The first row of the key, or nothing.
    std::optional<int> first(const QString &key, const KeyOf &keyOf) const;
    // How many keys are noted.
    qsizetype size() const { return m_byHash.size() + m_collided.size(); }

private:
    QHash<size_t, int> m_byHash;
    QHash<QString, int> m_collided;
};

// The values the command line (or the window) gives every unit whose cell is empty.
struct PlanDefaults
{
    std::optional<DeviceModel::Model> model;
    std::optional<DeviceModel::LineSettings> line;
    std::optional<int> channel;
    // A frequency in whole MHz; each unit takes it as the channel of its own model's band.
    std::optional<int> frequencyMhz;
};

// One unit of a checked plan.
struct PlanUnit
{
    // The spreadsheet's row number: the header is row 1.
    int row = 0;
    // The label as typed, blanks around it dropped.
    QString unit;
    int address = 0;
    // Nothing: the unit keeps the channel it holds.
    std::optional<int> channel;
    // Nothing: the unit keeps its line settings.
    std::optional<DeviceModel::LineSettings> line;
    DeviceModel::Model model = DeviceModel::Model::Kelvo433;
    // The port the unit is bound to, as typed; empty when any port may take it.
    QString port;

    DeviceModel::Band band() const { return DeviceModel::bandOf(model); }
    // What the unit is to hold, given what it holds now: the plan's values over the device's.
    DeviceModel::DeviceSettings target(const DeviceModel::DeviceSettings &held) const;
    // The device holds what the plan gives this unit (values the plan leaves open aside).
    bool isHeldBy(const DeviceModel::DeviceSettings &held) const;
    // Every value is given, so nothing needs to be read before the write.
    bool isComplete() const { return channel && line; }
};

struct Plan
{
    // The plan file's absolute path, and the SHA-256 of its bytes in lower-case hexadecimal.
    QString path;
    QByteArray sha256;
    // In the file's order.
    QList<PlanUnit> units;

    // The unit with this label (PlanText::unitKey), or nullptr.
    const PlanUnit *find(const QString &label) const;
};
