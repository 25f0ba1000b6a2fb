/*
 * Turns the structured problems and results of plan reading, record keeping and unit updates into
 * translated sentences for people. A function switches on a kind or outcome and fills the
 * sentence's placeholders from the fields which that kind uses, so whoever reports a problem has
 * to set those fields. Record problems enter through recordProblem(), which hands connection,
 * server, schema and plan trouble to helpers of their own. Unit results enter through
 * unitOutcome(), entries read back from a record through recordedOutcome(), and both end in
 * attempt(), so a live run and a later report use the same words. Nothing is kept between calls,
 * so they need no order.
 */
#include "fleet/FleetMessages.h"

#include "link/EngineText.h"

#include "fleet/Plan.h"
#include "fleet/PlanReader.h"
#include "link/ValueText.h"
#include "utils/FileMessages.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Makes text of a number, so that it can stand among the strings of one multi-argument arg() call.
QString n(int number)
{
    return QString::number(number);
}

QString letters(int column)
{
    return PlanProblem::columnLetters(column);
}

// What was typed in a cell, in quotes; of a long one only its start, and how long it is, so that
// a cell of a million characters makes a line of a message, not a million.
QString cell(const QString &text)
{
    // A text of exactly the limit is still shown whole; only a longer one gets the ellipsis and
    // the count.
    if (text.size() <= FleetMessages::MaxQuotedLength)
        return FleetMessages::tr("\"%1\"", "a cell's text, quoted").arg(text);
    // A character outside the Basic Multilingual Plane is not cut in half.
    qsizetype cut = FleetMessages::MaxQuotedLength;
    // The last unit kept is at cut - 1. A high surrogate there has its low half just past the cut,
    // so keeping one unit fewer leaves the whole pair out. The text is longer than the limit here,
    // so the index lies within it.
    if (text[cut - 1].isHighSurrogate())
        --cut;
    // size() counts UTF-16 units, and a character outside the Basic Multilingual Plane takes two.
    // Leaving out the low halves counts each pair once: 1000 units with 10 low surrogates among
    // them are 990 characters.
    const qsizetype characters = text.size()
        - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
    // tr() puts in %n before arg() puts in the cell's text, so a "%n" typed in the cell stays as
    // it was typed. The count of tr() is an int, so a larger one is held at 2147483647 instead of
    // wrapping round to a wrong number.
    return FleetMessages::tr("\"%1…\" (%n characters)", "the start of a long cell's text, quoted",
                             int(std::min<qsizetype>(characters, std::numeric_limits<int>::max())))
        .arg(text.left(cut));
}

} // namespace

