/*
 * Reads one plan from a server on a thread of its own and reports by signals. watch() ends the
 * earlier thread before it starts another, and run() uses no member but the atomic m_stop, so the
 * rest of the state needs no lock. run() first finds the plan, then loops over its stations, a
 * wait for news, and the record again when there is some.
 */
#include "app/provision/LedgerWatch.h"

LedgerWatch::LedgerWatch(QObject *parent)
    : QObject(parent)
{ }

LedgerWatch::~LedgerWatch()
{
    // run() works on this object, so its thread must have ended before the members go.
    stop();
}

void LedgerWatch::stop()
{
    if (!m_thread)
        return;
    // Set before the wait, which would otherwise never end: run() leaves its loop on this flag
    // alone.
    m_stop = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_watched.clear();
}

void LedgerWatch::watch(const QString &connection, const QString &name, const QByteArray &sha256)
{
    const QStringList watched{connection, name, QString::fromLatin1(sha256)};
    if (m_thread && watched == m_watched)
        return;
    stop();
    m_watched = watched;
    // Cleared once the old thread is joined and before the new one starts; otherwise the new run()
    // would return at once.
    m_stop = false;
    m_thread = QThread::create([this, connection, name, sha256] { run(connection, name, sha256); });
    m_thread->setObjectName(QStringLiteral("ledger watch"));
    m_thread->start();
}

void LedgerWatch::run(const QString &connection, const QString &name, const QByteArray &sha256)
{
    std::unique_ptr<LedgerServer> server;
    std::optional<LedgerPlan> plan;
    while (!m_stop) {
        // Tried again each round until the plan is found; from then on the same server and plan
        // serve the whole watch.
        if (!server || !plan) {
            LedgerServer::PlanRecord read = LedgerServer::readPlan(
                connection, QStringLiteral("ostrel-programmer"), name, sha256, false);
            server = std::move(read.server);
            plan = read.plan;
            if (!plan) {
                emit unreadable(read.record.check.problems.isEmpty()
                                    ? std::nullopt
                                    : std::optional(read.record.check.problems.first()));
                QThread::msleep(PollMs);
                continue;
            }
            emit recordRead(read.record);
        }
        std::optional<RecordProblem> problem;
        const QList<LedgerStation> stations = server->stations(*plan, problem);
        if (problem) {
            emit unreadable(problem);
        } else {
            emit stationsRead(stations);
        }
        // The wait doubles as the pause between rounds. The flag is looked at again after it, so
        // that a stop does not first read a whole record.
        if (server->waitForNews(*plan, PollMs) && !m_stop) {
            LedgerServer &reader = *server;
            const LedgerPlan &read = *plan;
            const RecordContent record
                = Record::readThrough(QStringLiteral("%1 (%2)").arg(read.name, reader.location()),
                                      [&](const std::function<void(const RecordEntry &)> &visit) {
                                          return reader.stream(read, visit);
                                      });
            if (record.isUsable())
                emit recordRead(record);
        }
    }
}
