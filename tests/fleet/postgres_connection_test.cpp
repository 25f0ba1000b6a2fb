// Connections to the ledger's server as libpq's users make them: a URL, keyword text or a
// service, the password from where libpq keeps it and never anywhere else, TLS per sslmode,
// several hosts, and a server that stops or a network that goes away.
#include "fleet/PostgresConnection.h"
#include "tests/common/PostgresTestSupport.h"
#include "tests/common/TcpProxy.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

namespace {

// Goes raw into URLs, keyword text, a password file and a service file, so it holds no character
// those would need quoted or percent-encoded. That also lets a plain contains() find it in
// whatever is shown.
const QString Password = QStringLiteral("s3cret-Ledger-pw");

// Everything a connection says of itself, to look for the password in.
QString everythingShown(const PostgresConnectionInfo &info)
{
    // The parts are joined with a line break, so that two neighbours cannot run together into
    // something that looks like the password.
    QStringList parts = {info.text, info.shownText(), info.key, info.detail};
    for (const auto &[name, value] : info.options)
        parts << name << value;
    return parts.join(u'\n');
}

// The kind is left out because it is an enumeration and can carry no text.
QString everythingShown(const PostgresProblem &problem)
{
    return QStringList{problem.server, problem.sqlState, problem.detail}.join(u'\n');
}

// Whether the server says this connection uses TLS.
bool serverSeesTls(PostgresConnection &connection)
{
    QSqlQuery query = connection.query();
    // exec() hands back a problem on failure and nothing on success, so a filled result here means
    // the question was not answered. The pid condition picks this session's own row out of the
    // view, which has one for each backend.
    if (connection.exec(query,
                        QStringLiteral("SELECT ssl FROM pg_stat_ssl "
                                       "WHERE pid = pg_backend_pid()")))
        return false;
    return query.next() && query.value(0).toBool();
}

// A port on loopback that nothing listens on: the system chose it free a moment ago.
quint16 closedPort()
{
    // Port 0 lets the system choose. The probe goes out of scope on return, which closes it and
    // leaves the port without a listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Sets an environment variable for the scope of a test row.
class ScopedVariable
{
public:
    // The name is kept as a pointer and not copied, so it must outlive the object; callers pass
    // string literals.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
    {
        qputenv(m_name, value);
    }
    // Removing the variable here keeps one row's password or file from reaching the next row.
    ~ScopedVariable() { qunsetenv(m_name); }

private:
    const char *m_name;
};

// Tests here share one running server. A failed assertion in SetUp() keeps the test body from
// running, so the bodies use m_server without checking it.
class PostgresConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = PostgresServer::shared();
        ASSERT_NE(m_server, nullptr) << qPrintable(PostgresServer::sharedProblem());
        // The shared server, started again by a test before, is running.
        ASSERT_TRUE(m_server->start()) << qPrintable(m_server->problem());
        // The role outlives a single test on the shared server, and creating it a second time
        // would be refused. The flag is set after success, so a failed attempt is tried again by
        // the next test.
        if (!m_roleMade) {
            ASSERT_TRUE(m_server->createRole(QStringLiteral("station"), Password))
                << qPrintable(m_server->problem());
            m_roleMade = true;
        }
    }

    PostgresConnectionInfo info(const QString &text)
    {
        const PostgresConnectionInfo parsed = PostgresConnectionInfo::parse(text);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(parsed.isValid()) << qPrintable(text);
        return parsed;
    }

    PostgresServer *m_server = nullptr;
    // Static because GoogleTest builds a new fixture object for each test; an ordinary member
    // would be false again every time.
    static inline bool m_roleMade = false;
};

} // namespace