// Gives one sentence for one problem. The kind decides which fields are read: p.number, for
// example, is an address for DuplicateAddress and AddressRecorded but a frequency in MHz for
// DefaultFrequencyOutsideBand.
QString FleetMessages::planProblem(const PlanProblem &p)
{
    using Kind = PlanProblem::Kind;
    // Row, column and band are worked out before the kind is looked at, also for kinds that use
    // none of them. columnLetters() and bandOf() must therefore cope with whatever column and
    // model such a problem carries.
    const QString row = QString::number(p.row);
    const QString column = letters(p.column);
    const DeviceModel::Band band = DeviceModel::bandOf(p.model);
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // a kind is added without a sentence.
    switch (p.kind) {
    case Kind::File:
        return FileMessages::problem(p.file);
    case Kind::NotUtf8:
        return tr("Line %1 of the plan is not UTF-8 text: save the plan from the spreadsheet as "
                  "\"CSV UTF-8\".")
            .arg(p.row);
    case Kind::NoHeader:
        return tr("The plan is empty: its first row must name the columns, such as "
                  "unit,address,frequency.");
    case Kind::NoUnits:
        return tr("The plan names its columns but holds no unit: add one row per unit below the "
                  "header.");
    case Kind::TooManyUnits:
        return tr("Row %1: the plan holds more units than there are addresses (%2); split it "
                  "into several plans.")
            .arg(row, n(PlanReader::MaxUnits));
    case Kind::UnknownColumn:
        // All placeholders are filled by one arg() call, which replaces them in a single pass. A
        // cell in which "%3" was typed is thus shown as typed; with chained calls the list of
        // column names would be put into it as well.
        return tr("Row 1, column %1: %2 is not a column of a plan; the columns are %3.")
            .arg(column, cell(p.text), PlanText::columnNames());
    case Kind::DuplicateColumn:
        return tr("Row 1, column %1: the column %2 is named again after column %3; name each "
                  "column once.")
            .arg(column, cell(p.text), letters(p.otherColumn));
    case Kind::UnnamedColumn:
        // Two places are involved: the column is the one without a name in the header, and
        // p.otherRow is the row below that has a value in it.
        return tr("Row 1, column %1: the column has no name, but row %2 has a value in it; name "
                  "the column or empty it.")
            .arg(column, n(p.otherRow));
    case Kind::MissingColumn:
        return tr("Row 1: the plan has no column \"%1\"; every plan needs the columns unit and "
                  "address.")
            .arg(p.text);
    case Kind::UnclosedQuote:
        return tr("Row %1, column %2: the quote that opens this cell is never closed, so the rest "
                  "of the file is inside it.")
            .arg(row, column);
    case Kind::TextAfterQuote:
        return tr("Row %1, column %2: there is text after the quote that closes this cell; put "
                  "the whole cell in quotes.")
            .arg(row, column);
    case Kind::CellBeyondHeader:
        return tr("Row %1, column %2: there is a value in a column the header does not name; "
                  "name the column or empty the cell.")
            .arg(row, column);
    case Kind::EmptyCell:
        return tr("Row %1, column %2 (%3): the cell is empty; every unit needs a value here.")
            .arg(row, column, p.columnName);
    case Kind::BadUnit:
        return tr("Row %1, column %2 (%3): %4 cannot be a unit's label: at most %5 "
                  "characters, no control characters, and not beginning with = + - or @, which "
                  "a spreadsheet takes for a formula.")
            .arg(row, column, p.columnName, cell(p.text), n(PlanText::MaxUnitLength));
    case Kind::BadAddress:
        return tr("Row %1, column %2 (%3): %4 is not an address: %5 to %6 in decimal, or "
                  "hexadecimal after $ or 0x (e.g. $1F or 0x1F).")
            .arg(row, column, p.columnName, cell(p.text), n(0), n(DeviceModel::MaxAddress));
    case Kind::BadChannel:
        // Channels count from 0, so the last one is ChannelCount - 1: if there were 80 channels,
        // the message would say 0 to 79.
        return tr("Row %1, column %2 (%3): %4 is not a channel: %5 to %6 in decimal.")
            .arg(row, column, p.columnName, cell(p.text), n(0), n(DeviceModel::ChannelCount - 1));
    case Kind::BadFrequency:
        // The limits are the frequencies of the first and the last channel of the model's band, so
        // p.model must be set for this kind. They are the lowest and the highest only as long as
        // the frequency rises with the channel number.
        return tr("Row %1, column %2 (%3): %4 is not a frequency of the %5: %6 to %7 MHz, "
                  "in whole MHz.")
            .arg(row, column, p.columnName, cell(p.text), DeviceModel::modelName(p.model),
                 n(band.frequencyMhz(0)), n(band.frequencyMhz(DeviceModel::ChannelCount - 1)));
    case Kind::BadLine:
        // Speeds and formats are listed from DeviceModel, so the message follows a change there.
        // The example 19200-8N1 is fixed text and has to remain a valid setting.
        return tr("Row %1, column %2 (%3): %4 is not a line setting: a speed (%5) and a "
                  "format (%6) such as 19200-8N1.")
            .arg(row, column, p.columnName, cell(p.text),
                 EngineText::list(DeviceModel::speedTexts()),
                 EngineText::list(DeviceModel::formatTexts()));
    case Kind::BadModel:
        // The models are named one by one, each as the plan writes it and by its model name. A
        // model added to DeviceModel does not appear here by itself.
        return tr("Row %1, column %2 (%3): %4 is not a model: %5 or %6 (or %7, %8).")
            .arg(row, column, p.columnName, cell(p.text),
                 PlanText::modelText(DeviceModel::Model::Kelvo433),
                 PlanText::modelText(DeviceModel::Model::Kelvo915),
                 DeviceModel::modelName(DeviceModel::Model::Kelvo433),
                 DeviceModel::modelName(DeviceModel::Model::Kelvo915));
    case Kind::BadPort:
        return tr("Row %1, column %2 (%3): %4 is not a port: a name such as ttyUSB0, a path, "
                  "or a device server's rfc2217://HOST:PORT or tcp://HOST:PORT.")
            .arg(row, column, p.columnName, cell(p.text));
    case Kind::ChannelAndFrequency:
        return tr("Row %1, column %2 (%3): the row gives both a frequency and a channel; give one "
                  "of them.")
            .arg(row, column, p.columnName);
    case Kind::DefaultFrequencyOutsideBand:
        // No column is named, for the frequency at fault is the default in p.number and not a cell
        // of this row.
        return tr("Row %1: the unit is a %2, whose band is %3 to %4 MHz; the default frequency "
                  "%5 MHz is not in it. Give the row a frequency or channel of its own.")
            .arg(row, DeviceModel::modelName(p.model), n(band.frequencyMhz(0)),
                 n(band.frequencyMhz(DeviceModel::ChannelCount - 1)), n(p.number));
    case Kind::DuplicateUnit:
        // The label goes through stripBlanks() before it is quoted, whereas the kinds for bad
        // values quote p.text as it is, since there the blanks may be part of what is wrong.
        return tr("Row %1, column %2 (%3): the unit %4 is on row %5 too; each unit has one "
                  "row.")
            .arg(row, column, p.columnName, cell(PlanText::stripBlanks(p.text)), n(p.otherRow));
    case Kind::DuplicateAddress:
        // The address is shown as a number and not as it was typed, because two cells can write
        // the same one differently: $1F on one row and 31 on another are both address 31.
        return tr("Row %1, column %2 (%3): the address %4 is on row %5 too; each unit needs an "
                  "address of its own.")
            .arg(row, column, p.columnName, n(p.number), n(p.otherRow));
    case Kind::DuplicatePort:
        return tr("Row %1, column %2 (%3): the port %4 is on row %5 too; a port takes one "
                  "unit at a time. Leave the cell empty for units connected in turn at a "
                  "station.")
            .arg(row, column, p.columnName, cell(PlanText::stripBlanks(p.text)), n(p.otherRow));
    case Kind::LineFixedWithoutLine:
        return tr("Row %1, column %2 (%3): %4 is a raw TCP port, whose line settings are "
                  "fixed at the device server and unknown here; give the unit the line settings "
                  "it is to use (normally the server's).")
            .arg(row, column, p.columnName, cell(PlanText::stripBlanks(p.text)));
    case Kind::UnitRecordedOtherwise:
        // Both sets of values go through values() with the same band, so they come in the same
        // order and wording and the reader can compare them field by field.
        return tr("Row %1: the record says %2 was given %3 on %4, but the plan now gives it %5. "
                  "Redo the unit to give it the new values, or correct the plan.")
            .arg(row, p.text, values(p.recorded, band), time(p.time), values(p.planned, band));
    case Kind::AddressRecorded:
        // %5 stands twice in the sentence; arg() fills both places with the unit's label from
        // p.text. %3 is the other unit, the one that holds the address in the record.
        return tr("Row %1: the record says the address %2 was given to %3 on %4, so %5 cannot "
                  "have it; give %5 another address.")
            .arg(row, n(p.number), p.otherUnit, time(p.time), p.text);
    case Kind::UnknownRedoUnit:
        return tr("The unit %1 to be redone is not in the plan.").arg(cell(p.text));
    }
    return {};
}

