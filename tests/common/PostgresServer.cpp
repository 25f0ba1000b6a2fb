/*
 * Sets up a throwaway PostgreSQL server for tests and talks to it through PostgreSQL's own
 * programs. The first start() builds the cluster with initdb, replaces its access rules and makes
 * a certificate, then runs postgres as a child process and polls its pid file until it reports
 * ready. A later start() goes straight to running postgres, on the port and data kept from before.
 * SQL goes through psql on the Unix socket, as the superuser. Failures return false, empty or
 * nullptr and leave their reason in m_problem, or in g_sharedProblem for the one server shared by
 * the whole test program.
 */
#include "tests/common/PostgresServer.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>
#include <QVersionNumber>

#include <qplatformdefs.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The cluster's folders and files, inside the temporary folder.
const QString DataFolder = QStringLiteral("data");
const QString LogFile = QStringLiteral("server.log");
const QString CertificateFile = QStringLiteral("server.crt");
const QString KeyFile = QStringLiteral("server.key");
// initdb takes well under a second; a loaded machine may take many.
constexpr int ToolLimitMs = 120000;
constexpr int StartLimitMs = 60000;
constexpr int StopLimitMs = 60000;
constexpr int ReadyCheckMs = 20;
// The line of postmaster.pid that says whether the server takes connections.
constexpr int StatusLine = 7;
// A port found free can be taken before postgres binds it, so start() tries again with another.
constexpr int StartTries = 3;

// Set only after a successful start, so a non-null pointer means a server that came up.
std::unique_ptr<PostgresServer> g_shared;
// Kept after a failed start, so that shared() does not repeat the attempt.
QString g_sharedProblem;

// Who runs the server: the unprivileged nobody when the test runs as root (PostgreSQL refuses
// to run as root), the test's own user otherwise.
struct ServerUser
{
    // The two ids below mean something only when this is true.
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

ServerUser serverUser()
{
    ServerUser user;
    if (geteuid() != 0)
        return user;
    // getpwnam() returns storage of the C library's own, which a later call may overwrite, so the
    // ids are copied out. Without such an account drop stays false.
    if (const passwd *nobody = getpwnam("nobody")) {
        user.drop = true;
        user.uid = nobody->pw_uid;
        user.gid = nobody->pw_gid;
    }
    return user;
}

// In the child, before it runs the program: the server user's identity, and death with the
// test program (set after the identity, which would clear it).
void becomeServerUser(const ServerUser &user, pid_t parent)
{
    if (user.drop) {
        // The order matters: setgroups() and setgid() need the root rights that setuid() gives up.
        // _exit() ends the forked child without running the test program's exit handlers.
        if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
            _exit(127);
    }
    // PostgreSQL takes SIGQUIT as an immediate shutdown. Linux sends the signal when the thread
    // that forked the child ends, so start() belongs on a thread that outlives the server.
    prctl(PR_SET_PDEATHSIG, SIGQUIT);
    // If the test program died before prctl() took effect, no signal would come. The child then
    // has another parent, which this comparison notices.
    if (getppid() != parent)
        _exit(127);
}

QProcessEnvironment childEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test's own libpq settings (a password, a service) are not the fixture's.
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("PG")))
            environment.remove(name);
    }
    // The programs look for personal settings under the temporary folder, not in the home of
    // whoever runs the tests.
    environment.insert(QStringLiteral("HOME"), home);
    // LC_ALL outranks LANG and the other LC_ variables, so messages read the same on differently
    // set up machines.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

// PostgreSQL's programs are not on PATH in Debian: the newest in /usr/lib/postgresql, unless
// OSTREL_PG_BINDIR names the folder.
QString findBinFolder()
{
    const QString given = qEnvironmentVariable("OSTREL_PG_BINDIR");
    if (!given.isEmpty())
        return given;
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as versions, not as text: 16 comes before 9.6, while as text 9.6 would win because
    // 9 sorts after 1.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString &name : names) {
        const QString bin = versions.filePath(name + QStringLiteral("/bin"));
        // A version's folder may hold client programs alone, so the one chosen must have initdb.
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    // Empty means nothing was found; makeCluster() turns that into a message.
    return {};
}

