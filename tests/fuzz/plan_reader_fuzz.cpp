// The plan reader and its checks on any bytes: a table read without a problem is written back
// and read again to the same header and cells; the checked plan holds only units whose every
// value is one the device can take, each label and address once; every problem can be worded.

#include "fleet/FleetMessages.h"
#include "fleet/PlanCheck.h"
#include "fleet/PlanWriter.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborts instead of returning a failure, because libFuzzer counts a crash as a finding and saves
// the input that led to it. Unlike assert, it also works in builds with NDEBUG set.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

QList<QStringList> cellsOf(const PlanTable &table)
{
    QList<QStringList> rows;
    for (const PlanTable::Row &row : table.rows)
        rows << row.cells;
    return rows;
}

// Goes through the units once, in plan order, carrying the labels, addresses and last row seen so
// far. It runs on plans with problems too, so a unit that is kept must be valid even when other
// rows were refused.
void checkUnits(const PlanCheckResult &checked)
{
    QSet<QString> labels;
    QSet<int> addresses;
    // Starting at 1 means the first unit must come from row 2 or later. The comparison is strict,
    // so rows 2, 3, 5 pass while 2, 2 abort.
    int lastRow = 1;
    for (const PlanUnit &unit : checked.plan.units) {
        check(PlanText::isUsableLabel(unit.unit), "a unit's label is usable");
        check(unit.address >= 0 && unit.address <= DeviceModel::MaxAddress, "address in range");
        // Channel and line are optional: a unit without them passes, and only a value that is
        // present has to be in range.
        check(!unit.channel || (*unit.channel >= 0 && *unit.channel < DeviceModel::ChannelCount),
              "channel in range");
        check(!unit.line || unit.line->isDeviceSetting(), "line of the device");
        check(unit.row > lastRow, "units in row order");
        lastRow = unit.row;
        // Uniqueness is judged on the key, not on the label's text, so two different spellings
        // with one key count as a duplicate.
        const QString key = PlanText::unitKey(unit.unit);
        check(!labels.contains(key), "each label once");
        check(!addresses.contains(unit.address), "each address once");
        labels.insert(key);
        addresses.insert(unit.address);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PlanTable table = PlanReader::parse(bytes);
    for (const PlanProblem &problem : table.problems)
        check(!FleetMessages::planProblem(problem).isEmpty(), "every problem is worded");
    check(table.rows.size() <= PlanReader::MaxUnits, "no more rows than addresses");

    if (table.problems.isEmpty()) {
        const PlanTable again
            = PlanReader::parse(PlanWriter::write(table.header, cellsOf(table), table.separator));
        check(again.problems.isEmpty(), "a written table reads without problems");
        check(again.separator == table.separator, "the separator reads back");
        check(again.header == table.header, "the header reads back");
        check(cellsOf(again) == cellsOf(table), "the cells read back");
    }

    PlanDefaults defaults;
    // The first byte picks the defaults and is still parsed as part of the table: a file starting
    // with a comma (0x2C, even) gets them, one starting with "a" (0x61, odd) does not. Testing
    // size first keeps empty input from being read.
    if (size > 0 && data[0] % 2 == 0) {
        defaults.frequencyMhz = 415;
        defaults.line = DeviceModel::LineSettings{19200, DeviceModel::Format::None8N1};
    }
    const PlanCheckResult checked = PlanCheck::check(table, defaults);
    checkUnits(checked);
    for (const PlanProblem &problem : checked.problems)
        check(!FleetMessages::planProblem(problem).isEmpty(), "every problem is worded");
    check(checked.isClean() || !checked.problems.isEmpty(), "clean means no problem");
    // Together with the strictly rising rows, equal counts show that no row was dropped or used
    // twice.
    if (checked.isClean())
        check(checked.plan.units.size() == table.rows.size(), "a clean plan keeps every row");
    return 0;
}