// Gives one line per problem up to MaxListedProblems, then one line that counts the rest. With a
// limit of 20, 23 problems would give 20 sentences and "and 3 more."; exactly 20 would give no
// closing line, and an empty list gives no lines.
QStringList FleetMessages::planProblems(const QList<PlanProblem> &problems)
{
    QStringList lines;
    const qsizetype listed = std::min<qsizetype>(problems.size(), MaxListedProblems);
    // One place more than the problems listed, for the line that counts the rest.
    lines.reserve(listed + 1);
    for (qsizetype i = 0; i < listed; ++i)
        lines << planProblem(problems[i]);
    // The second argument of tr() tells translators where the words stand. It also keeps this text
    // apart from the same words in planRefused(), so the two can be translated differently.
    if (problems.size() > listed)
        lines << tr("and %n more.", "after the problems listed", int(problems.size() - listed));
    return lines;
}

// Gives the sentence for a problem with a record file or a ledger. The number, text and otherLine
// fields mean different things from kind to kind, so a new kind must settle which of them it
// fills.
QString FleetMessages::recordProblem(const RecordProblem &problem)
{
    const QString path = shown(problem.path);
    const QString line = QString::number(problem.line);
    switch (problem.kind) {
    case RecordProblem::Kind::File:
        return FileMessages::problem(problem.file);
    case RecordProblem::Kind::TornLine:
        return tr("Line %1 of the record %2 was cut short while it was written (the program was "
                  "stopped or the power lost); it is skipped.")
            .arg(line, path);
    case RecordProblem::Kind::DamagedLine:
        return tr("Line %1 of the record %2 is not a record entry; it is skipped.").arg(line, path);
    case RecordProblem::Kind::NotARecord:
        return tr("%1 is not a record of this program: it does not begin with a record's header. "
                  "Nothing is written to it; check the file name.")
            .arg(path);
    case RecordProblem::Kind::NewerVersion:
        return tr("The record %1 is of format version %2, which this version of the program "
                  "does not read; use a newer version.")
            .arg(path, QString::number(problem.number));
    case RecordProblem::Kind::ChainBroken:
        // A line number of 0 means that there is no earlier entry to point at, so the sentence
        // names only the line where the chain breaks.
        if (problem.otherLine == 0)
            return tr("Damage in the record %1: line %2 does not follow what comes before it; "
                      "lines were removed, changed or added there.")
                .arg(path, line);
        return tr("Damage in the record %1: the entry on line %2 does not follow the one on line "
                  "%3; an entry was changed, removed or moved there, or the line is another "
                  "record's.")
            .arg(path, line, QString::number(problem.otherLine));
    case RecordProblem::Kind::NotAnEntry:
        return tr("Damage in the record %1: line %2 is not an entry of it; its bytes were "
                  "changed, or it was added.")
            .arg(path, line);
    case RecordProblem::Kind::UnknownKinds:
        // Here problem.number is how many such entries there are, and problem.line is where the
        // first one stands.
        return tr("The record %1 holds %n entries of kinds this version of the program does not "
                  "read (the first on line %2): a newer version continued it. The report passes "
                  "over them; only the newer version goes on with the record.",
                  nullptr, int(std::min<qint64>(problem.number, std::numeric_limits<int>::max())))
            .arg(path, line);
    case RecordProblem::Kind::Replaced:
        return tr("The record %1 is no longer the file the run opened: it was removed or renamed, "
                  "or its folder is gone. Nothing more can be recorded.")
            .arg(path);
    case RecordProblem::Kind::Changed:
        return tr("The record %1 was appended to after it was read: another run works on it. "
                  "Nothing was opened; start again once it is done.")
            .arg(path);
    case RecordProblem::Kind::HeadBeyondEnd:
        // problem.number is the count of entries the record really has, while the head carries the
        // count it was taken at. A head taken at 12 entries against a record of 9 means that the
        // last 3 are gone.
        return tr("The record %1 does not hold the head %2: it has %n entries, so entries were "
                  "cut from its end.",
                  nullptr, int(std::min<qint64>(problem.number, std::numeric_limits<int>::max())))
            .arg(path, problem.head.text());
    case RecordProblem::Kind::HeadDiffers:
        // The head's count serves as the number of its last entry, the one whose SHA-256 is
        // compared. As the entries form a chain, a change further up shows in this hash too, so
        // the sentence does not pin the change on this entry alone.
        return tr("The record %1 does not hold the head %2: its entry %3 has another SHA-256, so "
                  "it or an entry before it was changed.")
            .arg(path, problem.head.text(), QString::number(problem.head.count));
    case RecordProblem::Kind::Connection:
        return connectionProblem(problem);
    case RecordProblem::Kind::ModuleMissing:
        return tr("This program's part for ledgers on a PostgreSQL server (ostrel-postgres-ledger) "
                  "cannot be loaded: %1")
            .arg(problem.text);
    case RecordProblem::Kind::Server:
        return serverProblem(problem.server, path);
    case RecordProblem::Kind::Schema:
        return schemaProblem(problem);
    case RecordProblem::Kind::PlanRefused:
        return planRefused(problem);
    case RecordProblem::Kind::PlanUnknown:
        return tr("The ledger %1 holds no plan named '%2', and there is no file of that name "
                  "either.")
            .arg(path, problem.text);
    case RecordProblem::Kind::PlanHasEntries:
        return tr("The plan '%1' in the ledger %2 holds entries already; a record is brought "
                  "only into a plan without any.")
            .arg(problem.text, path);
    case RecordProblem::Kind::LineNotText:
        return tr("Line %1 of the record %2 holds bytes that are not UTF-8 text, which the "
                  "ledger cannot keep as they are; nothing was brought in.")
            .arg(line, path);
    case RecordProblem::Kind::Taken:
        // For this kind problem.number is a flag: 1 means the unit is finished elsewhere. With
        // another value it is still being worked, and problem.text names the station.
        if (problem.number == 1)
            return tr("The unit is done at another station (ledger %1).").arg(path);
        return tr("The unit is being worked at the station %1 (ledger %2).")
            .arg(problem.text, path);
    case RecordProblem::Kind::ClaimLost:
        return tr("This station's claim on the unit ran out while the ledger %1 could not be "
                  "reached, and another station may work it now; nothing was sent.")
            .arg(path);
    }
    // A kind without a case above ends here with an empty string, which callers would put into
    // their own sentences as it is.
    return {};
}

