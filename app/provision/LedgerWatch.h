#pragma once

#include "fleet/LedgerServer.h"

#include <QObject>
#include <QThread>

#include <atomic>

// What a ledger on a server says of one plan while the window shows it: the stations working
// it and its record, read again whenever the server tells news of the plan (its
// notifications), or at the latest every PollMs. The connection is on a thread of the watch's
// own, so that a server slow to answer never holds the window; what it reads comes as queued
// signals.
class LedgerWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollMs = 2000;

    explicit LedgerWatch(QObject *parent = nullptr);
    // The watch's thread ends within PollMs.
    ~LedgerWatch() override;

    // Watches the plan of the file whose SHA-256 is sha256 (else the plan named name) in the
    // ledger connection names; watching another stops the one before, the same goes on.
    void watch(const QString &connection, const QString &name, const QByteArray &sha256);
    void stop();

signals:
    void stationsRead(const QList<LedgerStation> &stations);
    void recordRead(const RecordContent &record);
    // The ledger cannot be read now (problem), or does not hold the plan yet (none).
    void unreadable(const std::optional<RecordProblem> &problem);

private:
    void run(const QString &connection, const QString &name, const QByteArray &sha256);

    QThread *m_thread = nullptr;
    // What is watched now: the connection, the plan's name and SHA-256.
    QStringList m_watched;
    std::atomic<bool> m_stop{false};
};
