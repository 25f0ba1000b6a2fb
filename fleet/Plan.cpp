/*
 * Turns plan cells into column names, models and comparable unit keys, and lays a unit's planned
 * values over what its device holds. Text passes through stripBlanks before it is judged or
 * compared, so blanks around it do not decide the result. UnitKeyRows::note looks a key up with
 * first and stores it only when it is absent.
 */
#include "fleet/Plan.h"

#include <algorithm>

namespace PlanText {

namespace {

const QString FormulaStarts = QStringLiteral("=+-@");

} // namespace

QString columnName(PlanColumn column)
{
    switch (column) {
    case PlanColumn::Unit:
        return QStringLiteral("unit");
    case PlanColumn::Address:
        return QStringLiteral("address");
    case PlanColumn::Frequency:
        return QStringLiteral("frequency");
    case PlanColumn::Channel:
        return QStringLiteral("channel");
    case PlanColumn::Line:
        return QStringLiteral("line");
    case PlanColumn::Model:
        return QStringLiteral("model");
    case PlanColumn::Port:
        return QStringLiteral("port");
    }
    return {};
}

std::optional<PlanColumn> columnFromName(const QString &text)
{
    const QString name = stripBlanks(text);
    for (PlanColumn column : PlanColumns)
        if (name.compare(columnName(column), Qt::CaseInsensitive) == 0)
            return column;
    return std::nullopt;
}

QString columnNames()
{
    QStringList names;
    for (PlanColumn column : PlanColumns)
        names << columnName(column);
    return names.join(QStringLiteral(", "));
}

std::optional<DeviceModel::Model> model(const QString &text)
{
    const QString value = stripBlanks(text);
    for (DeviceModel::Model model : DeviceModel::Models)
        if (value == modelText(model)
            || value.compare(DeviceModel::modelName(model), Qt::CaseInsensitive) == 0)
            return model;
    return std::nullopt;
}

QString modelText(DeviceModel::Model model)
{
    return model == DeviceModel::Model::Kelvo915 ? QStringLiteral("915") : QStringLiteral("433");
}

QString stripBlanks(const QString &text)
{
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    // Stops at start, so text of blanks alone gives an empty string: for two spaces both ends meet
    // at 2.
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString unitKey(const QString &label)
{
    return stripBlanks(label).toCaseFolded();
}

bool isPlainText(const QString &text)
{
    const QString value = stripBlanks(text);
    // Only the first character after the blanks counts: "-5" is refused, "R-5" passes.
    if (!value.isEmpty() && FormulaStarts.contains(value.front()))
        return false;
    return std::none_of(value.begin(), value.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

bool isUsableLabel(const QString &label)
{
    const QString value = stripBlanks(label);
    // The length is taken after stripping, in UTF-16 units, so a character outside the basic plane
    // counts as two.
    return !value.isEmpty() && value.size() <= MaxUnitLength && isPlainText(value);
}

} // namespace PlanText

void UnitKeyRows::clear()
{
    m_byHash.clear();
    m_collided.clear();
}

std::optional<int> UnitKeyRows::note(const QString &key, int row, const KeyOf &keyOf)
{
    if (const std::optional<int> found = first(key, keyOf))
        return found;
    const size_t hash = qHash(key);
    // first found no such key, so a hash already present belongs to a different key; inserting
    // here would overwrite that key's row.
    if (m_byHash.contains(hash))
        m_collided.insert(key, row);
    else
        m_byHash.insert(hash, row);
    return std::nullopt;
}

std::optional<int> UnitKeyRows::first(const QString &key, const KeyOf &keyOf) const
{
    const auto found = m_byHash.constFind(qHash(key));
    // A key goes into m_collided only when its hash is already in m_byHash, so a missing hash
    // rules out both.
    if (found == m_byHash.constEnd())
        return std::nullopt;
    // Equal hashes do not prove equal keys, so the row's own key decides. keyOf must therefore
    // still give the key the row was noted with.
    if (keyOf(*found) == key)
        return *found;
    const auto other = m_collided.constFind(key);
    return other == m_collided.constEnd() ? std::nullopt : std::optional<int>(*other);
}

DeviceModel::DeviceSettings PlanUnit::target(const DeviceModel::DeviceSettings &held) const
{
    // Starting from held keeps whatever the plan leaves open.
    DeviceModel::DeviceSettings result = held;
    result.address = address;
    if (channel)
        result.channel = *channel;
    if (line)
        result.line = *line;
    return result;
}

bool PlanUnit::isHeldBy(const DeviceModel::DeviceSettings &held) const
{
    // With address 7 planned and no channel or line, a device at address 7 matches on any channel,
    // since target copies its channel back.
    return target(held) == held;
}

const PlanUnit *Plan::find(const QString &label) const
{
    const QString key = PlanText::unitKey(label);
    for (const PlanUnit &unit : units)
        if (PlanText::unitKey(unit.unit) == key)
            return &unit;
    return nullptr;
}