// Explains why a connection text was turned down before it was used. Problem::None leaves the
// switch and gives an empty string.
QString FleetMessages::connectionProblem(const RecordProblem &problem)
{
    switch (problem.connection) {
    case PostgresConnectionInfo::Problem::None:
        break;
    case PostgresConnectionInfo::Problem::Unreadable:
        if (problem.connectionDetail.isEmpty())
            return tr("The ledger's connection text cannot be read.");
        return tr("The ledger's connection text cannot be read: %1").arg(problem.connectionDetail);
    // Only the fact is told. Neither the connection text nor a piece of it is repeated here,
    // because the message would then carry the password into terminals and logs.
    case PostgresConnectionInfo::Problem::PasswordGiven:
        return tr("The ledger's connection text gives a password. Give it in PGPASSWORD, the "
                  "password file (~/.pgpass) or the service file instead, so that it stands on "
                  "no command line and in no message; nothing was sent to the server.");
    // Qt's PostgreSQL driver takes its options as one string divided at semicolons, so a value
    // with ';' in it would fall apart into several options. The message names the key and leaves
    // the value out.
    case PostgresConnectionInfo::Problem::UnpassableValue:
        return tr("The ledger's connection text gives %1 a value with ';', which Qt's "
                  "PostgreSQL driver cannot pass on.")
            .arg(problem.connectionKey);
    }
    return {};
}