// Where the cluster's folder goes: the system's temporary folder when the server's user can
// reach it and the socket's path stays within the system's limit, /tmp otherwise.
QString folderTemplate()
{
    constexpr qsizetype SocketRoom = 80;
    const QString temporary = QDir::tempPath();
    bool reachable = temporary.size() < SocketRoom;
    // To reach the folder, the other user needs search permission on it and on its parents up to
    // the root. With /home/x closed to others, for example, /home/x/tmp is given up for /tmp.
    if (serverUser().drop) {
        for (QDir folder(temporary); reachable;) {
            QT_STATBUF status;
            reachable = QT_STAT(QFile::encodeName(folder.path()).constData(), &status) == 0
                && (status.st_mode & S_IXOTH);
            if (folder.isRoot())
                break;
            folder.cdUp();
        }
    }
    return (reachable ? temporary : QStringLiteral("/tmp")) + QStringLiteral("/ostrel-pg-XXXXXX");
}

// A free port below the system's range for outgoing connections and ports picked by number 0
// (32768 and up on Linux): a server started again keeps its port, and a port of that range
// could be taken meanwhile by any connection another test makes.
int freePort()
{
    constexpr int First = 20000;
    constexpr int Count = 12000;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // bounded() excludes its limit, so the ports run from 20000 to 31999.
        const int port = First + int(QRandomGenerator::global()->bounded(Count));
        // The probe closes as it leaves the scope, which frees the port again for postgres to
        // bind.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    // Zero is also m_port's value before a port is chosen, so start() will look again.
    return 0;
}

// Ends up in the problem text when postgres does not come up; empty when the log cannot be read.
QString tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 keep = 4000;
    // The cut is made in bytes and may split a UTF-8 character, which then decodes as a
    // replacement character.
    if (file.size() > keep)
        file.seek(file.size() - keep);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The temporary folder is created here, but a failure to create it, or to find the programs, is
// reported later by makeCluster().
PostgresServer::PostgresServer(const Options &options)
    : m_options(options)
    , m_folder(folderTemplate())
    , m_binFolder(findBinFolder())
{ }

PostgresServer::~PostgresServer()
{
    // The server must be down before m_folder's destructor deletes the data beneath it.
    stop();
}

QString PostgresServer::tool(const QString &name) const
{
    return m_binFolder + u'/' + name;
}

// Success means that the program ended within the limit, normally and with exit code 0. output is
// filled on failure too.
bool PostgresServer::runTool(const QString &program, const QStringList &arguments,
                             bool asServerUser, QByteArray *output)
{
    QProcess process;
    process.setProcessEnvironment(childEnvironment(m_folder.path()));
    // Error messages go to stderr; merged, they are in the same text that m_problem quotes.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (asServerUser) {
        const ServerUser user = serverUser();
        // Taken before the fork: in the child getpid() would give the child's own number.
        const pid_t parent = getpid();
        process.setChildProcessModifier([user, parent] { becomeServerUser(user, parent); });
    }
    process.start(program, arguments);
    const bool finished = process.waitForFinished(ToolLimitMs);
    const QByteArray said = process.readAll();
    if (output)
        *output = said;
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // Written on failure only, so after a later success it still holds the earlier text. The
    // arguments are filled in together, so a %1 within the program's output stays as it is.
    m_problem = QStringLiteral("%1 failed (%2): %3")
                    .arg(QFileInfo(program).fileName(),
                         finished ? QString::number(process.exitCode()) : process.errorString(),
                         QString::fromUtf8(said).trimmed());
    return false;
}