// A plain TEST without the fixture: it only takes text apart and needs no server.
TEST(PostgresConnectionInfoTest, TakesTextApartAsLibpqDoesAndNeverKeepsAPassword)
{
    struct Row
    {
        const char *name;
        QString text;
        PostgresConnectionInfo::Problem problem;
        // The options worth checking, not the full list; it stays empty for text that is refused.
        QList<QPair<QString, QString>> some;
    };
    using P = PostgresConnectionInfo::Problem;
    // In the two unreadable rows that hold a password, the open bracket and the open quote make
    // the text fail to parse. The problem is then Unreadable and not PasswordGiven, though a
    // password is in it and must still not be shown.
    const QList<Row> rows = {
        {"a URL gives host, port, database and TLS mode",
         QStringLiteral("postgresql://ledger.example:5433/fleet?sslmode=verify-full"),
         P::None,
         {{QStringLiteral("host"), QStringLiteral("ledger.example")},
          {QStringLiteral("port"), QStringLiteral("5433")},
          {QStringLiteral("dbname"), QStringLiteral("fleet")},
          {QStringLiteral("sslmode"), QStringLiteral("verify-full")}}},
        {"keyword text names a primary and its standby",
         QStringLiteral("host=db1,db2 port=5432,5433 dbname=fleet target_session_attrs=read-write"),
         P::None,
         {{QStringLiteral("host"), QStringLiteral("db1,db2")},
          {QStringLiteral("target_session_attrs"), QStringLiteral("read-write")}}},
        {"a service name alone",
         QStringLiteral("service=fleet"),
         P::None,
         {{QStringLiteral("service"), QStringLiteral("fleet")}}},
        {"a URL's user:password is refused",
         QStringLiteral("postgresql://station:") + Password
             + QStringLiteral("@ledger.example/fleet"),
         P::PasswordGiven,
         {}},
        {"a password keyword is refused",
         QStringLiteral("host=ledger.example password=") + Password,
         P::PasswordGiven,
         {}},
        {"an unreadable URL that may hold a password keeps neither it nor libpq's words",
         QStringLiteral("postgresql://station:") + Password + QStringLiteral("@[ledger"),
         P::Unreadable,
         {}},
        {"an unreadable keyword text with a password keeps neither",
         QStringLiteral("host=ledger.example password='") + Password,
         P::Unreadable,
         {}},
        {"a keyword libpq does not know",
         QStringLiteral("host=ledger.example colour=blue"),
         P::Unreadable,
         {}},
        {"a value with ';', which Qt's driver would turn into a blank",
         QStringLiteral("host=ledger.example application_name='a;b'"),
         P::UnpassableValue,
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const PostgresConnectionInfo info = PostgresConnectionInfo::parse(row.text);
        EXPECT_EQ(info.problem, row.problem);
        for (const auto &[name, value] : row.some)
            EXPECT_EQ(info.value(name), value) << qPrintable(name);
        // Checked for accepted and refused rows alike, since a refused text could still leak
        // through the text, key or detail it leaves behind.
        EXPECT_FALSE(everythingShown(info).contains(Password)) << qPrintable(everythingShown(info));
        // The options are compared and not the texts, so a URL may be shown in another spelling as
        // long as it means the same connection.
        if (row.problem == P::None)
            EXPECT_EQ(PostgresConnectionInfo::parse(info.shownText()).options, info.options)
                << "the shown text reads back as the same connection: "
                << qPrintable(info.shownText());
    }
    // For a value that cannot be passed on, key names the option at fault, so a user can be told
    // which one to change.
    EXPECT_EQ(PostgresConnectionInfo::parse(QStringLiteral("host=h application_name='a;b'")).key,
              QStringLiteral("application_name"));
    // The counterpart of the unreadable rows with a password: with no password in the text,
    // libpq's message may be kept and has to be.
    EXPECT_FALSE(PostgresConnectionInfo::parse(QStringLiteral("host=ledger.example colour=blue"))
                     .detail.isEmpty())
        << "libpq's own words say what it could not read";
    // The blank calls for quotes around the whole, the inner quote gets a backslash and the
    // backslash is doubled: it's a b\c becomes 'it\'s a b\\c'.
    EXPECT_EQ(PostgresConnectionInfo::quoted(QStringLiteral("it's a b\\c")),
              QStringLiteral("'it\\'s a b\\\\c'"));
}

TEST_F(PostgresConnectionTest, ConnectsOnTheSocketAndSaysWhereItWent)
{
    PostgresConnection connection(QStringLiteral("ostrel-test"));
    ASSERT_EQ(connection.open(info(m_server->adminConnection())), std::nullopt);
    const PostgresServerFacts facts = connection.facts();
    // On a Unix socket libpq reports the socket's directory as the host, so the folder is expected
    // here and not an address.
    EXPECT_EQ(facts.host, m_server->socketFolder());
    EXPECT_EQ(facts.port, QString::number(m_server->port()));
    EXPECT_EQ(facts.database, QStringLiteral("postgres"));
    EXPECT_EQ(facts.user, QString::fromLatin1(PostgresServer::AdminUser));
    EXPECT_FALSE(facts.tls);
    // The server's number is the major version times 10000 plus the minor one, so 150000 is 15.0.
    EXPECT_GE(facts.serverVersion, 150000);

    QSqlQuery query = connection.query();
    // The cast gives the placeholder its type, so 41 arrives as an integer and the sum is 42.
    ASSERT_EQ(connection.exec(query,
                              QStringLiteral("SELECT current_setting('application_name'), "
                                             "?::integer + 1"),
                              {41}),
              std::nullopt);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("ostrel-test"))
        << "the server's activity list names the program";
    EXPECT_EQ(query.value(1).toInt(), 42);

    // Values reach the server as they are, whatever they hold; an empty text is no NULL.
    const QString awkward = QStringLiteral("it's '?' a \\ \"test\" ; -- 漢字");
    // The length is given because the first byte is zero; without it the array would end before it
    // began. The five bytes are zero, one, a quote, a backslash and 0xff.
    const QByteArray bytes("\x00\x01'\\\xff", 5);
    // Five values fill six columns, because the fifth column is a quoted question mark. If that
    // were counted as a placeholder, 7 would land there and the last one would have no value.
    ASSERT_EQ(
        connection.exec(query,
                        QStringLiteral("SELECT ?::text, ?::text IS NULL, ?::text IS NULL, "
                                       "?::bytea, '?', ?::integer"),
                        {awkward, QString(), QVariant(QMetaType::fromType<QString>()), bytes, 7}),
        std::nullopt);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), awkward);
    // A null QString arrives as an empty text, while the QVariant without a value, one column on,
    // arrives as NULL.
    EXPECT_FALSE(query.value(1).toBool());
    EXPECT_TRUE(query.value(2).toBool());
    EXPECT_EQ(query.value(3).toByteArray(), bytes);
    EXPECT_EQ(query.value(4).toString(), u"?") << "a quoted ? takes no value";
    EXPECT_EQ(query.value(5).toInt(), 7);

    const auto refused = connection.exec(QStringLiteral("SELECT * FROM no_such_table"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind, PostgresProblem::Kind::Failed);
    // 42P01 is PostgreSQL's code for an undefined table. The problem keeps the server's own code
    // beside the broader kind.
    EXPECT_EQ(refused->sqlState, QStringLiteral("42P01"));
    EXPECT_TRUE(connection.isOpen()) << "a refused statement leaves the connection as it was";
}

