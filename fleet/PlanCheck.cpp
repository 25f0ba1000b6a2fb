#include "fleet/PlanCheck.h"

#include "link/PortAddress.h"
#include "link/ValueText.h"

#include <QHash>

namespace {

// Reads one row into a unit, noting every problem of its cells.
class RowCheck
{
public:
    RowCheck(const PlanTable &table, const PlanTable::Row &row, const PlanDefaults &defaults,
             QList<PlanProblem> &problems)
        : m_table(table)
        , m_row(row)
        , m_defaults(defaults)
        , m_problems(problems)
    { }

    std::optional<PlanUnit> unit()
    {
        PlanUnit unit;
        unit.row = m_row.row;
        // The shared list may already hold the table's problems and those of earlier rows, so this
        // row is judged by whether the list grew, not by whether it is empty.
        const qsizetype before = m_problems.size();
        readLabel(unit);
        readAddress(unit);
        // The model has to be read before the channel, because a frequency becomes a channel
        // through the band of unit.model. With an unknown model the channel cells are left unread,
        // since a frequency would be judged against the wrong band. The line likewise has to come
        // before the port, whose check looks at unit.line.
        const bool modelKnown = readModel(unit);
        if (modelKnown)
            readChannel(unit);
        readLine(unit);
        readPort(unit);
        if (m_problems.size() != before)
            return std::nullopt;
        return unit;
    }

    // The problem of a cell: where it is and what was typed.
    PlanProblem problem(PlanProblem::Kind kind, PlanColumn column) const
    {
        PlanProblem problem;
        problem.kind = kind;
        problem.row = m_row.row;
        problem.column = m_table.indexOf(column);
        problem.columnName = m_table.headerName(column);
        // The cell is quoted as the table holds it, blanks included, while the checks work on
        // stripped text.
        problem.text = m_table.cell(m_row, column);
        return problem;
    }

    // After unit(): the port cell names a port a run could open (whatever else the row holds).
    bool portUsable() const { return m_portUsable; }

private:
    QString cell(PlanColumn column) const
    {
        return PlanText::stripBlanks(m_table.cell(m_row, column));
    }

    void add(PlanProblem::Kind kind, PlanColumn column) { m_problems << problem(kind, column); }

    void readLabel(PlanUnit &unit)
    {
        unit.unit = cell(PlanColumn::Unit);
        if (unit.unit.isEmpty())
            add(PlanProblem::Kind::EmptyCell, PlanColumn::Unit);
        else if (!PlanText::isUsableLabel(unit.unit))
            add(PlanProblem::Kind::BadUnit, PlanColumn::Unit);
    }

    void readAddress(PlanUnit &unit)
    {
        const QString text = cell(PlanColumn::Address);
        if (text.isEmpty()) {
            add(PlanProblem::Kind::EmptyCell, PlanColumn::Address);
            return;
        }
        const ValueText::Reading<int> address = ValueText::address(text);
        // After a failure unit.address keeps its initial 0, which does not get out: the problem
        // added here makes unit() return nothing.
        if (!address)
            add(PlanProblem::Kind::BadAddress, PlanColumn::Address);
        else
            unit.address = *address.value;
    }

    // Returns whether unit.model can be relied on for the band. An empty cell is no problem: it
    // takes the default model, or Kelvo433 when none is given.
    bool readModel(PlanUnit &unit)
    {
        const QString text = cell(PlanColumn::Model);
        if (text.isEmpty()) {
            unit.model = m_defaults.model.value_or(DeviceModel::Model::Kelvo433);
            return true;
        }
        const std::optional<DeviceModel::Model> model = PlanText::model(text);
        if (!model) {
            add(PlanProblem::Kind::BadModel, PlanColumn::Model);
            return false;
        }
        unit.model = *model;
        return true;
    }

    // The first source that is present wins: the row's own frequency or channel, then the default
    // frequency, then the default channel. A row with channel 7 therefore keeps 7 even when a
    // default frequency is set. With none of them, unit.channel stays empty and the device keeps
    // its channel.
    void readChannel(PlanUnit &unit)
    {
        const QString frequency = cell(PlanColumn::Frequency);
        const QString channel = cell(PlanColumn::Channel);
        // Both cells filled is a problem even when they mean the same channel; neither is read
        // further.
        if (!frequency.isEmpty() && !channel.isEmpty()) {
            // Named at the column that comes second, where the eye lands last.
            const PlanColumn second
                = m_table.indexOf(PlanColumn::Frequency) > m_table.indexOf(PlanColumn::Channel)
                ? PlanColumn::Frequency
                : PlanColumn::Channel;
            add(PlanProblem::Kind::ChannelAndFrequency, second);
            return;
        }
        if (!frequency.isEmpty()) {
            const ValueText::Reading<int> read = ValueText::frequency(frequency, unit.band());
            if (!read) {
                // The problem is completed with the model before it is appended, since problem()
                // does not fill that in and the accepted frequencies depend on the model's band.
                PlanProblem bad = problem(PlanProblem::Kind::BadFrequency, PlanColumn::Frequency);
                bad.model = unit.model;
                m_problems << bad;
            }
            unit.channel = read.value;
            return;
        }
        if (!channel.isEmpty()) {
            const ValueText::Reading<int> read = ValueText::channel(channel);
            if (!read)
                add(PlanProblem::Kind::BadChannel, PlanColumn::Channel);
            unit.channel = read.value;
            return;
        }
        if (m_defaults.frequencyMhz) {
            // The conversion is done per row because the same MHz value can be a different
            // channel, or none, in another model's band. One default can thus raise a problem for
            // some rows and suit the others.
            unit.channel = unit.band().channelOf(*m_defaults.frequencyMhz);
            if (!unit.channel) {
                PlanProblem bad = problem(PlanProblem::Kind::DefaultFrequencyOutsideBand,
                                          PlanColumn::Frequency);
                // The frequency cell is empty here, so the offending value travels in number
                // instead of text.
                bad.number = *m_defaults.frequencyMhz;
                bad.model = unit.model;
                m_problems << bad;
            }
            return;
        }
        unit.channel = m_defaults.channel;
    }