QString FleetMessages::serverProblem(const PostgresProblem &server, const QString &where)
{
    // The cases store their sentence instead of returning it, because the remark about an unknown
    // commit may have to follow it, whatever the kind.
    QString text;
    switch (server.kind) {
    case PostgresProblem::Kind::DriverMissing:
        text = tr("Qt's PostgreSQL driver is not installed (on Debian: sudo apt install "
                  "libqt6sql6-psql), so the ledger %1 cannot be reached.")
                   .arg(where);
        break;
    case PostgresProblem::Kind::ConnectFailed:
        text = tr("No connection to the ledger %1: %2").arg(where, server.detail);
        break;
    case PostgresProblem::Kind::Lost:
        // The detail may be empty for a lost connection; the shorter sentence then avoids ending
        // in a colon with nothing behind it.
        text = server.detail.isEmpty()
            ? tr("The connection to the ledger %1 is lost.").arg(where)
            : tr("The connection to the ledger %1 is lost: %2").arg(where, server.detail);
        break;
    case PostgresProblem::Kind::NoAnswer:
        text = tr("The ledger %1 gave no answer in time; the connection was given up.").arg(where);
        break;
    case PostgresProblem::Kind::NoRights:
        text = tr("The ledger %1 refused for want of rights: %2 The manual says which rights a "
                  "station needs.")
                   .arg(where, server.detail);
        break;
    // Both kinds share one sentence; the SQLSTATE in it is what tells the reader which refusal it
    // was.
    case PostgresProblem::Kind::Conflict:
    case PostgresProblem::Kind::Failed:
        text = tr("The ledger %1 refused: %2 (SQLSTATE %3)")
                   .arg(where, server.detail, server.sqlState);
        break;
    }
    // When the connection goes while a commit is under way, the server may have carried it out or
    // not. The message claims neither, so that nobody takes the change for lost or for kept.
    if (server.commitUnknown)
        text += u' '
            + tr("Whether it kept the last change is not known; it is read back once the "
                 "ledger is back.");
    return text;
}

QString FleetMessages::schemaProblem(const RecordProblem &problem)
{
    // problem.path is made readable here and then passed on, as serverProblem() puts its second
    // argument into the sentence unchanged.
    const QString where = shown(problem.path);
    switch (problem.schema.kind) {
    case PostgresSchema::Problem::Kind::Server:
        return serverProblem(problem.schema.server, where);
    case PostgresSchema::Problem::Kind::Newer:
        return tr("The ledger %1 was made by a newer version of this program (its tables are of "
                  "version %2); this version does not work on it: use a newer version.")
            .arg(where, QString::number(problem.schema.version));
    case PostgresSchema::Problem::Kind::Foreign:
        return tr("The database of the ledger %1 holds a schema \"ostrel\" that this program "
                  "did not make; it is left alone. Give the ledger a database of its own.")
            .arg(where);
    case PostgresSchema::Problem::Kind::Encoding:
        return tr("The database of the ledger %1 holds its text as %2, not UTF-8, so entries "
                  "would not keep their bytes; make the database with ENCODING 'UTF8'.")
            .arg(where, problem.schema.encoding);
    }
    return {};
}

QString FleetMessages::planRefused(const RecordProblem &problem)
{
    const QString where = shown(problem.path);
    const PostgresPlanProblem &plan = problem.plan;
    switch (plan.kind) {
    case PostgresPlanProblem::Kind::Server:
        return serverProblem(plan.server, where);
    case PostgresPlanProblem::Kind::PlanChanged:
        return tr("The ledger %1 holds this plan's name for another file now (SHA-256 %2); "
                  "nothing was opened.")
            .arg(where, QString::fromLatin1(plan.latestSha256));
    case PostgresPlanProblem::Kind::NetworkDiffers:
        // An empty network name means that the ledger holds the plan without a network. It gets
        // its own sentence, so that no empty quotes are shown.
        if (plan.network.isEmpty())
            return tr("The ledger %1 holds this plan without a network, and keeps it so.")
                .arg(where);
        return tr("The ledger %1 holds this plan on the network '%2', and keeps it there.")
            .arg(where, plan.network);
    case PostgresPlanProblem::Kind::NetworkClash: {
        QStringList clashes;
        for (const PostgresPlanProblem::Clash &clash : plan.clashes)
            clashes << tr("address %1 (%2) is %3 of the plan '%4'")
                           .arg(QString::number(clash.address), clash.unit, clash.otherUnit,
                                clash.otherPlan);
        // plan.clashCount is the total, while plan.clashes may hold only some of them. The
        // sentence gives the total and lists the ones at hand.
        QString text = tr("The plan gives %n address(es) that other plans of the ledger %1 give "
                          "on the same network: %2",
                          nullptr, plan.clashCount)
                           .arg(where, clashes.join(QStringLiteral("; ")));
        // Counts the clashes that are not listed: 12 in all with 5 listed gives "and 7 more."
        if (plan.clashCount > plan.clashes.size())
            text += u' ' + tr("and %n more.", nullptr, int(plan.clashCount - plan.clashes.size()));
        return text + u' ' + tr("Nothing was stored; give the plan other addresses.");
    }
    }
    return {};
}