TEST_F(PostgresConnectionTest, TakesThePasswordFromWhereLibpqKeepsItAndShowsItNowhere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString port = QString::number(m_server->port());
    const QString passFile = folder.filePath(QStringLiteral("pgpass"));
    const QString serviceFile = folder.filePath(QStringLiteral("services"));
    {
        // The inner scope closes the file, and so writes it out, before libpq reads it.
        QFile file(passFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("127.0.0.1:%1:postgres:station:%2\n").arg(port, Password).toUtf8());
        // libpq ignores a password file that group or others can read, so without this the rows
        // that use the file would fail for want of a password.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        QFile file(serviceFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[fleet]\nhost=127.0.0.1\nport=%1\ndbname=postgres\n"
                                  "user=station\npassword=%2\n")
                       .arg(port, Password)
                       .toUtf8());
    }
    const QString tcp
        = m_server->tcpConnection(QStringLiteral("station"), QStringLiteral("postgres"));

    struct Row
    {
        const char *name;
        QString text;
        // Null where the text alone is enough and no variable is to be set.
        const char *variable;
        QByteArray value;
        bool connects;
    };
    // The wrong password contains the right one, so a message quoting either would be caught by
    // the search below. The last row points PGPASSFILE at a path that does not exist, so that a
    // password file in the user's home cannot let it in.
    const QList<Row> rows = {
        {"PGPASSWORD", tcp, "PGPASSWORD", Password.toUtf8(), true},
        {"a password file named in the text",
         tcp + QStringLiteral(" passfile=") + passFile,
         nullptr,
         {},
         true},
        {"the password file PGPASSFILE names", tcp, "PGPASSFILE", passFile.toUtf8(), true},
        {"a service from the service file", QStringLiteral("service=fleet"), "PGSERVICEFILE",
         serviceFile.toUtf8(), true},
        {"a URL, the password in PGPASSWORD",
         QStringLiteral("postgresql://station@127.0.0.1:%1/postgres").arg(port), "PGPASSWORD",
         Password.toUtf8(), true},
        {"a wrong password is refused, and the right one is not quoted", tcp, "PGPASSWORD",
         "wrong-" + Password.toUtf8(), false},
        {"no password at all", tcp, "PGPASSFILE", "/nonexistent", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Built in place by emplace(), so there is no temporary whose destructor would unset the
        // variable again. Declared before the connection, it stays set until that is gone.
        std::optional<ScopedVariable> variable;
        if (row.variable)
            variable.emplace(row.variable, row.value);
        const PostgresConnectionInfo given = info(row.text);
        PostgresConnection connection(QStringLiteral("ostrel-test"));
        const auto problem = connection.open(given);
        EXPECT_EQ(!problem, row.connects) << (problem ? qPrintable(problem->detail) : "");
        // Gathers what the parsed text shows and, after a refusal, what the problem shows, so one
        // search covers both.
        QString shown = everythingShown(given);
        if (problem) {
            EXPECT_EQ(problem->kind, PostgresProblem::Kind::ConnectFailed);
            shown += everythingShown(*problem);
        } else {
            // For the service row the user stands only in the service file, so this also shows
            // that the file was read.
            EXPECT_EQ(connection.facts().user, QStringLiteral("station"));
        }
        EXPECT_FALSE(shown.contains(Password)) << qPrintable(shown);
    }
}

