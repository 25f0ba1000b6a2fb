/*
 * Keeps a station's view of a shared ledger on a PostgreSQL server and hands out the plan's units
 * by claims that run out unless renewed. Public calls that need the server pass through onWorker()
 * to one thread, which owns the connection, the timers and the chain state, and wait there for the
 * result. Opening stores the plan, takes a station name and reads the chain; after that addRow()
 * follows the rows of other stations, and appendNow() adds this station's own. A broken connection
 * goes to lost(), which starts timed attempts to reconnect, and until one works calls that need
 * the server fail or come back empty.
 */
#include "fleet/PostgresLedger.h"

#include "fleet/PostgresLedgerRows.h"
#include "fleet/PostgresSchema.h"
#include "fleet/ResumeState.h"
#include "utils/AppVersion.h"

#include <QCryptographicHash>
#include <QSqlDriver>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

// The row kinds appendNow() writes for intents and outcomes; any other entry goes in under its own
// kindName.
const QString IntentKind = QStringLiteral("intent");
const QString OutcomeKind = QStringLiteral("outcome");

// The longest a statement may take: well within the lease, so that a server that stopped
// answering is given up before the claims it keeps run out.
int statementLimitMs(int leaseMs)
{
    // A third of the lease, kept within bounds: a lease of 2400 ms gives 800, raised to 1000, and
    // a very long lease stops at DefaultStatementLimitMs.
    return std::clamp(leaseMs / 3, 1000, PostgresConnection::DefaultStatementLimitMs);
}

// The values an outcome says the unit holds, whole (the planned line where a device server's
// fixed line hid it).
std::optional<DeviceModel::DeviceSettings> wholeValues(const RecordEntry &entry)
{
    RecordSettings held = entry.held();
    if (!held.line)
        held.line = entry.planned.line;
    return held.complete();
}

} // namespace

// Only reads the text and starts the thread; no server is asked before open(). m_where names the
// plan as the run does until openNow() has the stored name.
PostgresLedger::PostgresLedger(const SharedLedgerRun &run)
    : m_run(run)
    , m_info(PostgresConnectionInfo::parse(run.connection))
    , m_where(PostgresLedgerRows::where(run.planName, m_info.shownText()))
{
    // Every label goes into m_redo, which claim() looks up. Only units the plan has without a port
    // also go into m_redoAtStations, the list turnNow() hands out before other units.
    for (const QString &label : run.redo) {
        const QString key = PlanText::unitKey(label);
        m_redo.insert(key);
        const PlanUnit *unit = run.plan.find(label);
        if (unit && unit->port.isEmpty())
            m_redoAtStations << key;
    }
    m_station.host = QSysInfo::machineHostName();
    m_station.leaseMs = run.leaseMs;
    m_thread.setObjectName(QStringLiteral("ledger"));
    m_thread.start();
    // The receiver of every call onWorker() posts and the context of the timers' handlers. It has
    // to live in m_thread, since Qt runs such calls in the receiver's thread.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
}

