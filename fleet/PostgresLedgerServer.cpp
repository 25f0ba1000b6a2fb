/*
 * Keeps plans and their records on a PostgreSQL server over one connection: it opens the
 * connection, makes or inspects the tables, finds plans, reads their rows, brings in record files
 * and waits for notifications. connect() has to come first, and findPlan() queries only when
 * ensureTables() last saw tables. stream(), lines() and stations() pass through reopened(), which
 * replaces a lost connection and drops the listener, so that waitForNews() subscribes afresh.
 * importRecord() tests the whole file before it stores the plan, then appends the rows in a single
 * transaction.
 */
#include "fleet/PostgresLedgerServer.h"

#include "fleet/PostgresLedgerRows.h"
#include "fleet/PostgresSchema.h"
#include "utils/AppVersion.h"
#include "utils/RegularFile.h"

#include <QEventLoop>
#include <QSqlDriver>
#include <QTimer>

namespace {

// Rows brought in by one statement: a record's lines are short, so a page stays small.
constexpr int ImportPage = 1000;
// Pieces a record file is read in.
constexpr qint64 ReadPiece = 256 * 1024;

// The record's lines one at a time, each without its line end (the last one also when the
// file ends without one); false from each stops.
std::optional<RegularFile::Problem>
forEachLine(const QString &path, const std::function<bool(const QByteArray &line)> &each)
{
    RegularFile::Reader file;
    if (const RegularFile::Problem opened = file.open(path, RegularFile::Links::Refused);
        !opened.isNone())
        return opened;
    QByteArray piece(ReadPiece, Qt::Uninitialized);
    QByteArray line;
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return file.problem();
        if (n == 0)
            break;
        total += n;
        // Tested before the piece is split, but lines of earlier pieces have been handed to each
        // by then, so a caller must be able to drop what it did with them.
        if (total > Record::MaxSize)
            return RegularFile::Problem::tooLarge(path, Record::MaxSize);
        qsizetype start = 0;
        while (start < n) {
            const qsizetype end = QByteArrayView(piece.constData(), n).indexOf('\n', start);
            if (end < 0) {
                // The piece ends inside a line: its tail waits in line for the next piece. With
                // pieces "ab\ncd" and "e\n", each gets "ab", then "cde".
                line.append(piece.constData() + start, n - start);
                break;
            }
            line.append(piece.constData() + start, end - start);
            // A stop by each returns the same as a file read to its end, so callers keep their own
            // note of why they stopped (notText, refused).
            if (!each(line))
                return std::nullopt;
            line.clear();
            start = end + 1;
        }
    }
    // A file that ends with a line end leaves nothing here, so no blank line is added; blank lines
    // within the file do reach each.
    if (!line.isEmpty())
        each(line);
    return std::nullopt;
}

// A server's text column holds UTF-8 without NUL; the line's bytes must come back the same.
bool isText(const QByteArray &line)
{
    // Bytes that are not UTF-8 decode to the replacement character and come back different: a lone
    // 0xFF returns as the three bytes EF BF BD.
    return !line.contains('\0') && QString::fromUtf8(line).toUtf8() == line;
}

} // namespace

PostgresLedgerServer::PostgresLedgerServer(const QString &tool)
    : m_tool(tool)
    , m_connection(tool)
{ }

PostgresLedgerServer::~PostgresLedgerServer()
{
    // The listener's slot writes to m_news, so it is disconnected before the connection is closed.
    m_listener.reset();
    m_connection.close();
}

std::optional<RecordProblem>
PostgresLedgerServer::connectionProblem(const PostgresConnectionInfo &info)
{
    if (info.isValid())
        return std::nullopt;
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::Connection;
    problem.text = info.text;
    problem.connection = info.problem;
    problem.connectionKey = info.key;
    problem.connectionDetail = info.detail;
    return problem;
}

QString PostgresLedgerServer::location() const
{
    return m_connection.info().shownText();
}

RecordProblem PostgresLedgerServer::serverProblem(const PostgresProblem &problem,
                                                  const QString &planName) const
{
    return PostgresLedgerRows::serverProblem(
        problem, planName.isEmpty() ? location() : PostgresLedgerRows::where(planName, location()));
}

std::optional<RecordProblem> PostgresLedgerServer::connect(const QString &text, bool makeTables)
{
    const PostgresConnectionInfo info = PostgresConnectionInfo::parse(text);
    if (auto refused = connectionProblem(info))
        return refused;
    if (auto failed = m_connection.open(info))
        return serverProblem(*failed);
    return ensureTables(makeTables);
}

std::optional<RecordProblem> PostgresLedgerServer::ensureTables(bool make)
{
    // The tables' maker is kept as "ostrel-cli 4.5.2.0".
    const PostgresSchema::Outcome outcome = make
        ? PostgresSchema::ensure(m_connection,
                                 QStringLiteral("%1 %2").arg(m_tool, AppVersion::fileVersion()))
        : PostgresSchema::inspect(m_connection);
    if (outcome.problem)
        return PostgresLedgerRows::schemaProblem(*outcome.problem, location());
    m_hasTables = outcome.state.version > 0;
    // Stays set once tables were made, though a later call finds them already there and reports
    // created as false.
    m_madeTables = m_madeTables || outcome.state.created;
    return std::nullopt;
}

