#pragma once

#include "fleet/Ledger.h"

#include <QDateTime>

#include <functional>
#include <memory>

// A plan as a ledger on a server keeps it: by name, each version of its file by SHA-256.
struct LedgerPlan
{
    // 0 for a plan the ledger does not hold yet.
    qint64 id = 0;
    QString name;
    // The network the plan gives addresses on; empty when it names none.
    QString network;
    // The version found: the file's own, or the latest of the name.
    QByteArray sha256;
    QByteArray content;
};

// A station that works or worked a plan, as a live view shows it.
struct LedgerStation
{
    // The station's name in the ledger ("bench-2:ttyUSB0#1").
    QString id;
    QString host;
    // Its station ports as given, separated by commas; empty for a run of bound units only.
    QString ports;
    QString tool;
    QDateTime startedAt;
    QDateTime seenAt;
    // Working now: not ended, and seen within its lease.
    bool alive = false;
    // It ended its run; one that is neither alive nor ended stopped without a word.
    bool ended = false;
    // The units it holds now.
    QStringList working;
    // The units it finished (outcomes that left them done).
    int done = 0;
};

// What a run on a ledger several stations share takes from its set-up.
struct SharedLedgerRun
{
    static constexpr int DefaultLeaseMs = 30000;
    // A claim must outlast a few renewals and a statement that waits for its limit.
    static constexpr int MinLeaseMs = 2000;
    static constexpr int MaxLeaseMs = 3600 * 1000;

    // The connection as typed (a URL or keyword text, never a password).
    QString connection;
    // The program ("ostrel-cli").
    QString tool;
    Plan plan;
    // The plan file's bytes, stored with it when the ledger does not hold this version yet.
    QByteArray content;
    QString planName;
    QString network;
    // Units to work on again, done or not (labels as typed).
    QStringList redo;
    // The station's ports as typed, where the units without a port of their own are connected.
    QStringList stationPorts;
    // How long a claim lasts without being renewed; the ledger renews it well before.
    int leaseMs = DefaultLeaseMs;
};

// A ledger on a PostgreSQL server, reached through the module that carries Qt SQL and libpq:
// the programs link neither and load the module only when such a ledger is asked for. One
// connection, used from the thread that made it.
class LedgerServer
{
public:
    struct Connected
    {
        std::unique_ptr<LedgerServer> server;
        std::optional<RecordProblem> problem;
    };

    // Connects to the server the text names (a URL or keyword text as libpq takes it; the
    // password from PGPASSWORD, the password file or the service file). makeTables: a ledger
    // without tables gets them (Connected::server->madeTables() says so); otherwise it is
    // found empty. tool names the program for the server's activity list and the tables' maker.
    static Connected connect(const QString &text, const QString &tool, bool makeTables);
    // The ledger of one run on the plan: it connects when opened, and refuses everything when
    // the module cannot be loaded.
    static std::unique_ptr<Ledger> runLedger(const SharedLedgerRun &run);
    // The text as messages show it, without a password; empty when the module cannot be
    // loaded to take it apart.
    static QString shownText(const QString &text);

    // A plan and its record as a ledger holds them, read through.
    struct PlanRecord
    {
        // The connection, for more; nothing when it could not be made.
        std::unique_ptr<LedgerServer> server;
        // The plan found; nothing when the ledger does not hold it (or could not be asked).
        std::optional<LedgerPlan> plan;
        // Its record: path says where ("north-2027 (host=db1 dbname=fleet)"), the check holds a
        // server that cannot be used as its only problem. Empty for a plan not yet held.
        RecordContent record;
    };
    // Connects (making the tables where there are none when makeTables), finds the plan of the
    // file whose SHA-256 is sha256 (or else the latest of name) and reads its record.
    // With expect, a head kept from an earlier report is looked for in the chain, and facts
    // says what the outcomes keep, as Record::read() does.
    static PlanRecord readPlan(const QString &text, const QString &tool, const QString &name,
                               const QByteArray &sha256, bool makeTables,
                               const std::optional<LedgerHead> &expect = std::nullopt,
                               LedgerState::Facts facts = LedgerState::Facts::Kept);
    // The name a plan file is stored under: its file name without ".csv" ("north-2027").
    static QString planName(const QString &path);

    virtual ~LedgerServer() = default;

    // Where the ledger is, without a password ("host=db1 dbname=fleet sslmode=require").
    virtual QString location() const = 0;
    // This connection made the ledger's tables.
    virtual bool madeTables() const = 0;

    // The plan of the file whose SHA-256 is sha256 (under whatever name it was stored), or
    // else the latest version of the plan named name; nothing when the ledger holds neither.
    virtual std::optional<LedgerPlan> findPlan(const QString &name, const QByteArray &sha256,
                                               std::optional<RecordProblem> &problem)
        = 0;
    // The plan's entries in order, checked as a record's lines are (Record.h), each with the
    // station that appended it. Rows are read a page at a time.
    virtual LedgerCheck stream(const LedgerPlan &plan,
                               const std::function<void(const RecordEntry &)> &visit)
        = 0;
    // The plan's record as a file holds it, a line at a time from line afterLine + 1 (from
    // 1), until visit returns false.
    virtual std::optional<RecordProblem>
    lines(const LedgerPlan &plan, qint64 afterLine,
          const std::function<bool(qint64 line, const QByteArray &text)> &visit)
        = 0;
    // Brings the record, as read (Record::read), into the ledger line for line, as the plan in
    // planContent (stored under name on network when the ledger does not hold it): the record
    // must be whole (its chain unbroken) and the plan hold no entries yet.
    virtual std::optional<RecordProblem>
    importRecord(const RecordContent &record, const Plan &plan, const QByteArray &planContent,
                 const QString &name, const QString &network, qint64 *lines)
        = 0;
    // The stations that work or worked the plan.
    virtual QList<LedgerStation> stations(const LedgerPlan &plan,
                                          std::optional<RecordProblem> &problem)
        = 0;
    // Waits up to ms, on this thread's events, for news of the plan (an entry, a claim taken
    // or given back, a station come or gone); true when some came.
    virtual bool waitForNews(const LedgerPlan &plan, int ms) = 0;
    // Gives role what a station needs and nothing more (run by the tables' owner).
    virtual std::optional<RecordProblem> grantStationRights(const QString &role) = 0;
};

// What the module that carries the ledger on a server gives the programs.
class LedgerServerModule
{
public:
    virtual ~LedgerServerModule() = default;
    virtual LedgerServer::Connected connect(const QString &text, const QString &tool,
                                            bool makeTables)
        = 0;
    virtual std::unique_ptr<Ledger> runLedger(const SharedLedgerRun &run) = 0;
    virtual QString shownText(const QString &text) = 0;
};

// Makes the module; the module exports one.
using LedgerServerModuleMaker = LedgerServerModule *(*)();