TEST_F(PostgresConnectionTest, UsesTlsAsSslmodeSays)
{
    const QString tcp = m_server->tcpConnection(QString::fromLatin1(PostgresServer::AdminUser),
                                                QStringLiteral("postgres"));
    // libpq looks for a root certificate in ~/.postgresql unless told where; the test's HOME
    // has none.
    QTemporaryDir home;
    ScopedVariable noRootCertificate("HOME", home.path().toUtf8());
    struct Row
    {
        const char *name;
        QString options;
        bool connects;
        bool tls;
    };
    // The two verify-full rows differ only in sslrootcert, so the missing root is what stops the
    // last one.
    const QList<Row> rows = {
        {"disable: no TLS", QStringLiteral("sslmode=disable"), true, false},
        {"prefer: TLS where the server offers it", QStringLiteral("sslmode=prefer"), true, true},
        {"require: TLS, the certificate unchecked", QStringLiteral("sslmode=require"), true, true},
        {"verify-full: the server's certificate and name checked against the root given",
         QStringLiteral("sslmode=verify-full sslrootcert=") + m_server->certificate(), true, true},
        {"verify-full without a root certificate does not connect",
         QStringLiteral("sslmode=verify-full"), false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PostgresConnection connection(QStringLiteral("ostrel-test"));
        const auto problem = connection.open(info(tcp + u' ' + row.options));
        ASSERT_EQ(!problem, row.connects) << (problem ? qPrintable(problem->detail) : "");
        if (!problem) {
            // Asked of both ends: the server's own view of the session and what the connection
            // reports must agree with the row.
            EXPECT_EQ(serverSeesTls(connection), row.tls);
            EXPECT_EQ(connection.facts().tls, row.tls);
        }
    }
}

TEST_F(PostgresConnectionTest, TakesTheFirstHostThatIsUpAndWritable)
{
    // A second server set read-only plays the standby; target_session_attrs=read-write asks
    // whether a session accepts writes, so no replication is needed.
    PostgresServer standby({.readOnly = true});
    ASSERT_TRUE(standby.start()) << qPrintable(standby.problem());
    const QString port = QString::number(m_server->port());
    const QString closed = QString::number(closedPort());
    struct Row
    {
        const char *name;
        QString text;
        QString port;
    };
    // Hosts and ports pair up by position. Both hosts are the same address, so the port alone
    // tells which server was taken.
    const QList<Row> rows = {
        {"a host that is down is passed over",
         QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 user=%3 dbname=postgres")
             .arg(closed, port, PostgresServer::AdminUser),
         port},
        {"a standby is passed over for a writable server",
         QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 user=%3 dbname=postgres "
                        "target_session_attrs=read-write")
             .arg(QString::number(standby.port()), port, PostgresServer::AdminUser),
         port},
        {"without target_session_attrs the first server that answers is taken",
         QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 user=%3 dbname=postgres")
             .arg(QString::number(standby.port()), port, PostgresServer::AdminUser),
         QString::number(standby.port())},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PostgresConnection connection(QStringLiteral("ostrel-test"));
        const auto problem = connection.open(info(row.text));
        // The problem is read only when the assertion fails, which is when there is one.
        ASSERT_EQ(problem, std::nullopt) << qPrintable(problem->detail);
        EXPECT_EQ(connection.facts().port, row.port);
    }
}

