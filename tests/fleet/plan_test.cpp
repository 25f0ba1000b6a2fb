/*
 * Checks the plan's way from bytes to typed units and back: PlanReader splits a file into a header
 * and numbered rows, PlanCheck turns those rows and the defaults into units or a list of problems,
 * and PlanWriter makes files that the reader must take back unchanged. The tests are mostly tables
 * whose rows carry a name that is printed when they fail. Problems are reduced to row, column
 * letters and kind before they are compared, so position and order are checked apart from the
 * wording, which FleetMessages gives and a few tests spell out.
 */
#include "fleet/Csv.h"
#include "fleet/FleetMessages.h"
#include "fleet/PlanCheck.h"
#include "fleet/PlanWriter.h"
#include "tests/fleet/FleetTestSupport.h"

using DeviceModel::Format;
using Kind = PlanProblem::Kind;

namespace {

// Takes only the cells, so that a parsed table can be compared with nested lists written out in a
// test; the row numbers are compared apart, through rowNumbersOf.
QList<QStringList> cellsOf(const PlanTable &table)
{
    QList<QStringList> rows;
    for (const PlanTable::Row &row : table.rows)
        rows << row.cells;
    return rows;
}

// The numbers are those the reader gave the rows, not their places in the list: they differ as
// soon as the reader leaves out an empty row.
QStringList rowNumbersOf(const PlanTable &table)
{
    QStringList rows;
    for (const PlanTable::Row &row : table.rows)
        rows << QString::number(row.row);
    return rows;
}

// "row column kind" for each problem, to compare with a table.
struct Where
{
    // 0 where the problem belongs to the file and to no row, as with a header that has no units
    // below it.
    int row;
    // Letters as a spreadsheet shows them, "C" for the third column; empty where the problem is in
    // no single column, as with a missing header.
    std::string column;
    Kind kind;

