/*
 * Runs SQL on one libpq connection through Qt's driver and sorts what goes wrong into
 * PostgresProblem kinds. open() keeps the connection info and reopen() connects with it. Each
 * exec() arms a watch thread around the driver's blocking call; if the deadline passes, the thread
 * shuts the socket down and exec() closes the connection and reports NoAnswer. A statement that
 * finds the connection lost also closes it, and nothing here reconnects by itself: the caller
 * calls reopen(). transaction() builds on exec() and marks a commit whose outcome is unknown.
 */
#include "fleet/PostgresConnection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString DriverName = QStringLiteral("QPSQL");
const QString ApplicationNameKey = QStringLiteral("application_name");
const QString ConnectTimeoutKey = QStringLiteral("connect_timeout");
const QString NoRightsState = QStringLiteral("42501");
// Integrity constraint violations: unique, foreign key, check, not null, exclusion.
const QString ConstraintStateClass = QStringLiteral("23");
// Connection exceptions, and the server going down by the administrator's word.
const QString ConnectionStateClass = QStringLiteral("08");
const QString ShutdownStateClass = QStringLiteral("57P");

// Qt keeps connections in a process-wide list by name, so each object takes a number of its own;
// atomic because objects may be made on different threads.
std::atomic<quint64> g_connections{0};