bool PostgresServer::makeCluster()
{
    // A restart returns here, which keeps the databases and roles made so far.
    if (m_made)
        return true;
    if (m_binFolder.isEmpty()) {
        m_problem = QStringLiteral("no PostgreSQL server programs in /usr/lib/postgresql "
                                   "(install the postgresql package)");
        return false;
    }
    if (!m_folder.isValid()) {
        m_problem = QStringLiteral("no temporary folder: %1").arg(m_folder.errorString());
        return false;
    }
    const ServerUser user = serverUser();
    // QTemporaryDir creates the folder for its owner alone, so until it changes hands the server's
    // user cannot enter it.
    if (user.drop
        && chown(QFile::encodeName(m_folder.path()).constData(), user.uid, user.gid) != 0) {
        m_problem = QStringLiteral("cannot give the temporary folder to the server's user");
        return false;
    }
    const QString data = m_folder.filePath(DataFolder);
    // Runs as the server's user because initdb refuses root and postgres must own its data folder.
    // Skipping the sync saves time on data that is thrown away.
    if (!runTool(tool(QStringLiteral("initdb")),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QString::fromLatin1(AdminUser),
                  QStringLiteral("--auth=trust"), QStringLiteral("--no-sync"),
                  QStringLiteral("--no-instructions"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8")},
                 true))
        return false;
    // The superuser without a password; other roles with theirs on loopback, or only over TLS.
    QStringList rules = {QStringLiteral("local all all trust")};
    if (m_options.tlsOnly) {
        // PostgreSQL applies the first rule that matches, so the order counts. A plain loopback
        // connection stops at the reject, even for AdminUser; over TLS AdminUser matches trust
        // before the password rule for all.
        rules << QStringLiteral("hostnossl all all 127.0.0.1/32 reject")
              << QStringLiteral("hostssl all %1 127.0.0.1/32 trust").arg(AdminUser)
              << QStringLiteral("hostssl all all 127.0.0.1/32 scram-sha-256");
    } else {
        rules << QStringLiteral("host all %1 127.0.0.1/32 trust").arg(AdminUser)
              << QStringLiteral("host all all 127.0.0.1/32 scram-sha-256");
    }
    // Replaces the rules initdb wrote. Truncating an existing file keeps its owner, so the
    // server's user can still read it when root writes here.
    QFile hba(QDir(data).filePath(QStringLiteral("pg_hba.conf")));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || hba.write((rules.join(u'\n') + u'\n').toUtf8()) < 0) {
        m_problem = QStringLiteral("cannot write pg_hba.conf");
        return false;
    }
    hba.close();
    // Needed without tlsOnly as well, since start() turns ssl on in either case.
    if (!makeCertificate())
        return false;
    // Set last, so that a cluster left half made does not count as made.
    m_made = true;
    return true;
}

bool PostgresServer::makeCertificate()
{
    const QString key = m_folder.filePath(KeyFile);
    const QString certificate = m_folder.filePath(CertificateFile);
    // The key has no passphrase (-nodes), as nobody is there to type one when the server starts.
    // The alternative names let a client check the host as localhost or as 127.0.0.1.
    if (!runTool(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                  QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                  QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")},
                 false))
        return false;
    // The server reads its key only when nobody else can.
    const ServerUser user = serverUser();
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    // openssl ran as root here, and a key readable by root alone would be closed to the server.
    if (user.drop) {
        for (const QString &path : {key, certificate}) {
            if (chown(QFile::encodeName(path).constData(), user.uid, user.gid) != 0) {
                m_problem = QStringLiteral("cannot give the certificate to the server's user");
                return false;
            }
        }
    }
    return true;
}