QString FleetMessages::head(const LedgerHead &head)
{
    return tr("%1 (%n entries)", nullptr,
              int(std::min<qint64>(head.count, std::numeric_limits<int>::max())))
        .arg(head.text());
}

// Tells what became of a unit whose result the record could not take. The checks run from the
// earliest stage to the latest: not begun, begun but the intent refused, then the outcome of the
// attempt.
QString FleetMessages::recordFailure(const UnitResult &result)
{
    // Without a record problem there is nothing to tell. The check also guards the dereference
    // below.
    if (!result.recordProblem)
        return {};
    const QString why = recordProblem(*result.recordProblem);
    const QString &unit = result.unit.unit;
    if (!result.tried)
        return tr("%1 was not begun, for the record cannot take it: %2").arg(unit, why);
    // What is to be sent is recorded before it is sent. When that entry is refused the write does
    // not take place, so this must be asked before the outcome is looked at.
    if (result.intentRefused)
        return tr("%1 was not written: what was to be sent could not be recorded first: %2")
            .arg(unit, why);
    switch (result.entry.outcome) {
    case Outcome::Verified:
        return tr("%1 was written and checked, but the record could not take it: %2")
            .arg(unit, why);
    case Outcome::Unchanged:
        return tr("%1 holds its values already, but the record could not take it: %2")
            .arg(unit, why);
    // These outcomes do not assure that the device holds its planned values, so they share the
    // cautious sentence below. They are listed instead of covered by a default, so that a new
    // outcome can be noticed by the compiler.
    case Outcome::NotFound:
    case Outcome::NotVerified:
    case Outcome::Mismatch:
    case Outcome::PortError:
    case Outcome::Skipped:
    case Outcome::Stopped:
        break;
    }
    return tr("%1: what became of it could not be recorded: %2").arg(unit, why);
}

QString FleetMessages::planChanged(const QString &recordPath)
{
    return tr("The plan changed after the record %1 was written: its last entry was made for a "
              "plan with other contents (another SHA-256).")
        .arg(shown(recordPath));
}

QString FleetMessages::outcome(std::optional<Outcome> outcome)
{
    // No outcome at all is different from Skipped or Stopped: there is no result for the unit yet.
    if (!outcome)
        return tr("not done");
    switch (*outcome) {
    case Outcome::Verified:
        return tr("verified");
    case Outcome::Unchanged:
        return tr("unchanged");
    case Outcome::NotFound:
        return tr("not found");
    case Outcome::NotVerified:
        return tr("not verified");
    case Outcome::Mismatch:
        return tr("mismatch");
    case Outcome::PortError:
        return tr("port error");
    case Outcome::Skipped:
        return tr("skipped");
    case Outcome::Stopped:
        return tr("stopped");
    }
    return {};
}

// Lists the settings that are present. The tests ask whether a value is there and not whether it
// is other than zero, so address 0 and channel 0 are listed too.
QString FleetMessages::values(const RecordSettings &settings, const DeviceModel::Band &band)
{
    // The values that are known, in the order ostrel-cli names a device's settings.
    QStringList parts;
    if (settings.line)
        parts << settings.line->toString();
    if (settings.address)
        parts << tr("address %1").arg(*settings.address);
    if (settings.channel) {
        // The frequency depends on the model's band as well as on the channel. A channel for which
        // the band has no frequency is shown by its number alone.
        const std::optional<int> mhz = band.frequencyOf(*settings.channel);
        parts << (mhz ? tr("channel %1 (%2 MHz)").arg(*settings.channel).arg(*mhz)
                      : EngineText::channel(*settings.channel));
    }
    return EngineText::settingsList(parts);
}

// Times are shown in UTC, so that stations in different time zones report the same moment alike:
// 14:05 at UTC+2 reads 12:05 UTC. The letters UTC stand in quotes in the format, which makes them
// plain text.
QString FleetMessages::time(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}

// Says which known unit the connected device turned out to be. The other plan is asked about
// first, because a unit there may bear the same label as the one just finished here and still be a
// different one.
QString FleetMessages::sameUnitAgain(const ResumeState::Given &given, DeviceModel::Model model,
                                     const QString &lastUnit)
{
    if (!given.plan.isEmpty())
        return tr("this is %1 of plan '%2': it was given %3 on %4")
            .arg(given.unit, given.plan,
                 values(RecordSettings::of(given.settings), DeviceModel::bandOf(model)),
                 time(given.time));
    // Labels are compared by unitKey() and not letter by letter. The check for an empty lastUnit
    // keeps callers that pass none out of this branch.
    if (!lastUnit.isEmpty() && PlanText::unitKey(lastUnit) == PlanText::unitKey(given.unit))
        return tr("this is %1, just finished").arg(given.unit);
    return tr("this is %1 again: it was given %2 on %3")
        .arg(given.unit, values(RecordSettings::of(given.settings), DeviceModel::bandOf(model)),
             time(given.time));
}

