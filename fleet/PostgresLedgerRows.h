#pragma once

#include "fleet/PostgresLedgerDatabase.h"
#include "fleet/PostgresSchema.h"
#include "fleet/Record.h"

#include <functional>

// A plan's record as the ledger's rows hold it (one row per line of a record file) and the
// problems of the server as the run and the reports take them.
namespace PostgresLedgerRows {

// The row kinds besides the entries' own ("intent", "outcome", ...).
inline const QString HeaderKind = QStringLiteral("header");
inline const QString TornKind = QStringLiteral("torn");
inline const QString LegacyKind = QStringLiteral("legacy");

// Where a plan's ledger is, for messages: "north-2027 (host=db1 dbname=fleet)".
QString where(const QString &planName, const QString &server);

RecordProblem serverProblem(const PostgresProblem &server, const QString &where);
RecordProblem schemaProblem(const PostgresSchema::Problem &schema, const QString &where);
RecordProblem planProblem(const PostgresPlanProblem &plan, const QString &where);

// What reading a plan's rows through found.
struct Reading
{
    LedgerCheck check;
    // The last row; seq -1 when there is none.
    PostgresChainHead last;
    // The rows hold a header: the chain has begun.
    bool started = false;
    // The SHA-256 of the lines of the format before the chain, and how many there are, for a
    // header that continues them.
    QByteArray legacySha256;
    qint64 legacyLines = 0;
};

// Reads every row of the plan in order, checked as a record file's lines are (RecordReader),
// and calls visit with each entry, its station set. The server's problem, if any, is the
// check's only one.
Reading read(PostgresLedgerDatabase &database, qint64 planId, const QString &where,
             const std::function<void(const RecordEntry &)> &visit);

// The kind a row of line is stored as: an entry's own kind, the header's, or torn (a line in
// the chain that is no entry: one cut short and set aside); legacy before the header.
QString kindOf(const QByteArray &line, bool chainBegun, QString *unitKey, QString *host);

} // namespace PostgresLedgerRows