bool PostgresServer::start()
{
    if (isRunning())
        return true;
    if (!makeCluster())
        return false;
    const QString data = m_folder.filePath(DataFolder);
    const QString pidFile = QDir(data).filePath(QStringLiteral("postmaster.pid"));
    // Each try may wait the full StartLimitMs, so a server that hangs can hold the caller for
    // about three minutes.
    for (int attempt = 0; attempt < StartTries; ++attempt) {
        // A port once chosen stays, so that a server started again is where its clients were.
        if (m_port == 0 || attempt > 0)
            m_port = freePort();
        // Settings given on the command line outrank postgresql.conf, which stays as initdb wrote
        // it. The -k option puts the socket in the folder that socketConnection() names, and -h
        // limits TCP to the address in the access rules.
        QStringList arguments
            = {QStringLiteral("-D"),
               data,
               QStringLiteral("-k"),
               m_folder.path(),
               QStringLiteral("-p"),
               QString::number(m_port),
               QStringLiteral("-h"),
               QStringLiteral("127.0.0.1"),
               QStringLiteral("-c"),
               QStringLiteral("max_connections=100"),
               QStringLiteral("-c"),
               QStringLiteral("shared_buffers=16MB"),
               QStringLiteral("-c"),
               QStringLiteral("unix_socket_permissions=0777"),
               QStringLiteral("-c"),
               QStringLiteral("ssl=on"),
               QStringLiteral("-c"),
               QStringLiteral("ssl_cert_file=") + m_folder.filePath(CertificateFile),
               QStringLiteral("-c"),
               QStringLiteral("ssl_key_file=") + m_folder.filePath(KeyFile)};
        // Without these two, a crash of the whole machine could ruin the data; a crash of the
        // server alone does not lose what the system has already taken.
        if (!m_options.durable)
            arguments << QStringLiteral("-c") << QStringLiteral("fsync=off") << QStringLiteral("-c")
                      << QStringLiteral("full_page_writes=off");
        // The default reaches psql's sessions too, so createDatabase() and createRole() fail on
        // such a server.
        if (m_options.readOnly)
            arguments << QStringLiteral("-c") << QStringLiteral("default_transaction_read_only=on");

        m_server = std::make_unique<QProcess>();
        m_server->setProcessEnvironment(childEnvironment(m_folder.path()));
        // Both streams append, so neither overwrites the other and the log of earlier starts is
        // kept.
        m_server->setStandardOutputFile(m_folder.filePath(LogFile), QIODevice::Append);
        m_server->setStandardErrorFile(m_folder.filePath(LogFile), QIODevice::Append);
        const ServerUser user = serverUser();
        const pid_t parent = getpid();
        m_server->setChildProcessModifier([user, parent] { becomeServerUser(user, parent); });
        m_server->start(tool(QStringLiteral("postgres")), arguments);
        // The program could not be run at all; another port would not help, so there is no further
        // try.
        if (!m_server->waitForStarted(StartLimitMs)) {
            m_problem = QStringLiteral("postgres did not start: %1").arg(m_server->errorString());
            m_server.reset();
            return false;
        }
        // The server says in its pid file when it takes connections.
        QElapsedTimer waited;
        waited.start();
        while (m_server->state() == QProcess::Running && waited.elapsed() < StartLimitMs) {
            QFile pid(pidFile);
            if (pid.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> lines = pid.readAll().split('\n');
                // Index 7 is the eighth line, so the file needs at least eight; while the server
                // is still writing it there may be fewer. PostgreSQL pads the word with spaces,
                // hence trimmed().
                if (lines.size() > StatusLine && lines.at(StatusLine).trimmed() == "ready")
                    return true;
            }
            // Serves as the pause between checks, but returns at once if the server exits. It also
            // updates state(), which the loop tests, without an event loop.
            m_server->waitForFinished(ReadyCheckMs);
        }
        m_problem = QStringLiteral("postgres did not come up: %1")
                        .arg(tail(m_folder.filePath(LogFile)).trimmed());
        // A server that is still running but not ready must be gone before the next try uses the
        // same data folder.
        if (m_server->state() == QProcess::Running) {
            m_server->kill();
            m_server->waitForFinished(StopLimitMs);
        }
        m_server.reset();
    }
    return false;
}