std::optional<LedgerPlan> PostgresLedgerServer::findPlan(const QString &name,
                                                         const QByteArray &sha256,
                                                         std::optional<RecordProblem> &problem)
{
    problem.reset();
    // Without tables a query would fail; a ledger not yet set up simply has no such plan, which is
    // no problem to report.
    if (!m_hasTables)
        return std::nullopt;
    std::optional<PostgresProblem> failed;
    std::optional<PostgresPlan> found;
    // The content's hash goes first, so a plan file stored under another name is still found. The
    // name is tried only when the hash is empty or matches nothing, not after a failed query.
    if (!sha256.isEmpty())
        found = m_database.findPlanBySha256(sha256, failed);
    if (!found && !failed && !name.isEmpty())
        found = m_database.findPlan(name, failed);
    if (failed) {
        problem = serverProblem(*failed, name);
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return LedgerPlan{found->id, found->name, found->network, found->sha256, found->content};
}

LedgerCheck PostgresLedgerServer::stream(const LedgerPlan &plan,
                                         const std::function<void(const RecordEntry &)> &visit)
{
    if (plan.id == 0)
        return {};
    if (const std::optional<RecordProblem> failed = reopened()) {
        LedgerCheck check;
        // Marked as existing so that a lost server is not taken for a plan that has no record yet.
        check.exists = true;
        check.problems << *failed;
        return check;
    }
    return PostgresLedgerRows::read(m_database, plan.id,
                                    PostgresLedgerRows::where(plan.name, location()), visit)
        .check;
}

std::optional<RecordProblem> PostgresLedgerServer::reopened()
{
    if (m_connection.isOpen())
        return std::nullopt;
    // Notifications come on the new connection only once it is subscribed to again.
    m_listener.reset();
    if (auto failed = m_connection.reopen())
        return serverProblem(*failed);
    return std::nullopt;
}

std::optional<RecordProblem>
PostgresLedgerServer::lines(const LedgerPlan &plan, qint64 afterLine,
                            const std::function<bool(qint64 line, const QByteArray &text)> &visit)
{
    if (plan.id == 0)
        return std::nullopt;
    if (auto failed = reopened())
        return failed;
    if (auto failed
        = m_database.forEachEntry(plan.id, afterLine - 1, [&](const PostgresEntry &row) {
              return visit(row.seq + 1, row.line.toUtf8());
          }))
        return serverProblem(*failed, plan.name);
    return std::nullopt;
}

std::optional<RecordProblem>
PostgresLedgerServer::importRecord(const RecordContent &record, const Plan &plan,
                                   const QByteArray &planContent, const QString &name,
                                   const QString &network, qint64 *lines)
{
    *lines = 0;
    const QString &path = record.path;
    // The record is checked whole before anything is stored.
    for (const RecordProblem &problem : record.check.problems)
        if (!record.isUsable() || problem.isDamage())
            return problem;
    if (!record.exists()) {
        RecordProblem missing;
        missing.kind = RecordProblem::Kind::File;
        missing.path = path;
        missing.file = RegularFile::Problem::of(RegularFile::Problem::Kind::Missing, path);
        return missing;
    }
    int lineNumber = 0;
    std::optional<RecordProblem> notText;
    // A first reading that only tests the text, so that a line the server could not give back
    // unchanged is refused before tables, plan or rows are written.
    if (const auto failed = forEachLine(path, [&](const QByteArray &line) {
            ++lineNumber;
            if (isText(line))
                return true;
            notText = RecordProblem{};
            notText->kind = RecordProblem::Kind::LineNotText;
            notText->path = path;
            notText->line = lineNumber;
            return false;
        })) {
        RecordProblem problem;
        problem.path = path;
        problem.file = *failed;
        return problem;
    }
    if (notText)
        return notText;

    if (auto refused = ensureTables(true))
        return refused;
    // Runs ahead of the transaction below, which therefore takes back rows but not the plan. With
    // changeAllowed false, an import does not add a new version to a plan of this name.
    const PostgresPlanStored stored
        = m_database.storePlan(plan, planContent, name, network, false,
                               record.check.header ? record.check.header->host : QString());
    if (stored.problem)
        return PostgresLedgerRows::planProblem(*stored.problem,
                                               PostgresLedgerRows::where(name, location()));
    // Taken from what was stored, not from name: the same file may already be kept under another
    // name.
    const QString where = PostgresLedgerRows::where(stored.plan.name, location());

    // The transaction's function can return only a server problem, so a refusal of any other sort
    // leaves through this variable.
    std::optional<RecordProblem> refusal;
    const auto failed = m_connection.transaction([&]() -> std::optional<PostgresProblem> {
        // Nothing else appends to the plan meanwhile: its chain stays the record's.
        if (auto locked = m_database.lockChain(stored.plan.id))
            return locked;
        std::optional<PostgresProblem> problem;
        PostgresChainHead head = m_database.head(stored.plan.id, problem);
        if (problem)
            return problem;
        // Only a plan without rows takes a record, for the imported chain has to start at its
        // first row. Nothing has been written yet, so the transaction may end without a problem.
        if (head.seq >= 0) {
            refusal = RecordProblem{};
            refusal->kind = RecordProblem::Kind::PlanHasEntries;
            refusal->path = where;
            refusal->text = stored.plan.name;
            return {};
        }
        QList<PostgresRow> page;
        bool begun = false;
        const auto flush = [&]() -> std::optional<PostgresProblem> {
            if (page.isEmpty())
                return {};
            // head goes in as the row to continue from and comes out as the page's last row, which
            // links the next page to this one.
            auto refused = m_database.appendRows(stored.plan.id, head, page, &head);
            page.clear();
            return refused;
        };
        std::optional<PostgresProblem> refused;
        if (const auto unreadable = forEachLine(path, [&](const QByteArray &line) {
                PostgresRow row;
                row.line = QString::fromUtf8(line);
                // begun still tells of the lines before this one: the header is recognised only
                // while it is false, and is set just after for the lines that follow.
                row.kind = PostgresLedgerRows::kindOf(line, begun, &row.unitKey, &row.host);
                begun = begun || row.kind == PostgresLedgerRows::HeaderKind;
                page << row;
                ++*lines;
                if (page.size() >= ImportPage)
                    refused = flush();
                return !refused;
            })) {
            refusal = RecordProblem{};
            refusal->path = path;
            refusal->file = *unreadable;
            // Whole or not at all: the pages already sent go back with the transaction.
            PostgresProblem rolledBack;
            rolledBack.detail = QStringLiteral("the record could not be read to its end");
            return rolledBack;
        }
        // A failed flush stops the reading without a file problem, so it has to be looked for
        // separately.
        if (refused)
            return refused;
        // Sends the rest that did not fill a page: of 2500 lines, two pages of 1000 went out
        // during the reading and 500 go here.
        return flush();
    });
    // Looked at before failed: an unreadable file sets both, and the file's problem is the one to
    // report, not the made-up one that forced the rollback.
    if (refusal) {
        *lines = 0;
        return refusal;
    }
    if (failed)
        return serverProblem(*failed, stored.plan.name);
    return std::nullopt;
}

QList<LedgerStation> PostgresLedgerServer::stations(const LedgerPlan &plan,
                                                    std::optional<RecordProblem> &problem)
{
    problem.reset();
    QList<LedgerStation> stations;
    if (plan.id == 0)
        return stations;
    if ((problem = reopened()))
        return stations;
    std::optional<PostgresProblem> failed;
    for (const PostgresStationRow &row : m_database.stations(plan.id, failed))
        stations << LedgerStation{row.id,     row.host,  row.ports, row.tool,    row.startedAt,
                                  row.seenAt, row.alive, row.ended, row.working, row.done};
    if (failed)
        problem = serverProblem(*failed, plan.name);
    return stations;
}

bool PostgresLedgerServer::waitForNews(const LedgerPlan &plan, int ms)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!m_connection.isOpen()) {
        // Nothing to hear from: the caller asks again after the wait.
        m_listener.reset();
        // Waits the full time even with no connection, so that a caller asking in a loop does not
        // spin.
        timeout.start(ms);
        loop.exec();
        return false;
    }
    // Made once and kept between calls, so m_news also gathers plans whose news arrives while
    // nobody waits here. The object is the connection's context: resetting it disconnects the
    // slot.
    if (!m_listener) {
        QSqlDriver *driver = m_connection.database().driver();
        m_listener = std::make_unique<QObject>();
        QObject::connect(driver, &QSqlDriver::notification, m_listener.get(),
                         [this](const QString &, QSqlDriver::NotificationSource,
                                const QVariant &payload) { m_news.insert(payload.toLongLong()); });
        driver->subscribeToNotification(QString::fromLatin1(PostgresSchema::NotificationChannel));
    }
    // News that came since the last wait is answered at once. Several notifications for one plan
    // count as one, and other plans' ids stay for their own waits.
    if (m_news.remove(plan.id))
        return true;
    // Connected after the listener's slot and so called after it: when the loop quits, m_news
    // already holds the new id.
    QObject::connect(m_connection.database().driver(), &QSqlDriver::notification, &loop,
                     [&loop] { loop.quit(); });
    timeout.start(ms);
    // Any plan's notification ends loop.exec(), so the wait resumes until this plan's id is there
    // or the timer has fired. The timer is not restarted, which keeps the whole wait within ms.
    while (timeout.isActive() && !m_news.contains(plan.id))
        loop.exec();
    return m_news.remove(plan.id);
}

std::optional<RecordProblem> PostgresLedgerServer::grantStationRights(const QString &role)
{
    // Rights are granted on tables, so these are made first if need be.
    if (auto refused = ensureTables(true))
        return refused;
    if (auto failed = PostgresSchema::grantStationRights(m_connection, role))
        return serverProblem(*failed);
    return std::nullopt;
}