TEST_F(PostgresConnectionTest, AServerThatStopsIsLostAndFoundAgainWhenItIsBack)
{
    PostgresConnection connection(QStringLiteral("ostrel-test"));
    ASSERT_EQ(connection.open(info(m_server->adminConnection())), std::nullopt);
    ASSERT_TRUE(m_server->stop());

    // The connection is not told of the stop; this statement is the first to run into it, and
    // isOpen() is checked after it for that reason.
    const auto lost = connection.exec(QStringLiteral("SELECT 1"));
    ASSERT_TRUE(lost.has_value());
    EXPECT_TRUE(lost->isUnreachable()) << int(lost->kind) << qPrintable(lost->detail);
    EXPECT_FALSE(connection.isOpen());
    // reopen() takes no text and goes by what open() was given, so it fails while the server is
    // down and works once it is back.
    const auto down = connection.reopen();
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->kind, PostgresProblem::Kind::ConnectFailed);

    ASSERT_TRUE(m_server->start()) << qPrintable(m_server->problem());
    ASSERT_EQ(connection.reopen(), std::nullopt);
    EXPECT_EQ(connection.exec(QStringLiteral("SELECT 1")), std::nullopt);
}

TEST_F(PostgresConnectionTest, ANetworkThatStopsForwardingEndsTheStatementWithinItsLimit)
{
    TcpProxy proxy(quint16(m_server->port()));
    // connect_timeout is in seconds and bounds the reopening through the cut proxy; by default
    // libpq sets no limit on that wait. The limit for statements is set apart from it, below.
    const QString text = QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=postgres "
                                        "connect_timeout=2")
                             .arg(QString::number(proxy.port()), PostgresServer::AdminUser);
    PostgresConnection connection(QStringLiteral("ostrel-test"));
    connection.setStatementLimitMs(300);
    ASSERT_EQ(connection.open(info(text)), std::nullopt);
    // Shows that the path through the proxy works first, so the failure after the cut can be put
    // down to the cut.
    ASSERT_EQ(connection.exec(QStringLiteral("SELECT 1")), std::nullopt);

    proxy.stopForwarding();
    const auto stuck = connection.exec(QStringLiteral("SELECT 1"));
    ASSERT_TRUE(stuck.has_value());
    // Here the kind is NoAnswer: the server still runs and nothing refuses the statement, so the
    // 300 ms limit is what ends it.
    EXPECT_EQ(stuck->kind, PostgresProblem::Kind::NoAnswer);
    EXPECT_TRUE(stuck->isUnreachable());
    EXPECT_FALSE(connection.isOpen());
    const auto cannot = connection.reopen();
    ASSERT_TRUE(cannot.has_value()) << "a connection through the cut network is not made";
    EXPECT_EQ(cannot->kind, PostgresProblem::Kind::ConnectFailed);

    proxy.forwardAgain();
    ASSERT_EQ(connection.reopen(), std::nullopt);
    EXPECT_EQ(connection.exec(QStringLiteral("SELECT 1")), std::nullopt);
}

TEST_F(PostgresConnectionTest, ATransactionIsWholeOrNotAtAll)
{
    // A database of its own, so the counts below see no rows from other tests.
    const QString database = m_server->createDatabase();
    ASSERT_FALSE(database.isEmpty()) << qPrintable(m_server->problem());
    ASSERT_TRUE(m_server->run(QStringLiteral("CREATE TABLE t (n integer UNIQUE)"), database));
    PostgresConnection connection(QStringLiteral("ostrel-test"));
    ASSERT_EQ(connection.open(info(m_server->adminConnection(database))), std::nullopt);

    // The work reports failure by returning a problem. The first insert succeeds, the second
    // breaks the UNIQUE rule, and its problem is what transaction() passes back after undoing
    // both.
    const auto conflict = connection.transaction([&]() -> std::optional<PostgresProblem> {
        if (auto failed = connection.exec(QStringLiteral("INSERT INTO t VALUES (1)")))
            return failed;
        return connection.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    });
    ASSERT_TRUE(conflict.has_value());
    EXPECT_EQ(conflict->kind, PostgresProblem::Kind::Conflict);
    // 23505 is PostgreSQL's code for a unique violation, which is reported as a Conflict and not
    // as a plain Failed.
    EXPECT_EQ(conflict->sqlState, QStringLiteral("23505"));
    EXPECT_EQ(m_server->value(QStringLiteral("SELECT count(*) FROM t"), database), u"0")
        << "the first insert went with the second";

    // The same connection is used again, which shows that the undone transaction was closed.
    // Afterwards the table holds 2 and no trace of the 1.
    EXPECT_EQ(connection.transaction(
                  [&] { return connection.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {2}); }),
              std::nullopt);
    EXPECT_EQ(m_server->value(QStringLiteral("SELECT n FROM t"), database), u"2");
}