// Having no server counts as success, so a second call does no harm.
bool PostgresServer::stop()
{
    if (!m_server)
        return true;
    // QProcess::terminate() would send SIGTERM, on which PostgreSQL waits for its clients to
    // leave; a connection left open by a test would hold it up.
    if (m_server->state() == QProcess::Running) {
        // SIGINT is PostgreSQL's fast shutdown: sessions end, the cluster stays whole.
        ::kill(pid_t(m_server->processId()), SIGINT);
        if (!m_server->waitForFinished(StopLimitMs)) {
            m_server->kill();
            m_server->waitForFinished(StopLimitMs);
        }
    }
    // m_port, m_made and the folder stay, so the next start() brings back the same data at the
    // same address.
    m_server.reset();
    return true;
}

bool PostgresServer::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

QString PostgresServer::socketFolder() const
{
    return m_folder.path();
}

QString PostgresServer::certificate() const
{
    return m_folder.filePath(CertificateFile);
}

QString PostgresServer::adminConnection(const QString &database) const
{
    return socketConnection(QString::fromLatin1(AdminUser), database);
}

// To libpq a host that begins with a slash is the folder of a Unix socket, and the port picks the
// file in it: 20123 means .s.PGSQL.20123. The names go in unquoted, so they must not contain
// spaces.
QString PostgresServer::socketConnection(const QString &user, const QString &database) const
{
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
        .arg(socketFolder(), QString::number(m_port), user, database);
}

// Holds neither password nor sslmode; the caller adds what the access rules ask of the role.
QString PostgresServer::tcpConnection(const QString &user, const QString &database) const
{
    return QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=%3")
        .arg(QString::number(m_port), user, database);
}

// psql runs as the test's own user and skips psqlrc (-X). Statements joined in one sql text are
// sent together and share a transaction unless they say otherwise, so CREATE DATABASE must come
// alone.
bool PostgresServer::run(const QString &sql, const QString &database)
{
    return runTool(tool(QStringLiteral("psql")),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                    adminConnection(database), QStringLiteral("-c"), sql},
                   false);
}

QString PostgresServer::value(const QString &sql, const QString &database)
{
    QByteArray output;
    if (!runTool(tool(QStringLiteral("psql")),
                 {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"),
                  QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                  adminConnection(database), QStringLiteral("-c"), sql},
                 false, &output))
        return {};
    // With -A and -t the output is bare rows, columns parted by a bar: SELECT 1, 2 gives 1|2, so
    // sql should ask for one column. NULL, an empty text and an error all come back empty.
    return QString::fromUtf8(output).section(u'\n', 0, 0).trimmed();
}

QString PostgresServer::createDatabase(const QString &owner)
{
    // Counted up before use: test_1, then test_2. A failed creation uses up its number.
    const QString name = QStringLiteral("test_%1").arg(++m_databases);
    if (!run(QStringLiteral("CREATE DATABASE %1 OWNER \"%2\"").arg(name, owner)))
        return {};
    return name;
}

bool PostgresServer::createRole(const QString &role, const QString &password)
{
    QString quotedPassword = password;
    // A quote within an SQL string is written twice: it's becomes it''s.
    quotedPassword.replace(u'\'', QLatin1String("''"));
    return run(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, quotedPassword));
}

PostgresServer *PostgresServer::shared()
{
    // Returned as it is, even if a test has called stop() on it. The caller must not delete it;
    // g_shared owns it until stopShared().
    if (g_shared)
        return g_shared.get();
    // After one failure later tests get nullptr at once instead of waiting through the tries
    // again.
    if (!g_sharedProblem.isEmpty())
        return nullptr;
    auto server = std::make_unique<PostgresServer>();
    if (!server->start()) {
        // Copied out first, because the server object is destroyed on return.
        g_sharedProblem = server->problem();
        return nullptr;
    }
    g_shared = std::move(server);
    return g_shared.get();
}

QString PostgresServer::sharedProblem()
{
    return g_sharedProblem;
}

void PostgresServer::stopShared()
{
    // The destructor stops the server and the folder goes with it. A later shared() would start a
    // new, empty one.
    g_shared.reset();
}