PGconn *handleOf(const QSqlDatabase &database)
{
    if (!database.isValid() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    // The driver's handle is libpq's connection, under the name of its typedef or of its struct.
    const char *type = handle.typeName();
    if (!type || (qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0))
        return nullptr;
    // The variant holds the pointer itself, so its data is the address of a PGconn pointer. The
    // connection still belongs to the driver and must not be finished here.
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

// Gives a statement's connection up when the server has not answered by its deadline: the
// socket is shut down, so that libpq's wait for the answer ends at once with a broken
// connection. libpq has no deadline of its own for a statement, and a cancel request would go
// the same stuck way.
class PostgresConnection::StatementWatch
{
public:
    StatementWatch()
        : m_thread([this] { watch(); })
    { }

    ~StatementWatch()
    {
        {
            // Set under the mutex, so the thread cannot miss it between testing m_ending and
            // starting to wait.
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // One arming covers one statement. Clearing m_fired keeps an earlier timeout from being
    // reported for this one, and the notification wakes the thread from its wait without a
    // deadline.
    void arm(int socket, int limitMs)
    {
        {
            std::lock_guard lock(m_mutex);
            m_socket = socket;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
            m_armed = true;
            m_fired = false;
        }
        m_changed.notify_all();
    }

    // True when the deadline passed and the connection was given up.
    bool disarm()
    {
        // The thread shuts the socket down while holding this mutex, so once disarm() returns it
        // can no longer touch that descriptor, whose number the system may give to another socket
        // after a close.
        std::lock_guard lock(m_mutex);
        m_armed = false;
        return m_fired;
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_ending) {
            if (!m_armed) {
                m_changed.wait(lock);
                continue;
            }
            // Every wake-up goes back through the loop's tests, because a wait can end early, or
            // the statement may have been disarmed or another one armed meanwhile.
            if (std::chrono::steady_clock::now() < m_deadline) {
                m_changed.wait_until(lock, m_deadline);
                continue;
            }
            ::shutdown(m_socket, SHUT_RDWR);
            // The shutdown leaves the descriptor open for libpq to close. Disarming here makes the
            // watch fire once per arming.
            m_fired = true;
            m_armed = false;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_ending = false;
    // Declared last because members are initialised in this order: the thread uses all those above
    // as soon as it starts.
    std::thread m_thread;
};

PostgresConnection::PostgresConnection(const QString &applicationName)
    : m_applicationName(applicationName)
    , m_name(QStringLiteral("ostrel-ledger-%1").arg(++g_connections))
    , m_watch(std::make_unique<StatementWatch>())
{ }

PostgresConnection::~PostgresConnection()
{
    close();
}

std::optional<PostgresProblem> PostgresConnection::open(const PostgresConnectionInfo &info)
{
    close();
    // Kept even when connecting fails, so reopen() can try again and the problem can name the
    // server.
    m_info = info;
    return reopen();
}

std::optional<PostgresProblem> PostgresConnection::reopen()
{
    close();
    if (!QSqlDatabase::isDriverAvailable(DriverName))
        return problem(PostgresProblem::Kind::DriverMissing);
    m_database = QSqlDatabase::addDatabase(DriverName, m_name);
    m_database.setConnectOptions(driverOptions());
    if (m_database.open())
        return {};
    // The error is read before close(), which drops the database object holding it.
    const PostgresProblem failed
        = problem(PostgresProblem::Kind::ConnectFailed, m_database.lastError().databaseText());
    close();
    return failed;
}

void PostgresConnection::close()
{
    if (!m_database.isValid())
        return;
    m_database.close();
    // Qt wants no QSqlDatabase object left on a name when it is removed, so the member lets go
    // first. Copies taken through database() and queries still alive count as users too.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool PostgresConnection::isOpen() const
{
    // PQstatus() reads libpq's own state and sends nothing, so a link that died silently still
    // counts as open until a statement fails on it.
    const PGconn *connection = handleOf(m_database);
    return connection && PQstatus(connection) == CONNECTION_OK;
}

PostgresServerFacts PostgresConnection::facts() const
{
    PostgresServerFacts facts;
    const PGconn *connection = handleOf(m_database);
    if (!connection)
        return facts;
    facts.host = QString::fromUtf8(PQhost(connection));
    facts.port = QString::fromUtf8(PQport(connection));
    facts.database = QString::fromUtf8(PQdb(connection));
    facts.user = QString::fromUtf8(PQuser(connection));
    facts.tls = PQsslInUse(const_cast<PGconn *>(connection)) == 1;
    facts.serverVersion = PQserverVersion(connection);
    return facts;
}

QSqlQuery PostgresConnection::query() const
{
    QSqlQuery query(m_database);
    // Must be set before the query runs; it spares the driver from keeping rows for going back.
    query.setForwardOnly(true);
    return query;
}

std::optional<PostgresProblem> PostgresConnection::exec(QSqlQuery &query, const QString &sql,
                                                        const QVariantList &values)
{
    PGconn *connection = handleOf(m_database);
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return problem(PostgresProblem::Kind::Lost);
    m_watch->arm(PQsocket(connection), m_statementLimitMs);
    // Without values sql goes out untouched, so a ? in it stays a ?.
    const bool done = query.exec(values.isEmpty() ? sql : withValues(sql, values));
    const bool timedOut = m_watch->disarm();
    if (done)
        return {};
    // Tested before problemOf(), which would see only the broken socket and call it Lost.
    if (timedOut) {
        const PostgresProblem stuck = problem(PostgresProblem::Kind::NoAnswer);
        // The query holds a result of this connection, so it is emptied before the connection
        // closes. The caller gets it back unusable.
        query = QSqlQuery();
        close();
        return stuck;
    }
    const PostgresProblem failed = problemOf(query);
    if (failed.isUnreachable()) {
        query = QSqlQuery();
        close();
    }
    return failed;
}

std::optional<PostgresProblem> PostgresConnection::exec(const QString &sql,
                                                        const QVariantList &values)
{
    QSqlQuery statement = query();
    return exec(statement, sql, values);
}

std::optional<PostgresProblem>
PostgresConnection::transaction(const std::function<std::optional<PostgresProblem>()> &work)
{
    if (auto failed = exec(QStringLiteral("BEGIN")))
        return failed;
    if (auto failed = work()) {
        // A rollback needs a live connection; exec() has closed a lost one, and the server drops
        // an open transaction when its session ends. The rollback's own result is ignored so that
        // the caller gets the problem from work.
        if (isOpen())
            exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    auto failed = exec(QStringLiteral("COMMIT"));
    // The server may have committed before the link broke, so the caller cannot take this for a
    // rollback and must look before repeating the work.
    if (failed && failed->isUnreachable())
        failed->commitUnknown = true;
    return failed;
}

PostgresProblem PostgresConnection::problemOf(const QSqlQuery &query) const
{
    const QSqlError error = query.lastError();
    const QString state = error.nativeErrorCode();
    const PGconn *connection = handleOf(m_database);
    PostgresProblem::Kind kind = PostgresProblem::Kind::Failed;
    // The connection's state comes before the SQLSTATE, as a broken link may leave none. By code,
    // 57P01 is Lost, 23505 is Conflict, and 57014 stays Failed, since it does not start with 57P.
    if (!connection || PQstatus(connection) != CONNECTION_OK
        || state.startsWith(ConnectionStateClass) || state.startsWith(ShutdownStateClass))
        kind = PostgresProblem::Kind::Lost;
    else if (state == NoRightsState)
        kind = PostgresProblem::Kind::NoRights;
    else if (state.startsWith(ConstraintStateClass))
        kind = PostgresProblem::Kind::Conflict;
    PostgresProblem failed = problem(kind, error.databaseText());
    failed.sqlState = state;
    return failed;
}

QString PostgresConnection::withValues(const QString &sql, const QVariantList &values) const
{
    // The driver's own quoting, as its prepared statements use it for their values; one round
    // trip instead of the three of a statement prepared, run and given up.
    const QSqlDriver *driver = m_database.driver();
    QString text;
    text.reserve(sql.size() + 16 * values.size());
    qsizetype next = 0;
    bool quoted = false;
    // With the value 5, "a = ? AND b = '?'" becomes "a = 5 AND b = '?'". A doubled quote inside a
    // literal flips the flag twice and so changes nothing. Only sql is scanned, so a ? or quote
    // within an inserted value is never taken for a placeholder.
    for (const QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c != u'?' || quoted || next >= values.size()) {
            text += c;
            continue;
        }
        const QVariant &value = values.at(next++);
        // The field's type decides how formatValue() writes the value, so it is taken from the
        // variant.
        QSqlField field(QString(), value.metaType());
        // An empty QString is text, never NULL; NULL is a variant that holds no value.
        if (value.metaType() == QMetaType::fromType<QString>() && !value.isNull())
            field.setValue(value.toString().isNull() ? QStringLiteral("") : value.toString());
        else
            field.setValue(value);
        text += driver->formatValue(field);
    }
    Q_ASSERT(next == values.size());
    return text;
}

QString PostgresConnection::driverOptions() const
{
    // A copy, so the defaults added below do not show up in info() or in a problem's server text.
    QList<QPair<QString, QString>> options = m_info.options;
    if (m_info.value(ApplicationNameKey).isEmpty())
        options.append({ApplicationNameKey, m_applicationName});
    if (m_info.value(ConnectTimeoutKey).isEmpty())
        options.append({ConnectTimeoutKey, QString::number(DefaultConnectTimeoutS)});
    // The driver turns ';' into blanks; PostgresConnectionInfo refuses values that hold one.
    QStringList parts;
    for (const auto &[name, value] : std::as_const(options))
        parts << name + u'=' + PostgresConnectionInfo::quoted(value);
    return parts.join(u' ');
}

PostgresProblem PostgresConnection::problem(PostgresProblem::Kind kind, const QString &detail) const
{
    PostgresProblem problem;
    problem.kind = kind;
    problem.server = m_info.shownText();
    // The driver adds the SQLSTATE on a line of its own, which the problem has apart, and the
    // server starts with its severity.
    QString words = detail.trimmed();
    // "ERROR:  relation does not exist", a line end and "(42P01)" come out as "relation does not
    // exist". Only a last line ending in a bracket is cut, so other lines of the server's message
    // remain.
    if (const qsizetype end = words.lastIndexOf(u'\n'); end >= 0 && words.endsWith(u')'))
        words = words.left(end).trimmed();
    for (const QLatin1String severity : {QLatin1String("ERROR:"), QLatin1String("FATAL:")})
        if (words.startsWith(severity))
            words = words.mid(severity.size()).trimmed();
    problem.detail = words;
    return problem;
}