    // EXPECT_EQ on two vectors of Where compares their elements with this.
    bool operator==(const Where &) const = default;
};

// GoogleTest prints a value through its stream operator. Without this one, a failed comparison
// would show the bytes of the struct instead of the row, column and kind.
std::ostream &operator<<(std::ostream &out, const Where &where)
{
    return out << "{row " << where.row << ", column '" << where.column << "', kind "
               << int(where.kind) << '}';
}

// Keeps the order of the problems, so a comparison with an expected list also fails when the right
// problems come in the wrong order. The text of the cell is dropped here.
std::vector<Where> whereOf(const QList<PlanProblem> &problems)
{
    std::vector<Where> where;
    for (const PlanProblem &problem : problems)
        where.push_back(
            {problem.row, PlanProblem::columnLetters(problem.column).toStdString(), problem.kind});
    return where;
}

TEST(PlanReader, ReadsWhatSpreadsheetsWrite)
{
    // Addresses stay text at this stage: "$103" comes out of the reader as it was typed, and only
    // PlanCheck makes a number of it.
    const QList<QStringList> twoUnits{{"R-001", "258", "415"}, {"R-002", "$103", "416"}};
    const struct
    {
        const char *name;
        QByteArray bytes;
        // What the reader is expected to find out from the file itself; parse is given nothing but
        // the bytes.
        QChar separator;
        QList<QStringList> rows;
        // The header is row 1, so the first unit is normally row 2. Rows left out still count:
        // with rows 2, 4 and 5 empty, the units are on rows 3 and 6. A line break inside quotes
        // starts no new row, so the row after such a cell is 4, not 5.
        QStringList rowNumbers;
    } rows[] = {
        {"comma, CR LF, byte-order mark",
         "\xEF\xBB\xBFunit,address,frequency\r\nR-001,258,415\r\nR-002,$103,416\r\n",
         u',',
         twoUnits,
         {"2", "3"}},
        {"semicolon, LF, no line end at the end",
         "unit;address;frequency\nR-001;258;415\nR-002;$103;416",
         u';',
         twoUnits,
         {"2", "3"}},
        {"CR alone ends rows too",
         "unit,address,frequency\rR-001,258,415\rR-002,$103,416\r",
         u',',
         twoUnits,
         {"2", "3"}},
        {"a comma inside a semicolon file is a cell's text",
         "unit;address;port\nR-001;258;tcp://gw,1\n",
         u';',
         {{"R-001", "258", "tcp://gw,1"}},
         {"2"}},
        {"quoted cells hold separators, quotes and line breaks; rows count as rows",
         "unit,address,port\r\n\"R,001\",258,\"a "
         "\"\"b\"\"\"\r\n\"R\n002\",\"259\",x\r\nR-003,260,\r\n",
         u',',
         {{"R,001", "258", "a \"b\""}, {"R\n002", "259", "x"}, {"R-003", "260", ""}},
         {"2", "3", "4"}},
        {"blanks before and after a quoted cell are no part of it",
         "unit,address\n  \"R-001\" , 258\n",
         u',',
         {{"R-001", " 258"}},
         {"2"}},
        {"empty rows and rows of empty cells are left out, their numbers kept",
         "unit,address\n\nR-001,258\n,\n  ,\t\nR-002,259\n",
         u',',
         {{"R-001", "258"}, {"R-002", "259"}},
         {"3", "6"}},
        {"a quote inside an unquoted cell is text",
         "unit,address\nR\"1,258\n",
         u',',
         {{"R\"1", "258"}},
         {"2"}},
        {"a trailing separator opens an empty cell",
         "unit,address,\nR-001,258,\n",
         u',',
         {{"R-001", "258", ""}},
         {"2"}},
        {"UTF-8 labels",
         "unit,address\n\xE6\xB8\xAC\xE8\xA9\xA6-1,258\n",
         u',',
         {{QString::fromUtf8("\xE6\xB8\xAC\xE8\xA9\xA6-1"), "258"}},
         {"2"}},
    };
    for (const auto &row : rows) {
        // A fault in one table row does not stop the loop, since the checks below are EXPECT and
        // not ASSERT.
        const PlanTable table = PlanReader::parse(row.bytes);
        // The message on the right is built only when the check fails, so first() is not called on
        // an empty list.
        EXPECT_TRUE(table.problems.isEmpty())
            << row.name << ": " << FleetMessages::planProblem(table.problems.first());
        EXPECT_EQ(table.separator, row.separator) << row.name;
        EXPECT_EQ(cellsOf(table), row.rows) << row.name;
        EXPECT_EQ(rowNumbersOf(table), row.rowNumbers) << row.name;
    }
}

TEST(PlanReader, FilesThatAreNoPlanAreNamedByRowAndColumn)
{
    const struct
    {
        const char *name;
        // A QByteArray made from a plain literal ends at the first zero byte. The UTF-16 row
        // therefore states its length: two bytes of mark and four characters of two bytes are 10.
        QByteArray bytes;
        // The whole list is compared, so a problem too many fails as well. A row with values in
        // its third and fifth cells under a header of two columns gives "C" and "E", and nothing
        // for the empty fourth cell.
        std::vector<Where> problems;
    } rows[] = {
        {"an empty file", "", {{1, "", Kind::NoHeader}}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {{1, "", Kind::NoHeader}}},
        {"a header without units", "unit,address\r\n", {{0, "", Kind::NoUnits}}},
        {"an unknown column is refused, not ignored",
         "unit,address,colour\nR-001,258,red\n",
         {{1, "C", Kind::UnknownColumn}}},
        {"a column named twice",
         "unit,address,Address\nR-001,258,259\n",
         {{1, "C", Kind::DuplicateColumn}}},
        {"a column without a name that holds a value",
         "unit,address,,\nR-001,258,,\nR-002,259,x,\n",
         {{1, "C", Kind::UnnamedColumn}}},
        {"no address column", "unit,frequency\nR-001,415\n", {{1, "", Kind::MissingColumn}}},
        {"no column at all", "\nR-001,258\n", {{1, "", Kind::NoHeader}}},
        {"a value beyond the header's columns",
         "unit,address\nR-001,258\nR-002,259,x,,y\n",
         {{3, "C", Kind::CellBeyondHeader}, {3, "E", Kind::CellBeyondHeader}}},
        {"a quote never closed",
         "unit,address\nR-001,258\nR-002,\"259\nR-003,260\n",
         {{3, "B", Kind::UnclosedQuote}}},
        {"text after a closing quote",
         "unit,address\n\"R-001\"x,258\n",
         {{2, "A", Kind::TextAfterQuote}}},
        {"Latin-1 text", "unit,address\nR-001,258\nR-\xe9,259\n", {{3, "", Kind::NotUtf8}}},
        {"UTF-16 text", QByteArray("\xFF\xFEu\0n\0i\0t\0", 10), {{1, "", Kind::NotUtf8}}},
    };
    for (const auto &row : rows) {
        const PlanTable table = PlanReader::parse(row.bytes);
        EXPECT_EQ(whereOf(table.problems), row.problems) << row.name;
        // Each kind the reader reports here must also have a sentence for the user, not only a
        // number.
        for (const PlanProblem &problem : table.problems)
            EXPECT_FALSE(FleetMessages::planProblem(problem).isEmpty()) << row.name;
    }
}

TEST(PlanCheck, EveryProblemOfEveryRowIsListedAtOnce)
{
    // Each row with a fault is there for its own kind of problem, and the number behind it is its
    // row in the file. Addresses rise from row to row, so that 258 on row 14 is the only one given
    // twice. Row 15 shows that labels are compared without regard to case and outer blanks: "r-001
    // " is row 2's "R-001". Row 12 is refused although 415 MHz and channel 5 mean the same.
    const QByteArray plan = "unit,address,frequency,channel,line,model,port\r\n"
                            "R-001,258,415,,19200-8N1,433,ttyUSB0\r\n" // 2: clean
                            ",259,,,,,\r\n" // 3
                            "R-003,,,,,,\r\n" // 4
                            "=cmd,260,,,,,\r\n" // 5
                            "R-005,70000,,,,,\r\n" // 6
                            "R-006,261,500,,,,\r\n" // 7
                            "R-007,262,,32,,,\r\n" // 8
                            "R-008,263,,,115200-8N1,,\r\n" // 9
                            "R-009,264,,,,868,\r\n" // 10
                            "R-010,265,,,,,tcp://gw\r\n" // 11
                            "R-011,266,415,5,,,\r\n" // 12
                            "R-001,267,,,,,\r\n" // 13
                            "R-013,258,,,,,\r\n" // 14
                            "r-001 ,$10C,,,,,\r\n" // 15
                            "R-015,0x10D,905,,,915,rfc2217://[::1]:4000\r\n" // 16: clean
                            "R-016,270,,,,Kelvo-915,\r\n" // 17
                            "R-017,,abc,,8N1,,\r\n" // 18: three at once
                            // 19: a line break is no blank, in a label or a value
                            "\"R-018\n\",\" 272\t\n\",,,,,\r\n"
                            "R-019,273,,,,,/dev/../dev/ttyUSB0\r\n" // 20: row 2's port
                            "R-020,274,,,,,tcp://gw:4002\r\n" // 21: a fixed line, no line
                            "R-021,275,,,19200-8N1,,tcp://gw:4003\r\n" // 22: clean
                            // 23: row 2's port again, on a row with a problem of its own
                            "R-022,276,abc,,,,ttyUSB0\r\n"
                            // 24, 25: a port first on a row with a problem, then again
                            "R-023,277,,,,868,ttyUSB7\r\n"
                            "R-024,278,,,,,ttyUSB7\r\n";
    // The default is in the band of the 433 model but not of the 915 one. Row 17 names the 915
    // model and leaves its frequency empty, so the default reaches it and becomes that row's
    // problem.
    PlanDefaults defaults;
    defaults.frequencyMhz = 415;
    const PlanCheckResult checked = PlanCheck::check(PlanReader::parse(plan), defaults);

    // In order of rows, and of columns within a row. A row that already has a problem is still
    // compared with the others: row 23 has a bad frequency and a port taken by row 2, and row 25
    // repeats the port of row 24, which is itself refused for its model.
    const std::vector<Where> expected = {
        {3, "A", Kind::EmptyCell},
        {4, "B", Kind::EmptyCell},
        {5, "A", Kind::BadUnit},
        {6, "B", Kind::BadAddress},
        {7, "C", Kind::BadFrequency},
        {8, "D", Kind::BadChannel},
        {9, "E", Kind::BadLine},
        {10, "F", Kind::BadModel},
        {11, "G", Kind::BadPort},
        {12, "D", Kind::ChannelAndFrequency},
        {13, "A", Kind::DuplicateUnit},
        {14, "B", Kind::DuplicateAddress},
        {15, "A", Kind::DuplicateUnit},
        {17, "C", Kind::DefaultFrequencyOutsideBand},
        {18, "B", Kind::EmptyCell},
        {18, "C", Kind::BadFrequency},
        {18, "E", Kind::BadLine},
        {19, "A", Kind::BadUnit},
        {19, "B", Kind::BadAddress},
        {20, "G", Kind::DuplicatePort},
        {21, "G", Kind::LineFixedWithoutLine},
        {23, "C", Kind::BadFrequency},
        {23, "G", Kind::DuplicatePort},
        {24, "F", Kind::BadModel},
        {25, "G", Kind::DuplicatePort},
    };
    EXPECT_EQ(whereOf(checked.problems), expected);

    // Each sentence names its row, and its column where it has one, with what was typed.
    for (const PlanProblem &problem : checked.problems) {
        const QString text = FleetMessages::planProblem(problem);
        // Holds for all problems of this plan, since each of them belongs to a row.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Row %1").arg(problem.row))) << text;
        // The value at fault on that row is the default and not the content of its cell, which is
        // empty, so its sentence is not held to naming a column.
        if (problem.kind != Kind::DefaultFrequencyOutsideBand)
            EXPECT_TRUE(text.contains(
                QStringLiteral("column %1").arg(PlanProblem::columnLetters(problem.column))))
                << text;
        // The text is trimmed because row 19 has cells that end in a line break. An empty cell has
        // nothing to quote, and the sentence about a channel beside a frequency is not held to
        // quoting one.
        if (!problem.text.trimmed().isEmpty() && problem.kind != Kind::ChannelAndFrequency)
            EXPECT_TRUE(text.contains(problem.text.trimmed())) << text;
    }
    // Index 3 is the fourth problem of the expected list, the address on row 6. Adding a faulty
    // row to the plan above moves these indexes.
    EXPECT_EQ(FleetMessages::planProblem(checked.problems[3]),
              "Row 6, column B (address): \"70000\" is not an address: 0 to 65535 in decimal, "
              "or hexadecimal after $ or 0x (e.g. $1F or 0x1F).");
    EXPECT_EQ(FleetMessages::planProblem(checked.problems[10]),
              "Row 13, column A (unit): the unit \"R-001\" is on row 2 too; each unit has one "
              "row.");

    EXPECT_EQ(FleetMessages::planProblem(checked.problems[19]),
              "Row 20, column G (port): the port \"/dev/../dev/ttyUSB0\" is on row 2 too; a port "
              "takes one unit at a time. Leave the cell empty for units connected in turn at a "
              "station.");

    // Only the clean rows are units, with their values typed.
    ASSERT_EQ(checked.plan.units.size(), 3);
    // The units are rows 2, 16 and 22, in the order of the file.
    const PlanUnit &first = checked.plan.units[0];
    EXPECT_EQ(first.unit, "R-001");
    EXPECT_EQ(first.address, 258);
    // Worked out from the frequency: the channels of the 433 model count up from 410 MHz, so 415
    // gives 5, as 411 gives 1 and 420 gives 10 in the test of the defaults.
    EXPECT_EQ(first.channel, 5);
    EXPECT_EQ(first.line, (DeviceModel::LineSettings{19200, Format::None8N1}));
    EXPECT_EQ(first.port, "ttyUSB0");
    const PlanUnit &second = checked.plan.units[1];
    // Typed as 0x10D in the file, which is 269.
    EXPECT_EQ(second.address, 0x10D);
    EXPECT_EQ(second.model, DeviceModel::Model::Kelvo915);
    // 905 MHz in the band of the 915 model, whose channels count up from 900. The same channel as
    // the first unit's, from another frequency.
    EXPECT_EQ(second.channel, 5);
    // Neither the cell nor the defaults give a line, so the unit has none, rather than some
    // built-in setting.
    EXPECT_EQ(second.line, std::nullopt);
}

// A plan of any size, with cells of any length, gives messages of a few lines: a cell is quoted
// by its start and its length, and a list names the first problems and counts the rest.
TEST(PlanCheck, MessagesStayShortWhateverThePlanHolds)
{
    // 7 * 1024 * 1024 is 7340032 characters, the length the message below must state while it
    // quotes only the start.
    const QString longCell(7 * 1024 * 1024, u'7');
    QByteArray plan = "unit,address\r\nR-1," + longCell.toLatin1() + "\r\n";
    constexpr int BadRows = 150;
    // The label beginning with "=" is the only fault of these rows. Their addresses, 0 to 149, are
    // valid and all different, so each row adds exactly one problem.
    for (int i = 0; i < BadRows; ++i)
        plan += "=R-" + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
    const PlanCheckResult checked = PlanCheck::check(PlanReader::parse(plan), {});
    // The 150 bad labels and the long address on row 2.
    ASSERT_EQ(checked.problems.size(), BadRows + 1);

    EXPECT_EQ(FleetMessages::planProblem(checked.problems.first()),
              "Row 2, column B (address): \"" + longCell.left(FleetMessages::MaxQuotedLength)
                  + "…\" (7340032 characters) is not an address: 0 to 65535 in decimal, or "
                    "hexadecimal after $ or 0x (e.g. $1F or 0x1F).");
    const QStringList listed = FleetMessages::planProblems(checked.problems);
    // One line more than the limit, for the count of the rest. The limit is 100 here: 151 problems
    // less 100 listed leave the "51 more" checked below.
    ASSERT_EQ(listed.size(), FleetMessages::MaxListedProblems + 1);
    EXPECT_TRUE(listed[1].startsWith("Row 3, column A (unit): \"=R-0\" cannot be")) << listed[1];
    EXPECT_EQ(listed.last(), "and 51 more.");
    // At exactly the limit nothing is left to count, so no closing line is added.
    EXPECT_EQ(FleetMessages::planProblems(checked.problems.mid(0, 100)).size(), 100)
        << "a hundred are listed whole";
}

TEST(PlanCheck, EmptyCellsTakeTheDefaults)
{
    using DeviceModel::LineSettings;
    using DeviceModel::Model;
    const LineSettings fast{38400, Format::Even8E1};
    const struct
    {
        const char *name;
        // Filled in the order model, line, channel, frequency: {std::nullopt, std::nullopt, 7,
        // std::nullopt} sets the channel alone.
        PlanDefaults defaults;
        // Cells in the order unit, address, frequency, channel, line, model, as the header in the
        // loop has them.
        const char *row;
        // Always a channel, also where a frequency was given: 420 MHz by default becomes 10. Empty
        // means that neither the row nor the defaults name one.
        std::optional<int> channel;
        std::optional<LineSettings> line;
        // Not optional, unlike the channel and the line: with neither a cell nor a default, the
        // unit is taken for a 433 model.
        Model model;
    } rows[] = {
        {"no defaults: the unit keeps what it holds",
         {},
         "R-1,1,,,,",
         std::nullopt,
         std::nullopt,
         Model::Kelvo433},
        {"the default channel",
         {std::nullopt, std::nullopt, 7, std::nullopt},
         "R-1,1,,,,",
         7,
         std::nullopt,
         Model::Kelvo433},
        {"the default frequency in the default band",
         {Model::Kelvo915, std::nullopt, std::nullopt, 905},
         "R-1,1,,,,",
         5,
         std::nullopt,
         Model::Kelvo915},
        {"the default frequency in the row's band",
         {std::nullopt, std::nullopt, std::nullopt, 420},
         "R-1,1,,,,433",
         10,
         std::nullopt,
         Model::Kelvo433},
        {"the default line",
         {std::nullopt, fast, std::nullopt, std::nullopt},
         "R-1,1,,,,",
         std::nullopt,
         fast,
         Model::Kelvo433},
        {"a cell wins over the default channel",
         {std::nullopt, fast, 7, std::nullopt},
         "R-1,1,,3,9600-8n1,",
         3,
         LineSettings{9600, Format::None8N1},
         Model::Kelvo433},
        {"a frequency cell wins over the default channel",
         {std::nullopt, std::nullopt, 7, std::nullopt},
         "R-1,1,411,,,",
         1,
         std::nullopt,
         Model::Kelvo433},
        {"a model cell wins over the default model, and sets the band of the frequency",
         {Model::Kelvo433, std::nullopt, std::nullopt, std::nullopt},
         "R-1,1,931,,,915",
         31,
         std::nullopt,
         Model::Kelvo915},
    };
    for (const auto &row : rows) {
        const QByteArray plan
            = QByteArray("unit,address,frequency,channel,line,model\n") + row.row + '\n';
        const PlanCheckResult checked = PlanCheck::check(PlanReader::parse(plan), row.defaults);
        // ASSERT rather than EXPECT, because the unit is read from the list below and a plan with
        // problems may have none.
        ASSERT_TRUE(checked.isClean())
            << row.name << ": " << FleetMessages::planProblem(checked.problems.first());
        ASSERT_EQ(checked.plan.units.size(), 1) << row.name;
        const PlanUnit &unit = checked.plan.units.first();
        EXPECT_EQ(unit.channel, row.channel) << row.name;
        EXPECT_EQ(unit.line, row.line) << row.name;
        EXPECT_EQ(unit.model, row.model) << row.name;
    }
}

TEST(PlanWriter, WhatIsWrittenReadsBackExactly)
{
    const QStringList header{"unit", "address", "port"};
    // Each row holds something that could be lost on the way: both separators, quotes, a line
    // break within a cell, blanks at the ends, text beyond Latin-1, and a tab at the start.
    const QList<QStringList> rows{
        {"R,1", "258", "a;b"},
        {"say \"hi\"", "$103", ""},
        {"two\r\nlines", "0x104", " blanks "},
        {QString::fromUtf8("\xE6\xB8\xAC\xE8\xA9\xA6"), "7", "\ttab"},
    };
    // Both separators are tried, as "R,1" and "a;b" each hold one of them and must stay a single
    // cell in either file.
    for (QChar separator : {u',', u';'}) {
        const QByteArray file = PlanWriter::write(header, rows, separator);
        EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
        const PlanTable table = PlanReader::parse(file);
        EXPECT_TRUE(table.problems.isEmpty()) << QString(separator);
        // The separator is not handed to the reader; it has to recognise the one the writer used.
        EXPECT_EQ(table.separator, separator);
        EXPECT_EQ(table.header, header);
        EXPECT_EQ(cellsOf(table), rows) << QString(separator);
    }
}

// A cell a spreadsheet would run as a formula when it opens the file is written behind an
// apostrophe, which the spreadsheet takes as "text follows"; the plan reader takes it off again.
TEST(PlanWriter, CellsASpreadsheetWouldRunAreWrittenAsTextAndReadBackAsTheyWere)
{
    const struct
    {
        const char *name;
        // Where a digit follows an escaped byte, the literal is split in two: a hexadecimal escape
        // takes in all hexadecimal digits after it, so "\x9D1" would be one escape and not a byte
        // and a 1.
        QString cell;
        // The cell as it stands in a file separated by commas, without the line end. The
        // apostrophe goes in before the quoting, so it is found inside the quotes, and a cell is
        // quoted for a line break but not for a tab.
        QByteArray written;
    } rows[] = {
        {"=", "=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-", "-2+3", "'-2+3"},
        {"@", "@SUM(1)", "'@SUM(1)"},
        {"a tab", "\tx", "'\tx"},
        {"a carriage return", "\r=1", "\"'\r=1\""},
        {"a line feed", "\n=1", "\"'\n=1\""},
        {"after blanks", "  =1", "'  =1"},
        {"after an ideographic space", QString::fromUtf8("\xE3\x80\x80=1"), "'\xE3\x80\x80=1"},
        {"a full-width =",
         QString::fromUtf8("\xEF\xBC\x9D"
                           "1"),
         "'\xEF\xBC\x9D"
         "1"},
        {"a full-width +",
         QString::fromUtf8("\xEF\xBC\x8B"
                           "1"),
         "'\xEF\xBC\x8B"
         "1"},
        {"a full-width -",
         QString::fromUtf8("\xEF\xBC\x8D"
                           "1"),
         "'\xEF\xBC\x8D"
         "1"},
        {"a full-width @",
         QString::fromUtf8("\xEF\xBC\xA0"
                           "1"),
         "'\xEF\xBC\xA0"
         "1"},
        {"an apostrophe the reader would take off is kept behind another", "'=1", "''=1"},
        {"a negative number is a number", "-3", "-3"},
        {"a signed decimal is a number", "+0.5", "+0.5"},
        {"not at the start", "R-001=x", "R-001=x"},
        {"an apostrophe before plain text stays as it is", "'quoted'", "'quoted'"},
        {"an apostrophe before a number stays as it is", "'-3", "'-3"},
    };
    // A column named so is none of a plan's, but reads back by that name.
    const QStringList header{"unit", "address", "=note"};
    QList<QStringList> plan;
    for (const auto &row : rows) {
        EXPECT_EQ(Csv::row({row.cell}), row.written + "\r\n") << row.name;
        // The two must undo each other for any cell. "'=1" becomes "''=1" and loses one apostrophe
        // again, while "'-3" gets none and must lose none, because what follows its apostrophe is
        // a plain number.
        EXPECT_EQ(Csv::restored(Csv::neutralised(row.cell)), row.cell) << row.name;
        // The name goes into the third column as a further cell; some names, such as "=", are
        // themselves cells to be guarded.
        plan << QStringList{row.cell, row.cell, QString::fromLatin1(row.name)};
    }
    for (QChar separator : {u',', u';'}) {
        const QByteArray file = PlanWriter::write(header, plan, separator);
        // The last header cell with the separator before it and the line end after it, which shows
        // that the apostrophe is written there too.
        EXPECT_TRUE(file.contains(QByteArray(1, char(separator.unicode())) + "'=note\r\n"))
            << "header cells too";
        const PlanTable table = PlanReader::parse(file);
        // Exactly one problem, for the third column's name. The reader does not judge labels or
        // addresses, so these cells are no problem to it, and it still delivers all rows.
        ASSERT_EQ(table.problems.size(), 1) << QString(separator);
        EXPECT_EQ(table.problems[0].kind, Kind::UnknownColumn);
        EXPECT_EQ(table.header, header);
        EXPECT_EQ(cellsOf(table), plan) << QString(separator);
    }
}

TEST(PlanWriter, AGeneratedPlanChecksClean)
{
    // Twelve units from 0x102 in steps of 2, the last one at 0x102 + 22, which is 280.
    PlanGeneration generation;
    generation.units = 12;
    generation.firstAddress = 0x102;
    generation.addressStep = 2;
    generation.unitPrefix = QStringLiteral("R-");
    generation.values.model = DeviceModel::Model::Kelvo915;
    generation.values.frequencyMhz = 905;
    generation.values.line = DeviceModel::LineSettings{19200, Format::None8N1};
    const QByteArray file = PlanWriter::generate(generation);
    // The file has no channel column, as the frequency is what was given, and its port column is
    // there but empty.
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"
                                "unit,address,frequency,line,model,port\r\n"
                                "R-001,258,905,19200-8N1,915,\r\n"));

    // Read without defaults: the plan carries its values itself.
    const PlanCheckResult checked = PlanCheck::check(PlanReader::parse(file), {});
    ASSERT_TRUE(checked.isClean());
    ASSERT_EQ(checked.plan.units.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const PlanUnit &unit = checked.plan.units[i];
        EXPECT_EQ(unit.unit, QStringLiteral("R-%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(unit.address, 0x102 + 2 * i);
        // Comes from the 905 MHz written in each row, read in the band of the 915 model that the
        // row names too.
        EXPECT_EQ(unit.channel, 5);
        EXPECT_EQ(unit.model, DeviceModel::Model::Kelvo915);
        EXPECT_EQ(unit.row, i + 2);
    }
    // Labels have at least three digits, and as many as the last one needs: among 12 units the
    // first is R-001, among 1000 it is R-0001, so that all labels of a plan have the same length.
    generation.units = 1000;
    EXPECT_EQ(generation.label(999), "R-1000");
    EXPECT_EQ(generation.label(0), "R-0001");
}

TEST(PlanWriter, AGenerationThatCannotMakeAPlanSaysWhy)
{
    using Problem = PlanGeneration::Problem;
    const struct
    {
        const char *name;
        int units;
        int firstAddress;
        int step;
        const char *prefix;
        // The last address is the first plus the step times one less than the units: 2 units in
        // steps of 10 from MaxAddress - 10 end at MaxAddress, and from MaxAddress - 9 one past it.
        // A first address that is itself too high is reported as FirstAddress, though the last one
        // is then out of range as well.
        Problem problem;
    } rows[] = {
        {"every address once", PlanReader::MaxUnits, 0, 1, "U-", Problem::None},
        {"the last unit at the last address", 2, DeviceModel::MaxAddress - 10, 10, "U-",
         Problem::None},
        {"no units", 0, 1, 1, "U-", Problem::UnitCount},
        {"more units than addresses", PlanReader::MaxUnits + 1, 0, 1, "U-", Problem::UnitCount},
        {"a first address past the last", 1, DeviceModel::MaxAddress + 1, 1, "U-",
         Problem::FirstAddress},
        {"a negative first address", 1, -1, 1, "U-", Problem::FirstAddress},
        {"a step of nothing", 2, 1, 0, "U-", Problem::AddressStep},
        {"one address past the last", 2, DeviceModel::MaxAddress - 9, 10, "U-",
         Problem::PastLastAddress},
        {"a prefix a spreadsheet takes for a formula", 3, 1, 1, "=R", Problem::UnusableLabel},
        {"a prefix beginning with a blank", 3, 1, 1, " R-", Problem::UnusableLabel},
        {"labels longer than a label", 3, 1, 1,
         "a-prefix-far-too-long-for-any-label-on-any-unit-that-anyone-reads-",
         Problem::UnusableLabel},
    };
    for (const auto &row : rows) {
        PlanGeneration generation;
        generation.units = row.units;
        generation.firstAddress = row.firstAddress;
        generation.addressStep = row.step;
        generation.unitPrefix = QString::fromUtf8(row.prefix);
        EXPECT_EQ(generation.problem(), row.problem) << row.name;
    }
}

} // namespace