    void readLine(PlanUnit &unit)
    {
        const QString text = cell(PlanColumn::Line);
        if (text.isEmpty()) {
            unit.line = m_defaults.line;
            return;
        }
        const ValueText::Reading<DeviceModel::LineSettings> line = ValueText::line(text);
        if (!line)
            add(PlanProblem::Kind::BadLine, PlanColumn::Line);
        unit.line = line.value;
    }

    void readPort(PlanUnit &unit)
    {
        unit.port = cell(PlanColumn::Port);
        if (unit.port.isEmpty())
            return;
        // A port's text lands in the record and the report as typed; like a label, it may not
        // begin as a formula, and no port's name has control characters.
        const PortAddress address = PortAddress::parse(unit.port);
        m_portUsable = address.isValid() && PlanText::isPlainText(unit.port)
            && unit.port.size() <= PlanText::MaxPortLength;
        if (!m_portUsable)
            add(PlanProblem::Kind::BadPort, PlanColumn::Port);
        // A request through such a port carries the line the unit is given, never one made up.
        else if (address.kind == PortAddress::Kind::RawTcp && !unit.line
                 && cell(PlanColumn::Line).isEmpty())
            add(PlanProblem::Kind::LineFixedWithoutLine, PlanColumn::Port);
    }

    const PlanTable &m_table;
    const PlanTable::Row &m_row;
    const PlanDefaults &m_defaults;
    QList<PlanProblem> &m_problems;
    bool m_portUsable = false;
};

} // namespace

namespace PlanCheck {

PlanCheckResult check(const PlanTable &table, const PlanDefaults &defaults)
{
    PlanCheckResult result;
    result.plan.path = table.path;
    result.plan.sha256 = table.sha256;
    result.problems = table.problems;
    // Rows cannot be read against a header that lacks a column they need.
    if (table.indexOf(PlanColumn::Unit) < 0 || table.indexOf(PlanColumn::Address) < 0)
        return result;

    // By their place in the table's rows.
    UnitKeyRows unitRows;
    const UnitKeyRows::KeyOf keyOf = [&table](int index) {
        return PlanText::unitKey(table.cell(table.rows[index], PlanColumn::Unit));
    };
    QHash<int, int> addressRows;
    QHash<QString, int> portRows;
    // A plan of tens of thousands of units is held once, not grown into.
    result.plan.units.reserve(table.rows.size());
    unitRows.reserve(table.rows.size());
    addressRows.reserve(table.rows.size());
    for (qsizetype index = 0; index < table.rows.size(); ++index) {
        const PlanTable::Row &row = table.rows[index];
        RowCheck rowCheck(table, row, defaults, result.problems);
        const std::optional<PlanUnit> unit = rowCheck.unit();
        // A row's own problems come first; duplicates are looked for among clean values.
        const QString label = PlanText::stripBlanks(table.cell(row, PlanColumn::Unit));
        const QString key = PlanText::unitKey(label);
        bool duplicate = false;
        if (PlanText::isUsableLabel(label)) {
            if (const std::optional<int> first = unitRows.note(key, int(index), keyOf)) {
                PlanProblem problem
                    = rowCheck.problem(PlanProblem::Kind::DuplicateUnit, PlanColumn::Unit);
                problem.otherRow = table.rows[*first].row;
                result.problems << problem;
                duplicate = true;
            }
        }
        if (const ValueText::Reading<int> address
            = ValueText::address(table.cell(row, PlanColumn::Address));
            address) {
            if (const auto first = addressRows.constFind(*address.value);
                first != addressRows.constEnd()) {
                PlanProblem problem
                    = rowCheck.problem(PlanProblem::Kind::DuplicateAddress, PlanColumn::Address);
                problem.number = *address.value;
                problem.otherRow = *first;
                result.problems << problem;
                duplicate = true;
            } else {
                addressRows.insert(*address.value, row.row);
            }
        }
        // One port takes one device at a time: units connected in turn have no port cell. A row
        // with another problem still holds its port, so that both are mended at once.
        if (rowCheck.portUsable()) {
            const PortAddress port = PortAddress::parse(table.cell(row, PlanColumn::Port));
            const QString identity = port.identity();
            if (const auto first = portRows.constFind(identity); first != portRows.constEnd()) {
                PlanProblem problem
                    = rowCheck.problem(PlanProblem::Kind::DuplicatePort, PlanColumn::Port);
                problem.otherRow = *first;
                result.problems << problem;
                duplicate = true;
            } else {
                portRows.insert(identity, row.row);
            }
        }
        if (unit && !duplicate)
            result.plan.units << *unit;
    }
    sortPlanProblems(result.problems);
    return result;
}

} // namespace PlanCheck