// The order matters: close() needs the worker's event loop, and the timers and the connection have
// to be destroyed in the thread that used them. m_database goes before m_connection, to which it
// was given a reference.
PostgresLedger::~PostgresLedger()
{
    close();
    onWorker([this] {
        delete m_renewTimer;
        delete m_reconnectTimer;
        m_renewTimer = nullptr;
        m_reconnectTimer = nullptr;
        m_database.reset();
        m_connection.reset();
    });
    // The context is deleted only after wait(), when no event loop is left that could deliver a
    // call to it.
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

void PostgresLedger::onWorker(const std::function<void()> &work)
{
    // Blocks until work has run, so callers may capture locals by reference. Called from the
    // worker itself it would wait for itself forever; code already there calls the Now methods
    // directly.
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

void PostgresLedger::setNewsHandler(std::function<void()> news)
{
    // The lock is needed because tellNews() reads the handler in the worker thread.
    std::lock_guard lock(m_newsMutex);
    m_news = std::move(news);
}

void PostgresLedger::tellNews()
{
    // The handler is copied under the lock and called after it, so it may set another handler
    // without a deadlock. It runs in the worker thread and must not call a method that goes
    // through onWorker(); it should pass the news on to its own thread.
    std::function<void()> news;
    {
        std::lock_guard lock(m_newsMutex);
        news = m_news;
    }
    if (news)
        news();
}

RecordProblem PostgresLedger::problem(const PostgresProblem &server) const
{
    return PostgresLedgerRows::serverProblem(server, m_where);
}

RecordProblem PostgresLedger::problem(RecordProblem::Kind kind) const
{
    RecordProblem made;
    made.kind = kind;
    made.path = m_where;
    return made;
}

QString PostgresLedger::labelOf(const QString &key) const
{
    // A key this run's plan does not have stands as its own label.
    const PlanUnit *unit = m_run.plan.find(key);
    return unit ? unit->unit : key;
}

// Reads the whole chain from the server again and leaves m_state alone. visit runs in the worker
// thread while the caller waits, so it must not call back into the ledger.
LedgerCheck PostgresLedger::stream(const std::function<void(const RecordEntry &)> &visit)
{
    LedgerCheck check;
    onWorker([&] {
        if (!m_database || m_planId == 0 || !m_reachable) {
            // A ledger out of reach is reported as existing but Lost, so that it is not taken for
            // one that was never made.
            check.exists = true;
            PostgresProblem closed;
            closed.kind = PostgresProblem::Kind::Lost;
            closed.server = m_info.shownText();
            check.problems << problem(closed);
            return;
        }
        check = PostgresLedgerRows::read(*m_database, m_planId, m_where, visit).check;
    });
    return check;
}

std::optional<RecordProblem> PostgresLedger::open(const RecordHeader &header,
                                                  const LedgerOpening &opening)
{
    std::optional<RecordProblem> refused;
    onWorker([&] { refused = openNow(header, opening); });
    return refused;
}

// Finds a name no other working station has. Host "hall" with ports ttyS0 and ttyS1 gives the base
// "hall:ttyS0,ttyS1" and the names "hall:ttyS0,ttyS1#1", "#2" and so on. A taken name only makes
// the loop go on, while a server problem in failed ends it.
std::optional<PostgresProblem> PostgresLedger::takeName()
{
    QString base = m_station.host;
    if (!m_run.stationPorts.isEmpty())
        base += u':' + m_run.stationPorts.join(u',');
    m_station.bench = base;
    std::optional<PostgresProblem> failed;
    // The name held before first, so that the station keeps its claims.
    if (!m_station.id.isEmpty() && m_database->takeStationName(m_station.id, failed))
        return std::nullopt;
    if (failed)
        return failed;
    // Claims are held under the station's name, so a station that has to take another name starts
    // with none.
    m_claimed.clear();
    for (int number = 1; number <= MaxStationNumber; ++number) {
        const QString id = QStringLiteral("%1#%2").arg(base).arg(number);
        if (m_database->takeStationName(id, failed)) {
            m_station.id = id;
            return std::nullopt;
        }
        if (failed)
            return failed;
    }
    // Failed does not count as unreachable: openNow() reports it as a refusal, while reconnect()
    // tries again later, when a name may be free.
    PostgresProblem crowded;
    crowded.kind = PostgresProblem::Kind::Failed;
    crowded.server = m_info.shownText();
    crowded.detail = QStringLiteral("%1 stations named %2 are working already")
                         .arg(MaxStationNumber)
                         .arg(base);
    return crowded;
}

// Trouble with the server is returned; tables that cannot be used are put in refusal while the
// return value stays empty. A caller has to check both before it goes on.
std::optional<PostgresProblem> PostgresLedger::connectNow(std::optional<RecordProblem> *refusal)
{
    // Made once, in the worker thread, and kept over reconnections; open() below then connects the
    // same object again.
    if (!m_connection) {
        m_connection = std::make_unique<PostgresConnection>(m_run.tool);
        m_connection->setStatementLimitMs(statementLimitMs(m_run.leaseMs));
        m_database = std::make_unique<PostgresLedgerDatabase>(*m_connection);
    }
    if (auto failed = m_connection->open(m_info))
        return failed;
    const PostgresSchema::Outcome tables = PostgresSchema::ensure(
        *m_connection, QStringLiteral("%1 %2").arg(m_run.tool, AppVersion::fileVersion()));
    // A schema check that failed at the server is returned like a failed connection, so callers
    // treat both alike.
    if (tables.problem) {
        if (tables.problem->kind == PostgresSchema::Problem::Kind::Server)
            return tables.problem->server;
        *refusal = PostgresLedgerRows::schemaProblem(*tables.problem, m_where);
    }
    return std::nullopt;
}

// Makes a fresh connection a working station again. m_planId has to be set before, since
// registering and the notification filter both use it.
std::optional<PostgresProblem> PostgresLedger::rejoin(bool first)
{
    const QString previous = m_station.id;
    if (auto failed = takeName())
        return failed;
    // A station that kept its name goes on as it was: what failed at it since it started
    // still counts.
    if (first || m_station.id != previous) {
        if (auto failed = m_database->registerStation(m_station, m_planId,
                                                      m_run.stationPorts.join(u','), m_run.tool))
            return failed;
    }
    // PostgreSQL ties a subscription to its session, so each new connection has to subscribe
    // again.
    listen();
    return std::nullopt;
}

void PostgresLedger::listen()
{
    QSqlDriver *driver = m_connection->database().driver();
    QObject::connect(
        driver, &QSqlDriver::notification, m_context,
        [this](const QString &, QSqlDriver::NotificationSource source, const QVariant &payload) {
            // News of this station's own session is dropped, as is that of other plans: with
            // m_planId 7 only the payload "7" counts. The handler reads no rows; the next
            // catchUp() does.
            if (source != QSqlDriver::SelfSource && payload.toLongLong() == m_planId)
                tellNews();
        });
    driver->subscribeToNotification(QString::fromLatin1(PostgresSchema::NotificationChannel));
}

std::optional<RecordProblem> PostgresLedger::openNow(const RecordHeader &header,
                                                     const LedgerOpening &opening)
{
    // Opening again first ends the run before it. From here until the last lines m_open and
    // m_reachable are false, so a failure on the way leaves the ledger closed.
    closeNow();
    if (!m_info.isValid()) {
        RecordProblem refused = problem(RecordProblem::Kind::Connection);
        refused.text = m_info.text;
        refused.connection = m_info.problem;
        refused.connectionKey = m_info.key;
        refused.connectionDetail = m_info.detail;
        return refused;
    }
    std::optional<RecordProblem> refusal;
    if (auto failed = connectNow(&refusal))
        return problem(*failed);
    if (refusal)
        return refusal;

    const PostgresPlanStored stored
        = m_database->storePlan(m_run.plan, m_run.content, m_run.planName, m_run.network,
                                opening.planChangedOk, m_station.host);
    if (stored.problem)
        return PostgresLedgerRows::planProblem(*stored.problem, m_where);
    // Set before rejoin(), which registers the station for this plan. The stored name may differ
    // from the one asked for, so m_where is made anew.
    m_planId = stored.plan.id;
    m_where = PostgresLedgerRows::where(stored.plan.name, m_info.shownText());

    if (auto failed = rejoin(true))
        return problem(*failed);
    // A station started again on its bench goes on with the units it held first: their devices
    // are still there.
    std::optional<PostgresProblem> failed;
    // Units held come first, then those to redo that are not among them: held A with redo A and B
    // gives A, B. They are not in m_claimed yet; turnNow() claims each one when its turn comes.
    QStringList held = m_database->heldAtStations(m_planId, m_station, failed);
    if (failed)
        return problem(*failed);
    for (const QString &key : std::as_const(m_redoAtStations))
        if (!held.contains(key))
            held << key;
    m_redoAtStations = held;

    // A run asks its state what a unit holds, never for the words of an outcome.
    m_state = LedgerState(LedgerState::Facts::Dropped);
    // The chain is read from its start below, so whatever an earlier opening gathered has to go or
    // entries would count twice.
    m_head = {};
    m_lastRow = {};
    m_lastWhole.clear();
    m_torn.clear();
    const PostgresLedgerRows::Reading reading = PostgresLedgerRows::read(
        *m_database, m_planId, m_where, [this](const RecordEntry &entry) { m_state.add(entry); });
    // A server problem and rows this program cannot read stop the opening whatever was allowed.
    // Damage stops it only without damageOk, and other findings do not stop it.
    for (const RecordProblem &found : reading.check.problems) {
        if (found.kind == RecordProblem::Kind::Server
            || found.kind == RecordProblem::Kind::NotARecord
            || found.kind == RecordProblem::Kind::NewerVersion
            || found.kind == RecordProblem::Kind::UnknownKinds
            || (found.isDamage() && !opening.damageOk))
            return found;
    }
    m_head = reading.check.head;
    m_lastRow = reading.last;
    m_lastWhole = reading.check.head.sha256;
    // When the chain ends in a torn row, the next entry has to name that row's hash as set aside;
    // otherwise m_torn stays empty.
    if (reading.last.kind == PostgresLedgerRows::TornKind)
        m_torn = reading.last.sha256.toLatin1();

    if (!reading.started) {
        // The first station of the plan starts its chain: a header that covers the lines of
        // the format before it, where a record brought in had some.
        RecordHeader continued = header;
        // A header that brings no id gets a new one, so the chain's header has an id either way.
        if (continued.id.isNull())
            continued.id = QUuid::createUuid();
        if (reading.legacyLines > 0) {
            continued.previousSha256 = reading.legacySha256;
            continued.legacyLines = reading.legacyLines;
        }
        bool started = false;
        // started stays false when another station put its header in first. Its rows are then read
        // by catchUp(), so this station goes on from that header instead of its own.
        const PostgresAppended appended = m_database->startChain(
            m_planId, m_station,
            [&](const PostgresChainHead &) { return QString::fromUtf8(continued.toLine()); },
            &started);
        if (appended.problem)
            return problem(*appended.problem);
        if (started) {
            m_lastRow = appended.head;
            m_lastWhole = appended.head.sha256.toLatin1();
            // The count covers entries only, so a chain with just its header stands at 0. In the
            // other branch a lost connection starts no reconnecting, because m_reachable is still
            // false and lost() then only words the problem.
            m_head = {0, m_lastWhole};
        } else if (auto failed = catchUp()) {
            return failed;
        }
    }

    if (!m_renewTimer) {
        m_renewTimer = new QTimer(m_context);
        QObject::connect(m_renewTimer, &QTimer::timeout, m_context, [this] { renew(); });
    }
    // Three renewals fit in a lease: 30000 ms gives one every 10000, so a late one does not yet
    // cost the claims. The floor of 100 ms holds for leases under 300 ms.
    m_renewTimer->setInterval(std::max(100, m_run.leaseMs / 3));
    m_renewTimer->start();
    m_reachable = true;
    m_open = true;
    return std::nullopt;
}

// Reads the rows after m_lastRow. addRow() moves that mark row by row, so a reading that breaks
// off goes on from the last row taken and none is counted twice.
std::optional<RecordProblem> PostgresLedger::catchUp()
{
    if (auto failed
        = m_database->forEachEntry(m_planId, m_lastRow.seq, [this](const PostgresEntry &row) {
              addRow(row);
              return true;
          }))
        return failed->isUnreachable() ? lost(*failed) : problem(*failed);
    return std::nullopt;
}

// Follows the chain by one row. Every row moves m_lastRow, but a legacy row moves nothing else, a
// torn row only sets m_torn, and a header moves the hashes but not the count. After a header, an
// entry, a torn row and an entry, the count is 2 and m_torn is empty again.
void PostgresLedger::addRow(const PostgresEntry &row)
{
    m_lastRow = {row.seq, row.sha256, row.kind};
    if (m_uncertain && m_uncertain->sha256 == row.sha256)
        m_uncertain->found = true;
    if (row.kind == PostgresLedgerRows::LegacyKind)
        return;
    const QByteArray sha = row.sha256.toLatin1();
    if (row.kind == PostgresLedgerRows::TornKind) {
        m_torn = sha;
        return;
    }
    m_torn.clear();
    m_lastWhole = sha;
    m_head.sha256 = sha;
    if (row.kind == PostgresLedgerRows::HeaderKind)
        return;
    std::optional<RecordEntry> entry = RecordEntry::fromLine(row.line.toUtf8());
    if (!entry)
        return;
    // Numbered by entries, not by seq, which also counts headers, legacy and torn rows. A row that
    // cannot be parsed has moved the hashes by now but gets no number and does not reach m_state.
    entry->sequence = ++m_head.count;
    entry->sha256 = sha;
    entry->station = row.station;
    m_state.add(*entry);
}

// Turns a server problem into the one to report and, at the first report of an outage, switches to
// reconnecting. The exchange lets only that first caller close the connection, start the timer and
// tell the news; later ones just get the problem.
RecordProblem PostgresLedger::lost(const PostgresProblem &server)
{
    if (m_reachable.exchange(false)) {
        m_connection->close();
        m_reconnectMs = FirstReconnectMs;
        if (!m_reconnectTimer) {
            m_reconnectTimer = new QTimer(m_context);
            m_reconnectTimer->setSingleShot(true);
            QObject::connect(m_reconnectTimer, &QTimer::timeout, m_context,
                             [this] { reconnect(); });
        }
        if (m_renewTimer)
            m_renewTimer->stop();
        // A single shot that reconnect() starts again itself, so a slow attempt cannot overlap
        // with the next.
        m_reconnectTimer->start(m_reconnectMs);
        tellNews();
    }
    return problem(server);
}

// Runs the same steps as opening, without storing the plan or reading the chain again. Rows missed
// during the outage come with the next catchUp(), which starts from m_lastRow.
void PostgresLedger::reconnect()
{
    if (!m_open || m_reachable)
        return;
    std::optional<RecordProblem> refusal;
    std::optional<PostgresProblem> failed = connectNow(&refusal);
    if (!failed && !refusal)
        failed = rejoin(false);
    if (failed || refusal) {
        m_connection->close();
        // The wait doubles after each failure, from FirstReconnectMs to twice and four times that,
        // up to MaxReconnectMs. Tables that were refused are tried again in the same way.
        m_reconnectMs = std::min(2 * m_reconnectMs, MaxReconnectMs);
        m_reconnectTimer->start(m_reconnectMs);
        return;
    }
    // Set before renew(), which does nothing while the ledger is away. Renewing at once shows
    // which claims outlived the outage, before the news goes out.
    m_reachable = true;
    m_renewTimer->start();
    renew();
    tellNews();
}

// Extends the leases and drops from m_claimed what the server no longer renews. When the server
// refuses without being out of reach, m_claimed stays as it is until the next tick.
void PostgresLedger::renew()
{
    if (!m_reachable)
        return;
    QStringList renewed;
    if (auto failed = m_database->renew(m_station, &renewed)) {
        if (failed->isUnreachable())
            lost(*failed);
        return;
    }
    // A claim whose lease ran out is another station's to take.
    QSet<QString> held;
    // Only keys in both stay: claimed A and B with renewed B and C leaves B. C may be a unit held
    // from an earlier start that turnNow() has not handed out yet, so it is not added.
    for (const QString &key : std::as_const(renewed))
        if (m_claimed.contains(key))
            held.insert(key);
    m_claimed = held;
}

// Brings m_state up to the end of the chain. During an outage it answers Lost at once, without
// trying the server; reconnecting is left to the timer.
std::optional<RecordProblem> PostgresLedger::refresh()
{
    std::optional<RecordProblem> failed;
    onWorker([&] {
        if (!m_reachable) {
            PostgresProblem away;
            away.kind = PostgresProblem::Kind::Lost;
            away.server = m_info.shownText();
            failed = problem(away);
            return;
        }
        failed = catchUp();
    });
    return failed;
}

// An empty result means the station holds the unit. Otherwise the problem is the server's, or
// Taken with the holder's name.
std::optional<RecordProblem> PostgresLedger::claim(const PlanUnit &unit, const QString &port)
{
    Q_UNUSED(port);
    std::optional<RecordProblem> refused;
    const QString key = PlanText::unitKey(unit.unit);
    onWorker([&] {
        if (!m_reachable) {
            PostgresProblem away;
            away.kind = PostgresProblem::Kind::Lost;
            away.server = m_info.shownText();
            refused = problem(away);
            return;
        }
        // A unit already claimed needs no statement; renew() keeps the set true to the server.
        if (m_claimed.contains(key))
            return;
        const PostgresClaimed claimed
            = m_database->claimUnit(m_planId, key, m_station, m_redo.contains(key));
        if (claimed.problem) {
            refused = claimed.problem->isUnreachable() ? lost(*claimed.problem)
                                                       : problem(*claimed.problem);
            return;
        }
        if (claimed.claim) {
            m_claimed.insert(key);
            m_redoAtStations.removeAll(key);
            // Entries other stations made before the claim have to be in m_state before the caller
            // decides what the unit needs. If this reading fails, the caller gets the problem
            // although the claim was made.
            refused = catchUp();
            return;
        }
        std::optional<PostgresProblem> failed;
        // Neither a claim nor a problem came back, so the server is asked who has the unit. An
        // empty text means nobody holds it now, and number 1 that it is done.
        const PostgresUnitClaim holder = m_database->unitClaim(m_planId, key, failed);
        if (failed) {
            refused = failed->isUnreachable() ? lost(*failed) : problem(*failed);
            return;
        }
        refused = problem(RecordProblem::Kind::Taken);
        refused->text = holder.held ? holder.station : QString();
        refused->number = holder.done ? 1 : 0;
    });
    return refused;
}

// A unit this station does not hold is left alone, because remove() then returns false. The caller
// is told of no failure: an unreachable server goes to lost(), and another refusal is dropped.
void PostgresLedger::release(const PlanUnit &unit)
{
    const QString key = PlanText::unitKey(unit.unit);
    onWorker([&] {
        if (!m_reachable || !m_claimed.remove(key))
            return;
        if (auto failed = m_database->releaseUnit(m_planId, key, m_station);
            failed && failed->isUnreachable())
            lost(*failed);
    });
}

// Works out what an entry does to its unit's claim, handed to the database together with the
// entry. An intent holds the claim, an outcome gives it back, and any other kind keeps the step's
// defaults.
PostgresClaimStep PostgresLedger::stepFor(const RecordEntry &entry) const
{
    PostgresClaimStep step;
    if (entry.kind == EntryKind::Intent) {
        step.kind = PostgresClaimStep::Kind::Hold;
        return step;
    }
    if (entry.kind != EntryKind::Outcome)
        return step;
    step.kind = entry.sentNothing() ? PostgresClaimStep::Kind::ReleaseIfHeld
                                    : PostgresClaimStep::Kind::Release;
    step.settles = entry.settlesIntent();
    const PlanUnit *unit = m_run.plan.find(entry.unit);
    // Success alone is not enough: the unit has to be in this plan and hold the values planned
    // now. A device verified against other values leaves its unit to be done.
    step.done
        = unit && Outcomes::isDone(entry.outcome) && ResumeState::holdsPlanned(*unit, entry.held());
    step.failed = Outcomes::isFailure(entry.outcome);
    // As LedgerState knows a device by an outcome, any plan's station knows it by these.
    if (entry.outcome == Outcome::Verified || entry.outcome == Outcome::Unchanged) {
        if (const std::optional<DeviceModel::DeviceSettings> values = wholeValues(entry)) {
            step.given = PostgresClaimStep::Given::Set;
            step.givenLine = values->line.toString();
            step.givenAddress = values->address;
            step.givenChannel = values->channel;
        }
    } else if (entry.outcome == Outcome::Mismatch) {
        // After a mismatch the values the device was known by no longer hold, so they are cleared.
        // Outcomes other than these three leave what is known as it was.
        step.given = PostgresClaimStep::Given::Clear;
    }
    return step;
}

// Each entry goes to the worker on its own, and the first refusal ends the loop. Entries before
// the refused one are in the ledger then, with their hash, sequence and station filled in.
std::optional<RecordProblem> PostgresLedger::append(QList<RecordEntry> &entries)
{
    for (RecordEntry &entry : entries) {
        std::optional<RecordProblem> refused;
        onWorker([&] { refused = appendNow(entry); });
        if (refused)
            return refused;
    }
    return std::nullopt;
}

std::optional<RecordProblem> PostgresLedger::appendNow(RecordEntry &entry)
{
    if (!m_reachable) {
        PostgresProblem away;
        away.kind = PostgresProblem::Kind::Lost;
        away.server = m_info.shownText();
        return problem(away);
    }
    const QString key = PlanText::unitKey(entry.unit);
    if (m_uncertain) {
        // Whether the append the connection was lost over is in the ledger: the rows since
        // tell.
        const Uncertain uncertain = *m_uncertain;
        if (auto failed = catchUp())
            return failed;
        m_uncertain.reset();
        if (uncertain.found && uncertain.unit == entry.unit && uncertain.kind == entry.kind
            && uncertain.time == entry.time) {
            if (entry.kind == EntryKind::Outcome)
                m_claimed.remove(key);
            return std::nullopt;
        }
    }
    const QString kind = entry.kind == EntryKind::Intent ? IntentKind
        : entry.kind == EntryKind::Outcome               ? OutcomeKind
                                                         : entry.kindName;
    QString line;
    const PostgresAppended appended = m_database->append(
        m_planId, m_station, kind, key,
        [&](const PostgresChainHead &head) {
            // What other stations appended comes first, in the chain's order.
            if (head.seq != m_lastRow.seq)
                m_database->forEachEntry(m_planId, m_lastRow.seq, [this](const PostgresEntry &row) {
                    addRow(row);
                    return true;
                });
            // These are set in the callback because only there is the end of the chain known. With
            // a whole row hashed aa and a torn row bb after it, the entry gets aa as previous and
            // bb as set aside. The line has to be written after all three.
            entry.recordVersion = RecordEntry::FormatVersion;
            entry.previousSha256 = m_lastWhole;
            entry.setAsideSha256 = m_torn;
            line = QString::fromUtf8(entry.toLine());
            return line;
        },
        stepFor(entry));
    if (appended.problem) {
        // No head came back for this append, so the hash is taken from the line as sent; addRow()
        // compares the rows it reads with it.
        if (appended.problem->commitUnknown)
            m_uncertain = Uncertain{
                entry.unit, entry.kind, entry.time,
                QString::fromLatin1(
                    QCryptographicHash::hash(line.toUtf8(), QCryptographicHash::Sha256).toHex())};
        return appended.problem->isUnreachable() ? lost(*appended.problem)
                                                 : problem(*appended.problem);
    }
    // Another station may hold the unit by now, so an intent ends in ClaimLost and the caller must
    // not go on to the device.
    if (appended.claimLost && entry.kind == EntryKind::Intent) {
        m_claimed.remove(key);
        return problem(RecordProblem::Kind::ClaimLost);
    }
    if (appended.claimLost && stepFor(entry).kind == PostgresClaimStep::Kind::ReleaseIfHeld) {
        // Nothing was sent and the unit is another station's now: nothing to tell of it.
        m_claimed.remove(key);
        return problem(RecordProblem::Kind::ClaimLost);
    }
    // An outcome that did send something gets here even when the claim was lost, because the
    // device was touched and that has to be told. The steps below do what addRow() would; moving
    // m_lastRow keeps catchUp() from reading this row again and counting it twice.
    entry.sha256 = appended.head.sha256.toLatin1();
    entry.sequence = ++m_head.count;
    entry.station = m_station.id;
    m_head.sha256 = entry.sha256;
    m_lastRow = appended.head;
    m_lastWhole = entry.sha256;
    m_torn.clear();
    m_state.add(entry);
    if (entry.kind == EntryKind::Outcome)
        m_claimed.remove(key);
    return std::nullopt;
}

LedgerTurn PostgresLedger::stationTurn(bool claim)
{
    LedgerTurn turn;
    onWorker([&] { turn = turnNow(claim); });
    return turn;
}

// With claim the next unit is taken; without it the unit is only named, so the operator can
// connect it. Units to redo come first, then the one named before, then whatever the server gives
// next.
LedgerTurn PostgresLedger::turnNow(bool claim)
{
    LedgerTurn turn;
    const auto fail = [&](const PostgresProblem &failed) {
        turn.kind = LedgerTurn::Kind::Lost;
        // Only an unreachable server starts reconnecting, but the turn is Lost for other refusals
        // too, and its problem tells them apart.
        turn.problem = failed.isUnreachable() ? lost(failed) : problem(failed);
        return turn;
    };
    if (!m_reachable) {
        PostgresProblem away;
        away.kind = PostgresProblem::Kind::Lost;
        away.server = m_info.shownText();
        turn.kind = LedgerTurn::Kind::Lost;
        turn.problem = problem(away);
        return turn;
    }
    const auto take = [&](const QString &key) {
        m_claimed.insert(key);
        turn.kind = LedgerTurn::Kind::Unit;
        turn.unit = labelOf(key);
        // The unit's entries up to its claim are in the state before anything is decided.
        if (std::optional<RecordProblem> failed = catchUp()) {
            turn.kind = LedgerTurn::Kind::Lost;
            turn.problem = failed;
        }
        return turn;
    };
    if (claim) {
        while (!m_redoAtStations.isEmpty()) {
            const QString key = m_redoAtStations.takeFirst();
            const PostgresClaimed claimed = m_database->claimUnit(m_planId, key, m_station, true);
            if (claimed.problem) {
                // Put back in front, so a unit to redo is not forgotten over a server problem. One
                // that another station holds is not put back, and the loop goes on to the next.
                m_redoAtStations.prepend(key);
                return fail(*claimed.problem);
            }
            if (claimed.claim)
                return take(key);
        }
        // The unit the operator was told to connect, while it is free; else the next.
        if (!m_expected.isEmpty()) {
            const PostgresClaimed expected
                = m_database->claimUnit(m_planId, m_expected, m_station, false);
            if (expected.problem)
                return fail(*expected.problem);
            if (expected.claim)
                return take(m_expected);
        }
        const PostgresClaimed claimed = m_database->claimNext(m_planId, m_station);
        if (claimed.problem)
            return fail(*claimed.problem);
        if (claimed.claim)
            return take(claimed.claim->unitKey);
    } else {
        if (std::optional<RecordProblem> failed = catchUp()) {
            turn.kind = LedgerTurn::Kind::Lost;
            turn.problem = failed;
            return turn;
        }
        if (!m_redoAtStations.isEmpty()) {
            turn.kind = LedgerTurn::Kind::Unit;
            turn.unit = labelOf(m_redoAtStations.first());
            return turn;
        }
        const PostgresClaimed next = m_database->peekNext(m_planId, m_station);
        if (next.problem)
            return fail(*next.problem);
        // Kept for the claiming call that follows, so the station gets the unit it named if that
        // is still free. It is empty when nothing was left to name.
        m_expected = next.claim ? next.claim->unitKey : QString();
        if (next.claim) {
            turn.kind = LedgerTurn::Kind::Unit;
            turn.unit = labelOf(next.claim->unitKey);
            return turn;
        }
    }
    std::optional<PostgresProblem> failed;
    const PostgresPlanProgress progress = m_database->progress(m_planId, m_station, failed);
    if (failed)
        return fail(*failed);
    // Units claimed at stations may still be given back, so two of them mean Wait; with none there
    // is nothing left to come and the plan is Done.
    turn.kind = progress.claimedAtStations > 0 ? LedgerTurn::Kind::Wait : LedgerTurn::Kind::Done;
    return turn;
}

// Looks for a unit that was given these line, address and channel values. An empty result also
// comes when the ledger is out of reach or the query fails, so it does not prove the values are
// free.
std::optional<UnitIdentity> PostgresLedger::givenElsewhere(const DeviceModel::DeviceSettings &read)
{
    std::optional<UnitIdentity> given;
    onWorker([&] {
        if (!m_reachable)
            return;
        std::optional<PostgresProblem> failed;
        const std::optional<PostgresGiven> found = m_database->givenElsewhere(
            m_planId, read.line.toString(), read.address, read.channel, failed);
        if (failed && failed->isUnreachable())
            lost(*failed);
        // The identity says Verified even where the values came from an Unchanged outcome;
        // stepFor() stores both alike.
        if (found)
            given = UnitIdentity{found->unit, found->at, read, Outcome::Verified, found->plan};
    });
    return given;
}

void PostgresLedger::close()
{
    onWorker([this] { closeNow(); });
}

// Does nothing unless open, so close(), the destructor and openNow() may each call it.
// m_station.id and m_state are kept: a later opening asks for the same name first.
void PostgresLedger::closeNow()
{
    if (!m_open)
        return;
    // Cleared first, since reconnect() gives up when it finds the ledger closed.
    m_open = false;
    if (m_renewTimer)
        m_renewTimer->stop();
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    // The claims are given back for other stations at once; a ledger out of reach lets them
    // run out.
    if (m_reachable)
        m_database->endStation(m_station);
    m_reachable = false;
    m_claimed.clear();
    m_connection->close();
}
