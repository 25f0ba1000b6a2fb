#pragma once

#include "cli/CommandLine.h"
#include "fleet/LedgerServer.h"

// "ostrel-cli ledger": what a ledger on a PostgreSQL server needs besides the runs. "import
// RECORD" brings a record file into the ledger line for line, its chain checked first, as the
// plan it was written for; "grant ROLE" makes the ledger's tables where there are none and gives
// a role what a station needs and nothing more. Opens no port.
class LedgerCommand
{
    Q_DECLARE_TR_FUNCTIONS(LedgerCommand)

public:
    static QString name() { return QStringLiteral("ledger"); }

    explicit LedgerCommand(const QString &programName);
    int run(const QStringList &arguments);

private:
    int import(const QString &ledger, const QString &recordPath);
    int grant(const QString &ledger, const QString &role);
    // Connects to the ledger, making its tables where there are none: that is said.
    LedgerServer::Connected connectMaking(const QString &ledger) const;

    QString m_programName;
    CommandLine m_commandLine;

    const QCommandLineOption m_ledger{
        QStringLiteral("ledger"),
        tr("The ledger on a PostgreSQL server: a URL (postgresql://HOST/DATABASE) or keyword "
           "text (service=NAME); the password comes from PGPASSWORD, ~/.pgpass or the service "
           "file."),
        QStringLiteral("URL")};
    const QCommandLineOption m_plan{
        QStringLiteral("plan"),
        tr("import: the plan the record was written for, stored with it under its file's name "
           "(default: the plan file the record names, or the plan beside the record)."),
        QStringLiteral("FILE")};
    const QCommandLineOption m_network{
        QStringLiteral("network"),
        tr("import: the network the plan gives its addresses on, when the ledger does not hold "
           "the plan yet."),
        QStringLiteral("NAME")};
};
