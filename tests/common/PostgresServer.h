#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A real PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder,
// run by an unprivileged user (nobody, when the test runs as root, as it does in CI), listening
// on a Unix socket in that folder and on a free loopback port. The server goes with its owner:
// stopped and its folder removed at the end, and killed by the system if the test program dies
// first (the server is the program's own child, not a daemon). It serves tests and benchmarks;
// nothing here is a mock.
//
// Roles: the cluster's superuser (AdminUser) logs in without a password on the socket and on
// loopback; every other role logs in without a password on the socket and with one
// (scram-sha-256) on loopback, or only over TLS with Options::tlsOnly.
class PostgresServer
{
public:
    static constexpr char AdminUser[] = "ostrel_admin";

    struct Options
    {
        // Loopback connections must use TLS (a certificate of the test's own, certificate()).
        bool tlsOnly = false;
        // The server takes no writes, as a standby does (target_session_attrs=read-write passes
        // it by).
        bool readOnly = false;
        // Commits reach the disk (fsync), as on a real server; tests leave it off for speed.
        bool durable = false;
    };

    explicit PostgresServer(const Options &options);
    PostgresServer()
        : PostgresServer(Options{})
    { }
    ~PostgresServer();

    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // Makes the cluster (once) and starts the server; false with problem() when it cannot.
    bool start();
    // A fast shutdown: sessions are ended, the cluster kept for another start().
    bool stop();
    bool isRunning() const;
    // Why the server could not be made or started, with what it said.
    QString problem() const { return m_problem; }

    QString socketFolder() const;
    int port() const { return m_port; }
    // The server's TLS certificate (self-signed), for sslrootcert.
    QString certificate() const;

    // Connection texts for libpq: the superuser on the socket; user on loopback (TCP).
    QString adminConnection(const QString &database = QStringLiteral("postgres")) const;
    QString socketConnection(const QString &user, const QString &database) const;
    QString tcpConnection(const QString &user, const QString &database) const;

    // Runs sql as the superuser in database through psql; false with problem() on an error.
    bool run(const QString &sql, const QString &database = QStringLiteral("postgres"));
    // The first column of the first row sql returns (psql -At), empty on an error.
    QString value(const QString &sql, const QString &database = QStringLiteral("postgres"));
    // A database of the test's own, each call another one.
    QString createDatabase(const QString &owner = QString::fromLatin1(AdminUser));
    bool createRole(const QString &role, const QString &password);

    // The one server of a test program, started on first use; nullptr with a reason in
    // sharedProblem() when it cannot start.
    static PostgresServer *shared();
    static QString sharedProblem();
    // Stops and removes the shared server (at the end of the tests).
    static void stopShared();

private:
    bool makeCluster();
    bool makeCertificate();
    bool runTool(const QString &program, const QStringList &arguments, bool asServerUser,
                 QByteArray *output = nullptr);
    QString tool(const QString &name) const;

    Options m_options;
    QTemporaryDir m_folder;
    QString m_binFolder;
    std::unique_ptr<QProcess> m_server;
    int m_port = 0;
    bool m_made = false;
    int m_databases = 0;
    QString m_problem;
};
