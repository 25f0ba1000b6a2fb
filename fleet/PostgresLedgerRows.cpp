/*
 * Turns a plan's rows back into the lines of a record file and lets RecordReader check them, and
 * puts server, schema and plan problems into the RecordProblem that callers report. read() feeds
 * rows from forEachEntry() to the reader one by one, while the reader's callback stamps each entry
 * with the station of the row last fed. kindOf() serves the other direction, and relies on its
 * caller to say whether a header has already come.
 */
#include "fleet/PostgresLedgerRows.h"

#include "fleet/RecordReader.h"

namespace PostgresLedgerRows {

QString where(const QString &planName, const QString &server)
{
    return QStringLiteral("%1 (%2)").arg(planName, server);
}

RecordProblem serverProblem(const PostgresProblem &server, const QString &where)
{
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::Server;
    problem.path = where;
    problem.server = server;
    return problem;
}

RecordProblem schemaProblem(const PostgresSchema::Problem &schema, const QString &where)
{
    if (schema.kind == PostgresSchema::Problem::Kind::Server)
        return serverProblem(schema.server, where);
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::Schema;
    problem.path = where;
    problem.schema = schema;
    return problem;
}

RecordProblem planProblem(const PostgresPlanProblem &plan, const QString &where)
{
    if (plan.kind == PostgresPlanProblem::Kind::Server)
        return serverProblem(plan.server, where);
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::PlanRefused;
    problem.path = where;
    problem.plan = plan;
    return problem;
}

Reading read(PostgresLedgerDatabase &database, qint64 planId, const QString &where,
             const std::function<void(const RecordEntry &)> &visit)
{
    Reading reading;
    QString station;
    RecordReader reader(where, [&](const RecordEntry &entry) {
        if (!visit)
            return;
        RecordEntry stamped = entry;
        stamped.station = station;
        visit(stamped);
    });
    const std::optional<PostgresProblem> failed
        = database.forEachEntry(planId, -1, [&](const PostgresEntry &row) {
              // Set before the line is fed, since the reader's callback copies it into the entry
              // it passes to visit.
              station = row.station;
              const QByteArray line = row.line.toUtf8() + '\n';
              reader.feed(line.constData(), line.size());
              // Noted before the refusal is looked at, so last and started also cover the row at
              // which reading stops.
              reading.last = {row.seq, row.sha256, row.kind};
              reading.started = reading.started || row.kind == HeaderKind;
              return !reader.isRefused();
          });
    // Returns without finish(): findings on a part of the rows would mislead beside the server's
    // problem.
    if (failed) {
        reading.check.exists = true;
        reading.check.problems = {serverProblem(*failed, where)};
        return reading;
    }
    reading.check = reader.finish();
    reading.check.exists = reading.last.seq >= 0;
    if (!reading.started) {
        reading.legacySha256 = reader.legacySha256(false);
        reading.legacyLines = reader.legacyLines();
    }
    return reading;
}

QString kindOf(const QByteArray &line, bool chainBegun, QString *unitKey, QString *host)
{
    unitKey->clear();
    host->clear();
    // Before the header even an unreadable line is legacy; torn is possible only once the chain
    // has begun.
    if (!chainBegun) {
        if (const std::optional<RecordHeader> header = RecordHeader::fromLine(line)) {
            *host = header->host;
            return HeaderKind;
        }
        return LegacyKind;
    }
    const std::optional<RecordEntry> entry = RecordEntry::fromLine(line);
    if (!entry)
        return TornKind;
    if (!entry->unit.isEmpty())
        *unitKey = PlanText::unitKey(entry->unit);
    *host = entry->host;
    return entry->kindName.isEmpty() ? QStringLiteral("outcome") : entry->kindName;
}

} // namespace PostgresLedgerRows