// Says how a unit fared in this run. The order of the checks matters: a unit passed over or set
// aside has no attempt to describe, and a dry run describes what would be done instead of what
// was.
QString FleetMessages::unitOutcome(const UnitResult &result)
{
    switch (result.passed) {
    case UnitResult::Passed::No:
        break;
    case UnitResult::Passed::DoneElsewhere:
        return tr("done at another station");
    case UnitResult::Passed::PortNotHere:
        return tr("its port is not at this machine; it is left to the station that has it");
    case UnitResult::Passed::ClaimLost:
        return tr("its claim ran out while the ledger could not be reached, and another station "
                  "may take it; nothing was sent");
    }
    if (result.setAside)
        return recordedOutcome(result.entry);
    // A preview compares the values read with those planned, so a failed read cannot have one. It
    // goes on to attempt(), which gives the reason; a device recognised as one done before is
    // reported as such instead.
    if (result.dryRun && !result.again
        && result.update.decision != UpdateResult::Decision::ReadFailed)
        return preview(result);
    // The device the station finished last is named so.
    if (result.again && !result.lastUnit.isEmpty())
        return tr("%1; nothing was sent", "after which unit the device is")
            .arg(sameUnitAgain(*result.again, result.unit.model, result.lastUnit));
    return attempt(result.update, result.again, result.port, result.entry, result.unit.band());
}

// Words an entry read back from a record. Entries without facts are told from their outcome and
// values alone; those with facts go through attempt() like a live result.
QString FleetMessages::recordedOutcome(const RecordEntry &entry)
{
    // An entry of the legacy version without facts has its finished sentence stored in it, and
    // that is shown unchanged.
    if (!entry.facts && entry.recordVersion == RecordEntry::LegacyVersion)
        return entry.message;
    // A unit the technician set aside was never tried: its outcome has no facts.
    if (!entry.facts && entry.outcome == Outcome::Skipped)
        return tr("set aside by the technician; nothing was tried");
    const DeviceModel::Band band = DeviceModel::bandOf(entry.model);
    // A done unit's words are its values'.
    if (!entry.facts && entry.outcome == Outcome::Verified && entry.writtenAt.isValid())
        return tr("holds %1 as written on %2, not read back then; verified now")
            .arg(values(entry.after, band), time(entry.writtenAt));
    // Reached only when writtenAt is not valid, that is, when the write was not left over from
    // earlier. Were this asked first, a unit written before and merely verified now would read as
    // freshly written.
    if (!entry.facts && entry.outcome == Outcome::Verified)
        return tr("wrote %1, verified").arg(values(entry.after, band));
    if (!entry.facts && entry.outcome == Outcome::Unchanged)
        return tr("already holds %1; nothing was sent").arg(values(entry.held(), band));
    // What is left has neither facts nor values worth telling, so the bare word for the outcome,
    // such as "not found", has to do.
    if (!entry.facts)
        return FleetMessages::outcome(entry.outcome);
    return attempt(entry.facts->update, entry.facts->again, entry.port, entry, band);
}

// Follows an attempt through its stages: whether the device was known, what was decided after
// reading, how the sending ended, what the check showed. A stage that went well breaks out of its
// switch to the next one; the first that did not gives the sentence.
QString FleetMessages::attempt(const UpdateResult &update, const std::optional<UnitIdentity> &again,
                               const QString &port, const RecordEntry &entry,
                               const DeviceModel::Band &band)
{
    const QString planned = values(entry.planned, band);
    if (again)
        return tr("%1; nothing was sent", "after which unit the device is")
            .arg(sameUnitAgain(*again, entry.model));
    if (entry.outcome == Outcome::Verified && entry.writtenAt.isValid())
        return tr("holds %1 as written on %2, not read back then; verified now")
            .arg(values(entry.after, band), time(entry.writtenAt));

    switch (update.decision) {
    case UpdateResult::Decision::ReadFailed:
        // Being stopped is no fault of the port or the device, so it gets its own words instead of
        // a reason for failure.
        if (update.read.ending == ReadResult::Ending::Stopped)
            return tr("stopped before the device answered; nothing was written");
        return EngineText::nothingWritten(EngineText::readFailure(update.read));
    case UpdateResult::Decision::LineUnknown:
        return tr("the line settings of \"%1\" are fixed at the device server and unknown here, "
                  "and the unit is given none; nothing was written")
            .arg(port);
    case UpdateResult::Decision::OutOfRange:
        return tr("%1 is not what the device can hold; nothing was written").arg(planned);
    case UpdateResult::Decision::Unchanged:
        return EngineText::alreadyHolds(values(RecordSettings::of(update.target), band));
    case UpdateResult::Decision::DryRun:
        return tr("nothing was sent");
    // Only this decision goes on to the write below; update.write is not looked at for the others.
    case UpdateResult::Decision::Written:
        break;
    }

    const WriteResult &write = update.write;
    const QString wrote = values(RecordSettings::of(update.target), band);
    switch (write.ending) {
    case WriteResult::Ending::Sent:
        break;
    case WriteResult::Ending::PortNotOpened:
        return EngineText::openFailure(write.openFailure, write.port);
    // Part of the request may have reached the device, so this sentence and the one for PortLost
    // must not say that nothing was written. The endings before any sending do say so.
    case WriteResult::Ending::SendFailed:
        return tr("the system did not send the whole request for %1; the device may have taken "
                  "part of it")
            .arg(wrote);
    case WriteResult::Ending::PortLost:
        return tr("%1 The request for %2 may not have gone out whole.",
                  "after why the port went away")
            .arg(EngineText::portLost(write.port, write.lossCause), wrote);
    case WriteResult::Ending::Stopped:
        return tr("stopped before the request went out; nothing was written");
    case WriteResult::Ending::LineNotSet:
        return EngineText::nothingWritten(EngineText::lineFailure(write.lineFailure, write.port));
    case WriteResult::Ending::OutOfRange:
        return tr("%1 is not what the device can hold; nothing was written").arg(wrote);
    }

    // Only a request that was sent whole comes this far. From here on each sentence says that the
    // values were written, and the check decides what is known of the result.
    switch (write.check) {
    case WriteResult::Check::Matched:
        return EngineText::wroteVerified(wrote);
    case WriteResult::Check::Mismatched:
        return EngineText::wroteButHolds(wrote, values(entry.after, band));
    // The sentence names the planned line settings, since a device that took the new values
    // answers at those and no longer at its old ones.
    case WriteResult::Check::NoAnswer:
    case WriteResult::Check::Skipped:
        return tr("wrote %1, but nothing answered at %2 afterwards: the device may not have taken "
                  "it")
            .arg(wrote, update.target.line.toString());
    case WriteResult::Check::PortLost:
        return EngineText::wroteButLost(wrote, EngineText::portLost(write.port, write.lossCause));
    // The same line failure as in the switch above, but now after the sending. It therefore says
    // that the values were written and not that nothing was.
    case WriteResult::Check::LineNotSet:
        return EngineText::wroteButLost(wrote,
                                        EngineText::lineFailure(write.lineFailure, write.port));
    case WriteResult::Check::Stopped:
        return tr("wrote %1, stopped before it was read back").arg(wrote);
    }
    return {};
}

// Sets the values read in a dry run beside the planned ones. The line, the address and the channel
// each give exactly one part, changed or not, so the reader sees what stays as well.
QString FleetMessages::preview(const UnitResult &result)
{
    const UpdateResult &update = result.update;
    const DeviceModel::Band band = result.unit.band();
    // Without the values read from the device there is nothing to compare, and the text is empty.
    if (!update.before)
        return {};
    const DeviceModel::DeviceSettings &now = *update.before;
    const DeviceModel::DeviceSettings &target = update.target;
    if (update.decision == UpdateResult::Decision::Unchanged)
        return tr("no change: holds %1").arg(values(RecordSettings::of(now), band));

    const auto channelText = [&band](int channel) {
        const std::optional<int> mhz = band.frequencyOf(channel);
        return mhz ? tr("channel %1 (%2 MHz)").arg(channel).arg(*mhz)
                   : EngineText::channel(channel);
    };
    QStringList fields;
    // Asked before the comparison: where the device server fixes the line settings, the current
    // ones are not known here, so only the planned ones are shown and no "now" is claimed.
    if (update.read.lineFixed)
        fields << tr("line: fixed at the device server, %1 planned").arg(target.line.toString());
    else if (now.line != target.line)
        fields << tr("line: %1 now, %2 planned").arg(now.line.toString(), target.line.toString());
    else
        fields << tr("line: %1, no change").arg(now.line.toString());
    if (now.address != target.address)
        fields << tr("address: %1 now, %2 planned").arg(now.address).arg(target.address);
    else
        fields << tr("address: %1, no change").arg(now.address);
    if (now.channel != target.channel)
        fields << tr("%1 now, %2 planned", "channel now, channel planned")
                      .arg(channelText(now.channel), channelText(target.channel));
    else
        fields << tr("%1, no change", "the channel").arg(channelText(now.channel));
    return tr("would write: %1; nothing was sent")
        .arg(fields.join(tr("; ", "between the values of a preview")));
}

// The reason passed in must be a complete sentence with its full stop, because another sentence
// follows it directly.
QString FleetMessages::recordStopsTheRun(const QString &why)
{
    return tr("%1 The run stops: no unit goes on without its record.",
              "after why the record cannot be written")
        .arg(why);
}

QString FleetMessages::stationRetried(const ReadResult &read)
{
    return tr("%1 Trying again until it works.", "after why the station's port failed")
        .arg(EngineText::readFailure(read));
}

QString FleetMessages::planLine(const QString &plan)
{
    return tr("Plan: %1").arg(plan);
}

// The name is shown exactly as passed in; unlike planChanged(), this does not turn its separators
// into native ones, so the caller has to do so where it is wanted.
QString FleetMessages::recordLine(const QString &record)
{
    return tr("Record: %1").arg(record);
}
